/*
 * Adapts the UI_OK_Button on the same node to the online dialog interface, with one button that
 * closes it.
 */
#include "screens/UI_OnlineDialog.h"

#include "table/UI_OK_Button.h"

UI_OnlineDialog& UI_OnlineDialog::Build(platform::Node& node) {
    // The box must exist before SetOKButtonOnly, which would otherwise return without connecting
    // the button.
    UI_OK_Button::Build(node);
    auto& dialog = node.AddComponent<UI_OnlineDialog>();
    dialog.SetOKButtonOnly();
    node.SetActive(false);
    return dialog;
}

UI_OK_Button* UI_OnlineDialog::Box() const {
    return node().GetComponent<UI_OK_Button>();
}

void UI_OnlineDialog::SetOKButtonOnly() {
    UI_OK_Button* box = Box();
    if (box == nullptr) {
        return;
    }
    box->SetButton(true, false);
    platform::Event0& yes = box->GetClickYesEvent();
    // Clearing first keeps repeated calls from stacking listeners.
    yes.RemoveAllListeners();
    yes.AddListener([this] { SetShown(false); });
}

void UI_OnlineDialog::SetMessage(const std::string& message) {
    if (UI_OK_Button* box = Box()) {
        box->SetMessage(message);
    }
}

void UI_OnlineDialog::SetShown(bool shown) {
    node().SetActive(shown);
}

bool UI_OnlineDialog::IsShown() const {
    // Looks at the node's own switch, not its parents'.
    return node().activeSelf() && !node().IsDestroyed();
}
