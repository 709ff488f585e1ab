/*
 * Follows a player from the first launch through the title to the menu and checks what is stored,
 * shown, played and reported on the way. Tests that need a returning player write the version key
 * and the saved values before opening a scene, because a store without that key is treated as new.
 * Scene changes take effect as frames run, so a tap is followed by StepFrames before the active
 * scene is compared. The title accepts taps only once m_bNext is set, and the menu picks its panel
 * by m_bMainMenu in VariableManager.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ScreenFixture.h"
#include "framework/singleton/UI_Fade.h"
#include "framework/sound/ClickPlaySE2D.h"
#include "framework/text/ConstColor.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextMeasure.h"
#include "save/SaveUtility.h"
#include "screens/MenuControl.h"
#include "screens/TitleControl.h"
#include "screens/UI_Title.h"
#include "support/LineBreakRules.h"
#include "table/UI_OK_Button.h"

namespace {

using platform::NetworkReachability;

class StartScreensTest : public ScreenTest {};

TEST_F(StartScreensTest, FirstLaunchCreatesTheStoreFadesInAndIgnoresTapsDuringTheFade) {
    Open("Initialize");
    // The boot scene has moved on at the end of its first frame.
    EXPECT_EQ(Scene(), "Title");
    EXPECT_TRUE(SaveUtility::HasKey(SaveDataManager::KEY_SAVE_DATA_VERSION));
    // The fallback of -1 differs from each expected value, so a key that was not written fails the
    // check instead of passing as a default.
    EXPECT_EQ(SaveUtility::GetInt("SD_User::PLAY_COUNT", -1), 1);
    EXPECT_EQ(SaveUtility::GetInt("SD_User::USE_JOKER", -1), 1);
    EXPECT_EQ(EventNames().front(), "CreateSaveData");

    driver.StepFrames(1);  // the title's first frame: the fade starts from opaque black
    ASSERT_FALSE(UI_Fade::IsNull());
    UI_Fade* fade = UI_Fade::instance();
    EXPECT_TRUE(fade->m_image->node().activeInHierarchy());
    EXPECT_EQ(fade->FADE_COLOR().a, 1.0f);
    // Default rules: no Yoromeki, no Joker request, so no rule card is shown.
    EXPECT_FALSE(driver.IsActive("Canvas/UI_Title/SafeArea/H12"));
    EXPECT_FALSE(driver.IsActive("Canvas/UI_Title/SafeArea/Joker"));

    auto* control = driver.GetComponent<TitleControl>("Canvas");
    ASSERT_NE(control, nullptr);
    driver.StepSeconds(1.0);
    // Half the opacity is gone after one second, so the whole fade takes about two. The tolerance
    // covers the few frames that ran before the wait.
    EXPECT_NEAR(fade->FADE_COLOR().a, 0.5f, 0.05f);
    // Two ways in are tried during the fade: the handler called directly, which bypasses hit
    // testing, and a real tap at the centre of the screen. Neither may change the scene or be
    // remembered for later.
    control->ClickScreen();
    driver.TapAt(*driver.ScreenCenter(Screens::PATH_TITLE_SCREEN));
    driver.StepFrames(3);
    EXPECT_EQ(Scene(), "Title");
    EXPECT_FALSE(control->m_bNext);

    driver.StepSeconds(1.0);
    EXPECT_TRUE(control->m_bNext);
    // The black image has to be inactive by now and not merely transparent, so that it no longer
    // covers the screen the next line taps.
    EXPECT_FALSE(fade->m_image->node().activeInHierarchy());
    ASSERT_TRUE(driver.Tap(Screens::PATH_TITLE_SCREEN));
    driver.StepFrames(1);
    EXPECT_EQ(Scene(), "Menu");
}

TEST_F(StartScreensTest, LaunchCountWrapsToZero) {
    // With the version key present the store counts as an existing one, so the launch count is
    // read from it instead of starting afresh.
    SaveUtility::SetInt(SaveDataManager::KEY_SAVE_DATA_VERSION, 0);
    // This is the largest 32-bit signed value; adding one would overflow, and the count is
    // expected to start again at 0.
    SaveUtility::SetInt("SD_User::PLAY_COUNT", 2147483647);
    Open("Initialize");
    EXPECT_EQ(SaveUtility::GetInt("SD_User::PLAY_COUNT", -1), 0);
}

TEST_F(StartScreensTest, RuleCardsFollowTheSavedRules) {
    // The rules are written under their storage keys before the scene opens, so this also covers
    // loading them, not only showing them.
    SaveUtility::SetInt(SaveDataManager::KEY_SAVE_DATA_VERSION, 0);
    SaveUtility::SetBool("SD_User::USE_YOROMEKI", true);
    SaveUtility::SetBool("SD_User::USE_REQUIRE_JOKER", true);
    Open("Title");
    EXPECT_TRUE(driver.IsActive("Canvas/UI_Title/SafeArea/H12"));
    EXPECT_TRUE(driver.IsActive("Canvas/UI_Title/SafeArea/Joker"));
    // This card is expected when both rules are on.
    EXPECT_TRUE(driver.IsActive("Canvas/UI_Title/SafeArea/C3"));
}

TEST_F(StartScreensTest, KilledOnlineRunIsWarnedOnceWithoutFade) {
    SaveUtility::SetInt(SaveDataManager::KEY_SAVE_DATA_VERSION, 0);
    SaveUtility::SetBool("SD_Online::ONLINE", true);
    // Any phase other than the 11 expected below would do; starting from 8 proves that the title
    // rewrites the stored value.
    SaveUtility::SetInt("SD_Online::ONLINE_PHASE", 8);
    Open("Title");
    auto* control = driver.GetComponent<TitleControl>("Canvas");
    auto* box = driver.GetComponent<UI_OK_Button>("Canvas/UI_OK_Button");
    ASSERT_NE(box, nullptr);
    // The box exists from the first frame but stays hidden until the title has waited a while.
    EXPECT_FALSE(box->node().activeSelf());
    driver.StepSeconds(1.6);
    EXPECT_TRUE(box->node().activeSelf());
    EXPECT_EQ(box->GetText()->text(), TitleControl::ONLINE_KILLED_MESSAGE);
    // Wrapped in the box by the Japanese rules (no line begins "、通信対戦を…").
    const platform::Text& label = *box->GetText();
    const float width = label.rect().Size().x;
    const platform::LayoutResult layout = platform::TextMeasure::Layout(label.style, width);
    // More than one line is required first, since the line-break check would prove nothing on text
    // that fits on a single line.
    EXPECT_GT(layout.lines.size(), 1u);
    EXPECT_EQ(linebreak::Violations(layout, TitleControl::ONLINE_KILLED_MESSAGE, width),
              std::vector<std::string>{});
    // The message only needs confirming, so the second button is hidden.
    EXPECT_FALSE(driver.IsActive("Canvas/UI_OK_Button/SafeArea/Panel/Panel/No"));
    EXPECT_TRUE(control->m_bNext);
    // The fallback is true, so false can only come from the store. Clearing the flag while the
    // warning shows is what keeps it from appearing again at the next launch.
    EXPECT_FALSE(SaveUtility::GetBool("SD_Online::ONLINE", true));
    EXPECT_EQ(SaveUtility::GetInt("SD_Online::ONLINE_PHASE", -1), 11);
    ASSERT_TRUE(driver.Tap("Canvas/UI_OK_Button/SafeArea/Panel/Panel/Yes"));
    EXPECT_FALSE(box->node().activeSelf());
    EXPECT_EQ(Scene(), "Title");
}

TEST_F(StartScreensTest, TapBesideTheWarningLeavesTheTitle) {
    SaveUtility::SetInt(SaveDataManager::KEY_SAVE_DATA_VERSION, 0);
    SaveUtility::SetBool("SD_Online::ONLINE", true);
    Open("Title");
    driver.StepSeconds(1.6);
    ASSERT_TRUE(driver.IsActive("Canvas/UI_OK_Button/SafeArea/Panel"));
    // This point lies outside the box's panel but on the title. The title already accepts taps
    // while the warning is up, so it leads on to the menu without the box being confirmed.
    driver.TapAt({270, 100});
    driver.StepFrames(1);
    EXPECT_EQ(Scene(), "Menu");
}

TEST_F(StartScreensTest, TitlePromptPulsesEveryOneAndAHalfSeconds) {
    EXPECT_NEAR(UI_Title::TapAlpha(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(UI_Title::TapAlpha(0.75f), 1.0f, 1e-6f);
    // One pulse lasts 1.5 seconds: dark at 0, brightest at 0.75, dark again at 1.5, and 2.25 = 1.5
    // + 0.75 is the next peak. The later points get a wider tolerance for float rounding.
    EXPECT_NEAR(UI_Title::TapAlpha(1.5f), 0.0f, 1e-5f);
    EXPECT_NEAR(UI_Title::TapAlpha(2.25f), 1.0f, 1e-5f);
}

TEST_F(StartScreensTest, MenuResetsTheSeriesAndOpensTheAskedPanel) {
    VariableManager& vm = VariableManager::instance();
    // Each value differs from what the menu should leave behind, so the checks below cannot pass
    // on untouched state.
    vm.gameSpeed = VariableManager::E_GAME_SPEED::Fast;
    vm.m_nCountPerGame = 3;
    vm.m_eTutorialMode = VariableManager::E_TUTORIAL_MODE::DECLARE;
    vm.m_bMainMenu = false;
    Open("Menu");
    EXPECT_EQ(vm.gameSpeed, VariableManager::E_GAME_SPEED::NUM);
    EXPECT_EQ(vm.m_nCountPerGame, 0);
    EXPECT_FALSE(vm.IsTutorialMode());
    // The request for the other panel holds for one opening only: the menu uses it and sets the
    // flag back.
    EXPECT_TRUE(vm.m_bMainMenu);
    EXPECT_FALSE(driver.IsActive("Canvas/UI_TopMenu/SafeArea/Panel"));
    EXPECT_TRUE(driver.IsActive("Canvas/UI_TopMenu/SafeArea/PanelOther"));
    ASSERT_TRUE(driver.Tap(Screens::PATH_MENU_BACK));
    EXPECT_TRUE(driver.IsActive("Canvas/UI_TopMenu/SafeArea/Panel"));
    EXPECT_FALSE(driver.IsActive(Screens::PATH_MENU_BACK));
    ASSERT_TRUE(driver.Tap(Screens::PATH_MENU_OTHER));
    EXPECT_TRUE(driver.IsActive(Screens::PATH_MENU_CONFIG));
}

TEST_F(StartScreensTest, OnlineButtonFollowsReachability) {
    // Set before the scene opens, so the menu starts without a connection and sees no change of
    // state at first.
    m_pDevice->m_eReachability = NetworkReachability::NotReachable;
    Open("Menu");
    auto* image = driver.GetComponent<platform::Image>(Screens::PATH_MENU_ONLINE_GAME);
    auto* se = driver.GetComponent<ClickPlaySE2D>(Screens::PATH_MENU_ONLINE_GAME);
    // Never reachable: the scene's own look stays.
    EXPECT_EQ(se->m_eID, SoundIDs::E_SE2D::DECIDE);
    ASSERT_TRUE(driver.Tap(Screens::PATH_MENU_ONLINE_GAME));
    driver.StepFrames(1);
    EXPECT_EQ(Scene(), "Menu");
    // A tap without a connection is not reported either.
    EXPECT_TRUE(m_Events.empty());

    m_pDevice->m_eReachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    driver.StepFrames(1);
    EXPECT_EQ(image->color, (platform::Color{1, 1, 1, 1}));
    // Losing a connection is what switches the button to the disabled colour and the error sound;
    // starting without one, as above, does not.
    m_pDevice->m_eReachability = NetworkReachability::NotReachable;
    driver.StepFrames(1);
    EXPECT_EQ(image->color, ConstColor::Get(ConstColor::E_COLOR::DISABLE_ONLINE_MENU));
    EXPECT_EQ(se->m_eID, SoundIDs::E_SE2D::ERROR);

    m_pDevice->m_eReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    driver.StepFrames(1);
    ASSERT_TRUE(driver.Tap(Screens::PATH_MENU_ONLINE_GAME));
    driver.StepFrames(1);
    // The lobby is not registered here: the change is refused with an error line.
    EXPECT_EQ(Scene(), "Menu");
    // The event is sent even though the scene change is refused, and it is the only one in the
    // whole test, so the earlier tap added nothing.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"MenuControl_ClickOnlineGame"});
}

TEST_F(StartScreensTest, MenuButtonsLeadToTheirScenesAndReport) {
    struct Case {
        const char* path;
        const char* scene;
        const char* event;
        // True when the button sits on the second panel, which has to be opened first.
        bool other;
    };
    const Case cases[] = {
        {Screens::PATH_MENU_ONE_GAME, "Main", "MenuControl_ClickOneGame", false},
        {Screens::PATH_MENU_TUTORIAL, "Tutorial", "MenuControl_ClickTutorial", false},
        {Screens::PATH_MENU_LOG, "Log", "MenuControl_ClickLog", false},
        {Screens::PATH_MENU_EXPLAIN, "Explain", "MenuControl_ClickExplain", true},
        {Screens::PATH_MENU_RULE_CONFIG, "RuleConfig", "MenuControl_ClickRuleConfig", true},
        {Screens::PATH_MENU_CONFIG, "Config", "MenuControl_ClickConfig", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Set again on each round because a scene visited before may have cleared it, as Explain
        // does; the menu would then open on the second panel.
        VariableManager::instance().m_bMainMenu = true;
        Open("Menu");
        if (c.other) {
            ASSERT_TRUE(driver.Tap(Screens::PATH_MENU_OTHER));
        }
        SaveDataManager::instance();  // the first access reports the new store
        // Cleared after the store's own event has been forced out, so the count of one below
        // covers the button alone.
        m_Events.clear();
        ASSERT_TRUE(driver.Tap(c.path));
        driver.StepFrames(1);
        EXPECT_EQ(Scene(), c.scene);
        ASSERT_EQ(m_Events.size(), 1u);
        EXPECT_EQ(m_Events[0].name, c.event);
        EXPECT_TRUE(m_Events[0].params.empty());
    }
}

TEST_F(StartScreensTest, MatchAndTutorialClearAStaleOnlineFlag) {
    Open("Menu");
    SD_Online* online = SaveDataManager::instance()->ONLINE();
    online->SetONLINE(true);
    // The flag is written to the store here, so the check after the tap shows that the stored
    // value was cleared and not just the one in memory.
    online->Save(false);
    VariableManager::instance().bOnlineResult = true;
    ASSERT_TRUE(driver.Tap(Screens::PATH_MENU_ONE_GAME));
    // Checked before any further frame runs: the tap itself clears both flags, ahead of the scene
    // change.
    EXPECT_FALSE(VariableManager::instance().bOnlineResult);
    EXPECT_FALSE(SaveUtility::GetBool("SD_Online::ONLINE", true));
    const auto infos = m_Log.Infos();
    EXPECT_NE(std::find(infos.begin(), infos.end(), "オンラインモードではない"), infos.end());
    driver.StepFrames(1);
    EXPECT_EQ(Scene(), "Main");
}

}  // namespace
