/*
 * Asks a freshly built set of strategies for one decision and returns the answer, or nothing when
 * none can be given. A request normally follows one path: build the set, stop with an error line
 * if the strategy for that decision is absent, let it think, and return. Card ids that come back
 * are first tested against the rules or the player's own cards. No state is kept between calls.
 */
#include "phases/HintChoices.h"

#include <algorithm>

#include "ai/StrategyLevel.h"
#include "match/GameInfo.h"
#include "match/Player.h"
#include "platform/core/Log.h"

namespace {

constexpr E_AI_LEVEL kHintLevel = E_AI_LEVEL::STRONG;

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool IsPlayableCard(int32_t id) {
    // A joker needs the rule's consent on top of a valid id, so the same id can pass under one
    // rule setting and fail under another.
    return Trump::IsValidID(id) && (!Trump::IsJoker(id) || NapoleonRule::USE_JOKER());
}

bool IsValidDiscards(const Player& player, const std::vector<int32_t>& discards) {
    if (static_cast<int>(discards.size()) != NapoleonRule::REST_CARD_NUM()) {
        return false;
    }
    const std::vector<int32_t> cards = player.GetCardsInSelectNapoleonHand();
    for (std::size_t i = 0; i < discards.size(); ++i) {
        // Looks for the same id among the entries before i: with {7, 12, 7} the third entry finds
        // the first 7, so the list is refused.
        const auto before = discards.begin() + static_cast<std::ptrdiff_t>(i);
        if (std::find(discards.begin(), before, discards[i]) != before ||
            !Contains(cards, discards[i]) || !IsPlayableCard(discards[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<S_Declare> HintChoices::Declare(const Player& player, const GameInfo& gameinfo) {
    StrategySet set = MakeStrategies(kHintLevel);
    if (!set.m_Declare) {
        platform::Log::Error("AI_Declareは無効");
        return std::nullopt;
    }
    return set.m_Declare->ThinkDeclare(player, gameinfo);
}

std::optional<int32_t> HintChoices::AdjutantCard(const Player& player, const GameInfo& gameinfo) {
    StrategySet set = MakeStrategies(kHintLevel);
    if (!set.m_SelectAdjutant) {
        platform::Log::Error("AI_SelectAdjutantは無効");
        return std::nullopt;
    }
    const int32_t id = set.m_SelectAdjutant->ThinkSelectCard(player, gameinfo);
    if (!IsPlayableCard(id)) {
        platform::Log::Error(std::to_string(id) + "は無効");
        return std::nullopt;
    }
    return id;
}

std::optional<std::vector<int32_t>> HintChoices::Discards(const Player& player,
                                                          const GameInfo& gameinfo) {
    StrategySet set = MakeStrategies(kHintLevel);
    if (!set.m_SelectHand) {
        platform::Log::Error("AI_SelectHandは無効");
        return std::nullopt;
    }
    std::vector<int32_t> discards = set.m_SelectHand->ThinkDiscardCards(player, gameinfo);
    if (!IsValidDiscards(player, discards)) {
        platform::Log::Error("捨て札は無効");
        return std::nullopt;
    }
    return discards;
}

std::optional<int32_t> HintChoices::Card(const Player& player, const GameInfo& gameinfo) {
    const std::vector<int32_t> legal = player.GetEnableUseCards();
    if (legal.empty()) {
        platform::Log::Error("出せるカードは無効");
        return std::nullopt;
    }
    // A forced card is returned at once, without building or asking any strategy.
    if (legal.size() == 1) {
        return legal.front();
    }
    StrategySet set = MakeStrategies(kHintLevel);
    if (!set.m_UseCard) {
        platform::Log::Error("AI_UseCardは無効");
        return std::nullopt;
    }
    const int32_t id = set.m_UseCard->ThinkUseCard(player, gameinfo);
    // Tested against the list taken before the strategy ran; an id outside it ends as no hint.
    if (!Contains(legal, id)) {
        platform::Log::Error(std::to_string(id) + "は無効");
        return std::nullopt;
    }
    return id;
}
