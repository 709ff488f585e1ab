#include "screens/ScreenLayout.h"

#include <cmath>
#include <regex>
#include <sstream>
#include <utility>

#include "framework/singleton/AdjustToSafeArea.h"
#include "framework/sound/ClickPlaySE2D.h"
#include "platform/core/Utf16.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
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
    if (onClick) {
        button.onClick.AddListener(std::move(onClick));
    }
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
    label.rect().anchorMin = {0.0f, 1.0f};
    label.rect().anchorMax = {1.0f, 1.0f};
    label.rect().pivot = {0.5f, 1.0f};
    label.rect().sizeDelta = {-24.0f, size.y};
    label.rect().anchoredPosition = {0.0f, -12.0f};
    auto& text = label.AddComponent<platform::Text>();
    text.SetFontSize(fontSize);
    text.SetColor(INK);
    text.SetAlignment(platform::TextAlign::Left, platform::TextVAlign::Top);
    return text;
}

void ScreenLayout::FitContentToText(platform::Text& text) {
    platform::Node& label = text.node();
    const float width = label.rect().Size().x;
    const float size = text.fontSize();
    const int perLine = std::max(1, static_cast<int>(width / size));
    const std::string plain = std::regex_replace(text.text(), std::regex("<[^>]*>"), "");
    int lines = 0;
    std::istringstream in(plain);
    std::string paragraph;
    while (std::getline(in, paragraph)) {
        const auto units = static_cast<int>(platform::Utf16::Length(paragraph));
        lines += std::max(1, (units + perLine - 1) / perLine);
    }
    const float height = static_cast<float>(lines) * size * 1.3f + 24.0f;
    label.rect().sizeDelta.y = height;
    if (platform::Node* content = label.parent()) {
        content->rect().sizeDelta.y = height + 24.0f;
    }
}
