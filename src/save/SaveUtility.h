#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/PreferencesStore.h"

// Typed access to the preferences store the application installed. Bools are stored as the
// ints 0 and 1.
class SaveUtility {
public:
    static constexpr int32_t BOOL_FALSE = 0;
    static constexpr int32_t BOOL_TRUE = 1;

    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    // A stored value other than 0 or 1 reads as false, with an error line.
    static bool GetBool(const std::string& key, bool defaultValue);

    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void SetBool(const std::string& key, bool value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Makes everything written so far durable now.
    static void Save();

    // "Prefix" + "::" + "NAME".
    static std::string MakeKey(std::string_view prefix, std::string_view name);

    // The writes of one record made while a Batch lives reach the disk together or not at all.
    class Batch {
    public:
        Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Ends the batch now; false when its writes did not reach the disk (the store keeps
        // them and writes them again at its next save).
        bool Commit() { return m_Batch.Commit(); }

    private:
        // Declared first: the store outlives the batch even if another one is installed.
        std::shared_ptr<platform::PreferencesStore> m_pStore;
        platform::PreferencesBatch m_Batch;
    };
};
