/*
 * Checks the saved player settings: identifier, name, sound, rule options, strength ranks and
 * computer level. Setters change the object in memory and set one shared change mark, and Save
 * then writes the whole record except the identifier, which is stored when it is created. Several
 * setters limit their input, while loading follows other rules: some numbers are taken as stored,
 * and others fall back with an error line. Tests compare the recorded writes, the stored values
 * and the captured errors.
 */
#include "save/SD_User.h"

#include <gtest/gtest.h>

#include <climits>

#include "save/SaveTestSupport.h"

namespace {

// Loading into an empty store creates an identifier and writes it at once. The store's record and
// the log are cleared afterwards, so each test starts with neither.
class SD_UserTest : public SaveTest {
protected:
    SD_UserTest() {
        m_User.Init(SaveData::E_ID::USER);
        m_User.Load();
        Store().ClearRecord();
        m_Log.Clear();
    }
    SD_User m_User;
};

TEST_F(SD_UserTest, SaveWritesEveryFieldButTheIdentifierOnlyWhenChangedOrForced) {
    m_User.Save(false);
    EXPECT_TRUE(Store().Writes().empty());

    // Setting a value to what it already is still counts as a change, so a single call brings
    // about a full save.
    m_User.SetSE_ON(m_User.SE_ON());
    m_User.Save(false);
    const std::vector<std::string> expected = {
        "SD_User::PLAY_COUNT",
        "SD_User::PLAYER_NAME",
        "SD_User::REVIEW_REQUEST",
        "SD_User::SE_ON",
        "SD_User::BGM_ID",
        "SD_User::SHOW_WIN_CARD",
        "SD_User::GAME_SPEED",
        "SD_User::USE_YOROMEKI",
        "SD_User::USE_REQUIRE_JOKER",
        "SD_User::USE_LEAST_DECLARE_CARD_NUMBER",
        "SD_User::USE_JOKER",
        "SD_User::USE_SAME_2",
        "SD_User::USE_DECLARE_ALL_PASS",
        "SD_User::STRENGTH_OF_ALMIGHTY",
        "SD_User::STRENGTH_OF_JOKER",
        "SD_User::STRENGTH_OF_FRONT_JACK",
        "SD_User::STRENGTH_OF_BACK_JACK",
        "SD_User::STRENGTH_OF_SAME_2",
        "SD_User::AI_LEVEL",
    };
    // The comparison includes the order of the keys. The identifier is not in the list, and a
    // forced save gives the same nineteen keys.
    EXPECT_EQ(Store().Writes(), expected);
    EXPECT_EQ(Store().BatchDepth(), 0);

    Store().ClearRecord();
    m_User.Save(false);
    EXPECT_TRUE(Store().Writes().empty());
    m_User.Save(true);
    EXPECT_EQ(Store().Writes(), expected);
}

TEST_F(SD_UserTest, IdentifierIsCreatedOncePersistedAndNeverRewritten) {
    const std::string uuid = m_User.UUID();
    // The usual text form of a UUID: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(uuid.size(), 36u);
    SD_User again;
    again.Init(SaveData::E_ID::USER);
    again.Load();
    EXPECT_EQ(again.UUID(), uuid);
    // The second object found the stored identifier, so it had nothing to write or flush.
    EXPECT_EQ(Store().Flushes(), 0);
    EXPECT_TRUE(Store().Writes().empty());

    Store().Inner().DeleteAll();
    SD_User fresh;
    fresh.Load();
    EXPECT_NE(fresh.UUID(), uuid);
    EXPECT_EQ(Store().Writes(), std::vector<std::string>{"SD_User::UUID"});
    // A new identifier is flushed during the load, without waiting for a Save, so that it survives
    // even if the program ends early.
    EXPECT_EQ(Store().Flushes(), 1);
}

// The music number is held within -1 to 2 and the least declaration within 11 to 13, so an input
// of 14 becomes 2 and 13. These limits belong to the setters. A stored 15 or 9 is loaded as it
// stands, and users of the loaded values cannot rely on the ranges.
TEST_F(SD_UserTest, SettersClampBgmAndLeastDeclarationButLoadTakesValuesAsStored) {
    struct Case {
        int32_t in;
        int32_t bgm;
        int32_t least;
    };
    for (const Case& c : {Case{7, 2, 11}, Case{-5, -1, 11}, Case{10, 2, 11}, Case{14, 2, 13},
                          Case{0, 0, 11}, Case{12, 2, 12}, Case{INT_MIN, -1, 11}}) {
        m_User.SetBGM_ID(c.in);
        m_User.SetUSE_LEAST_DECLARE_CARD_NUMBER(c.in);
        EXPECT_EQ(m_User.BGM_ID(), c.bgm) << c.in;
        EXPECT_EQ(m_User.USE_LEAST_DECLARE_CARD_NUMBER(), c.least) << c.in;
    }
    Store().Inner().SetInt("SD_User::USE_LEAST_DECLARE_CARD_NUMBER", 15);
    Store().Inner().SetInt("SD_User::BGM_ID", 9);
    m_User.Load();
    EXPECT_EQ(m_User.USE_LEAST_DECLARE_CARD_NUMBER(), 15);
    EXPECT_EQ(m_User.BGM_ID(), 9);
}

// Levels are stored as 0 for basic and 1 for strong. Another number reads as basic and logs an
// error, whereas an absent key is quietly basic, so older records load without complaint.
TEST_F(SD_UserTest, ComputerLevelIsStoredAsANumberAndAnythingUnknownReadsAsBasic) {
    EXPECT_EQ(m_User.AI_LEVEL(), E_AI_LEVEL::BASIC);  // a record saved before the setting
    EXPECT_FALSE(Store().Inner().HasKey("SD_User::AI_LEVEL"));

    m_User.SetAI_LEVEL(E_AI_LEVEL::STRONG);
    EXPECT_TRUE(m_User.m_bChanged);
    m_User.Save(false);
    EXPECT_EQ(Store().Inner().GetInt("SD_User::AI_LEVEL", -1), 1);
    SD_User again;
    again.Load();
    EXPECT_EQ(again.AI_LEVEL(), E_AI_LEVEL::STRONG);
    again.SetAI_LEVEL(E_AI_LEVEL::BASIC);
    again.Save(false);
    EXPECT_EQ(Store().Inner().GetInt("SD_User::AI_LEVEL", -1), 0);
    EXPECT_TRUE(m_Log.Errors().empty());

    struct Case {
        int32_t stored;
        E_AI_LEVEL level;
        bool error;
    };
    for (const Case& c : {Case{0, E_AI_LEVEL::BASIC, false}, Case{1, E_AI_LEVEL::STRONG, false},
                          Case{2, E_AI_LEVEL::BASIC, true}, Case{-1, E_AI_LEVEL::BASIC, true},
                          Case{INT_MAX, E_AI_LEVEL::BASIC, true}}) {
        // Clears the line left by the previous case, so that the error check speaks only for this
        // stored number.
        m_Log.Clear();
        Store().Inner().SetInt("SD_User::AI_LEVEL", c.stored);
        m_User.Load();
        EXPECT_EQ(m_User.AI_LEVEL(), c.level) << c.stored;
        // Compares with the expected flag, so valid numbers are also shown to log no such error.
        EXPECT_EQ(m_Log.HasError(std::to_string(c.stored) + "は範囲外"), c.error) << c.stored;
        // What is written back is the level read, not the unknown number.
        m_User.Save(true);
        EXPECT_EQ(Store().Inner().GetInt("SD_User::AI_LEVEL", -1),
                  c.level == E_AI_LEVEL::STRONG ? 1 : 0);
    }
}

// The limit counts UTF-16 units, not characters or UTF-8 bytes, and a character outside the basic
// plane takes two. The text 12345𠮷 has seven units, and a cut after six would halve the last
// character, so only five remain. Four emoji take eight units and are cut to three, which is
// exactly six.
TEST_F(SD_UserTest, NameKeepsSixUtf16UnitsWithoutSplittingAPair) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {
             Case{"ナポレオン副官連合", "ナポレオン副"},  // nine characters
             Case{"ナポレオン副", "ナポレオン副"},
             Case{"abc", "abc"},
             Case{"", ""},
             Case{"12345𠮷", "12345"},  // the pair would be units 6 and 7
             Case{"1234𠮷5", "1234𠮷"},
             Case{"😀😀😀😀", "😀😀😀"},
         }) {
        m_User.SetPLAYER_NAME(c.in);
        EXPECT_EQ(m_User.PLAYER_NAME(), c.out) << c.in;
    }
    EXPECT_TRUE(m_User.m_bChanged);
}

// Only five ways of winning have a rank that the player can change. Setting another one logs an
// error and leaves the record unmarked.
TEST_F(SD_UserTest, StrengthRanksOfTheChangeableWaysOnly) {
    m_User.SetStrength(NapoleonRule::E_HOW_TO_WIN::ALMIGHTY, 5);
    m_User.SetStrength(NapoleonRule::E_HOW_TO_WIN::SAME_2, 1);
    EXPECT_EQ(m_User.GetStrength(NapoleonRule::E_HOW_TO_WIN::ALMIGHTY), 5);
    EXPECT_EQ(m_User.GetStrength(NapoleonRule::E_HOW_TO_WIN::SAME_2), 1);

    // Saving resets the change mark set by the two calls above. Without it, the check that a
    // refused rank leaves no mark could not pass.
    m_User.Save(false);
    Store().ClearRecord();
    m_User.SetStrength(NapoleonRule::E_HOW_TO_WIN::LEAD, 3);
    EXPECT_EQ(m_Log.Errors(), std::vector<std::string>{"LEADは無効"});
    EXPECT_FALSE(m_User.m_bChanged);
    m_User.Save(false);
    EXPECT_TRUE(Store().Writes().empty());

    m_Log.Clear();
    // Reading an unsupported way gives -1 and two error lines, one for the way itself and one for
    // falling past the last case.
    EXPECT_EQ(m_User.GetStrength(NapoleonRule::E_HOW_TO_WIN::YOROMEKI), -1);
    EXPECT_EQ(m_Log.Errors(), (std::vector<std::string>{"YOROMEKIは無効", "ここに来てはならない"}));

    // Replaces the ranks 5 and 1 set above as well, so the stored order must again run from 1 for
    // the Almighty to 5 for Same-2.
    m_User.SetDefaultStrength();
    m_User.Save(false);
    const std::pair<const char*, int32_t> ranks[] = {{"SD_User::STRENGTH_OF_ALMIGHTY", 1},
                                                     {"SD_User::STRENGTH_OF_JOKER", 2},
                                                     {"SD_User::STRENGTH_OF_FRONT_JACK", 3},
                                                     {"SD_User::STRENGTH_OF_BACK_JACK", 4},
                                                     {"SD_User::STRENGTH_OF_SAME_2", 5}};
    for (const auto& [key, rank] : ranks) {
        EXPECT_EQ(Store().Inner().GetInt(key, -1), rank) << key;
    }
}

// The first play is the one that brings the count to 1, so IsFirstPlay is asked after the
// increment.
TEST_F(SD_UserTest, PlayCountNeverGoesNegative) {
    EXPECT_EQ(m_User.PLAY_COUNT(), 0);
    m_User.IncrementPlayCount();
    EXPECT_EQ(m_User.PLAY_COUNT(), 1);
    EXPECT_TRUE(m_User.IsFirstPlay());
    EXPECT_TRUE(m_User.m_bChanged);
    for (int32_t stored : {-5, INT_MAX}) {
        // Writes the field directly, to reach values that counting up from zero would not give in
        // a test. From -5 the next value is still negative, and from INT_MAX there is no next int,
        // so both restart at 0.
        m_User.m_nPlayCount = stored;
        m_User.IncrementPlayCount();
        EXPECT_EQ(m_User.PLAY_COUNT(), 0) << stored;
    }
}

// Flags are stored as 0 or 1. Any other number, here 2, reads as false and is named in the log,
// and the load does not mark the record as changed.
TEST_F(SD_UserTest, BadStoredBoolLoadsFalseWithItsValueInTheErrorLine) {
    Store().Inner().SetInt("SD_User::SE_ON", 2);
    m_User.Load();
    EXPECT_FALSE(m_User.SE_ON());
    EXPECT_EQ(m_Log.Errors(), std::vector<std::string>{"2は範囲外"});
    EXPECT_FALSE(m_User.m_bChanged);
}

// Sends flags, enums and non-ASCII text through the store and back into a second object. The empty
// error log shows that each saved value is also one that the loader accepts.
TEST_F(SD_UserTest, ChangedSettingsRoundTrip) {
    m_User.SetPLAYER_NAME("ナポ");
    m_User.SetREVIEW_REQUEST(false);
    m_User.SetSHOW_WIN_CARD(false);
    m_User.SetGAME_SPEED(SD_User::E_GAME_SPEED::Fast);
    m_User.SetUSE_YOROMEKI(true);
    m_User.SetUSE_REQUIRE_JOKER(true);
    m_User.SetUSE_JOKER(false);
    m_User.SetUSE_SAME_2(NapoleonRule::E_SAME_2::NONE);
    m_User.SetUSE_DECLARE_ALL_PASS(NapoleonRule::E_DECLARE_ALL_PASS::FirstMust);
    m_User.Save(false);

    SD_User loaded;
    loaded.Load();
    EXPECT_EQ(loaded.PLAYER_NAME(), "ナポ");
    EXPECT_FALSE(loaded.REVIEW_REQUEST());
    EXPECT_FALSE(loaded.SHOW_WIN_CARD());
    EXPECT_EQ(loaded.GAME_SPEED(), SD_User::E_GAME_SPEED::Fast);
    EXPECT_TRUE(loaded.USE_YOROMEKI());
    EXPECT_TRUE(loaded.USE_REQUIRE_JOKER());
    EXPECT_FALSE(loaded.USE_JOKER());
    EXPECT_EQ(loaded.USE_SAME_2(), NapoleonRule::E_SAME_2::NONE);
    EXPECT_EQ(loaded.USE_DECLARE_ALL_PASS(), NapoleonRule::E_DECLARE_ALL_PASS::FirstMust);
    EXPECT_TRUE(m_Log.Errors().empty());
}

}  // namespace
