#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "rules/S_Declare.h"

class GameInfo;
class Player;

// What the strong level would choose for a seat, asked on the user's behalf for the hint. Each
// answer is checked as a computer seat's answer is; one that could not be played is no hint
// (none, with an error line). The search runs on the caller's frame.
class HintChoices {
public:
    static std::optional<S_Declare> Declare(const Player& player, const GameInfo& gameinfo);
    static std::optional<int32_t> AdjutantCard(const Player& player, const GameInfo& gameinfo);
    static std::optional<std::vector<int32_t>> Discards(const Player& player,
                                                        const GameInfo& gameinfo);
    // The card to play to the current trick; a seat with one legal card has that one.
    static std::optional<int32_t> Card(const Player& player, const GameInfo& gameinfo);
};
