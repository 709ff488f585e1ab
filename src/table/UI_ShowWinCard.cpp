#include "table/UI_ShowWinCard.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "table/WidgetKit.h"

void UI_ShowWinCard::Build(platform::Node& node) {
    // Hangs from the top edge: its two heights differ by the second row of a top seat panel.
    node.rect().SetFixed({0.5f, 1.0f}, {520.0f, 40.0f}, {0.0f, POSITION_Y_SINGLE_LINE});
    node.rect().pivot = {0.5f, 0.5f};
    auto& band = node.AddComponent<platform::Image>();
    band.color = WidgetKit::SHADE;
    band.raycastTarget = false;
    band.SetEnabled(false);  // no caption yet
    platform::Node& label = node.AddChild("Text");
    label.rect().Stretch();
    auto& text = label.AddComponent<platform::Text>();
    text.SetFontSize(22.0f);
    text.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    text.SetAlignment(platform::TextAlign::Center, platform::TextVAlign::Middle);
    text.style.wrap = false;
    WidgetKit::SetBackdrop(text, band.color);
    node.AddComponent<UI_ShowWinCard>().text = &text;
}

void UI_ShowWinCard::Awake() {
    if (text == nullptr) {
        if (platform::Node* label = node().FindChild("Text")) {
            text = label->GetComponent<platform::Text>();
        }
    }
}

void UI_ShowWinCard::Clear() {
    SetText("");
}

void UI_ShowWinCard::SetText(const std::string& mes) {
    Awake();
    if (text != nullptr) {
        text->SetText(mes);
    }
    // The band only backs a caption: without one it would be an empty dark strip.
    if (auto* band = GetComponent<platform::Image>()) {
        band->SetEnabled(!mes.empty());
    }
}

void UI_ShowWinCard::SetPosition(bool anyDoubleLine) {
    rect().anchoredPosition.y = anyDoubleLine ? POSITION_Y_DOUBLE_LINE : POSITION_Y_SINGLE_LINE;
}
