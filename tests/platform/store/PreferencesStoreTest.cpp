/*
 * Runs one set of rules against both the memory and the SQLite preferences store, so that code
 * using the common interface behaves the same on either. Each test gets a fresh folder, log
 * capture and store from the backend's open function. A separate test covers the process-wide
 * current store.
 */
#include "platform/store/PreferencesStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Log.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "platform/store/StoreTestSupport.h"

namespace {

using platform::PreferencesStore;

struct Backend {
    const char* name;
    // Takes the file to open; the memory backend ignores it.
    std::function<std::unique_ptr<PreferencesStore>(const std::filesystem::path&)> open;
};

class PreferencesStoreContract : public ::testing::TestWithParam<Backend> {
protected:
    // The order of these members matters: the folder must exist before the store opens in it, the
    // log must already listen during opening, and the store is destroyed first, before its folder.
    TempDir m_Dir;
    platform::LogCapture m_Log;
    std::unique_ptr<PreferencesStore> m_Store = GetParam().open(m_Dir.Path() / "prefs.db");
};

TEST_P(PreferencesStoreContract, ValuesRoundTripByKindAndOtherKindsReadAsDefault) {
    PreferencesStore& s = *m_Store;
    s.SetInt("i", -7);
    s.SetFloat("f", 0.1f);
    s.SetString("s", "ユーザー\n");
    EXPECT_EQ(s.GetInt("i", 0), -7);
    // 0.1 has no exact binary form, so this equality holds only if the very same float comes back,
    // with no rounding on the way.
    EXPECT_EQ(s.GetFloat("f", 0.0f), 0.1f);
    EXPECT_EQ(s.GetString("s", ""), "ユーザー\n");

    EXPECT_EQ(s.GetInt("s", 42), 42);
    EXPECT_EQ(s.GetString("i", "none"), "none");
    // Numbers are not converted between kinds: the key holds the integer -7, yet a float read
    // gives the caller's 2.5.
    EXPECT_EQ(s.GetFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(s.GetInt("absent", 3), 3);

    // A write replaces the kind the key held.
    s.SetString("i", "text");
    EXPECT_FALSE(s.FindInt("i").has_value());
    EXPECT_EQ(s.GetString("i", ""), "text");
}

TEST_P(PreferencesStoreContract, HasKeyDeleteKeyAndDeleteAll) {
    PreferencesStore& s = *m_Store;
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    EXPECT_TRUE(s.HasKey("a"));
    s.DeleteKey("a");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("b"));
    // Deleting a key that does not exist is no error, as the empty log at the end confirms.
    s.DeleteKey("never there");
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_P(PreferencesStoreContract, NestedBatchesCommitOnceAndFlushInsideBatchIsKept) {
    PreferencesStore& s = *m_Store;
    {
        platform::PreferencesBatch outer(s);
        s.SetInt("x", 1);
        {
            platform::PreferencesBatch inner(s);
            s.SetInt("y", 2);
            EXPECT_TRUE(inner.Commit());
        }
        // The outer batch is still open here; a flush in the middle must succeed and leave the
        // batch able to commit.
        EXPECT_TRUE(s.Flush());
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(s.GetInt("x", 0), 1);
    EXPECT_EQ(s.GetInt("y", 0), 2);
    EXPECT_TRUE(s.Flush());
    EXPECT_TRUE(m_Log.Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Backends, PreferencesStoreContract,
    ::testing::Values(
        Backend{"Memory",
                [](const std::filesystem::path&) -> std::unique_ptr<PreferencesStore> {
                    return std::make_unique<platform::MemoryPreferencesStore>();
                }},
        Backend{"Sqlite",
                [](const std::filesystem::path& p) -> std::unique_ptr<PreferencesStore> {
                    return platform::SqlitePreferencesStore::Open(p);
                }}),
    [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

TEST(PreferencesCurrent, DefaultsToMemoryAndCanBeReplaced) {
    auto mine = std::make_shared<platform::MemoryPreferencesStore>();
    auto previous = platform::Preferences::SetCurrent(mine);
    // A store is in place before anyone sets one.
    ASSERT_NE(previous, nullptr);
    platform::Preferences::Current().SetInt("k", 5);
    EXPECT_EQ(mine->GetInt("k", 0), 5);

    platform::Preferences::SetCurrent(nullptr);
    // Null does not leave the process without a store: Current still answers, from one that has
    // never seen "k".
    EXPECT_FALSE(platform::Preferences::Current().HasKey("k"));
    // Puts the first store back, because the current store is shared with the other tests in this
    // process.
    platform::Preferences::SetCurrent(previous);
}

}  // namespace
