#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "save/SD_GameLog.h"
#include "save/SD_Online.h"
#include "save/SD_Tutorial.h"
#include "save/SD_User.h"
#include "save/SaveData.h"

// Owns the four saved records: creates and loads them once per process, writes the version of
// the saved data on the first run and saves the records on request.
//
// For now the one instance is a process-wide object behind instance(); when the scene-surviving
// manager base exists the class derives from it and instance() forwards to it.
class SaveDataManager {
public:
    static constexpr const char* KEY_SAVE_DATA_VERSION = "SaveDataManager::VERSION";
    static constexpr int32_t LATEST_SAVE_DATA_VERSION = 0;
    static constexpr int32_t SAVE_DATA_NUM = static_cast<int32_t>(SaveData::E_ID::NUM);

    // Created and initialised on first use; lives until Destroy or the end of the program.
    static SaveDataManager& instance();
    static bool IsNull();
    static void Destroy();
    // Forces creation at a chosen moment (the start-up scene).
    void Setup() {}

    SaveDataManager() = default;
    SaveDataManager(const SaveDataManager&) = delete;
    SaveDataManager& operator=(const SaveDataManager&) = delete;

    // Creates, loads and version-checks the records; once, when the manager is set up.
    void InitializeInternal();
    void LoadAll();
    void SaveAll(bool force);
    // Erases the whole store; the records in memory keep their values.
    void DeleteAll();

    // The record in its slot; none before InitializeInternal.
    SD_User* USER() const;
    SD_GameLog* GAME_LOG() const;
    SD_Online* ONLINE() const;
    SD_Tutorial* TUTORIAL() const;

    int32_t m_nVersion = 0;
    std::array<std::unique_ptr<SaveData>, SAVE_DATA_NUM> aSaveData;

private:
    static std::unique_ptr<SaveData> CreateRecord(SaveData::E_ID id);
    void CreateRecords();
    void CheckVersion();

    template <typename T>
    T* Slot(SaveData::E_ID id) const {
        return dynamic_cast<T*>(aSaveData[static_cast<size_t>(id)].get());
    }
};
