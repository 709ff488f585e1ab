#pragma once

#include <array>
#include <vector>

#include "phases/GameController.h"

class PlayerSeat;

// The seat phase: finds the five seats of the scene, numbers them, chooses the user's seat
// (DEALER in the tutorial, random offline) and gives the other seats the computer's level.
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
    void SetComputerLevel(Player::E_PLAYER eMine);

    std::array<Player*, 5> m_Players{};    // non-owning
    std::array<PlayerSeat*, 5> m_Seats{};  // non-owning
};
