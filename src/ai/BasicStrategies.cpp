/*
 * Fits a player with a new basic strategy object for each of the four decisions it makes; calling
 * it again replaces the ones set before.
 */
#include "ai/BasicStrategies.h"

#include <memory>

#include "ai/AI_DeclareBasic.h"
#include "ai/AI_SelectAdjutantBasic.h"
#include "ai/AI_SelectHandBasic.h"
#include "ai/AI_UseCardBasic.h"
#include "match/Player.h"

void AttachBasicStrategies(Player& player) {
    player.m_AI_Declare = std::make_unique<AI_DeclareBasic>();
    player.m_AI_SelectAdjutant = std::make_unique<AI_SelectAdjutantBasic>();
    player.m_AI_SelectHand = std::make_unique<AI_SelectHandBasic>();
    player.m_AI_UseCard = std::make_unique<AI_UseCardBasic>();
}
