/*
 * Fills a screen with fixed samples of the interface: styled text, card pictures, buttons,
 * toggles, an input field, a gauge and a scrolling log. Build creates one canvas and passes it to
 * a helper for each area, which places its widgets at set coordinates. The texts are literals
 * rather than match data, and the only behaviour attached here is the click sounds.
 */
#include "app/DemoScene.h"

#include <string>

#include "framework/effects/Outline8.h"
#include "framework/sound/ClickPlaySE2D.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/Widgets.h"

using platform::Color;
using platform::Node;
using platform::TextAlign;
using platform::TextVAlign;
using platform::Vector2;
using platform::Widgets;

namespace {

constexpr Color kFelt{0.06f, 0.36f, 0.20f, 1};
constexpr Color kWhite{1, 1, 1, 1};
// The letters begin the sprite names, and their order is the order of the rows in Deck.
constexpr const char* kSuits = "shdc";

// A card picture at a given scale, its centre at `position`.
void Card(Node& parent, const std::string& name, Vector2 position, float scale) {
    // The name serves as both sprite key and node name. An unknown name draws nothing and leaves a
    // gap, since callers compute positions without looking at the result.
    auto sprite = platform::SpriteRegistry::Find(name);
    if (!sprite) {
        return;
    }
    platform::Image& image =
        Widgets::AddImage(parent, name, {sprite->width, sprite->height}, position, kWhite, sprite);
    image.node().rect().localScale = {scale, scale, 1};
    // The pictures are decoration and must not catch clicks.
    image.raycastTarget = false;
}

void Header(Node& canvas) {
    platform::Text& title = Widgets::AddText(
        canvas, "Title",
        "ナポレオン <color=#FFEB04FF>♠</color><color=red>♥♦</color><color=#FFEB04FF>♣</color>",
        {520, 54}, {0, 446}, 40, TextAlign::Center, TextVAlign::Middle, kWhite);
    auto& outline = title.node().AddComponent<Outline8>();
    outline.m_EffectColor = Color{0, 0, 0, 0.8f};
    outline.m_EffectDistance = 2.0f;
    outline.m_nEffectNumber = 8;
    Widgets::AddText(canvas, "Declare",
                     "<color=#FFEB04FF>ナポレオン</color>は<color=red>♥</color>の"
                     "<size=30>13</size>枚で宣言\n副官は<color=#9FD0FF>♠J</color>、"
                     "切り札は<color=red>ハート</color>です。",
                     {520, 70}, {0, 386}, 22, TextAlign::Center, TextVAlign::Middle, kWhite);
}

void Deck(Node& canvas) {
    // The 52 faces in four rows of thirteen.
    for (int suit = 0; suit < 4; ++suit) {
        for (int number = 1; number <= 13; ++number) {
            // Numbers are padded to two digits: suit 1 with number 7 gives "h07", placed at x =
            // -240 + 6 * 40 = 0 and y = 300 - 62 = 238.
            std::string name(1, kSuits[suit]);
            name += (number < 10 ? "0" : "") + std::to_string(number);
            Card(canvas, name, {-240.0f + (number - 1) * 40.0f, 300.0f - suit * 62.0f}, 0.39f);
        }
    }
    Card(canvas, "x01", {-225, 32}, 0.62f);
    Card(canvas, "z01", {-155, 32}, 0.62f);
    // The miniatures: Aces and picture cards, then the suit-only ones.
    int i = 0;
    // The index i runs on through both loops, ten pictures to a row. At i = 13 the picture is
    // "d12-s" in column 3, row 1, so x = -95 + 108 = 13 and y = 58 - 52 = 6.
    for (int suit = 0; suit < 4; ++suit) {
        for (int number : {1, 10, 11, 12, 13}) {
            std::string name(1, kSuits[suit]);
            name += (number < 10 ? "0" : "") + std::to_string(number) + "-s";
            Card(canvas, name, {-95.0f + (i % 10) * 36.0f, 58.0f - (i / 10) * 52.0f}, 0.8f);
            ++i;
        }
    }
    // The 20 miniatures fill two rows, so these four start a third one at y = 58 - 104 = -46.
    // Resetting i would put them on top of the first row.
    for (int suit = 0; suit < 4; ++suit) {
        Card(canvas, std::string(1, kSuits[suit]),
             {-95.0f + (i % 10) * 36.0f, 58.0f - (i / 10) * 52.0f}, 0.8f);
        ++i;
    }
}

void Controls(Node& canvas) {
    auto& decide = Widgets::AddButton(canvas, "DecideButton", "決定", {150, 56}, {-170, -110},
                                      Color{1.0f, 0.85f, 0.3f, 1});
    decide.node().AddComponent<ClickPlaySE2D>().m_eID = SoundIDs::E_SE2D::DECIDE;
    auto& cancel = Widgets::AddButton(canvas, "CancelButton", "キャンセル", {150, 56}, {0, -110});
    cancel.node().AddComponent<ClickPlaySE2D>().m_eID = SoundIDs::E_SE2D::CANCEL;
    auto& disabled =
        Widgets::AddButton(canvas, "DisabledButton", "オンライン", {150, 56}, {170, -110});
    // Shows the look of a button that cannot be pressed, which is why it gets no click sound.
    disabled.SetInteractable(false);

    auto& toggle = Widgets::AddToggle(canvas, "SEToggle", "効果音 <color=#FFEB04FF>ON</color>",
                                      {230, 40}, {-140, -180}, true);
    toggle.node().AddComponent<ClickPlaySE2D>().m_eID = SoundIDs::E_SE2D::SELECT;
    Widgets::AddToggle(canvas, "JokerToggle", "ジョーカーあり", {230, 40}, {120, -180}, false);

    auto& field =
        Widgets::AddInputField(canvas, "InputField", "名前を入力", {330, 50}, {-85, -245});
    // The sample name has five characters and so fits within the limit of six.
    field.characterLimit = 6;
    field.SetText("ナポレオン");
    Widgets::AddText(canvas, "FieldNote", "６文字まで", {160, 50}, {175, -245}, 20, TextAlign::Left,
                     TextVAlign::Middle, kWhite);

    // A gauge (the thinking-time bar) at two thirds.
    Widgets::AddImage(canvas, "GaugeBack", {500, 14}, {0, -292}, Color{0, 0, 0, 0.35f});
    // Same size and place as the backing bar and added after it, so it covers the left or right
    // part of it: two thirds of 500 is about 333 units.
    auto& gauge = Widgets::AddImage(canvas, "Time", {500, 14}, {0, -292}, Color{0.3f, 0.85f, 1, 1});
    gauge.fill = {platform::ImageFill::Method::Horizontal, 2.0f / 3.0f, false};
}

void Log(Node& canvas) {
    auto& view = Widgets::AddScrollView(canvas, "Scroll", {500, 140}, {0, -385}, {500, 260});
    const char* lines[] = {
        "<color=#FFEB04FF>プレイヤー1</color>：<color=red>♦</color>12枚",
        "<color=#9FD0FF>プレイヤー2</color>：パス",
        "<color=#FFEB04FF>あなた</color>：<color=red>♥</color>13枚　<size=16>(ナポレオン)</size>",
        "オールマイティ <color=#FFFFFFFF>♠A</color> が出ました！",
        "よろめき <color=red>♥Q</color> で<color=#FFEB04FF>勝利</color>",
        "ジョーカー請求 <color=#FFFFFFFF>♣3</color>",
    };
    // The count must match the number of entries in lines.
    for (int i = 0; i < 6; ++i) {
        auto& line =
            Widgets::AddText(*view.content, "Line" + std::to_string(i), lines[i], {480, 40}, {}, 21,
                             TextAlign::Left, TextVAlign::Middle, kWhite);
        // Each line sits 42 units below the one before. The sixth starts at -216 and ends at -256,
        // just inside the content height of 260; more lines need a taller content area.
        line.node().rect().SetFixed({0, 1}, {480, 40}, {10, -6.0f - i * 42.0f});
    }
}

}  // namespace

void DemoScene::Build(Node& root) {
    Node& canvas = root.AddChild("Canvas");
    canvas.rect().Stretch();
    // The background is a component of the canvas itself, so it is drawn behind the children the
    // helpers add.
    platform::Image& felt = canvas.AddComponent<platform::Image>();
    felt.color = kFelt;
    Header(canvas);
    Deck(canvas);
    Controls(canvas);
    Log(canvas);
}
