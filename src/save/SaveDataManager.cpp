/*
 * Builds one record per id at start-up, fills the records from the preferences store and then
 * settles the version key. The order matters: the records must exist and be loaded before the
 * version check, because a first run writes them out with the values they hold at that moment.
 * Later loads, saves and typed getters all work on the same slot array.
 */
#include "save/SaveDataManager.h"

#include "platform/core/Log.h"
#include "save/SaveUtility.h"
#include "services/AnalyticsUtility.h"

namespace {

template <typename T>
SaveData* AddRecord(platform::Node& parent, SaveData::E_ID id) {
    return &parent.AddChild(NameOf(id)).AddComponent<T>();
}

}  // namespace

SaveData* SaveDataManager::CreateSaveData(SaveData::E_ID id) {
    switch (id) {
        case SaveData::E_ID::USER:
            return AddRecord<SD_User>(node(), id);
        case SaveData::E_ID::GAME_LOG:
            return AddRecord<SD_GameLog>(node(), id);
        case SaveData::E_ID::ONLINE:
            return AddRecord<SD_Online>(node(), id);
        case SaveData::E_ID::TUTORIAL:
            return AddRecord<SD_Tutorial>(node(), id);
        // INVALID and NUM end here as well as numbers outside the enum. The caller stores the null
        // in the slot, and the load and save loops skip it.
        default:
            platform::Log::Error(NameOf(id) + "は範囲外");
            return nullptr;
    }
}

void SaveDataManager::InitializeInternal() {
    Manager<SaveDataManager>::InitializeInternal();
    for (int32_t i = 0; i < SAVE_DATA_NUM; ++i) {
        auto id = static_cast<SaveData::E_ID>(i);
        SaveData* record = CreateSaveData(id);
        if (record != nullptr) {
            record->Init(id);
        }
        aSaveData[static_cast<size_t>(i)] = record;
    }
    // On a first run the keys are absent, so loading gives the records the defaults that
    // CheckVersion then writes.
    LoadAll();
    CheckVersion();
}

void SaveDataManager::CheckVersion() {
    if (!SaveUtility::HasKey(KEY_SAVE_DATA_VERSION)) {
        m_nVersion = LATEST_SAVE_DATA_VERSION;
        {
            // The first run's defaults go to disk as a whole, so a crash here cannot leave the
            // version key without the records it stands for.
            SaveUtility::Batch batch;
            SaveUtility::SetInt(KEY_SAVE_DATA_VERSION, m_nVersion);
            // Forced, because records that were just loaded count as unchanged and would otherwise
            // skip the write.
            SaveAll(true);
        }
        SaveUtility::Save();
        AnalyticsUtility::CustomEvent("CreateSaveData", "version", m_nVersion);
        return;
    }
    m_nVersion = SaveUtility::GetInt(KEY_SAVE_DATA_VERSION, -1);
    platform::Log::Info("Version " + std::to_string(m_nVersion) + "のセーブデータがあった");
    // With the latest version at 0, a stored 0 skips this block and only a negative value such as
    // -1 enters it.
    if (m_nVersion < LATEST_SAVE_DATA_VERSION) {
        // No record needs converting yet; the key is brought up to date so that the update is
        // reported once, not at every launch.
        int32_t oldVersion = m_nVersion;
        m_nVersion = LATEST_SAVE_DATA_VERSION;
        SaveUtility::SetInt(KEY_SAVE_DATA_VERSION, m_nVersion);
        SaveUtility::Save();
        AnalyticsUtility::CustomEvent(
            "UpdateSaveData",
            AnalyticsUtility::EventData{{"old_version", oldVersion}, {"new_version", m_nVersion}});
    }
}

void SaveDataManager::LoadAll() {
    for (SaveData* record : aSaveData) {
        if (record != nullptr) {
            record->Load();
        }
    }
}

void SaveDataManager::SaveAll(bool force) {
    for (SaveData* record : aSaveData) {
        if (record != nullptr) {
            record->Save(force);
        }
    }
}

void SaveDataManager::DeleteAll() {
    // The version key goes with the rest, so the next launch that finds it missing takes the
    // first-run branch of CheckVersion.
    SaveUtility::DeleteAll();
}

SD_User* SaveDataManager::USER() const {
    return Slot<SD_User>(SaveData::E_ID::USER);
}
SD_GameLog* SaveDataManager::GAME_LOG() const {
    return Slot<SD_GameLog>(SaveData::E_ID::GAME_LOG);
}
SD_Online* SaveDataManager::ONLINE() const {
    return Slot<SD_Online>(SaveData::E_ID::ONLINE);
}
SD_Tutorial* SaveDataManager::TUTORIAL() const {
    return Slot<SD_Tutorial>(SaveData::E_ID::TUTORIAL);
}
