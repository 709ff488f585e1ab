/*
 * Checks the two long scrolling texts, the statistics and the rules, for their wording, line
 * breaks and scroll range. Expected statistics are built by RoleBlock, SuitBlock and Tail and
 * compared with the label or with LogControl::BuildText. Layout measures the label again at its
 * current width, and ExpectContentEndsWithTheText derives from it how tall the content has to be.
 * By default this uses the headless metrics; after UseRealFonts it uses the real fonts, until
 * TearDown releases them. The remaining tests cover the way back to the menu and the details
 * button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ScreenFixture.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/services/DeviceServices.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "platform/store/StoreTestSupport.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMeasure.h"
#include "rules/Trump.h"
#include "screens/ExplainControl.h"
#include "screens/LogControl.h"
#include "screens/ScreenLayout.h"
#include "services/GoToWebSite.h"
#include "services/ServiceSettings.h"
#include "support/LineBreakRules.h"

namespace {

// Two full-width spaces, the indent of each figure below a heading.
const std::string I = "\u3000\u3000";

// Builds one role's block from figures that are already formatted, so a test states the exact
// digits it expects. Labels are padded with full-width spaces to six characters so that the colons
// line up: 勝率 has two characters and gets four spaces, 得点平均 has four and gets two.
std::string RoleBlock(const std::string& name, const std::string& be, const std::string& perfect,
                      const std::string& win, const std::string& rate, const std::string& ave) {
    return name + "\n" + I + "なった回数\u3000：" + be + "\n" + I + "完全勝利回数：" + perfect +
           "\n" + I + "勝った回数\u3000：" + win + "\n" + I + "勝率\u3000\u3000\u3000\u3000：" +
           rate + "\n" + I + "得点平均\u3000\u3000：" + ave + "枚\n\n";
}

// The suit is passed as its number so that a loop can run over all four; 0 is spades. The heading
// comes from Trump, so its colour markup is not repeated here.
std::string SuitBlock(int suit, const std::string& count, const std::string& ave) {
    return Trump::GetColorSuitString(static_cast<Trump::E_SUIT>(suit)) + "で宣言した回数：" +
           count + "\n" + I + "平均宣言枚数：" + ave + "枚\n\n";
}

// The closing part of the statistics for a record in which neither special rule was used.
std::string Tail() {
    return "よろめき\n" + I + "行った回数：0\n" + I + "された回数：0\n\n" + "Joker請求\n" + I +
           "行った回数：0\n" + I + "された回数：0\n\n";
}

class TextScreensTest : public ScreenTest {
protected:
    static constexpr const char* kScroll = "Canvas/SafeArea/Scroll";
    static constexpr const char* kLabel = "Canvas/SafeArea/Scroll/Content/Text";

    platform::Text& Label() { return *driver.GetComponent<platform::Text>(kLabel); }
    platform::ScrollView& View() { return *driver.GetComponent<platform::ScrollView>(kScroll); }
    // The scroll text laid out as it is drawn: at the label's width, in TextMeasure's metrics.
    platform::LayoutResult Layout() {
        return platform::TextMeasure::Layout(Label().style, Label().rect().Size().x);
    }

    // The label is as tall as its laid-out text and the content ends one inset below it: with
    // the view scrolled to the end, the space under the last line of text is only the text's
    // own trailing line breaks (and the inset).
    void ExpectContentEndsWithTheText() {
        // Worked through with an inset of 10 and three lines of 30, the last one empty: the
        // content is 10 + 90 + 10 = 110, the text ends at 10 + 60 = 70, and the 40 left over are
        // the empty line plus the inset.
        const platform::LayoutResult layout = Layout();
        ASSERT_FALSE(layout.lines.empty());
        const float inset = ScreenLayout::kScrollTextInset;
        const float content = View().content->rect().Size().y;
        EXPECT_FLOAT_EQ(Label().rect().Size().y, layout.height);
        EXPECT_FLOAT_EQ(content, inset + layout.height + inset);

        float trailing = 0;  // the empty lines the text ends with
        std::size_t last = layout.lines.size();
        // Goes back from the end over lines without pieces; afterwards last is one past the final
        // line that shows text. The check for 0 stops the walk if the whole text is empty lines.
        while (last > 0 && layout.lines[last - 1].pieces.empty()) {
            --last;
            trailing += layout.lines[last].height;
        }
        ASSERT_GT(last, 0u);
        const platform::LayoutLine& lastLine = layout.lines[last - 1];
        const float textBottom = inset + lastLine.y + lastLine.height;
        EXPECT_NEAR(content - textBottom, trailing + inset, 0.01f);

        // Scrolled to the end, the view's lower edge is the content's end, and the last line of
        // text is inside the view, not more than a quarter view above its lower edge.
        const float viewHeight = View().node().rect().Size().y;
        // Content that fits into the view has nothing to scroll, so the end position is checked
        // only for taller content.
        if (content > viewHeight) {
            View().SetVerticalNormalizedPosition(0.0f);
            // At the end, the content's offset is the part hidden above the view, so offset plus
            // view height must equal the content's height.
            const float scrolled = View().content->rect().anchoredPosition.y;
            EXPECT_NEAR(scrolled + viewHeight, content, 0.01f);
            EXPECT_GT(textBottom, scrolled);
            EXPECT_LT(content - textBottom, viewHeight / 4);
        }
    }

    // The real fonts, as the window lays labels out at `width` × `height` pixels.
    void UseRealFonts(int width, int height) {
        platform::sdl::SdlOptions options;
        // Headless, so the fonts can be used without opening a visible window.
        options.headless = true;
        options.width = width;
        options.height = height;
        m_pSdl = platform::sdl::SdlPlatform::Create(driver.engine(), options);
        ASSERT_TRUE(m_pSdl);
    }
    void TearDown() override {
        // The fonts are released while the engine they were created for still exists; the base
        // then checks the recorded events, which this override would otherwise leave out.
        m_pSdl.reset();
        ScreenTest::TearDown();
    }

    std::unique_ptr<platform::sdl::SdlPlatform> m_pSdl;
};

TEST_F(TextScreensTest, StatisticsOfAnEmptyRecord) {
    Open("Log");
    std::string expected = "全体\n" + I + "遊んだ回数\u3000：0\n" + I + "完全勝利回数：0\n" + I +
                           "勝った回数\u3000：0\n" + I + "勝率\u3000\u3000\u3000\u3000：0.00%\n" +
                           I + "得点平均\u3000\u3000：0.00枚\n\n";
    // The order is part of the expectation, since the blocks are joined into one string and
    // compared as a whole.
    for (const char* role : {"ナポレオン", "副官", "ナポレオン+副官", "連合軍"}) {
        // With no matches played the rates and averages read 0.00 instead of dividing by zero.
        expected += RoleBlock(role, "0", "0", "0", "0.00%", "0.00");
    }
    for (int suit = 0; suit < 4; ++suit) {
        expected += SuitBlock(suit, "0", "0.00");
    }
    expected += Tail();
    EXPECT_EQ(TextAt("Canvas/SafeArea/Scroll/Content/Text"), expected);
}

// A returning player whose saved data may not be written (a write-protected file and folder):
// the statistics are the stored ones, not an empty record's.
TEST_F(TextScreensTest, StatisticsOfAStoreThatCannotBeWrittenShowTheStoredFigures) {
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "preferences.db";
    {
        auto store = platform::SqlitePreferencesStore::Open(file);
        platform::PreferencesBatch batch(*store);
        store->SetInt("SaveDataManager::VERSION", 0);
        store->SetString("SD_User::UUID", "0f0e0d0c-0b0a-4908-8706-050403020100");
        store->SetInt("SD_GameLog::PLAY_COUNT", 32);
        store->SetInt("SD_GameLog::BE_NAPOLEON::BE_COUNT", 8);
        store->SetInt("SD_GameLog::BE_NAPOLEON::WIN_COUNT", 6);
        store->SetInt("SD_GameLog::BE_NAPOLEON::PERFECT_WIN_COUNT", 1);
        store->SetInt("SD_GameLog::BE_NAPOLEON::TOTAL_POINT", 104);
        store->SetInt("SD_GameLog::BE_ALLIED_FORCES::BE_COUNT", 24);
        store->SetInt("SD_GameLog::BE_ALLIED_FORCES::WIN_COUNT", 10);
        store->SetInt("SD_GameLog::DECLARE_SPADE::DECLARE_COUNT", 4);
        store->SetInt("SD_GameLog::DECLARE_SPADE::TOTAL_POINT", 54);
    }
    // The folder is protected along with the file because SQLite also creates its journal there.
    // Some environments do not enforce the protection, and then the test is skipped.
    WriteProtection protection({file, dir.Path()});
    if (!protection.Works()) {
        GTEST_SKIP() << protection.Reason();
    }
    // Replaces the fixture's in-memory store for this test; the fixture's destructor puts the
    // earlier store back in either case.
    platform::Preferences::SetCurrent(platform::SqlitePreferencesStore::Open(file));
    Open("Log");
    const std::string text = TextAt(kLabel);
    // Cuts the text at the heading of the first role, which leaves the overall block. The figures
    // add up over the roles: 6 + 10 = 16 wins in 32 matches is 50.00%, and 104 points over 32
    // matches is 3.25.
    EXPECT_EQ(text.substr(0, text.find("ナポレオン\n")),
              "全体\n" + I + "遊んだ回数\u3000：32\n" + I + "完全勝利回数：1\n" + I +
                  "勝った回数\u3000：16\n" + I + "勝率\u3000\u3000\u3000\u3000：50.00%\n" + I +
                  "得点平均\u3000\u3000：3.25枚\n\n");
    // A role's own figures are divided by how often it was played: 6 / 8 is 75.00% and 104 / 8 is
    // 13.00. For spades, 54 / 4 gives 13.50.
    EXPECT_NE(text.find(RoleBlock("ナポレオン", "8", "1", "6", "75.00%", "13.00")),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(SuitBlock(0, "4", "13.50")), std::string::npos) << text;
    EXPECT_EQ(User().UUID(), "0f0e0d0c-0b0a-4908-8706-050403020100");
    // No event at all: the store is recognised as an existing one, so CreateSaveData is not sent.
    EXPECT_EQ(EventNames(), std::vector<std::string>{});
    // The failed writing is logged once, not once for each value.
    EXPECT_EQ(m_Log.Errors().size(), 1u);
}

TEST_F(TextScreensTest, StatisticsAfterOneWonMatchAsNapoleon) {
    SD_GameLog& log = *SaveDataManager::instance()->GAME_LOG();
    log.SetPLAY_COUNT(1);
    SD_GameLog::RoleRecord& napoleon = log.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON);
    napoleon.SetBE_COUNT(1);
    napoleon.SetWIN_COUNT(1);
    napoleon.SetTOTAL_POINT(14);
    SD_GameLog::DeclareRecord& spade = log.GetDeclareRecord(Trump::E_SUIT::SPADE);
    spade.SetDECLARE_COUNT(1);
    spade.SetTOTAL_POINT(13);
    // The text is built straight from the record, so no scene has to be opened.
    const std::string text = LogControl::BuildText(log);
    EXPECT_EQ(text.substr(0, text.find("ナポレオン\n")),
              "全体\n" + I + "遊んだ回数\u3000：1\n" + I + "完全勝利回数：0\n" + I +
                  "勝った回数\u3000：1\n" + I + "勝率\u3000\u3000\u3000\u3000：100.00%\n" + I +
                  "得点平均\u3000\u3000：14.00枚\n\n");
    EXPECT_NE(text.find(RoleBlock("ナポレオン", "1", "0", "1", "100.00%", "14.00")),
              std::string::npos);
    // A role that was not played keeps its zeros even though the record holds a match; the same
    // goes for the undeclared suit below.
    EXPECT_NE(text.find(RoleBlock("連合軍", "0", "0", "0", "0.00%", "0.00")), std::string::npos);
    EXPECT_NE(text.find(SuitBlock(0, "1", "13.00")), std::string::npos);
    EXPECT_NE(text.find(SuitBlock(1, "0", "0.00")), std::string::npos);
}

TEST_F(TextScreensTest, OverallWinRateDividesByThePlayCount) {
    SD_GameLog& log = *SaveDataManager::instance()->GAME_LOG();
    log.SetPLAY_COUNT(4);
    // Three wins in 4 matches are 75%. The role counts are left at 2 in total on purpose: dividing
    // by them would give 150%, so the result shows which divisor is used.
    log.GetRoleRecord(NapoleonRule::E_ROLE::NAPOLEON).SetWIN_COUNT(1);
    log.GetRoleRecord(NapoleonRule::E_ROLE::ALLIED_FORCES).SetWIN_COUNT(2);
    log.GetRoleRecord(NapoleonRule::E_ROLE::ALLIED_FORCES).SetBE_COUNT(2);
    EXPECT_NE(LogControl::BuildText(log).find("：75.00%\n"), std::string::npos);
    // The argument is a fraction, not a percentage, and the result has two decimals.
    EXPECT_EQ(LogControl::FormatPercent(1.0f / 3.0f), "33.33%");
}

TEST_F(TextScreensTest, ExplanationStartsWithTheIntroductionThenTheFirstHeading) {
    // Starts as true so that the next check shows the screen itself clearing it; the menu then
    // reopens on the panel the player came from.
    VariableManager::instance().m_bMainMenu = true;
    Open("Explain");
    EXPECT_FALSE(VariableManager::instance().m_bMainMenu);
    const std::string text = TextAt("Canvas/SafeArea/Scroll/Content/Text");
    EXPECT_EQ(text, ExplainControl::SetExplain());
    const std::string intro =
        "ここでは簡単な説明のみします。\nこの説明を読んでわからない場合やトランプで「ナポレオン」を"
        "遊んだことがない人は下にある詳細ボタンを押してWeb上の説明を読んでみてください。\n\n";
    ASSERT_EQ(text.substr(0, intro.size()), intro);
    const std::string heading = "<size=30><color=#0000FFFF>【概要】</color></size>\n";
    EXPECT_EQ(text.substr(intro.size(), heading.size()), heading);
    for (const char* heading : {"【ゲームの流れ】", "【カードの強さ】", "【特殊ルール】"}) {
        EXPECT_NE(
            text.find(std::string("<size=30><color=#0000FFFF>") + heading + "</color></size>\n"),
            std::string::npos);
    }
    EXPECT_NE(text.find("1.よろめき\n2.オールマイティ\n3.台札のJoker\n4.正ジャック\n5.裏ジャック\n"
                        "6.セイム2\n7.切り札\n8.台札と同じスート\n9.その他\n\n"),
              std::string::npos);
    EXPECT_NE(text.find("出さなければいけません。台札と同じスートのカード"), std::string::npos);
    // The text closes with six line breaks, which leave free space below the last line when
    // scrolled to the end.
    EXPECT_EQ(text.substr(text.size() - 6), "\n\n\n\n\n\n");
    // The label is tall enough to scroll through the whole text.
    auto* view = driver.GetComponent<platform::ScrollView>("Canvas/SafeArea/Scroll");
    EXPECT_GT(view->content->rect().Size().y, 3000.0f);

    ASSERT_TRUE(driver.Tap(Screens::PATH_RETURN));
    driver.StepFrames(1);
    EXPECT_TRUE(driver.IsActive("Canvas/UI_TopMenu/SafeArea/PanelOther"));
}

TEST_F(TextScreensTest, TheRulesTextWrapsByTheStrictJapaneseRules) {
    Open("Explain");
    // The tags are removed because they take no space on a line; the laid-out text is compared
    // with what the reader sees.
    const std::string plain = platform::RichText::PlainText(Label().text());
    const float width = Label().rect().Size().x;
    EXPECT_EQ(linebreak::Violations(Layout(), plain, width), std::vector<std::string>{});
    // The same label is measured a second time, now with the real glyph widths, which break the
    // lines at other places than the headless metrics may do.
    UseRealFonts(540, 960);
    EXPECT_EQ(linebreak::Violations(Layout(), plain, width), std::vector<std::string>{});
}

TEST_F(TextScreensTest, TheRulesAndStatisticsContentsEndWithTheirText) {
    for (const char* scene : {"Explain", "Log"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        ExpectContentEndsWithTheText();
    }
}

TEST_F(TextScreensTest, WithTheRealFontsTheContentsEndWithTheTextAsDrawn) {
    // 405 × 720: a canvas scale of 0.75, where the fonts' pixel rounding makes the rules text
    // about 100 units taller than at 1.
    UseRealFonts(405, 720);
    for (const char* scene : {"Explain", "Log"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        ExpectContentEndsWithTheText();
    }
}

TEST_F(TextScreensTest, TheContentFollowsItsTextAndTheScreensScale) {
    UseRealFonts(540, 960);
    Open("Explain");
    const float before = View().content->rect().Size().y;
    // Changing only the text must be enough: the content is expected to shrink by itself within
    // the next frame.
    Label().SetText("短い説明です。\n");
    driver.StepFrames(1);
    EXPECT_LT(View().content->rect().Size().y, 200.0f);
    ExpectContentEndsWithTheText();

    Open("Explain");
    // Opening the scene anew brings back the full text and exactly the earlier height, which makes
    // it a valid base for the resize below.
    EXPECT_FLOAT_EQ(View().content->rect().Size().y, before);
    driver.engine().SetScreenSize(405, 720);  // the window made smaller: lines get taller
    driver.StepFrames(1);
    // 405 / 540 is a scale of 0.75. The margin of 50 stays well below the growth of about 100
    // units, yet above what rounding alone would explain.
    EXPECT_GT(View().content->rect().Size().y, before + 50.0f);
    ExpectContentEndsWithTheText();
}

// A details button without an address would lead nowhere: the screen has none, and its way
// back moves to the middle.
TEST_F(TextScreensTest, DetailsButtonOnlyWithAnAddress) {
    Open("Explain");
    EXPECT_FALSE(driver.Exists("Canvas/Details"));
    EXPECT_FALSE(driver.Tap("Canvas/Details"));
    driver.StepFrames(3);
    EXPECT_TRUE(m_pDevice->m_OpenedURLs.empty());
    // Other events are allowed; the check is only that the last one does not report a visit to a
    // web site.
    EXPECT_TRUE(m_Events.empty() || m_Events.back().name != "GoToWebSite");
    EXPECT_EQ(driver.Find(Screens::PATH_RETURN)->rect().anchoredPosition.x, 0.0f);

    ServiceSettings settings;
    settings.m_strExplainURL = "https://example.org/rules#napoleon";
    ServiceSettings::Install(settings);
    Open("Explain");
    // The settings are shared by the whole process, so they are put back at once, before an
    // assertion can end the test. The open scene already holds the address, as the tap below
    // shows.
    ServiceSettings::Install({});
    // With the details button present, the way back moves 120 units to the left to make room.
    EXPECT_EQ(driver.Find(Screens::PATH_RETURN)->rect().anchoredPosition.x, -120.0f);
    ASSERT_TRUE(driver.Tap("Canvas/Details"));
    driver.StepFrames(3);
    // The address arrives unchanged, including the part after the #, and is opened exactly once.
    EXPECT_EQ(m_pDevice->m_OpenedURLs,
              std::vector<std::string>{"https://example.org/rules#napoleon"});
}

TEST_F(TextScreensTest, LogReturnsToTheMainPanel) {
    Open("Log");
    ASSERT_TRUE(driver.Tap(Screens::PATH_RETURN));
    driver.StepFrames(1);
    EXPECT_EQ(Scene(), "Menu");
    // Log leaves m_bMainMenu as it was, so the menu opens on its main panel, unlike after Explain.
    EXPECT_TRUE(driver.IsActive("Canvas/UI_TopMenu/SafeArea/Panel"));
}

}  // namespace
