/*
 * Plays real matches on the headless table and checks the view that shows the previous trick while
 * the L key or a press on the pile is held. Each test seeds the random source, starts a match and
 * lets the fixture play the user's seat until the wanted turn. On the way RunToUsersTurn keeps the
 * winning way the centre caption announced, so the view's result line can be compared with it
 * later. Input is changed first and then at least one frame is stepped, because the checks look at
 * what that frame made of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phases/PhaseFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "table/UI_Card.h"
#include "table/UI_CenterInfo.h"
#include "table/UI_FieldCard.h"
#include "table/UI_FieldCards.h"
#include "table/UI_LastTrick.h"

namespace {

using E_PHASE = GC_Trick::E_PHASE;
constexpr auto kL = platform::Key::L;

class LastTrickFlowTest : public PhaseFixture {
protected:
    GC_Trick* Phase() const { return Active<GC_Trick>(); }
    // False also while no trick phase is active, so it can serve as a run condition from the deal
    // onwards.
    bool UsersTurnInTrick(int nTrick) const {
        const GC_Trick* phase = Phase();
        return phase != nullptr && phase->PHASE() == E_PHASE::Waiting && phase->m_bEnableClick &&
               Info().GetWhatTrick() == nTrick;
    }
    // Shown() asks for the view while it is hidden too, hence the true passed to the search;
    // front() needs the scene to hold one.
    UI_LastTrick& View() { return *m_Driver.engine().FindComponents<UI_LastTrick>(true).front(); }
    bool Shown() { return View().node().activeInHierarchy(); }
    // A press on the pile where no panel or hand row lies over it in either layout.
    void PressPile() {
        UI_FieldCard* slot =
            Widgets().m_UI_FieldCards->GetFieldCard(UI_FieldCards::E_FIELD_CARD::LEFT_TOP);
        m_Driver.PointerDown(slot->rect().ScreenCenter());
    }
    // Runs to the user's turn in a trick, noting the way each trick was won as the centre
    // caption announced it.
    bool RunToUsersTurn(int nTrick) {
        // The condition is looked at before the fixture acts for the user, so the run stops with
        // the card of this trick still unplayed. It also stops when the table is left, which
        // returns true as well: callers must check m_Left before relying on the turn.
        return RunUntil([this, nTrick] {
            const GC_Trick* phase = Phase();
            UI_CenterInfo& center = *Widgets().m_UI_CenterInfo;
            if (phase != nullptr && phase->PHASE() == E_PHASE::EndTrick &&
                center.node().activeInHierarchy()) {
                // Overwritten at each trick's end, so at the user's turn in trick 2 it holds the
                // way trick 1 was won.
                m_strLastWay = center.GetText()->text();
            }
            return UsersTurnInTrick(nTrick) || !m_Left.empty();
        });
    }
    std::string m_strLastWay;
};

TEST_F(LastTrickFlowTest, HoldingLOrThePileShowsThePreviousTrickUntilReleased) {
    platform::Random::Seed(51);
    StartMatch();
    ASSERT_TRUE(RunToUsersTurn(2));
    ASSERT_TRUE(m_Left.empty());
    EXPECT_FALSE(Shown());
    // A copy, compared at the end to show that looking back played no card.
    const std::vector<int32_t> hand = Info().GetMyPlayer()->GetCurrentHand();

    m_Driver.HoldKey(kL);
    m_Driver.StepFrames(1);
    ASSERT_TRUE(Shown());
    // The five cards of trick 1, each at the place of the seat that played it.
    ASSERT_EQ(Info().GetOldTrickInfos().size(), 1u);
    const S_TrickInfo& trick = Info().GetOldTrickInfos().front();
    for (int i = 0; i < 5; ++i) {
        // Cards() is in playing order, so card i belongs to the seat i places after the leader,
        // and AdjustGap turns that seat into its place on the screen. With i = 2 it is the third
        // card played, two seats after the leader.
        const Player::E_PLAYER eSeat = Player::GetNNextPlayer(trick.m_eCurrentTrickLeader, i);
        const int nDisplay = Info().AdjustGap(eSeat);
        EXPECT_EQ(View().GetCard(nDisplay)->m_strFrontSpriteName,
                  UI_Card::GetCardSpriteName(trick.Cards()[static_cast<std::size_t>(i)]));
        const std::string name = View().GetName(nDisplay)->text();
        // An empty name would pass the next check, since an empty string is a prefix of every
        // name.
        EXPECT_FALSE(name.empty());
        // The view may show a shortened name: it only has to be the beginning of the full one.
        EXPECT_EQ(Phase()->GetPlayerName(eSeat).rfind(name, 0), 0u) << name;
    }
    // The winner is the seat that leads now; the way is the one the table announced.
    const int nWinner = Info().AdjustGap(Info().m_sCurrentTrickInfo.m_eCurrentTrickLeader);
    EXPECT_EQ(View().GetFrame()->rect().anchoredPosition,
              View().GetCard(nWinner)->rect().anchoredPosition);
    ASSERT_FALSE(m_strLastWay.empty());
    EXPECT_EQ(View().GetResult()->text(),
              View().GetName(nWinner)->text() + "が「" + m_strLastWay + "」で勝った");

    m_Driver.StepFrames(30);
    EXPECT_TRUE(Shown());
    m_Driver.ReleaseKey(kL);
    m_Driver.StepFrames(1);
    EXPECT_FALSE(Shown());

    // The key is up by now, so only the press on the pile can bring the view back.
    PressPile();
    m_Driver.StepFrames(1);
    EXPECT_TRUE(Shown());
    m_Driver.StepFrames(30);
    EXPECT_TRUE(Shown());
    m_Driver.Release();
    m_Driver.StepFrames(1);
    EXPECT_FALSE(Shown());

    // Looking played nothing and moved the turn nowhere.
    EXPECT_TRUE(UsersTurnInTrick(2));
    EXPECT_EQ(Info().GetMyPlayer()->GetCurrentHand(), hand);
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(LastTrickFlowTest, HeldThroughTheEndOfATrickTheViewMakesWayForItAndThenShowsIt) {
    platform::Random::Seed(52);
    StartMatch();
    ASSERT_TRUE(RunToUsersTurn(2));
    // The key stays down from here to the last lines; the fixture still plays the user's card, as
    // it clicks the hand widget directly.
    m_Driver.HoldKey(kL);
    ASSERT_TRUE(RunUntil([this] { return Phase()->PHASE() == E_PHASE::EndTrick; }));
    m_Driver.StepFrames(1);
    EXPECT_FALSE(Shown());  // the trick's own cards are on the table
    ASSERT_TRUE(RunUntil([this] { return Phase()->PHASE() == E_PHASE::NextTrick; }));
    m_Driver.StepFrames(1);
    ASSERT_TRUE(Shown());
    // The trick just ended is already in the list, so the view must show trick 2 and no longer
    // trick 1.
    ASSERT_EQ(Info().GetOldTrickInfos().size(), 2u);
    // Place 0 is the user's own, and the user's last used card is still the one played in trick 2.
    EXPECT_EQ(View().GetCard(0)->m_strFrontSpriteName,
              UI_Card::GetCardSpriteName(Info().GetMyPlayer()->GetLastUsedCard()));
    m_Driver.ReleaseKey(kL);
    m_Driver.StepFrames(1);
    EXPECT_FALSE(Shown());
}

TEST_F(LastTrickFlowTest, NothingToLookAtInTheFirstTrickNorInATutorial) {
    struct Case {
        const char* what;
        VariableManager::E_TUTORIAL_MODE eMode;
        int nTrick;
    };
    // NUM stands for a match outside the tutorial. The tutorial case goes on to trick 3, where
    // earlier tricks exist, so only the mode can keep the view away.
    const Case cases[] = {
        {"first trick", VariableManager::E_TUTORIAL_MODE::NUM, 1},
        {"tutorial", VariableManager::E_TUTORIAL_MODE::TEST_PLAY, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An entry left here would end RunToUsersTurn at once.
        m_Left.clear();
        VariableManager::instance().m_eTutorialMode = c.eMode;
        m_bUserDeclares = c.eMode != VariableManager::E_TUTORIAL_MODE::NUM;
        platform::Random::Seed(53);
        StartMatch();
        ASSERT_TRUE(RunToUsersTurn(c.nTrick));
        ASSERT_TRUE(m_Left.empty());
        m_Driver.HoldKey(kL);
        PressPile();
        m_Driver.StepFrames(3);
        EXPECT_FALSE(Shown());
        // Both inputs are let go before the next case starts its own match.
        m_Driver.Release();
        m_Driver.ReleaseKey(kL);
        m_Driver.StepFrames(1);
    }
}

TEST_F(LastTrickFlowTest, LookingBackAllTheTimePlaysTheSameMatch) {
    // Returns the tricks by value, so the first match's list survives the table being loaded again
    // for the second. Both runs use the same seed, which leaves the looking as the only difference
    // between them.
    auto play = [this](bool bLook) {
        m_Left.clear();
        platform::Random::Seed(54);
        StartMatch();
        if (bLook) {
            m_Driver.HoldKey(kL);
        }
        EXPECT_TRUE(RunUntil([&] {
            // From the user's first turn on the pointer stays down on the pile too (the
            // user's plays here go to the hand directly, not through the pointer).
            if (bLook && UsersTurnInTrick(Info().GetWhatTrick()) &&
                !platform::Input::PointerHeld()) {
                PressPile();
            }
            return !m_Left.empty();
        }));
        m_Driver.Release();
        m_Driver.ReleaseKey(kL);
        m_Driver.StepFrames(1);
        return Info().GetOldTrickInfos();
    };
    const std::vector<S_TrickInfo> plain = play(false);
    const std::vector<S_TrickInfo> looked = play(true);
    ASSERT_EQ(plain.size(), 10u);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(looked.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_TRUE(plain[i].IsSame(looked[i])) << i;
    }
}

}  // namespace
