#pragma once

#include <string>

#include "platform/core/Vector.h"
#include "platform/engine/RectTransform.h"

// Scene changes and screen-point placement shared by every screen.
class Utility {
public:
    // Remembers the scene being left and replaces the current scene by `name` at the end of
    // the frame (between frames: at once). Every scene change of the program goes through this
    // or LoadSceneOnline.
    static void LoadScene(const std::string& name);
    // Holds incoming room-service messages back (the engine's dispatch pause) until the next
    // scene has been loaded, then lets them through again. An unknown scene name is refused
    // (error line) without pausing anything, since no load would ever lift the pause.
    static void LoadSceneOnline(const std::string& name);
    // A screen point in the local space of the widget's parent (the space of its local
    // position); the canvas for a top-level widget; (0, 0) when the parent is squashed flat.
    static platform::Vector2 GetUILocalPosAtScreenPoint(const platform::RectTransform& rect,
                                                        platform::Vector2 screenPoint);
    // Moves the widget's local position to that point (z = 0).
    static void SetUIAtScreenPoint(platform::RectTransform& rect, platform::Vector2 screenPoint);

    // The scene that the last LoadScene left ("" before the first).
    static const std::string& PreviousSceneName() { return s_strPreviousScene; }
    // An online load is in progress (its dispatch pause is on).
    static bool IsOnlineLoadPending() { return s_bOnlineLoad; }

private:
    static void HookSceneLoaded();

    static inline bool s_bOnlineLoad = false;
    static inline std::string s_strPreviousScene;
    static inline uint64_t s_nHookedEngine = 0;
};
