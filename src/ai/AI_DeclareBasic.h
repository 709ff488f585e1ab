#pragma once

#include <cstdint>
#include <vector>

#include "match/AI_Declare.h"
#include "rules/Trump.h"

// Bids the suit whose hand value plus the value of the partner it could call is highest, and
// bids only the cheapest declaration that beats the current one, within a limit that falls with
// the height of the bidding and reacts to the suits the others have bid.
class AI_DeclareBasic : public AI_Declare {
public:
    S_Declare ThinkDeclare(const Player& player, const GameInfo& gameinfo) override;

    // The strength of the hand if eTrumpSuit were trump.
    static float EvaluateHand(Trump::E_SUIT eTrumpSuit, const std::vector<int32_t>& cards);
    // The value of the partner the seat could call with trump eTrumpSuit.
    static float EvaluateAdjutant(Trump::E_SUIT eTrumpSuit, const std::vector<int32_t>& cards);
    // The bid limit the seat would allow itself for suit eTrumpSuit (before truncation).
    static float CalcLimitScore(Trump::E_SUIT eTrumpSuit, const std::vector<int32_t>& cards,
                                const GameInfo& gameinfo);
    // The suit with the best hand value plus partner value; ties keep the earlier suit.
    static Trump::E_SUIT ChooseSuit(const std::vector<int32_t>& cards);
};
