// The builder of the result scene.
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ResultControl.h"
#include "screens/ScreenLayout.h"
#include "screens/Screens.h"
#include "screens/UI_Result.h"
#include "services/AdBanner.h"

using platform::Node;
using platform::Vector2;
using E_SE = SoundIDs::E_SE2D;

namespace {

// A node hanging from the panel's top edge, its own top edge at y.
Node& Hang(Node& parent, const std::string& name, Vector2 size, float y) {
    Node& node = parent.AddChild(name);
    node.rect().SetFixed({0.5f, 1.0f}, size, {0.0f, y});
    return node;
}

// Places the text through Hang, so y is the top edge of the box measured down from the panel's
// top. It sets style only and leaves the wording unset.
platform::Text& HangText(Node& parent, const std::string& name, Vector2 size, float y,
                         float fontSize) {
    Node& node = Hang(parent, name, size, y);
    auto& text = node.AddComponent<platform::Text>();
    text.SetFontSize(fontSize);
    text.SetColor(ScreenLayout::INK);
    text.SetAlignment(platform::TextAlign::Center, platform::TextVAlign::Middle);
    return text;
}

}  // namespace

void Screens::BuildResult(Node& root) {
    Node& canvas = ScreenLayout::Canvas(root);
    ResultControl& control = canvas.AddComponent<ResultControl>();
    // The button lambdas run after this function has returned, so they copy this pointer instead
    // of referring to a local. The control sits on the same canvas that holds the buttons.
    ResultControl* c = &control;

    Node& widget = ScreenLayout::Widget(canvas, "UI_Result");
    control.m_UI_Result = &widget.AddComponent<UI_Result>();
    // The result of FindChild is dereferenced at once, so Widget has to supply a child named
    // "SafeArea".
    Node& panel = widget.FindChild("SafeArea")->AddChild("Panel");
    panel.rect().SetFixed({0.5f, 1.0f}, {540, 960});

    Node& sheet = Hang(panel, "Sheet", {500, 790}, -20);
    sheet.AddComponent<platform::Image>().color = ScreenLayout::PANEL;
    HangText(panel, "WinTeam", {500, 100}, -40, 44);
    // WinTeam spans -40 to -140, so this box starts 5 units below it. Its height comes from
    // UI_Result, which keeps that class and this layout on one number.
    Node& members = Hang(panel, "WinMember", {460, UI_Result::WIN_MEMBER_HEIGHT}, -145);
    members.AddComponent<platform::Image>().color = {0.85f, 0.87f, 0.85f, 1.0f};
    auto& memberText = members.AddComponent<platform::Text>();
    memberText.SetFontSize(28);
    memberText.SetColor(ScreenLayout::INK);
    memberText.SetAlignment(platform::TextAlign::Center, platform::TextVAlign::Middle);
    HangText(panel, "NapoleonForce", {480, 100}, UI_Result::NAPOLEON_FORCE_Y, 26);
    HangText(panel, "AlliedForce", {480, 100}, UI_Result::ALLIED_FORCE_Y, 26);

    platform::Button& share =
        ScreenLayout::AddButton(panel, "ShareButton", "結果をシェア", {300, 76}, {0, 0},
                                E_SE::DECIDE, [c] { c->ClickSharaButton(); });
    // AddButton has already placed the button with the {0, 0} given above; this replaces that
    // placement so the button hangs from the panel's top like the texts.
    share.node().rect().SetFixed({0.5f, 1.0f}, {300, 76}, {0, UI_Result::SHARE_BUTTON_Y});
    platform::Button& menu = ScreenLayout::AddButton(panel, "Button", "メニューへ", {300, 76},
                                                     {0, 0}, E_SE::INVALID, [c] { c->Click(); });
    // The button ends at 870 + 76 = 946, which leaves 14 units of the 960-unit panel.
    menu.node().rect().SetFixed({0.5f, 1.0f}, {300, 76}, {0, -870});

    Node& banner = canvas.AddChild("AdBanner");
    auto& ad = banner.AddComponent<AdBanner>();
    ad.m_bAwakeAd = false;
    control.m_AdBanner = &ad;
}
