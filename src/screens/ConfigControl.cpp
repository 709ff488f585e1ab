/*
 * Handles the buttons of the settings screen. A click changes one value in the user record, and
 * Refresh then sets all the buttons from that record, so the display follows the record and not
 * the click. The two sound settings also act on the running sound managers. Changes wait in the
 * record until OnDestroy saves them, except a new name, which is saved when it is confirmed. Where
 * a click sends an analytics event, it does so even if there is no user record.
 */
#include "screens/ConfigControl.h"

#include "framework/sound/BGMManager.h"
#include "framework/sound/SE2DManager.h"
#include "framework/ui/Utility.h"
#include "match/VariableManager.h"
#include "save/SaveDataManager.h"
#include "screens/UI_ChangeName.h"
#include "screens/UI_ConfigButtons.h"
#include "services/AnalyticsUtility.h"

using Event = AnalyticsUtility::Event;

SD_User* ConfigControl::User() {
    SaveDataManager* save = SaveDataManager::instance();
    return save != nullptr ? save->USER() : nullptr;
}

void ConfigControl::Start() {
    VariableManager::instance().m_bMainMenu = false;
    Refresh();
}

void ConfigControl::OnDestroy() {
    // The manager is tested before instance() is called, since it may already be gone when the
    // scene is torn down.
    if (!SaveDataManager::IsNull()) {
        if (SD_User* user = SaveDataManager::instance()->USER()) {
            user->Save(false);
        }
    }
}

void ConfigControl::Refresh() {
    SD_User* user = User();
    if (user == nullptr || m_UI_ConfigButtons == nullptr) {
        return;
    }
    m_UI_ConfigButtons->SetSE(user->SE_ON());
    m_UI_ConfigButtons->SetBGM(user->BGM_ID());
    m_UI_ConfigButtons->SetShowWinCard(user->SHOW_WIN_CARD());
    m_UI_ConfigButtons->SetGameSpeed(user->GAME_SPEED());
    m_UI_ConfigButtons->SetAILevel(user->AI_LEVEL());
}

void ConfigControl::ClickReturn() {
    Utility::LoadScene("Menu");
}

void ConfigControl::ClickChangeSE() {
    if (SD_User* user = User()) {
        user->SetSE_ON(!user->SE_ON());
        Refresh();
        if (SE2DManager* se = SE2DManager::instance()) {
            // Read after the flip, so the sound manager gets the new state.
            se->SoundValid(user->SE_ON());
        }
    }
    AnalyticsUtility::CustomEvent(Event::CONFIG_SE);
}

void ConfigControl::ClickChangeBGM() {
    if (SD_User* user = User()) {
        BGMManager* bgm = BGMManager::instance();
        if (bgm != nullptr) {
            // The old track is stopped and unloaded before the next one is loaded. This also has
            // to happen when the next choice is -1, as nothing else here would silence it.
            bgm->StopAll(0.0f);
            bgm->UnloadAll(true);
        }
        const int nTrack = NextTrack(user->BGM_ID());
        // -1 stands for no music. After track 2 the next value is -1, so nothing is loaded or
        // played, but the record still takes the -1.
        if (bgm != nullptr && nTrack != -1) {
            const auto eID = static_cast<SoundIDs::E_BGM>(nTrack);
            bgm->Load(eID);
            bgm->Play(eID, 1.0f, 0.0f, 0.0f);
        }
        user->SetBGM_ID(nTrack);
        Refresh();
    }
    AnalyticsUtility::CustomEvent(Event::CONFIG_BGM);
}

void ConfigControl::ClickChangeShowWinCard() {
    if (SD_User* user = User()) {
        user->SetSHOW_WIN_CARD(!user->SHOW_WIN_CARD());
        Refresh();
    }
    AnalyticsUtility::CustomEvent(Event::CONFIG_SHOW_WIN_CARD);
}

void ConfigControl::ClickChangeGameSpeed() {
    if (SD_User* user = User()) {
        // Switches between the two values 0 and 1: (0 + 1) % 2 is 1 and (1 + 1) % 2 is 0.
        const int32_t next = (static_cast<int32_t>(user->GAME_SPEED()) + 1) % 2;
        user->SetGAME_SPEED(static_cast<SD_User::E_GAME_SPEED>(next));
        Refresh();
    }
    AnalyticsUtility::CustomEvent(Event::CONFIG_GAME_SPEED);
}

void ConfigControl::ClickChangeAILevel() {
    // No analytics event: the catalogue of events is fixed.
    if (SD_User* user = User()) {
        user->SetAI_LEVEL(user->AI_LEVEL() == E_AI_LEVEL::STRONG ? E_AI_LEVEL::BASIC
                                                                 : E_AI_LEVEL::STRONG);
        Refresh();
    }
}

void ConfigControl::ClickChangeName() {
    SD_User* user = User();
    if (m_UI_ChangeName != nullptr) {
        // The dialog opens with the current name, or empty when there is no user record.
        m_UI_ChangeName->SetChangeName(user != nullptr ? user->PLAYER_NAME() : std::string());
        m_UI_ChangeName->Show();
    }
    AnalyticsUtility::CustomEvent(Event::CONFIG_NAME);
}

void ConfigControl::ClickChangeNameButton(bool bChange) {
    SD_User* user = User();
    if (bChange && user != nullptr && m_UI_ChangeName != nullptr) {
        const std::string strName = m_UI_ChangeName->GetChangeName();
        // The whole typed text is compared with the stored name. With "abcdef" stored, typing
        // "abcdef" changes nothing, while "abcdefg" differs and goes through the setter, which
        // cuts it to six units.
        if (strName != user->PLAYER_NAME()) {
            user->SetPLAYER_NAME(strName);  // keeps the first six UTF-16 units
            user->Save(false);
        }
    }
    // Confirm and cancel both close the dialog, also when no name was stored.
    if (m_UI_ChangeName != nullptr) {
        m_UI_ChangeName->Hide();
    }
    AnalyticsUtility::SendConfigChangeNameButton(bChange);
}
