// The builder of the rule configuration scene.
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "screens/RuleConfigControl.h"
#include "screens/ScreenLayout.h"
#include "screens/Screens.h"
#include "screens/UI_ChangeStrength.h"
#include "screens/UI_ChangeStrengthItem.h"
#include "screens/UI_RuleConfig.h"

using platform::Node;
using platform::Vector2;
using E_SE = SoundIDs::E_SE2D;
using E_HTW = NapoleonRule::E_HOW_TO_WIN;

namespace {

constexpr platform::Color kRow{0.97f, 0.96f, 0.92f, 1.0f};
// Used for the rows that are not put into the editor's items: Yoromeki, Trump, Lead and Other.
constexpr platform::Color kFixedRow{0.80f, 0.84f, 0.80f, 1.0f};
constexpr platform::Color kStrike{0.85f, 0.1f, 0.1f, 0.9f};
constexpr float kRowWidth = 420.0f;

// A node hanging from the top centre of its parent (pivot at its top edge).
Node& TopChild(Node& parent, const std::string& name, Vector2 size, float y) {
    Node& node = parent.AddChild(name);
    node.rect().SetFixed({0.5f, 1.0f}, size, {0.0f, y});
    return node;
}

// Lays a bar across the middle of a row and returns it so the caller can keep a pointer to it. The
// anchors run from 5% to 95% of the row's width and sizeDelta adds nothing to that, so a 420-unit
// row gets a bar 378 long and 5 thick.
Node& StrikeThrough(Node& row) {
    Node& line = row.AddChild("Invalid");
    line.rect().anchorMin = {0.05f, 0.5f};
    line.rect().anchorMax = {0.95f, 0.5f};
    line.rect().sizeDelta = {0.0f, 5.0f};
    auto& image = line.AddComponent<platform::Image>();
    image.color = kStrike;
    // The bar lies over the row, so it must not take the pointer from a row that can be dragged.
    image.raycastTarget = false;
    return line;
}

// Position 0 and height 70 are provisional: UI_ChangeStrength::Init works out the final layout,
// finding the fixed rows and the Movable block by name. Renaming one here without changing Init
// leaves it unplaced.
Node& Row(Node& parent, const std::string& name, const std::string& label, platform::Color color) {
    Node& row = TopChild(parent, name, {kRowWidth, 70.0f}, 0.0f);
    row.AddComponent<platform::Image>().color = color;
    platform::Text& text = ScreenLayout::AddText(row, "Text", label, {kRowWidth - 20, 60}, {0, 0},
                                                 26, ScreenLayout::INK, platform::TextAlign::Left);
    // Replaces the fixed size given to AddText, so the label follows the row when Init changes its
    // height. It stays 24 units narrower than the row in total.
    text.node().rect().Stretch();
    text.node().rect().sizeDelta = {-24.0f, 0.0f};
    return row;
}

void BuildRuleList(Node& area, RuleConfigControl* c) {
    // The view holds every row: rows scrolled out of sight would still catch the pointer.
    Node& panel = ScreenLayout::Panel(area, "Panel", {536, 740}, {0, 12});
    Node& scroll = ScreenLayout::Panel(panel, "Scroll", {536, 740}, {0, 0});
    scroll.AddComponent<platform::Image>().color = {0, 0, 0, 0.2f};
    auto& view = scroll.AddComponent<platform::ScrollView>();
    Node& content = scroll.AddChild("Panel");
    content.rect().anchorMin = {0.0f, 1.0f};
    content.rect().anchorMax = {0.0f, 1.0f};
    content.rect().pivot = {0.0f, 1.0f};
    // Eight rows at a pitch of 90 starting at -10 put the last one from -640 to -720, inside this
    // height of 740. A ninth would end at -810 and need a taller content node.
    content.rect().sizeDelta = {536, 740};
    view.content = &content;

    struct Entry {
        const char* name;
        const char* label;
        void (RuleConfigControl::*click)();
    };
    const Entry entries[] = {
        {"LeastDeclare", "", &RuleConfigControl::ClickLeastDeclare},
        {"Yoromeki", "", &RuleConfigControl::ClickYoromeki},
        {"UseJoker", "", &RuleConfigControl::ClickUseJoker},
        {"RequireJoker", "", &RuleConfigControl::ClickRequireJoker},
        {"UseSame2", "", &RuleConfigControl::ClickUseSame2},
        {"DeclareAllPass", "", &RuleConfigControl::ClickDeclareAllPass},
        {"ChangeStrength", "強さ順の変更", &RuleConfigControl::ClickChangeStrength},
        {"Default", "初期設定に戻す", &RuleConfigControl::ClickDefault},
    };
    float y = -10.0f;
    for (const Entry& e : entries) {
        // The lambda outlives the local entries array, so it takes a copy of the member pointer;
        // capturing e by reference would leave it dangling.
        auto click = e.click;
        platform::Button& button =
            ScreenLayout::AddButton(content, e.name, e.label, {526, 80}, {0, 0}, E_SE::DECIDE,
                                    [c, click] { (c->*click)(); });
        button.node().rect().SetFixed({0.5f, 1.0f}, {526, 80}, {0, y});
        button.node().FindChild("Text")->GetComponent<platform::Text>()->SetFontSize(22.0f);
        y -= 90.0f;
    }
}

// Builds the editor panel over the whole area and returns its component for the caller to link. On
// the way it fills the three strike-through pointers of ui, so ui must exist before this is
// called.
UI_ChangeStrength& BuildEditor(Node& area, RuleConfigControl* c, UI_RuleConfig& ui) {
    Node& panel = area.AddChild("PanelChangeStrength");
    panel.rect().Stretch();
    panel.AddComponent<platform::Image>().color = ScreenLayout::BACKGROUND;
    UI_ChangeStrength& editor = panel.AddComponent<UI_ChangeStrength>();
    ScreenLayout::AddText(panel, "Header", "強さ順の変更", {520, 60}, {0, 420}, 36,
                          ScreenLayout::WHITE);
    ScreenLayout::AddText(panel, "Hint", "ドラッグで並べ替え（Tab・Enter・↑↓キーでも可）",
                          {520, 40}, {0, 372}, 18, ScreenLayout::WHITE);

    // Init looks this node up as "Area" and derives row height and gap from its size, so changing
    // the 700 rescales the whole table.
    Node& rows = ScreenLayout::Panel(panel, "Area", {440, 700}, {0, 0});
    Node& yoromeki =
        Row(rows, "Yoromeki", "1." + NapoleonRule::GetHowtoWin2(E_HTW::YOROMEKI), kFixedRow);
    ui.m_InvalidYoromeki = &StrikeThrough(yoromeki);
    Node& movable = TopChild(rows, "Movable", {kRowWidth, 400.0f}, 0.0f);
    for (E_HTW kind :
         {E_HTW::ALMIGHTY, E_HTW::JOKER, E_HTW::FRONT_JACK, E_HTW::BACK_JACK, E_HTW::SAME_2}) {
        Node& row = Row(movable, NameOf(kind), "", kRow);
        auto& item = row.AddComponent<UI_ChangeStrengthItem>();
        item.kind = kind;
        // The starting slot comes from the enum value, not from the position in the list above.
        // For the five rows to fill slots 0 to 4, their values have to be 1 to 5.
        item.order = static_cast<int>(kind) - 1;
        item.moveSpeed = 12.0f;
        // The list holds plain pointers to components that live on the rows, so the rows must stay
        // alive as long as the editor uses it. The empty label is refreshed through the same list
        // in Init.
        editor.items.push_back(&item);
        if (kind == E_HTW::JOKER) {
            ui.m_InvalidJoker = &StrikeThrough(row);
        } else if (kind == E_HTW::SAME_2) {
            ui.m_InvalidSame2 = &StrikeThrough(row);
        }
    }
    Row(rows, "Trump", "7." + NapoleonRule::GetHowtoWin2(E_HTW::TRUMP), kFixedRow);
    Row(rows, "Lead", "8." + NapoleonRule::GetHowtoWin2(E_HTW::LEAD), kFixedRow);
    Row(rows, "Other", "9.その他", kFixedRow);
    ScreenLayout::AddButton(panel, "Back", "戻る", {240, 72}, {0, -400}, E_SE::CANCEL,
                            [c] { c->ClickBack(); });
    return editor;
}

}  // namespace

void Screens::BuildRuleConfig(Node& root) {
    Node& canvas = ScreenLayout::Canvas(root);
    RuleConfigControl& control = canvas.AddComponent<RuleConfigControl>();
    RuleConfigControl* c = &control;
    ScreenLayout::AddButton(canvas, "Return", "戻る", {240, 72}, {0, -400}, E_SE::CANCEL,
                            [c] { c->ClickReturn(); });

    Node& widget = ScreenLayout::Widget(canvas, "UI_RuleConfig");
    UI_RuleConfig& ui = widget.AddComponent<UI_RuleConfig>();
    Node& area = *widget.FindChild("SafeArea");
    ScreenLayout::AddHeader(area, "ルール設定");
    BuildRuleList(area, c);
    // The list is built first and the editor second, and control receives ui only after all its
    // pointers have been filled.
    ui.m_UI_ChangeStrength = &BuildEditor(area, c, ui);
    control.m_UI_RuleConfig = &ui;
}
