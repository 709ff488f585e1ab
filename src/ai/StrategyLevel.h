#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "match/AI_Declare.h"
#include "match/AI_SelectAdjutant.h"
#include "match/AI_SelectHand.h"
#include "match/AI_UseCard.h"

class Player;

// How well the computer plays. BASIC is the fixed-rule play every earlier record was made with
// (and the tutorial's); STRONG searches.
enum class E_AI_LEVEL { BASIC, STRONG };

// The four strategies of one level, for a seat or for a hint asked on the user's behalf.
struct StrategySet {
    std::unique_ptr<AI_Declare> m_Declare;
    std::unique_ptr<AI_SelectAdjutant> m_SelectAdjutant;
    std::unique_ptr<AI_SelectHand> m_SelectHand;
    std::unique_ptr<AI_UseCard> m_UseCard;
};

StrategySet MakeStrategies(E_AI_LEVEL level);

// Replaces the seat's four strategies by those of the level.
void AttachStrategies(Player& player, E_AI_LEVEL level);

// "basic" / "strong", as the command line and the stored setting spell them.
std::string_view NameOfLevel(E_AI_LEVEL level);
std::optional<E_AI_LEVEL> ParseLevel(std::string_view text);
