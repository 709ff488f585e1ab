/*
 * Builds a shaded strip with an outlined label and lets callers change the label's text; SetText
 * does nothing as long as Bind has not found the label.
 */
#include "table/UI_ShowAdjutantCard.h"

#include "platform/ui/Text.h"
#include "table/WidgetKit.h"

void UI_ShowAdjutantCard::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    WidgetKit::AddImage(safe, "Back", {{0.5f, 0.5f}, {440.0f, 150.0f}, {0.0f, 40.0f}},
                        WidgetKit::SHADE);
    platform::Text& text = WidgetKit::AddText(
        safe, "Text", {{0.5f, 0.5f}, {420.0f, 140.0f}, {0.0f, 40.0f}}, "", 30.0f, WidgetKit::WHITE);
    WidgetKit::AddOutline(text.node(), {0.0f, 0.0f, 0.0f, 0.8f}, 1.5f, 8);
    WidgetKit::SetBackdrop(text, WidgetKit::SHADE);
    node.AddComponent<UI_ShowAdjutantCard>().Bind();
}

void UI_ShowAdjutantCard::Bind() {
    // Bind is called from both Build and Awake; once the label is found, later calls skip the
    // search.
    if (m_pText == nullptr) {
        m_pText = WidgetKit::Get<platform::Text>(node(), "SafeArea/Text");
    }
}

void UI_ShowAdjutantCard::SetText(const std::string& strText) {
    if (m_pText != nullptr) {
        m_pText->SetText(strText);
    }
}
