/*
 * Between frames this looks after an online table: it cuts the network once enough tricks are
 * done, then taps OK on an open message box. Both steps append lines to one progress text, which
 * TakeProgress hands over and empties, so each line is reported once. Step returns only the result
 * of the tap; a cut shows up in the progress text alone.
 */
#include "app/autoplay/OnlineTableWatch.h"

#include "match/GameInfo.h"
#include "online/NetworkManager.h"
#include "phases/GameInfoHolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/ui/Text.h"
#include "screens/Screens.h"

namespace {

void Append(std::string& progress, const std::string& line) {
    progress += progress.empty() ? line : "\n" + line;
}

// A holder whose node is already destroyed may still be found, so it is passed over; the result is
// null when no live one remains.
const GameInfo* TableInfo(const platform::Engine& engine) {
    for (GameInfoHolder* holder : engine.FindComponents<GameInfoHolder>(true)) {
        if (!holder->node().IsDestroyed()) {
            return &holder->Get();
        }
    }
    return nullptr;
}

}  // namespace

std::string OnlineTableWatch::OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        line += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return line;
}

std::string OnlineTableWatch::TakeProgress() {
    std::string progress;
    progress.swap(m_strProgress);
    return progress;
}

bool OnlineTableWatch::Step() {
    CutNetworkWhenDue();
    return AnswerDialog();
}

void OnlineTableWatch::CutNetworkWhenDue() {
    if (!m_nNetworkOffAfterTricks) {
        return;
    }
    NetworkManager* manager = NetworkManager::instance();
    const GameInfo* gameInfo = TableInfo(m_driver.engine());
    // With a count of 3, nothing happens until three old tricks are recorded. The comparison also
    // holds for larger numbers, so a count passed between two looks still triggers the cut.
    if (manager == nullptr || manager->calledOnDisconnected || gameInfo == nullptr ||
        static_cast<int>(gameInfo->GetOldTrickInfos().size()) < *m_nNetworkOffAfterTricks) {
        return;
    }
    manager->Client().CutNetwork();
    Append(m_strProgress, "online: the network goes off after " +
                              std::to_string(*m_nNetworkOffAfterTricks) + " tricks");
    m_nNetworkOffAfterTricks.reset();  // once a run: the next visit finds it on again
}

bool OnlineTableWatch::AnswerDialog() {
    if (!m_driver.IsActive(Screens::PATH_ONLINE_DIALOG_OK)) {
        return false;
    }
    // The text is read before the tap, while the box is still up; a missing label is reported as
    // an empty message.
    const auto* label = m_driver.GetComponent<platform::Text>(Screens::PATH_ONLINE_DIALOG_TEXT);
    Append(m_strProgress,
           "online: the dialog says \"" + OneLine(label != nullptr ? label->text() : "") + "\"");
    return m_driver.Tap(Screens::PATH_ONLINE_DIALOG_OK);
}
