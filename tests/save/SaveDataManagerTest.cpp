/*
 * Checks the save-data manager on an in-memory recording store: what a first launch writes, what a
 * later one leaves alone, how a differing version is handled and where the record objects live.
 * The tests get their manager from Launch, which removes the previous one but leaves the stored
 * values, so calling it again plays the part of a restart. The default table serves both the
 * first-run comparison and the count of keys a forced save writes. Recorded writes, events and log
 * lines are cleared between phases where an expectation must see one phase alone.
 */
#include "save/SaveDataManager.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <variant>

#include "platform/engine/HeadlessDriver.h"
#include "save/SaveTestSupport.h"

namespace {

using Value = platform::MemoryPreferencesStore::Value;

// Every key of a first run with its default.
std::map<std::string, Value> ExpectedDefaults() {
    // SD_User::UUID is left out because it differs from store to store, so the caller must remove
    // it before comparing. Switches appear as the integers 0 and 1. The 29 entries here and the
    // 16, 8 and 8 added by the loops make 61 keys.
    std::map<std::string, Value> expected = {
        {"SaveDataManager::VERSION", 0},
        {"SD_User::PLAY_COUNT", 0},
        {"SD_User::PLAYER_NAME", std::string("ユーザー")},
        {"SD_User::REVIEW_REQUEST", 1},
        {"SD_User::SE_ON", 1},
        {"SD_User::BGM_ID", -1},
        {"SD_User::SHOW_WIN_CARD", 1},
        {"SD_User::GAME_SPEED", 0},
        {"SD_User::USE_YOROMEKI", 0},
        {"SD_User::USE_REQUIRE_JOKER", 0},
        {"SD_User::USE_LEAST_DECLARE_CARD_NUMBER", 13},
        {"SD_User::USE_JOKER", 1},
        {"SD_User::USE_SAME_2", 1},
        {"SD_User::USE_DECLARE_ALL_PASS", 0},
        {"SD_User::STRENGTH_OF_ALMIGHTY", 1},
        {"SD_User::STRENGTH_OF_JOKER", 2},
        {"SD_User::STRENGTH_OF_FRONT_JACK", 3},
        {"SD_User::STRENGTH_OF_BACK_JACK", 4},
        {"SD_User::STRENGTH_OF_SAME_2", 5},
        {"SD_User::AI_LEVEL", 0},
        {"SD_GameLog::PLAY_COUNT", 0},
        {"SD_GameLog::DO_YOROMEKI", 0},
        {"SD_GameLog::BE_DONE_YOROMEKI", 0},
        {"SD_GameLog::DO_REQUIRE_JOKER", 0},
        {"SD_GameLog::BE_DONE_REQUIRE_JOKER", 0},
        {"SD_Online::ONLINE", 0},
        {"SD_Online::ONLINE_PHASE", 11},
        {"SD_Online::FIND_ROOM_NAME", std::string("")},
        {"SD_Online::CREATE_ROOM_NAME", std::string("デフォルト")},
    };
    // Four roles with four fields each give 16 keys, such as SD_GameLog::BE_NAPOLEON::WIN_COUNT.
    for (const char* role :
         {"BE_NAPOLEON", "BE_ADJUTANT", "BE_NAPOLEON_AND_ADJUTANT", "BE_ALLIED_FORCES"}) {
        for (const char* field : {"BE_COUNT", "WIN_COUNT", "PERFECT_WIN_COUNT", "TOTAL_POINT"}) {
            expected[std::string("SD_GameLog::") + role + "::" + field] = 0;
        }
    }
    for (const char* suit : {"DECLARE_SPADE", "DECLARE_HEART", "DECLARE_DIAMOND", "DECLARE_CLUB"}) {
        for (const char* field : {"DECLARE_COUNT", "TOTAL_POINT"}) {
            expected[std::string("SD_GameLog::") + suit + "::" + field] = 0;
        }
    }
    for (const char* course : {"SUMMARY", "CARD_STRENGTH", "DECLARE", "ADJUTANT", "SELECT_CARD",
                               "TEST_PLAY", "SPECIAL_SAME2", "SPECIAL_JOKER"}) {
        expected[std::string("SD_Tutorial::") + course] = 0;
    }
    return expected;
}

// Adds an engine with two empty scenes to the recording fixture, since the manager's records live
// on engine objects. A scene is loaded and one frame has run before a test asks for the manager.
class SaveDataManagerTest : public SaveTest {
protected:
    SaveDataManagerTest() {
        m_Driver.engine().RegisterScene("Initialize", [](platform::Node&) {});
        m_Driver.engine().RegisterScene("Title", [](platform::Node&) {});
        m_Driver.LoadScene("Initialize");
        m_Driver.StepFrames(1);
    }

    // A new manager, as at the next launch of the program.
    SaveDataManager& Launch() {
        // A frame runs between Destroy and the next instance() call, so the engine gets a turn
        // before the new manager is made. References from an earlier Launch must not be used after
        // this; what a test still needs has to be copied first.
        if (!SaveDataManager::IsNull()) {
            SaveDataManager::Destroy();
            m_Driver.StepFrames(1);
        }
        SaveDataManager* manager = SaveDataManager::instance();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    // As a member of the derived class it is destroyed before the base destructor runs, so the
    // engine goes while the recording store and the event sink are still installed.
    platform::HeadlessDriver m_Driver;
};

TEST_F(SaveDataManagerTest, FirstRunWritesEveryKeyWithItsDefaultAndVersionZero) {
    SaveDataManager& manager = Launch();

    // Works on a copy, so that the identifier can be taken out and the rest compared as a whole; a
    // missing key, an extra key or a value of the wrong type then fails the test.
    std::map<std::string, Value> stored = Store().Inner().Values();
    ASSERT_TRUE(stored.contains("SD_User::UUID"));
    std::string uuid = std::get<std::string>(stored["SD_User::UUID"]);
    EXPECT_TRUE(std::regex_match(
        uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    EXPECT_EQ(manager.USER()->UUID(), uuid);
    stored.erase("SD_User::UUID");
    EXPECT_EQ(stored, ExpectedDefaults());

    EXPECT_EQ(manager.m_nVersion, 0);
    // Once for the new identifier, once for the new save data.
    EXPECT_EQ(Store().Flushes(), 2);
    // A depth of zero shows that each batch begun during the launch was also ended.
    EXPECT_EQ(Store().BatchDepth(), 0);
    ASSERT_EQ(m_Events.size(), 1u);
    EXPECT_EQ(m_Events[0].name, "CreateSaveData");
    ASSERT_EQ(m_Events[0].params.size(), 1u);
    EXPECT_EQ(m_Events[0].params[0].first, "version");
    EXPECT_EQ(m_Events[0].params[0].second, platform::Analytics::Value(int32_t{0}));

    std::vector<std::string> infos = m_Log.Infos();
    EXPECT_NE(std::find(infos.begin(), infos.end(), "新しいUUIDを作成し、保存した. " + uuid),
              infos.end());
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(SaveDataManagerTest, SecondRunWritesNothingAndKeepsTheIdentifier) {
    std::string uuid;
    // The identifier is copied into a string here because the second Launch destroys the record it
    // came from.
    uuid = Launch().USER()->UUID();
    // Only the record of writes and flushes is emptied; the stored values stay, and they make the
    // next launch a second run.
    Store().ClearRecord();
    m_Events.clear();
    m_Log.Clear();

    SaveDataManager& second = Launch();
    EXPECT_TRUE(Store().Writes().empty());
    EXPECT_EQ(Store().Flushes(), 0);
    EXPECT_TRUE(m_Events.empty());
    EXPECT_EQ(second.USER()->UUID(), uuid);
    EXPECT_EQ(second.m_nVersion, 0);
    std::vector<std::string> infos = m_Log.Infos();
    EXPECT_NE(std::find(infos.begin(), infos.end(), "Version 0のセーブデータがあった"),
              infos.end());

    // The start-up counts the launch: only the user record is written.
    second.USER()->IncrementPlayCount();
    // An unforced save asks all the records but writes just the changed ones. The loop accepts any
    // key with the SD_User:: prefix, as rfind with position 0 matches only at the start of the
    // key.
    second.SaveAll(false);
    std::set<std::string> written(Store().Writes().begin(), Store().Writes().end());
    for (const std::string& key : written) {
        EXPECT_EQ(key.rfind("SD_User::", 0), 0u) << key;
    }
    EXPECT_TRUE(written.contains("SD_User::PLAY_COUNT"));
    EXPECT_EQ(Store().Inner().GetInt("SD_User::PLAY_COUNT", -1), 1);
}

TEST_F(SaveDataManagerTest, OlderOrUnreadableVersionIsReportedOnceAndBroughtUpToDate) {
    struct Case {
        const char* name;
        std::function<void(platform::PreferencesStore&)> write;
        int32_t oldVersion;
    };
    // The older version is reported as it was stored, -3, while text under the version key is
    // reported as -1.
    const Case cases[] = {
        {"older", [](platform::PreferencesStore& s) { s.SetInt("SaveDataManager::VERSION", -3); },
         -3},
        {"text",
         [](platform::PreferencesStore& s) { s.SetString("SaveDataManager::VERSION", "x"); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the version as the only stored key. One UpdateSaveData event is still expected
        // rather than CreateSaveData, so a version key without any records counts as existing save
        // data.
        Store().Inner().DeleteAll();
        c.write(Store().Inner());
        m_Events.clear();
        EXPECT_EQ(Launch().m_nVersion, 0);
        ASSERT_EQ(m_Events.size(), 1u);
        EXPECT_EQ(m_Events[0].name, "UpdateSaveData");
        EXPECT_EQ(m_Events[0].params,
                  (platform::Analytics::Params{{"old_version", int32_t{c.oldVersion}},
                                               {"new_version", int32_t{0}}}));
        // The fallback 99 differs from the expected 0, so a missing version cannot pass for an
        // updated one.
        EXPECT_EQ(Store().Inner().GetInt("SaveDataManager::VERSION", 99), 0);

        // The launch above stored version 0, so this one finds nothing to bring up to date and
        // sends no event.
        m_Events.clear();
        Launch();
        EXPECT_TRUE(m_Events.empty());
    }
}

TEST_F(SaveDataManagerTest, SlotsHoldTheirRecordsAndForcedSaveWritesAll) {
    SaveDataManager& manager = Launch();
    ASSERT_NE(manager.USER(), nullptr);
    ASSERT_NE(manager.GAME_LOG(), nullptr);
    ASSERT_NE(manager.ONLINE(), nullptr);
    ASSERT_NE(manager.TUTORIAL(), nullptr);
    EXPECT_EQ(manager.USER()->m_eID, SaveData::E_ID::USER);
    EXPECT_EQ(manager.GAME_LOG()->m_eID, SaveData::E_ID::GAME_LOG);
    EXPECT_EQ(manager.ONLINE()->m_eID, SaveData::E_ID::ONLINE);
    EXPECT_EQ(manager.TUTORIAL()->m_eID, SaveData::E_ID::TUTORIAL);

    Store().ClearRecord();
    // Nothing has changed since the launch, so an unforced save must write no key.
    manager.SaveAll(false);
    EXPECT_TRUE(Store().Writes().empty());
    // The table has 61 keys, including the version but not the identifier, so 60 writes are
    // expected. The list of writes keeps repeats, so a key written twice would also upset the
    // count.
    manager.SaveAll(true);
    // Every key but the identifier and the version.
    EXPECT_EQ(Store().Writes().size(), ExpectedDefaults().size() - 1);

    // Removes the identifier and the version too, yet the record objects remain and can still be
    // read.
    manager.DeleteAll();
    EXPECT_TRUE(Store().Inner().Values().empty());
    EXPECT_EQ(manager.USER()->PLAYER_NAME(), "ユーザー");
}

TEST_F(SaveDataManagerTest, RecordsLiveOnChildObjectsThatSurviveSceneChanges) {
    SaveDataManager& manager = Launch();
    EXPECT_EQ(&manager, SaveDataManager::instance());
    EXPECT_TRUE(m_Log.Infos().size() > 0);
    std::vector<std::string> infos = m_Log.Infos();
    EXPECT_NE(std::find(infos.begin(), infos.end(), "Manager: SaveDataManagerを初期化しました。"),
              infos.end());
    // Comparing addresses shows that the accessors return the very components on the child
    // objects, not copies.
    EXPECT_EQ(m_Driver.GetComponent<SD_User>("SaveDataManager/USER"), manager.USER());
    EXPECT_EQ(m_Driver.GetComponent<SD_GameLog>("SaveDataManager/GAME_LOG"), manager.GAME_LOG());
    EXPECT_EQ(m_Driver.GetComponent<SD_Online>("SaveDataManager/ONLINE"), manager.ONLINE());
    EXPECT_EQ(m_Driver.GetComponent<SD_Tutorial>("SaveDataManager/TUTORIAL"), manager.TUTORIAL());

    // The manager and its user record must keep their addresses after another scene is loaded and
    // two frames have run.
    m_Driver.LoadScene("Title");
    m_Driver.StepFrames(2);
    EXPECT_EQ(SaveDataManager::instance(), &manager);
    EXPECT_EQ(m_Driver.GetComponent<SD_User>("SaveDataManager/USER"), manager.USER());
    EXPECT_TRUE(m_Log.Errors().empty());
}

}  // namespace
