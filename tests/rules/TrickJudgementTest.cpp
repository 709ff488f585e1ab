/*
 * Checks how NapoleonRule decides tricks, legal plays and the card and declaration orders. Most
 * trick cases pass through Expect, which sets the trump and two options, judges the trick, then
 * compares the winner's position, the way of winning and the error log. Ranks set with SetStrength
 * and the Joker option stay as the test left them between calls, so later checks in one test build
 * on earlier ones. One test compares each pair of different suited cards under each trump with the
 * static order, leaving the special rules aside. The fixture resets the shared settings around
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "rules/NapoleonRule.h"
#include "rules/RuleFixture.h"

namespace {

using E_SUIT = Trump::E_SUIT;
using E_HOW_TO_WIN = NapoleonRule::E_HOW_TO_WIN;
using E_SAME_2 = NapoleonRule::E_SAME_2;

// Identifiers run in blocks of thirteen per suit, so Card(H, 12) is 13 + 11 = 24. Being constexpr,
// it costs nothing at run time in the case tables.
constexpr int32_t Card(E_SUIT suit, int number) {
    return Trump::GetID(suit, number);
}
constexpr E_SUIT S = E_SUIT::SPADE;
constexpr E_SUIT H = E_SUIT::HEART;
constexpr E_SUIT D = E_SUIT::DIAMOND;
constexpr E_SUIT C = E_SUIT::CLUB;
// One past the last suited card, Card(C, 13) = 39 + 12 = 51. Loops that stop below 52 therefore
// leave the Joker out.
constexpr int32_t JOKER = 52;

// One trick and its expected outcome. The cards stand in the order played, so index 0 is the lead,
// and winner is an index into cards, not a card identifier.
struct JudgeCase {
    const char* name;
    E_SUIT trump;
    int trick;
    std::vector<int32_t> cards;
    int winner;
    E_HOW_TO_WIN way;
    // Rows that leave out the last two values play with Yoromeki off and Same-2 active from trick
    // 1. Both are aggregate defaults, so a row that needs same2 must also spell out yoromeki.
    bool yoromeki = false;
    E_SAME_2 same2 = E_SAME_2::FROM_TRICK_1;
};

class TrickJudgementTest : public RuleFixture {
protected:
    // Trump, Yoromeki and Same-2 are written on every call, so no row inherits them from the row
    // before. Strength ranks and the Joker option are left alone, which lets a test change them
    // first and then call this.
    static void Expect(const JudgeCase& c) {
        SCOPED_TRACE(c.name);
        NapoleonRule::SetTRUMP_SUIT(c.trump);
        NapoleonRule::SetYOROMEKI(c.yoromeki);
        NapoleonRule::SetUSE_SAME_2(c.same2);
        platform::LogCapture capture;
        // The judgement reports the way through this out parameter. Starting from NUM, which no
        // case expects, makes a judgement that fails to write it show up as a mismatch.
        E_HOW_TO_WIN way = E_HOW_TO_WIN::NUM;
        EXPECT_EQ(NapoleonRule::JudgeTrickWinner(c.trick, c.cards, way), c.winner);
        EXPECT_EQ(way, c.way) << NameOf(way);
        // A right winner is not enough: a normal trick must be decided without a single error
        // line.
        EXPECT_TRUE(capture.Errors().empty());
    }
};

// Each row sets neighbouring rules against each other. With diamonds as trump, the heart jack is
// the back jack, being the jack of the other red suit, and takes the trick even from the trump
// ace. In the Same-2 rows the heart 2 at index 2 wins while all cards are hearts; once one is a
// diamond, the heart ace at index 1 takes over.
TEST_F(TrickJudgementTest, DefaultOrder) {
    const JudgeCase cases[] = {
        {"almighty beats trump and lead",
         H,
         4,
         {Card(S, 5), Card(S, 13), Card(H, 2), Card(S, 1), Card(C, 9)},
         3,
         E_HOW_TO_WIN::ALMIGHTY},
        {"yoromeki on: heart queen beats almighty",
         H,
         2,
         {Card(H, 12), Card(S, 1)},
         0,
         E_HOW_TO_WIN::YOROMEKI,
         true},
        {"yoromeki off: almighty wins",
         H,
         2,
         {Card(H, 12), Card(S, 1)},
         1,
         E_HOW_TO_WIN::ALMIGHTY,
         false},
        {"heart queen without almighty is a plain card",
         D,
         2,
         {Card(H, 12), Card(H, 13)},
         1,
         E_HOW_TO_WIN::LEAD,
         true},
        {"led joker beats trumps and same-2",
         S,
         3,
         {JOKER, Card(S, 13), Card(S, 3), Card(S, 2), Card(S, 12)},
         0,
         E_HOW_TO_WIN::JOKER},
        {"led joker loses to almighty",
         S,
         3,
         {JOKER, Card(S, 13), Card(S, 1)},
         2,
         E_HOW_TO_WIN::ALMIGHTY},
        {"joker that did not lead wins nothing",
         S,
         5,
         {Card(D, 5), JOKER, Card(D, 9), Card(D, 3), Card(D, 4)},
         2,
         E_HOW_TO_WIN::LEAD},
        {"same-2 in trick 3",
         C,
         3,
         {Card(H, 7), Card(H, 1), Card(H, 2), Card(H, 13), Card(H, 10)},
         2,
         E_HOW_TO_WIN::SAME_2},
        {"same-2 from trick 2 does not apply in trick 1",
         C,
         1,
         {Card(H, 7), Card(H, 1), Card(H, 2), Card(H, 13), Card(H, 10)},
         1,
         E_HOW_TO_WIN::LEAD,
         false,
         E_SAME_2::FROM_TRICK_2},
        {"same-2 switched off",
         C,
         3,
         {Card(H, 7), Card(H, 1), Card(H, 2), Card(H, 13), Card(H, 10)},
         1,
         E_HOW_TO_WIN::LEAD,
         false,
         E_SAME_2::NONE},
        {"same-2 broken by one card of another suit",
         C,
         3,
         {Card(H, 7), Card(H, 1), Card(H, 2), Card(D, 13), Card(H, 10)},
         1,
         E_HOW_TO_WIN::LEAD},
        {"same-2 ignores a joker that did not lead",
         C,
         3,
         {Card(H, 7), Card(H, 1), JOKER, Card(H, 2), Card(H, 10)},
         3,
         E_HOW_TO_WIN::SAME_2},
        {"a trick of one card is all one suit", C, 2, {Card(H, 2)}, 0, E_HOW_TO_WIN::SAME_2},
        {"back jack beats a trump ace",
         D,
         2,
         {Card(C, 4), Card(H, 11), Card(D, 1)},
         1,
         E_HOW_TO_WIN::BACK_JACK},
        {"front jack beats back jack",
         D,
         2,
         {Card(H, 11), Card(D, 11), Card(D, 1)},
         1,
         E_HOW_TO_WIN::FRONT_JACK},
        {"highest trump with ace high",
         S,
         6,
         {Card(H, 5), Card(S, 13), Card(S, 2), Card(H, 1), Card(C, 1)},
         1,
         E_HOW_TO_WIN::TRUMP},
        {"trump ace beats trump king",
         H,
         6,
         {Card(C, 5), Card(H, 13), Card(H, 1), Card(C, 1)},
         2,
         E_HOW_TO_WIN::TRUMP},
        {"highest lead suit, off-suit ace ignored",
         S,
         6,
         {Card(D, 5), Card(D, 12), Card(H, 1), Card(D, 8), Card(C, 1)},
         1,
         E_HOW_TO_WIN::LEAD},
        {"lead ace", S, 6, {Card(C, 9), Card(C, 1), Card(C, 13)}, 1, E_HOW_TO_WIN::LEAD},
    };
    // Expect uses non-fatal checks, so a failing row does not hide the rows after it.
    for (const auto& c : cases) {
        Expect(c);
    }
}

// A led Joker has no suit of its own, so the trump stands in as the suit to follow. In the first
// trick the king, 2 and 9 of spades all follow, which makes the 2 at index 2 a valid Same-2.
TEST_F(TrickJudgementTest, JokerLeadMakesTheTrumpTheLeadSuit) {
    // Same-2 above the Joker: a Joker-led all-trump trick goes to the trump 2.
    NapoleonRule::SetStrength(E_HOW_TO_WIN::JOKER, 5);
    // A smaller rank is stronger. Both ranks have to move, since giving Same-2 the 2 while the
    // Joker kept it would leave two ways on one rank.
    NapoleonRule::SetStrength(E_HOW_TO_WIN::SAME_2, 2);
    // Fatal on purpose: with an invalid order the judgement can find no way at all, and the checks
    // below would say nothing about the Joker lead.
    ASSERT_TRUE(NapoleonRule::IsStrengthCorrect());
    Expect({"joker lead, trump 2",
            S,
            4,
            {JOKER, Card(S, 13), Card(S, 2), Card(S, 9)},
            2,
            E_HOW_TO_WIN::SAME_2});
    // A heart 2 in a spade-trump, joker-led trick is not of the lead suit.
    Expect(
        {"joker lead, off-suit 2", S, 4, {JOKER, Card(H, 2), Card(S, 9)}, 0, E_HOW_TO_WIN::JOKER});
}

// The ranks add up across the three parts, as Expect does not reset them. At the end Same-2 is 1,
// Almighty 2, back jack 3, front jack 4 and Joker 5, so each part again leaves every changeable
// way with a rank of its own.
TEST_F(TrickJudgementTest, ChangedOrderDecides) {
    // Joker above the Almighty.
    NapoleonRule::SetStrength(E_HOW_TO_WIN::ALMIGHTY, 2);
    NapoleonRule::SetStrength(E_HOW_TO_WIN::JOKER, 1);
    Expect(
        {"joker above almighty", S, 3, {JOKER, Card(S, 13), Card(S, 1)}, 0, E_HOW_TO_WIN::JOKER});
    // Back jack above the front jack.
    NapoleonRule::SetStrength(E_HOW_TO_WIN::FRONT_JACK, 4);
    NapoleonRule::SetStrength(E_HOW_TO_WIN::BACK_JACK, 3);
    // With diamonds as trump the diamond jack is the front jack and the heart jack the back one.
    // Index 0 wins only because rank 3 now comes before rank 4.
    Expect({"back above front", D, 2, {Card(H, 11), Card(D, 11)}, 0, E_HOW_TO_WIN::BACK_JACK});
    // Same-2 above the Almighty.
    NapoleonRule::SetStrength(E_HOW_TO_WIN::SAME_2, 1);
    NapoleonRule::SetStrength(E_HOW_TO_WIN::JOKER, 5);
    // All three cards are spades, so Same-2 applies, and the spade 2 at index 2 takes the trick
    // from the Almighty at index 1.
    Expect({"same-2 above almighty",
            H,
            3,
            {Card(S, 4), Card(S, 1), Card(S, 2)},
            2,
            E_HOW_TO_WIN::SAME_2});
}

// The club queen wins as the highest card of the lead suit. Expect also demands an empty error
// log, so the unused Joker must not upset the search through the ways.
TEST_F(TrickJudgementTest, WithoutTheJokerInTheDeckNothingChanges) {
    NapoleonRule::SetUSE_JOKER(false);
    Expect({"plain lead", H, 3, {Card(C, 4), Card(C, 12)}, 1, E_HOW_TO_WIN::LEAD});
}

// Shows the failure path when no rank leads to a way of winning: the result is -1 and the way
// becomes NUM.
TEST_F(TrickJudgementTest, BrokenStrengthOrderIsReported) {
    NapoleonRule::SetTRUMP_SUIT(E_SUIT::SPADE);
    for (int i = 0; i < NapoleonRule::HOW_TO_WIN_NUM; ++i) {
        // Giving every way the same far-off rank means that each rank looked up in turn finds
        // nothing.
        NapoleonRule::SetStrength(static_cast<E_HOW_TO_WIN>(i), 9);
    }
    platform::LogCapture capture;
    // Starts from a real way, so finding NUM afterwards proves that the failure path wrote it.
    E_HOW_TO_WIN way = E_HOW_TO_WIN::LEAD;
    EXPECT_EQ(NapoleonRule::JudgeTrickWinner(1, {Card(H, 4)}, way), -1);
    EXPECT_EQ(way, E_HOW_TO_WIN::NUM);
    const auto errors = capture.Errors();
    // Eight ranks with two lines each make 16, and the closing line makes 17, so adding a way of
    // winning changes this number. The check is fatal because the lines below index into the list.
    ASSERT_EQ(errors.size(), 17u);  // per rank: no way, NUM skipped; then the final line
    EXPECT_EQ(errors[0], "ここに来てはならない");
    EXPECT_EQ(errors[1], "NUMは無効");
    EXPECT_EQ(errors.back(), "ここに来てはならない");
}

// No card means no lead suit to read, so the judgement has to stop before touching the first
// element. It answers as for a broken order, with -1 and NUM, but logs its own message.
TEST_F(TrickJudgementTest, EmptyTrickIsReportedNotRead) {
    platform::LogCapture capture;
    E_HOW_TO_WIN way = E_HOW_TO_WIN::LEAD;
    EXPECT_EQ(NapoleonRule::JudgeTrickWinner(1, std::vector<int32_t>{}, way), -1);
    EXPECT_EQ(way, E_HOW_TO_WIN::NUM);
    EXPECT_TRUE(capture.HasError("カードが一枚も出されていない"));
}

TEST_F(TrickJudgementTest, ExhaustiveTwoCardTricksAgreeWithTheStrengthOrder) {
    // Without the Joker, the Yoromeki and Same-2, a two-card trick goes to the card that the
    // static order puts first, except that a card which neither follows the lead nor is a
    // trump or named card never wins.
    NapoleonRule::SetUSE_SAME_2(E_SAME_2::NONE);
    // Both orders of each pair are played, so each card gets to lead against the other: 4 trumps ×
    // 52 × 51 = 10,608 tricks.
    for (const E_SUIT trump : {S, H, D, C}) {
        NapoleonRule::SetTRUMP_SUIT(trump);
        for (int32_t a = 0; a < 52; ++a) {
            for (int32_t b = 0; b < 52; ++b) {
                // A deck holds each card once. Comparing a card with itself would also give 0,
                // which the line for byOrder would read as a win for the second card.
                if (a == b) {
                    continue;
                }
                E_HOW_TO_WIN way = E_HOW_TO_WIN::NUM;
                const int winner = NapoleonRule::JudgeTrickWinner(1, {a, b}, way);
                // A negative result means that the first card is stronger. A tie, as between the 9
                // of spades and the 9 of clubs under a heart trump, gives 1 here, but expected
                // then falls back to the lead.
                const int byOrder = NapoleonRule::SortByStrength(a, b) < 0 ? 0 : 1;
                const bool special = NapoleonRule::IsNamedCard(a) || NapoleonRule::IsNamedCard(b);
                const bool anyTrump = Trump::IsSuit(trump, a) || Trump::IsSuit(trump, b);
                const bool follows = Trump::GetSuit(a) == Trump::GetSuit(b);
                // With hearts as trump, a spade 5 led against a diamond king keeps the trick: the
                // king ranks higher in the static order but neither follows, trumps nor is a named
                // card.
                const int expected = (special || anyTrump || follows) ? byOrder : 0;
                // Stops at the first mismatch, as one wrong rule could otherwise print thousands
                // of failures.
                ASSERT_EQ(winner, expected) << a << " vs " << b << " trump " << NameOf(trump);
            }
        }
    }
}

// A hand that can follow is cut down to the lead suit plus the Joker, while a hand that cannot is
// returned whole. The Joker does not count as following: a hand of Joker and heart ace stays fully
// playable against a spade lead. Results keep the order of the hand.
TEST_F(TrickJudgementTest, LegalPlays) {
    const std::vector<int32_t> hand = {Card(S, 4), JOKER, Card(H, 1)};
    EXPECT_EQ(NapoleonRule::GetEnableUseList(S, hand), (std::vector<int32_t>{Card(S, 4), JOKER}));
    EXPECT_EQ(NapoleonRule::GetEnableUseList(D, hand), hand);
    const std::vector<int32_t> noSpade = {JOKER, Card(H, 1)};
    EXPECT_EQ(NapoleonRule::GetEnableUseList(S, noSpade), noSpade);
    const std::vector<int32_t> mixed = {Card(C, 2), Card(H, 3), Card(C, 13), Card(D, 9)};
    EXPECT_EQ(NapoleonRule::GetEnableUseList(C, mixed),
              (std::vector<int32_t>{Card(C, 2), Card(C, 13)}));
    EXPECT_TRUE(NapoleonRule::HasCardofLeadingSuit(H, hand));
    EXPECT_FALSE(NapoleonRule::HasCardofLeadingSuit(C, hand));
    EXPECT_EQ(NapoleonRule::GetEnableUseList(S, {}), std::vector<int32_t>{});
}

// The answer is the printed number, not a strength, so an ace beats the king yet comes back as 1.
// Zero means that the suit is absent, since no suited card has that number.
TEST_F(TrickJudgementTest, BigNumberInSuit) {
    EXPECT_EQ(NapoleonRule::GetBigCardNumberInSameSuit(H, {Card(H, 5), Card(S, 1), Card(H, 12)}),
              12);
    EXPECT_EQ(NapoleonRule::GetBigCardNumberInSameSuit(H, {Card(H, 5), Card(H, 1), Card(H, 13)}),
              1);
    EXPECT_EQ(NapoleonRule::GetBigCardNumberInSameSuit(D, {Card(H, 5), JOKER}), 0);
}

// Point cards are the ace and 10 to king, five in each suit, so the count must reach 4 × 5 = 20.
// The loop includes identifier 52 to show that the Joker scores nothing.
TEST_F(TrickJudgementTest, PictureCards) {
    int count = 0;
    for (int32_t id = 0; id <= 52; ++id) {
        const int n = Trump::GetNumber(id);
        const bool expected = !Trump::IsJoker(id) && (n == 1 || n >= 10);
        EXPECT_EQ(NapoleonRule::IsPointCard(id), expected) << id;
        count += NapoleonRule::IsPointCard(id) ? 1 : 0;
    }
    EXPECT_EQ(count, NapoleonRule::NUMBER_OF_POINT);
    EXPECT_EQ(NapoleonRule::GetPointCardList({Card(C, 10), JOKER, Card(H, 9), Card(S, 1)}),
              (std::vector<int32_t>{Card(C, 10), Card(S, 1)}));
}

TEST_F(TrickJudgementTest, StaticStrengthOrder) {
    NapoleonRule::SetTRUMP_SUIT(H);
    std::vector<int32_t> cards = {Card(C, 2),  Card(H, 2), Card(D, 11), JOKER,       Card(H, 11),
                                  Card(S, 13), Card(H, 1), Card(S, 1),  Card(H, 12), Card(C, 1)};
    // The three-way result becomes the less-than test that the sort needs. With hearts as trump
    // the named cards come first, then the trumps from the ace down, then the plain cards by
    // number with the ace high.
    std::stable_sort(cards.begin(), cards.end(),
                     [](int32_t x, int32_t y) { return NapoleonRule::SortByStrength(x, y) < 0; });
    EXPECT_EQ(cards,
              (std::vector<int32_t>{Card(S, 1), JOKER, Card(H, 11), Card(D, 11), Card(H, 1),
                                    Card(H, 12), Card(H, 2), Card(C, 1), Card(S, 13), Card(C, 2)}));
    // Among plain cards the suit does not break a tie, so equal numbers compare as 0.
    EXPECT_EQ(NapoleonRule::SortByStrength(Card(S, 9), Card(C, 9)), 0);
    EXPECT_EQ(NapoleonRule::SortByStrength(Card(S, 9), Card(S, 9)), 0);
    EXPECT_EQ(NapoleonRule::SortByStrength(Card(C, 9), Card(C, 10)), 1);
    EXPECT_EQ(NapoleonRule::SortByStrength(Card(H, 3), Card(S, 1)), 1);
}

// The number decides with the ace high, and between equal numbers the tested pairs go to the suit
// that comes first in the identifiers, spade over heart and diamond over club. The Joker loses to
// even a 2. An empty list also gives the Joker, so callers that must tell the two apart have to
// check for emptiness first.
TEST_F(TrickJudgementTest, NumberStrongestCard) {
    EXPECT_EQ(NapoleonRule::GetNumberStrongestCardID({Card(H, 1), Card(S, 1), Card(C, 13)}),
              Card(S, 1));
    EXPECT_EQ(NapoleonRule::GetNumberStrongestCardID({Card(C, 13), Card(D, 13), Card(H, 12)}),
              Card(D, 13));
    EXPECT_EQ(NapoleonRule::GetNumberStrongestCardID({Card(C, 2), JOKER}), Card(C, 2));
    EXPECT_EQ(NapoleonRule::GetNumberStrongestCardID({JOKER}), JOKER);
    EXPECT_EQ(NapoleonRule::GetNumberStrongestCardID({}), JOKER);
}

// The number is compared first, so 14 hearts beats 13 spades, and the suit only settles equal
// numbers. The leading flag takes no part, as the two 16-club declarations differ in it and still
// compare equal.
TEST_F(TrickJudgementTest, DeclarationOrder) {
    const S_Declare h14(true, H, 14), s13(true, S, 13), d15(true, D, 15), h15(true, H, 15);
    const S_Declare c16(true, C, 16), c16pass(false, C, 16);
    EXPECT_EQ(NapoleonRule::CompareDeclareStrength(h14, s13), 1);
    EXPECT_EQ(NapoleonRule::CompareDeclareStrength(s13, h14), -1);
    EXPECT_EQ(NapoleonRule::CompareDeclareStrength(d15, h15), -1);
    EXPECT_EQ(NapoleonRule::CompareDeclareStrength(h15, d15), 1);
    EXPECT_EQ(NapoleonRule::CompareDeclareStrength(c16, c16), 0);
    EXPECT_EQ(NapoleonRule::CompareDeclareStrength(c16, c16pass), 0);
    // A fresh declaration (suit NUM) is weaker than any suit at the same number.
    NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(13);
    EXPECT_EQ(NapoleonRule::CompareDeclareStrength(S_Declare(), S_Declare(true, C, 13)), -1);
}

}  // namespace
