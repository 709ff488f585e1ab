#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/engine/Component.h"
#include "rules/NapoleonRule.h"

class UI_ChangeStrength;

// The rule configuration view: the rule list ("SafeArea/Panel") with one labelled button per
// rule below PATH_BUTTON, and the strength editor ("SafeArea/PanelChangeStrength") with the
// strike-through images over the ways that cannot occur.
class UI_RuleConfig : public platform::Component {
public:
    static constexpr const char* PATH_BUTTON = "SafeArea/Panel/Scroll/Panel";

    UI_ChangeStrength* m_UI_ChangeStrength = nullptr;
    platform::Node* m_InvalidYoromeki = nullptr;
    platform::Node* m_InvalidJoker = nullptr;
    platform::Node* m_InvalidSame2 = nullptr;

    static std::string LabelLeastDeclare(int nNumber);
    static std::string LabelYoromeki(bool bOn);
    static std::string LabelUseJoker(bool bOn);
    static std::string LabelRequireJoker(bool bOn);
    // An invalid value writes its name followed by "は無効" and gives "".
    static std::string LabelUseSame2(NapoleonRule::E_SAME_2 eSame2);
    static std::string LabelDeclareAllPass(NapoleonRule::E_DECLARE_ALL_PASS ePass);

    // true: the rule list; false: the strength editor.
    void Switch(bool bTop);
    void SetLeastDeclare(int nNumber) { SetLabel("LeastDeclare", LabelLeastDeclare(nNumber)); }
    void SetYoromeki(bool bOn) { SetLabel("Yoromeki", LabelYoromeki(bOn)); }
    void SetUseJoker(bool bOn) { SetLabel("UseJoker", LabelUseJoker(bOn)); }
    void SetRequireJoker(bool bOn) { SetLabel("RequireJoker", LabelRequireJoker(bOn)); }
    void SetUseSame2(NapoleonRule::E_SAME_2 e) { SetLabel("UseSame2", LabelUseSame2(e)); }
    void SetDeclareAllPass(NapoleonRule::E_DECLARE_ALL_PASS e) {
        SetLabel("DeclareAllPass", LabelDeclareAllPass(e));
    }
    void RequireJokerButtonColor(platform::Color color);
    void InvalidLineYoromeki(bool bShow) { Show(m_InvalidYoromeki, bShow); }
    void InvalidLineJoker(bool bShow) { Show(m_InvalidJoker, bShow); }
    void InvalidLineSame2(bool bShow) { Show(m_InvalidSame2, bShow); }

private:
    void SetLabel(const std::string& row, const std::string& label);
    static void Show(platform::Node* node, bool bShow) {
        if (node != nullptr) {
            node->SetActive(bShow);
        }
    }
};
