#include "save/SaveDataManager.h"

#include "platform/core/Log.h"
#include "save/SaveUtility.h"
#include "services/AnalyticsUtility.h"

namespace {

std::unique_ptr<SaveDataManager>& InstanceSlot() {
    static std::unique_ptr<SaveDataManager> instance;
    return instance;
}

}  // namespace

SaveDataManager& SaveDataManager::instance() {
    std::unique_ptr<SaveDataManager>& slot = InstanceSlot();
    if (!slot) {
        slot = std::make_unique<SaveDataManager>();
        slot->InitializeInternal();
    }
    return *slot;
}

bool SaveDataManager::IsNull() {
    return InstanceSlot() == nullptr;
}

void SaveDataManager::Destroy() {
    InstanceSlot().reset();
}

std::unique_ptr<SaveData> SaveDataManager::CreateRecord(SaveData::E_ID id) {
    switch (id) {
        case SaveData::E_ID::USER:
            return std::make_unique<SD_User>();
        case SaveData::E_ID::GAME_LOG:
            return std::make_unique<SD_GameLog>();
        case SaveData::E_ID::ONLINE:
            return std::make_unique<SD_Online>();
        case SaveData::E_ID::TUTORIAL:
            return std::make_unique<SD_Tutorial>();
        default:
            platform::Log::Error(NameOf(id) + "は範囲外");
            return nullptr;
    }
}

void SaveDataManager::CreateRecords() {
    for (int32_t i = 0; i < SAVE_DATA_NUM; ++i) {
        auto id = static_cast<SaveData::E_ID>(i);
        std::unique_ptr<SaveData> record = CreateRecord(id);
        if (record) {
            record->Init(id);
        }
        aSaveData[static_cast<size_t>(i)] = std::move(record);
    }
}

void SaveDataManager::InitializeInternal() {
    CreateRecords();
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
            SaveAll(true);
        }
        SaveUtility::Save();
        AnalyticsUtility::CustomEvent("CreateSaveData", "version", m_nVersion);
        return;
    }
    m_nVersion = SaveUtility::GetInt(KEY_SAVE_DATA_VERSION, -1);
    platform::Log::Info("Version " + std::to_string(m_nVersion) + "のセーブデータがあった");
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
    for (const std::unique_ptr<SaveData>& record : aSaveData) {
        if (record) {
            record->Load();
        }
    }
}

void SaveDataManager::SaveAll(bool force) {
    for (const std::unique_ptr<SaveData>& record : aSaveData) {
        if (record) {
            record->Save(force);
        }
    }
}

void SaveDataManager::DeleteAll() {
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
