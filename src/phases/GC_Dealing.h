#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "phases/GameController.h"

// The deal: the deck (shuffled, from the room, or the tutorial's fixed one) gives every seat
// its ten cards and the match record the rest cards, and the deal is played on the table.
class GC_Dealing : public GameController {
public:
    // Deck layout: 10 x seat .. 10 x seat + 9 are the hand of the seat, 50.. the rest cards.
    std::vector<int32_t> GetDealtHand(Player::E_PLAYER ePlayer) const;
    std::vector<int32_t> GetDealtRest() const;
    void SetNames();
    static std::vector<int32_t> GetTutorialDeck();
    void OnCardEndAnime(int32_t nPosition);

    std::vector<int32_t> m_ShuffledCards;
    std::array<int32_t, 5> m_arDealtNum{};
    float m_fGameSpeedRate = 1.0f;

protected:
    platform::Task PhaseTask() override;
    // Online: the room's deck once it is complete.
    virtual platform::Task WaitOnlineDeck();
    // Online: the chat window sends through this device's online player.
    virtual void SetupOnlineChat();

private:
    platform::Task DealAnimation();
};
