/*
 * Provides a scoped batch over a store and the process-wide current store, which is an in-memory
 * one until replaced.
 */
#include "platform/store/PreferencesStore.h"

#include <utility>

#include "platform/store/MemoryPreferencesStore.h"

namespace platform {

PreferencesBatch::PreferencesBatch(PreferencesStore& store) : m_pStore(&store) {
    m_pStore->BeginBatch();
}

PreferencesBatch::~PreferencesBatch() {
    if (m_bOpen) {
        // The result is lost here; call Commit to learn whether the batch succeeded.
        m_pStore->EndBatch();
    }
}

bool PreferencesBatch::Commit() {
    if (!m_bOpen) {
        return true;
    }
    // Cleared before EndBatch so the destructor cannot end the batch twice, even after a failure.
    // A repeated Commit returns true without asking the store.
    m_bOpen = false;
    return m_pStore->EndBatch();
}

namespace {

std::shared_ptr<PreferencesStore>& CurrentSlot() {
    static std::shared_ptr<PreferencesStore> current = std::make_shared<MemoryPreferencesStore>();
    return current;
}

}  // namespace

PreferencesStore& Preferences::Current() {
    return *CurrentSlot();
}

std::shared_ptr<PreferencesStore> Preferences::CurrentShared() {
    return CurrentSlot();
}

std::shared_ptr<PreferencesStore> Preferences::SetCurrent(std::shared_ptr<PreferencesStore> store) {
    if (!store) {
        store = std::make_shared<MemoryPreferencesStore>();
    }
    // Returns the previous store so the caller can restore it later.
    return std::exchange(CurrentSlot(), std::move(store));
}

}  // namespace platform
