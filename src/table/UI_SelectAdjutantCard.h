#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "rules/Trump.h"
#include "table/SuitToggles.h"

namespace platform {
class Image;
class Text;
class Toggle;
}  // namespace platform

// The adjutant card picker shown to a human Napoleon: any card of the deck, chosen by suit
// toggles, plus and minus buttons and shortcuts for the special cards, confirmed by a button
// that names the chosen card.
//
// Children: the title "SafeArea/Panel/Text", the number "SafeArea/Panel/Panel/Number/Text"
// (with "IncButton" and "DecButton" beside it), "SafeArea/Panel/Panel/Suits/Toggle0".."Toggle3",
// the decide button "SafeArea/Panel/DecideButton" with its "Text", the shortcuts
// "SafeArea/Panel/Shortcuts/ShortcutButton0" (the three named cards: "Almighty", "FrontJack",
// "BackJack") and "ShortcutButton1" (the Joker), and the gauge "SafeArea/Panel/Time".
class UI_SelectAdjutantCard : public platform::Component {
public:
    static constexpr int32_t SUIT_TOGGLE_NUM = SuitToggles::NUM;
    // The shortcut row without the Joker.
    static constexpr float SHORTCUT_WIDE_WIDTH = 510.0f;
    static constexpr float SHORTCUT_WIDE_X = 270.0f;

    static void Build(platform::Node& node);

    platform::Event0 m_ClickDecideEvents;
    Trump::E_SUIT m_eTrumpSuit = Trump::E_SUIT::NUM;
    int32_t m_nSelectCardID = 0;  // the Spade A

    int32_t SELECT_CARD_ID() const { return m_nSelectCardID; }
    // Shows the card: its number ("Joker" for the Joker), its suit on the toggles and the
    // decide button's text. An identifier that is no card is refused with an error line.
    void SetSELECT_CARD_ID(int32_t nCardID);

    // Prepares the picker for the trump suit (title; without the Joker rule the Joker shortcut
    // is hidden and the other shortcut row widened). The chosen card stays as it was.
    void Setup(Trump::E_SUIT eSuit);
    void SetSelectedCardID(int32_t nCardID) { SetSELECT_CARD_ID(nCardID); }
    int32_t GetSelectedCardID() const { return m_nSelectCardID; }
    void SetTimeRate(float fRate);

    // Bound to the picker's buttons and toggles.
    void ClickAlmighty();
    void ClickJoker();
    void ClickFrontJack();
    void ClickBackJack();
    void ClickInc();
    void ClickDec();
    void ClickSuitToggle();
    void ClickDecide();

    // The decide button's text for a card (named cards get their special name too).
    static std::string GetDecideButtonText(int32_t nCardID);

    // Scene parts (non-owning), for tests.
    platform::Toggle* GetSuitToggle(int32_t nIndex) const { return m_suitToggles.Get(nIndex); }
    platform::Text* GetTitleText() const { return m_pTitle; }
    platform::Text* GetNumberText() const { return m_pNumberText; }
    platform::Text* GetDecideText() const { return m_pDecideText; }
    platform::Image* GetTimeImage() const { return m_pTime; }

protected:
    void Awake() override { Bind(); }

private:
    void Bind();

    SuitToggles m_suitToggles;
    platform::Text* m_pTitle = nullptr;
    platform::Text* m_pNumberText = nullptr;
    platform::Text* m_pDecideText = nullptr;
    platform::Node* m_pShortcut0 = nullptr;
    platform::Node* m_pShortcut1 = nullptr;
    platform::Image* m_pTime = nullptr;
};
