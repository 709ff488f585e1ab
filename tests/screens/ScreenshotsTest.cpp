/*
 * Walks through the screens in one long test, prepares the state each picture needs and hands the
 * drawn frame to the camera. Shoot opens a scene, lets an optional step change it, runs the clock
 * and then takes the picture. The steps share one store and one engine, so rules, flags and
 * figures set earlier stay in force for later pictures and their order matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ScreenFixture.h"
#include "platform/ui/ScrollView.h"
#include "screens/ConfigControl.h"
#include "screens/RuleConfigControl.h"
#include "support/ScreenshotCamera.h"

namespace {

// Draws every screen off-screen and writes one picture each into $NAPOLEON_SCREENSHOT_DIR
// (the pictures of docs/screens); skipped when the variable is not set.
class ScreenshotsTest : public ScreenTest {
protected:
    void Shoot(const std::string& scene, double seconds, const std::string& file,
               const std::function<void()>& prepare = {}) {
        // The scene has run its first frame before prepare is called, so its nodes can be tapped
        // and its components used; the time afterwards lets an opened panel settle before it is
        // drawn.
        Open(scene);
        if (prepare) {
            prepare();
        }
        driver.StepSeconds(seconds);
        EXPECT_TRUE(m_Camera.Shoot(driver, file)) << file;
    }

    ScreenshotCamera m_Camera;
};

TEST_F(ScreenshotsTest, EveryScreen) {
    // An empty result means no folder was given; the test then skips before the camera is opened.
    const std::optional<std::filesystem::path> folder = ScreenshotCamera::Folder();
    if (!folder) {
        GTEST_SKIP() << "NAPOLEON_SCREENSHOT_DIR is not set";
    }
    ASSERT_TRUE(m_Camera.Open(driver.engine(), *folder, true));
    SD_User& user = User();
    // Both rules are switched on before the title opens, because the title shows its rule cards
    // only for rules that are in use.
    user.SetUSE_YOROMEKI(true);
    user.SetUSE_REQUIRE_JOKER(true);

    Open("Initialize");
    // The boot scene leads on to the title, whose fade is over after about two seconds, so 2.5
    // leaves it fully visible.
    driver.StepSeconds(2.5);
    EXPECT_TRUE(m_Camera.Shoot(driver, "title.png"));

    // The warning after a run that was killed inside an online match.
    SaveDataManager::instance()->ONLINE()->SetONLINE(true);
    Shoot("Title", 1.6, "title-warning.png");

    Shoot("Menu", 0.2, "menu.png");
    Shoot("Menu", 0.2, "menu-other.png", [this] { driver.Tap(Screens::PATH_MENU_OTHER); });
    Shoot("Config", 0.2, "config.png");
    Shoot("Config", 0.2, "config-name.png",
          [this] { driver.GetComponent<ConfigControl>("Canvas")->ClickChangeName(); });
    Shoot("RuleConfig", 0.2, "ruleconfig.png");
    Shoot("RuleConfig", 0.5, "ruleconfig-strength.png",
          [this] { driver.GetComponent<RuleConfigControl>("Canvas")->ClickChangeStrength(); });

    // The scene reads the shared result, so it is filled in before the scene opens. The figures
    // agree with each other: 15 points against 13 declared is a win, and 15 + 5 makes 20 in total.
    ResultData& r = VariableManager::instance().resultData;
    r = ResultData{};
    r.m_bNapoleonForceWin = true;
    r.m_eNapoleon = Seat::DEALER;
    r.m_eAdjutant = Seat::PLAYER3;
    r.m_eMyPlayer = Seat::DEALER;
    r.m_nNapoleonDeclareNum = 13;
    r.m_nNapoleonForcePoints = 15;
    r.m_nAlliedForcePoints = 5;
    Shoot("Result", 6.0, "result.png");

    SD_GameLog& log = *SaveDataManager::instance()->GAME_LOG();
    // The counts fit together: 12 matches are 3 as Napoleon plus 9 with the allied forces. Two
    // spade declarations with 27 points give an average of 13.50.
    log.SetPLAY_COUNT(12);
    log.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON).SetBE_COUNT(3);
    log.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON).SetWIN_COUNT(2);
    log.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON).SetTOTAL_POINT(41);
    log.GetRoleRecord(NapoleonRule::E_ROLE::ALLIED_FORCES).SetBE_COUNT(9);
    log.GetRoleRecord(NapoleonRule::E_ROLE::ALLIED_FORCES).SetWIN_COUNT(5);
    log.GetRoleRecord(NapoleonRule::E_ROLE::ALLIED_FORCES).SetTOTAL_POINT(60);
    log.GetDeclareRecord(Trump::E_SUIT::SPADE).SetDECLARE_COUNT(2);
    log.GetDeclareRecord(Trump::E_SUIT::SPADE).SetTOTAL_POINT(27);
    // Position 0 is the lower end of the content. Log and Explain keep their scroll view at the
    // same path, so one step serves both.
    const auto toTheEnd = [this] {
        driver.GetComponent<platform::ScrollView>("Canvas/SafeArea/Scroll")
            ->SetVerticalNormalizedPosition(0.0f);
    };
    Shoot("Log", 0.2, "log.png");
    Shoot("Log", 0.2, "log-end.png", toTheEnd);
    Shoot("Explain", 0.2, "explain.png");
    Shoot("Explain", 0.2, "explain-end.png", toTheEnd);
}

}  // namespace
