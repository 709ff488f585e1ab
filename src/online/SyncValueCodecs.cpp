/*
 * Converts the match's card lists to and from wire values. Each FromValue first decodes the type,
 * then applies the limits of the game, and gives nullopt when either step refuses; ToValue applies
 * no such limits. The helpers of WireCheck write their own error lines.
 */
#include "online/SyncValueCodecs.h"

#include "online/WireCheck.h"
#include "platform/core/Log.h"
#include "rules/NapoleonRule.h"
#include "rules/Trump.h"

using platform::wire::Value;
using UseCardCodec = platform::room::SyncValueCodec<std::vector<SyncUseCard>>;

namespace {

constexpr std::size_t MAX_USE_CARDS =
    static_cast<std::size_t>(NapoleonRule::MAX_HAND * NapoleonRule::PLAYER_NUM);

bool IsDeckValid(const std::vector<int32_t>& cards) {
    // Two sizes pass: 53 matches directly, and any other size is compared with 52, so Length logs
    // only when neither fits.
    if (cards.size() != static_cast<std::size_t>(Trump::TRUMP_NUM) &&
        !WireCheck::Length("ShuffledCards", cards.size(), Trump::TRUMP_NUM - 1)) {
        return false;
    }
    if (!WireCheck::DistinctCards("ShuffledCards", cards)) {
        return false;
    }
    // Without the Joker the 52 distinct cards must be the suited ones.
    const int32_t highest = static_cast<int32_t>(cards.size()) - 1;
    // For 52 cards highest is 51, so a deck holding the Joker in place of a suited card is
    // refused.
    for (int32_t card : cards) {
        if (!WireCheck::InRange("ShuffledCards", card, 0, highest)) {
            return false;
        }
    }
    return true;
}

bool AreDiscardsValid(const std::vector<int32_t>& cards) {
    const std::size_t n = cards.size();
    // Sizes 0, 2 and 3 pass; a size of 1 or 4 reaches Length, which compares it with 3, logs and
    // fails.
    if (n != 0 && n != 2 && !WireCheck::Length("SelectedDiscardCards", n, 3)) {
        return false;
    }
    return WireCheck::DistinctCards("SelectedDiscardCards", cards);
}

}  // namespace

std::optional<Value> UseCardCodec::ToValue(const std::vector<SyncUseCard>& values) {
    return platform::room::CustomTypeRegistry::ToArrayValue(values);
}

std::optional<std::vector<SyncUseCard>> UseCardCodec::FromValue(const Value& value) {
    auto cards = platform::room::CustomTypeRegistry::ArrayFromValue<SyncUseCard>(value);
    if (!cards) {
        return std::nullopt;
    }
    // Only the upper bound is tested, because the list grows during play and may still be empty.
    if (cards->size() > MAX_USE_CARDS) {
        platform::Log::Error("SyncUseCard[]の長さ" + std::to_string(cards->size()) + "は不正");
        return std::nullopt;
    }
    // DistinctCards works on plain integers; an ID listed twice refuses the whole list, whichever
    // players the entries name.
    std::vector<int32_t> ids;
    for (const SyncUseCard& card : *cards) {
        ids.push_back(card.m_nCardID);
    }
    if (!WireCheck::DistinctCards("SyncUseCard[]", ids)) {
        return std::nullopt;
    }
    return cards;
}

std::optional<Value> ShuffledCardsCodec::ToValue(const Cards& value) {
    return platform::room::SyncValueCodec<Cards>::ToValue(value);
}

std::optional<ShuffledCardsCodec::Cards> ShuffledCardsCodec::FromValue(const Value& value) {
    auto cards = platform::room::SyncValueCodec<Cards>::FromValue(value);
    if (!cards || !IsDeckValid(**cards)) {
        return std::nullopt;
    }
    return cards;
}

std::optional<Value> DiscardCardsCodec::ToValue(const std::vector<int32_t>& value) {
    return Value(value);
}

std::optional<std::vector<int32_t>> DiscardCardsCodec::FromValue(const Value& value) {
    const auto* cards = value.Get<std::vector<int32_t>>();
    // The null test must come first, since the check reads through the pointer.
    if (cards == nullptr || !AreDiscardsValid(*cards)) {
        return std::nullopt;
    }
    return *cards;
}
