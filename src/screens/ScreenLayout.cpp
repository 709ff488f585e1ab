/*
 * Assembles the node trees that the screen builders share, from the canvas down to buttons and
 * texts, and gives them common colours. The functions are static and keep nothing between calls;
 * what they return is owned by the node tree. Scroll texts need two calls: AddScrollText makes the
 * view and its label, then FitContentToText attaches a ContentFitter. The fitter measures at once
 * and checks again in each LateUpdate, so text set later still gets the right height.
 */
#include "screens/ScreenLayout.h"

#include <utility>

#include "framework/singleton/AdjustToSafeArea.h"
#include "framework/sound/ClickPlaySE2D.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/Widgets.h"

platform::Node& ScreenLayout::Canvas(platform::Node& root) {
    platform::Node& canvas = root.AddChild("Canvas");
    canvas.rect().Stretch();
    canvas.AddComponent<platform::Image>().color = BACKGROUND;
    return canvas;
}

platform::Node& ScreenLayout::SafeArea(platform::Node& widget) {
    platform::Node& area = widget.AddChild("SafeArea");
    area.rect().Stretch();
    area.AddComponent<AdjustToSafeArea>();
    return area;
}

platform::Node& ScreenLayout::Widget(platform::Node& parent, const std::string& name) {
    platform::Node& widget = parent.AddChild(name);
    widget.rect().Stretch();
    SafeArea(widget);
    return widget;
}

platform::Node& ScreenLayout::Panel(platform::Node& parent, const std::string& name,
                                    platform::Vector2 size, platform::Vector2 position) {
    return platform::Widgets::Panel(parent, name, size, position);
}

platform::Button& ScreenLayout::AddButton(platform::Node& parent, const std::string& name,
                                          const std::string& label, platform::Vector2 size,
                                          platform::Vector2 position, SoundIDs::E_SE2D se,
                                          std::function<void()> onClick) {
    platform::Button& button = platform::Widgets::AddButton(parent, name, label, size, position);
    button.node().AddComponent<ClickPlaySE2D>().m_eID = se;
    // Calling an empty std::function throws, so a button without a handler gets no listener and
    // its click only has the sound component.
    if (onClick) {
        button.onClick.AddListener(std::move(onClick));
    }
    // The widget call returns the button, not its label, so the label is looked up by name.
    // Without one, the button is simply left unstyled.
    if (auto* text = button.node().FindChild("Text")) {
        if (auto* component = text->GetComponent<platform::Text>()) {
            component->SetColor(INK);
            component->SetFontSize(30.0f);
        }
    }
    return button;
}

platform::Text& ScreenLayout::AddText(platform::Node& parent, const std::string& name,
                                      const std::string& markup, platform::Vector2 size,
                                      platform::Vector2 position, float fontSize,
                                      platform::Color color, platform::TextAlign align,
                                      platform::TextVAlign valign) {
    return platform::Widgets::AddText(parent, name, markup, size, position, fontSize, align, valign,
                                      color);
}

platform::Text& ScreenLayout::AddHeader(platform::Node& safeArea, const std::string& caption) {
    platform::Text& text = AddText(safeArea, "Header", caption, {520, 70}, {0, 0}, 40, WHITE);
    // Replaces the centred placement from AddText with one tied to the middle of the top edge, so
    // the caption stays near the top whatever the height of the safe area.
    text.node().rect().SetFixed({0.5f, 1.0f}, {520, 70}, {0, -15});
    return text;
}

platform::Text& ScreenLayout::AddScrollText(platform::Node& parent, const std::string& name,
                                            platform::Vector2 size, platform::Vector2 position,
                                            float fontSize) {
    platform::ScrollView& view =
        platform::Widgets::AddScrollView(parent, name, size, position, {size.x, size.y});
    view.node().GetComponent<platform::Image>()->color = PANEL;
    platform::Node& label = view.content->AddChild("Text");
    // The label stretches across the content's width but hangs from its top edge. With the pivot
    // at the top as well, a taller text grows downwards and its first line stays in place.
    label.rect().anchorMin = {0.0f, 1.0f};
    label.rect().anchorMax = {1.0f, 1.0f};
    label.rect().pivot = {0.5f, 1.0f};
    // With stretched anchors the width is relative to the parent: a content 500 wide gives a label
    // of 500 - 24 = 476.
    label.rect().sizeDelta = {-2 * kScrollTextInset, size.y};
    label.rect().anchoredPosition = {0.0f, -kScrollTextInset};
    auto& text = label.AddComponent<platform::Text>();
    text.SetFontSize(fontSize);
    text.SetColor(INK);
    text.SetAlignment(platform::TextAlign::Left, platform::TextVAlign::Top);
    return text;
}

void ScreenLayout::FitContentToText(platform::Text& text) {
    platform::Node& label = text.node();
    // Calling this again for the same label refits it without adding a second fitter.
    if (label.GetComponent<ContentFitter>() == nullptr) {
        label.AddComponent<ContentFitter>().text = &text;
    }
    label.GetComponent<ContentFitter>()->Fit();
}

float ScreenLayout::TextHeight(const platform::Text& text) {
    const platform::LayoutResult layout =
        platform::TextMeasure::Layout(text.style, text.node().rect().Size().x);
    return layout.height * text.style.lineSpacing;
}

void ScreenLayout::ContentFitter::Fit() {
    if (text == nullptr) {
        return;
    }
    platform::RectTransform& label = text->node().rect();
    const platform::TextStyle& style = text->style;
    // Holds what the measured height depends on besides the markup. The label's height is left
    // out, so the fitter's own write below does not cause another layout in the next frame.
    const Key key{style.fontSize, style.lineSpacing, style.wrap,
                  style.richText, label.Size().x,    platform::Screen::CanvasScale()};
    // Skips the costly layout while nothing has changed. m_fitted covers the first call, when a
    // default key and an empty markup could otherwise pass for a finished measurement.
    if (m_fitted && key == m_key && style.markup == m_markup) {
        return;
    }
    m_key = key;
    m_markup = style.markup;
    m_fitted = true;
    const float height = TextHeight(*text);
    label.sizeDelta.y = height;
    if (platform::Node* content = text->node().parent()) {
        // The anchored position is -12, so a text 300 high gives 12 + 300 + 12 = 324: the inset
        // above, the text and the inset below.
        content->rect().sizeDelta.y = -label.anchoredPosition.y + height + kScrollTextInset;
    }
}
