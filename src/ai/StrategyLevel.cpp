/*
 * Builds the four computer strategies of a level, hands them to a seat, and converts levels to and
 * from text. MakeStrategies creates new objects on each call and AttachStrategies moves them into
 * the player, so seats do not share them.
 */
#include "ai/StrategyLevel.h"

#include "ai/AI_DeclareBasic.h"
#include "ai/AI_DeclareSearch.h"
#include "ai/AI_SelectAdjutantBasic.h"
#include "ai/AI_SelectAdjutantSearch.h"
#include "ai/AI_SelectHandBasic.h"
#include "ai/AI_SelectHandSearch.h"
#include "ai/AI_UseCardBasic.h"
#include "ai/AI_UseCardIsmcts.h"
#include "match/Player.h"

namespace {

StrategySet MakeBasic() {
    StrategySet set;
    set.m_Declare = std::make_unique<AI_DeclareBasic>();
    set.m_SelectAdjutant = std::make_unique<AI_SelectAdjutantBasic>();
    set.m_SelectHand = std::make_unique<AI_SelectHandBasic>();
    set.m_UseCard = std::make_unique<AI_UseCardBasic>();
    return set;
}

StrategySet MakeStrong() {
    StrategySet set;
    set.m_Declare = std::make_unique<AI_DeclareSearch>();
    set.m_SelectAdjutant = std::make_unique<AI_SelectAdjutantSearch>();
    set.m_SelectHand = std::make_unique<AI_SelectHandSearch>();
    set.m_UseCard = std::make_unique<AI_UseCardIsmcts>();
    return set;
}

}  // namespace

StrategySet MakeStrategies(E_AI_LEVEL level) {
    switch (level) {
        case E_AI_LEVEL::BASIC:
            return MakeBasic();
        case E_AI_LEVEL::STRONG:
            return MakeStrong();
    }
    // Reached only by a value outside the enumerators, which plays as basic. Leaving out a default
    // case lets compilers warn when a new level is not handled.
    return MakeBasic();
}

void AttachStrategies(Player& player, E_AI_LEVEL level) {
    StrategySet set = MakeStrategies(level);
    player.m_AI_Declare = std::move(set.m_Declare);
    player.m_AI_SelectAdjutant = std::move(set.m_SelectAdjutant);
    player.m_AI_SelectHand = std::move(set.m_SelectHand);
    player.m_AI_UseCard = std::move(set.m_UseCard);
}

std::string_view NameOfLevel(E_AI_LEVEL level) {
    // Any value but STRONG reads as basic, matching the fallback in MakeStrategies.
    return level == E_AI_LEVEL::STRONG ? "strong" : "basic";
}

std::optional<E_AI_LEVEL> ParseLevel(std::string_view text) {
    // The comparison is exact, so "Strong" or an empty text yields nullopt and the caller must
    // choose.
    if (text == "basic") {
        return E_AI_LEVEL::BASIC;
    }
    if (text == "strong") {
        return E_AI_LEVEL::STRONG;
    }
    return std::nullopt;
}
