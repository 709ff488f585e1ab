#pragma once

#include <functional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "table/WidgetKit.h"

namespace platform {
class Button;
class Node;
class Text;
}  // namespace platform

// The build steps the two tutorial screens share: a felt-coloured canvas, a widget root with
// its safe area, captions and buttons that play the decide sound.
class TutorialSceneLayout {
public:
    static constexpr platform::Color BACKGROUND = WidgetKit::FELT;
    static constexpr platform::Color PANEL = WidgetKit::PANEL;
    static constexpr platform::Color INK = WidgetKit::INK;
    static constexpr platform::Color WHITE = WidgetKit::WHITE;

    // The scene's top-level "Canvas" filling the screen, painted with the background.
    static platform::Node& Canvas(platform::Node& root);
    // A child filling its parent with its own "SafeArea", which is returned.
    static platform::Node& WidgetRoot(platform::Node& parent, const std::string& name);
    static platform::Text& AddText(platform::Node& parent, const std::string& name,
                                   const std::string& text, platform::Vector2 size,
                                   platform::Vector2 position, float fontSize,
                                   platform::Color color);
    static platform::Button& AddButton(platform::Node& parent, const std::string& name,
                                       const std::string& label, platform::Vector2 size,
                                       platform::Vector2 position, std::function<void()> onClick);
};
