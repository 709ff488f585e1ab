#pragma once

#include <functional>
#include <string>

#include "framework/sound/SoundIDs.h"
#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Toggle.h"

// Building blocks of the table widgets' sub-trees and the table's colours. Every block is a
// named child node placed by anchor (a fraction of the parent), size and anchored position; the
// pivot sits at the anchor unless given.
class WidgetKit {
public:
    struct Place {
        platform::Vector2 anchor{0.5f, 0.5f};
        platform::Vector2 size{100.0f, 100.0f};
        platform::Vector2 position{};
        platform::Vector2 pivot{-1.0f, -1.0f};  // negative: the anchor
    };

    // The table's palette.
    static constexpr platform::Color FELT{0.07f, 0.36f, 0.20f, 1.0f};
    static constexpr platform::Color FELT_EDGE{0.05f, 0.27f, 0.15f, 1.0f};
    static constexpr platform::Color PANEL{0.97f, 0.96f, 0.92f, 0.97f};
    static constexpr platform::Color PANEL_FRAME{0.55f, 0.42f, 0.18f, 1.0f};
    static constexpr platform::Color INK{0.13f, 0.13f, 0.13f, 1.0f};
    static constexpr platform::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr platform::Color SHADE{0.0f, 0.0f, 0.0f, 0.45f};
    static constexpr platform::Color CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
    // Dark enough for white labels, light enough that lightened suit marks stay apart.
    static constexpr platform::Color BUTTON{0.10f, 0.36f, 0.66f, 1.0f};
    static constexpr platform::Color BUTTON_ALT{0.42f, 0.42f, 0.45f, 1.0f};
    static constexpr platform::Color BUTTON_WARN{0.78f, 0.30f, 0.22f, 1.0f};
    static constexpr platform::Color GAUGE{0.95f, 0.62f, 0.12f, 1.0f};
    static constexpr platform::Color TOGGLE_ON{1.0f, 0.85f, 0.35f, 1.0f};
    // The frame of a hint: apart from the selection tint and the greyed cards.
    static constexpr platform::Color HINT{0.90f, 0.10f, 0.55f, 1.0f};
    static constexpr float HINT_FRAME_WIDTH = 5.0f;

    // Makes the widget's node fill its parent and gives it the child "SafeArea" (fitted to the
    // screen's safe area), which it returns.
    static platform::Node& MakeWidgetRoot(platform::Node& widget);
    static void Stretch(platform::Node& node);
    static void PlaceNode(platform::Node& node, const Place& place);
    // Gives `to` the whole placement of `from` (anchors, pivot, position, size, scale, rotation
    // and depth), as for a copy of a template child.
    static void CopyPlacement(const platform::RectTransform& from, platform::RectTransform& to);

    static platform::Node& AddNode(platform::Node& parent, const std::string& name,
                                   const Place& place);
    // A solid colour; it catches the pointer only when asked (a blocker or a panel).
    static platform::Image& AddImage(platform::Node& parent, const std::string& name,
                                     const Place& place, platform::Color color,
                                     bool bRaycast = false);
    static platform::Text& AddText(platform::Node& parent, const std::string& name,
                                   const Place& place, const std::string& text, float fontSize,
                                   platform::Color color = INK,
                                   platform::TextAlign align = platform::TextAlign::Center,
                                   platform::TextVAlign valign = platform::TextVAlign::Middle);
    // A button: its image (colour), a label child "Text" and a click sound.
    static platform::Button& AddButton(platform::Node& parent, const std::string& name,
                                       const Place& place, const std::string& label, float fontSize,
                                       platform::Color color = BUTTON,
                                       SoundIDs::E_SE2D eSound = SoundIDs::E_SE2D::DECIDE);
    // A toggle: its frame image, a checkmark child "Checkmark" (a highlight behind the label)
    // and a label child "Label".
    static platform::Toggle& AddToggle(platform::Node& parent, const std::string& name,
                                       const Place& place, const std::string& label,
                                       float fontSize);
    // A hidden frame "Hint" of four bars just inside the edges of a parent of this size, drawn
    // over it and catching no pointer.
    static platform::Node& AddHintFrame(platform::Node& parent, platform::Vector2 size);
    // A thin horizontal gauge filled from the left (the thinking-time gauges).
    static platform::Image& AddGauge(platform::Node& parent, const std::string& name,
                                     const Place& place);
    // Sets a one-line label's text at `fontSize`, smaller when needed so that the whole text
    // fits the label's width on one line (never below kMinFitFontSize): the end of the text,
    // such as a role mark after a name, is never broken off or hidden.
    static constexpr float kMinFitFontSize = 12.0f;
    // Tells the label what is painted behind it (`layer`, over the felt), so that inks that
    // would not read there, such as a black suit mark on a dark bar, are drawn lighter or
    // darker. AddText starts each label with the solid images of its ancestors; a widget that
    // paints a label on something else, or retints it, says so here.
    static void SetBackdrop(platform::Text& text, platform::Color layer);
    // The solid images of `node` and its ancestors painted over the felt.
    static platform::Color PaintedBehind(const platform::Node& node);
    static void SetFittedText(platform::Text& text, const std::string& markup, float fontSize);
    static platform::OutlineEffect& AddOutline(platform::Node& node, platform::Color color,
                                               float distance, int number);

    // Makes `action` the only listener of the button at a path below `from` (nothing when the
    // button is missing), so binding again does not stack listeners.
    static void BindClick(const platform::Node& from, const char* path,
                          std::function<void()> action);

    // A component of type T on the node at a path below `from` (none when either is missing).
    template <class T>
    static T* Get(const platform::Node& from, const char* path) {
        platform::Node* node = from.Find(path);
        return node != nullptr ? node->GetComponent<T>() : nullptr;
    }
};
