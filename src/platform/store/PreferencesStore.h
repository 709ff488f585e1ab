#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The device's key-value preferences: one flat namespace of string keys, each holding an int,
// a float or a text. Reading a key that holds another kind of value gives the default, and
// writing a key replaces whatever kind it held.
//
// Writes made between BeginBatch and the matching EndBatch reach the backing file together or
// not at all; batches nest, and only the outermost EndBatch commits. Outside a batch every write
// is its own atomic step. Flush makes everything written so far survive a power loss, not only a
// crash of the process.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<int32_t> FindInt(const std::string& key) const = 0;
    virtual std::optional<float> FindFloat(const std::string& key) const = 0;
    virtual std::optional<std::string> FindString(const std::string& key) const = 0;

    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Returns false (after logging why) when the data could not be made durable.
    virtual bool Flush() = 0;

    virtual void BeginBatch() = 0;
    // Returns false (after logging why) when the batch could not be committed; its writes are
    // then lost on disk although this process keeps seeing them.
    virtual bool EndBatch() = 0;

    int32_t GetInt(const std::string& key, int32_t defaultValue) const {
        return FindInt(key).value_or(defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue) const {
        return FindFloat(key).value_or(defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) const {
        return FindString(key).value_or(defaultValue);
    }
};

// Keeps one batch open for its lifetime: the writes of one record go to disk as a whole.
class PreferencesBatch {
public:
    explicit PreferencesBatch(PreferencesStore& store);
    ~PreferencesBatch();
    PreferencesBatch(const PreferencesBatch&) = delete;
    PreferencesBatch& operator=(const PreferencesBatch&) = delete;

    // Ends the batch early; returns whether it was committed. The destructor then does nothing.
    bool Commit();

private:
    PreferencesStore* m_pStore;  // not owned; outlives the batch
    bool m_bOpen = true;
};

// The store the game's saved data lives in. The application installs the SQLite store at
// start-up; until then (and in tests that install nothing) it is an in-memory store.
class Preferences {
public:
    static PreferencesStore& Current();
    // The same store, kept alive by the caller even if another one is installed meanwhile.
    static std::shared_ptr<PreferencesStore> CurrentShared();
    // Installs a store (none restores a fresh in-memory one) and returns the previous one.
    static std::shared_ptr<PreferencesStore> SetCurrent(std::shared_ptr<PreferencesStore> store);
};

}  // namespace platform
