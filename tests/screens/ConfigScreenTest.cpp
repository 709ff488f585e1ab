/*
 * Drives the settings screen the way a user would and checks its labels, the settings in memory,
 * the values in the save and the analytics events sent. Each fixture test starts with the Config
 * scene freshly opened and the event list emptied, so event counts and indexes begin with the
 * test's own taps. Labels are compared as rich text, in which the choice not in force is wrapped
 * in grey. Memory is read through User() and the save through SaveUtility, because some changes
 * reach the save only when the screen is left.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "framework/sound/BGMManager.h"
#include "framework/sound/SE2DManager.h"
#include "framework/sound/SoundSynth.h"
#include "platform/ui/InputField.h"
#include "save/SaveUtility.h"
#include "screens/ConfigControl.h"
#include "screens/UI_ChangeName.h"

namespace {

using E_BGM = SoundIDs::E_BGM;

class ConfigScreenTest : public ScreenTest {
protected:
    // Registered once for the suite and cleared after its last test, so the clips do not stay
    // behind for other suites in the same binary.
    static void SetUpTestSuite() { SoundSynth::RegisterAll(); }
    static void TearDownTestSuite() { platform::Audio::ClearClips(); }
    void SetUp() override {
        Open("Config");
        control = driver.GetComponent<ConfigControl>("Canvas");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use control
        // without checking it for null.
        ASSERT_NE(control, nullptr);
        m_Events.clear();
    }
    std::string Label(const std::string& button) {
        return TextAt("Canvas/UI_ConfigButtons/SafeArea/Panel/" + button + "/Text");
    }
    bool Tap(const std::string& button) {
        return driver.Tap("Canvas/UI_ConfigButtons/SafeArea/Panel/" + button);
    }
    // Only fills the field; the name counts once the caller confirms the dialog, and is dropped
    // when it cancels.
    void TypeName(const std::string& name) {
        driver.GetComponent<platform::InputField>("Canvas/UI_ChangeName/SafeArea/Panel/InputField")
            ->SetText(name);
    }

    ConfigControl* control = nullptr;
};

TEST_F(ConfigScreenTest, LabelsShowTheStoredSettings) {
    EXPECT_FALSE(VariableManager::instance().m_bMainMenu);
    EXPECT_EQ(Label("ChangeSE"), "SE <size=40>ON/<color=grey>OFF</color></size>");
    EXPECT_EQ(Label("ChangeBGM"), "BGM <size=40>OFF</size>");
    EXPECT_EQ(Label("ChangeShowWinCard"), "勝ち予想 <size=40>ON/<color=grey>OFF</color></size>");
    EXPECT_EQ(Label("ChangeGameSpeed"), "ゲーム速度 <size=40>普通</size>");

    ASSERT_TRUE(Tap("ChangeSE"));
    EXPECT_EQ(Label("ChangeSE"), "SE <size=40><color=grey>ON</color>/OFF</size>");
    EXPECT_FALSE(SE2DManager::instance()->SoundOn());  // at once, before the screen is left
    ASSERT_TRUE(Tap("ChangeShowWinCard"));
    EXPECT_EQ(Label("ChangeShowWinCard"), "勝ち予想 <size=40><color=grey>ON</color>/OFF</size>");
    ASSERT_TRUE(Tap("ChangeGameSpeed"));
    EXPECT_EQ(Label("ChangeGameSpeed"), "ゲーム速度 <size=40>速い</size>");
    EXPECT_EQ(User().GAME_SPEED(), SD_User::E_GAME_SPEED::Fast);
    ASSERT_TRUE(Tap("ChangeGameSpeed"));
    EXPECT_EQ(User().GAME_SPEED(), SD_User::E_GAME_SPEED::Normal);
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{
                  "ConfigControl_ClickChangeSE", "ConfigControl_ClickChangeShowWinCard",
                  "ConfigControl_ClickChangeGameSpeed", "ConfigControl_ClickChangeGameSpeed"}));
    for (const auto& e : m_Events) {
        EXPECT_TRUE(e.params.empty());
    }
}

TEST_F(ConfigScreenTest, MusicCyclesThroughTheThreeTracksAndOff) {
    struct Step {
        const char* label;
        E_BGM playing;
    };
    // The stored setting is off, id -1, so four taps walk through ids 0, 1, 2 and back to -1. The
    // label shows the id plus one.
    const Step steps[] = {{"BGM <size=40>No.1</size>", E_BGM::THEME1},
                          {"BGM <size=40>No.2</size>", E_BGM::TOWN26},
                          {"BGM <size=40>No.3</size>", E_BGM::VILLAGE5},
                          {"BGM <size=40>OFF</size>", E_BGM::INVALID}};
    BGMManager* bgm = BGMManager::instance();
    for (const Step& step : steps) {
        ASSERT_TRUE(Tap("ChangeBGM"));
        EXPECT_EQ(Label("ChangeBGM"), step.label);
        // Checks all three tracks so that the previous one must have stopped. INVALID matches none
        // of them, so the last step demands silence.
        for (E_BGM id : {E_BGM::THEME1, E_BGM::TOWN26, E_BGM::VILLAGE5}) {
            EXPECT_EQ(bgm->IsPlaying(id), id == step.playing) << step.label;
        }
    }
    EXPECT_EQ(User().BGM_ID(), -1);
    EXPECT_EQ(m_Events.size(), 4u);
}

TEST_F(ConfigScreenTest, NameDialogStoresAtMostSixCharactersOnConfirmOnly) {
    auto* dialog = driver.GetComponent<UI_ChangeName>("Canvas/UI_ChangeName");
    ASSERT_TRUE(Tap("ChangeName"));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetChangeName(), "ユーザー");
    // Cleared by hand so that only the OK tap below could set it again.
    User().m_bChanged = false;
    ASSERT_TRUE(driver.Tap("Canvas/UI_ChangeName/SafeArea/Panel/OK"));
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(User().m_bChanged);  // unchanged text: nothing written

    control->ClickChangeName();
    // Eight characters are typed and the first six are kept. The limit counts characters, not
    // bytes, as each of these takes three bytes in UTF-8.
    TypeName("なぽれおん将軍様");
    control->ClickChangeNameButton(true);
    EXPECT_EQ(User().PLAYER_NAME(), "なぽれおん将");
    // A confirmed name is in the save at once, without leaving the screen.
    EXPECT_EQ(SaveUtility::GetString("SD_User::PLAYER_NAME", ""), "なぽれおん将");

    control->ClickChangeName();
    TypeName("別の名前");
    ASSERT_TRUE(driver.Tap("Canvas/UI_ChangeName/SafeArea/Panel/Cancel"));
    EXPECT_EQ(User().PLAYER_NAME(), "なぽれおん将");

    control->ClickChangeName();
    // An empty name is accepted as it is; neither the old name nor a default takes its place.
    TypeName("");
    control->ClickChangeNameButton(true);
    EXPECT_EQ(User().PLAYER_NAME(), "");

    // Four rounds of opening and closing the dialog send two events each. Index 1 is therefore the
    // first OK and index 5 the Cancel of the third round.
    ASSERT_EQ(m_Events.size(), 8u);
    EXPECT_EQ(m_Events[1].name, "ConfigControl_ClickChangeNameButton");
    ASSERT_EQ(m_Events[1].params.size(), 1u);
    EXPECT_EQ(m_Events[1].params[0].first, "IsChange");
    EXPECT_EQ(m_Events[1].params[0].second, platform::Analytics::Value{true});
    EXPECT_EQ(m_Events[5].params[0].second, platform::Analytics::Value{false});
}

TEST_F(ConfigScreenTest, LeavingSavesAndReturnsToTheOtherPanel) {
    ASSERT_TRUE(Tap("ChangeShowWinCard"));
    // The tap has changed the setting in memory, but the save still holds the old value until the
    // return button is used. Both reads pass a default opposite to the expected value, so a
    // missing key would fail as well.
    EXPECT_TRUE(SaveUtility::GetBool("SD_User::SHOW_WIN_CARD", false));
    ASSERT_TRUE(driver.Tap(Screens::PATH_RETURN));
    driver.StepFrames(1);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_FALSE(SaveUtility::GetBool("SD_User::SHOW_WIN_CARD", true));
    EXPECT_TRUE(driver.IsActive("Canvas/UI_TopMenu/SafeArea/PanelOther"));
}

TEST_F(ConfigScreenTest, ComputerLevelTogglesBetweenTheTwoChoicesAndIsSavedOnLeaving) {
    EXPECT_EQ(Label("ChangeAILevel"),
              "CPUの強さ <size=40>ふつう/<color=grey>つよい</color></size>");
    ASSERT_TRUE(Tap("ChangeAILevel"));
    EXPECT_EQ(Label("ChangeAILevel"),
              "CPUの強さ <size=40><color=grey>ふつう</color>/つよい</size>");
    EXPECT_EQ(User().AI_LEVEL(), E_AI_LEVEL::STRONG);
    // This button sends no event, unlike the other ones tapped in these tests.
    EXPECT_TRUE(EventNames().empty());
    ASSERT_TRUE(driver.Tap(Screens::PATH_RETURN));
    driver.StepFrames(1);
    EXPECT_EQ(SaveUtility::GetInt("SD_User::AI_LEVEL", -1), 1);

    // Opening the scene again shows that the label is built from the kept level and not from the
    // state of the old screen.
    Open("Config");
    EXPECT_EQ(Label("ChangeAILevel"),
              "CPUの強さ <size=40><color=grey>ふつう</color>/つよい</size>");
    ASSERT_TRUE(Tap("ChangeAILevel"));
    EXPECT_EQ(User().AI_LEVEL(), E_AI_LEVEL::BASIC);
    EXPECT_EQ(Label("ChangeAILevel"),
              "CPUの強さ <size=40>ふつう/<color=grey>つよい</color></size>");
}

// NextTrack is static and needs no scene, hence a plain TEST. Ids run from 0 to 2, and -1 stands
// for off.
TEST(ConfigTrack, NextTrackWraps) {
    EXPECT_EQ(ConfigControl::NextTrack(-1), 0);
    EXPECT_EQ(ConfigControl::NextTrack(0), 1);
    EXPECT_EQ(ConfigControl::NextTrack(2), -1);
}

}  // namespace
