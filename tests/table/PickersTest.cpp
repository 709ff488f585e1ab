/*
 * Drives two pickers on a headless canvas: one chooses a suit and number to declare, the other
 * names the adjutant's card. A test sets the situation with SetDeclare or Setup, acts through the
 * Click methods, the toggles or a tap on a node path, then reads back the selection, the texts and
 * which nodes show. Both pickers depend on NapoleonRule, whose settings are static and outlive a
 * test, so the two fixtures restore the defaults before building a picker and again when the test
 * ends. The last test covers the plain announcement text.
 */
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "rules/NapoleonRule.h"
#include "table/TableWidgetFixture.h"
#include "table/UI_Declare.h"
#include "table/UI_SelectAdjutantCard.h"
#include "table/UI_ShowAdjutantCard.h"

namespace {

using E_SUIT = Trump::E_SUIT;

// Gives a test one declaration picker built under the default rules. The two counters tell an
// accepted click, which raises its event, from a refused one, which leaves them at 0.
class DeclarePickerTest : public TableWidgetFixture {
protected:
    void SetUp() override {
        // The picker takes its starting number from the rules while it is built, so the defaults
        // must be in place before Make runs.
        NapoleonRule::DefaultRule();
        TableWidgetFixture::SetUp();
        m_pPicker = &Make<UI_Declare>("Declare", UI_Declare::Build);
        m_pPicker->m_ClickDeclareEvents.AddListener([this] { ++m_nDeclared; });
        m_pPicker->m_ClickPassEvents.AddListener([this] { ++m_nPassed; });
    }
    void TearDown() override {
        TableWidgetFixture::TearDown();
        NapoleonRule::DefaultRule();
    }

    UI_Declare& Picker() { return *m_pPicker; }
    // Looks at the whole chain of ancestors: a button under a hidden panel counts as not shown
    // even if its own flag is on. A path that finds no node gives false as well.
    bool Shown(const char* path) const {
        const platform::Node* node = m_pPicker->node().Find(path);
        return node != nullptr && node->activeInHierarchy();
    }
    std::string NumberText() const { return m_pPicker->GetNumberText()->text(); }
    // The user switching a suit toggle on (the group switches the other one off).
    void TapSuit(int i) { m_pPicker->GetSuitToggle(i)->SetIsOn(true); }

    UI_Declare* m_pPicker = nullptr;
    int m_nDeclared = 0;
    int m_nPassed = 0;
};

// The fixture's picker was already built with the default least number, so the changed rule is
// checked on a second picker made after the change.
TEST_F(DeclarePickerTest, StartsOnSpadeAtTheLeastDeclarationOfTheRules) {
    NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(12);
    UI_Declare& fresh = Make<UI_Declare>("Fresh", UI_Declare::Build);
    EXPECT_EQ(fresh.GetSelectedSuit(), E_SUIT::SPADE);
    EXPECT_EQ(fresh.GetSelectedNumber(), 12);
    EXPECT_TRUE(fresh.GetSuitToggle(0)->isOn());
    EXPECT_EQ(fresh.GetNumberText()->text(), "12枚");
}

TEST_F(DeclarePickerTest, LeastNumberFollowsTheStandingDeclaration) {
    struct Case {
        S_Declare standing;
        int expected[4];  // Spade, Heart, Diamond, Club
    };
    // Suits rank Spade, Heart, Diamond, Club from the top. Against Heart 15 a Spade bid wins at
    // 15, while Heart itself and the two suits below need 16. Against Club 20 a new Club bid would
    // need 21, past the limit of 20, so that suit has no legal number and yields -1. The first row
    // has no standing bid, and 13 is open to all four suits.
    const std::vector<Case> cases = {
        {S_Declare(false, E_SUIT::NUM, 13), {13, 13, 13, 13}},
        {S_Declare(true, E_SUIT::HEART, 15), {15, 16, 16, 16}},
        {S_Declare(true, E_SUIT::CLUB, 20), {20, 20, 20, -1}},
        {S_Declare(true, E_SUIT::HEART, 20), {20, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        Picker().SetDeclare(c.standing, false);
        for (int s = 0; s < 4; ++s) {
            // Choosing a suit recalculates the number against the standing declaration, so one
            // SetDeclare serves the four suits of a case.
            Picker().SetSelectedSuit(static_cast<E_SUIT>(s));
            EXPECT_EQ(Picker().GetSelectedNumber(), c.expected[s])
                << NameOf(c.standing.m_eSuit) << c.standing.m_nNumber << " suit " << s;
            EXPECT_EQ(Shown("SafeArea/Panel/Buttons/DeclareButton"), c.expected[s] > 0);
            // A suit without a legal number shows a dash instead of -1 and has no unit behind it.
            EXPECT_EQ(NumberText(),
                      c.expected[s] < 0 ? "\u2015" : std::to_string(c.expected[s]) + "枚");
        }
    }
}

// Against Diamond 13 the stronger Spade may start at 13, and a minus there changes nothing. Three
// pluses give 16. Going over to Club drops the raised number and starts from Club's own least, 14,
// because Club ranks below Diamond.
TEST_F(DeclarePickerTest, PlusAndMinusStayBetweenTheLeastNumberAndTwenty) {
    Picker().SetSelectedSuit(E_SUIT::SPADE);
    Picker().SetDeclare(S_Declare(true, E_SUIT::DIAMOND, 13), false);
    EXPECT_EQ(Picker().GetSelectedNumber(), 13);
    Picker().ClickDec();
    EXPECT_EQ(Picker().GetSelectedNumber(), 13);
    for (int i = 0; i < 3; ++i) {
        Picker().ClickInc();
    }
    EXPECT_EQ(Picker().GetSelectedNumber(), 16);
    TapSuit(3);
    EXPECT_EQ(Picker().GetSelectedSuit(), E_SUIT::CLUB);
    EXPECT_EQ(Picker().GetSelectedNumber(), 14);
    EXPECT_FALSE(Picker().GetSuitToggle(0)->isOn());

    // Jumps straight to the upper limit so that one more plus has to be ignored.
    Picker().SetSelectedNumber(20);
    Picker().ClickInc();
    EXPECT_EQ(Picker().GetSelectedNumber(), 20);
}

// Club cannot beat Club 20, so the number is -1, and plus and minus must not step away from it: a
// plus that simply added one would give 0. Passing remains possible.
TEST_F(DeclarePickerTest, ASuitWithoutLegalNumberIgnoresPlusMinusAndCannotDeclare) {
    Picker().SetDeclare(S_Declare(true, E_SUIT::CLUB, 20), false);
    TapSuit(3);
    EXPECT_EQ(Picker().GetSelectedNumber(), -1);
    Picker().ClickInc();
    Picker().ClickDec();
    EXPECT_EQ(Picker().GetSelectedNumber(), -1);
    EXPECT_FALSE(Shown("SafeArea/Panel/Buttons/DeclareButton"));
    EXPECT_TRUE(Shown("SafeArea/Panel/Buttons/PassButton"));
    // Calls the method directly, since the hidden button cannot be tapped. The picker itself has
    // to refuse: it logs the illegal number and raises no event.
    Picker().ClickDeclare();
    EXPECT_EQ(m_nDeclared, 0);
    EXPECT_TRUE(m_log.HasError("-1は不正"));
}

// NUM stands for no suit at all. Selecting it switches the four toggles off and leads to the same
// -1 and hidden declare button as a suit without a legal number.
TEST_F(DeclarePickerTest, NoSuitIsNoDeclaration) {
    Picker().SetDeclare(S_Declare(false, E_SUIT::NUM, 13), false);
    Picker().SetSelectedSuit(E_SUIT::NUM);
    EXPECT_EQ(Picker().GetSelectedNumber(), -1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Picker().GetSuitToggle(i)->isOn());
    }
    EXPECT_FALSE(Shown("SafeArea/Panel/Buttons/DeclareButton"));
}

// The second argument of SetDeclare makes a bid compulsory. The picker keeps it until the next
// SetDeclare, so a redraw caused by a number change must not bring the pass button back.
TEST_F(DeclarePickerTest, MustDeclareHidesPassUntilATurnAllowsIt) {
    Picker().SetDeclare(S_Declare(false, E_SUIT::NUM, 13), true);
    EXPECT_FALSE(Shown("SafeArea/Panel/Buttons/PassButton"));
    EXPECT_TRUE(Shown("SafeArea/Panel/Buttons/DeclareButton"));
    Picker().ClickInc();  // the rule holds on every later change of the number
    EXPECT_FALSE(Shown("SafeArea/Panel/Buttons/PassButton"));
    Picker().SetDeclare(S_Declare(true, E_SUIT::HEART, 14), false);
    EXPECT_TRUE(Shown("SafeArea/Panel/Buttons/PassButton"));
}

// Spade 20 is the highest bid there is. Declaring is marked compulsory here on purpose: with no
// legal bid left, the pass button must show all the same, or the player would have no move.
TEST_F(DeclarePickerTest, AfterSpadeTwentyOnlyPassingIsOffered) {
    Picker().SetDeclare(S_Declare(true, E_SUIT::SPADE, 20), true);
    EXPECT_TRUE(Shown("SafeArea/Panel/Buttons/PassButton"));
    EXPECT_TRUE(Shown("SafeArea/Panel/ForcePassText"));
    EXPECT_FALSE(Shown("SafeArea/Panel/Buttons/DeclareButton"));
    EXPECT_FALSE(Shown("SafeArea/Panel/Suits"));
    EXPECT_FALSE(Shown("SafeArea/Panel/Number"));
    // A direct call raises no event either, although the suit and number controls are merely
    // hidden.
    Picker().ClickDeclare();
    EXPECT_EQ(m_nDeclared, 0);
    Picker().ClickPass();
    EXPECT_EQ(m_nPassed, 1);

    // The next turn against anything else shows the picker again.
    Picker().SetDeclare(S_Declare(true, E_SUIT::HEART, 14), false);
    EXPECT_FALSE(Shown("SafeArea/Panel/ForcePassText"));
    EXPECT_TRUE(Shown("SafeArea/Panel/Suits"));
    EXPECT_TRUE(Shown("SafeArea/Panel/Number"));
    Picker().ClickDeclare();
    EXPECT_EQ(m_nDeclared, 1);
}

// ShowHint returns whether the hint is legal in the current situation. A legal bid is selected and
// its button framed, a legal pass frames the pass button, and a refused hint leaves selection and
// frames alone. Spade 14 over Heart 14 is just high enough, whereas Heart 14 over Spade 14 is too
// weak.
TEST_F(DeclarePickerTest, HintSetsTheBidOrFramesPassButDeclaresNothing) {
    struct Case {
        const char* what;
        S_Declare standing;
        bool bMust;
        S_Declare hint;
        bool bShown;
        bool bDeclareFrame;
        bool bPassFrame;
    };
    const Case cases[] = {
        {"bid", S_Declare(false, E_SUIT::NUM, 13), false, S_Declare(true, E_SUIT::HEART, 14), true,
         true, false},
        {"least bid", S_Declare(true, E_SUIT::HEART, 14), false, S_Declare(true, E_SUIT::SPADE, 14),
         true, true, false},
        {"weaker bid", S_Declare(true, E_SUIT::SPADE, 14), false,
         S_Declare(true, E_SUIT::HEART, 14), false, false, false},
        {"past twenty", S_Declare(false, E_SUIT::NUM, 13), false, S_Declare(true, E_SUIT::CLUB, 21),
         false, false, false},
        {"pass", S_Declare(true, E_SUIT::CLUB, 13), false, S_Declare(), true, false, true},
        {"pass where declaring is compulsory", S_Declare(false, E_SUIT::NUM, 13), true, S_Declare(),
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picker().SetDeclare(c.standing, c.bMust);
        // Read after SetDeclare, which resets the number, and before ShowHint, so that the else
        // branch compares against the state the hint met. The suit may still be the one selected
        // by the case before.
        const E_SUIT eSuit = Picker().GetSelectedSuit();
        const int nNumber = Picker().GetSelectedNumber();
        EXPECT_EQ(Picker().ShowHint(c.hint), c.bShown);
        EXPECT_EQ(Picker().IsDeclareHint(), c.bDeclareFrame);
        EXPECT_EQ(Picker().IsPassHint(), c.bPassFrame);
        if (c.bShown && c.hint.m_bDeclare) {
            EXPECT_EQ(Picker().GetSelectedSuit(), c.hint.SUIT());
            EXPECT_EQ(Picker().GetSelectedNumber(), c.hint.NUMBER());
            EXPECT_TRUE(Shown("SafeArea/Panel/Buttons/DeclareButton/Hint"));
        } else {
            EXPECT_EQ(Picker().GetSelectedSuit(), eSuit);
            EXPECT_EQ(Picker().GetSelectedNumber(), nNumber);
        }
        // The counters run on through the whole table, so a single event raised by any hint fails
        // from that case on.
        EXPECT_EQ(m_nDeclared + m_nPassed, 0);
    }
    // The next turn starts without a hint.
    Picker().ShowHint(S_Declare());
    Picker().SetDeclare(S_Declare(true, E_SUIT::CLUB, 13), false);
    EXPECT_FALSE(Picker().IsPassHint());
}

// Heart goes from 13 to 15 with two pluses. The next turn stands at Diamond 14, which Heart beats
// with 14, so the suit stays Heart while the number falls back to 14 and does not remain at 15.
TEST_F(DeclarePickerTest, EachTurnKeepsTheSuitChosenLastAndResetsItsNumber) {
    TapSuit(1);
    Picker().ClickInc();
    Picker().ClickInc();
    EXPECT_EQ(Picker().GetSelectedNumber(), 15);
    Picker().SetDeclare(S_Declare(true, E_SUIT::DIAMOND, 14), false);
    EXPECT_EQ(Picker().GetSelectedSuit(), E_SUIT::HEART);
    EXPECT_TRUE(Picker().GetSuitToggle(1)->isOn());
    EXPECT_EQ(Picker().GetSelectedNumber(), 14);
}

// Tap takes the full node path and goes through the button, so this covers the binding made by
// Build and not just the picker's methods.
TEST_F(DeclarePickerTest, ButtonsAndGaugeAreBoundToThePicker) {
    ASSERT_TRUE(m_driver.Tap("Canvas/Declare/SafeArea/Panel/Number/IncButton"));
    EXPECT_EQ(Picker().GetSelectedNumber(), 14);
    ASSERT_TRUE(m_driver.Tap("Canvas/Declare/SafeArea/Panel/Buttons/DeclareButton"));
    ASSERT_TRUE(m_driver.Tap("Canvas/Declare/SafeArea/Panel/Buttons/PassButton"));
    EXPECT_EQ(m_nDeclared, 1);
    EXPECT_EQ(m_nPassed, 1);
    // Clearing removes the listeners of both events. The two direct calls after it therefore leave
    // the sum at 2, one for each earlier tap.
    Picker().ClearClickEvents();
    Picker().ClickDeclare();
    Picker().ClickPass();
    EXPECT_EQ(m_nDeclared + m_nPassed, 2);
    Picker().SetTimeRate(0.25f);
    EXPECT_FLOAT_EQ(Picker().GetTimeImage()->fill.amount, 0.25f);
}

// Gives a test one adjutant picker that has been built but not set up, so no trump is known until
// SetTrump is called.
class AdjutantPickerTest : public TableWidgetFixture {
protected:
    void SetUp() override {
        NapoleonRule::DefaultRule();
        TableWidgetFixture::SetUp();
        m_pPicker = &Make<UI_SelectAdjutantCard>("Adjutant", UI_SelectAdjutantCard::Build);
    }
    void TearDown() override {
        TableWidgetFixture::TearDown();
        NapoleonRule::DefaultRule();
    }
    UI_SelectAdjutantCard& Picker() { return *m_pPicker; }
    // Gives the rules and the picker the same suit. The rules come first so that Setup already
    // runs with the new trump in place.
    void SetTrump(E_SUIT eSuit) {
        NapoleonRule::SetTRUMP_SUIT(eSuit);
        Picker().Setup(eSuit);
    }
    // Hidden buttons are found too, which the test of the joker rule relies on. The result is
    // dereferenced without a check, so the index must belong to an existing button.
    const platform::Node& Shortcut(int i) const {
        return *m_pPicker->node().Find("SafeArea/Panel/Shortcuts/ShortcutButton" +
                                       std::to_string(i));
    }

    UI_SelectAdjutantCard* m_pPicker = nullptr;
};

// Card identifiers run through the suits in blocks of 13, ace first: Spade 0 to 12, Heart 13 to
// 25, Diamond 26 to 38, Club 39 to 51, then the joker at 52. The Heart jack is 13 + 10 = 23 and
// the Diamond jack 26 + 10 = 36.
constexpr int32_t kHeartA = 13;
constexpr int32_t kHeartK = 25;
constexpr int32_t kHeartJ = 23;
constexpr int32_t kDiamondJ = 36;

// Identifier 0 is the Spade ace, which holds the almighty role even before a trump is set. The
// decide text puts the role in brackets after the card.
TEST_F(AdjutantPickerTest, StartsOnTheAlmightyAndNamesIt) {
    EXPECT_EQ(Picker().GetSelectedCardID(), 0);
    EXPECT_EQ(Picker().GetNumberText()->text(), "A");
    EXPECT_TRUE(Picker().GetSuitToggle(0)->isOn());
    EXPECT_EQ(Picker().GetDecideText()->text(),
              "<color=black>\u2660</color>A\uFF08オールマイティ\uFF09に決定");
}

// The steps stay inside one suit's block of 13: Heart king 25 goes up to Heart ace 13 instead of
// Diamond ace 26, and Heart ace goes down to 25 instead of Spade king 12. The joker belongs to no
// suit, so both directions lead from it to card 0.
TEST_F(AdjutantPickerTest, PlusAndMinusWrapWithinTheSuitAndLeaveTheJokerToTheAlmighty) {
    SetTrump(E_SUIT::CLUB);
    struct Step {
        int32_t from;
        bool inc;
        int32_t to;
    };
    const std::vector<Step> steps = {
        {kHeartK, true, kHeartA},    {kHeartA, false, kHeartK},    {Trump::JOKER_ID, true, 0},
        {Trump::JOKER_ID, false, 0}, {kHeartA, true, kHeartA + 1}, {kHeartK, false, kHeartK - 1},
    };
    for (const Step& s : steps) {
        Picker().SetSelectedCardID(s.from);
        s.inc ? Picker().ClickInc() : Picker().ClickDec();
        EXPECT_EQ(Picker().GetSelectedCardID(), s.to) << s.from << (s.inc ? " +" : " -");
    }
}

// The front jack is the jack of trumps, the back jack that of the other suit in the same colour.
// With Diamond as trump these are 36 and the Heart jack, 23.
TEST_F(AdjutantPickerTest, JackShortcutsFollowTheTrump) {
    SetTrump(E_SUIT::DIAMOND);
    EXPECT_EQ(Picker().GetTitleText()->text(), "副官の指定(切り札は<color=red>\u2666</color>)");
    Picker().ClickFrontJack();
    EXPECT_EQ(Picker().GetSelectedCardID(), kDiamondJ);
    EXPECT_EQ(Picker().GetDecideText()->text(),
              "<color=red>\u2666</color>J\uFF08正ジャック\uFF09に決定");
    Picker().ClickBackJack();
    EXPECT_EQ(Picker().GetSelectedCardID(), kHeartJ);
    EXPECT_EQ(Picker().GetDecideText()->text(),
              "<color=red>\u2665</color>J\uFF08裏ジャック\uFF09に決定");
    Picker().ClickJoker();
    EXPECT_EQ(Picker().GetNumberText()->text(), "Joker");
    EXPECT_EQ(Picker().GetDecideText()->text(), "Jokerに決定");
    // The joker has no suit, so no toggle may stay on, and its decide text carries no suit mark.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Picker().GetSuitToggle(i)->isOn());
    }
    Picker().ClickAlmighty();
    EXPECT_EQ(Picker().GetSelectedCardID(), 0);
}

// SetTrump is not called, so the trump is still NUM and neither jack can be worked out. The
// selection starts on the Heart king to show that a refused shortcut does not fall back to card 0.
TEST_F(AdjutantPickerTest, JackShortcutsWithoutATrumpChangeNothing) {
    Picker().SetSelectedCardID(kHeartK);
    // Naming a card with no trump set already reports the missing back jack; only the two
    // shortcut refusals matter here.
    m_log.Clear();
    Picker().ClickFrontJack();
    Picker().ClickBackJack();
    EXPECT_EQ(Picker().GetSelectedCardID(), kHeartK);
    EXPECT_EQ(m_log.Errors(), (std::vector<std::string>{"NUMは無効", "NUMは無効"}));
}

// Changing the suit keeps the rank: the Heart king, 25, becomes the Club king, 51.
TEST_F(AdjutantPickerTest, SuitTogglesMoveTheNumberAndCannotBeSwitchedOff) {
    SetTrump(E_SUIT::SPADE);
    Picker().SetSelectedCardID(kHeartK);
    EXPECT_EQ(Picker().GetDecideText()->text(), "<color=red>\u2665</color>Kに決定");
    Picker().GetSuitToggle(3)->SetIsOn(true);
    EXPECT_EQ(Picker().GetSelectedCardID(), Trump::GetID(E_SUIT::CLUB, 13));

    // Every toggle off (not possible by tapping, but by code): the card's suit comes back.
    Picker().GetSuitToggle(3)->SetIsOnWithoutNotify(false);
    Picker().ClickSuitToggle();
    EXPECT_TRUE(Picker().GetSuitToggle(3)->isOn());
    EXPECT_EQ(Picker().GetSelectedCardID(), Trump::GetID(E_SUIT::CLUB, 13));

    // The joker has no rank to carry over, so choosing a suit from it lands on that suit's ace.
    Picker().ClickJoker();
    Picker().GetSuitToggle(2)->SetIsOn(true);
    EXPECT_EQ(Picker().GetSelectedCardID(), Trump::GetID(E_SUIT::DIAMOND, 1));
}

TEST_F(AdjutantPickerTest, WithoutTheJokerRuleItsShortcutGoesAndTheOthersWiden) {
    // Takes a copy, because Shortcut returns the live node whose size the set-up below changes.
    const platform::Vector2 before = Shortcut(0).rect().sizeDelta;
    // The rule must change before SetTrump, since Setup is what hides the joker shortcut and
    // widens the others.
    NapoleonRule::SetUSE_JOKER(false);
    SetTrump(E_SUIT::HEART);
    EXPECT_FALSE(Shortcut(1).activeSelf());
    EXPECT_FLOAT_EQ(Shortcut(0).rect().sizeDelta.x, 510.0f);
    EXPECT_FLOAT_EQ(Shortcut(0).rect().anchoredPosition.x, 270.0f);
    EXPECT_LT(before.x, 510.0f);
    // The chosen card is not touched by a set-up.
    EXPECT_EQ(Picker().GetSelectedCardID(), 0);
}

// Valid identifiers end at the joker, 52. Both 53 and -1 are logged and leave the earlier choice
// standing; they are not clamped to the nearest card.
TEST_F(AdjutantPickerTest, AnIdentifierThatIsNoCardIsRefused) {
    Picker().SetSelectedCardID(kHeartK);
    Picker().SetSelectedCardID(53);
    Picker().SetSelectedCardID(-1);
    EXPECT_EQ(Picker().GetSelectedCardID(), kHeartK);
    EXPECT_TRUE(m_log.HasError("53は不正"));
    EXPECT_TRUE(m_log.HasError("-1は不正"));
}

// One chain of taps in which each result depends on the one before: plus moves 0 to 1, the front
// jack under Spade trump is 10, then comes the joker, and from there the Heart toggle gives the
// ace, 13.
TEST_F(AdjutantPickerTest, ButtonsReachThePicker) {
    SetTrump(E_SUIT::SPADE);
    int decided = 0;
    Picker().m_ClickDecideEvents.AddListener([&] { ++decided; });
    const std::string panel = "Canvas/Adjutant/SafeArea/Panel/";
    ASSERT_TRUE(m_driver.Tap(panel + "Panel/Number/IncButton"));
    EXPECT_EQ(Picker().GetSelectedCardID(), 1);
    ASSERT_TRUE(m_driver.Tap(panel + "Shortcuts/ShortcutButton0/FrontJack"));
    EXPECT_EQ(Picker().GetSelectedCardID(), 10);
    ASSERT_TRUE(m_driver.Tap(panel + "Shortcuts/ShortcutButton1"));
    EXPECT_EQ(Picker().GetSelectedCardID(), Trump::JOKER_ID);
    ASSERT_TRUE(m_driver.Tap(panel + "Panel/Suits/Toggle1"));
    EXPECT_EQ(Picker().GetSelectedCardID(), kHeartA);
    ASSERT_TRUE(m_driver.Tap(panel + "DecideButton"));
    EXPECT_EQ(decided, 1);
}

// The text reaches the label unchanged, line break included.
TEST_F(AdjutantPickerTest, AnnouncementShowsItsText) {
    auto& show = Make<UI_ShowAdjutantCard>("Show", UI_ShowAdjutantCard::Build);
    show.SetText("副官指定のカードは\n♠A");
    EXPECT_EQ(m_driver.GetComponent<platform::Text>("Canvas/Show/SafeArea/Text")->text(),
              "副官指定のカードは\n♠A");
}

}  // namespace
