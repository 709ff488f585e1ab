// The builder of the settings scene.
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Widgets.h"
#include "screens/ConfigControl.h"
#include "screens/ScreenLayout.h"
#include "screens/Screens.h"
#include "screens/UI_ChangeName.h"
#include "screens/UI_ConfigButtons.h"

using platform::Node;
using platform::Vector2;
using E_SE = SoundIDs::E_SE2D;

namespace {

// Both buttons report to the same handler, true for OK and false for cancel. They capture the raw
// controller pointer, which holds because the controller sits on the canvas above them and so
// belongs to the same tree.
UI_ChangeName& BuildNameDialog(Node& canvas, ConfigControl* c) {
    Node& widget = ScreenLayout::Widget(canvas, "UI_ChangeName");
    // The shade is on the widget itself, which fills the canvas, so it lies behind the whole
    // dialog and not just its panel.
    widget.AddComponent<platform::Image>().color = ScreenLayout::SHADE;
    UI_ChangeName& dialog = widget.AddComponent<UI_ChangeName>();
    Node& panel = ScreenLayout::Panel(*widget.FindChild("SafeArea"), "Panel", {480, 320}, {0, 80});
    panel.AddComponent<platform::Image>().color = ScreenLayout::PANEL;
    ScreenLayout::AddText(panel, "Title", "名前を入力してください（6文字まで）", {440, 60},
                          {0, 110}, 24);
    platform::Widgets::AddInputField(panel, "InputField", "名前", {400, 70}, {0, 20});
    ScreenLayout::AddButton(panel, "OK", "決定", {180, 70}, {-100, -100}, E_SE::DECIDE,
                            [c] { c->ClickChangeNameButton(true); });
    ScreenLayout::AddButton(panel, "Cancel", "キャンセル", {180, 70}, {100, -100}, E_SE::CANCEL,
                            [c] { c->ClickChangeNameButton(false); });
    // The dialog is complete but hidden when returned; whoever holds the reference has to activate
    // it.
    widget.SetActive(false);
    return dialog;
}

}  // namespace

void Screens::BuildConfig(Node& root) {
    Node& canvas = ScreenLayout::Canvas(root);
    // The controller is created before any widget because the click handlers below capture its
    // address.
    ConfigControl& control = canvas.AddComponent<ConfigControl>();
    ConfigControl* c = &control;

    Node& widget = ScreenLayout::Widget(canvas, "UI_ConfigButtons");
    control.m_UI_ConfigButtons = &widget.AddComponent<UI_ConfigButtons>();
    // Widget always adds the "SafeArea" child, so the lookup can be dereferenced directly.
    Node& area = *widget.FindChild("SafeArea");
    ScreenLayout::AddHeader(area, "設定");
    // Six buttons 110 apart, the first where it always was, the last clear of 戻る.
    Node& panel = ScreenLayout::Panel(area, "Panel", {460, 710}, {0, -15});
    // At 90 high and 110 apart the buttons leave gaps of 20. The last one is centred at -275 - 15
    // = -290 and ends at -335, while the return button begins at -400 + 36 = -364.
    const Vector2 size{440, 90};
    // Only the name button has a fixed caption. The other five are built with empty labels and
    // show nothing until their text is set.
    ScreenLayout::AddButton(panel, "ChangeSE", "", size, {0, 275}, E_SE::DECIDE,
                            [c] { c->ClickChangeSE(); });
    ScreenLayout::AddButton(panel, "ChangeBGM", "", size, {0, 165}, E_SE::DECIDE,
                            [c] { c->ClickChangeBGM(); });
    ScreenLayout::AddButton(panel, "ChangeShowWinCard", "", size, {0, 55}, E_SE::DECIDE,
                            [c] { c->ClickChangeShowWinCard(); });
    ScreenLayout::AddButton(panel, "ChangeGameSpeed", "", size, {0, -55}, E_SE::DECIDE,
                            [c] { c->ClickChangeGameSpeed(); });
    ScreenLayout::AddButton(panel, "ChangeAILevel", "", size, {0, -165}, E_SE::DECIDE,
                            [c] { c->ClickChangeAILevel(); });
    ScreenLayout::AddButton(panel, "ChangeName", "名前変更", size, {0, -275}, E_SE::DECIDE,
                            [c] { c->ClickChangeName(); });
    // Placed on the canvas and not in the safe area, because PATH_RETURN expects it at
    // "Canvas/Return".
    ScreenLayout::AddButton(canvas, "Return", "戻る", {240, 72}, {0, -400}, E_SE::CANCEL,
                            [c] { c->ClickReturn(); });

    control.m_UI_ChangeName = &BuildNameDialog(canvas, c);
}
