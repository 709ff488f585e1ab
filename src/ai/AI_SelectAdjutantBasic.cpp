/*
 * Goes down a fixed priority list and returns the first card that is not in the hand, with random
 * draws deciding whether some of the candidates are considered at all.
 */
#include "ai/AI_SelectAdjutantBasic.h"

#include <vector>

#include "match/GameInfo.h"
#include "match/Player.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "rules/NapoleonRule.h"

namespace {

// With the Same-2 rule on, the 2 of trumps stays a candidate less often the longer the trumps.
bool KeepsTwoCandidate(int nTrumps) {
    const NapoleonRule::E_SAME_2 same2 = NapoleonRule::USE_SAME_2();
    if (same2 == NapoleonRule::E_SAME_2::NONE || nTrumps > 9) {
        return false;
    }
    const int r = platform::Random::Range(0, 100);
    // With 5 trumps the 2 is dropped for 50 of the 100 draws, or 55 under FROM_TRICK_2; with 9 it
    // survives only 10 or 5.
    const int threshold =
        same2 == NapoleonRule::E_SAME_2::FROM_TRICK_2 ? 10 * nTrumps + 5 : 10 * nTrumps;
    return !(r < threshold);
}

}  // namespace

int32_t AI_SelectAdjutantBasic::ThinkSelectCard(const Player& player, const GameInfo& gameinfo) {
    const std::vector<int32_t> hand = player.GetCurrentHand();
    const auto has = [&](int32_t id) { return Trump::HasCard(id, hand); };

    if (!has(NapoleonRule::GetAlmighty())) {
        return NapoleonRule::GetAlmighty();
    }
    if (!has(NapoleonRule::GetFrontJack())) {
        return NapoleonRule::GetFrontJack();
    }
    if (!has(NapoleonRule::GetBackJack())) {
        return NapoleonRule::GetBackJack();
    }
    if (!has(Trump::GetJokerID()) && NapoleonRule::USE_JOKER()) {
        // With the Joker request rule on, the Joker is passed over in 10 of 100 draws.
        if (!NapoleonRule::REQUIRE_JOKER() || platform::Random::Range(0, 100) <= 89) {
            return Trump::GetJokerID();
        }
    }
    const int n = static_cast<int>(Trump::GetSuitCardList(NapoleonRule::TRUMP_SUIT(), hand).size());
    if (NapoleonRule::YOROMEKI() && !has(NapoleonRule::GetYoromekiQueen()) && n >= 6) {
        // Six trumps give 60 chances in 100; from ten on the queen is certain.
        if (platform::Random::Range(0, 100) < 10 * n) {
            return NapoleonRule::GetYoromekiQueen();
        }
    }

    const bool bKeepTwo = KeepsTwoCandidate(n);
    const Trump::E_SUIT declared = gameinfo.m_NapoleonDeclare.SUIT();
    // Index 0 is the 2, so starting at 1 leaves it out. The other numbers run from the ace down to
    // the 3.
    for (size_t i = bKeepTwo ? 0 : 1; i < CANDIDATE_NUMBERS.size(); ++i) {
        const int32_t id = Trump::GetID(declared, CANDIDATE_NUMBERS[i]);
        if (!has(id)) {
            return id;
        }
    }
    platform::Log::Error("ここに来るはずはない");
    return NapoleonRule::GetAlmighty();
}
