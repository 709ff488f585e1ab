// The records on a real SQLite file in a temporary folder, as the program keeps them: a file
// the user may not write and a save that fails must not cost the player any statistics.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/Analytics.h"
#include "platform/core/Log.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "platform/store/StoreFaults.h"
#include "platform/store/StoreTestSupport.h"
#include "save/SaveDataManager.h"

namespace {

using platform::SqlitePreferencesStore;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One finished match of the user's, as the end of a match records it.
void RecordMatch(SD_GameLog& log, NapoleonRule::E_ROLE role, bool won, int32_t points) {
    log.SetPLAY_COUNT(log.PLAY_COUNT() + 1);
    SD_GameLog::RoleRecord& record = log.GetRoleRecord(role);
    record.SetBE_COUNT(record.BE_COUNT() + 1);
    record.SetWIN_COUNT(record.WIN_COUNT() + (won ? 1 : 0));
    record.SetTOTAL_POINT(record.TOTAL_POINT() + points);
}

void Declare(SD_GameLog& log, Trump::E_SUIT suit, int32_t number) {
    SD_GameLog::DeclareRecord& record = log.GetDeclareRecord(suit);
    record.SetDECLARE_COUNT(record.DECLARE_COUNT() + 1);
    record.SetTOTAL_POINT(record.TOTAL_POINT() + number);
}

class SavedDataOnAFileTest : public ::testing::Test {
protected:
    SavedDataOnAFileTest() {
        m_PreviousSink = platform::Analytics::SetSink(
            [this](const std::string& name, const platform::Analytics::Params&) {
                m_Events.push_back(name);
            });
        m_Driver.engine().RegisterScene("Initialize", [](platform::Node&) {});
        m_Driver.LoadScene("Initialize");
        m_Driver.StepFrames(1);
    }
    ~SavedDataOnAFileTest() override {
        Quit();
        platform::Analytics::SetSink(std::move(m_PreviousSink));
    }

    // The program's start: the store opened on the file, then the records.
    SaveDataManager& Launch() {
        Quit();
        platform::Preferences::SetCurrent(SqlitePreferencesStore::Open(m_File));
        SaveDataManager* manager = SaveDataManager::instance();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    // The program's end: the records and the store go.
    void Quit() {
        if (!SaveDataManager::IsNull()) {
            SaveDataManager::Destroy();
            m_Driver.StepFrames(1);
        }
        platform::Preferences::SetCurrent(nullptr);
    }
    SqlitePreferencesStore& Store() {
        return dynamic_cast<SqlitePreferencesStore&>(platform::Preferences::Current());
    }
    bool CreatedNewUuid() const {
        for (const std::string& line : m_Log.Infos()) {
            if (line.rfind("新しいUUIDを作成し、保存した. ", 0) == 0) {
                return true;
            }
        }
        return false;
    }

    TempDir m_Dir;
    std::filesystem::path m_File = m_Dir.Path() / "napoleon" / "preferences.db";
    platform::LogCapture m_Log;
    std::vector<std::string> m_Events;
    platform::HeadlessDriver m_Driver;

private:
    platform::Analytics::Sink m_PreviousSink;
};

TEST_F(SavedDataOnAFileTest, AStoreThatCannotBeWrittenLoadsEveryRecordAndSavesTheSessionLater) {
    std::string uuid;
    {
        SaveDataManager& manager = Launch();
        uuid = manager.USER()->UUID();
        manager.USER()->m_nPlayCount = 40;
        manager.USER()->SetPLAYER_NAME("ナポ");
        manager.USER()->Save(false);
        SD_GameLog& log = *manager.GAME_LOG();
        for (int i = 0; i < 32; ++i) {
            RecordMatch(
                log,
                i % 4 == 0 ? NapoleonRule::E_ROLE::NAPOLEON : NapoleonRule::E_ROLE::ALLIED_FORCES,
                i % 2 == 0, 7);
        }
        Declare(log, Trump::E_SUIT::SPADE, 13);
        log.Save(false);
        Quit();
    }
    const std::string bytes = ReadFile(m_File);
    WriteProtection protection({m_File, m_File.parent_path()});
    if (!protection.Works()) {
        GTEST_SKIP() << protection.Reason();
    }
    m_Events.clear();
    m_Log.Clear();

    SaveDataManager& manager = Launch();
    EXPECT_EQ(Store().mode(), SqlitePreferencesStore::Mode::ReadOnly);
    EXPECT_EQ(manager.USER()->UUID(), uuid);
    EXPECT_FALSE(CreatedNewUuid());
    EXPECT_EQ(m_Events, std::vector<std::string>{});  // no "CreateSaveData"
    EXPECT_EQ(manager.USER()->PLAYER_NAME(), "ナポ");
    SD_GameLog& log = *manager.GAME_LOG();
    EXPECT_EQ(log.PLAY_COUNT(), 32);
    EXPECT_EQ(log.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON).BE_COUNT(), 8);
    EXPECT_EQ(log.GetRoleRecord(NapoleonRule::E_ROLE::ALLIED_FORCES).WIN_COUNT(), 8);
    EXPECT_EQ(log.GetDeclareRecord(Trump::E_SUIT::SPADE).TOTAL_POINT(), 13);
    EXPECT_EQ(m_Log.Errors().size(), 1u);

    // The session: the launch is counted and a match is played; nothing reaches the file yet,
    // and the records keep their change marks.
    manager.USER()->IncrementPlayCount();
    manager.USER()->Save(false);
    RecordMatch(log, NapoleonRule::E_ROLE::NAPOLEON, true, 15);
    Declare(log, Trump::E_SUIT::HEART, 14);
    log.Save(false);
    EXPECT_TRUE(log.m_PlayCount.IsChanged());
    EXPECT_TRUE(log.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON).m_bChanged);
    EXPECT_EQ(ReadFile(m_File), bytes);
    EXPECT_EQ(m_Log.Errors().size(), 1u);

    // The file becomes writable; the next save of any record stores the whole session.
    protection.Lift();
    manager.ONLINE()->SetONLINE(false);
    manager.ONLINE()->Save(false);
    EXPECT_TRUE(Store().IsPersistent());
    EXPECT_FALSE(Store().HasUnsavedChanges());

    SaveDataManager& next = Launch();
    EXPECT_EQ(next.USER()->UUID(), uuid);
    EXPECT_EQ(next.USER()->m_nPlayCount, 41);
    EXPECT_EQ(next.GAME_LOG()->PLAY_COUNT(), 33);
    const SD_GameLog::RoleRecord& napoleon =
        next.GAME_LOG()->GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON);
    EXPECT_EQ(napoleon.BE_COUNT(), 9);
    EXPECT_EQ(napoleon.WIN_COUNT(), 9);
    EXPECT_EQ(napoleon.TOTAL_POINT(), 8 * 7 + 15);
    EXPECT_EQ(next.GAME_LOG()->GetDeclareRecord(Trump::E_SUIT::HEART).TOTAL_POINT(), 14);
    EXPECT_EQ(m_Events, std::vector<std::string>{});
    EXPECT_FALSE(CreatedNewUuid());
    EXPECT_EQ(m_Log.Errors().size(), 1u);
}

// A save that fails once (a full disk, through SQLite's own file layer) keeps the change marks
// of the records it could not store; the next match touches other records only, and after its
// save and a restart every statistic agrees with the others.
TEST_F(SavedDataOnAFileTest, AGameLogSaveThatFailsOnceLosesNothingAfterTheNextSave) {
    ASSERT_TRUE(platform::StoreFaults::Install());
    SaveDataManager& manager = Launch();
    ASSERT_TRUE(Store().IsPersistent());
    m_Log.Clear();
    SD_GameLog& log = *manager.GAME_LOG();

    RecordMatch(log, NapoleonRule::E_ROLE::NAPOLEON, true, 16);
    Declare(log, Trump::E_SUIT::SPADE, 13);
    Declare(log, Trump::E_SUIT::CLUB, 15);
    platform::StoreFaults::FailWrites(1);
    log.Save(false);
    EXPECT_EQ(platform::StoreFaults::PendingFailures(), 0);
    EXPECT_TRUE(log.m_PlayCount.IsChanged());
    EXPECT_TRUE(log.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON).m_bChanged);
    EXPECT_TRUE(log.GetDeclareRecord(Trump::E_SUIT::SPADE).m_bChanged);
    EXPECT_TRUE(log.GetDeclareRecord(Trump::E_SUIT::CLUB).m_bChanged);
    ASSERT_EQ(m_Log.Errors().size(), 1u);
    EXPECT_NE(m_Log.Errors()[0].find("saving failed"), std::string::npos) << m_Log.Errors()[0];

    RecordMatch(log, NapoleonRule::E_ROLE::ADJUTANT, false, 3);
    log.Save(false);
    EXPECT_FALSE(log.m_PlayCount.IsChanged());
    EXPECT_FALSE(log.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON).m_bChanged);
    EXPECT_FALSE(log.GetDeclareRecord(Trump::E_SUIT::CLUB).m_bChanged);

    SD_GameLog& stored = *Launch().GAME_LOG();
    EXPECT_EQ(stored.PLAY_COUNT(), 2);
    int32_t roles = 0;
    for (const SD_GameLog::RoleRecord& record : stored.m_RoleRecords) {
        roles += record.BE_COUNT();
    }
    EXPECT_EQ(roles, stored.PLAY_COUNT());
    EXPECT_EQ(stored.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON).WIN_COUNT(), 1);
    EXPECT_EQ(stored.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON).TOTAL_POINT(), 16);
    EXPECT_EQ(stored.GetRoleRecord(NapoleonRule::E_ROLE::ADJUTANT).TOTAL_POINT(), 3);
    EXPECT_EQ(stored.GetDeclareRecord(Trump::E_SUIT::SPADE).TOTAL_POINT(), 13);
    EXPECT_EQ(stored.GetDeclareRecord(Trump::E_SUIT::CLUB).TOTAL_POINT(), 15);
    EXPECT_EQ(m_Log.Errors().size(), 1u);
}

}  // namespace
