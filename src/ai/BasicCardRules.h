#pragma once

#include <cstdint>

struct SearchState;

// Where the basic rules' chance draws come from: each call gives a number in [0, 99), as the
// basic strategy draws them from the game's generator.
class BasicDraw {
public:
    virtual int Percent() = 0;

protected:
    ~BasicDraw() = default;
};

// The card the basic level (AI_UseCardBasic) plays for the seat to move in a determinised
// deal: the same rules in the same order, read only from what that seat sees there (its own
// hand, the played cards, the suits each seat failed to follow, the adjutant once revealed, the
// points taken, its own discards when it is the Napoleon), with its role as the deal makes it.
// A rollout plays the seats known to be basic computers by it, so they play as they will.
int32_t BasicRulesCard(const SearchState& state, BasicDraw& draw);
