/*
 * Builds the snapshot that the card rules read, entirely in the constructor; the other public
 * methods only query it. Guesses drawn from the adjutant card are laid down first and then
 * overwritten by what the observer knows. The playable cards are split by whether they would win
 * now, and each possible adjutant is tried to bound both sides' points. The helpers read fields
 * filled earlier, so the order of the steps matters.
 */
#include "ai/AI_UseCardBasic_CommonInfo.h"

#include <algorithm>

#include "match/GameInfo.h"
#include "match/Player.h"
#include "platform/core/Log.h"
#include "rules/NapoleonRule.h"

namespace {

using E_WHOSE = AI_UseCardBasic::CommonInfo::E_WHOSE;

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool ContainsSeat(const std::vector<Seat>& list, Seat seat) {
    return std::find(list.begin(), list.end(), seat) != list.end();
}

void SortStrongestFirst(std::vector<int32_t>& cards) {
    std::stable_sort(cards.begin(), cards.end(),
                     [](int32_t x, int32_t y) { return NapoleonRule::SortByStrength(x, y) < 0; });
}

bool IsNapoleonSideRole(NapoleonRule::E_ROLE role) {
    return role != NapoleonRule::E_ROLE::ALLIED_FORCES;
}

}  // namespace

AI_UseCardBasic::CommonInfo::CommonInfo(const Player& player, const GameInfo& gameinfo) {
    allUsedCards = player.GetUsedCards();
    const Trump::E_SUIT trump = NapoleonRule::TRUMP_SUIT();
    // Only played cards are left out, so the observer's own trumps are in restTrumps too.
    for (int32_t id : NapoleonRule::GetCards()) {
        if (Trump::IsSuit(trump, id) && !Contains(allUsedCards, id)) {
            restTrumps.push_back(id);
        }
    }
    const S_TrickInfo& trick = gameinfo.m_sCurrentTrickInfo;
    currentUsedCards = trick.GetCurrentCards();
    pointCardsInTrick = NapoleonRule::GetPointCardList(currentUsedCards);
    nTricks = gameinfo.m_nTrick;
    nOrder = static_cast<int>(currentUsedCards.size());
    EnableUseCards = player.GetEnableUseCards();
    bNapoleonTurnFinished = ContainsSeat(trick.GetFinishedPlayers(), gameinfo.m_eNapoleonPlayer);

    // The field leaves NUM only when its rule is on, so NUM means that the rule is not in this
    // game.
    if (NapoleonRule::YOROMEKI()) {
        m_eYoromekiQueenHasPlayer = E_WHOSE::UNKNOWN;
    }
    if (NapoleonRule::REQUIRE_JOKER()) {
        m_eRequireJokerHasPlayer = E_WHOSE::UNKNOWN;
    }
    // The guesses must come before the facts: ApplyFacts overwrites a guess where it knows better
    // and leaves the rest standing.
    InferFromAdjutantCard(gameinfo);
    ApplyFacts(player.GetCurrentHand(), gameinfo);

    const int declared = gameinfo.m_NapoleonDeclare.NUMBER();
    const bool bNapoleonSide = IsNapoleonSideRole(player.m_eRole);
    // The two goals add up to 21, so no split of 20 points lets both sides reach theirs: a
    // declaration of 13 leaves the allied forces needing 8.
    nGoalPoint = bNapoleonSide ? declared : 21 - declared;
    nEnemyGoalPoint = bNapoleonSide ? 21 - declared : declared;

    if (!currentUsedCards.empty()) {
        NapoleonRule::E_HOW_TO_WIN how = NapoleonRule::E_HOW_TO_WIN::NUM;
        // The index counts from the trick leader, so 2 is the seat two places after the leader.
        // Before the first card it stays -1 and the winner Seat::NUM.
        nTempWinCardIndex = NapoleonRule::JudgeTrickWinner(nTricks, currentUsedCards, how);
        if (nTempWinCardIndex >= 0) {
            eTempWinner = Player::GetNNextPlayer(trick.m_eCurrentTrickLeader, nTempWinCardIndex);
        }
    }
    FindWinningCards();

    maybeAdjutantPlayer = gameinfo.GetMaybeAdjutantPlayer(&player);
    CountSidePoints(player, gameinfo);
    maybeAdjutantPlayerAndNapoleon = maybeAdjutantPlayer;
    if (!ContainsSeat(maybeAdjutantPlayerAndNapoleon, gameinfo.m_eNapoleonPlayer)) {
        maybeAdjutantPlayerAndNapoleon.push_back(gameinfo.m_eNapoleonPlayer);
    }
    for (Seat e : Player::GetAllPlayer()) {
        if (!ContainsSeat(maybeAdjutantPlayerAndNapoleon, e)) {
            certainAlliedForcesPlayer.push_back(e);
        }
    }

    const bool bOwnNF = bNapoleonSide;
    const int ownMin = bOwnNF ? nMinNFPoint : nMinAFPoint;
    const int ownMax = bOwnNF ? nMaxNFPoint : nMaxAFPoint;
    const int enemyMin = bOwnNF ? nMinAFPoint : nMinNFPoint;
    const int enemyMax = bOwnNF ? nMaxAFPoint : nMaxNFPoint;
    // The most still needed goes with the fewest points the side may hold: with a goal of 13 and 4
    // to 7 points held, 6 to 9 are needed. A negative value means the goal is already passed.
    nMaxNeedGoalPoint = nGoalPoint - ownMin;
    nMinNeedGoalPoint = nGoalPoint - ownMax;
    nMaxEnemyNeedGoalPoint = nEnemyGoalPoint - enemyMin;
    nMinEnemyNeedGoalPoint = nEnemyGoalPoint - enemyMax;

    allPlayerMaybeHasSuit = gameinfo.GetAllPlayerMaybeHasSuit(&player);
}

// The Napoleon names the strongest card he lacks, so the cards above the adjutant card are
// taken to be in his hand.
void AI_UseCardBasic::CommonInfo::InferFromAdjutantCard(const GameInfo& gameinfo) {
    // The checks run down from the strongest card and stop at the adjutant card. With the back
    // jack named, the almighty and the front jack become MAYBE_NAPOLEON, while the back jack and
    // the joker stay UNKNOWN.
    const int32_t adjutant = gameinfo.m_nAdjutantCardID;
    if (NapoleonRule::IsAlmighty(adjutant)) {
        return;
    }
    m_eAlmightyHasPlayer = E_WHOSE::MAYBE_NAPOLEON;
    if (NapoleonRule::IsFrontJack(adjutant)) {
        return;
    }
    m_eFrontJackHasPlayer = E_WHOSE::MAYBE_NAPOLEON;
    if (NapoleonRule::IsBackJack(adjutant)) {
        return;
    }
    m_eBackJackHasPlayer = E_WHOSE::MAYBE_NAPOLEON;
    if (!Trump::IsJoker(adjutant) && NapoleonRule::USE_JOKER()) {
        m_eJokerHasPlayer = E_WHOSE::MAYBE_NAPOLEON;
    }
}

void AI_UseCardBasic::CommonInfo::ApplyFacts(const std::vector<int32_t>& hand,
                                             const GameInfo& gameinfo) {
    // The order of the tests decides: an adjutant card already played is USED, and one in the
    // observer's own hand is MINE. When no test applies, the earlier guess stays.
    const auto fact = [&](E_WHOSE& place, int32_t id) {
        if (Contains(allUsedCards, id)) {
            place = E_WHOSE::USED;
        } else if (Contains(hand, id)) {
            place = E_WHOSE::MINE;
        } else if (id == gameinfo.m_nAdjutantCardID) {
            place = E_WHOSE::ADJUTANT;
        }
    };
    if (NapoleonRule::YOROMEKI()) {
        fact(m_eYoromekiQueenHasPlayer, NapoleonRule::GetYoromekiQueen());
    }
    if (NapoleonRule::REQUIRE_JOKER()) {
        fact(m_eRequireJokerHasPlayer, NapoleonRule::GetRequireJoker());
    }
    fact(m_eAlmightyHasPlayer, NapoleonRule::GetAlmighty());
    fact(m_eFrontJackHasPlayer, NapoleonRule::GetFrontJack());
    fact(m_eBackJackHasPlayer, NapoleonRule::GetBackJack());
    fact(m_eJokerHasPlayer, Trump::GetJokerID());
}

void AI_UseCardBasic::CommonInfo::FindWinningCards() {
    std::vector<int32_t> trick = currentUsedCards;
    // The extra slot holds each playable card in turn as if played next; it wins when the judge
    // picks that last index, 3 with three cards on the table. Seats still to play are not
    // considered, so a card listed as winning may yet be beaten.
    trick.push_back(Trump::INVALID_ID);
    const int last = static_cast<int>(trick.size()) - 1;
    for (int32_t id : EnableUseCards) {
        trick.back() = id;
        NapoleonRule::E_HOW_TO_WIN how = NapoleonRule::E_HOW_TO_WIN::NUM;
        if (NapoleonRule::JudgeTrickWinner(nTricks, trick, how) == last) {
            expectWinCards.push_back(id);
        }
    }
    SortStrongestFirst(expectWinCards);
    for (int32_t id : EnableUseCards) {
        if (!Contains(expectWinCards, id)) {
            notExpectWinCards.push_back(id);
        }
    }
}

void AI_UseCardBasic::CommonInfo::CountSidePoints(const Player& player, const GameInfo& gameinfo) {
    const Seat napoleon = gameinfo.m_eNapoleonPlayer;
    const Seat own = player.m_ePlayer;
    // Each candidate is taken as the adjutant in turn. If the Napoleon has 4 points, two
    // candidates 3 and 1, and the others none, his side has 5 to 7 and the allied forces 1 to 3.
    // With no candidate counted, the bounds keep their starting 20 and 0.
    for (Seat m : maybeAdjutantPlayer) {
        bool bCounts = true;
        if (gameinfo.m_bPublicAdjutant) {
            bCounts = m == gameinfo.m_eAdjutantPlayer;
        } else {
            switch (player.m_eRole) {
                case NapoleonRule::E_ROLE::ADJUTANT:
                case NapoleonRule::E_ROLE::NAPOLEON_AND_ADJUTANT:
                    // In these roles the observer is the adjutant, so only its own seat counts.
                    bCounts = m == own;
                    break;
                case NapoleonRule::E_ROLE::NAPOLEON:
                case NapoleonRule::E_ROLE::ALLIED_FORCES:
                    // In these roles the adjutant is someone else, so the observer's own seat is
                    // ruled out.
                    bCounts = m != own;
                    break;
                default:
                    break;
            }
        }
        if (!bCounts) {
            continue;
        }
        int nf = 0;
        int af = 0;
        for (Seat e : Player::GetAllPlayer()) {
            const Player* seat = gameinfo.GetPlayer(e);
            const int point = seat != nullptr ? seat->GetPoint() : 0;
            if (e == napoleon || e == m) {
                nf += point;
            } else {
                af += point;
            }
        }
        nMinNFPoint = std::min(nMinNFPoint, nf);
        nMaxNFPoint = std::max(nMaxNFPoint, nf);
        nMinAFPoint = std::min(nMinAFPoint, af);
        nMaxAFPoint = std::max(nMaxAFPoint, af);
    }
}

bool AI_UseCardBasic::CommonInfo::IsSame2Enable() const {
    switch (NapoleonRule::USE_SAME_2()) {
        case NapoleonRule::E_SAME_2::NONE:
            return false;
        case NapoleonRule::E_SAME_2::FROM_TRICK_1:
            return true;
        case NapoleonRule::E_SAME_2::FROM_TRICK_2:
            return nTricks > 1;
        default:
            platform::Log::Error(NameOf(NapoleonRule::USE_SAME_2()) + "は無効");
            return false;
    }
}

// Tells whether the rule is in the game at all, whatever the trick; IsSame2Enable also asks
// whether it applies yet.
bool AI_UseCardBasic::CommonInfo::IsExistSame2() const {
    switch (NapoleonRule::USE_SAME_2()) {
        case NapoleonRule::E_SAME_2::NONE:
            return false;
        case NapoleonRule::E_SAME_2::FROM_TRICK_1:
        case NapoleonRule::E_SAME_2::FROM_TRICK_2:
            return true;
        default:
            platform::Log::Error(NameOf(NapoleonRule::USE_SAME_2()) + "は無効");
            return false;
    }
}

// The two cards can meet in a trick only while both are unplayed and not both in the observer's
// hand, since a seat plays one card per trick.
bool AI_UseCardBasic::CommonInfo::IsExistYoromeki() const {
    return NapoleonRule::YOROMEKI() && m_eAlmightyHasPlayer != E_WHOSE::USED &&
           m_eYoromekiQueenHasPlayer != E_WHOSE::USED &&
           !(m_eAlmightyHasPlayer == E_WHOSE::MINE && m_eYoromekiQueenHasPlayer == E_WHOSE::MINE);
}

// Follows the same pattern as IsExistYoromeki, for the joker and the card that calls for it.
bool AI_UseCardBasic::CommonInfo::IsExistRequireJoker() const {
    return NapoleonRule::REQUIRE_JOKER() && m_eJokerHasPlayer != E_WHOSE::USED &&
           m_eRequireJokerHasPlayer != E_WHOSE::USED &&
           !(m_eJokerHasPlayer == E_WHOSE::MINE && m_eRequireJokerHasPlayer == E_WHOSE::MINE);
}

std::string NameOf(AI_UseCardBasic::CommonInfo::E_WHOSE value) {
    switch (value) {
        case E_WHOSE::MINE:
            return "MINE";
        case E_WHOSE::ADJUTANT:
            return "ADJUTANT";
        case E_WHOSE::UNKNOWN:
            return "UNKNOWN";
        case E_WHOSE::USED:
            return "USED";
        case E_WHOSE::MAYBE_NAPOLEON:
            return "MAYBE_NAPOLEON";
        case E_WHOSE::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(value));
}
