/*
 * Covers the rule settings held as static state in NapoleonRule and the questions answered from
 * them. A typical test changes settings through the setters, then reads back values, card ids or
 * display texts, so it depends on the state RuleFixture leaves at the start. Values outside an
 * enum's real range are expected to log an error and return a fallback, and LogCapture collects
 * those errors in order. Tables of cases drive the checks where many inputs share one rule.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/core/Log.h"
#include "rules/NapoleonRule.h"
#include "rules/RuleFixture.h"
#include "rules/Seat.h"

namespace {

using E_SUIT = Trump::E_SUIT;
using E_HOW_TO_WIN = NapoleonRule::E_HOW_TO_WIN;
using E_SAME_2 = NapoleonRule::E_SAME_2;
using E_ROLE = NapoleonRule::E_ROLE;
using E_DECLARE_ALL_PASS = NapoleonRule::E_DECLARE_ALL_PASS;

using NapoleonRuleSettingsTest = RuleFixture;

TEST_F(NapoleonRuleSettingsTest, LeastDeclareNumberIsClamped) {
    // Pairs of the value set and the value read. The allowed range is 11 to 13, probed on both
    // sides of each end: 10 becomes 11 and 14 becomes 13.
    const std::pair<int, int> cases[] = {{-5, 11}, {10, 11}, {11, 11}, {12, 12},
                                         {13, 13}, {14, 13}, {20, 13}};
    for (const auto& [set, read] : cases) {
        NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(set);
        EXPECT_EQ(NapoleonRule::LEAST_DECLARE_CARD_NUMBER(), read) << set;
    }
}

TEST_F(NapoleonRuleSettingsTest, JokerOffClearsJokerRequestForGood) {
    NapoleonRule::SetREQUIRE_JOKER(true);
    // Switching the Joker off also drops the request for it, as there is no card left to ask for.
    // Switching it back on does not bring the request back, so the caller has to set it again.
    NapoleonRule::SetUSE_JOKER(false);
    EXPECT_FALSE(NapoleonRule::REQUIRE_JOKER());
    EXPECT_EQ(NapoleonRule::CARD_NUM(), 52);
    // Fifty cards are dealt either way: 52 - 2 without the Joker and 53 - 3 with it.
    EXPECT_EQ(NapoleonRule::REST_CARD_NUM(), 2);
    EXPECT_EQ(NapoleonRule::GetCards().size(), 52u);
    // Ids run from 0, so the last plain card is 51; the Joker, when used, is added behind it as
    // 52.
    EXPECT_EQ(NapoleonRule::GetCards().back(), 51);

    NapoleonRule::SetUSE_JOKER(true);
    EXPECT_FALSE(NapoleonRule::REQUIRE_JOKER());
    EXPECT_EQ(NapoleonRule::CARD_NUM(), 53);
    EXPECT_EQ(NapoleonRule::REST_CARD_NUM(), 3);
    EXPECT_EQ(NapoleonRule::GetCards().back(), 52);
}

TEST_F(NapoleonRuleSettingsTest, DefaultRuleRestoresEverythingButTheTrump) {
    // Settings are moved off their defaults first, so that the checks below cannot pass merely
    // because nothing changed.
    NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(11);
    NapoleonRule::SetUSE_JOKER(false);
    NapoleonRule::SetYOROMEKI(true);
    NapoleonRule::SetUSE_SAME_2(E_SAME_2::NONE);
    NapoleonRule::SetDECLARE_ALL_PASS(E_DECLARE_ALL_PASS::FirstMust);
    NapoleonRule::SetStrength(E_HOW_TO_WIN::ALMIGHTY, 2);
    NapoleonRule::SetStrength(E_HOW_TO_WIN::JOKER, 1);
    NapoleonRule::SetTRUMP_SUIT(E_SUIT::DIAMOND);

    NapoleonRule::DefaultRule();
    EXPECT_EQ(NapoleonRule::LEAST_DECLARE_CARD_NUMBER(), 13);
    EXPECT_TRUE(NapoleonRule::USE_JOKER());
    EXPECT_FALSE(NapoleonRule::REQUIRE_JOKER());
    EXPECT_FALSE(NapoleonRule::YOROMEKI());
    EXPECT_EQ(NapoleonRule::USE_SAME_2(), E_SAME_2::FROM_TRICK_1);
    EXPECT_EQ(NapoleonRule::DECLARE_ALL_PASS(), E_DECLARE_ALL_PASS::Reset);
    for (int i = 0; i < NapoleonRule::HOW_TO_WIN_NUM; ++i) {
        // By default the strength of a way equals its own enum value, which also undoes the swap
        // of 1 and 2 made above.
        EXPECT_EQ(NapoleonRule::GetStrength(static_cast<E_HOW_TO_WIN>(i)), i);
    }
    // The trump is not part of the restored rules: it stays diamond until it is set again.
    EXPECT_EQ(NapoleonRule::TRUMP_SUIT(), E_SUIT::DIAMOND);
}

// One strength table: order[i] is the rank given to the way with enum value i, and a lower rank is
// stronger. correct tells whether IsStrengthCorrect should accept it.
struct StrengthCase {
    const char* name;
    std::array<int, 8> order;
    bool correct;
};

TEST_F(NapoleonRuleSettingsTest, OnlyTheFiveMiddleRanksMayBePermuted) {
    // Ranks 0, 6 and 7 are fixed to yoromeki, trump and lead; 1 to 5 may be shuffled among the
    // five ways between. "Repeated rank" uses 1 twice and leaves out 2, and "trump moved into the
    // middle" gives trump the 5 and the way before it the 6.
    const StrengthCase cases[] = {
        {"identity", {0, 1, 2, 3, 4, 5, 6, 7}, true},
        {"joker above almighty", {0, 2, 1, 3, 4, 5, 6, 7}, true},
        {"reversed middle", {0, 5, 4, 3, 2, 1, 6, 7}, true},
        {"yoromeki moved", {1, 0, 2, 3, 4, 5, 6, 7}, false},
        {"repeated rank", {0, 1, 1, 3, 4, 5, 6, 7}, false},
        {"trump moved into the middle", {0, 1, 2, 3, 4, 6, 5, 7}, false},
        {"lead and trump swapped", {0, 1, 2, 3, 4, 5, 7, 6}, false},
        {"middle rank out of range", {0, 1, 2, 3, 4, 8, 6, 7}, false},
    };
    for (const auto& c : cases) {
        // All eight ranks are written for each case, so nothing carries over from the one before.
        // SetStrength stores a bad order without complaint; the judgement is left to
        // IsStrengthCorrect.
        for (int i = 0; i < 8; ++i) {
            NapoleonRule::SetStrength(static_cast<E_HOW_TO_WIN>(i), c.order[i]);
        }
        EXPECT_EQ(NapoleonRule::IsStrengthCorrect(), c.correct) << c.name;
    }
}

TEST_F(NapoleonRuleSettingsTest, WhatIsStrengthFindsTheWayOfARank) {
    // Both halves of the swap are needed: after the first call alone, rank 2 belongs to two ways
    // and rank 1 to none, so the reverse lookup would have no clear answer.
    NapoleonRule::SetStrength(E_HOW_TO_WIN::ALMIGHTY, 2);
    NapoleonRule::SetStrength(E_HOW_TO_WIN::JOKER, 1);
    EXPECT_EQ(NapoleonRule::WhatIsStrength(1), E_HOW_TO_WIN::JOKER);
    EXPECT_EQ(NapoleonRule::WhatIsStrength(2), E_HOW_TO_WIN::ALMIGHTY);
    EXPECT_EQ(NapoleonRule::WhatIsStrength(7), E_HOW_TO_WIN::LEAD);

    platform::LogCapture capture;
    // Eight ways use ranks 0 to 7, so 8 finds nothing: the result is NUM and an error is logged.
    EXPECT_EQ(NapoleonRule::WhatIsStrength(8), E_HOW_TO_WIN::NUM);
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"ここに来てはならない"});
}

TEST_F(NapoleonRuleSettingsTest, StrengthOfAValueOutsideTheWaysIsRefused) {
    platform::LogCapture capture;
    NapoleonRule::SetStrength(E_HOW_TO_WIN::NUM, 3);
    EXPECT_EQ(NapoleonRule::GetStrength(E_HOW_TO_WIN::NUM), -1);
    // The setter and the getter each log once, in that order. The refused call has left the real
    // ranks untouched, as the next check shows.
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"NUMは無効", "NUMは無効"}));
    EXPECT_TRUE(NapoleonRule::IsStrengthCorrect());
}

TEST_F(NapoleonRuleSettingsTest, ChangeableListAndAvailability) {
    // These are the five ways whose rank may change, listed in enum order; yoromeki, trump and
    // lead are left out because their ranks are fixed.
    EXPECT_EQ(NapoleonRule::GetChangeableStrengthList(),
              (std::vector<E_HOW_TO_WIN>{E_HOW_TO_WIN::ALMIGHTY, E_HOW_TO_WIN::JOKER,
                                         E_HOW_TO_WIN::FRONT_JACK, E_HOW_TO_WIN::BACK_JACK,
                                         E_HOW_TO_WIN::SAME_2}));
    EXPECT_FALSE(NapoleonRule::IsAvailableWin(E_HOW_TO_WIN::YOROMEKI));
    EXPECT_TRUE(NapoleonRule::IsAvailableWin(E_HOW_TO_WIN::JOKER));
    EXPECT_TRUE(NapoleonRule::IsAvailableWin(E_HOW_TO_WIN::SAME_2));
    // Each of these three settings governs one way, so the answers flip: yoromeki becomes
    // available, Joker and same 2 stop being so.
    NapoleonRule::SetYOROMEKI(true);
    NapoleonRule::SetUSE_JOKER(false);
    NapoleonRule::SetUSE_SAME_2(E_SAME_2::NONE);
    EXPECT_TRUE(NapoleonRule::IsAvailableWin(E_HOW_TO_WIN::YOROMEKI));
    EXPECT_FALSE(NapoleonRule::IsAvailableWin(E_HOW_TO_WIN::JOKER));
    EXPECT_FALSE(NapoleonRule::IsAvailableWin(E_HOW_TO_WIN::SAME_2));
    // The remaining ways have no switch here and stay available after the changes above.
    for (auto way : {E_HOW_TO_WIN::ALMIGHTY, E_HOW_TO_WIN::FRONT_JACK, E_HOW_TO_WIN::BACK_JACK,
                     E_HOW_TO_WIN::TRUMP, E_HOW_TO_WIN::LEAD}) {
        EXPECT_TRUE(NapoleonRule::IsAvailableWin(way)) << NameOf(way);
    }

    platform::LogCapture capture;
    // An invalid way logs an error but still answers true, so callers cannot use the result to
    // test whether a value is valid.
    EXPECT_TRUE(NapoleonRule::IsAvailableWin(E_HOW_TO_WIN::NUM));
    EXPECT_TRUE(capture.HasError("NUMは無効"));
}

TEST_F(NapoleonRuleSettingsTest, SameTwoTricks) {
    NapoleonRule::SetUSE_SAME_2(E_SAME_2::FROM_TRICK_2);
    // Tricks are numbered from 1. FROM_TRICK_2 leaves out only the first, FROM_TRICK_1 takes that
    // in too, and NONE refuses whichever trick is asked about.
    EXPECT_FALSE(NapoleonRule::IsSame2EnabledTrick(1));
    EXPECT_TRUE(NapoleonRule::IsSame2EnabledTrick(2));
    EXPECT_TRUE(NapoleonRule::IsSame2EnabledTrick(10));
    NapoleonRule::SetUSE_SAME_2(E_SAME_2::FROM_TRICK_1);
    EXPECT_TRUE(NapoleonRule::IsSame2EnabledTrick(1));
    NapoleonRule::SetUSE_SAME_2(E_SAME_2::NONE);
    EXPECT_FALSE(NapoleonRule::IsSame2EnabledTrick(5));
}

// Expected card ids of the front and back jack for one trump suit.
struct JackCase {
    E_SUIT trump;
    int32_t front;
    int32_t back;
};

TEST_F(NapoleonRuleSettingsTest, FrontAndBackJackFollowTheTrump) {
    // A jack is at suit * 13 + 10, giving 10, 23, 36 and 49 for spade, heart, diamond and club.
    // The front jack is the trump's own; the back jack is the other of the same colour, so spade
    // pairs with club and heart with diamond.
    const JackCase cases[] = {{E_SUIT::SPADE, 10, 49},
                              {E_SUIT::HEART, 23, 36},
                              {E_SUIT::DIAMOND, 36, 23},
                              {E_SUIT::CLUB, 49, 10}};
    for (const auto& c : cases) {
        NapoleonRule::SetTRUMP_SUIT(c.trump);
        EXPECT_EQ(NapoleonRule::GetFrontJack(), c.front);
        EXPECT_EQ(NapoleonRule::GetBackJack(), c.back);
        EXPECT_TRUE(NapoleonRule::IsNamedCard(c.front));
        EXPECT_TRUE(NapoleonRule::IsNamedCard(c.back));
        // Id 0, the almighty card, is named whatever the trump. The Joker (52) and the yoromeki
        // queen (24, which is 13 + 11) are not counted as named cards, although other rules treat
        // them specially.
        EXPECT_TRUE(NapoleonRule::IsNamedCard(0));
        EXPECT_FALSE(NapoleonRule::IsNamedCard(52));
        EXPECT_FALSE(NapoleonRule::IsNamedCard(24));
    }
    EXPECT_EQ(NapoleonRule::GetAlmighty(), 0);
    EXPECT_EQ(NapoleonRule::GetYoromekiQueen(), 24);
    EXPECT_EQ(NapoleonRule::GetRequireJoker(), 41);
}

TEST_F(NapoleonRuleSettingsTest, WithoutTrumpTheJacksMatchNoCard) {
    platform::LogCapture capture;
    EXPECT_FALSE(Trump::IsValidID(NapoleonRule::GetFrontJack()));
    // Asking for the front jack without a trump is silent, while asking for the back jack logs an
    // error. The capture is therefore read between the two calls as well as after them.
    EXPECT_TRUE(capture.Errors().empty());
    EXPECT_FALSE(Trump::IsValidID(NapoleonRule::GetBackJack()));
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"NUMは不正"});
    // With no jacks to match, the almighty card is the only named one left among all 53 ids.
    for (int32_t id = 0; id <= 52; ++id) {
        EXPECT_EQ(NapoleonRule::IsNamedCard(id), id == 0) << id;
    }
}

TEST_F(NapoleonRuleSettingsTest, WayToWinTexts) {
    const std::pair<E_HOW_TO_WIN, const char*> cases[] = {
        {E_HOW_TO_WIN::YOROMEKI, "よろめき"},    {E_HOW_TO_WIN::ALMIGHTY, "オールマイティ"},
        {E_HOW_TO_WIN::JOKER, "Joker"},          {E_HOW_TO_WIN::FRONT_JACK, "正ジャック"},
        {E_HOW_TO_WIN::BACK_JACK, "裏ジャック"}, {E_HOW_TO_WIN::SAME_2, "セイム2"},
        {E_HOW_TO_WIN::TRUMP, "切り札"},         {E_HOW_TO_WIN::LEAD, "台札のスート"},
    };
    for (const auto& [way, text] : cases) {
        EXPECT_EQ(NapoleonRule::GetHowtoWin(way), text);
        // The second text function differs from the first for the Joker alone, where it speaks of
        // the Joker as the lead card.
        EXPECT_EQ(NapoleonRule::GetHowtoWin2(way),
                  way == E_HOW_TO_WIN::JOKER ? std::string("台札のJoker") : std::string(text));
    }
    platform::LogCapture capture;
    EXPECT_EQ(NapoleonRule::GetHowtoWin(E_HOW_TO_WIN::NUM), "");
    EXPECT_EQ(NapoleonRule::GetHowtoWin(static_cast<E_HOW_TO_WIN>(-1)), "");
    // The message starts with the enum name, or with the plain number when the value has no name,
    // as for -1.
    EXPECT_EQ(capture.Errors(),
              (std::vector<std::string>{"NUMここにきてはいけない", "-1ここにきてはいけない"}));
}

TEST_F(NapoleonRuleSettingsTest, RoleAndSpecialCardTexts) {
    // The list holds the four real roles, without the closing NUM.
    EXPECT_EQ(NapoleonRule::GetAllRole(),
              (std::vector<E_ROLE>{E_ROLE::NAPOLEON, E_ROLE::ADJUTANT,
                                   E_ROLE::NAPOLEON_AND_ADJUTANT, E_ROLE::ALLIED_FORCES}));
    EXPECT_EQ(NapoleonRule::GetRoleName(E_ROLE::NAPOLEON), "ナポレオン");
    EXPECT_EQ(NapoleonRule::GetRoleName(E_ROLE::ADJUTANT), "副官");
    EXPECT_EQ(NapoleonRule::GetRoleName(E_ROLE::NAPOLEON_AND_ADJUTANT), "ナポレオン+副官");
    EXPECT_EQ(NapoleonRule::GetRoleName(E_ROLE::ALLIED_FORCES), "連合軍");
    {
        // Scoped so that the capture covers only the deliberate bad lookup.
        platform::LogCapture capture;
        EXPECT_EQ(NapoleonRule::GetRoleName(E_ROLE::NUM), "");
        EXPECT_TRUE(capture.HasError("NUMは無効"));
    }

    // The names of the jacks depend on the trump: with heart, 23 is the front jack and 36 the back
    // one.
    NapoleonRule::SetTRUMP_SUIT(E_SUIT::HEART);
    EXPECT_EQ(NapoleonRule::GetSpecialCardName(0), "オールマイティ");
    EXPECT_EQ(NapoleonRule::GetSpecialCardName(52), "Joker");
    EXPECT_EQ(NapoleonRule::GetSpecialCardName(23), "正ジャック");
    EXPECT_EQ(NapoleonRule::GetSpecialCardName(36), "裏ジャック");
    EXPECT_EQ(NapoleonRule::GetSpecialCardName(24), "");
}

TEST_F(NapoleonRuleSettingsTest, RuleSummaryTexts) {
    // These functions describe the value passed in, not the current setting, which is why both
    // states can be asked for here without a single setter call.
    EXPECT_EQ(NapoleonRule::GetUIStringLeastDeclareCardNumber(12), "「最小宣言枚数」は12枚");
    EXPECT_EQ(NapoleonRule::GetUIStringYoromeki(true), "「よろめき」が有効");
    EXPECT_EQ(NapoleonRule::GetUIStringYoromeki(false), "「よろめき」が無効");
    EXPECT_EQ(NapoleonRule::GetUIStringUseJoker(true), "「Joker」を使用");
    EXPECT_EQ(NapoleonRule::GetUIStringUseJoker(false), "「Joker」を不使用");
    EXPECT_EQ(NapoleonRule::GetUIStringRequireJoker(true), "「Joker請求」が有効");
    EXPECT_EQ(NapoleonRule::GetUIStringRequireJoker(false), "「Joker請求」が無効");
    EXPECT_EQ(NapoleonRule::GetUIStringUseSame2(E_SAME_2::NONE), "「セイム2」は無効");
    EXPECT_EQ(NapoleonRule::GetUIStringUseSame2(E_SAME_2::FROM_TRICK_1),
              "「セイム2」は1巡目から有効");
    EXPECT_EQ(NapoleonRule::GetUIStringUseSame2(E_SAME_2::FROM_TRICK_2),
              "「セイム2」は2巡目から有効");
    EXPECT_EQ(NapoleonRule::GetUIStringUseDeclareAllPass(E_DECLARE_ALL_PASS::FirstMust),
              "「宣言」で最初のプレイヤーは必須");
    EXPECT_EQ(NapoleonRule::GetUIStringUseDeclareAllPass(E_DECLARE_ALL_PASS::Reset),
              "「宣言」で全員パスしたら配り直す");

    platform::LogCapture capture;
    EXPECT_EQ(NapoleonRule::GetUIStringUseSame2(E_SAME_2::NUM), "");
    EXPECT_EQ(NapoleonRule::GetUIStringUseDeclareAllPass(E_DECLARE_ALL_PASS::NUM), "");
    // Each of the two functions logs the same message once for NUM, so two equal entries are
    // expected.
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"NUMは無効", "NUMは無効"}));
}

// A plain TEST is enough, as NameOf works from the enum value alone. The error messages checked
// above contain these names, so renaming an enumerator changes log texts too.
TEST(NapoleonRuleNames, EnumNames) {
    EXPECT_EQ(NameOf(E_HOW_TO_WIN::FRONT_JACK), "FRONT_JACK");
    EXPECT_EQ(NameOf(E_HOW_TO_WIN::SAME_2), "SAME_2");
    EXPECT_EQ(NameOf(E_ROLE::NAPOLEON_AND_ADJUTANT), "NAPOLEON_AND_ADJUTANT");
    EXPECT_EQ(NameOf(E_SAME_2::FROM_TRICK_2), "FROM_TRICK_2");
    EXPECT_EQ(NameOf(E_DECLARE_ALL_PASS::FirstMust), "FirstMust");
    EXPECT_EQ(NameOf(E_DECLARE_ALL_PASS::Reset), "Reset");
    EXPECT_EQ(NameOf(Seat::PLAYER3), "PLAYER3");
    EXPECT_EQ(NameOf(Seat::NUM), "NUM");
}

}  // namespace
