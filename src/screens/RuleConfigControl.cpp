/*
 * Lets the player change the house rules held in the user record and keeps the view in step with
 * them. Each rule button takes the same path: change the record, push the whole record to the view
 * through SyncSaveSettings, then send an analytics event. Strengths go another way:
 * ClickChangeStrength copies them from the record into the editor, and ClickBack copies them back
 * if the editor accepts them. The view and the user record may each be null, so handlers check
 * them before use.
 */
#include "screens/RuleConfigControl.h"

#include <algorithm>

#include "framework/text/Defines.h"
#include "framework/ui/Utility.h"
#include "match/VariableManager.h"
#include "save/SaveDataManager.h"
#include "screens/UI_ChangeStrength.h"
#include "screens/UI_RuleConfig.h"
#include "services/AnalyticsUtility.h"

using Event = AnalyticsUtility::Event;
using E_HTW = NapoleonRule::E_HOW_TO_WIN;

namespace {

// ClickBack writes back exactly these. The list has to match the five values ClickChangeStrength
// hands to the editor; a way left out here would be editable, but its change would be dropped.
constexpr E_HTW kChangeable[] = {E_HTW::ALMIGHTY, E_HTW::JOKER, E_HTW::FRONT_JACK, E_HTW::BACK_JACK,
                                 E_HTW::SAME_2};

}  // namespace

// Null when there is no save manager, so callers test the result before touching a rule.
SD_User* RuleConfigControl::User() {
    SaveDataManager* save = SaveDataManager::instance();
    return save != nullptr ? save->USER() : nullptr;
}

void RuleConfigControl::Start() {
    VariableManager::instance().m_bMainMenu = false;
    if (m_UI_RuleConfig != nullptr) {
        if (m_UI_RuleConfig->m_UI_ChangeStrength != nullptr) {
            m_UI_RuleConfig->m_UI_ChangeStrength->Init();
        }
        m_UI_RuleConfig->Switch(true);
    }
    SyncSaveSettings();
}

void RuleConfigControl::OnDestroy() {
    // Asking IsNull first means instance() is called only while the manager exists, which matters
    // when the scene and the manager are torn down together.
    if (!SaveDataManager::IsNull()) {
        if (SD_User* user = SaveDataManager::instance()->USER()) {
            user->Save(false);
        }
    }
}

// Pushes every rule, not just the changed one, because one setting can drive several parts of the
// view: the joker rule sets its own value, the colour of the require-joker button and a line. The
// InvalidLine calls take the opposite sense, true when the rule is off.
void RuleConfigControl::SyncSaveSettings() {
    SD_User* user = User();
    UI_RuleConfig* ui = m_UI_RuleConfig;
    if (user == nullptr || ui == nullptr) {
        return;
    }
    ui->SetLeastDeclare(user->USE_LEAST_DECLARE_CARD_NUMBER());
    ui->SetYoromeki(user->USE_YOROMEKI());
    ui->SetUseJoker(user->USE_JOKER());
    ui->SetRequireJoker(user->USE_REQUIRE_JOKER());
    // With the joker off, the require-joker button is only greyed. Its stored value is not changed
    // here, so the choice shows again when the joker comes back.
    ui->RequireJokerButtonColor(user->USE_JOKER() ? platform::Color{1, 1, 1, 1}
                                                  : platform::Color{0.8f, 0.8f, 0.8f, 1});
    ui->SetUseSame2(user->USE_SAME_2());
    ui->SetDeclareAllPass(user->USE_DECLARE_ALL_PASS());
    ui->InvalidLineYoromeki(!user->USE_YOROMEKI());
    ui->InvalidLineJoker(!user->USE_JOKER());
    ui->InvalidLineSame2(user->USE_SAME_2() == NapoleonRule::E_SAME_2::NONE);
}

void RuleConfigControl::ClickReturn() {
    Utility::LoadScene("Menu");
}

void RuleConfigControl::ClickDefault() {
    if (SD_User* user = User()) {
        user->SetUSE_YOROMEKI(false);
        user->SetUSE_REQUIRE_JOKER(false);
        user->SetUSE_LEAST_DECLARE_CARD_NUMBER(13);
        user->SetUSE_JOKER(true);
        user->SetUSE_SAME_2(NapoleonRule::E_SAME_2::FROM_TRICK_1);
        user->SetUSE_DECLARE_ALL_PASS(NapoleonRule::E_DECLARE_ALL_PASS::Reset);
        user->SetDefaultStrength();
        SyncSaveSettings();
    }
    AnalyticsUtility::CustomEvent(Event::RULE_DEFAULT);
}

void RuleConfigControl::ClickLeastDeclare() {
    if (SD_User* user = User()) {
        // The step maps 11 to 12, 12 to 13 and 13 back to 11. A stored number below 10 gives a
        // negative remainder, for example 8 gives -2 + 11 = 9, so the clamp is what keeps the
        // result within the limits.
        const int next = std::clamp(NextLeastDeclare(user->USE_LEAST_DECLARE_CARD_NUMBER()),
                                    Defines::Game::LEAST_DECLARE_CARD_NUMBER_MIN,
                                    Defines::Game::LEAST_DECLARE_CARD_NUMBER_MAX);
        user->SetUSE_LEAST_DECLARE_CARD_NUMBER(next);
        SyncSaveSettings();
    }
    AnalyticsUtility::CustomEvent(Event::RULE_LEAST_DECLARE);
}

void RuleConfigControl::ClickYoromeki() {
    if (SD_User* user = User()) {
        user->SetUSE_YOROMEKI(!user->USE_YOROMEKI());
        SyncSaveSettings();
    }
    AnalyticsUtility::CustomEvent(Event::RULE_YOROMEKI);
}

void RuleConfigControl::ClickRequireJoker() {
    if (SD_User* user = User()) {
        user->SetUSE_REQUIRE_JOKER(!user->USE_REQUIRE_JOKER());
        SyncSaveSettings();
    }
    AnalyticsUtility::CustomEvent(Event::RULE_REQUIRE_JOKER);
}

void RuleConfigControl::ClickUseJoker() {
    if (SD_User* user = User()) {
        user->SetUSE_JOKER(!user->USE_JOKER());
        SyncSaveSettings();
    }
    AnalyticsUtility::CustomEvent(Event::RULE_USE_JOKER);
}

void RuleConfigControl::ClickUseSame2() {
    if (SD_User* user = User()) {
        // Steps through the values 0, 1, 2 and back to 0. The cast relies on the enum using just
        // these numbers; a further choice would need a larger modulus to be reached.
        const int32_t next = (static_cast<int32_t>(user->USE_SAME_2()) + 1) % 3;
        user->SetUSE_SAME_2(static_cast<NapoleonRule::E_SAME_2>(next));
        SyncSaveSettings();
    }
    AnalyticsUtility::CustomEvent(Event::RULE_USE_SAME_2);
}

void RuleConfigControl::ClickDeclareAllPass() {
    if (SD_User* user = User()) {
        const int32_t next = (static_cast<int32_t>(user->USE_DECLARE_ALL_PASS()) + 1) % 2;
        user->SetUSE_DECLARE_ALL_PASS(static_cast<NapoleonRule::E_DECLARE_ALL_PASS>(next));
        SyncSaveSettings();
    }
    AnalyticsUtility::CustomEvent(Event::RULE_DECLARE_ALL_PASS);
}

void RuleConfigControl::ClickChangeStrength() {
    SD_User* user = User();
    UI_ChangeStrength* editor =
        m_UI_RuleConfig != nullptr ? m_UI_RuleConfig->m_UI_ChangeStrength : nullptr;
    if (user != nullptr && editor != nullptr) {
        // The editor is refilled from the record on each opening, so edits that ClickBack did not
        // accept are gone the next time. The arguments are matched by position.
        editor->SetStrength(user->GetStrength(E_HTW::ALMIGHTY), user->GetStrength(E_HTW::JOKER),
                            user->GetStrength(E_HTW::FRONT_JACK),
                            user->GetStrength(E_HTW::BACK_JACK), user->GetStrength(E_HTW::SAME_2));
    }
    if (m_UI_RuleConfig != nullptr) {
        m_UI_RuleConfig->Switch(false);
    }
    AnalyticsUtility::CustomEvent(Event::RULE_CHANGE_STRENGTH);
}

void RuleConfigControl::ClickBack() {
    SD_User* user = User();
    UI_ChangeStrength* editor =
        m_UI_RuleConfig != nullptr ? m_UI_RuleConfig->m_UI_ChangeStrength : nullptr;
    // The strengths are stored together or not at all. If IsCorrect refuses them, the record keeps
    // its old order and the screen still goes back to the rules.
    if (user != nullptr && editor != nullptr && editor->IsCorrect()) {
        for (E_HTW way : kChangeable) {
            user->SetStrength(way, editor->GetStrength(way));
        }
    }
    if (m_UI_RuleConfig != nullptr) {
        m_UI_RuleConfig->Switch(true);
    }
}
