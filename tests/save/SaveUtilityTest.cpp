/*
 * Tests the typed save helpers and the change-marking value on their own, without a manager or an
 * engine. The helper tests write through the current preferences, which the fixture has pointed at
 * its recording store, and check the result through the helpers or in the store itself.
 */
#include "save/SaveUtility.h"

#include <gtest/gtest.h>

#include "save/ChangeData.h"
#include "save/SaveTestSupport.h"

namespace {

class SaveUtilityTest : public SaveTest {};

TEST_F(SaveUtilityTest, BoolsAreStoredAsZeroAndOneAndOtherValuesReadFalse) {
    SaveUtility::SetBool("t", true);
    SaveUtility::SetBool("f", false);
    EXPECT_EQ(Store().Inner().GetInt("t", -1), 1);
    EXPECT_EQ(Store().Inner().GetInt("f", -1), 0);

    struct Case {
        int32_t stored;
        bool expected;
        const char* error;
    };
    // The fallback passed is true, yet a stored 2 or -1 must read as false and log one error. The
    // fallback is thus for absent keys only, as the two checks after the loop confirm.
    for (const Case& c : {Case{0, false, nullptr}, Case{1, true, nullptr},
                          Case{2, false, "2は範囲外"}, Case{-1, false, "-1は範囲外"}}) {
        m_Log.Clear();
        SaveUtility::SetInt("b", c.stored);
        EXPECT_EQ(SaveUtility::GetBool("b", true), c.expected) << c.stored;
        if (c.error != nullptr) {
            EXPECT_EQ(m_Log.Errors(), std::vector<std::string>{c.error});
        } else {
            EXPECT_TRUE(m_Log.Errors().empty());
        }
    }
    EXPECT_TRUE(SaveUtility::GetBool("absent", true));
    EXPECT_FALSE(SaveUtility::GetBool("absent", false));
}

TEST_F(SaveUtilityTest, TypedAccessKeysAndPersisting) {
    EXPECT_EQ(SaveUtility::MakeKey("SD_User", "PLAY_COUNT"), "SD_User::PLAY_COUNT");
    SaveUtility::SetInt("i", 4);
    SaveUtility::SetFloat("f", 1.5f);
    SaveUtility::SetString("s", "名前");
    EXPECT_EQ(SaveUtility::GetInt("i", 0), 4);
    EXPECT_EQ(SaveUtility::GetFloat("f", 0.0f), 1.5f);
    EXPECT_EQ(SaveUtility::GetString("s", ""), "名前");
    EXPECT_EQ(SaveUtility::GetInt("missing", 7), 7);
    EXPECT_TRUE(SaveUtility::HasKey("i"));
    SaveUtility::DeleteKey("i");
    EXPECT_FALSE(SaveUtility::HasKey("i"));
    SaveUtility::Save();
    // Setting and deleting above caused no flush; the single one comes from Save.
    EXPECT_EQ(Store().Flushes(), 1);
    SaveUtility::DeleteAll();
    EXPECT_FALSE(SaveUtility::HasKey("s"));
}

TEST_F(SaveUtilityTest, BatchKeepsItsStoreAliveWhenAnotherIsInstalled) {
    auto own = std::make_shared<RecordingStore>();
    std::weak_ptr<RecordingStore> weak = own;
    std::shared_ptr<platform::PreferencesStore> previous = platform::Preferences::SetCurrent(own);
    // Drops the test's own reference, so that the installed preferences keep the store alive until
    // the batch takes its share.
    own.reset();
    {
        SaveUtility::Batch batch;
        // Puts the fixture's store back while the batch is open. The batch must now be holding the
        // other store, whose depth is still 1, and release it at the end of the block.
        platform::Preferences::SetCurrent(previous);
        ASSERT_FALSE(weak.expired());
        EXPECT_EQ(weak.lock()->BatchDepth(), 1);
    }
    EXPECT_TRUE(weak.expired());
}

TEST(ChangeDataTest, AssigningMarksChangedEvenWhenEqual) {
    ChangeData<int32_t> unset;
    EXPECT_EQ(unset.Value(), 0);
    ChangeData<int32_t> data(5);
    EXPECT_EQ(data.Value(), 5);
    EXPECT_FALSE(data.IsChanged());
    // Assigning 5 over 5 still sets the mark, because values are not compared; UnChange clears the
    // mark and keeps the value.
    data.SetValue(5);
    EXPECT_TRUE(data.IsChanged());
    data.UnChange();
    EXPECT_FALSE(data.IsChanged());
    EXPECT_EQ(data.Value(), 5);
}

}  // namespace
