/*
 * Builds a panel with one left-aligned text block and fills it on request; showing and hiding the
 * node is left to the caller.
 */
#include "table/UI_ShowNetworkSettings.h"

#include "platform/ui/Text.h"
#include "table/WidgetKit.h"

void UI_ShowNetworkSettings::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    WidgetKit::AddImage(safe, "Back", {{0.5f, 0.5f}, {500.0f, 300.0f}, {0.0f, 60.0f}},
                        WidgetKit::PANEL);
    WidgetKit::AddText(safe, "Text", {{0.5f, 0.5f}, {470.0f, 280.0f}, {0.0f, 60.0f}}, "", 22.0f,
                       WidgetKit::INK, platform::TextAlign::Left, platform::TextVAlign::Middle);
    node.AddComponent<UI_ShowNetworkSettings>().Bind();
}

void UI_ShowNetworkSettings::Bind() {
    // Build and Awake both lead here, so a label already found is kept and only a missing one is
    // looked up.
    if (m_pText == nullptr) {
        m_pText = WidgetKit::Get<platform::Text>(node(), "SafeArea/Text");
    }
}

void UI_ShowNetworkSettings::SetText(const std::string& strText) {
    if (m_pText != nullptr) {
        m_pText->SetText(strText);
    }
}
