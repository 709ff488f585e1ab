#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/AI_UseCardBasic.h"
#include "ai/AI_UseCardSearch.h"
#include "ai/BasicCardRules.h"
#include "ai/ComputerMatch.h"
#include "ai/RuleCases.h"
#include "ai/SearchRandom.h"
#include "ai/SeatView.h"
#include "match/MatchFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace match_test {
namespace {

// The basic strategy's own source of chance: the game's generator.
class GameDraw final : public BasicDraw {
public:
    int Percent() override { return platform::Random::Range(0, 99); }
};

// The whole deal as it is, for the seat to move: what the seat knows from the record, plus
// every hand, the sides and the discards.
SearchState TrueState(const Player& me, const GameInfo& gi, const SearchRules& rules) {
    const std::optional<SeatView> view = SeatView::Read(me, gi, rules);
    SearchState state = view.has_value() ? view->Base() : SearchState{};
    state.napoleonSide = 0;
    for (E_PLAYER e : Player::GetAllPlayer()) {
        const Player* p = gi.GetPlayer(e);
        state.hands[static_cast<size_t>(e)] = cardset::Of(p->GetCurrentHand());
        if (p->IsInNapoleonForce()) {
            state.napoleonSide =
                static_cast<uint8_t>(state.napoleonSide | (1U << static_cast<int>(e)));
        }
        if (p->m_DiscardCards.has_value()) {
            state.discards = cardset::Of(*p->m_DiscardCards);
        }
    }
    return state;
}

// Plays the card the basic strategy chooses, and first asks the port for its card in the same
// situation with the same chance draws.
class CheckedBasicUseCard : public AI_UseCard {
public:
    int32_t ThinkUseCard(const Player& player, const GameInfo& gameinfo) override {
        const uint64_t seed = ++m_Seed;
        const SearchRules rules = SearchRules::FromSettings(NapoleonRule::TRUMP_SUIT());
        const SearchState state = TrueState(player, gameinfo, rules);
        GameDraw draw;
        platform::Random::Seed(seed);
        const int32_t ported = BasicRulesCard(state, draw);
        platform::Random::Seed(seed);
        const int32_t real = AI_UseCardBasic().ThinkUseCard(player, gameinfo);
        ++compared;
        if (ported != real && mismatches.size() < 5) {
            mismatches.push_back(NameOf(player.m_ePlayer) + " trick " +
                                 std::to_string(gameinfo.m_nTrick) + ": port " +
                                 std::to_string(ported) + ", basic " + std::to_string(real));
        }
        return real;
    }

    static inline uint64_t m_Seed = 0;
    static inline int compared = 0;
    static inline std::vector<std::string> mismatches;
};

class BasicRolloutTest : public MatchTest {};

// The rollout's copy of the basic card play gives the basic strategy's card in every situation
// of whole matches under every rule set (and the same chance draws).
TEST_F(BasicRolloutTest, PortPlaysTheBasicStrategysCard) {
    for (const RuleCase& r : kRuleCases) {
        SCOPED_TRACE(r.name);
        ApplyRules(r);
        CheckedBasicUseCard::compared = 0;
        CheckedBasicUseCard::mismatches.clear();
        for (int deal = 0; deal < 60; ++deal) {
            platform::Random::Seed(7000 + static_cast<uint64_t>(deal));
            NapoleonRule::SetTRUMP_SUIT(E_SUIT::NUM);
            ComputerMatch match([](Player& p) {
                AttachBasicStrategies(p);
                p.m_AI_UseCard = std::make_unique<CheckedBasicUseCard>();
            });
            match.Play();
            EXPECT_EQ(match.failures, std::vector<std::string>{});
        }
        EXPECT_GT(CheckedBasicUseCard::compared, 1000);
        EXPECT_EQ(CheckedBasicUseCard::mismatches, std::vector<std::string>{});
    }
}

// Only a computer seat vouched for as basic is modelled: never the user's seat (even when its
// strategies are the basic ones, for the hint and the timeout), never the deciding seat itself.
TEST_F(BasicRolloutTest, OnlyVouchedComputerSeatsAreModelledAsBasic) {
    struct Case {
        bool basicComputer;
        bool operatorSeat;
        bool modelled;
    };
    const Case cases[] = {
        {true, false, true},
        {true, true, false},
        {false, false, false},
        {false, true, false},
    };
    for (const Case& c : cases) {
        Player p;
        p.m_bBasicComputer = c.basicComputer;
        p.m_bOperator = c.operatorSeat;
        EXPECT_EQ(p.PlaysByBasicRules(), c.modelled) << c.basicComputer << " " << c.operatorSeat;
    }

    platform::Random::Seed(55);
    NapoleonRule::SetTRUMP_SUIT(E_SUIT::NUM);
    ComputerMatch match;
    match.Deal();
    while (!match.Declare()) {
        match.Deal();
    }
    match.NameAdjutantCard();
    match.Exchange();
    Table& t = match.table;
    for (Player& p : t.players) {
        p.m_bBasicComputer = true;
    }
    t.P(P2).m_bOperator = true;  // the user's seat
    const SearchRules rules = SearchRules::FromSettings(NapoleonRule::TRUMP_SUIT());
    for (E_PLAYER me : {DEALER, P2, P4}) {
        const std::optional<SeatView> view = SeatView::Read(t.P(me), t.gi, rules);
        ASSERT_TRUE(view.has_value());
        uint8_t expected = 0;
        for (E_PLAYER e : Player::GetAllPlayer()) {
            if (e != me && e != P2) {
                expected = static_cast<uint8_t>(expected | (1U << static_cast<int>(e)));
            }
        }
        EXPECT_EQ(view->Base().basicSeats, expected) << NameOf(me);
    }
}

// With basic seats modelled the search still decides the same way for the same seed, and never
// draws from the game's generator (so asking it for a hint changes nothing that follows).
TEST_F(BasicRolloutTest, ModelledSearchIsRepeatableAndLeavesTheGameGeneratorAlone) {
    SearchBudget budget;
    budget.playouts = 400;
    budget.minDeals = 8;
    budget.maxDeals = 80;
    int decisions = 0;
    for (int deal = 0; deal < 6; ++deal) {
        platform::Random::Seed(300 + static_cast<uint64_t>(deal));
        NapoleonRule::SetTRUMP_SUIT(E_SUIT::NUM);
        ComputerMatch match([](Player& p) {
            AttachBasicStrategies(p);
            p.m_bBasicComputer = true;
        });
        match.Deal();
        if (!match.Declare()) {
            continue;
        }
        match.NameAdjutantCard();
        match.Exchange();
        GameInfo& gi = match.table.gi;
        for (int card = 0; card < 50; ++card) {
            const S_TrickInfo& trick = gi.m_sCurrentTrickInfo;
            Player& me = match.table.P(
                Player::GetNNextPlayer(trick.m_eCurrentTrickLeader, trick.GetCurrentCardNumber()));
            if (AI_UseCardSearch::LegalCards(me, gi).size() > 1) {
                const uint64_t seed = 900 + static_cast<uint64_t>(card);
                platform::Random::Seed(seed);
                const int32_t first = AI_UseCardSearch(budget).ThinkUseCard(me, gi);
                const int32_t next = platform::Random::Range(0, 1 << 30);
                platform::Random::Seed(seed);
                EXPECT_EQ(platform::Random::Range(0, 1 << 30), next) << "card " << card;
                platform::Random::Seed(seed);
                EXPECT_EQ(AI_UseCardSearch(budget).ThinkUseCard(me, gi), first) << "card " << card;
                ++decisions;
            }
            const int32_t id = me.AI_UseCard();
            ASSERT_TRUE(me.UseCard(id));
            if (id == gi.m_nAdjutantCardID) {
                gi.m_bPublicAdjutant = true;
            }
            if (trick.IsFinish()) {
                NapoleonRule::E_HOW_TO_WIN how = NapoleonRule::E_HOW_TO_WIN::NUM;
                match.table.EndTrick(trick.GetPlayer(
                    NapoleonRule::JudgeTrickWinner(gi.m_nTrick, trick.Cards(), how)));
            }
        }
    }
    EXPECT_GT(decisions, 50);
}

// The deals a seat imagines agree better with what the basic seats have played than deals drawn
// blind; the true deal fits their plays (misfits only where their rules draw by chance). The
// best of a few deals is taken, so the sampled deals do not fit as well as the truth.
TEST_F(BasicRolloutTest, SampledDealsFitTheBasicSeatsPlays) {
    SearchRandom random(12);
    double truth = 0.0;
    double sampled = 0.0;
    double blind = 0.0;
    int views = 0;
    for (int deal = 0; deal < 10; ++deal) {
        platform::Random::Seed(500 + static_cast<uint64_t>(deal));
        NapoleonRule::SetTRUMP_SUIT(E_SUIT::NUM);
        ComputerMatch match([](Player& p) {
            AttachBasicStrategies(p);
            p.m_bBasicComputer = true;
        });
        match.Deal();
        if (!match.Declare()) {
            continue;
        }
        match.NameAdjutantCard();
        match.Exchange();
        for (int trick = 1; trick <= 6; ++trick) {
            match.PlayTrick();
        }
        const GameInfo& gi = match.table.gi;
        const SearchRules rules = SearchRules::FromSettings(NapoleonRule::TRUMP_SUIT());
        for (const Player& me : match.table.players) {
            const std::optional<SeatView> view = SeatView::Read(me, gi, rules);
            ASSERT_TRUE(view.has_value());
            for (int k = 0; k < 20; ++k) {
                truth += view->BasicMisfits(TrueState(me, gi, rules), random);
                sampled += view->BasicMisfits(view->Sample(random), random);
                blind += view->BasicMisfits(view->SampleUniform(random), random);
            }
            ++views;
        }
    }
    ASSERT_GT(views, 10);
    EXPECT_LT(truth, 0.2 * blind);
    EXPECT_LT(sampled, 0.8 * blind);
    EXPECT_LT(truth, sampled);
    EXPECT_GT(blind, 0.0);
}

}  // namespace
}  // namespace match_test
