#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/singleton/Manager.h"
#include "save/SD_GameLog.h"
#include "save/SD_Online.h"
#include "save/SD_Tutorial.h"
#include "save/SD_User.h"
#include "save/SaveData.h"

// Owns the four saved records: creates and loads them once per process (each on a child object
// named after its id), writes the version of the saved data on the first run and saves the
// records on request. Reached through SaveDataManager::instance().
class SaveDataManager : public Manager<SaveDataManager> {
public:
    static constexpr const char* KEY_SAVE_DATA_VERSION = "SaveDataManager::VERSION";
    static constexpr int32_t LATEST_SAVE_DATA_VERSION = 0;
    static constexpr int32_t SAVE_DATA_NUM = static_cast<int32_t>(SaveData::E_ID::NUM);

    void LoadAll();
    void SaveAll(bool force);
    // Erases the whole store; the records in memory keep their values.
    void DeleteAll();

    // The record in its slot; none when the slot holds no record of that type.
    SD_User* USER() const;
    SD_GameLog* GAME_LOG() const;
    SD_Online* ONLINE() const;
    SD_Tutorial* TUTORIAL() const;

    int32_t m_nVersion = 0;
    // The records on the child objects, indexed by id; owned by those objects.
    std::array<SaveData*, SAVE_DATA_NUM> aSaveData{};

protected:
    // Creates, loads and version-checks the records.
    void InitializeInternal() override;

private:
    // The record of that id on a new child object; none (with an error line) for another id.
    SaveData* CreateSaveData(SaveData::E_ID id);
    void CheckVersion();

    template <typename T>
    T* Slot(SaveData::E_ID id) const {
        return dynamic_cast<T*>(aSaveData[static_cast<size_t>(id)]);
    }
};
