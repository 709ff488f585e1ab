#pragma once

#include <cstdint>

#include "screens/SceneControl.h"

namespace platform {
class Node;
}

// The course list ("Tutorial" scene): one button per course and a button back to the menu.
//
// Children of the scene's "Canvas": "UI_Tutorial/SafeArea/Title",
// "UI_Tutorial/SafeArea/Buttons/Button0".."Button7" (course value = digit) and
// "UI_Tutorial/SafeArea/ReturnButton".
class TutorialControl : public SceneControl {
public:
    static constexpr const char* SCENE_NAME = "Tutorial";
    static constexpr const char* ANALYTICS_EVENT = "TutorialControl_ClickTutorial";

    // Fills the scene root with the canvas, the buttons and this controller.
    static void Build(platform::Node& root);

    // Starts the course nMode on the table. A value that is no course is refused with an error
    // line, since the table would otherwise deal the fixed deck without any course script.
    void ClickTutorial(int32_t nMode);
    void ClickReturn();
};
