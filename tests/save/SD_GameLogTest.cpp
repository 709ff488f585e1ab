/*
 * Checks the saved match statistics: which keys a save writes, how values are limited, and how
 * rates are worked out. The log object owns single counters plus one record per role and per suit,
 * and each part remembers whether it changed. A recording store lists the keys written, so the
 * tests can tell an unneeded write from a needed one. Asking for a record that does not exist is
 * covered last.
 */
#include "save/SD_GameLog.h"

#include <gtest/gtest.h>

#include "save/SaveTestSupport.h"

namespace {

// Loads the log once and then clears the store's record, so the writes a test sees are its own.
// Note the two similar names: m_Log_ is the game log under test, while m_Log, from the base class,
// captures error lines.
class SD_GameLogTest : public SaveTest {
protected:
    SD_GameLogTest() {
        m_Log_.Init(SaveData::E_ID::GAME_LOG);
        m_Log_.Load();
        Store().ClearRecord();
    }
    SD_GameLog m_Log_;
};

// Single counters are written one by one, but a sub-record is written whole. Changing only the
// heart count therefore also writes its point total, while the other suits stay untouched.
TEST_F(SD_GameLogTest, OnlyChangedCountersAndSubRecordsAreWritten) {
    m_Log_.Save(false);
    EXPECT_TRUE(Store().Writes().empty());

    m_Log_.GetDeclareRecord(Trump::E_SUIT::HEART).SetDECLARE_COUNT(1);
    m_Log_.Save(false);
    EXPECT_EQ(Store().Writes(),
              (std::vector<std::string>{"SD_GameLog::DECLARE_HEART::DECLARE_COUNT",
                                        "SD_GameLog::DECLARE_HEART::TOTAL_POINT"}));

    Store().ClearRecord();
    m_Log_.SetPLAY_COUNT(m_Log_.PLAY_COUNT() + 1);
    SD_GameLog::RoleRecord& napoleon = m_Log_.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON);
    napoleon.SetWIN_COUNT(napoleon.WIN_COUNT() + 1);
    m_Log_.Save(false);
    EXPECT_EQ(Store().Writes(), (std::vector<std::string>{
                                    "SD_GameLog::PLAY_COUNT",
                                    "SD_GameLog::BE_NAPOLEON::BE_COUNT",
                                    "SD_GameLog::BE_NAPOLEON::WIN_COUNT",
                                    "SD_GameLog::BE_NAPOLEON::PERFECT_WIN_COUNT",
                                    "SD_GameLog::BE_NAPOLEON::TOTAL_POINT",
                                }));
    // Back at zero, so every batch that a save opened has been closed again.
    EXPECT_EQ(Store().BatchDepth(), 0);

    // The save before this one reset the change marks, so an unforced save has nothing left to
    // write.
    Store().ClearRecord();
    m_Log_.Save(false);
    EXPECT_TRUE(Store().Writes().empty());
    m_Log_.Save(true);
    // A forced save writes 5 counters, 4 roles with 4 fields each and 4 suits with 2 fields each:
    // 5 + 16 + 8 = 29 keys.
    EXPECT_EQ(Store().Writes().size(), 5u + 4u * 4u + 4u * 2u);
}

// Counts are held within 0 to 99999999 and point totals within 0 to 1999999980. An input of
// 100000000 shows the difference: a count is cut down to 99999999, while a point total takes it
// unchanged.
TEST_F(SD_GameLogTest, EverySetterClamps) {
    SD_GameLog::RoleRecord& role = m_Log_.GetRoleRecord(NapoleonRule::E_ROLE::ALLIED_FORCES);
    SD_GameLog::DeclareRecord& declare = m_Log_.GetDeclareRecord(Trump::E_SUIT::CLUB);
    struct Case {
        int32_t in;
        int32_t count;
        int32_t point;
    };
    for (const Case& c : {Case{-3, 0, 0}, Case{100000000, 99999999, 100000000},
                          Case{2000000000, 99999999, 1999999980}, Case{17, 17, 17}}) {
        m_Log_.SetPLAY_COUNT(c.in);
        m_Log_.SetDO_YOROMEKI_COUNT(c.in);
        m_Log_.SetBE_DONE_YOROMEKI_COUNT(c.in);
        m_Log_.SetDO_REQUIRE_JOKER_COUNT(c.in);
        m_Log_.SetBE_DONE_REQUIRE_JOKER_COUNT(c.in);
        role.SetBE_COUNT(c.in);
        role.SetWIN_COUNT(c.in);
        role.SetPERFECT_WIN_COUNT(c.in);
        role.SetTOTAL_POINT(c.in);
        declare.SetDECLARE_COUNT(c.in);
        declare.SetTOTAL_POINT(c.in);
        for (int32_t count :
             {m_Log_.PLAY_COUNT(), m_Log_.DO_YOROMEKI_COUNT(), m_Log_.BE_DONE_YOROMEKI_COUNT(),
              m_Log_.DO_REQUIRE_JOKER_COUNT(), m_Log_.BE_DONE_REQUIRE_JOKER_COUNT(),
              role.BE_COUNT(), role.WIN_COUNT(), role.PERFECT_WIN_COUNT(),
              declare.DECLARE_COUNT()}) {
            EXPECT_EQ(count, c.count) << c.in;
        }
        EXPECT_EQ(role.TOTAL_POINT(), c.point) << c.in;
        EXPECT_EQ(declare.TOTAL_POINT(), c.point) << c.in;
    }
}

// A role or suit without matches gives 0 and not a division by zero, even when wins or points are
// already set. Once the counts are in, 3 wins of 4 give 0.75 and 9 points over 4 give 2.25.
TEST_F(SD_GameLogTest, RatesAreZeroWithoutMatchesAndSinglePrecisionQuotientsOtherwise) {
    SD_GameLog::RoleRecord& role = m_Log_.GetRoleRecord(NapoleonRule::E_ROLE::ADJUTANT);
    SD_GameLog::DeclareRecord& declare = m_Log_.GetDeclareRecord(Trump::E_SUIT::SPADE);
    role.SetWIN_COUNT(3);
    role.SetTOTAL_POINT(9);
    declare.SetTOTAL_POINT(13);
    EXPECT_EQ(role.WIN_RATE(), 0.0f);
    EXPECT_EQ(role.AVE_POINT(), 0.0f);
    EXPECT_EQ(declare.AVE_POINT(), 0.0f);
    role.SetBE_COUNT(4);
    declare.SetDECLARE_COUNT(3);
    EXPECT_EQ(role.WIN_RATE(), 0.75f);
    EXPECT_EQ(role.AVE_POINT(), 2.25f);
    // Thirteen thirds has no exact float, so this strict comparison holds only if the quotient is
    // rounded to single precision in the same way.
    EXPECT_EQ(declare.AVE_POINT(), 13.0f / 3.0f);
}

TEST_F(SD_GameLogTest, ValuesRoundTripUnderTheirKeys) {
    m_Log_.SetBE_DONE_REQUIRE_JOKER_COUNT(2);
    m_Log_.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON_AND_ADJUTANT).SetPERFECT_WIN_COUNT(4);
    m_Log_.GetDeclareRecord(Trump::E_SUIT::DIAMOND).SetTOTAL_POINT(27);
    m_Log_.Save(false);
    // This key lacks the COUNT ending that the accessor has. Keys must stay as they are, or saved
    // statistics would no longer be found.
    EXPECT_EQ(Store().Inner().GetInt("SD_GameLog::BE_DONE_REQUIRE_JOKER", -1), 2);
    EXPECT_EQ(Store().Inner().GetInt("SD_GameLog::BE_NAPOLEON_AND_ADJUTANT::PERFECT_WIN_COUNT", -1),
              4);
    EXPECT_EQ(Store().Inner().GetInt("SD_GameLog::DECLARE_DIAMOND::TOTAL_POINT", -1), 27);

    SD_GameLog loaded;
    loaded.Init(SaveData::E_ID::GAME_LOG);
    loaded.Load();
    EXPECT_EQ(loaded.BE_DONE_REQUIRE_JOKER_COUNT(), 2);
    EXPECT_EQ(loaded.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON_AND_ADJUTANT).PERFECT_WIN_COUNT(),
              4);
    EXPECT_EQ(loaded.GetDeclareRecord(Trump::E_SUIT::DIAMOND).TOTAL_POINT(), 27);
    // Loading fills the values without marking them as changed, so a load alone does not cause a
    // write.
    EXPECT_FALSE(loaded.m_PlayCount.IsChanged());
}

// The caller still gets a record it can write to, so no null check is needed. What is put there is
// neither saved nor visible to the next caller, who reads 0 again.
TEST_F(SD_GameLogTest, NoRecordForNumIsAnErrorAndNothingIsSaved) {
    SD_GameLog::RoleRecord& role = m_Log_.GetRoleRecord(NapoleonRule::E_ROLE::NUM);
    role.SetBE_COUNT(5);
    SD_GameLog::DeclareRecord& declare = m_Log_.GetDeclareRecord(Trump::E_SUIT::NUM);
    declare.SetDECLARE_COUNT(5);
    EXPECT_EQ(m_Log.Errors(), (std::vector<std::string>{"NUMは範囲外", "NUMは範囲外"}));
    m_Log_.Save(false);
    EXPECT_TRUE(Store().Writes().empty());
    // Comes after the comparison of the error list, since this request is out of range as well.
    EXPECT_EQ(m_Log_.GetRoleRecord(NapoleonRule::E_ROLE::NUM).BE_COUNT(), 0);
}

}  // namespace
