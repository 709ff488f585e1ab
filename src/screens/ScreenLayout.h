#pragma once

#include <functional>
#include <string>

#include "framework/sound/SoundIDs.h"
#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/engine/Node.h"
#include "platform/ui/TextLayout.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

// The common build steps of the screens: a scene's "Canvas" with its background, widget roots
// with their "SafeArea", buttons with their click sound and handler. Positions are canvas units
// from the parent's centre unless said otherwise.
class ScreenLayout {
public:
    static constexpr platform::Color BACKGROUND{0.07f, 0.36f, 0.20f, 1.0f};
    static constexpr platform::Color PANEL{0.97f, 0.96f, 0.92f, 0.97f};
    static constexpr platform::Color INK{0.13f, 0.13f, 0.13f, 1.0f};
    static constexpr platform::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr platform::Color SHADE{0.0f, 0.0f, 0.0f, 0.55f};

    // The scene's top-level "Canvas": fills the canvas, painted with the background.
    static platform::Node& Canvas(platform::Node& root);
    // A child named `name` that fills its parent, with its own child "SafeArea" (fitted to the
    // screen's safe area); returns the widget node.
    static platform::Node& Widget(platform::Node& parent, const std::string& name);
    static platform::Node& SafeArea(platform::Node& widget);
    // A fixed-size child at `position` from the parent's centre.
    static platform::Node& Panel(platform::Node& parent, const std::string& name,
                                 platform::Vector2 size, platform::Vector2 position);
    // A button whose click plays `se` (INVALID: none) and calls `onClick`.
    static platform::Button& AddButton(platform::Node& parent, const std::string& name,
                                       const std::string& label, platform::Vector2 size,
                                       platform::Vector2 position, SoundIDs::E_SE2D se,
                                       std::function<void()> onClick);
    static platform::Text& AddText(platform::Node& parent, const std::string& name,
                                   const std::string& markup, platform::Vector2 size,
                                   platform::Vector2 position, float fontSize,
                                   platform::Color color = INK,
                                   platform::TextAlign align = platform::TextAlign::Center,
                                   platform::TextVAlign valign = platform::TextVAlign::Middle);
    // A scrolling text: the scroll view `name` with its content "Content" and the label
    // "Content/Text" filling the content's width.
    static platform::Text& AddScrollText(platform::Node& parent, const std::string& name,
                                         platform::Vector2 size, platform::Vector2 position,
                                         float fontSize);
    // Makes the label of AddScrollText (and its content) tall enough for its text: full-width
    // characters are counted at the font size, with room to spare rather than too little.
    static void FitContentToText(platform::Text& text);
    // The screen's caption at the top of the safe area.
    static platform::Text& AddHeader(platform::Node& safeArea, const std::string& caption);
};
