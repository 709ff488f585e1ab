/*
 * Picks the level in a strict order: the tutorial first, then a fixed level, then the user's
 * record. An empty optional is what lets the record decide.
 */
#include "phases/ComputerLevel.h"

#include <optional>

#include "phases/GameController.h"
#include "phases/Records.h"

namespace {

// None: the user's setting.
std::optional<E_AI_LEVEL>& Fixed() {
    static std::optional<E_AI_LEVEL> s_Fixed = E_AI_LEVEL::BASIC;
    return s_Fixed;
}

}  // namespace

void ComputerLevel::FollowSetting() {
    Fixed().reset();
}

void ComputerLevel::Fix(E_AI_LEVEL eLevel) {
    Fixed() = eLevel;
}

bool ComputerLevel::IsFollowingSetting() {
    return !Fixed().has_value();
}

E_AI_LEVEL ComputerLevel::OfComputerSeats() {
    if (GameController::IsTutorial()) {
        return E_AI_LEVEL::BASIC;
    }
    if (Fixed()) {
        return *Fixed();
    }
    const SD_User* user = phase_records::User();
    // Without a user record the level falls back to BASIC.
    return user != nullptr ? user->AI_LEVEL() : E_AI_LEVEL::BASIC;
}
