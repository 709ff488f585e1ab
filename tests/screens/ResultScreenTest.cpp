/*
 * Tests the result screen in two ways. The static text builders of ResultControl are called
 * directly with hand-made ResultData, while the presentation is run by opening the Result scene
 * and stepping time. The scene takes its match from VariableManager's resultData, so that has to
 * be filled in before Open. What the screen does to the outside, such as sharing, asking for a
 * review or showing ads, is read back from the test device, the test ad service and the recorded
 * events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ScreenFixture.h"
#include "framework/capture/ScreenShot.h"
#include "framework/text/ConstColor.h"
#include "framework/text/ConstString.h"
#include "framework/text/Defines.h"
#include "framework/utility/StringUtility.h"
#include "platform/engine/Time.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ServicePump.h"
#include "screens/ResultControl.h"
#include "screens/UI_Result.h"
#include "services/AdBanner.h"
#include "services/AdInterstitial.h"

namespace {

using E_STRING = ConstString::E_STRING;
// Ends in a slash so that a child's name can be appended directly.
constexpr const char* kPanel = "Canvas/UI_Result/SafeArea/Panel/";

// Builds a result in which both sides share 20 points, so 15 for the Napoleon side leaves 5 for
// the allied forces. The win flag is taken as given and not worked out: Make(false, ...) with the
// default 14 points against 13 declared is still a lost match. A lone Napoleon is expressed by
// passing the same seat as napoleon and adjutant.
ResultData Make(bool napoleonWin, Seat napoleon, Seat adjutant, Seat me, int napPoints = 14,
                int declare = 13) {
    ResultData r;
    r.m_bNapoleonForceWin = napoleonWin;
    r.m_eNapoleon = napoleon;
    r.m_eAdjutant = adjutant;
    r.m_eMyPlayer = me;
    r.m_nNapoleonForcePoints = napPoints;
    r.m_nNapoleonDeclareNum = declare;
    r.m_nAlliedForcePoints = 20 - napPoints;
    return r;
}

// Puts the colour name into the role string's placeholder, giving the text expected in front of a
// winner's name.
std::string Role(E_STRING e, const char* colour) {
    return StringUtility::Convert(ConstString::Get(e), {colour});
}

// The user's own name is set apart by a colour of its own, whichever side won.
std::string Mine(const std::string& name) {
    return StringUtility::ModifyColor(name, ConstColor::Get(ConstColor::E_COLOR::RESULT_MY_COLOR));
}

std::string Com(int seat) {
    // The computer players' names lie at consecutive E_STRING values: seat 1 reads entry 35 and
    // seat 4 entry 38. Inserting an entry ahead of them in the enum would shift the offset.
    return ConstString::Get(static_cast<E_STRING>(34 + seat));
}

class ResultScreenTest : public ScreenTest {
protected:
    ResultScreenTest() {
        // The pump has to live through every scene change made by Open, hence DontDestroyOnLoad.
        // Made in the constructor, it exists before a test opens its first scene.
        platform::Node& pump = driver.engine().CreateNode("Platform");
        pump.AddComponent<platform::ServicePump>();
        pump.DontDestroyOnLoad();
        SaveDataManager::instance();
    }
    // Opens the result screen and runs the whole presentation.
    void Present(const ResultData& r) {
        VariableManager::instance().resultData = r;
        Open("Result");
        // Long enough for the presentation to run to its end without taps, after which the menu
        // button can be used.
        driver.StepSeconds(6.0);
    }
    platform::Node* Child(const std::string& name) { return driver.Find(kPanel + name); }
    ResultControl* control() { return driver.GetComponent<ResultControl>("Canvas"); }
};

// The number of lines follows from the five seats: a lone Napoleon is one winner, Napoleon and
// adjutant are two, and the allied forces are the remaining three or four. Blue marks the side the
// user is on and red the other, whether or not the user won.
TEST_F(ResultScreenTest, WinnersListsFollowTheWinningSideAndItsColours) {
    // A lone Napoleon (the user) who won: one line, the user's side in blue.
    EXPECT_EQ(ResultControl::GetWinMember(Make(true, Seat::DEALER, Seat::DEALER, Seat::DEALER)),
              std::vector<std::string>{Role(E_STRING::ROLE_NAPOLEON_AND_ADJUTANT, "blue") + "：" +
                                       Mine("ユーザー")});
    // Napoleon and adjutant won against the user: red.
    EXPECT_EQ(ResultControl::GetWinMember(Make(true, Seat::PLAYER1, Seat::PLAYER3, Seat::DEALER)),
              (std::vector<std::string>{Role(E_STRING::ROLE_NAPOLEON, "red") + "：" + Com(1),
                                        Role(E_STRING::ROLE_ADJUTANT, "red") + "：" + Com(3)}));
    // The allied forces (the user among them) won against a separate adjutant: three lines.
    EXPECT_EQ(ResultControl::GetWinMember(Make(false, Seat::PLAYER1, Seat::PLAYER3, Seat::DEALER)),
              (std::vector<std::string>{
                  Role(E_STRING::ROLE_ALLIED_FORCES, "blue") + "：" + Mine("ユーザー"),
                  Role(E_STRING::ROLE_ALLIED_FORCES, "blue") + "：" + Com(2),
                  Role(E_STRING::ROLE_ALLIED_FORCES, "blue") + "：" + Com(4)}));
    // ... against a lone Napoleon (the user): four lines, the other side in red.
    const auto four =
        ResultControl::GetWinMember(Make(false, Seat::DEALER, Seat::DEALER, Seat::DEALER));
    ASSERT_EQ(four.size(), 4u);
    // The Napoleon's seat is left out of the list, so the first line belongs to seat 1.
    EXPECT_EQ(four[0], Role(E_STRING::ROLE_ALLIED_FORCES, "red") + "：" + Com(1));
}

TEST_F(ResultScreenTest, DetailTextsColourTheUsersSideBlue) {
    // The user is the adjutant here, so the Napoleon side is blue. The allied count is what
    // remains of 20, 20 - 15 = 5.
    const ResultData r = Make(true, Seat::DEALER, Seat::PLAYER2, Seat::PLAYER2, 15, 14);
    EXPECT_EQ(ResultControl::GetNapoleonForceText(r),
              "<color=blue>ナポレオン軍</color>は宣言14枚に対し、\n15枚の絵札を獲得しました。");
    EXPECT_EQ(ResultControl::GetAlliedForceText(r),
              "<color=red>連合軍</color>は\n5枚の絵札を獲得しました。");
    // The same match seen from an allied seat: only the point of view changes, and the colours
    // swap.
    const ResultData other = Make(true, Seat::DEALER, Seat::PLAYER2, Seat::PLAYER1, 15, 14);
    EXPECT_EQ(ResultControl::GetAlliedForceText(other),
              "<color=blue>連合軍</color>は\n5枚の絵札を獲得しました。");
}

TEST_F(ResultScreenTest, OnlineNamesArePaddedToSixCharacters) {
    VariableManager& vm = VariableManager::instance();
    vm.bOnlineResult = true;
    // Names are filled up to six characters with U+3000, the full-width space, so "A" gets five of
    // them, a six-character name none and an empty name six. PLAYER4 is missing from the list on
    // purpose and falls back to the computer player's name. The user's own name is coloured but
    // not padded, although it has only four characters.
    vm.m_listOnlinePlayerName = {{Seat::PLAYER1, "A", false},
                                 {Seat::PLAYER2, "ろくもじのな", false},
                                 {Seat::PLAYER3, "", false}};
    EXPECT_EQ(ResultControl::ConvertName(Seat::PLAYER1, Seat::DEALER),
              "A\u3000\u3000\u3000\u3000\u3000");
    EXPECT_EQ(ResultControl::ConvertName(Seat::PLAYER2, Seat::DEALER), "ろくもじのな");
    EXPECT_EQ(ResultControl::ConvertName(Seat::PLAYER3, Seat::DEALER),
              "\u3000\u3000\u3000\u3000\u3000\u3000");
    EXPECT_EQ(ResultControl::ConvertName(Seat::PLAYER4, Seat::DEALER), Com(4));
    EXPECT_EQ(ResultControl::ConvertName(Seat::DEALER, Seat::DEALER), Mine("ユーザー"));
}

TEST_F(ResultScreenTest, PresentationFillsTheScreenAndFitsOneWinner) {
    // Present is not used here, because the state before the presentation has to be looked at
    // first: menu button locked, share button hidden and caption empty.
    VariableManager::instance().resultData = Make(true, Seat::DEALER, Seat::DEALER, Seat::DEALER);
    Open("Result");
    auto* menu = driver.GetComponent<platform::Button>(Screens::PATH_RESULT_MENU);
    EXPECT_FALSE(menu->IsInteractable());
    EXPECT_FALSE(driver.IsActive(Screens::PATH_RESULT_SHARE));
    EXPECT_EQ(TextAt(std::string(kPanel) + "WinTeam"), "");
    driver.StepSeconds(6.0);
    EXPECT_TRUE(menu->IsInteractable());
    EXPECT_TRUE(driver.IsActive(Screens::PATH_RESULT_SHARE));
    EXPECT_EQ(TextAt(std::string(kPanel) + "WinTeam"),
              StringUtility::ModifyColor(ConstString::Get(E_STRING::NAPOLEON_WIN), {0, 0, 1, 1}));
    EXPECT_EQ(TextAt(std::string(kPanel) + "WinMember"),
              Role(E_STRING::ROLE_NAPOLEON_AND_ADJUTANT, "blue") + "：" + Mine("ユーザー"));
    // One winner: d = -300.
    EXPECT_FLOAT_EQ(Child("WinMember")->rect().Size().y, 70.0f);
    // Measured against the four-winner layout, the member list is 300 lower, 70 instead of 370,
    // and what lies beneath moves up by the same amount: NapoleonForce from -520 to -220 and
    // ShareButton from -780 to -480.
    EXPECT_FLOAT_EQ(Child("NapoleonForce")->rect().localPosition().y, -220.0f);
    EXPECT_FLOAT_EQ(Child("AlliedForce")->rect().localPosition().y, -340.0f);
    EXPECT_FLOAT_EQ(Child("ShareButton")->rect().localPosition().y, -480.0f);
    // The log lines say that the layout was adjusted for a single winner, that the result is not
    // an online one, and that the disconnect status is NUM, the value of a match without a
    // disconnect.
    const auto infos = m_Log.Infos();
    EXPECT_NE(std::find(infos.begin(), infos.end(), "1人が勝ったので、調整する"), infos.end());
    EXPECT_NE(std::find(infos.begin(), infos.end(), "オンラインのリザルト:False"), infos.end());
    EXPECT_NE(std::find(infos.begin(), infos.end(), "切断された:NUM"), infos.end());

    ASSERT_TRUE(driver.Tap(Screens::PATH_RESULT_MENU));
    driver.StepFrames(1);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_EQ(EventNames().back(), "ResultControl_Click");
}

TEST_F(ResultScreenTest, FourWinnersKeepTheLayoutAndTheCaptionIsRedForTheOtherSide) {
    // The user is a lone Napoleon who lost, so all four other seats are listed and both the
    // caption and the roles are red.
    Present(Make(false, Seat::DEALER, Seat::DEALER, Seat::DEALER));
    EXPECT_FLOAT_EQ(Child("WinMember")->rect().Size().y, 370.0f);
    EXPECT_FLOAT_EQ(Child("NapoleonForce")->rect().localPosition().y, -520.0f);
    EXPECT_FLOAT_EQ(Child("ShareButton")->rect().localPosition().y, -780.0f);
    EXPECT_EQ(
        TextAt(std::string(kPanel) + "WinTeam"),
        StringUtility::ModifyColor(ConstString::Get(E_STRING::ALLIED_FORCES_WIN), {1, 0, 0, 1}));
    // Entries are separated by an empty line, with none after the last one.
    const std::string members = TextAt(std::string(kPanel) + "WinMember");
    EXPECT_EQ(members, Role(E_STRING::ROLE_ALLIED_FORCES, "red") + "：" + Com(1) + "\n\n" +
                           Role(E_STRING::ROLE_ALLIED_FORCES, "red") + "：" + Com(2) + "\n\n" +
                           Role(E_STRING::ROLE_ALLIED_FORCES, "red") + "：" + Com(3) + "\n\n" +
                           Role(E_STRING::ROLE_ALLIED_FORCES, "red") + "：" + Com(4));
}

TEST_F(ResultScreenTest, TapsShortenThePresentation) {
    VariableManager::instance().resultData = Make(false, Seat::DEALER, Seat::DEALER, Seat::DEALER);
    Open("Result");
    driver.StepSeconds(0.6);  // past the fixed waits
    // Taps at a bare screen position are enough; they need not hit a button to hurry the
    // presentation along.
    for (int i = 0; i < 8; ++i) {
        driver.TapAt({10, 10});
    }
    EXPECT_TRUE(driver.GetComponent<platform::Button>(Screens::PATH_RESULT_MENU)->IsInteractable());
    // The clock includes the 0.6 seconds stepped above, so the taps have less than 0.9 seconds to
    // bring about what Present gives six seconds for.
    EXPECT_LT(platform::Time::time(), 1.5f);
}

TEST_F(ResultScreenTest, ShareTextIsBuiltExactly) {
    // The numbers come from Make: 13 is its default declaration, 15 is passed in, and 5 is the
    // rest of 20.
    const std::string body =
        "#ナポレオン #トランプゲーム\nナポレオンになり勝利しました。\n\n"
        "ナポレオン軍の宣言枚数：13枚\nナポレオン軍の獲得枚数：15枚\n"
        "連合軍の獲得枚数\u3000\u3000\u3000：5枚";
    const ResultData won = Make(true, Seat::DEALER, Seat::PLAYER2, Seat::DEALER, 15);
    // The last line names the store link; without a configured one there is nothing to name.
    EXPECT_EQ(ResultControl::GetShareText(won), body);
    // The link is a process-wide setting. It is emptied again below, as a link left behind would
    // add the last line to the texts of later tests.
    Defines::General::SetStoreRedirectURL("https://example.org/napoleon");
    // Only the caption goes into the text; the link itself is handed over in a field of its own,
    // as the sharing test shows.
    EXPECT_EQ(ResultControl::GetShareText(won), body + "\n\niOS/Android:");
    Defines::General::SetStoreRedirectURL("");
    // Only the opening is compared. Both lengths are counted in bytes, so cutting at the size of
    // the expected text never splits a character.
    EXPECT_EQ(
        ResultControl::GetShareText(Make(false, Seat::DEALER, Seat::DEALER, Seat::DEALER, 9))
            .substr(0, std::string(
                           "#ナポレオン #トランプゲーム\nナポレオンかつ副官になり敗北しました。")
                           .size()),
        "#ナポレオン #トランプゲーム\nナポレオンかつ副官になり敗北しました。");
    // The user's seat picks the role in the sentence, and the winning side picks won or lost. With
    // the Napoleon side winning, the adjutant has won and an allied player has lost.
    const std::string adjutant =
        ResultControl::GetShareText(Make(true, Seat::DEALER, Seat::PLAYER2, Seat::PLAYER2));
    EXPECT_NE(adjutant.find("\n副官になり勝利しました。"), std::string::npos);
    const std::string allied =
        ResultControl::GetShareText(Make(true, Seat::DEALER, Seat::PLAYER2, Seat::PLAYER1));
    EXPECT_NE(allied.find("\n連合軍になり敗北しました。"), std::string::npos);
}

TEST_F(ResultScreenTest, ShareSendsTextLinkAndScreenshotOnce) {
    const auto cache = std::filesystem::temp_directory_path() / "napoleon-screens-share";
    // The stream that writes the picture further down creates no folders, so the folder has to
    // exist beforehand.
    std::filesystem::create_directories(cache / "napoleon");
    // Keeps the test's files out of the real cache folder. The final 1 overwrites a value that is
    // already set.
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    Defines::General::SetStoreRedirectURL("https://example.org/napoleon");
    Present(Make(true, Seat::DEALER, Seat::PLAYER2, Seat::DEALER, 15));

    // Two clicks in a row must lead to a single share, so the second is ignored while the first is
    // still under way. The share reaches the device only after a delay, hence the time stepped
    // before the check.
    control()->ClickSharaButton();
    control()->ClickSharaButton();
    driver.StepSeconds(1.2);
    ASSERT_EQ(m_pDevice->m_Shares.size(), 1u);
    EXPECT_EQ(m_pDevice->m_Shares[0].text,
              ResultControl::GetShareText(VariableManager::instance().resultData));
    EXPECT_EQ(m_pDevice->m_Shares[0].url, "https://example.org/napoleon");
    // No picture has been written yet, so the share goes out with text and link only.
    EXPECT_EQ(m_pDevice->m_Shares[0].imagePath, "");
    EXPECT_EQ(EventNames().back(), "ResultControl_Share");

    const std::string path = ScreenShot::GetTemporaryFilePath("game_end.png");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the tap. Its content is no real picture; for this test it only has to be there.
    std::ofstream(path) << "png";
    // With the first share finished, the button works again and a second one goes through.
    ASSERT_TRUE(driver.Tap(Screens::PATH_RESULT_SHARE));
    driver.StepSeconds(1.2);
    ASSERT_EQ(m_pDevice->m_Shares.size(), 2u);
    EXPECT_EQ(m_pDevice->m_Shares[1].imagePath, path);
    // The folder, the environment variable and the link all outlive the fixture, so each is put
    // back by hand.
    std::filesystem::remove_all(cache);
    unsetenv("XDG_CACHE_HOME");
    Defines::General::SetStoreRedirectURL("");
}

// Each step changes one condition. Four matches and a win ask for nothing, five matches and a loss
// ask for nothing, and five matches and a win ask once.
TEST_F(ResultScreenTest, ReviewIsAskedOnlyAfterFiveMatchesWhenTheUserWon) {
    m_pDevice->m_bReviewSucceeds = true;
    SaveDataManager::instance()->GAME_LOG()->SetPLAY_COUNT(4);
    Present(Make(true, Seat::DEALER, Seat::PLAYER2, Seat::DEALER));
    EXPECT_EQ(m_pDevice->m_nReviewRequests, 0);

    SaveDataManager::instance()->GAME_LOG()->SetPLAY_COUNT(5);
    Present(Make(true, Seat::DEALER, Seat::PLAYER2, Seat::PLAYER1));  // the user lost
    EXPECT_EQ(m_pDevice->m_nReviewRequests, 0);

    Present(Make(true, Seat::DEALER, Seat::PLAYER2, Seat::DEALER));
    EXPECT_EQ(m_pDevice->m_nReviewRequests, 1);
    // A successful request clears the flag, which is why the next win below leaves the count at 1.
    EXPECT_FALSE(User().REVIEW_REQUEST());
    EXPECT_NE(std::find(EventNames().begin(), EventNames().end(), std::string("InAppReview")),
              EventNames().end());
    Present(Make(true, Seat::DEALER, Seat::PLAYER2, Seat::DEALER));
    EXPECT_EQ(m_pDevice->m_nReviewRequests, 1);
}

// m_bReviewSucceeds is left unset here. The request is made but fails, so the flag stays on and a
// later win can ask again. Seven matches also show that the limit is a minimum and not an exact
// count.
TEST_F(ResultScreenTest, FailedReviewKeepsTheFlag) {
    SaveDataManager::instance()->GAME_LOG()->SetPLAY_COUNT(7);
    Present(Make(true, Seat::DEALER, Seat::PLAYER2, Seat::DEALER));
    EXPECT_EQ(m_pDevice->m_nReviewRequests, 1);
    EXPECT_TRUE(User().REVIEW_REQUEST());
}

TEST_F(ResultScreenTest, LoadedInterstitialIsShownAndWaitedForThenTheBanner) {
    auto service = std::make_unique<platform::TestAdService>();
    // Ownership moves to Ads in the next statement, so the plain pointer is taken first. It may be
    // used only until the service is replaced at the end of the test.
    platform::TestAdService* ads = service.get();
    platform::Ads::SetService(std::move(service));
    AdInterstitial::instance()->Setup();
    driver.StepFrames(2);  // the load report arrives
    ASSERT_TRUE(AdInterstitial::instance()->IsLoaded());
    VariableManager::instance().resultData = Make(true, Seat::DEALER, Seat::PLAYER2, Seat::DEALER);
    Open("Result");
    // Without an ad the presentation would be well under way by now; here it is held back until
    // the interstitial is closed.
    driver.StepSeconds(3.0);
    EXPECT_EQ(ads->ShownInterstitials(), 1);
    EXPECT_EQ(TextAt(std::string(kPanel) + "WinTeam"), "");  // still waiting for the ad
    auto* banner = driver.GetComponent<AdBanner>("Canvas/AdBanner");
    EXPECT_FALSE(banner->IsShown());
    for (const auto& p : ads->Placeholders()) {
        // The list can hold other placeholders too, so the interstitial is picked out by its
        // full-screen flag.
        if (p.fullScreen) {
            ads->CloseInterstitial(p.id);
        }
    }
    // Closing the ad releases the interstitial and lets the banner appear, so the two are not on
    // the screen together.
    driver.StepSeconds(0.2);
    EXPECT_TRUE(AdInterstitial::IsNull());
    EXPECT_TRUE(banner->IsShown());
    // The presentation begins only after the ad, so it needs its full time from here.
    driver.StepSeconds(6.0);
    EXPECT_NE(TextAt(std::string(kPanel) + "WinTeam"), "");
    // Takes the test service out again so that later tests do not run with it; ads dangles from
    // here on.
    platform::Ads::SetService(nullptr);
}

TEST_F(ResultScreenTest, InterstitialStillLoadingIsDroppedAtOnce) {
    AdInterstitial::instance()->Setup();  // the desktop service never loads one
    VariableManager::instance().resultData = Make(true, Seat::DEALER, Seat::PLAYER2, Seat::DEALER);
    Open("Result");
    // Already gone when Open returns: the screen waits for an interstitial that is loaded, never
    // for one still loading.
    EXPECT_TRUE(AdInterstitial::IsNull());
    driver.StepSeconds(0.55);
    EXPECT_TRUE(driver.GetComponent<AdBanner>("Canvas/AdBanner")->IsShown());
}

TEST_F(ResultScreenTest, OnlineResultIsReportedAndResetWhenLeaving) {
    VariableManager& vm = VariableManager::instance();
    vm.bOnlineResult = true;
    // Any ending that counts as a disconnect would do; the event below carries it as a plain true.
    vm.m_eDisconnectStatus = VariableManager::E_DISCONNECT_STATUS::END_ONLY_ONE;
    Present(Make(true, Seat::DEALER, Seat::PLAYER2, Seat::DEALER));
    ASSERT_FALSE(m_Events.empty());
    // Searched for by name, since other events can be sent before and after it during the
    // presentation.
    const auto it = std::find_if(m_Events.begin(), m_Events.end(), [](const SentEvent& e) {
        return e.name == "ResultControl_OnlineResult";
    });
    ASSERT_NE(it, m_Events.end());
    EXPECT_EQ(it->params, (platform::Analytics::Params{{"IsDisconnect", true}}));
    // Both values live in the VariableManager singleton and would mark the next local result as
    // online, so entering the menu has to clear them. vm is a reference and sees the change.
    Open("Menu");
    EXPECT_FALSE(vm.bOnlineResult);
    EXPECT_FALSE(vm.IsDisconnect());
}

}  // namespace
