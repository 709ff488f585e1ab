/*
 * Forwards typed reads and writes to the preferences store that is current at the time of the
 * call, so installing another store takes effect at once. A Batch is the exception: it holds on to
 * the store it started with. Bools travel through the int functions as 0 or 1.
 */
#include "save/SaveUtility.h"

#include "framework/text/Defines.h"
#include "platform/core/Log.h"

namespace {

platform::PreferencesStore& Store() {
    return platform::Preferences::Current();
}

}  // namespace

int32_t SaveUtility::GetInt(const std::string& key, int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}

float SaveUtility::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

std::string SaveUtility::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}

bool SaveUtility::GetBool(const std::string& key, bool defaultValue) {
    // The default is turned into 0 or 1 as well, so a missing key passes the same checks below as
    // a stored value.
    int32_t value = GetInt(key, defaultValue ? BOOL_TRUE : BOOL_FALSE);
    if (value == BOOL_FALSE) {
        return false;
    }
    if (value == BOOL_TRUE) {
        return true;
    }
    platform::Log::Error(std::to_string(value) + "は範囲外");
    return false;
}

void SaveUtility::SetInt(const std::string& key, int32_t value) {
    Store().SetInt(key, value);
}

void SaveUtility::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}

void SaveUtility::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}

void SaveUtility::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? BOOL_TRUE : BOOL_FALSE);
}

bool SaveUtility::HasKey(const std::string& key) {
    return Store().HasKey(key);
}

void SaveUtility::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}

void SaveUtility::DeleteAll() {
    Store().DeleteAll();
}

void SaveUtility::Save() {
    Store().Flush();
}

std::string SaveUtility::MakeKey(std::string_view prefix, std::string_view name) {
    std::string key(prefix);
    key.append(Defines::SaveData::KEY_DELIMITER);
    key.append(name);
    return key;
}

// The batch is built on the store that m_pStore holds, so the pointer has to be initialised first.
// Members are initialised in the order of their declaration and destroyed in reverse, which also
// ends the batch before the store is released.
SaveUtility::Batch::Batch()
    : m_pStore(platform::Preferences::CurrentShared()), m_Batch(*m_pStore) {}
