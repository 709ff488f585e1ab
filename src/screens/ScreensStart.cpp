// The builders of the start-up scenes: boot, title and main menu.
#include <string>

#include "framework/effects/Outline8.h"
#include "framework/singleton/UI_Fade.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/Text.h"
#include "screens/InitializeControl.h"
#include "screens/MenuControl.h"
#include "screens/ScreenLayout.h"
#include "screens/Screens.h"
#include "screens/TitleControl.h"
#include "screens/UI_Title.h"
#include "screens/UI_TopMenu.h"
#include "table/UI_OK_Button.h"

using platform::Node;
using platform::Vector2;
using E_SE = SoundIDs::E_SE2D;

namespace {

// The resident overlay: drawn above every scene, hidden until a fade uses it.
void AddFade(Node& root) {
    // The overlay hangs from the root beside the canvas, with a sorting order of its own. UI_Fade
    // sits on this node while the black picture is a separate child named "Image".
    Node& fade = root.AddChild("UI_Fade");
    fade.rect().Stretch();
    fade.SetSortingOrder(1000);
    fade.AddComponent<UI_Fade>();
    Node& image = fade.AddChild("Image");
    image.rect().Stretch();
    image.AddComponent<platform::Image>().color = {0, 0, 0, 1};
}

// Makes the heading shared by the title and the main menu, which differ only in its position. The
// text depends on rich-text tags: the first line uses the size of 72, the second drops to 30 and
// colours the suits one by one.
platform::Text& AddTitleText(Node& parent, Vector2 position) {
    platform::Text& title =
        ScreenLayout::AddText(parent, "Title",
                              "ナポレオン\n<size=30><color=#FFEB04FF>♠</color><color=red>♥♦</color>"
                              "<color=#FFEB04FF>♣</color> トランプゲーム</size>",
                              {520, 160}, position, 72, ScreenLayout::WHITE);
    auto& outline = title.node().AddComponent<Outline8>();
    outline.m_EffectColor = platform::Color{0, 0, 0, 0.8f};
    outline.m_EffectDistance = 2.0f;
    outline.m_nEffectNumber = 8;
    return title;
}

// Shows a card 170 units high whatever the size of its picture, keeping the proportions. The node
// keeps the picture's own size and is shrunk or enlarged by its scale.
void AddCard(Node& parent, const std::string& name, const std::string& sprite, Vector2 position,
             float angle) {
    auto picture = platform::SpriteRegistry::Find(sprite);
    // A sprite that is not registered yields null, and the 120 x 180 fallback keeps the division
    // below valid: 170 / 180 gives a scale of about 0.94 and a width of about 113. A registered
    // picture must have a height above zero.
    const Vector2 size = picture ? Vector2{picture->width, picture->height} : Vector2{120, 180};
    Node& card = ScreenLayout::Panel(parent, name, size, position);
    auto& image = card.AddComponent<platform::Image>();
    image.sprite = picture;
    // The cards are decoration, so they leave taps to the full-screen button.
    image.raycastTarget = false;
    const float scale = 170.0f / size.y;
    card.rect().localScale = {scale, scale, 1};
    card.rect().localEulerAngles = {0, 0, angle};
}

}  // namespace

// The only builder here that adds the fade overlay; TitleControl later reaches it through
// UI_Fade::instance(). It also relies on Canvas having put an Image on the node, since the pointer
// is used unchecked.
void Screens::BuildInitialize(Node& root) {
    Node& canvas = ScreenLayout::Canvas(root);
    canvas.GetComponent<platform::Image>()->color = {0, 0, 0, 1};
    canvas.AddComponent<InitializeControl>();
    AddFade(root);
}

// Builds the title and links the two pointers that TitleControl::Opening reads. Opening skips a
// null pointer, so a link left out here would silently lose the rule cards or the warning.
void Screens::BuildTitle(Node& root) {
    Node& canvas = ScreenLayout::Canvas(root);
    TitleControl& control = canvas.AddComponent<TitleControl>();

    Node& widget = ScreenLayout::Widget(canvas, "UI_Title");
    UI_Title& title = widget.AddComponent<UI_Title>();
    Node& area = *widget.FindChild("SafeArea");
    AddTitleText(area, {0, 250});
    // The Almighty always; the rule cards only while their rules are on.
    AddCard(area, "Almighty", "s01", {0, 10}, 0);
    AddCard(area, "Joker", "x01", {-150, -20}, 12);
    AddCard(area, "H12", "h12", {70, -5}, -6);
    AddCard(area, "C3", "c03", {150, -20}, -12);
    title.m_textTap = &ScreenLayout::AddText(area, "Tap", "画面をタップしてください", {520, 60},
                                             {0, -300}, 32, ScreenLayout::WHITE);
    control.m_UI_Title = &title;

    // The whole screen is the button; it has no picture of its own.
    TitleControl* self = &control;
    platform::Button& screen =
        ScreenLayout::AddButton(canvas, "ScreenButton", "", {540, 960}, {0, 0}, E_SE::INVALID,
                                [self] { self->ClickScreen(); });
    screen.node().rect().Stretch();
    screen.node().GetComponent<platform::Image>()->color = {0, 0, 0, 0};

    // The warning box; it covers only itself, so a tap beside it still leaves the title.
    Node& box = canvas.AddChild("UI_OK_Button");
    UI_OK_Button::Build(box);
    // The box starts hidden; Opening shows it when the saved online flag is still set, and its yes
    // listener hides it again.
    box.SetActive(false);
    control.m_UI_OK_Button = box.GetComponent<UI_OK_Button>();
}

// Builds two button panels in the same rectangle, so they would overlap if both were active. The
// scene therefore starts with the main panel showing and the second one, with its back button,
// switched off.
void Screens::BuildMenu(Node& root) {
    Node& canvas = ScreenLayout::Canvas(root);
    MenuControl& control = canvas.AddComponent<MenuControl>();
    Node& widget = ScreenLayout::Widget(canvas, "UI_TopMenu");
    control.m_UI_TopMenu = &widget.AddComponent<UI_TopMenu>();
    Node& area = *widget.FindChild("SafeArea");
    AddTitleText(area, {0, 320});

    MenuControl* c = &control;
    const Vector2 size{360, 84};
    Node& panel = ScreenLayout::Panel(area, "Panel", {400, 560}, {0, -120});
    // The buttons are 84 high at a pitch of 105, which leaves 21 between them. Five of them reach
    // from 252 to -252 inside the panel's 280 either way.
    ScreenLayout::AddButton(panel, "OneGame", "ひとりで遊ぶ", size, {0, 210}, E_SE::DECIDE,
                            [c] { c->ClickOneGame(); });
    ScreenLayout::AddButton(panel, "OnlineGame", "通信対戦", size, {0, 105}, E_SE::DECIDE,
                            [c] { c->ClickOnlineGame(); });
    ScreenLayout::AddButton(panel, "Tutorial", "チュートリアル", size, {0, 0}, E_SE::DECIDE,
                            [c] { c->ClickTutorial(); });
    ScreenLayout::AddButton(panel, "Log", "戦績", size, {0, -105}, E_SE::DECIDE,
                            [c] { c->ClickLog(); });
    ScreenLayout::AddButton(panel, "Other", "その他", size, {0, -210}, E_SE::DECIDE,
                            [c] { c->ClickOther(); });

    Node& other = ScreenLayout::Panel(area, "PanelOther", {400, 560}, {0, -120});
    ScreenLayout::AddButton(other, "Explain", "ルール説明", size, {0, 210}, E_SE::DECIDE,
                            [c] { c->ClickExplain(); });
    ScreenLayout::AddButton(other, "RuleConfig", "ルール設定", size, {0, 105}, E_SE::DECIDE,
                            [c] { c->ClickRuleConfig(); });
    ScreenLayout::AddButton(other, "Config", "設定", size, {0, 0}, E_SE::DECIDE,
                            [c] { c->ClickConfig(); });
    ScreenLayout::AddButton(area, "Button", "戻る", {240, 72}, {0, -400}, E_SE::CANCEL,
                            [c] { c->ClickBack(); });
    other.SetActive(false);
    // The back button belongs to the area, not to PanelOther, so hiding that panel does not hide
    // it. The lookup must use the name given to AddButton above.
    area.FindChild("Button")->SetActive(false);
}
