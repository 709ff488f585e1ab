/*
 * Turns rule values into rich-text captions and writes them into the view's nodes. The label
 * functions only build strings, apart from logging an enum value they don't know; the header's
 * setters pass their results to SetLabel, which finds the row by name. Each node and component
 * lookup is checked, so a missing child leaves that part of the view unchanged without an error.
 */
#include "screens/UI_RuleConfig.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Both words stay in the caption and the grey one is the choice not in force: true greys なし, false
// greys あり.
std::string OnOff(const std::string& head, bool bOn) {
    return head + (bOn ? " <size=40>あり/<color=grey>なし</color></size>"
                       : " <size=40><color=grey>あり</color>/なし</size>");
}

}  // namespace

std::string UI_RuleConfig::LabelLeastDeclare(int nNumber) {
    return "最小宣言枚数 <size=40>" + std::to_string(nNumber) + "枚</size>";
}

std::string UI_RuleConfig::LabelYoromeki(bool bOn) {
    return OnOff("よろめき", bOn);
}

std::string UI_RuleConfig::LabelUseJoker(bool bOn) {
    return OnOff("Joker", bOn);
}

std::string UI_RuleConfig::LabelRequireJoker(bool bOn) {
    return OnOff("Joker請求", bOn);
}

std::string UI_RuleConfig::LabelUseSame2(NapoleonRule::E_SAME_2 eSame2) {
    switch (eSame2) {
        case NapoleonRule::E_SAME_2::NONE:
            return "セイム2 <size=40>無効</size>";
        case NapoleonRule::E_SAME_2::FROM_TRICK_1:
            return "セイム2 <size=40>1巡目から有効</size>";
        case NapoleonRule::E_SAME_2::FROM_TRICK_2:
            return "セイム2 <size=40>2巡目から有効</size>";
        // Returning "" lets the caller carry on; passed to SetLabel by SetUseSame2, it blanks the
        // caption instead of leaving the old value standing.
        default:
            platform::Log::Error(NameOf(eSame2) + "は無効");
            return "";
    }
}

std::string UI_RuleConfig::LabelDeclareAllPass(NapoleonRule::E_DECLARE_ALL_PASS ePass) {
    switch (ePass) {
        case NapoleonRule::E_DECLARE_ALL_PASS::FirstMust:
            return "宣言 <size=40>最初のプレイヤーは必須</size>";
        case NapoleonRule::E_DECLARE_ALL_PASS::Reset:
            return "宣言 <size=40>全員がパス時に配り直し</size>";
        default:
            platform::Log::Error(NameOf(ePass) + "は無効");
            return "";
    }
}

void UI_RuleConfig::Switch(bool bTop) {
    if (platform::Node* list = node().Find("SafeArea/Panel")) {
        list->SetActive(bTop);
    }
    if (platform::Node* editor = node().Find("SafeArea/PanelChangeStrength")) {
        editor->SetActive(!bTop);
    }
}

void UI_RuleConfig::RequireJokerButtonColor(platform::Color color) {
    if (platform::Node* button = node().Find(std::string(PATH_BUTTON) + "/RequireJoker")) {
        if (auto* image = button->GetComponent<platform::Image>()) {
            // Tints the button's own Image only; the caption belongs to the child "Text" node and
            // is not touched.
            image->color = color;
        }
    }
}

void UI_RuleConfig::SetLabel(const std::string& row, const std::string& label) {
    // The row is a node name and must match the scene exactly: "LeastDeclare" gives
    // "SafeArea/Panel/Scroll/Panel/LeastDeclare/Text".
    if (platform::Node* child = node().Find(std::string(PATH_BUTTON) + "/" + row + "/Text")) {
        if (auto* text = child->GetComponent<platform::Text>()) {
            text->SetText(label);
        }
    }
}
