#include "table/UI_GameResult.h"

#include <algorithm>

#include "platform/ui/Contrast.h"
#include "platform/ui/Effects.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "table/WidgetKit.h"

void UI_GameResult::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    WidgetKit::AddImage(safe, "Back", {{0.5f, 0.5f}, {540.0f, 200.0f}, {0.0f, 60.0f}},
                        WidgetKit::SHADE);
    platform::Text& text = WidgetKit::AddText(
        safe, "Text", {{0.5f, 0.5f}, {520.0f, 190.0f}, {0.0f, 60.0f}}, "", 60.0f, WidgetKit::WHITE);
    WidgetKit::AddOutline(text.node(), {0.0f, 0.0f, 0.0f, 1.0f}, 2.0f, 8);
    text.style.backdrop.reset();  // read on its outline, in the colour the phase gives it
    node.AddComponent<UI_GameResult>().Bind();
}

void UI_GameResult::Bind() {
    if (m_pText == nullptr) {
        m_pText = WidgetKit::Get<platform::Text>(node(), "SafeArea/Text");
    }
}

void UI_GameResult::SetText(const std::string& strText) {
    if (m_pText == nullptr) {
        return;
    }
    m_pText->SetText(strText);
    // The caption keeps its colour (blue for the user's side, red for the other) and takes
    // the outline it reads best on: white around blue, black around red.
    const platform::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    const platform::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    float onBlack = 21.0f;
    float onWhite = 21.0f;
    for (const platform::TextRun& run :
         platform::RichText::Parse(strText, m_pText->color(), m_pText->fontSize())) {
        onBlack = std::min(onBlack, platform::Contrast::Ratio(run.color, black));
        onWhite = std::min(onWhite, platform::Contrast::Ratio(run.color, white));
    }
    if (auto* outline = m_pText->GetComponent<platform::OutlineEffect>()) {
        outline->m_EffectColor = onBlack >= onWhite ? black : white;
    }
}
