/*
 * Runs the title opening as one coroutine, with m_bNext as the gate between it and the tap
 * handler. Every path through Opening ends by setting that flag, because a missing manager or save
 * object only skips its own step.
 */
#include "screens/TitleControl.h"

#include "framework/singleton/UI_Fade.h"
#include "framework/sound/SE2DManager.h"
#include "framework/ui/Utility.h"
#include "save/SaveDataManager.h"
#include "screens/UI_Title.h"
#include "table/UI_OK_Button.h"

void TitleControl::Start() {
    StartTask(Opening());
}

platform::Task TitleControl::Opening() {
    SaveDataManager* save = SaveDataManager::instance();
    SD_User* user = save != nullptr ? save->USER() : nullptr;
    if (m_UI_Title != nullptr && user != nullptr) {
        m_UI_Title->SetRuleCards(user->USE_YOROMEKI(), user->USE_REQUIRE_JOKER());
    }
    if (SE2DManager* se = SE2DManager::instance()) {
        se->LoadAll();
    }
    SD_Online* online = save != nullptr ? save->ONLINE() : nullptr;
    if (online != nullptr && online->ONLINE()) {
        co_await platform::WaitForSeconds{WARNING_DELAY};
        if (UI_OK_Button* box = m_UI_OK_Button) {
            box->SetButton(true, false);
            box->SetMessage(ONLINE_KILLED_MESSAGE);
            // Old listeners are cleared so that one click runs just this action. Opening does not
            // wait for it: taps on the screen count as soon as the saved state is written.
            box->GetClickYesEvent().RemoveAllListeners();
            box->GetClickYesEvent().AddListener([box] { box->node().SetActive(false); });
            box->node().SetActive(true);
        }
        // Cleared and saved even when there is no box, so the next start does not warn again.
        online->m_bOnline = false;
        online->m_eOnlinePhase = Defines::Online::E_ONLINE_PHASE::NUM;
        online->m_bChanged = true;
        online->Save(false);
    } else if (UI_Fade* fade = UI_Fade::instance()) {
        fade->SetFADE_COLOR({0.0f, 0.0f, 0.0f, 1.0f});
        fade->SetImage(true);
        fade->FadeAlpha(0.0f, FADE_TIME);
        // Waits exactly as long as the fade, so the image is not switched off halfway.
        co_await platform::WaitForSeconds{FADE_TIME};
        fade->SetImage(false);
    }
    m_bNext = true;
}

void TitleControl::ClickScreen() {
    if (!m_bNext) {
        return;
    }
    if (SE2DManager* se = SE2DManager::instance()) {
        se->Play(SoundIDs::E_SE2D::DECIDE, 1.0f);
    }
    Utility::LoadScene("Menu");
}
