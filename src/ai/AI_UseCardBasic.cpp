/*
 * Chooses the card to play by running a ladder of rules that depends on the seat's role. Each call
 * builds a Situation, a snapshot of the trick and of what the seat can infer, and asks its rules
 * in order; a rule answers with a card or with kNone, which passes the turn to the next rule. The
 * check for a trick that decides the game comes first, and a feed or discard rule closes each
 * ladder. Random draws make several rules apply only some of the time.
 */
#include "ai/AI_UseCardBasic.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "ai/AI_UseCardBasic_CommonInfo.h"
#include "match/GameInfo.h"
#include "match/Player.h"
#include "platform/core/Random.h"
#include "rules/NapoleonRule.h"

namespace {

using Cards = std::vector<int32_t>;
using CommonInfo = AI_UseCardBasic::CommonInfo;
using E_WHOSE = CommonInfo::E_WHOSE;
using E_SUIT = Trump::E_SUIT;
using E_ROLE = NapoleonRule::E_ROLE;

constexpr int32_t kNone = Trump::INVALID_ID;

bool Contains(const Cards& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

template <typename T>
bool ContainsValue(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void SortStrongestFirst(Cards& cards) {
    std::stable_sort(cards.begin(), cards.end(),
                     [](int32_t x, int32_t y) { return NapoleonRule::SortByStrength(x, y) < 0; });
}

bool IsSecure(int32_t id) {
    return Trump::IsJoker(id) || NapoleonRule::IsNamedCard(id);
}

int32_t FirstNonNamed(const Cards& cards) {
    for (int32_t id : cards) {
        if (!NapoleonRule::IsNamedCard(id)) {
            return id;
        }
    }
    return kNone;
}

// A fresh random integer in [0, 99).
int Draw() {
    return platform::Random::Range(0, 99);
}

// The snapshot plus the terms every role strategy shares.
class Situation {
public:
    Situation(const Player& player, const GameInfo& gameinfo)
        : player(player), gameinfo(gameinfo), ci(player, gameinfo), W(ci.expectWinCards) {
        trump = NapoleonRule::TRUMP_SUIT();
        // Splits the winning cards into trumps and others. The rules read W, WT and WO as ordered
        // strongest first, so front() is the strong end and back() the cheap one.
        for (int32_t id : W) {
            (Trump::IsSuit(trump, id) ? WT : WO).push_back(id);
        }
        const Cards hand = player.GetCurrentHand();
        const auto trumps = std::count_if(hand.begin(), hand.end(),
                                          [&](int32_t id) { return Trump::IsSuit(trump, id); });
        share = hand.empty() ? 0.0f : static_cast<float>(trumps) / static_cast<float>(hand.size());
        // E permits spending named cards: it is set when the hand is all trumps or ci.nTricks has
        // passed 8.
        E = share >= 1.0f || ci.nTricks > 8;
        winner = ci.eTempWinner;
        // A negative index means there is no winning card to look up; winnerCard then stays kNone
        // and WinnerIsSecure is false.
        if (ci.nTempWinCardIndex >= 0) {
            winnerCard = ci.currentUsedCards[static_cast<size_t>(ci.nTempWinCardIndex)];
        }
        if (ci.maybeAdjutantPlayer.size() == 1) {
            knownAdjutant = ci.maybeAdjutantPlayer.front();
        }
        n = static_cast<int>(ci.pointCardsInTrick.size());
        need = ci.nMaxNeedGoalPoint;
        enemyNeed = ci.nMaxEnemyNeedGoalPoint;
        napoleon = gameinfo.m_eNapoleonPlayer;
    }

    bool Leading() const { return ci.nOrder == 0; }
    bool Last() const { return ci.nOrder == 4; }
    bool WinnerIsSecure() const { return winnerCard != kNone && IsSecure(winnerCard); }
    bool WinnerIsKnownAdjutant() const {
        return knownAdjutant.has_value() && *knownAdjutant == winner;
    }
    // The partner holds the trick so that it needs no help.
    bool PartnerHolds(std::optional<Seat> partner) const {
        return partner.has_value() && *partner == winner && (Last() || WinnerIsSecure());
    }
    bool WinnerIsCertainAlly() const { return ContainsValue(ci.certainAlliedForcesPlayer, winner); }

    // A 2 that may still win by the Same-2 rule; the discard rules hold such a card back.
    bool IsLive2(int32_t id) const {
        return Trump::GetNumber(id) == 2 && ci.IsExistSame2() &&
               ContainsValue(ci.allPlayerMaybeHasSuit, Trump::GetSuit(id));
    }

    Cards LegalStrongestFirst() const {
        Cards legal = ci.EnableUseCards;
        SortStrongestFirst(legal);
        return legal;
    }
    Cards LegalPointCards() const { return NapoleonRule::GetPointCardList(ci.EnableUseCards); }
    // The weakest legal picture card outside the trump suit; none when there is none.
    int32_t WeakestNonTrumpPoint() const {
        Cards points;
        for (int32_t id : LegalPointCards()) {
            if (!Trump::IsSuit(trump, id)) {
                points.push_back(id);
            }
        }
        SortStrongestFirst(points);
        return points.empty() ? kNone : points.back();
    }

    // --- Shared rules: each returns a card or none -------------------------------------

    int32_t DecisiveTrick(std::optional<Seat> partner) const {
        // The trick is decisive when the picture cards on the table reach what either side still
        // needs: with need 5 and enemyNeed 3, n of 3 is enough. If either need is already zero or
        // less, the rule is off.
        if (need <= 0 || enemyNeed <= 0 || !(n >= need || n >= enemyNeed) || W.empty()) {
            return kNone;
        }
        if (PartnerHolds(partner)) {
            return kNone;
        }
        // Nobody can answer the last card, so the cheapest winner will do; earlier in the trick
        // the strongest is used.
        return Last() ? W.back() : W.front();
    }

    int32_t Same2TrumpLead() const {
        if (!ci.IsSame2Enable()) {
            return kNone;
        }
        if (ci.m_eFrontJackHasPlayer == E_WHOSE::UNKNOWN && Draw() > 49) {
            return kNone;
        }
        const int32_t two = Trump::GetID(trump, 2);
        if (Contains(W, two) && ContainsValue(ci.allPlayerMaybeHasSuit, trump)) {
            return two;
        }
        return kNone;
    }

    int32_t TrumpLead() const {
        if (WT.empty()) {
            return kNone;
        }
        const int r1 = Draw();
        // With a trump share of 0.5 the first draw passes for 25 values of 99, and for 75 once E
        // is set.
        if (!(50.0f * share + (E ? 50.0f : 0.0f) > static_cast<float>(r1))) {
            return kNone;
        }
        const int r2 = Draw();
        // The second draw passes more often as tricks go by and with more winning trumps: a trick
        // count of 3 and two trumps give 75 of 99, and a sum of 10 or more always passes.
        if (!(r2 < 5 * (ci.nTricks + static_cast<int>(WT.size())) + 50)) {
            return kNone;
        }
        return E ? WT.front() : FirstNonNamed(WT);
    }

    int32_t HeartProbe() const {
        // The draw stands last, so it is made only when the other conditions hold; 30 of its 99
        // values let the probe go on.
        if (!ci.IsExistYoromeki() || ci.m_eYoromekiQueenHasPlayer != E_WHOSE::UNKNOWN ||
            WO.empty() || Draw() > 29) {
            return kNone;
        }
        for (int32_t id : WO) {
            if (Trump::IsSuit(E_SUIT::HEART, id) && !NapoleonRule::IsNamedCard(id)) {
                return id;
            }
        }
        return kNone;
    }

    int32_t SideLead() const {
        if (WO.empty()) {
            return kNone;
        }
        return E ? WO.front() : FirstNonNamed(WO);
    }

    int32_t YoromekiCapture() const {
        const int32_t queen = NapoleonRule::GetYoromekiQueen();
        if (ci.IsExistYoromeki() && ci.m_eYoromekiQueenHasPlayer == E_WHOSE::MINE &&
            Contains(ci.currentUsedCards, NapoleonRule::GetAlmighty()) && Contains(W, queen)) {
            return queen;
        }
        return kNone;
    }

    int32_t Same2Win() const {
        if (!ci.IsSame2Enable()) {
            return kNone;
        }
        for (int32_t id : W) {
            if (Trump::GetNumber(id) == 2 &&
                ContainsValue(ci.allPlayerMaybeHasSuit, Trump::GetSuit(id))) {
                return id;
            }
        }
        return kNone;
    }

    // Passes unless the strongest named card still out is in this seat's own hand.
    bool UnlessMine() const {
        for (E_WHOSE place :
             {ci.m_eAlmightyHasPlayer, ci.m_eFrontJackHasPlayer, ci.m_eBackJackHasPlayer}) {
            // A used card is skipped and the next one decides: with the Almighty used and the
            // front jack in this hand the answer is false. If all three are used it is true.
            if (place != E_WHOSE::USED) {
                return place != E_WHOSE::MINE;
            }
        }
        return true;
    }

    int32_t SafeDiscard() const {
        const Cards legal = LegalStrongestFirst();
        Cards rest;
        for (int32_t id : legal) {
            // Picture cards, the Joker and live 2s are held back; if the legal cards are nothing
            // else, the weakest of them goes after all. kNone comes back only when no card is
            // legal.
            if (!NapoleonRule::IsPointCard(id) && !Trump::IsJoker(id) && !IsLive2(id)) {
                rest.push_back(id);
            }
        }
        if (!rest.empty()) {
            return rest.back();
        }
        return legal.empty() ? kNone : legal.back();
    }

    bool JokerRequestLeadReady() const {
        return ci.IsExistRequireJoker() && ci.m_eRequireJokerHasPlayer == E_WHOSE::MINE;
    }

    const Player& player;
    const GameInfo& gameinfo;
    // Must be declared before W, which the constructor copies from it; members are initialised in
    // declaration order.
    CommonInfo ci;
    Cards W;
    Cards WT;
    Cards WO;
    E_SUIT trump = E_SUIT::NUM;
    float share = 0.0f;
    bool E = false;
    Seat winner = Seat::NUM;
    int32_t winnerCard = kNone;
    std::optional<Seat> knownAdjutant;
    int n = 0;
    int need = 0;
    int enemyNeed = 0;
    Seat napoleon = Seat::NUM;
};

}  // namespace

int32_t AI_UseCardBasic::ThinkUseCard(const Player& player, const GameInfo& gameinfo) {
    switch (player.m_eRole) {
        case E_ROLE::NAPOLEON:
            return NapoleonThinkUseCard(player, gameinfo);
        case E_ROLE::ADJUTANT:
            return AdjutantThinkUseCard(player, gameinfo);
        case E_ROLE::NAPOLEON_AND_ADJUTANT:
            return NapoleonAndAdjutantThinkUseCard(player, gameinfo);
        case E_ROLE::ALLIED_FORCES:
            return AlliedForcesThinkUseCard(player, gameinfo);
        default:
            return kNone;
    }
}

namespace {

int32_t NapoleonLead(const Situation& s) {
    const CommonInfo& ci = s.ci;
    if (ci.m_eJokerHasPlayer == E_WHOSE::MINE) {
        // While the request card is still in play, the Joker is led at once. Otherwise it is led
        // by chance: a trick count of 4 with two winning trumps gives 80 of 99 values.
        if (ci.IsExistRequireJoker()) {
            return Trump::GetJokerID();
        }
        if (Draw() < 5 * (ci.nTricks + static_cast<int>(s.WT.size())) + 50) {
            return Trump::GetJokerID();
        }
    }
    if (const int32_t card = s.Same2TrumpLead(); card != kNone) {
        return card;
    }
    // The Joker cannot be in this hand at this point: with the request rule alive it would have
    // been led above.
    if (ci.IsExistRequireJoker() && ci.m_eJokerHasPlayer != E_WHOSE::UNKNOWN &&
        ci.m_eRequireJokerHasPlayer == E_WHOSE::MINE) {
        return NapoleonRule::GetRequireJoker();
    }
    if (const int32_t card = s.TrumpLead(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.HeartProbe(); card != kNone) {
        return card;
    }
    // Can still be kNone, when WO is empty or holds just named cards without E; the caller then
    // goes on to its later rules.
    return s.SideLead();
}

// The Napoleon's tail: give the adjutant a picture card when he holds the trick safely, else a
// safe discard.
int32_t NapoleonFeed(const Situation& s) {
    if (s.WinnerIsKnownAdjutant() && (s.Last() || s.WinnerIsSecure())) {
        const int32_t point = s.WeakestNonTrumpPoint();
        if (point != kNone && !NapoleonRule::IsNamedCard(point)) {
            return point;
        }
    }
    return s.SafeDiscard();
}

// By chance, in proportion to his share of trumps, the weakest winning card; else the tail.
int32_t NapoleonWeakWin(const Situation& s) {
    const int r = Draw();
    // Reads W.back(), so callers must have ruled out an empty W. A share of 0.5 plays the winner
    // for 50 of the 99 values.
    if (100.0f * s.share > static_cast<float>(r) && !NapoleonRule::IsNamedCard(s.W.back())) {
        return s.W.back();
    }
    return NapoleonFeed(s);
}

}  // namespace

int32_t AI_UseCardBasic::NapoleonThinkUseCard(const Player& player, const GameInfo& gameinfo) {
    const Situation s(player, gameinfo);
    if (const int32_t card = s.DecisiveTrick(s.knownAdjutant); card != kNone) {
        return card;
    }
    if (s.W.empty()) {
        return NapoleonFeed(s);
    }
    if (s.Leading()) {
        if (const int32_t card = NapoleonLead(s); card != kNone) {
            return card;
        }
    }
    if (const int32_t card = s.YoromekiCapture(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.Same2Win(); card != kNone) {
        return card;
    }
    if (s.knownAdjutant.has_value()) {
        if (s.PartnerHolds(s.knownAdjutant)) {
            return NapoleonFeed(s);
        }
        return NapoleonWeakWin(s);
    }
    // The adjutant is unknown from here on, so NapoleonFeed amounts to SafeDiscard, and a trick
    // without picture cards is not fought for.
    if (s.n == 0) {
        return NapoleonFeed(s);
    }
    if (s.n <= 2) {
        return NapoleonWeakWin(s);
    }
    if (s.Last()) {
        return s.W.back();
    }
    if (s.E) {
        return s.W.front();
    }
    if (const int32_t card = FirstNonNamed(s.W); card != kNone) {
        return card;
    }
    // Every winner is named here, so NapoleonWeakWin falls through to the discard.
    return NapoleonWeakWin(s);
}

namespace {

int32_t AdjutantLead(const Situation& s) {
    const CommonInfo& ci = s.ci;
    if (ci.m_eJokerHasPlayer == E_WHOSE::MINE) {
        // The Joker waits only while no request is possible and the strongest named card still out
        // is in this hand.
        if (ci.IsExistRequireJoker() || s.UnlessMine()) {
            return Trump::GetJokerID();
        }
    }
    if (ci.IsExistRequireJoker() && ci.m_eJokerHasPlayer != E_WHOSE::UNKNOWN &&
        ci.m_eRequireJokerHasPlayer == E_WHOSE::MINE) {
        return NapoleonRule::GetRequireJoker();
    }
    // Lead a suit the Napoleon is void in, so that he can trump it.
    const std::vector<E_SUIT> napoleonSuits = s.gameinfo.GetMaybeHasSuit(s.napoleon, &s.player);
    for (E_SUIT suit : Trump::GetAllSuit()) {
        if (ContainsValue(napoleonSuits, suit)) {
            continue;
        }
        const Cards cards = Trump::GetSuitCardList(suit, s.W);
        if (cards.empty()) {
            continue;
        }
        // From a trick count of 6 the strongest card of the suit is led even if named; before that
        // the cheapest, and a suit whose cheapest card is named is passed over.
        if (ci.nTricks >= 6) {
            return cards.front();
        }
        if (!NapoleonRule::IsNamedCard(cards.back())) {
            return cards.back();
        }
    }
    return kNone;
}

int32_t AdjutantFeed(const Situation& s) {
    const CommonInfo& ci = s.ci;
    // Picture cards are given on purpose only to a trick the Napoleon is winning; otherwise, or
    // without a plain one to give, the discard rule decides.
    if (s.winner == s.napoleon) {
        Cards points;
        for (int32_t id : s.LegalPointCards()) {
            if (!Trump::IsSuit(s.trump, id)) {
                points.push_back(id);
            }
        }
        if (!points.empty()) {
            const int32_t queen = NapoleonRule::GetYoromekiQueen();
            if (ci.IsExistYoromeki() && Contains(points, queen) &&
                ci.m_eAlmightyHasPlayer == E_WHOSE::MAYBE_NAPOLEON) {
                return queen;
            }
            const int32_t weakest = s.WeakestNonTrumpPoint();
            if (weakest != kNone && !NapoleonRule::IsNamedCard(weakest)) {
                return weakest;
            }
        }
    }
    return s.SafeDiscard();
}

}  // namespace

int32_t AI_UseCardBasic::AdjutantThinkUseCard(const Player& player, const GameInfo& gameinfo) {
    const Situation s(player, gameinfo);
    const CommonInfo& ci = s.ci;
    // The Napoleon is passed as partner, so a decisive trick he already holds securely is left to
    // him.
    if (const int32_t card = s.DecisiveTrick(s.napoleon); card != kNone) {
        return card;
    }
    if (s.W.empty()) {
        return AdjutantFeed(s);
    }
    if (s.Leading()) {
        if (const int32_t card = AdjutantLead(s); card != kNone) {
            return card;
        }
    }
    if (!ci.bNapoleonTurnFinished) {
        // Counts the named cards held here or perhaps by the Napoleon. At most 3 can count, so the
        // test can pass only from a trick count of 8 on, where 11 - 8 asks for all three; at 9 two
        // are enough.
        int count = 0;
        for (E_WHOSE place :
             {ci.m_eAlmightyHasPlayer, ci.m_eFrontJackHasPlayer, ci.m_eBackJackHasPlayer}) {
            if (place == E_WHOSE::MINE || place == E_WHOSE::MAYBE_NAPOLEON) {
                ++count;
            }
        }
        if (count >= 11 - ci.nTricks && NapoleonRule::IsNamedCard(s.W.front())) {
            return s.W.front();
        }
    }
    if (const int32_t card = s.YoromekiCapture(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.Same2Win(); card != kNone) {
        return card;
    }
    // A trick the Napoleon is winning is not overtaken on purpose. Against others the cheapest
    // winner is played, a named one only from a trick count of 6 on.
    if (s.winner != s.napoleon) {
        if (!NapoleonRule::IsNamedCard(s.W.back()) || ci.nTricks >= 6) {
            return s.W.back();
        }
    }
    return AdjutantFeed(s);
}

namespace {

int32_t LoneNapoleonLead(const Situation& s) {
    const CommonInfo& ci = s.ci;
    // The request card goes before the Joker here, in contrast to the order in NapoleonLead.
    if (s.JokerRequestLeadReady()) {
        return NapoleonRule::GetRequireJoker();
    }
    if (ci.m_eJokerHasPlayer == E_WHOSE::MINE) {
        if (ci.IsExistRequireJoker()) {
            return Trump::GetJokerID();
        }
        if (s.UnlessMine() && Draw() < 5 * (static_cast<int>(s.WT.size()) + ci.nTricks) + 50) {
            return Trump::GetJokerID();
        }
    }
    if (const int32_t card = s.Same2TrumpLead(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.TrumpLead(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.HeartProbe(); card != kNone) {
        return card;
    }
    return s.SideLead();
}

}  // namespace

int32_t AI_UseCardBasic::NapoleonAndAdjutantThinkUseCard(const Player& player,
                                                         const GameInfo& gameinfo) {
    const Situation s(player, gameinfo);
    // This seat has no partner, so a decisive trick is contested whoever holds it, as long as W
    // has a card.
    if (const int32_t card = s.DecisiveTrick(std::nullopt); card != kNone) {
        return card;
    }
    if (s.W.empty()) {
        return s.SafeDiscard();
    }
    if (s.Leading()) {
        if (const int32_t card = LoneNapoleonLead(s); card != kNone) {
            return card;
        }
    }
    if (const int32_t card = s.YoromekiCapture(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.Same2Win(); card != kNone) {
        return card;
    }
    if (s.Last()) {
        const int r = Draw();
        if (100.0f * s.share > static_cast<float>(r) && s.E &&
            !NapoleonRule::IsNamedCard(s.W.back())) {
            return s.W.back();
        }
    }
    if (!s.Last() && s.n >= 3) {
        // Without E, a W of named cards alone yields kNone, and the seat goes on to the discard.
        if (const int32_t card = s.E ? s.W.front() : FirstNonNamed(s.W); card != kNone) {
            return card;
        }
    }
    return s.SafeDiscard();
}

namespace {

int32_t AlliedLead(const Situation& s) {
    const CommonInfo& ci = s.ci;
    if (s.JokerRequestLeadReady()) {
        return NapoleonRule::GetRequireJoker();
    }
    if (Contains(s.W, Trump::GetJokerID())) {
        return Trump::GetJokerID();
    }
    const int32_t adjutantCard = s.gameinfo.m_nAdjutantCardID;
    // Runs only while two or more seats could be the adjutant; the Joker is left out because it
    // has no suit to probe.
    if (!s.gameinfo.m_bPublicAdjutant && !Trump::IsJoker(adjutantCard) &&
        ci.maybeAdjutantPlayer.size() >= 2) {
        // Probe the adjutant card's suit to make its holder show himself.
        const Cards cards = Trump::GetSuitCardList(Trump::GetSuit(adjutantCard), s.W);
        if (!cards.empty()) {
            return cards.back();
        }
        if (!s.WT.empty()) {
            return s.WT.back();
        }
    }
    return kNone;
}

// The legal picture cards the allies may give away, strongest first; the Yoromeki queen is kept
// back while she can still beat the Almighty.
Cards AlliedGiftCards(const Situation& s) {
    Cards points = s.LegalPointCards();
    if (s.ci.IsExistYoromeki()) {
        std::erase(points, NapoleonRule::GetYoromekiQueen());
    }
    SortStrongestFirst(points);
    return points;
}

int32_t WeakestGift(const Situation& s) {
    const Cards points = AlliedGiftCards(s);
    if (!points.empty() && !NapoleonRule::IsNamedCard(points.back())) {
        return points.back();
    }
    return kNone;
}

int32_t AlliedDiscard(const Situation& s) {
    const CommonInfo& ci = s.ci;
    const Cards legal = s.LegalStrongestFirst();
    // Unlike SafeDiscard, this list does not hold back picture cards, but it does keep the
    // Yoromeki queen and the Joker request card while their rules are alive.
    Cards rest;
    for (int32_t id : legal) {
        if (s.IsLive2(id)) {
            continue;
        }
        if (ci.IsExistYoromeki() && NapoleonRule::IsYoromekiQueen(id)) {
            continue;
        }
        if (ci.IsExistRequireJoker() && NapoleonRule::IsRequireJoker(id)) {
            continue;
        }
        rest.push_back(id);
    }
    if (!rest.empty()) {
        return rest.back();
    }
    return legal.empty() ? kNone : legal.back();
}

int32_t AlliedTail(const Situation& s) {
    const CommonInfo& ci = s.ci;
    if (s.WinnerIsCertainAlly() && s.Last()) {
        if (s.LegalPointCards().empty()) {
            const Cards legal = s.LegalStrongestFirst();
            // Walks from the weakest card up and skips live 2s; one is given up only when nothing
            // else is legal.
            for (auto it = legal.rbegin(); it != legal.rend(); ++it) {
                if (!s.IsLive2(*it)) {
                    return *it;
                }
            }
            return legal.empty() ? kNone : legal.back();
        }
        if (const int32_t card = WeakestGift(s); card != kNone) {
            return card;
        }
    }
    const bool bKnownAdjutantWins = s.WinnerIsKnownAdjutant();
    if (s.winner != s.napoleon && !bKnownAdjutantWins) {
        // Adds the picture cards on the table to the seats still to play. With none on the table,
        // nOrder 3 gives 0 + 1 and passes; nOrder 2 gives 0 + 2 and does not.
        if (s.n + (4 - ci.nOrder) <= 1) {
            if (const int32_t card = WeakestGift(s); card != kNone) {
                return card;
            }
        }
        const int usedPoints =
            static_cast<int>(NapoleonRule::GetPointCardList(ci.allUsedCards).size());
        // Fewer than two picture cards per trick so far: at a trick count of 5 the gift is tried
        // while under 10 are used.
        if (usedPoints < 2 * ci.nTricks) {
            if (const int32_t card = WeakestGift(s); card != kNone) {
                return card;
            }
        }
    }
    return AlliedDiscard(s);
}

}  // namespace

int32_t AI_UseCardBasic::AlliedForcesThinkUseCard(const Player& player, const GameInfo& gameinfo) {
    const Situation s(player, gameinfo);
    if (s.need > 0 && s.enemyNeed > 0 && !s.W.empty()) {
        // Enough picture cards for this side lie on the table, so the trick is taken unless a
        // certain ally already has it.
        if (s.n >= s.need && !s.WinnerIsCertainAlly()) {
            return s.W.front();
        }
        // Here only the enemy's need is reached, and the strongest winner is played even over an
        // ally: need 4, enemyNeed 2 and n of 3 lead to this case.
        if (s.n < s.need && s.n >= s.enemyNeed) {
            return s.W.front();
        }
    }
    if (s.W.empty()) {
        return AlliedTail(s);
    }
    if (s.Last()) {
        // Nobody plays after this seat, so a picture card can be used to win, the weakest first;
        // without one the cheapest winner does.
        for (auto it = s.W.rbegin(); it != s.W.rend(); ++it) {
            if (NapoleonRule::IsPointCard(*it)) {
                return *it;
            }
        }
        return s.W.back();
    }
    if (s.Leading()) {
        if (const int32_t card = AlliedLead(s); card != kNone) {
            return card;
        }
    }
    if (const int32_t card = s.YoromekiCapture(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.Same2Win(); card != kNone) {
        return card;
    }
    // Two picture cards are worth the strongest winner. With fewer, the cheapest one is played,
    // unless a certain ally holds the trick and the tail decides.
    if (s.n >= 2) {
        return s.W.front();
    }
    if (!s.WinnerIsCertainAlly()) {
        return s.W.back();
    }
    return AlliedTail(s);
}
