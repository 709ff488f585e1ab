/*
 * Prepares the table for a match and sets the rules it is played by. Behind a black cover the
 * widgets are switched on for one frame and off again, then the field is set up. Online, the
 * room's controller and this match's game info are linked to each other before the rules are read
 * from that controller. The rules live in NapoleonRule and the speed in VariableManager, both
 * shared state, so they are loaded when the match counter is 1 and later matches keep them. A
 * final sync with the other players comes before the next phase.
 */
#include "phases/GC_Initialize.h"

#include <algorithm>

#include "framework/singleton/UI_Fade.h"
#include "match/GameInfo.h"
#include "match/VariableManager.h"
#include "online/NetworkManager.h"
#include "phases/OL_GameController.h"
#include "phases/Records.h"
#include "phases/TutorialGuide.h"
#include "platform/engine/Input.h"
#include "services/AdInterstitial.h"
#include "table/UI_FieldCards.h"
#include "table/UI_InfoBase.h"
#include "table/UI_ShowNetworkSettings.h"
#include "table/UIs.h"

namespace {

// Converts by number, so the two enums must keep the same values in the same order; a speed added
// to one has to be added to the other.
VariableManager::E_GAME_SPEED SpeedOf(SD_User::E_GAME_SPEED eSpeed) {
    return static_cast<VariableManager::E_GAME_SPEED>(static_cast<int32_t>(eSpeed));
}

}  // namespace

// Without a user record the default rules apply and the game speed stays as it was.
void GC_Initialize::LoadOfflineRules() {
    const SD_User* user = phase_records::User();
    if (user == nullptr) {
        NapoleonRule::DefaultRule();
        return;
    }
    VariableManager::instance().gameSpeed = SpeedOf(user->GAME_SPEED());
    NapoleonRule::SetYOROMEKI(user->USE_YOROMEKI());
    NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(user->USE_LEAST_DECLARE_CARD_NUMBER());
    NapoleonRule::SetUSE_JOKER(user->USE_JOKER());
    // The Joker switch clears the request rule when off, so the request is set again after it.
    NapoleonRule::SetREQUIRE_JOKER(user->USE_JOKER() && user->USE_REQUIRE_JOKER());
    NapoleonRule::SetUSE_SAME_2(user->USE_SAME_2());
    NapoleonRule::SetDECLARE_ALL_PASS(user->USE_DECLARE_ALL_PASS());
    // Only the strengths the user may change are copied; the others keep their current values.
    for (NapoleonRule::E_HOW_TO_WIN way : NapoleonRule::GetChangeableStrengthList()) {
        NapoleonRule::SetStrength(way, user->GetStrength(way));
    }
}

void GC_Initialize::LoadTutorialRules() {
    const SD_User* user = phase_records::User();
    if (user != nullptr) {
        VariableManager::instance().gameSpeed = SpeedOf(user->GAME_SPEED());
    }
    NapoleonRule::DefaultRule();
}

platform::Task GC_Initialize::OnlineInitialize() {
    if (NetworkManager* manager = NetworkManager::instance()) {
        manager->offlineScene.clear();
    }
    SaveOnlinePhase(Defines::Online::E_ONLINE_PHASE::GAME_INITIALIZE);
    OL_GameController* olgc = OLGC();
    // The link is made in both directions, and for each match, because the game info belongs to
    // the match.
    olgc->SetGameInfo(m_GameInfo);
    m_GameInfo->SetOLGC(olgc);
    // The controller is fetched again on each pass, after the online check, so a room that closes
    // during the wait ends the loop instead of leaving a stale pointer in use.
    while (IsOnline() && OLGC()->Phase() != OL_GameController::E_PHASE::GC_Initialize) {
        co_await platform::NextFrame{};
    }
}

platform::Task GC_Initialize::LoadOnlineRules() {
    // This reference is last used before the first suspension below, so the controller may
    // disappear while the panel is showing.
    const OL_GameController& olgc = *OLGC();
    VariableManager::instance().gameSpeed = SpeedOf(olgc.GAME_SPEED());
    NapoleonRule::SetYOROMEKI(olgc.YOROMEKI());
    NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(olgc.LEAST_DECLARE_CARD_NUMBER());
    NapoleonRule::SetUSE_JOKER(olgc.USE_JOKER());
    NapoleonRule::SetREQUIRE_JOKER(olgc.USE_JOKER() && olgc.REQUIRE_JOKER());
    NapoleonRule::SetUSE_SAME_2(olgc.USE_SAME_2());
    NapoleonRule::SetDECLARE_ALL_PASS(olgc.USE_DECLARE_ALL_PASS());
    for (NapoleonRule::E_HOW_TO_WIN way : NapoleonRule::GetChangeableStrengthList()) {
        NapoleonRule::SetStrength(way, olgc.GetStrength(way));
    }
    const std::string text = GetAdditionalRules(false);
    UI_ShowNetworkSettings* panel = m_UIs->m_UI_ShowNetworkSettings;
    if (panel == nullptr) {
        co_return;
    }
    panel->SetText(text);
    panel->node().SetActive(true);
    // Reading time grows with the text: 3 line breaks make 4 lines and 2 seconds, 9 make 10 lines
    // and 5 seconds. Two seconds is the minimum, and a tap ends the wait early.
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    co_await platform::SkippableWaitForSeconds{std::max(2.0f, 0.5f * lines),
                                               [] { return platform::Input::TapReleased(); }};
    panel->node().SetActive(false);
}

platform::Task GC_Initialize::PhaseTask() {
    VariableManager& vm = VariableManager::instance();
    ++vm.m_nCountPerGame;
    if (IsTutorial()) {
        // Made now, so every course of this table counts its explanations from zero.
        TutorialGuide::Current();
    }
    if (UI_Fade* fade = UI_Fade::instance()) {
        // The opaque cover hides the frame in which the widgets are all active at once; it is
        // lifted after they have been hidden.
        fade->SetFADE_COLOR(platform::Color{0.0f, 0.0f, 0.0f, 1.0f});
        fade->SetImage(true);
    }
    m_UIs->ActivateAll(true);
    co_await platform::NextFrame{};

    m_UIs->ActivateAll(false);
    if (AdInterstitial* ad = AdInterstitial::instance()) {
        ad->Setup();
    }
    if (UI_Fade* fade = UI_Fade::instance()) {
        fade->SetImage(false);
    }
    // Comes after the general hiding, which would otherwise switch the field off again.
    m_UIs->m_UI_FieldCards->Init();
    m_UIs->m_UI_FieldCards->node().SetActive(true);
    for (int i = 0; i < UIs::INFO_NUM; ++i) {
        if (UI_InfoBase* info = m_UIs->GetInfo(i)) {
            info->SetActive(false);
        }
    }

    if (IsOnline()) {
        co_await OnlineInitialize();
    }

    // The mode is asked again here: if the room was lost while waiting above, the match takes the
    // offline rules.
    if (vm.m_nCountPerGame == 1) {
        if (IsTutorial()) {
            LoadTutorialRules();
        } else if (IsOnline()) {
            co_await LoadOnlineRules();
        } else {
            LoadOfflineRules();
        }
    }

    co_await SyncPlayersAndWaitOLGC(OL_SyncPhase::GC_Initialize_END,
                                    OL_SyncPhase::GC_Initialize_END);
    GoNext();
}
