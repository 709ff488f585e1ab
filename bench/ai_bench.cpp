// Per-call cost of the four computer-player decisions on situations taken from real matches:
// random deals played by the basic strategies and stopped at a random point, cycled so that the
// branches do not settle on one situation.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "ai/AI_DeclareBasic.h"
#include "ai/AI_SelectAdjutantBasic.h"
#include "ai/AI_SelectHandBasic.h"
#include "ai/AI_UseCardBasic.h"
#include "ai/BasicStrategies.h"
#include "match/GameInfo.h"
#include "match/Player.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "rules/NapoleonRule.h"

namespace {

using Cards = std::vector<int32_t>;
using E_PLAYER = Player::E_PLAYER;

constexpr int kSituations = 64;

// One table stopped at a chosen moment of a match.
class Table {
public:
    // The game info receives pointers into this object's own players array, so a Table must stay
    // at the address where it was built. The benchmarks therefore hold tables through unique_ptr,
    // and growing the vector moves only the pointers.
    Table() {
        std::array<Player*, 5> seats{};
        for (int i = 0; i < 5; ++i) {
            // Seat number and array index must agree, because P() casts the enum value straight to
            // an index.
            players[static_cast<size_t>(i)].m_ePlayer = static_cast<E_PLAYER>(i);
            AttachBasicStrategies(players[static_cast<size_t>(i)]);
            seats[static_cast<size_t>(i)] = &players[static_cast<size_t>(i)];
        }
        gi.SetPlayers(seats);
    }
    Player& P(E_PLAYER e) { return players[static_cast<size_t>(e)]; }

    void Deal() {
        // Ten cards go to each seat in deck order, so seat 2 gets deck positions 20 to 29.
        // Whatever follows the first 50 cards is kept for the Napoleon's exchange.
        const Cards deck = Trump::GetShuffledCards(NapoleonRule::USE_JOKER());
        for (int i = 0; i < 5; ++i) {
            players[static_cast<size_t>(i)].m_DealtCards =
                Cards(deck.begin() + 10 * i, deck.begin() + 10 * (i + 1));
        }
        gi.m_RestCards = Cards(deck.begin() + 50, deck.end());
    }

    // Bids until the Napoleon is found, or only `turns` turns; false when all pass.
    bool Declare(int turns = 1000) {
        // Holds the latest bidder. Bidding ends when the turn comes round to that seat with no
        // newer bid: if one seat bids and the next four pass, it wins on coming up again, before
        // being asked a second time.
        std::optional<E_PLAYER> lastPlayer;
        S_Declare last;
        E_PLAYER op = E_PLAYER::DEALER;
        for (int turn = 0; turn < turns; ++turn) {
            const S_Declare d = P(op).AI_Declare();
            if (d.m_bDeclare) {
                lastPlayer = op;
                last = d;
            }
            gi.AddDeclareLog(d);
            op = Player::GetNextPlayer(op);
            // Being back at the dealer with no bid means that the whole table passed.
            if (op == E_PLAYER::DEALER && !lastPlayer) {
                return false;
            }
            if (lastPlayer && op == *lastPlayer) {
                gi.m_NapoleonDeclare = last;
                gi.m_eNapoleonPlayer = op;
                NapoleonRule::SetTRUMP_SUIT(last.SUIT());
                P(op).m_eRole = NapoleonRule::E_ROLE::NAPOLEON;
                return true;
            }
        }
        // Reached only when the turn limit runs out. The other two returns leave nextToBid at the
        // dealer.
        nextToBid = op;
        return false;
    }

    // Needs a Declare() that returned true. The order matters: the adjutant card is named before
    // the Napoleon receives the rest cards, the discard is chosen with them in hand, and the
    // card's holder is looked up only after the discard.
    void Exchange() {
        Player& napoleon = P(gi.m_eNapoleonPlayer);
        gi.m_nAdjutantCardID = napoleon.AI_SelectAdjutant();
        napoleon.m_DealtAdditionalCards = gi.m_RestCards;
        napoleon.m_DiscardCards = napoleon.AI_SelectHand();
        E_PLAYER adjutant = gi.GetPlayerHasCardInCurrentHand(gi.m_nAdjutantCardID);
        // No seat was found with the card, so the Napoleon counts as his own adjutant.
        if (adjutant == E_PLAYER::NUM) {
            adjutant = gi.m_eNapoleonPlayer;
        }
        gi.m_eAdjutantPlayer = adjutant;
        // Roles are written from general to specific. The Napoleon comes last so that, when he is
        // also the adjutant, the combined role replaces the plain ADJUTANT set just before.
        for (Player& p : players) {
            p.m_eRole = NapoleonRule::E_ROLE::ALLIED_FORCES;
        }
        P(adjutant).m_eRole = NapoleonRule::E_ROLE::ADJUTANT;
        napoleon.m_eRole = adjutant == gi.m_eNapoleonPlayer
                               ? NapoleonRule::E_ROLE::NAPOLEON_AND_ADJUTANT
                               : NapoleonRule::E_ROLE::NAPOLEON;
        gi.m_sCurrentTrickInfo.Clear();
        gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = gi.m_eNapoleonPlayer;
    }

    // Plays `cards` cards of the match; afterwards the seat to play is nextToPlay.
    void PlayCards(int cards) {
        for (int i = 0; i < cards; ++i) {
            // A reference to the live trick, not a copy, so it already shows the new card when
            // IsFinish() is asked below. The seat to play is the leader moved on by the cards on
            // the table: with two cards down, it is two seats after the leader.
            const S_TrickInfo& trick = gi.m_sCurrentTrickInfo;
            const E_PLAYER op =
                Player::GetNNextPlayer(trick.m_eCurrentTrickLeader, trick.GetCurrentCardNumber());
            const int32_t card = P(op).AI_UseCard();
            P(op).UseCard(card);
            if (card == gi.m_nAdjutantCardID) {
                gi.m_bPublicAdjutant = true;
            }
            if (gi.m_sCurrentTrickInfo.IsFinish()) {
                NapoleonRule::E_HOW_TO_WIN how = NapoleonRule::E_HOW_TO_WIN::NUM;
                // Winner and point cards must be read before the trick is archived and cleared,
                // and judged with the trick number before it is incremented. The winner is kept by
                // value because it leads the next trick.
                const int index = NapoleonRule::JudgeTrickWinner(gi.m_nTrick, trick.Cards(), how);
                const E_PLAYER winner = trick.GetPlayer(index);
                P(winner).AddPointCards(NapoleonRule::GetPointCardList(trick.Cards()));
                gi.AddOldTrickInfo();
                gi.IncrementTrick();
                gi.m_sCurrentTrickInfo.Clear();
                gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = winner;
            }
        }
        const S_TrickInfo& trick = gi.m_sCurrentTrickInfo;
        nextToPlay =
            Player::GetNNextPlayer(trick.m_eCurrentTrickLeader, trick.GetCurrentCardNumber());
    }

    std::array<Player, 5> players;
    GameInfo gi;
    E_PLAYER nextToBid = E_PLAYER::DEALER;
    // Stays NUM, which is no seat, until PlayCards() has run.
    E_PLAYER nextToPlay = E_PLAYER::NUM;
};

// Called first by each benchmark, so that each run restarts the generator from the same seed. The
// default rules are loaded before the two settings that depart from them.
void SetUpRules() {
    platform::Log::SetStderrEnabled(false);
    platform::Random::Seed(20261222);
    NapoleonRule::DefaultRule();
    NapoleonRule::SetYOROMEKI(true);
    NapoleonRule::SetREQUIRE_JOKER(true);
}

// Tables that reached the exchange (the Napoleon is decided).
std::vector<std::unique_ptr<Table>> MakeDecidedTables() {
    std::vector<std::unique_ptr<Table>> tables;
    // Deals in which nobody bids are dropped and dealt again, so more than 64 deals may be needed.
    while (static_cast<int>(tables.size()) < kSituations) {
        auto t = std::make_unique<Table>();
        t->Deal();
        if (t->Declare()) {
            tables.push_back(std::move(t));
        }
    }
    return tables;
}

// Building the tables happens before the state loop and is not timed. The strategy is called
// directly and gets the player and game info as const, so a table can be asked again on each
// round: call 65 returns to the first one.
void BM_ThinkDeclare(benchmark::State& state) {
    SetUpRules();
    std::vector<std::unique_ptr<Table>> tables;
    for (int i = 0; i < kSituations; ++i) {
        auto t = std::make_unique<Table>();
        t->Deal();
        t->Declare(i % 7);  // 0 to 6 turns of bidding already made
        tables.push_back(std::move(t));
    }
    AI_DeclareBasic ai;
    size_t i = 0;
    for (auto _ : state) {
        Table& t = *tables[i++ % tables.size()];
        benchmark::DoNotOptimize(ai.ThinkDeclare(t.P(t.nextToBid), t.gi));
    }
}

void BM_ThinkSelectCard(benchmark::State& state) {
    SetUpRules();
    auto tables = MakeDecidedTables();
    AI_SelectAdjutantBasic ai;
    size_t i = 0;
    for (auto _ : state) {
        Table& t = *tables[i++ % tables.size()];
        benchmark::DoNotOptimize(ai.ThinkSelectCard(t.P(t.gi.m_eNapoleonPlayer), t.gi));
    }
}

void BM_ThinkDiscardCards(benchmark::State& state) {
    SetUpRules();
    auto tables = MakeDecidedTables();
    for (auto& t : tables) {
        // The discard is chosen from the hand plus the rest cards, so these are handed over as in
        // Exchange(), which is not called because it would also make the discard.
        t->P(t->gi.m_eNapoleonPlayer).m_DealtAdditionalCards = t->gi.m_RestCards;
    }
    AI_SelectHandBasic ai;
    size_t i = 0;
    for (auto _ : state) {
        Table& t = *tables[i++ % tables.size()];
        benchmark::DoNotOptimize(ai.ThinkDiscardCards(t.P(t.gi.m_eNapoleonPlayer), t.gi));
    }
}

void BM_ThinkUseCard(benchmark::State& state) {
    SetUpRules();
    auto tables = MakeDecidedTables();
    for (size_t k = 0; k < tables.size(); ++k) {
        tables[k]->Exchange();
        // 7 and 50 share no factor, so the first 50 tables stop after each count from 0 to 49
        // once; table 8 stops at 56 % 50 = 6, one card into the second trick. Staying below 50
        // leaves the next seat a card to play.
        tables[k]->PlayCards(static_cast<int>((k * 7) % 50));  // every trick and position
    }
    AI_UseCardBasic ai;
    size_t i = 0;
    for (auto _ : state) {
        Table& t = *tables[i++ % tables.size()];
        benchmark::DoNotOptimize(ai.ThinkUseCard(t.P(t.nextToPlay), t.gi));
    }
}

}  // namespace

BENCHMARK(BM_ThinkDeclare)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ThinkSelectCard)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ThinkDiscardCards)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ThinkUseCard)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
