/*
 * Checks the tutorial at two levels: the explanation texts looked up by id, and courses played
 * through the match phases. A course test picks a mode, starts a match on the fixture and advances
 * it until a wanted phase is active or the course ends, then reads the match state, the widgets or
 * the tutorial record. Fixture data such as the list of left scenes outlives a course, so tests
 * clear it between courses.
 */
#include <gtest/gtest.h>

#include "phases/GC_Dealing.h"
#include "phases/PhaseFixture.h"
#include "table/UI_Card.h"
#include "table/UI_InputCard.h"
#include "tutorial/TutorialManager.h"

namespace {

using E_MODE = VariableManager::E_TUTORIAL_MODE;
using E_EXPLAIN = TutorialManager::E_EXPLAIN;

TEST(TutorialMessageTest, ExplanationsHaveTheirTextsInOrder) {
    EXPECT_EQ(TutorialManager::GetTutorialMessage(E_EXPLAIN::SUMMARY_GOAL).size(), 4u);
    EXPECT_EQ(TutorialManager::GetTutorialMessage(E_EXPLAIN::TEST_PLAY_SELECT_CARD).size(), 2u);
    EXPECT_EQ(TutorialManager::GetTutorialMessage(E_EXPLAIN::SPECIAL_JOKER).size(), 12u);
    EXPECT_EQ(TutorialManager::GetTutorialMessage(E_EXPLAIN::SUMMARY_GOAL).front(),
              "\"ナポレオン\"は絵札（各スートのA、K、Q、J、10）の計20枚を取り合うゲームです。");
    EXPECT_EQ(TutorialManager::GetTutorialMessage(E_EXPLAIN::CARD_STRENGTH_SPECIAL)[2],
              "1.オールマイティ\n2.正ジャック\n3.裏ジャック");
    for (E_EXPLAIN eID :
         {E_EXPLAIN::SUMMARY_WINLOSE, E_EXPLAIN::CARD_STRENGTH_SPECIAL, E_EXPLAIN::DECLARE_END,
          E_EXPLAIN::ADJUTANT_END, E_EXPLAIN::SPECIAL_SAME2_END, E_EXPLAIN::SPECIAL_JOKER_END}) {
        EXPECT_EQ(TutorialManager::GetTutorialMessage(eID).back(),
                  "これでこのチュートリアルは終了です。")
            << NameOf(eID);
    }
    // The exchange's last words are its own.
    EXPECT_EQ(TutorialManager::GetTutorialMessage(E_EXPLAIN::SELECT_CARD_END).back(),
              "今回はチュートリアルなので、カード交換のみで終了です。");
}

TEST(TutorialMessageTest, AnIdOutsideTheTableGivesNothing) {
    platform::LogCapture capture;
    EXPECT_TRUE(TutorialManager::GetTutorialMessage(E_EXPLAIN::NUM).empty());
    EXPECT_TRUE(TutorialManager::GetTutorialMessage(static_cast<E_EXPLAIN>(-1)).empty());
    EXPECT_TRUE(capture.HasError("NUMは範囲外"));
    EXPECT_TRUE(capture.HasError("-1は範囲外"));
}

class TutorialCourseTest : public PhaseFixture {
protected:
    // Stores the mode before the guide and the match start, because it is shared state and must
    // already name the new course by then.
    void StartCourse(E_MODE eMode) {
        VariableManager::instance().m_eTutorialMode = eMode;
        TutorialManager::InstallGuide();
        StartMatch();
    }
};

TEST_F(TutorialCourseTest, TheDeckIsFixedAndTheUsersHandIsShownInDisplayOrder) {
    const std::vector<int32_t> deck = GC_Dealing::GetTutorialDeck();
    ASSERT_EQ(deck.size(), 53u);
    // Sorting a copy and comparing it with 0 to 52 shows that each id occurs exactly once: a
    // second 7, for example, would land at index 8 and fail.
    std::vector<int32_t> sorted = deck;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < 53; ++i) {
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    }
    for (E_MODE eMode : {E_MODE::SUMMARY, E_MODE::TEST_PLAY}) {
        m_Left.clear();
        StartCourse(eMode);
        ASSERT_TRUE(RunUntil([this] { return Active<GC_Declaration>() != nullptr; }, false));
        EXPECT_EQ(Info().m_eMyPlayer, Player::E_PLAYER::DEALER);
        // Joker, Club J, Spade 2, 8, 9, 10, J, Q, K, A.
        const std::vector<int32_t> expected = {52, 49, 1, 7, 8, 9, 10, 11, 12, 0};
        // Ids run through the suits in steps of 13, so 49 is 3 * 13 + 10, the eleventh Club, and 0
        // is the Spade A. The ace stands last because the list follows display order, not id
        // order.
        EXPECT_EQ(Info().GetMyPlayer()->GetCurrentHand(), expected);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const UI_InputCard* card = Widgets().m_UI_Input->GetInputCard(static_cast<int32_t>(i));
            EXPECT_TRUE(card->IsFront());
            EXPECT_EQ(card->GetShownSpriteName(), UI_Card::GetCardSpriteName(expected[i]));
        }
        EXPECT_EQ(Info().m_RestCards, (std::vector<int32_t>{2, 41, 40}));
    }
}

TEST_F(TutorialCourseTest, AutomaticCoursesDiscardTheRestCardsAndTheUserPlaysAlone) {
    StartCourse(E_MODE::SUMMARY);
    ASSERT_TRUE(RunUntil([this] { return Active<GC_Trick>() != nullptr; }));
    const Player& mine = *Info().GetMyPlayer();
    EXPECT_EQ(Info().m_eNapoleonPlayer, Player::E_PLAYER::DEALER);
    EXPECT_EQ(Info().m_NapoleonDeclare.SUIT(), Trump::E_SUIT::SPADE);
    EXPECT_EQ(Info().m_NapoleonDeclare.NUMBER(), 13);
    EXPECT_EQ(Info().GetDeclareLogNumber(), 5);
    // Card 0 is the Spade A, which the user was dealt. Naming it as the adjutant card therefore
    // makes the user adjutant as well as Napoleon, and the role and adjutant checks below rest on
    // this.
    EXPECT_EQ(Info().m_nAdjutantCardID, 0);
    ASSERT_TRUE(mine.m_DiscardCards.has_value());
    EXPECT_EQ(*mine.m_DiscardCards, (std::vector<int32_t>{2, 41, 40}));
    EXPECT_EQ(mine.m_eRole, NapoleonRule::E_ROLE::NAPOLEON_AND_ADJUTANT);
    EXPECT_EQ(Info().m_eAdjutantPlayer, Player::E_PLAYER::DEALER);
}

TEST_F(TutorialCourseTest, EveryCourseEndsOnItsResultScreenWithItsClearFlagAndNoStatistics) {
    m_bUserDeclares = true;
    for (int32_t n = 0; n < static_cast<int32_t>(E_MODE::NUM); ++n) {
        const auto eMode = static_cast<E_MODE>(n);
        m_Left.clear();
        StartCourse(eMode);
        ASSERT_TRUE(RunToEnd()) << NameOf(eMode);
        // The whole list is compared, so a course must leave for exactly one scene, and an entry
        // kept from the previous course would fail here.
        EXPECT_EQ(m_Left, std::vector<std::string>{"TutorialResult"}) << NameOf(eMode);
        EXPECT_TRUE(TutorialRecord().IsCleared(eMode)) << NameOf(eMode);
        // Courses run in enum order on one record, so after course 2 the flags from 3 upward must
        // still be unset.
        for (int32_t later = n + 1; later < static_cast<int32_t>(E_MODE::NUM); ++later) {
            EXPECT_FALSE(TutorialRecord().IsCleared(static_cast<E_MODE>(later)));
        }
    }
    EXPECT_EQ(GameLog().PLAY_COUNT(), 0);
    EXPECT_EQ(EventCount("GC_EndGame_SetResultSceneParameter"), 0);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty error list.
    EXPECT_TRUE(m_Log.Errors().empty()) << m_Log.Errors().front();
}

TEST_F(TutorialCourseTest, AReplayedCourseDoesNotWriteItsRecordAgain) {
    StartCourse(E_MODE::ADJUTANT);
    ASSERT_TRUE(RunToEnd());
    // The course must already count as cleared here, or the second run would not be a replay.
    ASSERT_TRUE(TutorialRecord().IsCleared(E_MODE::ADJUTANT));
    EXPECT_FALSE(TutorialRecord().m_bChanged);
    m_Left.clear();
    StartCourse(E_MODE::ADJUTANT);
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(TutorialRecord().m_bChanged);
    EXPECT_EQ(m_Left, std::vector<std::string>{"TutorialResult"});
}

}  // namespace
