#pragma once

#include "platform/engine/Node.h"

// A scene that shows the toolkit at work: Japanese text with suit marks and colour tags, the
// outline effect, buttons, a toggle, an input field, a scroll view, a gauge and every card
// picture. It is what plain `napoleon` opens until the game's scenes exist.
class DemoScene {
public:
    static constexpr const char* NAME = "Demo";
    static void Build(platform::Node& root);
};
