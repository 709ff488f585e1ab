/*
 * Checks the card numbering that the game rules build on, and the helpers that read suits, numbers
 * and names from it. Identifiers 0 to 51 hold four blocks of thirteen in the order spade, heart,
 * diamond, club, and 52 is the Joker. Tests move between identifiers and faces in both directions,
 * then cover filtering, sorting and shuffling of lists. Bad suits are checked through both the
 * fallback result and the error log.
 */
#include "rules/Trump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

using E_SUIT = Trump::E_SUIT;

// A face and the identifier it must map to. The rows favour the ends of each suit block, where an
// offset wrong by one would land in the neighbouring suit.
struct IdCase {
    E_SUIT suit;
    int number;
    int32_t id;
};

// The identifier is the suit index times 13 plus the number less one, so the club 3 is 39 + 2 =
// 41. Each row is checked forwards and backwards.
TEST(TrumpTest, IdentifiersEncodeSuitAndNumber) {
    const IdCase cases[] = {
        {E_SUIT::SPADE, 1, 0},   {E_SUIT::SPADE, 13, 12},  {E_SUIT::HEART, 1, 13},
        {E_SUIT::HEART, 12, 24}, {E_SUIT::DIAMOND, 1, 26}, {E_SUIT::DIAMOND, 13, 38},
        {E_SUIT::CLUB, 1, 39},   {E_SUIT::CLUB, 3, 41},    {E_SUIT::CLUB, 13, 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Trump::GetID(c.suit, c.number), c.id);
        EXPECT_EQ(Trump::GetSuit(c.id), c.suit);
        EXPECT_EQ(Trump::GetNumber(c.id), c.number);
        EXPECT_TRUE(Trump::IsSuit(c.suit, c.id));
        EXPECT_TRUE(Trump::IsNumber(c.number, c.id));
    }
    // GetID does not check: an undecided suit yields an identifier that matches no card.
    EXPECT_FALSE(Trump::IsValidID(Trump::GetID(E_SUIT::NUM, 11)));
}

// The Joker answers with NUM and 0, values that no suited card has. Code may therefore ask for
// suit or number before testing for the Joker, and number 0 picks it out of a list.
TEST(TrumpTest, JokerHasNoSuitAndNoNumber) {
    const int32_t joker = Trump::GetJokerID();
    EXPECT_EQ(joker, 52);
    EXPECT_TRUE(Trump::IsJoker(joker));
    EXPECT_EQ(Trump::GetSuit(joker), E_SUIT::NUM);
    EXPECT_EQ(Trump::GetNumber(joker), 0);
    EXPECT_FALSE(Trump::IsAce(joker));
    EXPECT_FALSE(Trump::IsJQK(joker));
    EXPECT_TRUE(Trump::IsSuit(E_SUIT::NUM, joker));
    EXPECT_EQ(Trump::GetColorSuitAndNumberName(joker), "Joker");
    const std::vector<int32_t> hand = {3, 52, 16};
    EXPECT_EQ(Trump::GetNumberCardList(0, hand), std::vector<int32_t>{52});
}

TEST(TrumpTest, ValidityAceAndPictureChecks) {
    EXPECT_FALSE(Trump::IsValidID(-1));
    EXPECT_FALSE(Trump::IsValidID(-53));
    EXPECT_FALSE(Trump::IsValidID(53));
    EXPECT_TRUE(Trump::IsValidID(0));
    EXPECT_TRUE(Trump::IsValidID(52));
    for (int32_t id = 0; id < 52; ++id) {
        // Works out the number without the class under test: 24 % 13 + 1 = 12, a queen.
        const int number = id % 13 + 1;
        EXPECT_EQ(Trump::IsAce(id), number == 1) << id;
        EXPECT_EQ(Trump::IsJQK(id), number >= 11) << id;
    }
    // 38 and 39 are the two sides of a block border: 38 / 13 is 2, the diamonds, and 39 / 13 is 3,
    // the clubs.
    EXPECT_EQ(Trump::GetSuit(38), E_SUIT::DIAMOND);
    EXPECT_EQ(Trump::GetSuit(39), E_SUIT::CLUB);
}

TEST(TrumpTest, NumberNames) {
    const std::pair<int, const char*> cases[] = {{1, "A"},  {2, "2"},  {9, "9"}, {10, "10"},
                                                 {11, "J"}, {12, "Q"}, {13, "K"}};
    for (const auto& [number, name] : cases) {
        EXPECT_EQ(Trump::GetNumberName(number), name);
    }
}

// The suit symbol sits inside the colour tag and the number follows it. Identifier 35 lies in the
// diamond block and has number 35 % 13 + 1 = 10, so it ends in two digits.
TEST(TrumpTest, ColouredNames) {
    EXPECT_EQ(Trump::GetColorSuitString(E_SUIT::SPADE), "<color=black>\u2660</color>");
    EXPECT_EQ(Trump::GetColorSuitString(E_SUIT::HEART), "<color=red>\u2665</color>");
    EXPECT_EQ(Trump::GetColorSuitString(E_SUIT::DIAMOND), "<color=red>\u2666</color>");
    EXPECT_EQ(Trump::GetColorSuitString(E_SUIT::CLUB), "<color=black>\u2663</color>");
    EXPECT_EQ(Trump::GetColorSuitAndNumberName(24), "<color=red>\u2665</color>Q");
    EXPECT_EQ(Trump::GetColorSuitAndNumberName(35), "<color=red>\u2666</color>10");
}

// The caller gets an empty text it can still join to others, and the mistake shows only in the
// log.
TEST(TrumpTest, ColouredNameOfNoSuitIsEmptyNotARoleName) {
    platform::LogCapture capture;
    EXPECT_EQ(Trump::GetColorSuitString(E_SUIT::NUM), "");
    EXPECT_TRUE(capture.HasError("NUMは不正"));
}

TEST(TrumpTest, OtherSuitOfSameColour) {
    EXPECT_EQ(Trump::GetOtherSuitSameColor(E_SUIT::SPADE), E_SUIT::CLUB);
    EXPECT_EQ(Trump::GetOtherSuitSameColor(E_SUIT::CLUB), E_SUIT::SPADE);
    EXPECT_EQ(Trump::GetOtherSuitSameColor(E_SUIT::HEART), E_SUIT::DIAMOND);
    EXPECT_EQ(Trump::GetOtherSuitSameColor(E_SUIT::DIAMOND), E_SUIT::HEART);

    // Created after the valid pairs, because the next check compares the whole list of errors.
    platform::LogCapture capture;
    EXPECT_EQ(Trump::GetOtherSuitSameColor(E_SUIT::NUM), E_SUIT::NUM);
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"NUMは不正"});
    // Drops the NUM line so that the next check sees only its own message.
    capture.Clear();
    // A value outside the enum has no name, so the message carries its number, in line with the
    // fallback tested in EnumNames.
    EXPECT_EQ(Trump::GetOtherSuitSameColor(static_cast<E_SUIT>(-1)), E_SUIT::NUM);
    EXPECT_TRUE(capture.HasError("-1は不正"));
}

// The filters keep the order of the hand and do not sort, so club 2 (40) stays ahead of club 1
// (39).
TEST(TrumpTest, ListFiltersKeepListOrder) {
    const std::vector<int32_t> hand = {40, 3, 52, 13, 0, 39, 16};
    EXPECT_EQ(Trump::GetSuitCardList(E_SUIT::CLUB, hand), (std::vector<int32_t>{40, 39}));
    EXPECT_EQ(Trump::GetSuitCardList(E_SUIT::SPADE, hand), (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(Trump::GetSuitCardList(E_SUIT::DIAMOND, hand), std::vector<int32_t>{});
    EXPECT_EQ(Trump::GetNumberCardList(1, hand), (std::vector<int32_t>{13, 0, 39}));
    EXPECT_TRUE(Trump::HasCard(52, hand));
    EXPECT_FALSE(Trump::HasCard(1, hand));
    EXPECT_EQ(Trump::GetAllSuit(),
              (std::vector<E_SUIT>{E_SUIT::SPADE, E_SUIT::HEART, E_SUIT::DIAMOND, E_SUIT::CLUB}));
}

// Numbers are ignored, so cards 0 and 12, both spades, compare as equal. Only a stable sort then
// keeps the earlier order within a suit.
TEST(TrumpTest, SortBySuitComparesSuitsOnly) {
    EXPECT_EQ(Trump::SortBySuit(0, 12), 0);
    EXPECT_EQ(Trump::SortBySuit(12, 13), -1);
    EXPECT_EQ(Trump::SortBySuit(39, 26), 1);
    EXPECT_EQ(Trump::SortBySuit(52, 51), 1);  // the Joker after Club
    EXPECT_EQ(Trump::SortBySuit(52, 52), 0);
    std::vector<int32_t> cards = {52, 40, 14, 2, 30};
    std::stable_sort(cards.begin(), cards.end(),
                     [](int32_t x, int32_t y) { return Trump::SortBySuit(x, y) < 0; });
    EXPECT_EQ(cards, (std::vector<int32_t>{2, 14, 30, 40, 52}));
}

TEST(TrumpTest, ShuffledDeckHoldsEveryCardOnce) {
    for (const bool useJoker : {false, true}) {
        const auto deck = Trump::GetShuffledCards(useJoker);
        // Equal sizes rule out duplicates. Together with the lowest and highest identifier and the
        // expected count, that leaves no room for a missing card.
        const std::set<int32_t> distinct(deck.begin(), deck.end());
        EXPECT_EQ(deck.size(), useJoker ? 53u : 52u);
        EXPECT_EQ(distinct.size(), deck.size());
        EXPECT_EQ(*distinct.begin(), 0);
        EXPECT_EQ(*distinct.rbegin(), useJoker ? 52 : 51);
    }
}

TEST(TrumpTest, ShuffleIsOnePassOverTheWholeDeck) {
    // The deal must follow the shared draw order: position i swaps with Range(0, count).
    platform::Random::Seed(1234);
    const auto deck = Trump::GetShuffledCards(true);
    // Seeding again with the same value replays the same draws, so the hand-written shuffle below
    // sees what the deck saw. An extra draw on either side would break the match.
    platform::Random::Seed(1234);
    std::vector<int32_t> expected(53);
    for (int32_t i = 0; i < 53; ++i) {
        expected[static_cast<std::size_t>(i)] = i;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each step draws from the whole deck, positions already passed included. Drawing only
        // from the rest of the deck would also shuffle, but would deal other cards for the same
        // seed.
        const auto j = static_cast<std::size_t>(platform::Random::Range(0, 53));
        std::swap(expected[i], expected[j]);
    }
    EXPECT_EQ(deck, expected);
}

// Names are the enumerator spellings, and a value without one falls back to its digits, so log
// lines stay readable for bad input.
TEST(TrumpTest, EnumNames) {
    EXPECT_EQ(NameOf(E_SUIT::SPADE), "SPADE");
    EXPECT_EQ(NameOf(E_SUIT::DIAMOND), "DIAMOND");
    EXPECT_EQ(NameOf(E_SUIT::NUM), "NUM");
    EXPECT_EQ(NameOf(static_cast<E_SUIT>(9)), "9");
}

}  // namespace
