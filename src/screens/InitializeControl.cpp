/*
 * Applies the saved sound settings at boot and then asks for the title scene. Awake sets the frame
 * rate first; Start brings up the managers, reads the user record, starts the music and the ads,
 * and counts the launch last. A missing manager or record skips only the steps that need it.
 */
#include "screens/InitializeControl.h"

#include <string>

#include "framework/sound/BGMManager.h"
#include "framework/sound/SE2DManager.h"
#include "framework/ui/Utility.h"
#include "match/VariableManager.h"
#include "platform/core/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "save/SaveDataManager.h"
#include "services/AdInitialize.h"

void InitializeControl::Awake() {
    platform::Time::SetTargetFrameRate(60);
    platform::Log::Info("Screen.width:" + std::to_string(platform::Screen::width()));
    platform::Log::Info("Screen.height:" + std::to_string(platform::Screen::height()));
}

void InitializeControl::Start() {
    VariableManager::instance();
    SaveDataManager* save = SaveDataManager::instance();
    SE2DManager* se = SE2DManager::instance();
    SD_User* user = save != nullptr ? save->USER() : nullptr;
    if (se != nullptr && user != nullptr) {
        se->SoundValid(user->SE_ON());
    }
    BGMManager* bgm = BGMManager::instance();
    // -1 means that no music is chosen, so it must not be turned into a track id.
    if (bgm != nullptr && user != nullptr && user->BGM_ID() != -1) {
        const auto eID = static_cast<SoundIDs::E_BGM>(user->BGM_ID());
        bgm->Load(eID);
        bgm->Play(eID, 1.0f, 0.0f, 0.0f);
    }
    AdInitialize::Initialize();
    Utility::LoadScene("Title");
    // LoadScene returns to this function, so the launch is still counted and saved after the title
    // was requested.
    if (user != nullptr) {
        user->IncrementPlayCount();
        user->Save(false);
    }
}
