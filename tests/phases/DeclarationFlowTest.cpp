/*
 * Runs the bidding phase inside real matches and checks its outcomes: a deal that five seats pass
 * and that is dealt again, a forced first bid, the panel text after the bidding, and the refusal
 * of a bid that is not higher. The tests seed the generator before StartMatch and swap the
 * computer strategies after it, then step with RunUntil until the wanted phase or phase state is
 * active. Match data is read through Info(), while the match counter lives in VariableManager and
 * so carries over a re-deal.
 */
#include <gtest/gtest.h>

#include <memory>

#include "phases/GC_Dealing.h"
#include "phases/PhaseFixture.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {

// A seat that never declares.
class PassAlways : public AI_Declare {
public:
    // A default-built S_Declare is the pass. It still takes an entry in the declare log, so five
    // of them give a log of 5 and no Napoleon.
    S_Declare ThinkDeclare(const Player&, const GameInfo&) override { return S_Declare(); }
};

class DeclarationFlowTest : public PhaseFixture {
protected:
    // Works on the PlayerSeat components found in the engine, so call it after StartMatch. Each
    // player gets a strategy object of its own.
    void EveryComputerPasses() {
        for (PlayerSeat* seat : m_Driver.engine().FindComponents<PlayerSeat>(true)) {
            seat->GetPlayer().m_AI_Declare = std::make_unique<PassAlways>();
        }
    }
    // A seed whose first random draw seats the user at DEALER.
    static uint64_t SeedForDealerSeat() {
        // Tries 1, 2, 3 and so on, with no upper limit. The search leaves the generator one draw
        // past the seed, so the caller has to seed again with the returned value before
        // StartMatch.
        for (uint64_t seed = 1;; ++seed) {
            platform::Random::Seed(seed);
            if (platform::Random::Range(0, 5) == 0) {
                return seed;
            }
        }
    }
};

TEST_F(DeclarationFlowTest, FivePassesRedealWithTheSameRulesAndCountTheNewMatch) {
    platform::Random::Seed(3);
    User().SetUSE_JOKER(true);
    User().SetUSE_YOROMEKI(true);
    StartMatch();
    EveryComputerPasses();
    m_bAcceptRedeal = false;
    ASSERT_TRUE(RunUntil([this] {
        GC_Declaration* phase = Active<GC_Declaration>();
        // Active gives null while another phase runs, so the pointer is tested before the state is
        // read.
        return phase != nullptr && phase->PHASE() == GC_Declaration::E_PHASE::eReset_Wait;
    }));
    UI_OK_Button& box = *Widgets().m_UI_OK_Button;
    EXPECT_TRUE(box.node().activeInHierarchy());
    EXPECT_EQ(box.GetText()->text(), "宣言がされなかったので、\nカードを配り直します");
    EXPECT_EQ(Info().GetDeclareLogNumber(), 5);
    // Still 1: showing the notice does not begin the next match, only confirming it does.
    EXPECT_EQ(VariableManager::instance().m_nCountPerGame, 1);

    // The user changes his settings meanwhile: the re-dealt match keeps the loaded rules.
    User().SetUSE_JOKER(false);
    User().SetUSE_YOROMEKI(false);
    EXPECT_EQ(m_nRedeals, 0);
    // The handler runs inside Invoke, so m_nRedeals goes from 0 to 1 before a frame is stepped.
    // The raised counter and the emptied log are read two frames later.
    box.GetClickYesEvent().Invoke();
    EXPECT_EQ(m_nRedeals, 1);  // the re-deal leaves the table the shared way
    m_Driver.StepFrames(2);
    EXPECT_EQ(VariableManager::instance().m_nCountPerGame, 2);
    EXPECT_EQ(Info().GetDeclareLogNumber(), 0);
    m_bUserDeclares = true;
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(NapoleonRule::USE_JOKER());
    EXPECT_TRUE(NapoleonRule::YOROMEKI());
    EXPECT_EQ(VariableManager::instance().m_nCountPerGame, 2);
    // Only the match that was played to the end is in the statistics.
    EXPECT_EQ(GameLog().PLAY_COUNT(), 1);
    EXPECT_EQ(m_Left, std::vector<std::string>{"Result"});
}

TEST_F(DeclarationFlowTest, EnterConfirmsTheRedealNotice) {
    platform::Random::Seed(4);
    StartMatch();
    EveryComputerPasses();
    m_bAcceptRedeal = false;
    ASSERT_TRUE(RunUntil([this] {
        GC_Declaration* phase = Active<GC_Declaration>();
        return phase != nullptr && phase->PHASE() == GC_Declaration::E_PHASE::eReset_Wait;
    }));
    // With no control focused, Enter cannot reach the button through the focus, so the notice
    // itself has to react to the key.
    platform::Selectable::ClearFocus();
    m_Driver.PressKey(platform::Key::Enter);
    m_Driver.StepFrames(2);
    EXPECT_EQ(m_nRedeals, 1);
    EXPECT_EQ(VariableManager::instance().m_nCountPerGame, 2);
    EXPECT_EQ(Info().GetDeclareLogNumber(), 0);
}

TEST_F(DeclarationFlowTest, FirstMustForbidsTheFirstPass) {
    User().SetUSE_DECLARE_ALL_PASS(NapoleonRule::E_DECLARE_ALL_PASS::FirstMust);
    // The dealer bids first, so a user in that seat meets an empty log, which is the case
    // FirstMust is about.
    platform::Random::Seed(SeedForDealerSeat());
    StartMatch();
    EveryComputerPasses();
    ASSERT_TRUE(RunUntil(
        [this] {
            GC_Declaration* phase = Active<GC_Declaration>();
            return phase != nullptr && phase->PHASE() == GC_Declaration::E_PHASE::eWaiting;
        },
        false));
    ASSERT_EQ(Info().m_eMyPlayer, Player::E_PLAYER::DEALER);
    UI_Declare& picker = *Widgets().m_UI_Declare;
    EXPECT_TRUE(picker.node().activeInHierarchy());
    EXPECT_TRUE(picker.mustDeclare);
    EXPECT_FALSE(picker.GetPassButton()->activeSelf());
    // Even a pass that reaches the phase is refused.
    Active<GC_Declaration>()->CallPass();
    // A refused pass adds no log entry and leaves the picker open, so the turn stays with the
    // user.
    EXPECT_EQ(Info().GetDeclareLogNumber(), 0);
    EXPECT_TRUE(picker.node().activeInHierarchy());

    // The user declares, the others pass: the user is the Napoleon, nothing is re-dealt.
    ASSERT_TRUE(RunUntil([this] { return Active<GC_SelectAdjutantCard>() != nullptr; }));
    EXPECT_EQ(Info().m_eNapoleonPlayer, Player::E_PLAYER::DEALER);
    // One bid by the user and four passes.
    EXPECT_EQ(Info().GetDeclareLogNumber(), 5);
    EXPECT_EQ(VariableManager::instance().m_nCountPerGame, 1);
}

TEST_F(DeclarationFlowTest, NapoleonPanelAndExplanationShowTheContract) {
    platform::Random::Seed(11);
    StartMatch();
    ASSERT_TRUE(RunUntil([this] { return Active<GC_SelectAdjutantCard>() != nullptr; }));
    const GameInfo& info = Info();
    // NUM stands for no seat. The test must stop here in that case, because the value is used
    // below to look up a player.
    ASSERT_NE(info.m_eNapoleonPlayer, Player::E_PLAYER::NUM);
    EXPECT_EQ(NapoleonRule::TRUMP_SUIT(), info.m_NapoleonDeclare.SUIT());
    EXPECT_EQ(info.GetPlayer(info.m_eNapoleonPlayer)->m_eRole, NapoleonRule::E_ROLE::NAPOLEON);
    const platform::Text* bar =
        m_Driver.Find("Canvas/UI_Explain/SafeArea/Panel/Text")->GetComponent<platform::Text>();
    EXPECT_EQ(bar->text(), Trump::GetColorSuitString(info.m_NapoleonDeclare.SUIT()) +
                               std::to_string(info.m_NapoleonDeclare.NUMBER()) + "枚");
}

TEST_F(DeclarationFlowTest, RefusesADeclarationThatIsNotStronger) {
    platform::Random::Seed(5);
    StartMatch();
    ASSERT_TRUE(RunUntil([this] { return Active<GC_Declaration>() != nullptr; }, false));
    GC_Declaration& phase = *Active<GC_Declaration>();
    // The bid is booked for the seat in m_eOperator, so setting it by hand lets two seats bid
    // without stepping frames.
    phase.m_eOperator = Player::E_PLAYER::DEALER;
    EXPECT_TRUE(phase.NapoleonDeclare(Trump::E_SUIT::HEART, 14));
    phase.m_eOperator = Player::E_PLAYER::PLAYER1;
    // At the same number the suit decides, and Diamond 14 does not beat Heart 14; the refusal
    // leaves DEALER as the last declarer. Diamond 15 then wins by its number, and Spade 15 beats
    // Diamond 15 by suit alone.
    EXPECT_FALSE(phase.NapoleonDeclare(Trump::E_SUIT::DIAMOND, 14));
    EXPECT_EQ(phase.m_eLastDeclarePlayer, Player::E_PLAYER::DEALER);
    EXPECT_TRUE(phase.NapoleonDeclare(Trump::E_SUIT::DIAMOND, 15));
    EXPECT_EQ(phase.m_eLastDeclarePlayer, Player::E_PLAYER::PLAYER1);
    EXPECT_TRUE(phase.NapoleonDeclare(Trump::E_SUIT::SPADE, 15));
}

}  // namespace
