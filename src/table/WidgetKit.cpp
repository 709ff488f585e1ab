/*
 * Assembles the table widgets' sub-trees from static steps that share no state. PlaceNode turns a
 * Place into a rect, AddNode puts a named child there, and the other builders add components on
 * top of that. Labels also carry the colour behind them: AddText takes it from PaintedBehind,
 * which reads the images already on the ancestors, so a node's image and its colour must be in
 * place before its label is added.
 */
#include "table/WidgetKit.h"

#include <algorithm>
#include <vector>

#include "framework/singleton/AdjustToSafeArea.h"
#include "framework/sound/ClickPlaySE2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Contrast.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/Toggle.h"

// The widget itself covers the whole parent and only the returned child is fitted to the safe
// area, so content that must stay clear of the screen's edges goes under the returned node.
platform::Node& WidgetKit::MakeWidgetRoot(platform::Node& widget) {
    Stretch(widget);
    platform::Node& safe = widget.AddChild("SafeArea");
    Stretch(safe);
    safe.AddComponent<AdjustToSafeArea>();
    return safe;
}

void WidgetKit::Stretch(platform::Node& node) {
    node.rect().Stretch();
}

void WidgetKit::PlaceNode(platform::Node& node, const Place& place) {
    platform::RectTransform& rt = node.rect();
    rt.anchorMin = place.anchor;
    rt.anchorMax = place.anchor;
    // Only pivot.x is tested for the default. With anchor {0.5, 1} and no pivot given, the pivot
    // becomes {0.5, 1}, so at position {0, 0} the node's top edge lies on the parent's top edge.
    rt.pivot = place.pivot.x < 0.0f ? place.anchor : place.pivot;
    rt.sizeDelta = place.size;
    rt.anchoredPosition = place.position;
}

void WidgetKit::CopyPlacement(const platform::RectTransform& from, platform::RectTransform& to) {
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.pivot = from.pivot;
    to.anchoredPosition = from.anchoredPosition;
    to.sizeDelta = from.sizeDelta;
    to.localScale = from.localScale;
    to.localEulerAngles = from.localEulerAngles;
    to.localZ = from.localZ;
}

platform::Node& WidgetKit::AddNode(platform::Node& parent, const std::string& name,
                                   const Place& place) {
    platform::Node& node = parent.AddChild(name);
    PlaceNode(node, place);
    return node;
}

platform::Image& WidgetKit::AddImage(platform::Node& parent, const std::string& name,
                                     const Place& place, platform::Color color, bool bRaycast) {
    platform::Node& node = AddNode(parent, name, place);
    auto& image = node.AddComponent<platform::Image>();
    image.color = color;
    image.raycastTarget = bRaycast;
    return image;
}

platform::Text& WidgetKit::AddText(platform::Node& parent, const std::string& name,
                                   const Place& place, const std::string& text, float fontSize,
                                   platform::Color color, platform::TextAlign align,
                                   platform::TextVAlign valign) {
    platform::Node& node = AddNode(parent, name, place);
    auto& label = node.AddComponent<platform::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(align, valign);
    // A snapshot: a later change to an ancestor's colour does not reach the label by itself.
    label.style.backdrop = PaintedBehind(parent);
    return label;
}

platform::Button& WidgetKit::AddButton(platform::Node& parent, const std::string& name,
                                       const Place& place, const std::string& label, float fontSize,
                                       platform::Color color, SoundIDs::E_SE2D eSound) {
    platform::Node& node = AddNode(parent, name, place);
    auto& image = node.AddComponent<platform::Image>();
    // Set before AddText below, which reads this colour as the label's backdrop.
    image.color = color;
    auto& button = node.AddComponent<platform::Button>();
    button.targetGraphic = &image;
    node.AddComponent<ClickPlaySE2D>().m_eID = eSound;
    platform::Text& text =
        AddText(node, "Text", {{0.5f, 0.5f}, place.size, {}}, label, fontSize, WHITE);
    text.node().rect().Stretch();
    return button;
}

platform::Toggle& WidgetKit::AddToggle(platform::Node& parent, const std::string& name,
                                       const Place& place, const std::string& label,
                                       float fontSize) {
    platform::Node& node = AddNode(parent, name, place);
    auto& frame = node.AddComponent<platform::Image>();
    frame.color = WHITE;
    auto& toggle = node.AddComponent<platform::Toggle>();
    toggle.targetGraphic = &frame;
    node.AddComponent<ClickPlaySE2D>().m_eID = SoundIDs::E_SE2D::SELECT;
    platform::Image& mark = AddImage(node, "Checkmark", {}, TOGGLE_ON);
    mark.node().rect().Stretch();
    // With stretched anchors sizeDelta is the difference from the parent's size, so a 200 x 60
    // toggle gets a 192 x 52 mark and the frame stays visible around it.
    mark.node().rect().sizeDelta = {-8.0f, -8.0f};
    toggle.checkmark = &mark.node();
    // PaintedBehind looks at ancestors only, so AddText sees the white frame but not the
    // checkmark, which is a sibling of the label.
    platform::Text& text = AddText(node, "Label", {}, label, fontSize, INK);
    text.node().rect().Stretch();
    // Readable on the highlight of a chosen toggle, and so on the frame too.
    SetBackdrop(text, TOGGLE_ON);
    return toggle;
}

platform::Node& WidgetKit::AddHintFrame(platform::Node& parent, platform::Vector2 size) {
    platform::Node& frame = AddNode(parent, "Hint", {{0.5f, 0.5f}, size, {0.0f, 0.0f}});
    const float t = HINT_FRAME_WIDTH;
    // Each bar's pivot falls on its own anchor, which keeps it inside the edge: a size of 100 x
    // 140 gives a top bar of 100 x 5 and a left bar of 5 x 140. They overlap in the corners, which
    // does not show because HINT is opaque.
    AddImage(frame, "Top", {{0.5f, 1.0f}, {size.x, t}, {0.0f, 0.0f}}, HINT);
    AddImage(frame, "Bottom", {{0.5f, 0.0f}, {size.x, t}, {0.0f, 0.0f}}, HINT);
    AddImage(frame, "Left", {{0.0f, 0.5f}, {t, size.y}, {0.0f, 0.0f}}, HINT);
    AddImage(frame, "Right", {{1.0f, 0.5f}, {t, size.y}, {0.0f, 0.0f}}, HINT);
    frame.SetActive(false);
    return frame;
}

platform::Image& WidgetKit::AddGauge(platform::Node& parent, const std::string& name,
                                     const Place& place) {
    platform::Image& gauge = AddImage(parent, name, place, GAUGE);
    gauge.fill.method = platform::ImageFill::Method::Horizontal;
    gauge.fill.amount = 0.0f;
    return gauge;
}

platform::OutlineEffect& WidgetKit::AddOutline(platform::Node& node, platform::Color color,
                                               float distance, int number) {
    auto& outline = node.AddComponent<platform::OutlineEffect>();
    outline.m_EffectColor = color;
    outline.m_EffectDistance = distance;
    outline.m_nEffectNumber = number;
    return outline;
}

void WidgetKit::BindClick(const platform::Node& from, const char* path,
                          std::function<void()> action) {
    if (auto* button = Get<platform::Button>(from, path)) {
        // Clears whatever else was listening to onClick too, so two actions for one button have to
        // be combined in a single function.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(action));
    }
}

void WidgetKit::SetFittedText(platform::Text& text, const std::string& markup, float fontSize) {
    text.SetText(markup);
    // Wrapping goes off before the measuring below, so that the width is that of the whole text on
    // one line. Each call starts again from the requested size, so a shorter text gets its full
    // size back.
    text.style.wrap = false;
    text.SetFontSize(fontSize);
    const float room = text.node().rect().LocalRect().width;
    // Fonts come in whole pixel sizes, so a width shrinks only roughly in step with the size:
    // the proportional size may round up to a pixel that is still too wide, and the next
    // try goes at least half a unit smaller.
    constexpr int kMaxTries = 8;
    for (int i = 0; i < kMaxTries && text.fontSize() > kMinFitFontSize; ++i) {
        const float needed = platform::TextMeasure::PreferredSize(text.style, room).x;
        // The second test stops on a text without width, which would otherwise be divided by
        // below.
        if (needed <= room || needed <= 0.0f) {
            return;
        }
        const float size = text.fontSize();
        // With room 200, size 30 and a needed width of 240 the next size is min(25, 29.5) = 25. If
        // that still measures 201, the proportional 24.9 gives way to 24.5.
        text.SetFontSize(std::max(kMinFitFontSize, std::min(size * room / needed, size - 0.5f)));
    }
}

void WidgetKit::SetBackdrop(platform::Text& text, platform::Color layer) {
    text.style.backdrop = platform::Contrast::Over(layer, FELT);
}

platform::Color WidgetKit::PaintedBehind(const platform::Node& node) {
    std::vector<platform::Color> layers;  // innermost first
    for (const platform::Node* n = &node; n != nullptr; n = n->parent()) {
        const auto* image = n->GetComponent<platform::Image>();
        // An image with a sprite has no single colour to blend, so it is passed over.
        if (image != nullptr && image->sprite == nullptr && image->drawWithoutSprite) {
            layers.push_back(image->color);
        }
    }
    platform::Color painted = FELT;
    // Blends from the outermost layer inwards, the order of painting; with translucent layers the
    // reverse order would give another colour.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        painted = platform::Contrast::Over(*it, painted);
    }
    return painted;
}
