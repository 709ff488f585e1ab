/*
 * Builds a message box with two answer buttons and lets its owner set the text, choose the visible
 * buttons and subscribe to their clicks. Build creates the child nodes first and then adds the
 * component, whose Bind finds them by path; Awake leads to the same Bind. Setters skip a part that
 * was not found.
 */
#include "table/UI_OK_Button.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "table/WidgetKit.h"

namespace {

constexpr float kBoxWidth = 460.0f;
constexpr float kBoxHeight = 180.0f;
// Two buttons 190 wide, placed at -105 and 105, leave a gap of 20 between them.
constexpr float kButtonX = 105.0f;

}  // namespace

void UI_OK_Button::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    platform::Node& panel =
        WidgetKit::AddImage(safe, "Panel",
                            {{0.5f, 0.0f}, {kBoxWidth, kBoxHeight}, {0.0f, DEFAULT_POSITION_Y}},
                            WidgetKit::PANEL, true)
            .node();
    WidgetKit::AddImage(panel, "Frame", {{0.5f, 1.0f}, {kBoxWidth, 6.0f}, {}},
                        WidgetKit::PANEL_FRAME);
    WidgetKit::AddText(panel, "Text", {{0.5f, 1.0f}, {kBoxWidth - 24.0f, 96.0f}, {0.0f, -10.0f}},
                       "", 24.0f);
    platform::Node& row = WidgetKit::AddNode(
        panel, "Panel", {{0.5f, 0.0f}, {kBoxWidth - 20.0f, 56.0f}, {0.0f, 12.0f}});
    WidgetKit::AddButton(row, "Yes", {{0.5f, 0.5f}, {190.0f, 52.0f}, {-kButtonX, 0.0f}}, "はい",
                         24.0f);
    WidgetKit::AddButton(row, "No", {{0.5f, 0.5f}, {190.0f, 52.0f}, {kButtonX, 0.0f}}, "いいえ",
                         24.0f, WidgetKit::BUTTON_ALT, SoundIDs::E_SE2D::CANCEL);
    node.AddComponent<UI_OK_Button>().Bind();
}

// A found panel marks the work as done, so Awake after Build changes nothing. Without a panel the
// pointers stay null and a later call tries again.
void UI_OK_Button::Bind() {
    if (m_pPanel != nullptr) {
        return;
    }
    m_pPanel = node().Find("SafeArea/Panel");
    if (m_pPanel == nullptr) {
        return;
    }
    m_pText = WidgetKit::Get<platform::Text>(*m_pPanel, "Text");
    m_pYes = WidgetKit::Get<platform::Button>(*m_pPanel, "Panel/Yes");
    m_pNo = WidgetKit::Get<platform::Button>(*m_pPanel, "Panel/No");
}

void UI_OK_Button::SetMessage(const std::string& strMessage) {
    if (m_pText != nullptr) {
        m_pText->SetText(strMessage);
    }
}

// Each button's place depends on the other's flag: (true, true) gives x -105 and 105, while (true,
// false) puts Yes at 0.
void UI_OK_Button::SetButton(bool bYes, bool bNo) {
    // A lone button sits in the middle of the box.
    if (m_pYes != nullptr) {
        m_pYes->node().SetActive(bYes);
        m_pYes->node().rect().anchoredPosition.x = bNo ? -kButtonX : 0.0f;
    }
    if (m_pNo != nullptr) {
        m_pNo->node().SetActive(bNo);
        m_pNo->node().rect().anchoredPosition.x = bYes ? kButtonX : 0.0f;
    }
}

void UI_OK_Button::SetHighPosition() {
    if (m_pPanel != nullptr) {
        m_pPanel->rect().anchoredPosition.y = HIGH_POSITION_Y;
    }
}

// Without the button the caller still gets a valid event to subscribe to, but no button raises it.
platform::Event0& UI_OK_Button::GetClickYesEvent() {
    return m_pYes != nullptr ? m_pYes->onClick : m_emptyYes;
}

platform::Event0& UI_OK_Button::GetClickNoEvent() {
    return m_pNo != nullptr ? m_pNo->onClick : m_emptyNo;
}
