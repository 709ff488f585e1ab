/*
 * Checks the saved online settings and the tutorial progress, two small records that mark changes
 * differently. The online record writes only the fields that were set, while the tutorial record
 * has one mark for all its flags and rewrites them together. Each test saves through a recording
 * store and then loads into a new object to see what was kept.
 */
#include <gtest/gtest.h>

#include "save/SD_Online.h"
#include "save/SD_Tutorial.h"
#include "save/SaveTestSupport.h"

namespace {

using Mode = VariableManager::E_TUTORIAL_MODE;
using Phase = Defines::Online::E_ONLINE_PHASE;

class SD_OnlineTest : public SaveTest {};
class SD_TutorialTest : public SaveTest {};

// All four fields are set before the save, so all four keys appear, in the record's own order.
TEST_F(SD_OnlineTest, DefaultsChangesAndUncheckedPhase) {
    SD_Online online;
    online.Init(SaveData::E_ID::ONLINE);
    online.Load();
    EXPECT_FALSE(online.ONLINE());
    EXPECT_EQ(online.ONLINE_PHASE(), Phase::NUM);
    EXPECT_EQ(online.FIND_ROOM_NAME(), "");
    EXPECT_EQ(online.CREATE_ROOM_NAME(), "デフォルト");

    online.Save(false);
    EXPECT_TRUE(Store().Writes().empty());
    online.SetONLINE(true);
    online.SetONLINE_PHASE(Phase::GAME_TRICK);
    online.SetFIND_ROOM_NAME("部屋");
    online.SetCREATE_ROOM_NAME("'; --");
    online.Save(false);
    EXPECT_EQ(Store().Writes(), (std::vector<std::string>{
                                    "SD_Online::ONLINE", "SD_Online::ONLINE_PHASE",
                                    "SD_Online::FIND_ROOM_NAME", "SD_Online::CREATE_ROOM_NAME"}));
    // The phase is stored as its number, so reordering the enumerators would change what existing
    // saves mean.
    EXPECT_EQ(Store().Inner().GetInt("SD_Online::ONLINE_PHASE", -1), 8);

    SD_Online loaded;
    loaded.Load();
    EXPECT_TRUE(loaded.ONLINE());
    EXPECT_EQ(loaded.ONLINE_PHASE(), Phase::GAME_TRICK);
    EXPECT_EQ(loaded.FIND_ROOM_NAME(), "部屋");
    EXPECT_EQ(loaded.CREATE_ROOM_NAME(), "'; --");

    // Loading does not check the range: 42 comes back as a phase without a name and no error is
    // logged. Code that switches on the phase has to expect such values.
    Store().Inner().SetInt("SD_Online::ONLINE_PHASE", 42);
    loaded.Load();
    EXPECT_EQ(static_cast<int32_t>(loaded.ONLINE_PHASE()), 42);
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(SD_TutorialTest, ClearedFlagsStayAndEveryClearRewritesAllEight) {
    SD_Tutorial tutorial;
    tutorial.Init(SaveData::E_ID::TUTORIAL);
    tutorial.Load();
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_FALSE(tutorial.IsCleared(static_cast<Mode>(i)));
    }
    tutorial.SetCleared(Mode::SPECIAL_SAME2);
    tutorial.Save(false);
    EXPECT_EQ(Store().Writes().size(), 8u);
    EXPECT_EQ(Store().Writes().front(), "SD_Tutorial::SUMMARY");
    EXPECT_EQ(Store().Writes().back(), "SD_Tutorial::SPECIAL_JOKER");
    EXPECT_EQ(Store().Inner().GetInt("SD_Tutorial::SPECIAL_SAME2", -1), 1);

    Store().ClearRecord();
    tutorial.Save(false);
    EXPECT_TRUE(Store().Writes().empty());
    // Clearing a course that is already cleared still marks the record as changed, so all eight
    // keys are written again.
    tutorial.SetCleared(Mode::SPECIAL_SAME2);
    tutorial.Save(false);
    EXPECT_EQ(Store().Writes().size(), 8u);

    SD_Tutorial loaded;
    loaded.Load();
    EXPECT_TRUE(loaded.IsCleared(Mode::SPECIAL_SAME2));
    EXPECT_FALSE(loaded.IsCleared(Mode::SUMMARY));
    EXPECT_TRUE(m_Log.Errors().empty());
}

// NUM is refused both for reading and for setting, with one error line each. The record stays
// unmarked, so a later save has nothing to write.
TEST_F(SD_TutorialTest, NoCourseIsAnError) {
    SD_Tutorial tutorial;
    tutorial.Load();
    EXPECT_FALSE(tutorial.IsCleared(Mode::NUM));
    tutorial.SetCleared(Mode::NUM);
    EXPECT_FALSE(tutorial.m_bChanged);
    EXPECT_EQ(m_Log.Errors(), (std::vector<std::string>{"NUMは範囲外", "NUMは範囲外"}));
}

}  // namespace
