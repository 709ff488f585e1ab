/*
 * Writes the outcome of a match into the result panel and fits the layout to the number of
 * winners. Child resolves names below the panel, and the setters skip whatever it does not find.
 * Texts, layout and buttons are set independently, so Clear empties the texts but leaves box size,
 * positions and buttons alone.
 */
#include "screens/UI_Result.h"

#include <utility>
#include "framework/text/ConstString.h"
#include "framework/utility/StringUtility.h"
#include "platform/ui/Button.h"

#include "platform/ui/Text.h"

platform::Node* UI_Result::Child(const std::string& child) const {
    return node().Find("SafeArea/Panel/" + child);
}

void UI_Result::SetText(const std::string& child, const std::string& text) {
    if (platform::Node* n = Child(child)) {
        if (auto* label = n->GetComponent<platform::Text>()) {
            label->SetText(text);
        }
    }
}

void UI_Result::SetWinTeam(bool bNapoleonWin, bool bPlayerInNapoleonForce) {
    const std::string& caption =
        ConstString::Get(bNapoleonWin ? ConstString::E_STRING::NAPOLEON_WIN
                                      : ConstString::E_STRING::ALLIED_FORCES_WIN);
    // Equal flags mean the user won: Napoleon's side won with the user in it, or lost with the
    // user outside it.
    const bool bMine = bNapoleonWin == bPlayerInNapoleonForce;
    const platform::Color color = bMine ? platform::Color{0, 0, 1, 1} : platform::Color{1, 0, 0, 1};
    SetText("WinTeam", StringUtility::ModifyColor(caption, color));
}

void UI_Result::Clear() {
    for (const char* child : {"WinTeam", "WinMember", "NapoleonForce", "AlliedForce"}) {
        SetText(child, "");
    }
}

void UI_Result::SetMemberNumber(int nMember) {
    // The base layout fits 4 winners, at 100 units each. With 5, d is 100, the box grows from 370
    // to 470 and NapoleonForce moves from -520 to -620; with 2, d is -200 and everything moves up.
    const float d = static_cast<float>((nMember - 4) * 100);
    if (platform::Node* box = Child("WinMember")) {
        box->rect().sizeDelta.y = WIN_MEMBER_HEIGHT + d;
    }
    const std::pair<const char*, float> moves[] = {{"NapoleonForce", NAPOLEON_FORCE_Y},
                                                   {"AlliedForce", ALLIED_FORCE_Y},
                                                   {"ShareButton", SHARE_BUTTON_Y}};
    for (const auto& [child, y] : moves) {
        if (platform::Node* n = Child(child)) {
            platform::Vector3 p = n->rect().localPosition();
            // Computed from the fixed base, not the current place, so repeated calls do not add
            // up.
            p.y = y - d;
            n->rect().SetLocalPosition(p);
        }
    }
}

// The menu button stays visible when disabled, whereas the share button disappears.
void UI_Result::ValidButton(bool bValid) {
    if (platform::Node* n = Child("Button")) {
        if (auto* button = n->GetComponent<platform::Button>()) {
            button->SetInteractable(bValid);
        }
    }
    if (platform::Node* n = Child("ShareButton")) {
        n->SetActive(bValid);
    }
}
