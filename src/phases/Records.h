#pragma once

#include "match/VariableManager.h"
#include "save/SaveDataManager.h"

// The cross-scene state and the saved records as the phases reach them (none when the record
// manager cannot be made).
namespace phase_records {

inline VariableManager& VM() {
    return VariableManager::instance();
}
inline SD_User* User() {
    SaveDataManager* manager = SaveDataManager::instance();
    return manager != nullptr ? manager->USER() : nullptr;
}
inline SD_GameLog* GameLog() {
    SaveDataManager* manager = SaveDataManager::instance();
    return manager != nullptr ? manager->GAME_LOG() : nullptr;
}
inline SD_Tutorial* Tutorial() {
    SaveDataManager* manager = SaveDataManager::instance();
    return manager != nullptr ? manager->TUTORIAL() : nullptr;
}

}  // namespace phase_records
