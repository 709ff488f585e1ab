#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "online/RuleSetting.h"
#include "online/SyncDeclare.h"
#include "online/SyncUseCard.h"
#include "platform/room/SyncValueCodec.h"

// How the online match's property values travel and which of them a reader accepts. The
// record types go as the custom types of CustomTypes (which must be registered); the card
// lists as arrays of 32-bit integers, refused (with an error line) when no deal could have
// made them, so the reader falls back to its start value.

template <>
struct platform::room::SyncValueCodec<RuleSetting>
    : platform::room::CustomSyncValueCodec<RuleSetting> {};

template <>
struct platform::room::SyncValueCodec<std::vector<SyncDeclare>>
    : platform::room::CustomArraySyncValueCodec<SyncDeclare> {};

// Every card played in the match in play order: at most ten tricks of five, no card twice.
template <>
struct platform::room::SyncValueCodec<std::vector<SyncUseCard>> {
    static std::optional<platform::wire::Value> ToValue(const std::vector<SyncUseCard>& values);
    static std::optional<std::vector<SyncUseCard>> FromValue(const platform::wire::Value& value);
};

// The deck in dealing order, or none before the deal: the 53 cards with the Joker or the 52
// without it, each once.
struct ShuffledCardsCodec {
    using Cards = std::optional<std::vector<int32_t>>;
    static std::optional<platform::wire::Value> ToValue(const Cards& value);
    static std::optional<Cards> FromValue(const platform::wire::Value& value);
};

// The Napoleon's discards: none yet, or as many distinct cards as were left face down.
struct DiscardCardsCodec {
    static std::optional<platform::wire::Value> ToValue(const std::vector<int32_t>& value);
    static std::optional<std::vector<int32_t>> FromValue(const platform::wire::Value& value);
};
