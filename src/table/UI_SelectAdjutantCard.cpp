/*
 * Builds and drives a picker whose whole choice is one card identifier, m_nSelectCardID. Build
 * lays out the widgets, Bind finds them again by path and wires the clicks, and Setup fits the
 * title and shortcuts to the trump suit. The handlers that change the choice work out a new
 * identifier and pass it to SetSELECT_CARD_ID, which refreshes number, toggles and decide text
 * together. Confirming only raises m_ClickDecideEvents, so a listener has to read the card itself.
 * The paths in Bind must match the node names given in Build.
 */
#include "table/UI_SelectAdjutantCard.h"

#include <algorithm>
#include <functional>

#include "framework/text/ConstString.h"
#include "framework/utility/StringUtility.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "rules/NapoleonRule.h"
#include "table/WidgetKit.h"

namespace {

// Build nests a second node named "Panel" inside this one, so a path such as "Panel/Number/Text"
// searched from here goes through the inner panel.
constexpr const char* kPanel = "SafeArea/Panel";
constexpr int kAce = 1;
constexpr int kJack = 11;
constexpr int kKing = 13;
// The shortcut row with the Joker's button beside it.
constexpr float kShortcut0X = 200.0f;
// With its centred pivot the row covers x = 200 ± 190, that is 10 to 390; the Joker's button at
// 460 ± 70 begins exactly where it ends.
constexpr float kShortcut0Width = 380.0f;

// Anchors the button to a third of the row instead of giving it a fixed width, so the three
// buttons follow when Setup changes the row's width. At 380 each gets about 126.7 less the 6 units
// of gap; at 510 it gets 170 less 6, so 164.
void AddShortcut(platform::Node& row, const char* name, int index, const std::string& label) {
    constexpr float third = 1.0f / 3.0f;
    platform::Button& button = WidgetKit::AddButton(
        row, name, {}, label, 16.0f, WidgetKit::BUTTON_ALT, SoundIDs::E_SE2D::SELECT);
    platform::RectTransform& rt = button.node().rect();
    rt.anchorMin = {third * static_cast<float>(index), 0.0f};
    rt.anchorMax = {third * static_cast<float>(index + 1), 1.0f};
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = {-6.0f, 0.0f};
    rt.anchoredPosition = {};
}

}  // namespace

void UI_SelectAdjutantCard::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    platform::Node& panel =
        WidgetKit::AddImage(safe, "Panel", {{0.5f, 0.0f}, {540.0f, 316.0f}, {0.0f, 410.0f}},
                            WidgetKit::PANEL, true)
            .node();
    WidgetKit::AddText(panel, "Text", {{0.5f, 1.0f}, {520.0f, 36.0f}, {0.0f, -4.0f}}, "", 26.0f);

    platform::Node& inner =
        WidgetKit::AddNode(panel, "Panel", {{0.5f, 1.0f}, {520.0f, 124.0f}, {0.0f, -42.0f}});
    SuitToggles::Build(inner, {{0.5f, 1.0f}, {440.0f, 60.0f}, {0.0f, 0.0f}});
    platform::Node& number =
        WidgetKit::AddNode(inner, "Number", {{0.5f, 1.0f}, {440.0f, 60.0f}, {0.0f, -62.0f}});
    WidgetKit::AddText(number, "Text", {{0.5f, 0.5f}, {180.0f, 60.0f}, {}}, "", 40.0f);
    WidgetKit::AddButton(number, "DecButton", {{0.5f, 0.5f}, {80.0f, 56.0f}, {-150.0f, 0.0f}},
                         "\uFF0D", 34.0f, WidgetKit::BUTTON_ALT, SoundIDs::E_SE2D::SELECT);
    WidgetKit::AddButton(number, "IncButton", {{0.5f, 0.5f}, {80.0f, 56.0f}, {150.0f, 0.0f}},
                         "\uFF0B", 34.0f, WidgetKit::BUTTON_ALT, SoundIDs::E_SE2D::SELECT);

    platform::Node& shortcuts =
        WidgetKit::AddNode(panel, "Shortcuts", {{0.5f, 1.0f}, {540.0f, 52.0f}, {0.0f, -170.0f}});
    platform::Node& row0 = WidgetKit::AddNode(
        shortcuts, "ShortcutButton0",
        {{0.0f, 0.5f}, {kShortcut0Width, 52.0f}, {kShortcut0X, 0.0f}, {0.5f, 0.5f}});
    AddShortcut(row0, "Almighty", 0, ConstString::Get(ConstString::E_STRING::ALMIGHTY));
    AddShortcut(row0, "FrontJack", 1, ConstString::Get(ConstString::E_STRING::FRONT_JACK));
    AddShortcut(row0, "BackJack", 2, ConstString::Get(ConstString::E_STRING::BACK_JACK));
    WidgetKit::AddButton(shortcuts, "ShortcutButton1",
                         {{0.0f, 0.5f}, {140.0f, 52.0f}, {460.0f, 0.0f}, {0.5f, 0.5f}},
                         ConstString::Get(ConstString::E_STRING::JOKER), 20.0f,
                         WidgetKit::BUTTON_ALT, SoundIDs::E_SE2D::SELECT);

    WidgetKit::AddButton(panel, "DecideButton", {{0.5f, 1.0f}, {500.0f, 56.0f}, {0.0f, -228.0f}},
                         "", 24.0f);
    WidgetKit::AddGauge(panel, "Time", {{0.5f, 0.0f}, {500.0f, 8.0f}, {0.0f, 10.0f}});

    auto& picker = node.AddComponent<UI_SelectAdjutantCard>();
    // Bind has to come first, because the setter below writes only to texts already found. Sending
    // the default card through the setter makes the labels agree with m_nSelectCardID from the
    // start.
    picker.Bind();
    picker.SetSELECT_CARD_ID(picker.m_nSelectCardID);
}

void UI_SelectAdjutantCard::Bind() {
    platform::Node* panel = node().Find(kPanel);
    if (panel == nullptr) {
        return;
    }
    m_suitToggles.Bind(*panel, "Panel/Suits", [this] { ClickSuitToggle(); });
    m_pTitle = WidgetKit::Get<platform::Text>(*panel, "Text");
    m_pNumberText = WidgetKit::Get<platform::Text>(*panel, "Panel/Number/Text");
    m_pDecideText = WidgetKit::Get<platform::Text>(*panel, "DecideButton/Text");
    m_pShortcut0 = panel->Find("Shortcuts/ShortcutButton0");
    m_pShortcut1 = panel->Find("Shortcuts/ShortcutButton1");
    m_pTime = WidgetKit::Get<platform::Image>(*panel, "Time");
    const platform::Node& from = *panel;
    WidgetKit::BindClick(from, "Panel/Number/IncButton", [this] { ClickInc(); });
    WidgetKit::BindClick(from, "Panel/Number/DecButton", [this] { ClickDec(); });
    WidgetKit::BindClick(from, "Shortcuts/ShortcutButton0/Almighty", [this] { ClickAlmighty(); });
    WidgetKit::BindClick(from, "Shortcuts/ShortcutButton0/FrontJack", [this] { ClickFrontJack(); });
    WidgetKit::BindClick(from, "Shortcuts/ShortcutButton0/BackJack", [this] { ClickBackJack(); });
    WidgetKit::BindClick(from, "Shortcuts/ShortcutButton1", [this] { ClickJoker(); });
    WidgetKit::BindClick(from, "DecideButton", [this] { ClickDecide(); });
}

std::string UI_SelectAdjutantCard::GetDecideButtonText(int32_t nCardID) {
    const std::string name = Trump::GetColorSuitAndNumberName(nCardID);
    // The special template takes two arguments, the card's name and then its special name, so
    // their order here matters to the text.
    if (NapoleonRule::IsNamedCard(nCardID)) {
        return StringUtility::Convert(
            ConstString::Get(ConstString::E_STRING::DECIDE_ADJUTANT_CARD_BUTTON_SPECIAL),
            {name, NapoleonRule::GetSpecialCardName(nCardID)});
    }
    return StringUtility::Convert(
        ConstString::Get(ConstString::E_STRING::DECIDE_ADJUTANT_CARD_BUTTON), {name});
}

// The click handlers change the card through here, which keeps number, toggles and button text in
// step. A refused identifier returns before anything is written, so the previous card stays chosen
// and shown.
void UI_SelectAdjutantCard::SetSELECT_CARD_ID(int32_t nCardID) {
    if (!Trump::IsValidID(nCardID)) {
        platform::Log::Error(std::to_string(nCardID) + "は不正");
        return;
    }
    m_nSelectCardID = nCardID;
    if (m_pNumberText != nullptr) {
        m_pNumberText->SetText(Trump::IsJoker(nCardID)
                                   ? ConstString::Get(ConstString::E_STRING::JOKER)
                                   : Trump::GetNumberName(Trump::GetNumber(nCardID)));
    }
    m_suitToggles.Show(Trump::GetSuit(nCardID));
    if (m_pDecideText != nullptr) {
        m_pDecideText->SetText(GetDecideButtonText(nCardID));
    }
}

void UI_SelectAdjutantCard::Setup(Trump::E_SUIT eSuit) {
    m_eTrumpSuit = eSuit;
    if (m_pTitle != nullptr) {
        m_pTitle->SetText(StringUtility::Convert(
            ConstString::Get(ConstString::E_STRING::ADJUTANT_CARD_WINDOW_TITLE),
            {Trump::GetColorSuitString(eSuit)}));
    }
    // Both cases write width and position, so a picker set up again after the rule changed gets
    // the right layout back. Without the Joker the row covers 270 ± 255, from 15 to 525, taking
    // over the hidden button's space.
    const bool bJoker = NapoleonRule::USE_JOKER();
    if (m_pShortcut1 != nullptr) {
        m_pShortcut1->SetActive(bJoker);
    }
    if (m_pShortcut0 != nullptr) {
        m_pShortcut0->rect().sizeDelta.x = bJoker ? kShortcut0Width : SHORTCUT_WIDE_WIDTH;
        m_pShortcut0->rect().anchoredPosition.x = bJoker ? kShortcut0X : SHORTCUT_WIDE_X;
    }
}

void UI_SelectAdjutantCard::SetTimeRate(float fRate) {
    if (m_pTime != nullptr) {
        // Rates outside the range are clipped: 1.3 shows a full gauge, -0.2 an empty one.
        m_pTime->fill.amount = std::clamp(fRate, 0.0f, 1.0f);
    }
}

void UI_SelectAdjutantCard::ClickAlmighty() {
    SetSELECT_CARD_ID(NapoleonRule::GetAlmighty());
}

void UI_SelectAdjutantCard::ClickJoker() {
    SetSELECT_CARD_ID(Trump::GetJokerID());
}

// m_eTrumpSuit holds NUM until Setup stores a suit, so it is checked before an identifier is
// computed from it. On an invalid suit the chosen card stays.
void UI_SelectAdjutantCard::ClickFrontJack() {
    if (!Trump::IsValidSuit(m_eTrumpSuit)) {
        platform::Log::Error(NameOf(m_eTrumpSuit) + "は無効");
        return;
    }
    SetSELECT_CARD_ID(Trump::GetID(m_eTrumpSuit, kJack));
}

void UI_SelectAdjutantCard::ClickBackJack() {
    if (!Trump::IsValidSuit(m_eTrumpSuit)) {
        platform::Log::Error(NameOf(m_eTrumpSuit) + "は無効");
        return;
    }
    // The jack of the suit that shares the trump's colour: with spades as trump, the jack of
    // clubs.
    SetSELECT_CARD_ID(Trump::GetID(Trump::GetOtherSuitSameColor(m_eTrumpSuit), kJack));
}

// Steps the number within the current suit and wraps at the top: 12 goes to 13, 13 to 1. From the
// Joker there is no step to take, so it jumps to the card GetAlmighty returns.
void UI_SelectAdjutantCard::ClickInc() {
    const int32_t id = m_nSelectCardID;
    if (Trump::IsJoker(id)) {
        SetSELECT_CARD_ID(NapoleonRule::GetAlmighty());
        return;
    }
    const int number = Trump::GetNumber(id);
    SetSELECT_CARD_ID(Trump::GetID(Trump::GetSuit(id), number == kKing ? kAce : number + 1));
}

// Counterpart of ClickInc: 2 goes to 1 and 1 wraps to 13, while the Joker leads to the same card
// as there.
void UI_SelectAdjutantCard::ClickDec() {
    const int32_t id = m_nSelectCardID;
    if (Trump::IsJoker(id)) {
        SetSELECT_CARD_ID(NapoleonRule::GetAlmighty());
        return;
    }
    const int number = Trump::GetNumber(id);
    SetSELECT_CARD_ID(Trump::GetID(Trump::GetSuit(id), number == kAce ? kKing : number - 1));
}

// Keeps the number and changes only the suit: from the 7 of spades, the hearts toggle gives the 7
// of hearts. Selected() yields NUM when no toggle is on.
void UI_SelectAdjutantCard::ClickSuitToggle() {
    const Trump::E_SUIT eSuit = m_suitToggles.Selected();
    const int32_t id = m_nSelectCardID;
    if (Trump::IsJoker(id)) {
        // The Joker brings no number along, so a suit picked from it starts at the ace; with no
        // toggle on, the Joker stays chosen.
        if (eSuit != Trump::E_SUIT::NUM) {
            SetSELECT_CARD_ID(Trump::GetID(eSuit, kAce));
        }
        return;
    }
    const Trump::E_SUIT current = Trump::GetSuit(id);
    if (eSuit == Trump::E_SUIT::NUM) {
        // A suit cannot be switched off: show the chosen card's suit again.
        m_suitToggles.Show(current);
        return;
    }
    if (eSuit != current) {
        SetSELECT_CARD_ID(Trump::GetID(eSuit, Trump::GetNumber(id)));
    }
}

void UI_SelectAdjutantCard::ClickDecide() {
    m_ClickDecideEvents.Invoke();
}
