/*
 * Holds preferences in a map from key to a variant of int, float or string. The typed getters
 * share Find, and each setter replaces the whole entry, including its type.
 */
#include "platform/store/MemoryPreferencesStore.h"

namespace platform {

template <typename T>
std::optional<T> MemoryPreferencesStore::Find(const std::string& key) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) {
        return std::nullopt;
    }
    // A value of another type counts as missing and is not converted: after SetInt("a", 3),
    // FindFloat("a") returns nothing although HasKey("a") is true.
    if (const T* value = std::get_if<T>(&it->second)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<int32_t> MemoryPreferencesStore::FindInt(const std::string& key) const {
    return Find<int32_t>(key);
}
std::optional<float> MemoryPreferencesStore::FindFloat(const std::string& key) const {
    return Find<float>(key);
}
std::optional<std::string> MemoryPreferencesStore::FindString(const std::string& key) const {
    return Find<std::string>(key);
}

void MemoryPreferencesStore::SetInt(const std::string& key, int32_t value) {
    m_Values[key] = value;
}
void MemoryPreferencesStore::SetFloat(const std::string& key, float value) {
    m_Values[key] = value;
}
void MemoryPreferencesStore::SetString(const std::string& key, const std::string& value) {
    m_Values[key] = value;
}

bool MemoryPreferencesStore::HasKey(const std::string& key) const {
    return m_Values.contains(key);
}
void MemoryPreferencesStore::DeleteKey(const std::string& key) {
    // Erasing an absent key does nothing.
    m_Values.erase(key);
}
void MemoryPreferencesStore::DeleteAll() {
    m_Values.clear();
}

}  // namespace platform
