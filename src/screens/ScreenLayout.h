#pragma once

#include <functional>
#include <string>

#include "framework/sound/SoundIDs.h"
#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/engine/Component.h"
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
    // The margin of a scroll text's label inside its content, on every side.
    static constexpr float kScrollTextInset = 12.0f;
    // A scrolling text: the scroll view `name` with its content "Content" and the label
    // "Content/Text" filling the content's width less the inset.
    static platform::Text& AddScrollText(platform::Node& parent, const std::string& name,
                                         platform::Vector2 size, platform::Vector2 position,
                                         float fontSize);
    // Makes the label of AddScrollText exactly as tall as its text laid out at its width (the
    // layout that draws it, TextMeasure), and its content end one inset below the label, so
    // only the text's own trailing line breaks leave space at the end. The label keeps fitting
    // when its text, its width or the screen's scale changes later.
    static void FitContentToText(platform::Text& text);
    // The height of the label's text laid out at the label's width, line spacing included.
    static float TextHeight(const platform::Text& text);

    // The component with which FitContentToText keeps a label fitted (checked after every
    // frame's updates; it never keeps the clock from skipping frames).
    class ContentFitter : public platform::Component {
    public:
        platform::Text* text = nullptr;
        void Fit();

    protected:
        void LateUpdate() override { Fit(); }
        bool IdleThisFrame() const override { return true; }

    private:
        struct Key {
            float fontSize = 0;
            float lineSpacing = 0;
            bool wrap = false;
            bool richText = false;
            float width = 0;
            float scale = 0;
            friend bool operator==(const Key&, const Key&) = default;
        };
        Key m_key;
        std::string m_markup;
        bool m_fitted = false;
    };

    // The screen's caption at the top of the safe area.
    static platform::Text& AddHeader(platform::Node& safeArea, const std::string& caption);
};
