#pragma once

#include <array>
#include <vector>

#include "phases/GameController.h"

// The seat phase: finds the five seats of the scene, numbers them and chooses the user's seat
// (DEALER in the tutorial, random offline).
class GC_DecideOrder : public GameController {
public:
    // After a lost online connection the remembered names move with the seats: the own entry
    // to the new own seat, the others in list order to a random order of the other seats.
    static void ReseatOnlineNames(Player::E_PLAYER eMyPlayer);
    // One pass of the list shuffle over 0..4.
    static std::vector<Player::E_PLAYER> GetRandomOrder();

protected:
    platform::Task PhaseTask() override;
    // Online: this device's seat; NUM when unknown.
    virtual Player::E_PLAYER OnlineMySeat() const;

private:
    std::array<Player*, 5> m_Players{};  // non-owning
};
