/*
 * Drives the user's turns through taps, keys and the menu, and checks what the trick phase, the
 * panels, the sounds and the statistics make of them. The fixture brings the match to the user's
 * turn and stops before playing, then the test makes its own move. Sounds and events are recorded
 * for the whole test, so checks that follow earlier play compare with a count taken just before
 * the tap.
 */
#include <gtest/gtest.h>

#include "phases/PhaseFixture.h"
#include "platform/ui/Text.h"
#include "services/AdBanner.h"
#include "table/UI_CenterInfo.h"
#include "table/UI_InfoBase.h"
#include "table/UI_InputCard.h"
#include "table/UI_Menu.h"
#include "table/UI_MyInfo.h"

namespace {

class TrickFlowTest : public PhaseFixture {
protected:
    // Waiting alone is not enough: the phase must also accept clicks, or a tap would do nothing.
    bool UsersTurn() {
        GC_Trick* phase = Active<GC_Trick>();
        return phase != nullptr && phase->PHASE() == GC_Trick::E_PHASE::Waiting &&
               phase->m_bEnableClick;
    }
    // The path of the hand slot that shows the card at this index.
    static std::string SlotPath(int32_t index) {
        const int32_t column = index % 5;
        return "Canvas/UI_Input/Row" + std::to_string(index / 5) + "/Button" +
               (column == 0 ? std::string() : std::to_string(column));
    }
    std::vector<int32_t> Hand() { return Info().GetMyPlayer()->GetCurrentHand(); }
    bool IsLegal(int32_t id) {
        const std::vector<int32_t> legal = Info().GetMyPlayer()->GetEnableUseCards();
        return std::find(legal.begin(), legal.end(), id) != legal.end();
    }
    // Texts of the seat panels that carry a role mark.
    int PanelsWithRole() {
        int count = 0;
        for (int i = 0; i < 5; ++i) {
            for (platform::Text* text :
                 Widgets().GetInfo(i)->node().GetComponentsInChildren<platform::Text>(true)) {
                if (text->text().find("【") != std::string::npos) {
                    ++count;
                    // A panel counts once, however many of its texts carry the mark.
                    break;
                }
            }
        }
        return count;
    }
};

TEST_F(TrickFlowTest, FirstTapSelectsSecondPlaysAndIllegalCardsAreRefusedWithTheErrorSound) {
    platform::Random::Seed(21);
    StartMatch();
    bool bTested = false;
    while (!bTested) {
        // Looks for a turn with both kinds of card: at least one legal, and fewer legal ones than
        // the hand holds. If the match ends first, the check below reports it.
        ASSERT_TRUE(RunUntil([this] {
            return !m_Left.empty() ||
                   (UsersTurn() && FirstLegalIndex() >= 0 &&
                    Info().GetMyPlayer()->GetEnableUseCards().size() < Hand().size());
        }));
        ASSERT_TRUE(m_Left.empty()) << "no turn with an illegal card";
        GC_Trick& phase = *Active<GC_Trick>();
        const std::vector<int32_t> hand = Hand();
        int32_t illegal = -1;
        std::vector<int32_t> legal;
        // Ends with the last illegal slot and all the legal ones in hand order, so front() and
        // back() differ as soon as two cards are legal.
        for (std::size_t i = 0; i < hand.size(); ++i) {
            if (IsLegal(hand[i])) {
                legal.push_back(static_cast<int32_t>(i));
            } else {
                illegal = static_cast<int32_t>(i);
            }
        }
        const int errors = Played("/error");
        // A refused card makes the error sound, selects nothing and stays in the hand.
        ASSERT_TRUE(m_Driver.Tap(SlotPath(illegal)));
        EXPECT_EQ(Played("/error"), errors + 1);
        EXPECT_EQ(phase.m_nSelectedCardID, Trump::INVALID_ID);
        EXPECT_EQ(Hand().size(), hand.size());

        const int selects = Played("/select");
        ASSERT_TRUE(m_Driver.Tap(SlotPath(legal.front())));
        EXPECT_EQ(phase.m_nSelectedCardID, hand[static_cast<std::size_t>(legal.front())]);
        EXPECT_EQ(Played("/select"), selects + 1);
        EXPECT_EQ(Hand().size(), hand.size());
        // Tapping another legal card moves the selection without playing; with a single legal card
        // there is nothing to move to.
        if (legal.size() > 1) {
            ASSERT_TRUE(m_Driver.Tap(SlotPath(legal.back())));
            EXPECT_EQ(phase.m_nSelectedCardID, hand[static_cast<std::size_t>(legal.back())]);
        }
        // Kept before the deciding tap, to be compared with the card that was really played.
        const int32_t chosen = phase.m_nSelectedCardID;
        const int decides = Played("/decide");
        // The same slot as the tap before, so this is the second tap on the selected card and
        // plays it.
        ASSERT_TRUE(m_Driver.Tap(SlotPath(legal.size() > 1 ? legal.back() : legal.front())));
        EXPECT_EQ(Played("/decide"), decides + 1);
        EXPECT_EQ(Hand().size(), hand.size() - 1);
        EXPECT_EQ(Info().GetMyPlayer()->GetLastUsedCard(), chosen);
        bTested = true;
    }
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(GameLog().PLAY_COUNT(), 1);
}

TEST_F(TrickFlowTest, ArrowKeysWalkTheLegalCardsAndEnterPlays) {
    platform::Random::Seed(22);
    StartMatch();
    ASSERT_TRUE(RunUntil([this] { return UsersTurn(); }));
    GC_Trick& phase = *Active<GC_Trick>();
    const std::vector<int32_t> before = Hand();
    // Nothing is selected before this, so a single arrow press must already land on a legal card.
    m_Driver.PressKey(platform::Key::Right);
    m_Driver.StepFrames(1);
    const int32_t selected = phase.m_nSelectedCardID;
    ASSERT_NE(selected, Trump::INVALID_ID);
    EXPECT_TRUE(IsLegal(selected));
    m_Driver.PressKey(platform::Key::Enter);
    m_Driver.StepFrames(1);
    EXPECT_EQ(Hand().size(), before.size() - 1);
    EXPECT_EQ(Info().GetMyPlayer()->GetLastUsedCard(), selected);
}

TEST_F(TrickFlowTest, PlayingTheAdjutantCardRevealsTheRolesOnThePanels) {
    bool bRevealed = false;
    // Whether the adjutant's card is played at all depends on the deal, so up to ten seeds are
    // tried until one match reveals it. The last check fails if none does.
    for (uint64_t seed = 30; seed < 40 && !bRevealed; ++seed) {
        m_Left.clear();
        platform::Random::Seed(seed);
        StartMatch();
        ASSERT_TRUE(RunUntil([this] { return Active<GC_Trick>() != nullptr; }));
        const int32_t adjutantCard = Info().m_nAdjutantCardID;
        if (Info().m_eAdjutantPlayer == Info().m_eNapoleonPlayer) {
            continue;  // a Napoleon alone has no adjutant to reveal
        }
        EXPECT_EQ(PanelsWithRole(), 1);  // only the Napoleon's mark so far
        // Stops at the reveal, while the caption is still up, or at the end of a match that had
        // none.
        ASSERT_TRUE(RunUntil([this] { return Info().m_bPublicAdjutant || !m_Left.empty(); }));
        if (!Info().m_bPublicAdjutant) {
            continue;
        }
        bRevealed = true;
        EXPECT_TRUE(Trump::HasCard(adjutantCard, Info().GetUsedCardsInAllTrick()));
        // From one marked panel to all five: the reveal settles every seat's role at once.
        EXPECT_EQ(PanelsWithRole(), 5);
        // Sounds add up over all the seeds tried, but the earlier matches revealed nobody, so the
        // count is still 1.
        EXPECT_EQ(Played("/adjutant_appear"), 1);
        const bool bAllied = Info().GetMyPlayer()->m_eRole == NapoleonRule::E_ROLE::ALLIED_FORCES;
        UI_CenterInfo& center = *Widgets().m_UI_CenterInfo;
        EXPECT_TRUE(center.node().activeInHierarchy());
        EXPECT_NE(center.GetText()->text().find("副官判明"), std::string::npos);
        // The caption's colour depends on the user's side: red if the user is with the allied
        // forces, blue otherwise.
        EXPECT_NE(center.GetText()->text().find(bAllied ? "FF0000" : "0000FF"), std::string::npos)
            << center.GetText()->text();
        ASSERT_TRUE(RunToEnd());
    }
    EXPECT_TRUE(bRevealed);
}

TEST_F(TrickFlowTest, LeavingThroughTheMenuAbandonsTheMatchWithoutStatistics) {
    platform::Random::Seed(23);
    StartMatch();
    ASSERT_TRUE(RunUntil([this] { return UsersTurn(); }));
    m_Driver.PressKey(platform::Key::Escape);
    m_Driver.StepFrames(1);
    UI_Menu& menu = *Widgets().m_UI_Menu;
    ASSERT_TRUE(menu.node().activeInHierarchy());
    EXPECT_EQ(EventCount("GC_Trick_ClickMenu"), 1);
    EXPECT_NE(menu.GetNapoleonInfoText()->text().find("切り札は"), std::string::npos);
    EXPECT_NE(menu.GetRuleInfoText()->text().find("「カードの強さ」"), std::string::npos);
    menu.GetClickMenu().Invoke();
    EXPECT_EQ(m_Left, std::vector<std::string>{"Menu"});
    // Time for anything still running to write the statistics; the count must stay 0.
    m_Driver.StepSeconds(1.0);
    EXPECT_EQ(GameLog().PLAY_COUNT(), 0);
}

TEST_F(TrickFlowTest, TheMenuButtonShowsOnlyOnTheUsersTurnAndTheMenuBringsTheBanner) {
    platform::Random::Seed(23);
    StartMatch();
    // Looks the button up anew on every call. A missing node counts as hidden, so the later check
    // that it does show also proves the path right.
    const auto buttonShown = [this] {
        const platform::Node* button = Widgets().m_UI_MyInfo->node().Find("SafeArea/Panel/Button");
        return button != nullptr && button->activeInHierarchy();
    };
    ASSERT_TRUE(RunUntil([this] { return Active<GC_Declaration>() != nullptr; }));
    EXPECT_FALSE(buttonShown()) << "nothing opens the menu while the seats bid";
    // Stops at the first trick phase or at a button shown too early, so an early one is caught at
    // the moment it appears.
    ASSERT_TRUE(RunUntil([&] { return Active<GC_Trick>() != nullptr || buttonShown(); }));
    EXPECT_FALSE(buttonShown()) << "shown before the tricks";

    ASSERT_TRUE(RunUntil([this] { return UsersTurn(); }));
    EXPECT_TRUE(buttonShown());
    AdBanner* banner = Active<AdBanner>();
    ASSERT_NE(banner, nullptr) << "the table has its banner advert";
    EXPECT_FALSE(banner->IsShown());
    m_Driver.PressKey(platform::Key::Escape);
    m_Driver.StepFrames(1);
    UI_Menu& menu = *Widgets().m_UI_Menu;
    ASSERT_TRUE(menu.node().activeInHierarchy());
    EXPECT_TRUE(banner->IsShown());
    menu.CloseMe();
    // The driver's own RunUntil, not the fixture's: no card is played for the user while the menu
    // closes.
    ASSERT_TRUE(m_Driver.RunUntil([&] { return !menu.node().activeInHierarchy(); }));
    EXPECT_FALSE(banner->IsShown());

    // Once the user has played, the button goes until the user's next turn.
    ASSERT_TRUE(
        RunUntil([this] { return Active<GC_Trick>()->PHASE() == GC_Trick::E_PHASE::Next; }));
    EXPECT_FALSE(buttonShown());
}

}  // namespace
