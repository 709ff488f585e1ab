/*
 * Changes scenes through the current engine and places widgets at screen points. An online load
 * sets a flag and pauses dispatch; a listener on the engine's scene-loaded event later clears
 * both. Both load paths install that listener first.
 */
#include "framework/ui/Utility.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

void Utility::HookSceneLoaded() {
    // Once per engine: the listener lives as long as the engine's event does.
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr || engine->serial() == s_nHookedEngine) {
        return;
    }
    s_nHookedEngine = engine->serial();
    // A flag left from an earlier engine must not make this one's first load look like an online
    // load.
    s_bOnlineLoad = false;
    engine->sceneLoaded().AddListener([engine](const std::string&) {
        if (s_bOnlineLoad) {
            s_bOnlineLoad = false;
            engine->SetDispatchPaused(false);
        }
    });
}

void Utility::LoadScene(const std::string& name) {
    HookSceneLoaded();
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) {
        platform::Log::Error("Utility: no engine to load " + name);
        return;
    }
    // Read before the load, which may replace the active scene at once.
    s_strPreviousScene = engine->activeSceneName();
    engine->LoadScene(name);
}

void Utility::LoadSceneOnline(const std::string& name) {
    HookSceneLoaded();
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr || !engine->HasScene(name)) {
        LoadScene(name);  // writes the error line
        return;
    }
    // Flag and pause come before the load, because a load that finishes inside the call would
    // otherwise find the flag unset and leave the pause on.
    s_bOnlineLoad = true;
    engine->SetDispatchPaused(true);
    LoadScene(name);
}

platform::Vector2 Utility::GetUILocalPosAtScreenPoint(const platform::RectTransform& rect,
                                                      platform::Vector2 screenPoint) {
    return rect.ScreenPointToParentLocal(screenPoint).value_or(platform::Vector2{});
}

void Utility::SetUIAtScreenPoint(platform::RectTransform& rect, platform::Vector2 screenPoint) {
    const platform::Vector2 local = GetUILocalPosAtScreenPoint(rect, screenPoint);
    rect.SetLocalPosition({local.x, local.y, 0.0f});
}
