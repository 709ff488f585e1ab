#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/store/PreferencesStore.h"

namespace platform {

// Preferences that live only as long as the process: the headless default and the tests' store.
// It also serves the SQLite store as its read cache.
class MemoryPreferencesStore : public PreferencesStore {
public:
    using Value = std::variant<int32_t, float, std::string>;

    std::optional<int32_t> FindInt(const std::string& key) const override;
    std::optional<float> FindFloat(const std::string& key) const override;
    std::optional<std::string> FindString(const std::string& key) const override;

    void SetInt(const std::string& key, int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    bool Flush() override { return true; }
    void BeginBatch() override {}
    bool EndBatch() override { return true; }

    const std::map<std::string, Value>& Values() const { return m_Values; }

private:
    template <typename T>
    std::optional<T> Find(const std::string& key) const;

    std::map<std::string, Value> m_Values;
};

}  // namespace platform
