/*
 * Builds the box's node tree in code and keeps pointers to its text and two buttons, which
 * SetMessage and SetButton change later. Until Build has filled those pointers, both setters do
 * nothing. Clicks reach the outside through the two events, to which the box's user subscribes.
 */
#include "screens/UI_ScreenMessageBox.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ScreenLayout.h"

UI_ScreenMessageBox& UI_ScreenMessageBox::Build(platform::Node& node) {
    node.rect().Stretch();
    node.AddComponent<platform::Image>().color = ScreenLayout::SHADE;  // the blocker
    UI_ScreenMessageBox& box = node.AddComponent<UI_ScreenMessageBox>();
    platform::Node& area = ScreenLayout::SafeArea(node);
    platform::Node& panel = ScreenLayout::Panel(area, "Panel", {480, 320}, {0, 40});
    panel.AddComponent<platform::Image>().color = ScreenLayout::PANEL;
    box.m_pText = &ScreenLayout::AddText(panel, "Text", "", {440, 200}, {0, 50}, 24);
    platform::Node& row = ScreenLayout::Panel(panel, "Panel", {440, 80}, {0, -100});
    // The click handlers keep this raw pointer, so the box must live as long as its buttons can be
    // clicked; they sit below its own node.
    UI_ScreenMessageBox* self = &box;
    box.m_pYes = &ScreenLayout::AddButton(row, "Yes", "はい", {180, 70}, {-100, 0},
                                          SoundIDs::E_SE2D::DECIDE, [self] {
                                              // Hiding comes first so that a listener may show the
                                              // box again, say for a second question, without
                                              // having it closed afterwards.
                                              self->Hide();
                                              self->m_onYes.Invoke();
                                          });
    box.m_pNo = &ScreenLayout::AddButton(row, "No", "いいえ", {180, 70}, {100, 0},
                                         SoundIDs::E_SE2D::CANCEL, [self] {
                                             self->Hide();
                                             self->m_onNo.Invoke();
                                         });
    node.SetActive(false);
    return box;
}

void UI_ScreenMessageBox::SetMessage(const std::string& strMessage) {
    if (m_pText != nullptr) {
        m_pText->SetText(strMessage);
    }
}

void UI_ScreenMessageBox::SetButton(bool bYes, bool bNo) {
    if (m_pYes != nullptr && m_pNo != nullptr) {
        m_pYes->node().SetActive(bYes);
        m_pNo->node().SetActive(bNo);
        // A lone button sits in the middle.
        m_pYes->node().rect().anchoredPosition = {bNo ? -100.0f : 0.0f, 0.0f};
        // Each position depends on the other button: SetButton(true, false) puts Yes at 0 and No
        // at 100, where it is hidden anyway.
        m_pNo->node().rect().anchoredPosition = {bYes ? 100.0f : 0.0f, 0.0f};
    }
}
