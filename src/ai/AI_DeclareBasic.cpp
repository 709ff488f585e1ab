/*
 * Decides an AI player's declaration in the bidding, a suit and a number or a pass, from its hand
 * and the recent declarations. ThinkDeclare picks the suit with the best score, turns that score
 * into a bid limit, and then bids only as high as it needs to. The limit starts from the same hand
 * and adjutant scores that chose the suit, shifts with what was declared lately, and shrinks as
 * the bidding climbs. Nothing is kept between calls, so equal inputs give equal answers.
 */
#include "ai/AI_DeclareBasic.h"

#include <algorithm>

#include "match/GameInfo.h"
#include "match/Player.h"
#include "rules/NapoleonRule.h"

namespace {

using E_SUIT = Trump::E_SUIT;

constexpr int kJack = 11;

bool Has(const std::vector<int32_t>& cards, int32_t id) {
    return Trump::HasCard(id, cards);
}

int32_t JackOf(E_SUIT suit) {
    return Trump::GetID(suit, kJack);
}

int32_t PartnerJackOf(E_SUIT suit) {
    return JackOf(Trump::GetOtherSuitSameColor(suit));
}

int CountSuit(const std::vector<int32_t>& cards, E_SUIT suit) {
    return static_cast<int>(Trump::GetSuitCardList(suit, cards).size());
}

// Added once for each 2 that EvaluateHand has not already scored as a special card; under any
// other rule setting a 2 adds nothing.
float Same2Value() {
    switch (NapoleonRule::USE_SAME_2()) {
        case NapoleonRule::E_SAME_2::FROM_TRICK_1:
            return 1.0f;
        case NapoleonRule::E_SAME_2::FROM_TRICK_2:
            return 0.8f;
        default:
            return 0.0f;
    }
}

// Rank value of a card of the candidate suit: Ace 13, otherwise number - 1.
int RankValue(int32_t id) {
    const int number = Trump::GetNumber(id);
    return number == 1 ? 13 : number - 1;
}

// Which of the three top cards for suit b the hand holds.
struct TopCards {
    bool A = false;
    bool F = false;
    bool K = false;
};

// The change of the bid limit caused by another seat's declaration in suit d.
float ReactionTo(E_SUIT d, E_SUIT b, const TopCards& top, const std::vector<int32_t>& hand) {
    // A is the almighty, F the jack of b and K its same-coloured partner jack, as CalcLimitScore
    // fills them in that order.
    const bool A = top.A;
    const bool F = top.F;
    const bool K = top.K;
    if (d == b) {
        float value = 0.0f;
        // The two adjustments add up: all three top cards with six or fewer cards of b give -5 + 2
        // = -3.
        if (CountSuit(hand, b) <= 6) {
            value += -5.0f;
        }
        if (A && F && K) {
            value += 2.0f;
        }
        return value;
    }
    // Here the partner jack of b is the jack of d itself, so K means this hand holds the declared
    // suit's own jack.
    if (d == Trump::GetOtherSuitSameColor(b)) {
        if (A && F && K) {
            return 2.0f;
        }
        if (A && (F || K)) {
            return 1.0f;
        }
        if (A) {
            return 0.0f;
        }
        if (F && K) {
            return 1.0f;
        }
        if (F || K) {
            return -1.0f;
        }
        return -3.0f;
    }
    if (A && F && K) {
        return 3.0f;
    }
    if (A && F) {
        return 2.0f;
    }
    if (A && K) {
        return 1.0f;
    }
    if (A) {
        // Four cards of d give -2, and holding either jack of d's colour brings that to -5.
        float value = -0.5f * static_cast<float>(CountSuit(hand, d));
        if (Has(hand, JackOf(d)) || Has(hand, PartnerJackOf(d))) {
            value += -3.0f;
        }
        return value;
    }
    if (F && K) {
        return 0.5f;
    }
    if (F) {
        return 0.25f;
    }
    if (K) {
        return 0.0f;
    }
    return -3.0f;
}

}  // namespace

float AI_DeclareBasic::EvaluateHand(E_SUIT s, const std::vector<int32_t>& cards) {
    float score = 0.0f;
    int k = 0;
    const int32_t jack = JackOf(s);
    const int32_t partnerJack = PartnerJackOf(s);
    for (int32_t c : cards) {
        // The order matters: a card scores only in the first branch it fits, so an almighty that
        // is also a jack counts 5, not 9.
        if (NapoleonRule::IsAlmighty(c)) {
            score += 5.0f;
        } else if (c == jack) {
            score += 4.0f;
        } else if (c == partnerJack) {
            score += 3.0f;
        } else if (Trump::IsJoker(c)) {
            score += 2.0f;
        } else {
            if (Trump::GetNumber(c) == 2) {
                score += Same2Value();
            }
            // Special cards never reach this count, so the jack of s adds its 4 points but does
            // not lengthen k.
            if (Trump::GetSuit(c) == s) {
                ++k;
            }
        }
    }
    // Length pays quadratically: k = 2 adds 0.6, k = 4 adds 2.4.
    score += 0.15f * static_cast<float>(k) * static_cast<float>(k);

    const std::vector<int32_t> trumps = Trump::GetSuitCardList(s, cards);
    int rankSum = 0;
    for (int32_t c : trumps) {
        rankSum += RankValue(c);
    }
    const bool bLong = trumps.size() >= 5;
    // Ace, king and queen alone sum to 13 + 12 + 11 = 36, high but not long, for -3; 2 to 6 sum to
    // 15, long but not high, for -2.
    const bool bHigh = rankSum >= 30;
    if (bLong && bHigh) {
        score += 1.0f;
    } else if (bLong) {
        score -= 2.0f;
    } else if (bHigh) {
        score -= 3.0f;
    } else {
        score -= 4.0f;
    }

    if (NapoleonRule::YOROMEKI() && Has(cards, NapoleonRule::GetYoromekiQueen())) {
        score += 0.5f;
    }
    if (NapoleonRule::REQUIRE_JOKER() && Has(cards, NapoleonRule::GetRequireJoker())) {
        score += 0.5f;
    }
    return score;
}

// Values the strongest special card the hand lacks, tested from the top down, so only the first
// missing one counts; a hand with all four gets 0.
float AI_DeclareBasic::EvaluateAdjutant(E_SUIT s, const std::vector<int32_t>& cards) {
    if (!Has(cards, NapoleonRule::GetAlmighty())) {
        return 2.5f;
    }
    if (!Has(cards, JackOf(s))) {
        return 2.0f;
    }
    if (!Has(cards, PartnerJackOf(s))) {
        return 1.5f;
    }
    if (!Has(cards, Trump::GetJokerID())) {
        return 1.0f;
    }
    return 0.0f;
}

E_SUIT AI_DeclareBasic::ChooseSuit(const std::vector<int32_t>& cards) {
    E_SUIT best = E_SUIT::SPADE;
    float bestScore = 0.0f;
    bool bFirst = true;
    for (E_SUIT s : Trump::GetAllSuit()) {
        const float score = EvaluateHand(s, cards) + EvaluateAdjutant(s, cards);
        // The first suit is taken whatever its score, since scores can be negative; on a tie the
        // earlier suit stays.
        if (bFirst || score > bestScore) {
            best = s;
            bestScore = score;
            bFirst = false;
        }
    }
    return best;
}

float AI_DeclareBasic::CalcLimitScore(E_SUIT b, const std::vector<int32_t>& hand,
                                      const GameInfo& gameinfo) {
    const TopCards top{Has(hand, NapoleonRule::GetAlmighty()), Has(hand, JackOf(b)),
                       Has(hand, PartnerJackOf(b))};
    float score = EvaluateHand(b, hand) + EvaluateAdjutant(b, hand) + 3.0f;

    // The window is taken first, then its passes are skipped.
    const int window = std::min(4, gameinfo.GetDeclareLogNumber());
    for (const S_Declare& d : gameinfo.GetLastDeclares(window)) {
        if (d.m_bDeclare && Trump::IsValidSuit(d.SUIT())) {
            score += ReactionTo(d.SUIT(), b, top, hand);
        }
    }

    const int least = NapoleonRule::LEAST_DECLARE_CARD_NUMBER();
    const std::optional<S_Declare> last = gameinfo.GetLastDeclare();
    // With nothing declared yet the last number equals the least, so the penalty is 0; it grows
    // linearly to 10 at the highest number, 5 at halfway.
    const int lastNumber = last.has_value() ? last->NUMBER() : least;
    const float t = static_cast<float>(lastNumber - least) /
                    static_cast<float>(NapoleonRule::MOST_DECLARE_CARD_NUMBER - least);
    const float penalty = std::clamp(10.0f * t, 0.0f, 10.0f);
    return score - penalty;
}

S_Declare AI_DeclareBasic::ThinkDeclare(const Player& player, const GameInfo& gameinfo) {
    const std::vector<int32_t> hand = player.GetCurrentHand();
    const E_SUIT b = ChooseSuit(hand);
    // The cast drops the fraction, so a limit score of 12.9 allows 12.
    const int limit = static_cast<int>(CalcLimitScore(b, hand, gameinfo));
    const int least = NapoleonRule::LEAST_DECLARE_CARD_NUMBER();

    S_Declare answer;
    answer.m_bDeclare = false;
    answer.SetSUIT(b);
    answer.SetNUMBER(least);
    if (limit >= least) {
        // The comparison below uses the highest number the limit allows; the bid is lowered to
        // what is needed only once that proves stronger.
        answer.SetNUMBER(std::min(limit, NapoleonRule::MOST_DECLARE_CARD_NUMBER));
        const std::optional<S_Declare> last = gameinfo.GetLastDeclare();
        if (last.has_value()) {
            if (NapoleonRule::CompareDeclareStrength(answer, *last) == 1) {
                answer.m_bDeclare = true;
                const bool bEarlierSuit = static_cast<int>(b) < static_cast<int>(last->SUIT());
                // A suit with a lower enum value repeats the last number, any other goes one
                // higher: over a 13 the answer is 13 or 14.
                answer.SetNUMBER(bEarlierSuit ? last->NUMBER() : last->NUMBER() + 1);
            }
        } else {
            answer.m_bDeclare = true;
            answer.SetNUMBER(least);
        }
    }
    // A forced declaration replaces a pass, even when the limit is below the least number.
    // Otherwise a pass still carries a suit and number, and only m_bDeclare tells it from a bid.
    if (gameinfo.IsMustDeclare() && !answer.m_bDeclare) {
        answer.m_bDeclare = true;
        answer.SetSUIT(b);
        answer.SetNUMBER(least);
    }
    return answer;
}
