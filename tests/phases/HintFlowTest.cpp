/*
 * Checks the hints a user can ask for at his four decisions (bid, adjutant card, discards, card to
 * play) and the level at which the computer seats play. The Users... predicates tell when a
 * decision is open, and RunUntil stops on them. AskHint and Strong seed the generator with the
 * same value, so the hint on the screen can be compared with what a newly made strong strategy
 * answers for the same GameInfo. The tests then check that the turn is still open and nothing has
 * been chosen, and only after that act for the user.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ai/StrategyLevel.h"
#include "phases/ComputerLevel.h"
#include "phases/PhaseFixture.h"
#include "platform/engine/Input.h"
#include "table/UI_InputCard.h"
#include "table/UI_MyInfo.h"

namespace {

using E_MODE = VariableManager::E_TUTORIAL_MODE;

constexpr const char* kHintButton = "Canvas/UI_MyInfo/SafeArea/Panel/HintButton";
constexpr uint64_t kHintSeed = 777;

class HintFlowTest : public PhaseFixture {
protected:
    void TearDown() override {
        // The level source is shared by all tests, and one below switches it to the user's
        // setting, so it is pinned to BASIC again.
        ComputerLevel::Fix(E_AI_LEVEL::BASIC);
        PhaseFixture::TearDown();
    }

    // The level of each seat, by seat number.
    std::vector<E_AI_LEVEL> SeatLevels() {
        // Filled by seat number, since the order in which the engine finds the components need not
        // be the seat order.
        std::vector<E_AI_LEVEL> levels(5, E_AI_LEVEL::BASIC);
        for (PlayerSeat* seat : m_Driver.engine().FindComponents<PlayerSeat>(true)) {
            levels[static_cast<std::size_t>(seat->GetPlayer().m_ePlayer)] = seat->Level();
        }
        return levels;
    }
    std::size_t Mine() const { return static_cast<std::size_t>(Info().m_eMyPlayer); }

    bool HintShown() { return m_Driver.IsActive(kHintButton); }
    // The waiting state alone is not enough: the user's own wait must not have ended and the
    // picker must be open. The null test comes first because another phase may be running.
    bool UsersBid() {
        GC_Declaration* phase = Active<GC_Declaration>();
        return phase != nullptr && phase->PHASE() == GC_Declaration::E_PHASE::eWaiting &&
               !phase->m_bMyPlayerWaitEnd && Widgets().m_UI_Declare->node().activeInHierarchy();
    }
    bool UsersAdjutant() { return Widgets().m_UI_SelectAdjutantCard->node().activeInHierarchy(); }
    bool UsersDiscards() {
        GC_SelectNapoleonHand* phase = Active<GC_SelectNapoleonHand>();
        // A click on a card has an effect only once a listener is attached, so the turn counts as
        // open only from then on.
        return phase != nullptr && phase->m_bWaiting &&
               Widgets().m_UI_Input->m_ClickCardEvent.ListenerCount() > 0;
    }
    bool UsersCard() {
        GC_Trick* phase = Active<GC_Trick>();
        return phase != nullptr && phase->PHASE() == GC_Trick::E_PHASE::Waiting &&
               phase->m_bEnableClick;
    }

    // Asks for the hint (the button, or the key H) with the generator at a known state.
    void AskHint(bool bKey) {
        // Seeded directly before the request, so that whatever the strategy draws can be repeated
        // by Strong.
        platform::Random::Seed(kHintSeed);
        if (bKey) {
            m_Driver.PressKey(platform::Key::H);
            m_Driver.StepFrames(1);
        } else {
            // A failed ASSERT leaves only this function and not the calling test, which goes on
            // and fails at its own checks.
            ASSERT_TRUE(m_Driver.Tap(kHintButton));
        }
    }
    // The strong level's own answer from the same state of the generator.
    StrategySet Strong() {
        // Ask the returned strategy at once and before the user acts: another draw, or a change in
        // the match, would make its answer differ from the hint.
        platform::Random::Seed(kHintSeed);
        return MakeStrategies(E_AI_LEVEL::STRONG);
    }
    // The cards framed in the hand.
    std::vector<int32_t> HintedCards(const std::vector<int32_t>& hand) {
        // The indices are positions in the hand on the screen, so the caller has to pass that very
        // list. An index past its end is dropped, which then shows up as a missing card in the
        // comparison.
        std::vector<int32_t> cards;
        for (int32_t index : Widgets().m_UI_Input->HintIndices()) {
            if (index < static_cast<int32_t>(hand.size())) {
                cards.push_back(hand[static_cast<std::size_t>(index)]);
            }
        }
        return cards;
    }
};

TEST_F(HintFlowTest, ComputerSeatsTakeTheLevelOfTheSettingOnlyWhereTheProgramFollowsIt) {
    struct Case {
        const char* what;
        bool bFollow;
        E_MODE eTutorial;
        E_AI_LEVEL eSetting;
        E_AI_LEVEL eComputers;
    };
    const Case cases[] = {
        {"program, つよい", true, E_MODE::NUM, E_AI_LEVEL::STRONG, E_AI_LEVEL::STRONG},
        {"program, ふつう", true, E_MODE::NUM, E_AI_LEVEL::BASIC, E_AI_LEVEL::BASIC},
        {"simulator, つよい", false, E_MODE::NUM, E_AI_LEVEL::STRONG, E_AI_LEVEL::BASIC},
        {"tutorial, つよい", true, E_MODE::TEST_PLAY, E_AI_LEVEL::STRONG, E_AI_LEVEL::BASIC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bFollow) {
            ComputerLevel::FollowSetting();
        } else {
            ComputerLevel::Fix(E_AI_LEVEL::BASIC);
        }
        // Mode and setting are in place before StartMatch, and the match counter goes back to 0
        // because all cases run in one fixture.
        VariableManager::instance().m_eTutorialMode = c.eTutorial;
        VariableManager::instance().m_nCountPerGame = 0;
        User().SetAI_LEVEL(c.eSetting);
        platform::Random::Seed(61);
        StartMatch();
        ASSERT_TRUE(RunUntil([this] { return Active<GC_Declaration>() != nullptr; }));
        const std::vector<E_AI_LEVEL> levels = SeatLevels();
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // The user's own seat stays BASIC whatever the setting says. Only the first row
            // expects STRONG for the others: a fixed level and the tutorial both override the
            // setting.
            EXPECT_EQ(levels[i], i == Mine() ? E_AI_LEVEL::BASIC : c.eComputers) << i;
        }
    }
}

TEST_F(HintFlowTest, TheTutorialHasNoHint) {
    VariableManager::instance().m_eTutorialMode = E_MODE::TEST_PLAY;
    // The user has to win the bidding, or the adjutant and discard turns would never be his and
    // the set would stay short of four.
    m_bUserDeclares = true;
    platform::Random::Seed(44);
    StartMatch();
    // Collects the kinds of turn that came up. Without it the test could pass simply because the
    // user never had a decision to make.
    std::set<std::string> turns;
    ASSERT_TRUE(RunUntil([&] {
        if (UsersBid()) {
            turns.insert("bid");
        } else if (UsersAdjutant()) {
            turns.insert("adjutant");
        } else if (UsersDiscards()) {
            turns.insert("discards");
        } else if (UsersCard()) {
            turns.insert("card");
        }
        EXPECT_FALSE(HintShown());
        if (UsersCard()) {  // the key does nothing either
            m_Driver.PressKey(platform::Key::H);
        }
        // Runs until the table is left, so the checks above are repeated throughout the whole
        // match.
        return !m_Left.empty();
    }));
    EXPECT_EQ(turns.size(), 4u);
    EXPECT_TRUE(Widgets().m_UI_Input->HintIndices().empty());
}

TEST_F(HintFlowTest, BidHintIsSetInThePickerWithoutDeclaring) {
    for (bool bKey : {false, true}) {
        SCOPED_TRACE(bKey ? "key H" : "button");
        m_Left.clear();
        platform::Random::Seed(bKey ? 71 : 72);
        StartMatch();
        EXPECT_FALSE(HintShown());
        ASSERT_TRUE(RunUntil([this] { return UsersBid(); }));
        ASSERT_TRUE(HintShown());
        // Seats before the user may have bid already, so the log is compared with its length at
        // this moment and not with 0.
        const int nLog = Info().GetDeclareLogNumber();
        AskHint(bKey);
        m_Driver.StepFrames(1);
        // Asked after the hint but about the same match, which works only because a hint changes
        // nothing in Info().
        const S_Declare expected = Strong().m_Declare->ThinkDeclare(*Info().GetMyPlayer(), Info());
        const UI_Declare& picker = *Widgets().m_UI_Declare;
        if (expected.m_bDeclare) {
            EXPECT_EQ(picker.GetSelectedSuit(), expected.SUIT());
            EXPECT_EQ(picker.GetSelectedNumber(), expected.NUMBER());
            EXPECT_TRUE(picker.IsDeclareHint());
        } else {
            EXPECT_TRUE(picker.IsPassHint());
        }
        // Still the user's turn: nothing declared, the picker open.
        EXPECT_TRUE(UsersBid());
        EXPECT_EQ(Info().GetDeclareLogNumber(), nLog);
        // When a bid is compulsory a pass would be refused and the turn would not end, so the
        // hinted bid is declared instead.
        if (Info().IsMustDeclare()) {
            Widgets().m_UI_Declare->ClickDeclare();
        } else {
            Widgets().m_UI_Declare->ClickPass();
        }
        m_Driver.StepFrames(1);
        EXPECT_FALSE(HintShown());
    }
}

TEST_F(HintFlowTest, AdjutantAndDiscardHintsAreShownNotChosen) {
    m_bUserDeclares = true;  // outbids everybody, so the user becomes the Napoleon
    platform::Random::Seed(81);
    StartMatch();
    // Reaching the tricks also stops the run, so if another seat became the Napoleon the next line
    // reports it at once.
    ASSERT_TRUE(RunUntil([this] { return UsersAdjutant() || Active<GC_Trick>() != nullptr; }));
    ASSERT_TRUE(UsersAdjutant()) << "the user is not the Napoleon";
    ASSERT_TRUE(HintShown());
    // The hint may move only the selection in the picker. The card stored in Info() has to stay as
    // it is until ClickDecide.
    const int32_t before = Info().m_nAdjutantCardID;
    AskHint(true);
    const int32_t expected =
        Strong().m_SelectAdjutant->ThinkSelectCard(*Info().GetMyPlayer(), Info());
    EXPECT_EQ(Widgets().m_UI_SelectAdjutantCard->GetSelectedCardID(), expected);
    EXPECT_EQ(Info().m_nAdjutantCardID, before);
    EXPECT_TRUE(UsersAdjutant());
    Widgets().m_UI_SelectAdjutantCard->ClickDecide();
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(Info().m_nAdjutantCardID, expected);

    ASSERT_TRUE(RunUntil([this] { return UsersDiscards(); }, false));
    ASSERT_TRUE(HintShown());
    AskHint(false);
    const Player& mine = *Info().GetMyPlayer();
    std::vector<int32_t> discards = Strong().m_SelectHand->ThinkDiscardCards(mine, Info());
    // The indices refer to the list the phase offers for discarding, so m_SelectHand is passed
    // here and not the player's hand. Both lists are sorted because only the choice of cards
    // matters, not its order.
    std::vector<int32_t> shown = HintedCards(Active<GC_SelectNapoleonHand>()->m_SelectHand);
    std::sort(discards.begin(), discards.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, discards);
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(NapoleonRule::REST_CARD_NUM()));
    EXPECT_TRUE(Active<GC_SelectNapoleonHand>()->m_SelectedDiscardCards.empty());
    // No card is picked yet, so there is nothing to confirm and the button stays hidden.
    EXPECT_FALSE(Widgets().m_UI_OK_Button->node().activeInHierarchy());
    EXPECT_TRUE(UsersDiscards());
}

TEST_F(HintFlowTest, CardHintFramesTheStrategysCardAndLeavesTheTurnToTheUser) {
    for (bool bKey : {true, false}) {
        SCOPED_TRACE(bKey ? "key H" : "button");
        m_Left.clear();
        platform::Random::Seed(bKey ? 91 : 92);
        StartMatch();
        ASSERT_TRUE(RunUntil([this] {
            // With a single playable card any strategy would give the same answer, so the test
            // waits for a turn with a real choice.
            return UsersCard() && Info().GetMyPlayer()->GetEnableUseCards().size() > 1;
        }));
        ASSERT_TRUE(HintShown());
        GC_Trick& phase = *Active<GC_Trick>();
        const std::vector<int32_t> hand = Info().GetMyPlayer()->GetCurrentHand();
        // Kept from before the hint, like the hand, to show that framing a card neither recolours
        // the first card nor changes the hand.
        const platform::Color tint = Widgets().m_UI_Input->GetInputCard(0)->GetColor();
        AskHint(bKey);
        const int32_t expected = Strong().m_UseCard->ThinkUseCard(*Info().GetMyPlayer(), Info());
        EXPECT_EQ(HintedCards(hand), std::vector<int32_t>{expected});
        EXPECT_TRUE(UsersCard());
        EXPECT_EQ(phase.m_nSelectedCardID, Trump::INVALID_ID);
        EXPECT_EQ(Info().GetMyPlayer()->GetCurrentHand(), hand);
        EXPECT_EQ(Widgets().m_UI_Input->GetInputCard(0)->GetColor(), tint);

        // Playing a card ends the hint with the turn.
        ActForUser();
        m_Driver.StepFrames(1);
        EXPECT_FALSE(HintShown());
        EXPECT_TRUE(Widgets().m_UI_Input->HintIndices().empty());
    }
}

}  // namespace
