/*
 * Fills and switches the rows, start button and rules text of a waiting room. Row methods first
 * pass their index through IsRow and then find the element by path, and an element that is not
 * found is skipped silently. The class stores no state of its own; what was last set lives in the
 * nodes.
 */
#include "screens/UI_MatchPlayers.h"

#include "framework/sound/ClickPlaySE2D.h"
#include "framework/text/ConstColor.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

std::string UI_MatchPlayers::PlayerPath(int32_t nIndex) {
    return "SafeArea/Players/Player" + std::to_string(nIndex);
}

// Accepts 0 to 4. Anything else, such as 5, is logged here, so callers simply return.
bool UI_MatchPlayers::IsRow(int32_t nIndex) const {
    if (nIndex >= 0 && nIndex < PLAYER_ROW_NUMBER) {
        return true;
    }
    platform::Log::Error(std::to_string(nIndex) + "は範囲外");
    return false;
}

void UI_MatchPlayers::ValidReturnButton(bool bActive) {
    if (platform::Node* button = node().Find("SafeArea/ReturnButton")) {
        button->SetActive(bActive);
    }
}

void UI_MatchPlayers::ValidPlayer(int32_t nIndex, bool bActive) {
    if (!IsRow(nIndex)) {
        return;
    }
    if (platform::Node* row = node().Find(PlayerPath(nIndex))) {
        row->SetActive(bActive);
    }
}

void UI_MatchPlayers::SetPlayer(int32_t nIndex, const std::string& text) {
    if (!IsRow(nIndex)) {
        return;
    }
    if (platform::Node* label = node().Find(PlayerPath(nIndex) + "/Text")) {
        if (auto* component = label->GetComponent<platform::Text>()) {
            // Markup is switched off before the text goes in, so a name such as "<b>x" appears
            // with its brackets.
            component->style.richText = false;
            component->SetText(text);
        }
    }
}

// Changes the tint and the click sound but does not block clicks, so the click's handler has to
// decide for itself whether a start is allowed.
void UI_MatchPlayers::SetStart(bool bEnable) {
    platform::Node* button = node().Find("SafeArea/Players/Start");
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->GetComponent<platform::Image>()) {
        image->color = bEnable ? platform::Color{1, 1, 1, 1}
                               : ConstColor::Get(ConstColor::E_COLOR::DISABLE_ONLINE_MENU);
    }
    if (auto* se = button->GetComponent<ClickPlaySE2D>()) {
        se->m_eID = bEnable ? SoundIDs::E_SE2D::DECIDE : SoundIDs::E_SE2D::ERROR;
    }
}

// Unlike SetPlayer, this leaves the label's markup setting as it is.
void UI_MatchPlayers::SetRule(const std::string& text) {
    if (platform::Node* label = node().Find("SafeArea/Panel/Scroll/Content/Text")) {
        if (auto* component = label->GetComponent<platform::Text>()) {
            component->SetText(text);
        }
    }
}
