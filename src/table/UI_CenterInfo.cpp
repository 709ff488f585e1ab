#include "table/UI_CenterInfo.h"

#include "platform/ui/Effects.h"
#include "platform/ui/Text.h"
#include "table/WidgetKit.h"

void UI_CenterInfo::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    platform::Node& panel =
        WidgetKit::AddImage(safe, "Panel", {{0.5f, 0.5f}, {540.0f, 130.0f}, {0.0f, 40.0f}},
                            {0.0f, 0.0f, 0.0f, 0.25f})
            .node();
    platform::Text& text = WidgetKit::AddText(panel, "Text", {{0.5f, 0.5f}, {520.0f, 124.0f}, {}},
                                              "", 44.0f, WidgetKit::WHITE);
    WidgetKit::AddOutline(text.node(), {0.0f, 0.0f, 0.0f, 1.0f}, 2.0f, 12);
    // Read on its outline: the captions keep the colours the phases give them.
    text.style.backdrop.reset();
    node.AddComponent<UI_CenterInfo>().Bind();
}

void UI_CenterInfo::Bind() {
    if (m_pText != nullptr) {
        return;
    }
    m_pText = WidgetKit::Get<platform::Text>(node(), "SafeArea/Panel/Text");
    m_pOutline = WidgetKit::Get<platform::OutlineEffect>(node(), "SafeArea/Panel/Text");
}

void UI_CenterInfo::StackText(const std::string& strText) {
    m_strList.push_back(strText);
}

platform::Task UI_CenterInfo::ShowText(float fInterval, bool bInactive) {
    node().SetActive(true);
    // By index: a caption queued while the others are shown still gets its turn.
    for (std::size_t i = 0; i < m_strList.size(); ++i) {
        if (m_pText != nullptr) {
            m_pText->SetText(m_strList[i]);
        }
        co_await platform::WaitForSeconds{fInterval};
    }
    m_strList.clear();
    if (bInactive) {
        node().SetActive(false);
    }
}

void UI_CenterInfo::SwitchColor(bool bBlackOutline) {
    // The letters take the opposite shade so that uncoloured captions stay readable.
    if (m_pText != nullptr) {
        m_pText->SetColor(bBlackOutline ? WidgetKit::WHITE : WidgetKit::INK);
    }
    if (m_pOutline != nullptr) {
        m_pOutline->m_EffectColor = bBlackOutline ? platform::Color{0.0f, 0.0f, 0.0f, 1.0f}
                                                  : platform::Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
}
