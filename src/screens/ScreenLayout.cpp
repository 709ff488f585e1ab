#include "screens/ScreenLayout.h"

#include <utility>

#include "framework/singleton/AdjustToSafeArea.h"
#include "framework/sound/ClickPlaySE2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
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
    text.node().rect().SetFixed({0.5f, 1.0f}, {520, 70}, {0, -50});
    return text;
}
