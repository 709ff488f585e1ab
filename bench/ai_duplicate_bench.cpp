// Duplicate-match evaluation of the computer levels: the same deals played twice, once with one
// seat at the strong level and once with it at the basic level, the four other seats basic,
// the seat going round all five positions. Prints the seat's side's win rate at each level,
// the difference with a 95% interval, the Napoleon's contract rate, the re-deal rate and the
// time per decision of the seat.
//
//   bench_ai_duplicate_bench [--deals N] [--first K] [--seed S] [--times FILE]
//                            [--cards ismcts|pimc] [--iterations N] [--exploration C]
//                            [--others bound|policy] [--expand random|policy]
//                            [--widening W] [--root bound|every] [--outcomes FILE]
//                            [--unvouched 1]
//
// --first lets several processes share one evaluation (each its own range of deals); with
// --times every decision time of the seat (microseconds, level, one a line) is appended to FILE.
// --cards picks the strong level's card player (its own by default), --iterations its
// playouts per card decision, --exploration the tree search's constant and --others how the
// other seats choose inside its tree (by the bound, or by the rollout policy), --expand which
// card a new edge of the tree takes first, --widening how fast a node of the tree grows edges
// and --root whether every deal tries every card at the root (see IsmctsOptions). With --outcomes
// every table (deal, position, level, re-dealt, seat's side won) is appended to FILE, one a line,
// for a paired comparison of two runs on the same deals.
// The four other seats are vouched for as basic computers (the strong seat then plays them by
// the basic rules in its rollouts); --unvouched 1 leaves them unknown, as a person would be.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/AI_UseCardIsmcts.h"
#include "ai/AI_UseCardSearch.h"
#include "ai/StrategyLevel.h"
#include "match/GameInfo.h"
#include "match/Player.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "rules/NapoleonRule.h"

namespace {

using Cards = std::vector<int32_t>;
using E_PLAYER = Player::E_PLAYER;
using Clock = std::chrono::steady_clock;

std::vector<double>* g_Times = nullptr;
bool g_VouchBasic = true;

// The strong level's card player as the command line asks for it.
struct CardPlayer {
    std::string kind;  // empty: the level's own
    SearchBudget budget;
    IsmctsOptions options;

    std::unique_ptr<AI_UseCard> Make() const {
        if (kind == "pimc") {
            return std::make_unique<AI_UseCardSearch>(budget);
        }
        if (kind == "ismcts") {
            return std::make_unique<AI_UseCardIsmcts>(budget, options);
        }
        return nullptr;
    }
};
CardPlayer g_CardPlayer;

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The strategies of a level with every decision timed.
class TimedDeclare : public AI_Declare {
public:
    explicit TimedDeclare(std::unique_ptr<AI_Declare> inner) : m_Inner(std::move(inner)) {}
    S_Declare ThinkDeclare(const Player& p, const GameInfo& g) override {
        const auto start = Clock::now();
        const S_Declare d = m_Inner->ThinkDeclare(p, g);
        g_Times->push_back(Since(start));
        return d;
    }

private:
    std::unique_ptr<AI_Declare> m_Inner;
};
class TimedAdjutant : public AI_SelectAdjutant {
public:
    explicit TimedAdjutant(std::unique_ptr<AI_SelectAdjutant> inner) : m_Inner(std::move(inner)) {}
    int32_t ThinkSelectCard(const Player& p, const GameInfo& g) override {
        const auto start = Clock::now();
        const int32_t id = m_Inner->ThinkSelectCard(p, g);
        g_Times->push_back(Since(start));
        return id;
    }

private:
    std::unique_ptr<AI_SelectAdjutant> m_Inner;
};
class TimedHand : public AI_SelectHand {
public:
    explicit TimedHand(std::unique_ptr<AI_SelectHand> inner) : m_Inner(std::move(inner)) {}
    std::vector<int32_t> ThinkDiscardCards(const Player& p, const GameInfo& g) override {
        const auto start = Clock::now();
        std::vector<int32_t> cards = m_Inner->ThinkDiscardCards(p, g);
        g_Times->push_back(Since(start));
        return cards;
    }

private:
    std::unique_ptr<AI_SelectHand> m_Inner;
};
class TimedUseCard : public AI_UseCard {
public:
    explicit TimedUseCard(std::unique_ptr<AI_UseCard> inner) : m_Inner(std::move(inner)) {}
    int32_t ThinkUseCard(const Player& p, const GameInfo& g) override {
        const auto start = Clock::now();
        const int32_t id = m_Inner->ThinkUseCard(p, g);
        g_Times->push_back(Since(start));
        return id;
    }

private:
    std::unique_ptr<AI_UseCard> m_Inner;
};

void AttachTimed(Player& player, E_AI_LEVEL level) {
    StrategySet set = MakeStrategies(level);
    if (std::unique_ptr<AI_UseCard> cards = g_CardPlayer.Make();
        cards && level == E_AI_LEVEL::STRONG) {
        set.m_UseCard = std::move(cards);
    }
    player.m_AI_Declare = std::make_unique<TimedDeclare>(std::move(set.m_Declare));
    player.m_AI_SelectAdjutant = std::make_unique<TimedAdjutant>(std::move(set.m_SelectAdjutant));
    player.m_AI_SelectHand = std::make_unique<TimedHand>(std::move(set.m_SelectHand));
    player.m_AI_UseCard = std::make_unique<TimedUseCard>(std::move(set.m_UseCard));
}

struct Outcome {
    int role = 0;  // the seat's part: 0 Napoleon (alone or not), 1 adjutant, 2 allied forces
    bool redeal = false;
    bool seatWon = false;
    bool contractMade = false;
};

// One table: deal, bidding, adjutant card, exchange and ten tricks, as the phases run them.
class Table {
public:
    Table(E_PLAYER seat, E_AI_LEVEL level) {
        std::array<Player*, 5> seats{};
        for (int i = 0; i < 5; ++i) {
            Player& p = players[static_cast<size_t>(i)];
            p.m_ePlayer = static_cast<E_PLAYER>(i);
            if (p.m_ePlayer == seat) {
                AttachTimed(p, level);
            } else {
                AttachStrategies(p, E_AI_LEVEL::BASIC);
                p.m_bBasicComputer = g_VouchBasic;
            }
            seats[static_cast<size_t>(i)] = &p;
        }
        gi.SetPlayers(seats);
        gi.m_eMyPlayer = seat;
    }
    Player& P(E_PLAYER e) { return players[static_cast<size_t>(e)]; }

    Outcome Play() {
        Outcome outcome;
        const Cards deck = Trump::GetShuffledCards(NapoleonRule::USE_JOKER());
        for (int i = 0; i < 5; ++i) {
            players[static_cast<size_t>(i)].m_DealtCards =
                Cards(deck.begin() + 10 * i, deck.begin() + 10 * (i + 1));
        }
        gi.m_RestCards = Cards(deck.begin() + 50, deck.end());
        if (!Declare()) {
            outcome.redeal = true;
            return outcome;
        }
        Exchange();
        for (int card = 0; card < 50; ++card) {
            PlayCard();
        }
        outcome.contractMade = gi.IsNapoleonForceWin();
        outcome.seatWon = outcome.contractMade == gi.GetMyPlayer()->IsInNapoleonForce();
        outcome.role = gi.m_eNapoleonPlayer == gi.m_eMyPlayer   ? 0
                       : gi.m_eAdjutantPlayer == gi.m_eMyPlayer ? 1
                                                                : 2;
        return outcome;
    }

private:
    bool Declare() {
        std::optional<E_PLAYER> lastPlayer;
        S_Declare last;
        E_PLAYER op = E_PLAYER::DEALER;
        for (int turn = 0; turn < 200; ++turn) {
            const S_Declare d = P(op).AI_Declare();
            if (d.m_bDeclare) {
                lastPlayer = op;
                last = d;
            }
            gi.AddDeclareLog(d);
            op = Player::GetNextPlayer(op);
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
        return false;
    }

    void Exchange() {
        Player& napoleon = P(gi.m_eNapoleonPlayer);
        gi.m_nAdjutantCardID = napoleon.AI_SelectAdjutant();
        napoleon.m_DealtAdditionalCards = gi.m_RestCards;
        napoleon.m_DiscardCards = napoleon.AI_SelectHand();
        E_PLAYER adjutant = gi.GetPlayerHasCardInCurrentHand(gi.m_nAdjutantCardID);
        if (adjutant == E_PLAYER::NUM) {
            adjutant = gi.m_eNapoleonPlayer;
        }
        gi.m_eAdjutantPlayer = adjutant;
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

    void PlayCard() {
        const S_TrickInfo& trick = gi.m_sCurrentTrickInfo;
        const E_PLAYER op =
            Player::GetNNextPlayer(trick.m_eCurrentTrickLeader, trick.GetCurrentCardNumber());
        const int32_t card = P(op).AI_UseCard();
        P(op).UseCard(card);
        if (card == gi.m_nAdjutantCardID) {
            gi.m_bPublicAdjutant = true;
        }
        if (trick.IsFinish()) {
            NapoleonRule::E_HOW_TO_WIN how = NapoleonRule::E_HOW_TO_WIN::NUM;
            const int index = NapoleonRule::JudgeTrickWinner(gi.m_nTrick, trick.Cards(), how);
            const E_PLAYER winner = trick.GetPlayer(index);
            P(winner).AddPointCards(NapoleonRule::GetPointCardList(trick.Cards()));
            gi.AddOldTrickInfo();
            gi.IncrementTrick();
            gi.m_sCurrentTrickInfo.Clear();
            gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = winner;
        }
    }

    std::array<Player, 5> players;
    GameInfo gi;
};

struct Tally {
    int tables = 0;
    int redeals = 0;
    int matches = 0;
    int wins = 0;
    int contracts = 0;
    std::array<int, 3> roleMatches{};
    std::array<int, 3> roleWins{};
    std::vector<double> times;
};

double Median(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Print(const char* name, const Tally& t) {
    const double win = t.matches > 0 ? static_cast<double>(t.wins) / t.matches : 0.0;
    std::printf(
        "%-7s tables %6d  re-deals %5.1f%%  matches %6d  seat's side won %5.1f%%  "
        "contracts made %5.1f%%  decision median %.2f ms  max %.2f ms\n",
        name, t.tables, 100.0 * t.redeals / std::max(1, t.tables), t.matches, 100.0 * win,
        100.0 * t.contracts / std::max(1, t.matches), Median(t.times) / 1000.0,
        t.times.empty() ? 0.0 : *std::max_element(t.times.begin(), t.times.end()) / 1000.0);
    std::printf("        as Napoleon %d/%d won, as adjutant %d/%d, in the allied forces %d/%d\n",
                t.roleWins[0], t.roleMatches[0], t.roleWins[1], t.roleMatches[1], t.roleWins[2],
                t.roleMatches[2]);
    std::printf("RAW %s %d %d %d %d %d %d %d %d %d %d %d\n", name, t.tables, t.redeals, t.matches,
                t.wins, t.contracts, t.roleMatches[0], t.roleWins[0], t.roleMatches[1],
                t.roleWins[1], t.roleMatches[2], t.roleWins[2]);
}

}  // namespace

int main(int argc, char** argv) {
    int deals = 100;
    int first = 0;
    uint64_t seed = 18;
    std::string timesPath;
    std::string outcomesPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--deals") {
            deals = std::max(1, std::atoi(value.c_str()));
        } else if (name == "--first") {
            first = std::max(0, std::atoi(value.c_str()));
        } else if (name == "--seed") {
            seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (name == "--unvouched") {
            g_VouchBasic = value != "1";
        } else if (name == "--times") {
            timesPath = value;
        } else if (name == "--outcomes") {
            outcomesPath = value;
        } else if (name == "--cards" && (value == "pimc" || value == "ismcts")) {
            g_CardPlayer.kind = value;
        } else if (name == "--iterations") {
            g_CardPlayer.budget.playouts = std::clamp(std::atoi(value.c_str()), 1, 1000000);
        } else if (name == "--exploration") {
            g_CardPlayer.options.exploration = std::clamp(std::atof(value.c_str()), 0.0, 100.0);
        } else if (name == "--others" && (value == "bound" || value == "policy")) {
            g_CardPlayer.options.othersByPolicy = value == "policy";
        } else if (name == "--expand" && (value == "random" || value == "policy")) {
            g_CardPlayer.options.policyFirst = value == "policy";
        } else if (name == "--widening") {
            g_CardPlayer.options.widening = std::clamp(std::atof(value.c_str()), 0.0, 100.0);
        } else if (name == "--root" && (value == "bound" || value == "every")) {
            g_CardPlayer.options.everyRootCard = value == "every";
        } else {
            std::fprintf(stderr, "unknown option or value: %s %s\n", name.c_str(), value.c_str());
            return 2;
        }
    }
    platform::Log::SetStderrEnabled(false);
    NapoleonRule::DefaultRule();
    std::array<Tally, 2> tally;  // 0: strong, 1: basic
    FILE* outcomes = outcomesPath.empty() ? nullptr : std::fopen(outcomesPath.c_str(), "a");
    for (int d = first; d < first + deals; ++d) {
        for (int position = 0; position < 5; ++position) {
            for (int level = 0; level < 2; ++level) {
                Tally& t = tally[static_cast<size_t>(level)];
                g_Times = &t.times;
                NapoleonRule::SetTRUMP_SUIT(Trump::E_SUIT::NUM);
                platform::Random::Seed(seed * 1000003ULL + static_cast<uint64_t>(d));
                Table table(static_cast<E_PLAYER>(position),
                            level == 0 ? E_AI_LEVEL::STRONG : E_AI_LEVEL::BASIC);
                const Outcome o = table.Play();
                if (outcomes != nullptr) {
                    std::fprintf(outcomes, "%d %d %d %d %d\n", d, position, level, o.redeal ? 1 : 0,
                                 o.seatWon ? 1 : 0);
                }
                ++t.tables;
                t.redeals += o.redeal ? 1 : 0;
                if (!o.redeal) {
                    ++t.matches;
                    t.wins += o.seatWon ? 1 : 0;
                    t.contracts += o.contractMade ? 1 : 0;
                    ++t.roleMatches[static_cast<size_t>(o.role)];
                    t.roleWins[static_cast<size_t>(o.role)] += o.seatWon ? 1 : 0;
                }
            }
        }
    }
    if (outcomes != nullptr) {
        std::fclose(outcomes);
    }
    std::printf("deals %d..%d x 5 positions, default rules, seed %llu\n", first, first + deals - 1,
                static_cast<unsigned long long>(seed));
    if (!g_CardPlayer.kind.empty()) {
        const IsmctsOptions& o = g_CardPlayer.options;
        std::printf(
            "strong card player %s, %d playouts, exploration %.2f, others by %s, expand %s, "
            "widening %.2f, root %s\n",
            g_CardPlayer.kind.c_str(), g_CardPlayer.budget.playouts, o.exploration,
            o.othersByPolicy ? "policy" : "bound", o.policyFirst ? "policy" : "random", o.widening,
            o.everyRootCard ? "every" : "bound");
    }
    Print("strong", tally[0]);
    Print("basic", tally[1]);
    const auto rate = [](const Tally& t) {
        return static_cast<double>(t.wins) / std::max(1, t.matches);
    };
    const double p1 = rate(tally[0]);
    const double p2 = rate(tally[1]);
    const double se = std::sqrt(p1 * (1 - p1) / std::max(1, tally[0].matches) +
                                p2 * (1 - p2) / std::max(1, tally[1].matches));
    std::printf("win-rate difference %+.1f points, 95%% interval [%+.1f, %+.1f]\n",
                100.0 * (p1 - p2), 100.0 * (p1 - p2 - 1.96 * se), 100.0 * (p1 - p2 + 1.96 * se));
    if (!timesPath.empty()) {
        if (FILE* f = std::fopen(timesPath.c_str(), "a")) {
            for (int level = 0; level < 2; ++level) {
                for (double us : tally[static_cast<size_t>(level)].times) {
                    std::fprintf(f, "%.1f %d\n", us, level);
                }
            }
            std::fclose(f);
        }
    }
    return 0;
}
