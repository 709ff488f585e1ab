/*
 * Once per frame Observe finds the table, MomentOf decides which moment it shows, and Take asks
 * the installed screen capture for a picture of it. The capture answers later through a callback
 * that records the result and lets the next request through. Two flags per moment keep asking
 * apart from saving: m_bAsked stops a second request, while m_bSaved counts towards Complete. A
 * picture that failed to save is therefore not asked for again, and Complete stays false.
 */
#include "app/autoplay/PhaseShots.h"

#include "match/GameInfo.h"
#include "phases/GC_Dealing.h"
#include "phases/GC_Result.h"
#include "phases/GC_SelectNapoleonHand.h"
#include "phases/GC_Trick.h"
#include "phases/GameInfoHolder.h"
#include "platform/core/Log.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/ui/ScreenCapture.h"
#include "table/UI_Dealing.h"
#include "table/UI_Declare.h"
#include "table/UI_GameResult.h"
#include "table/UI_Input.h"
#include "table/UI_OK_Button.h"
#include "table/UI_SelectAdjutantCard.h"
#include "table/UI_TutorialMessage.h"
#include "table/UIs.h"

namespace {

using E_SHOT = PhaseShots::E_SHOT;

bool Shown(const platform::Component* widget) {
    return widget != nullptr && widget->node().activeInHierarchy();
}

// The moment the table shows now, if it is one worth a picture.
E_SHOT MomentOf(const UIs& uis, GameInfo& gameInfo) {
    // Only the last phase in the list is judged. A tutorial message on the screen rules out every
    // moment, since it would be in the picture.
    const std::vector<GameController*>& phases = gameInfo.GetGCs();
    if (phases.empty() || Shown(uis.m_UI_TutorialMessage)) {
        return E_SHOT::NUM;
    }
    GameController* phase = phases.back();
    if (auto* dealing = dynamic_cast<GC_Dealing*>(phase)) {
        // The deal counts once the first entry of the dealt numbers reaches 5 with the animation
        // still running, so the picture shows cards both dealt and on their way.
        const bool bHalfway = uis.m_UI_Dealing != nullptr && uis.m_UI_Dealing->IsAnimation() &&
                              dealing->m_arDealtNum[0] >= 5;
        return bHalfway ? E_SHOT::DEAL : E_SHOT::NUM;
    }
    // A visible picker is not enough: someone must be listening for its click, which means the
    // table is really waiting for the choice. The same test guards the adjutant picker below.
    if (Shown(uis.m_UI_Declare) && uis.m_UI_Declare->m_ClickDeclareEvents.ListenerCount() > 0) {
        return E_SHOT::DECLARE;
    }
    if (Shown(uis.m_UI_SelectAdjutantCard) &&
        uis.m_UI_SelectAdjutantCard->m_ClickDecideEvents.ListenerCount() > 0) {
        return E_SHOT::ADJUTANT;
    }
    if (auto* exchange = dynamic_cast<GC_SelectNapoleonHand*>(phase)) {
        // Two cards chosen of three: the choice is visible, the confirmation not yet.
        const bool bChoosing = exchange->m_bWaiting && uis.m_UI_Input != nullptr &&
                               uis.m_UI_Input->m_ClickCardEvent.ListenerCount() > 0 &&
                               exchange->m_SelectedDiscardCards.size() == 2;
        return bChoosing ? E_SHOT::EXCHANGE : E_SHOT::NUM;
    }
    if (auto* trick = dynamic_cast<GC_Trick*>(phase)) {
        // The player's own turn is pictured only with at least two cards already in the trick and
        // the trick number at 3 or more, so that the table has something to show.
        const bool bMyTurn = trick->m_bEnableClick && gameInfo.IsMyPlayer(trick->m_eOperator) &&
                             gameInfo.m_sCurrentTrickInfo.GetCurrentCardNumber() >= 2 &&
                             gameInfo.GetWhatTrick() >= 3;
        return bMyTurn ? E_SHOT::TRICK : E_SHOT::NUM;
    }
    if (dynamic_cast<GC_Result*>(phase) != nullptr && Shown(uis.m_UI_GameResult)) {
        return E_SHOT::RESULT;
    }
    return E_SHOT::NUM;
}

}  // namespace

const char* PhaseShots::NameOfShot(E_SHOT eShot) {
    switch (eShot) {
        case E_SHOT::DEAL:
            return "deal";
        case E_SHOT::DECLARE:
            return "declare";
        case E_SHOT::ADJUTANT:
            return "adjutant";
        case E_SHOT::EXCHANGE:
            return "exchange";
        case E_SHOT::TRICK:
            return "trick";
        case E_SHOT::RESULT:
            return "result";
        case E_SHOT::NUM:
            break;
    }
    return "none";
}

std::string PhaseShots::PathOf(E_SHOT eShot) const {
    return m_strDir + "/autoplay-" + NameOfShot(eShot) + ".png";
}

bool PhaseShots::Complete() const {
    // NUM is the number of real moments, so this holds once all six files are written.
    return Saved() == static_cast<int>(E_SHOT::NUM);
}

int PhaseShots::Saved() const {
    int saved = 0;
    for (const bool b : m_bSaved) {
        saved += b ? 1 : 0;
    }
    return saved;
}

void PhaseShots::Observe(platform::HeadlessDriver& driver) {
    // While a capture is outstanding the table isn't examined; a moment that passes meanwhile can
    // be caught only if it shows again.
    if (m_bPending) {
        return;
    }
    std::vector<UIs*> uis = driver.engine().FindComponents<UIs>();
    std::vector<GameInfoHolder*> holders = driver.engine().FindComponents<GameInfoHolder>();
    if (uis.empty() || holders.empty()) {
        return;
    }
    const E_SHOT eShot = MomentOf(*uis.front(), holders.front()->Get());
    if (eShot != E_SHOT::NUM && !m_bAsked[static_cast<std::size_t>(eShot)]) {
        Take(eShot);
    }
}

void PhaseShots::Take(E_SHOT eShot) {
    platform::ScreenCapture* capture = platform::ScreenCapture::Current();
    // Without a capture nothing is marked as asked, so the moment stays open for a later look.
    if (capture == nullptr) {
        return;
    }
    const auto index = static_cast<std::size_t>(eShot);
    // Both flags are set before the request, so a callback that came at once would still leave
    // m_bPending cleared.
    m_bAsked[index] = true;
    m_bPending = true;
    const std::string path = PathOf(eShot);
    // The callback keeps a pointer to this object, which must therefore live until the capture has
    // answered.
    capture->CaptureNextFrame(path, false, false, [this, index, path](bool saved) {
        m_bPending = false;
        m_bSaved[index] = saved;
        if (!saved) {
            platform::Log::Error("スクリーンショットを保存できない: " + path);
        }
    });
}
