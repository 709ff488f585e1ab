#pragma once

#include <cstdint>

#include "match/AI_UseCard.h"

// Chooses the card to play by the seat's role: the Napoleon, the adjutant, the Napoleon without
// a partner and the allied forces each walk their own ordered list of rules over one snapshot
// of the situation (CommonInfo); the first rule that yields a card decides.
class AI_UseCardBasic : public AI_UseCard {
public:
    class CommonInfo;

    // INVALID_ID for a seat without a role yet.
    int32_t ThinkUseCard(const Player& player, const GameInfo& gameinfo) override;

private:
    static int32_t NapoleonThinkUseCard(const Player& player, const GameInfo& gameinfo);
    static int32_t AdjutantThinkUseCard(const Player& player, const GameInfo& gameinfo);
    static int32_t NapoleonAndAdjutantThinkUseCard(const Player& player, const GameInfo& gameinfo);
    static int32_t AlliedForcesThinkUseCard(const Player& player, const GameInfo& gameinfo);
};
