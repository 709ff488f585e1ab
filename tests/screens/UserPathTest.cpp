/*
 * Walks the game's scenes with taps and stepped frames, from Initialize through Title and Menu to
 * Main, then from Result through Menu to Main again, and requires an empty error log at the end. A
 * tap depends on the wait before it, so these steps are assertions and the first missed scene ends
 * the test. A second test pins the exact query strings that the Twitter helpers build from the
 * installed settings.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "screens/Twitter.h"
#include "services/ServiceSettings.h"

namespace {

class UserPathTest : public ScreenTest {};

// The way autoplay and a player go: boot, title, menu, a match; result, menu, the next match.
TEST_F(UserPathTest, FromBootToTheTableAndFromTheResultBackToIt) {
    driver.SetTurbo(true);
    Open("Initialize");
    ASSERT_TRUE(driver.RunUntil([this] { return Scene() == "Title"; }, 5.0));
    driver.StepSeconds(2.1);
    ASSERT_TRUE(driver.Tap(Screens::PATH_TITLE_SCREEN));
    ASSERT_TRUE(driver.RunUntil([this] { return Scene() == "Menu"; }, 1.0));
    driver.StepFrames(1);
    ASSERT_TRUE(driver.Tap(Screens::PATH_MENU_ONE_GAME));
    ASSERT_TRUE(driver.RunUntil([this] { return Scene() == "Main"; }, 1.0));

    // The match is not played out: the shared result data is filled by hand and Result opened
    // directly.
    ResultData& r = VariableManager::instance().resultData;
    r.m_bNapoleonForceWin = false;
    r.m_eNapoleon = Seat::PLAYER1;
    r.m_eAdjutant = Seat::PLAYER2;
    r.m_eMyPlayer = Seat::DEALER;
    Open("Result");
    ASSERT_TRUE(
        driver.RunUntil([this] { return driver.IsActive(Screens::PATH_RESULT_SHARE); }, 10.0));
    ASSERT_TRUE(driver.Tap(Screens::PATH_RESULT_MENU));
    ASSERT_TRUE(driver.RunUntil([this] { return Scene() == "Menu"; }, 1.0));
    driver.StepFrames(1);
    EXPECT_TRUE(driver.IsActive(Screens::PATH_MENU_ONE_GAME));  // the main panel
    ASSERT_TRUE(driver.Tap(Screens::PATH_MENU_ONE_GAME));
    EXPECT_TRUE(driver.RunUntil([this] { return Scene() == "Main"; }, 1.0));
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST(TwitterTest, WebIntentPartsAreEscapedAndJoined) {
    ServiceSettings settings;
    settings.m_strTweetIntentURL = "https://example.org/intent/tweet";
    ServiceSettings::Install(settings);
    // Each UTF-8 byte is escaped, so 勝 becomes %E5%8B%9D; & becomes %26 and cannot start another
    // parameter.
    EXPECT_EQ(Twitter::GetTextParam("勝利 a&b"), "?text=%E5%8B%9D%E5%88%A9%20a%26b");
    EXPECT_EQ(Twitter::GetWebIntent("x"), "https://example.org/intent/tweet?text=x");
    EXPECT_EQ(Twitter::GetURLParam("https://a.b/c?d=e"), "&url=https%3A%2F%2Fa.b%2Fc%3Fd%3De");
    EXPECT_EQ(Twitter::GetHashTagsParam(std::vector<std::string>{"ナポレオン", "game"}),
              "&hashtags=%E3%83%8A%E3%83%9D%E3%83%AC%E3%82%AA%E3%83%B3,game");
    EXPECT_EQ(Twitter::GetHashTagsParam(std::string("a b")), "&hashtags=a%20b");
    EXPECT_EQ(Twitter::GetHashTagsStringForTextParam({"ナポレオン", "トランプゲーム"}),
              "#ナポレオン #トランプゲーム");
    // The settings are shared, so the URL is cleared for later tests.
    ServiceSettings::Install({});
}

}  // namespace
