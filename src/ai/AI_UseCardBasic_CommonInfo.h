#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ai/AI_UseCardBasic.h"
#include "rules/Seat.h"
#include "rules/Trump.h"

class GameInfo;
class Player;

// One snapshot of the situation for a card-play decision, as the observer sees it: what has
// been played, what it may play and which of those cards would win now, where the named cards
// are, who may be the adjutant, and how many points each side may hold and still needs.
class AI_UseCardBasic::CommonInfo {
public:
    // Where a special card is, from the observer's point of view.
    enum class E_WHOSE : int32_t {
        MINE = 0,
        ADJUTANT = 1,
        UNKNOWN = 2,
        USED = 3,
        MAYBE_NAPOLEON = 4,
        NUM = 5,
    };

    CommonInfo(const Player& player, const GameInfo& gameinfo);

    bool IsLastPlayer() const { return nOrder == 4; }
    // The tricks still to come after this one.
    int GetRestTurn() const { return 10 - nTricks; }
    bool IsSame2Enable() const;
    bool IsExistSame2() const;
    bool IsExistYoromeki() const;
    bool IsExistRequireJoker() const;

    std::vector<int32_t> allUsedCards;
    std::vector<int32_t> restTrumps;
    E_WHOSE m_eYoromekiQueenHasPlayer = E_WHOSE::NUM;
    E_WHOSE m_eRequireJokerHasPlayer = E_WHOSE::NUM;
    E_WHOSE m_eAlmightyHasPlayer = E_WHOSE::UNKNOWN;
    E_WHOSE m_eFrontJackHasPlayer = E_WHOSE::UNKNOWN;
    E_WHOSE m_eBackJackHasPlayer = E_WHOSE::UNKNOWN;
    E_WHOSE m_eJokerHasPlayer = E_WHOSE::UNKNOWN;
    std::vector<int32_t> currentUsedCards;
    std::vector<int32_t> pointCardsInTrick;
    int nTricks = 0;
    int nOrder = 0;
    std::vector<int32_t> EnableUseCards;
    int nGoalPoint = 0;
    int nEnemyGoalPoint = 0;
    int nTempWinCardIndex = -1;
    Seat eTempWinner = Seat::NUM;
    std::vector<int32_t> expectWinCards;
    std::vector<int32_t> notExpectWinCards;
    int nMinNFPoint = 20;
    int nMaxNFPoint = 0;
    int nMinAFPoint = 20;
    int nMaxAFPoint = 0;
    int nMaxNeedGoalPoint = 0;
    int nMinNeedGoalPoint = 0;
    int nMaxEnemyNeedGoalPoint = 0;
    int nMinEnemyNeedGoalPoint = 0;
    std::vector<Seat> maybeAdjutantPlayer;
    std::vector<Seat> maybeAdjutantPlayerAndNapoleon;
    std::vector<Seat> certainAlliedForcesPlayer;
    std::vector<Trump::E_SUIT> allPlayerMaybeHasSuit;
    bool bNapoleonTurnFinished = false;

private:
    void InferFromAdjutantCard(const GameInfo& gameinfo);
    void ApplyFacts(const std::vector<int32_t>& hand, const GameInfo& gameinfo);
    void FindWinningCards();
    void CountSidePoints(const Player& player, const GameInfo& gameinfo);
};

std::string NameOf(AI_UseCardBasic::CommonInfo::E_WHOSE value);
