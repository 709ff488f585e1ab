/*
 * Gives save tests a store that keeps its values in memory and notes how it is used, and a fixture
 * that puts it in place. The fixture installs the store and an event sink when it is built, so
 * code that goes through the current preferences lands in the recorder, which passes the values on
 * to the inner store. Tests then read the notes or look at the inner store directly. The earlier
 * store and sink come back when the fixture ends.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Analytics.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "platform/store/PreferencesStore.h"

// Passes everything to an in-memory store and remembers every key written or deleted, in order.
class RecordingStore : public platform::PreferencesStore {
public:
    // Lookups are passed on without a note, so the record shows changes only.
    std::optional<int32_t> FindInt(const std::string& key) const override {
        return m_Inner.FindInt(key);
    }
    std::optional<float> FindFloat(const std::string& key) const override {
        return m_Inner.FindFloat(key);
    }
    std::optional<std::string> FindString(const std::string& key) const override {
        return m_Inner.FindString(key);
    }
    void SetInt(const std::string& key, int32_t value) override {
        // The key is noted even if the value stays the same, and a key set twice appears twice.
        m_Writes.push_back(key);
        m_Inner.SetInt(key, value);
    }
    void SetFloat(const std::string& key, float value) override {
        m_Writes.push_back(key);
        m_Inner.SetFloat(key, value);
    }
    void SetString(const std::string& key, const std::string& value) override {
        m_Writes.push_back(key);
        m_Inner.SetString(key, value);
    }
    bool HasKey(const std::string& key) const override { return m_Inner.HasKey(key); }
    void DeleteKey(const std::string& key) override {
        // The prefix tells a removal from a write: deleting "i" is noted as "delete i".
        m_Writes.push_back("delete " + key);
        m_Inner.DeleteKey(key);
    }
    void DeleteAll() override {
        m_Writes.push_back("delete all");
        m_Inner.DeleteAll();
    }
    bool Flush() override {
        // Only counts the call, since the values already reached the inner store when they were
        // set.
        ++m_nFlushes;
        return true;
    }
    // Batches do not hold back writes here; the depth just shows whether begins and ends match,
    // returning to 0 when they do.
    void BeginBatch() override { ++m_nBatchDepth; }
    bool EndBatch() override {
        --m_nBatchDepth;
        return true;
    }

    const std::vector<std::string>& Writes() const { return m_Writes; }
    int Flushes() const { return m_nFlushes; }
    int BatchDepth() const { return m_nBatchDepth; }
    const platform::MemoryPreferencesStore& Inner() const { return m_Inner; }
    // Changes made through this reference bypass the notes, which lets a test prepare stored data
    // unseen.
    platform::MemoryPreferencesStore& Inner() { return m_Inner; }
    // Leaves the stored values and the batch depth as they are.
    void ClearRecord() {
        m_Writes.clear();
        m_nFlushes = 0;
    }

private:
    platform::MemoryPreferencesStore m_Inner;
    std::vector<std::string> m_Writes;
    int m_nFlushes = 0;
    int m_nBatchDepth = 0;
};

struct SentEvent {
    std::string name;
    platform::Analytics::Params params;
};

// Installs a recording store as the current preferences and records analytics events.
class SaveTest : public ::testing::Test {
protected:
    SaveTest() {
        m_Previous = platform::Preferences::SetCurrent(m_pStore);
        m_PreviousSink = platform::Analytics::SetSink(
            [this](const std::string& name, const platform::Analytics::Params& params) {
                m_Events.push_back({name, params});
            });
    }
    ~SaveTest() override {
        // The sink's lambda holds a pointer to this fixture, so it must be replaced before the
        // fixture is gone.
        platform::Analytics::SetSink(std::move(m_PreviousSink));
        platform::Preferences::SetCurrent(std::move(m_Previous));
    }

    RecordingStore& Store() { return *m_pStore; }

    std::shared_ptr<RecordingStore> m_pStore = std::make_shared<RecordingStore>();
    std::vector<SentEvent> m_Events;
    platform::LogCapture m_Log;

private:
    std::shared_ptr<platform::PreferencesStore> m_Previous;
    platform::Analytics::Sink m_PreviousSink;
};
