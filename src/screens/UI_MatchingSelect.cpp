/*
 * Switches the panels of a lobby on and off, fills their texts and reads their input fields.
 * InvaidAll brings the view to a blank state from which the wanted panels can be turned on one by
 * one. The Valid methods go through Show and the texts through SetTextAt, and both ignore a path
 * that is not found. Apart from that, Update makes one text pulse for as long as it is visible.
 */
#include "screens/UI_MatchingSelect.h"

#include <cmath>
#include <numbers>

#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* TITLE = "SafeArea/Title";
constexpr const char* WAITING = "SafeArea/WaitingMessage";

}  // namespace

std::string UI_MatchingSelect::RoomButtonPath(int32_t nIndex) {
    return "SafeArea/Join/Buttons/Room" + std::to_string(nIndex);
}

void UI_MatchingSelect::Show(const std::string& path, bool bActive) {
    if (platform::Node* child = node().Find(path)) {
        child->SetActive(bActive);
    }
}

void UI_MatchingSelect::SetTextAt(const std::string& path, const std::string& text) {
    if (platform::Node* child = node().Find(path)) {
        if (auto* label = child->GetComponent<platform::Text>()) {
            label->SetText(text);
        }
    }
}

// Returns an empty string both for an empty field and for one that is not found.
std::string UI_MatchingSelect::InputText(const char* path) const {
    platform::Node* child = node().Find(path);
    auto* input = child != nullptr ? child->GetComponent<platform::InputField>() : nullptr;
    return input != nullptr ? input->text() : std::string();
}

void UI_MatchingSelect::SetInput(const char* path, const std::string& text) {
    platform::Node* child = node().Find(path);
    if (auto* input = child != nullptr ? child->GetComponent<platform::InputField>() : nullptr) {
        input->SetText(text);
    }
}

// With bExceptWaitingMessage set, the waiting message is left exactly as it was, shown or hidden.
// Typed room names, the help text and the room buttons are not reset.
void UI_MatchingSelect::InvaidAll(bool bExceptWaitingMessage) {
    ValidTitle(false, "");
    ValidReturnButton(false);
    ValidTopMenuButtons(false);
    ValidJoin(false);
    // The note and the message below sit inside the join panel and keep their own state, so hiding
    // the panel alone would let them reappear with it.
    ValidJoinNone(false);
    SetJoinPanel("");
    ValidCreate(false);
    ValidHelp(false);
    ValidFind(false);
    if (!bExceptWaitingMessage) {
        ValidWaitingMessage(false, "");
    }
}

// The text is replaced even when hiding, so an old title cannot show up again unless it is passed
// in.
void UI_MatchingSelect::ValidTitle(bool bActive, const std::string& strTitle) {
    Show(TITLE, bActive);
    SetTextAt(TITLE, strTitle);
}

void UI_MatchingSelect::ValidWaitingMessage(bool bActive, const std::string& strMessage) {
    Show(WAITING, bActive);
    SetTextAt(WAITING, strMessage);
}

void UI_MatchingSelect::ValidJoinButton(int32_t nNumber) {
    for (int32_t i = 0; i < ROOM_BUTTON_NUMBER; ++i) {
        // With 3, Room0 to Room2 are shown; 0 hides all of them, and 7 simply shows all five.
        Show(RoomButtonPath(i), i < nNumber);
    }
}

void UI_MatchingSelect::SetJoinPanel(const std::string& text) {
    SetTextAt("SafeArea/Join/Panel/Text", text);
}

void UI_MatchingSelect::SetJoinButton(int32_t nIndex, const std::string& strText, int32_t nNumber) {
    // An index outside 0 to 4 is logged and nothing is written.
    if (nIndex < 0 || nIndex >= ROOM_BUTTON_NUMBER) {
        platform::Log::Error(std::to_string(nIndex) + "は範囲外");
        return;
    }
    const std::string button = RoomButtonPath(nIndex);
    SetTextAt(button + "/Name", strText);
    // A count of 3 reads "3/5"; the count is not limited to the 5 beside it.
    SetTextAt(button + "/Number", std::to_string(nNumber) + "/5");
}

void UI_MatchingSelect::SetHelp(const std::string& text) {
    SetTextAt("SafeArea/Help/Scroll/Content/Text", text);
}

void UI_MatchingSelect::Update() {
    if (IdleThisFrame()) {
        return;
    }
    const double t = platform::Time::time();
    platform::Color color = m_textTap->color();
    // The sine has a period of 3 seconds and its absolute value repeats every 1.5: alpha is 0 at 0
    // s, 1 at 0.75 s and 0 again at 1.5 s.
    color.a = static_cast<float>(std::fabs(std::sin(t * 2.0 * std::numbers::pi / 3.0)));
    m_textTap->SetColor(color);
}

bool UI_MatchingSelect::IdleThisFrame() const {
    // Update relies on the null test here before it uses the text. A hidden parent also counts as
    // idle.
    return m_textTap == nullptr || !m_textTap->node().activeInHierarchy();
}
