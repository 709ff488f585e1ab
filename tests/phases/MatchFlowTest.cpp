/*
 * Plays one whole match and checks that its statistics, result data, win or lose sound and way out
 * of the table agree with the final game state.
 */
#include <gtest/gtest.h>

#include "phases/GC_EndGame.h"
#include "phases/GC_Result.h"
#include "phases/PhaseFixture.h"

namespace {

class MatchFlowTest : public PhaseFixture {};

TEST_F(MatchFlowTest, FinishedMatchWritesTheStatisticsOnceAndGoesToTheResult) {
    platform::Random::Seed(7);
    StartMatch();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_Left, std::vector<std::string>{"Result"});
    EXPECT_EQ(GameLog().PLAY_COUNT(), 1);
    EXPECT_EQ(EventCount("GC_EndGame_SetResultSceneParameter"), 1);
    const GameInfo& info = Info();
    EXPECT_EQ(info.GetOldTrickInfos().size(), 10u);
    const ResultData& result = VariableManager::instance().resultData;
    EXPECT_EQ(result.m_eMyPlayer, info.m_eMyPlayer);
    EXPECT_EQ(result.m_bNapoleonForceWin, info.IsNapoleonForceWin());
    // The points of both sides and the point cards the Napoleon discarded make 20 together: with
    // two such cards discarded, the sides share 18.
    EXPECT_EQ(result.m_nNapoleonForcePoints + result.m_nAlliedForcePoints,
              20 - static_cast<int>(NapoleonRule::GetPointCardList(
                                        *info.GetPlayer(info.m_eNapoleonPlayer)->m_DiscardCards)
                                        .size()));
    // The file looked for follows the result, so the wrong jingle would count as 0.
    EXPECT_EQ(Played(result.IsPlayerWin() ? "/win" : "/lose"), 1);

    // Nothing more is counted while the table stays.
    m_Driver.StepSeconds(5.0);
    EXPECT_EQ(GameLog().PLAY_COUNT(), 1);
    EXPECT_TRUE(m_Log.Errors().empty()) << m_Log.Errors().front();
}

}  // namespace
