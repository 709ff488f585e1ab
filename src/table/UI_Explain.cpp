/*
 * Builds the bar as a dark panel with an empty text, finds that text by path and swaps its content
 * on request.
 */
#include "table/UI_Explain.h"

#include "platform/ui/Text.h"
#include "table/WidgetKit.h"

void UI_Explain::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    platform::Node& panel = WidgetKit::AddImage(safe, "Panel", {{0.5f, 1.0f}, {540.0f, 36.0f}, {}},
                                                {0.0f, 0.0f, 0.0f, 0.55f})
                                .node();
    WidgetKit::AddText(panel, "Text", {{0.5f, 0.5f}, {524.0f, 34.0f}, {}}, "", 20.0f,
                       WidgetKit::WHITE);
    node.AddComponent<UI_Explain>().Bind();
}

void UI_Explain::Bind() {
    if (m_pText == nullptr) {
        m_pText = WidgetKit::Get<platform::Text>(node(), "SafeArea/Panel/Text");
    }
}

void UI_Explain::SetOneText(const std::string& strText) {
    // The list, index and timer are reset even without a bound text, so they describe the latest
    // text whether or not it is drawn.
    m_strList.clear();
    m_strList.push_back(strText);
    m_nIndex = 0;
    m_fTimer = 0.0f;
    if (m_pText != nullptr) {
        m_pText->SetText(strText);
    }
}
