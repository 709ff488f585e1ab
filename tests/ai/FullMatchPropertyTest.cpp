#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "ai/BasicStrategies.h"
#include "framework/utility/ListUtility.h"
#include "match/MatchFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace match_test {
namespace {

using E_SAME_2 = NapoleonRule::E_SAME_2;
using E_DECLARE_ALL_PASS = NapoleonRule::E_DECLARE_ALL_PASS;

struct RuleSet {
    const char* name;
    bool useJoker;
    bool requireJoker;
    bool yoromeki;
    E_SAME_2 same2;
    E_DECLARE_ALL_PASS allPass;
    int least;
};

// One match of five computer seats driven the way the phases drive it: deal, bid, name the
// adjutant card, exchange, ten tricks. Every decision comes from the seat hooks and is checked
// against the rules before it is applied.
class ComputerMatch {
public:
    ComputerMatch() {
        for (Player& p : table.players) {
            AttachBasicStrategies(p);
        }
    }

    // False when every seat passed (the cards would be dealt again).
    bool Play() {
        Deal();
        if (!Declare()) {
            return false;
        }
        NameAdjutantCard();
        Exchange();
        for (int trick = 1; trick <= NapoleonRule::MAX_HAND; ++trick) {
            PlayTrick();
        }
        return true;
    }

    void Deal() {
        const Cards deck = Trump::GetShuffledCards(NapoleonRule::USE_JOKER());
        for (int i = 0; i < 5; ++i) {
            table.players[static_cast<size_t>(i)].m_DealtCards =
                Cards(deck.begin() + 10 * i, deck.begin() + 10 * (i + 1));
        }
        table.gi.m_RestCards = Cards(deck.begin() + 50, deck.end());
    }

    bool Declare() {
        GameInfo& gi = table.gi;
        std::optional<E_PLAYER> lastPlayer;
        S_Declare last;
        E_PLAYER op = DEALER;
        for (int turn = 0; turn < 200; ++turn) {
            const S_Declare d = table.P(op).AI_Declare();
            if (d.m_bDeclare) {
                Check(static_cast<int>(d.SUIT()) >= 0 && static_cast<int>(d.SUIT()) < 4,
                      "bid suit");
                Check(d.NUMBER() >= NapoleonRule::LEAST_DECLARE_CARD_NUMBER() &&
                          d.NUMBER() <= NapoleonRule::MOST_DECLARE_CARD_NUMBER,
                      "bid number in range");
                Check(!lastPlayer || NapoleonRule::CompareDeclareStrength(d, last) == 1,
                      "bid stronger than the last");
                lastPlayer = op;
                last = d;
            } else {
                Check(!gi.IsMustDeclare(), "a pass where a bid was compulsory");
            }
            gi.AddDeclareLog(d);
            op = Player::GetNextPlayer(op);
            if (op == DEALER && !lastPlayer) {
                return false;
            }
            if (lastPlayer && op == *lastPlayer) {
                gi.m_NapoleonDeclare = last;
                gi.m_eNapoleonPlayer = op;
                NapoleonRule::SetTRUMP_SUIT(last.SUIT());
                table.P(op).m_eRole = E_ROLE::NAPOLEON;
                return true;
            }
        }
        Check(false, "bidding ends");
        return false;
    }

    void NameAdjutantCard() {
        Player& napoleon = table.P(table.gi.m_eNapoleonPlayer);
        const int32_t card = napoleon.AI_SelectAdjutant();
        Check(Trump::HasCard(card, NapoleonRule::GetCards()), "adjutant card in play");
        table.gi.m_nAdjutantCardID = card;
    }

    void Exchange() {
        GameInfo& gi = table.gi;
        Player& napoleon = table.P(gi.m_eNapoleonPlayer);
        napoleon.m_DealtAdditionalCards = gi.m_RestCards;
        const Cards selectable = napoleon.GetCardsInSelectNapoleonHand();
        const Cards discards = napoleon.AI_SelectHand();
        Check(static_cast<int>(discards.size()) == NapoleonRule::REST_CARD_NUM(), "discard count");
        Check(ListUtility::GetNoOverlapList(discards).size() == discards.size(),
              "distinct discards");
        for (int32_t id : discards) {
            Check(Trump::HasCard(id, selectable), "discard from the hand");
            Check(!NapoleonRule::IsNamedCard(id), "named card discarded");
        }
        napoleon.m_DiscardCards = discards;
        Check(napoleon.GetCurrentHandNum() == 10 && napoleon.GetCurrentHand().size() == 10u,
              "ten cards after the exchange");

        E_PLAYER adjutant = gi.GetPlayerHasCardInCurrentHand(gi.m_nAdjutantCardID);
        if (adjutant == E_PLAYER::NUM) {
            adjutant = gi.m_eNapoleonPlayer;
        }
        gi.m_eAdjutantPlayer = adjutant;
        gi.m_bPublicAdjutant = false;
        for (Player& p : table.players) {
            p.m_eRole = E_ROLE::ALLIED_FORCES;
        }
        table.P(adjutant).m_eRole = E_ROLE::ADJUTANT;
        napoleon.m_eRole =
            adjutant == gi.m_eNapoleonPlayer ? E_ROLE::NAPOLEON_AND_ADJUTANT : E_ROLE::NAPOLEON;
        gi.m_sCurrentTrickInfo.Clear();
        gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = gi.m_eNapoleonPlayer;
    }

    void PlayTrick() {
        GameInfo& gi = table.gi;
        E_PLAYER op = gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader;
        for (int i = 0; i < 5; ++i) {
            Player& p = table.P(op);
            const Cards legal = p.GetEnableUseCards();
            const int32_t card = p.AI_UseCard();
            Check(Trump::HasCard(card, legal), "played card legal");
            Check(p.UseCard(card), "UseCard accepts the card");
            if (card == gi.m_nAdjutantCardID) {
                gi.m_bPublicAdjutant = true;
            }
            op = Player::GetNextPlayer(op);
        }
        NapoleonRule::E_HOW_TO_WIN how = NapoleonRule::E_HOW_TO_WIN::NUM;
        const int index =
            NapoleonRule::JudgeTrickWinner(gi.m_nTrick, gi.m_sCurrentTrickInfo.Cards(), how);
        Check(index >= 0 && index < 5, "trick has a winner");
        const E_PLAYER winner = gi.m_sCurrentTrickInfo.GetPlayer(std::max(index, 0));
        table.P(winner).AddPointCards(
            NapoleonRule::GetPointCardList(gi.m_sCurrentTrickInfo.Cards()));
        gi.AddOldTrickInfo();
        gi.IncrementTrick();
        gi.m_sCurrentTrickInfo.Clear();
        gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = winner;
    }

    void Check(bool condition, const char* what) {
        if (!condition && failures.size() < 10) {
            failures.push_back(what);
        }
    }

    Table table;
    std::vector<std::string> failures;
};

class FullMatchPropertyTest : public MatchTest, public ::testing::WithParamInterface<RuleSet> {
protected:
    void ApplyRules(const RuleSet& r) {
        NapoleonRule::SetUSE_JOKER(r.useJoker);
        NapoleonRule::SetREQUIRE_JOKER(r.requireJoker);
        NapoleonRule::SetYOROMEKI(r.yoromeki);
        NapoleonRule::SetUSE_SAME_2(r.same2);
        NapoleonRule::SetDECLARE_ALL_PASS(r.allPass);
        NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(r.least);
    }
};

TEST_P(FullMatchPropertyTest, RandomDealsPlayOutLegally) {
    const RuleSet& rules = GetParam();
    ApplyRules(rules);
    platform::Random::Seed(20261222);
    int played = 0;
    for (int deal = 0; deal < 250; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        NapoleonRule::SetTRUMP_SUIT(E_SUIT::NUM);
        platform::LogCapture capture;
        ComputerMatch match;
        const bool bPlayed = match.Play();
        EXPECT_EQ(match.failures, std::vector<std::string>{});
        // No hook fell back: every strategy answered something usable.
        EXPECT_EQ(capture.Errors(), std::vector<std::string>{});
        for (const std::string& line : capture.Infos()) {
            ASSERT_EQ(line.find("AIがセットされてない"), std::string::npos) << line;
        }
        if (!bPlayed) {
            EXPECT_NE(rules.allPass, E_DECLARE_ALL_PASS::FirstMust);
            continue;
        }
        ++played;
        int points = 0;
        for (const Player& p : match.table.players) {
            EXPECT_TRUE(p.IsEmptyHand());
            EXPECT_TRUE(p.GetCurrentHand().empty());
            points += p.GetPoint();
        }
        const Player& napoleon = *match.table.gi.GetPlayer(match.table.gi.m_eNapoleonPlayer);
        const int discarded =
            static_cast<int>(NapoleonRule::GetPointCardList(*napoleon.m_DiscardCards).size());
        EXPECT_EQ(points + discarded, NapoleonRule::NUMBER_OF_POINT);
        EXPECT_EQ(match.table.gi.GetNapoleonForcePoint() + match.table.gi.GetAlliedForcePoint(),
                  points);
        EXPECT_EQ(match.table.gi.GetUsedCardsInAllTrick().size(), 50u);
    }
    EXPECT_GT(played, 100);
}

INSTANTIATE_TEST_SUITE_P(
    HouseRules, FullMatchPropertyTest,
    ::testing::Values(RuleSet{"default", true, false, false, E_SAME_2::FROM_TRICK_1,
                              E_DECLARE_ALL_PASS::Reset, 13},
                      RuleSet{"all_options", true, true, true, E_SAME_2::FROM_TRICK_2,
                              E_DECLARE_ALL_PASS::FirstMust, 11},
                      RuleSet{"no_joker", false, false, true, E_SAME_2::NONE,
                              E_DECLARE_ALL_PASS::Reset, 12},
                      RuleSet{"joker_request", true, true, false, E_SAME_2::NONE,
                              E_DECLARE_ALL_PASS::FirstMust, 13}),
    [](const ::testing::TestParamInfo<RuleSet>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace match_test
