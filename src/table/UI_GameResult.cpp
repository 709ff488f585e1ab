#include "table/UI_GameResult.h"

#include "platform/ui/Text.h"
#include "table/WidgetKit.h"

void UI_GameResult::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    WidgetKit::AddImage(safe, "Back", {{0.5f, 0.5f}, {540.0f, 200.0f}, {0.0f, 60.0f}},
                        WidgetKit::SHADE);
    platform::Text& text = WidgetKit::AddText(
        safe, "Text", {{0.5f, 0.5f}, {520.0f, 190.0f}, {0.0f, 60.0f}}, "", 60.0f, WidgetKit::WHITE);
    WidgetKit::AddOutline(text.node(), {0.0f, 0.0f, 0.0f, 1.0f}, 2.0f, 8);
    node.AddComponent<UI_GameResult>().Bind();
}

void UI_GameResult::Bind() {
    if (m_pText == nullptr) {
        m_pText = WidgetKit::Get<platform::Text>(node(), "SafeArea/Text");
    }
}

void UI_GameResult::SetText(const std::string& strText) {
    if (m_pText != nullptr) {
        m_pText->SetText(strText);
    }
}
