/*
 * Builds typical moments of a match in the main scene and checks that a picture file of each comes
 * out. SetUp creates the SDL platform on the driver's engine, draws the cards, loads the scene and
 * adds a node that can run capture tasks. A test fills widgets through the UIs bundle and then
 * calls Shoot, which steps the frames the capture needs. The check is that a file with content was
 * written; how the picture looks is not compared. The widgets are filled by hand, without a
 * running match.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/capture/ScreenShot.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/sdl/SdlPlatform.h"
#include "rules/NapoleonRule.h"
#include "table/MainScene.h"
#include "table/UI_CenterInfo.h"
#include "table/UI_Declare.h"
#include "table/UI_Explain.h"
#include "table/UI_FieldCards.h"
#include "table/UI_GameResult.h"
#include "table/UI_InfoBase.h"
#include "table/UI_Input.h"
#include "table/UI_LastTrick.h"
#include "table/UI_Menu.h"
#include "table/UI_MyInfo.h"
#include "table/UI_OK_Button.h"
#include "table/UI_OtherInfos.h"
#include "table/UI_SelectAdjutantCard.h"
#include "table/UI_ShowWinCard.h"
#include "table/UI_TutorialMessage.h"
#include "table/UIs.h"

// Draws the table scene off-screen and writes PNG pictures of it: into the folder named by
// NAPOLEON_SHOT_DIR when set (the pictures of the documentation), else into a temporary folder
// that is removed again.
namespace {

namespace fs = std::filesystem;

// Hosts the capture, which is a task and has to be started on a component. The task's id is kept
// so that Shoot can ask whether the capture has finished.
class Shooter : public platform::Component {
public:
    void Shoot(const std::string& path) {
        m_nTask = StartTask(ScreenShot::TakeAndSave(path, false, false));
    }
    bool Running() const { return IsTaskRunning(m_nTask); }

private:
    platform::TaskId m_nTask = 0;
};

class TableShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rules are static, and some tests here set a trump, which would otherwise carry over
        // into the next one.
        NapoleonRule::DefaultRule();
        const char* dir = std::getenv("NAPOLEON_SHOT_DIR");
        // A variable that is set but empty counts as not set.
        m_bKeep = dir != nullptr && *dir != '\0';
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        m_dir = m_bKeep ? fs::path(dir)
                        : fs::temp_directory_path() /
                              ("napoleon_table_shot_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        platform::sdl::SdlOptions options;
        options.headless = true;
        m_platform = platform::sdl::SdlPlatform::Create(m_driver.engine(), options);
        ASSERT_TRUE(m_platform);
        // The card pictures are drawn before the scene that shows them is loaded.
        m_platform->DrawCardPictures();
        MainScene::Register(m_driver.engine());
        m_driver.LoadScene(MainScene::SCENE_NAME);
        m_driver.StepFrames(1);
        m_pUIs = m_driver.GetComponent<UIs>("Canvas");
        ASSERT_NE(m_pUIs, nullptr);
        m_driver.engine().Build(
            [&] { m_pShooter = &m_driver.engine().CreateNode("Shooter").AddComponent<Shooter>(); });
    }
    void TearDown() override {
        // The platform was created on the driver's engine, so it is released here while the driver
        // still exists.
        m_platform.reset();
        // Deletes just the temporary folder made in SetUp. A folder chosen through the environment
        // may hold other files and stays.
        if (!m_bKeep) {
            fs::remove_all(m_dir);
        }
    }

    // Writes the next frame; true when the file is there.
    bool Shoot(const std::string& name) {
        const std::string path = (m_dir / name).string();
        // One frame lets the widget changes of the test take effect; the two after the start give
        // the task time to capture and save.
        m_driver.StepFrames(1);
        m_pShooter->Shoot(path);
        m_driver.StepFrames(2);
        // A capture still running counts as a failure and is asked about first, so the size is
        // read after the writing has ended.
        return !m_pShooter->Running() && fs::exists(path) && fs::file_size(path) > 0;
    }

    // A plausible moment of a match: names, declarations and won cards on the panels.
    void FillPanels() {
        const char* names[] = {"あなた", "ＣＯＭ１", "ＣＯＭ２", "ＣＯＭ３", "ＣＯＭ４"};
        for (int i = 0; i < UIs::INFO_NUM; ++i) {
            UI_InfoBase* info = m_pUIs->GetInfo(i);
            // Panel 2 is drawn as the seat to act, highlighted and with a partly filled gauge,
            // while panel 3 holds the one bid among passes.
            info->SetBaseColor(i == 2 ? UI_InfoBase::HIGHLIGHT_COLOR : UI_InfoBase::DEFAULT_COLOR);
            info->SetName(true, names[i]);
            info->SetDeclare(true, i == 3 ? "<color=black>♠</color>の14枚で宣言" : "パス");
            info->SetTimeRate(i == 2 ? 0.6f : 0.0f);
        }
        // Together the three lists hold the 20 picture cards, ace, king, queen, jack and ten of
        // each suit, exactly once: 7 + 11 + 2. Heart, for example, is split into 13 and 22 here,
        // 25 at panel 2, and 23 and 24 at panel 4.
        m_pUIs->GetInfo(0)->SetCards({0, 9, 10, 11, 12, 13, 22});
        m_pUIs->GetInfo(2)->SetCards({26, 35, 36, 37, 38, 39, 48, 49, 50, 51, 25});
        m_pUIs->GetInfo(4)->SetCards({23, 24});
        m_pUIs->m_UI_Explain->SetOneText("ナポレオンの宣言枚数：14枚");
    }

    platform::HeadlessDriver m_driver;
    std::unique_ptr<platform::sdl::SdlPlatform> m_platform;
    UIs* m_pUIs = nullptr;
    Shooter* m_pShooter = nullptr;
    fs::path m_dir;
    bool m_bKeep = false;
};

// Hides the five information panels and skips FillPanels, so the picture shows the table without
// players.
TEST_F(TableShotTest, EmptyTable) {
    for (int i = 0; i < UIs::INFO_NUM; ++i) {
        m_pUIs->GetInfo(i)->SetActive(false);
    }
    EXPECT_TRUE(Shoot("table-empty.png"));
}

// Shows one widget after another over the same filled panels. Each of the first three is switched
// off after its picture so that it does not cover the next, while the message box and the tutorial
// text share the last one.
TEST_F(TableShotTest, PanelsAndPickers) {
    FillPanels();
    UI_Declare& declare = *m_pUIs->m_UI_Declare;
    declare.SetDeclare(S_Declare(true, Trump::E_SUIT::HEART, 14), false);
    declare.SetTimeRate(0.7f);
    declare.node().SetActive(true);
    EXPECT_TRUE(Shoot("table-declare.png"));
    declare.node().SetActive(false);

    NapoleonRule::SetTRUMP_SUIT(Trump::E_SUIT::DIAMOND);
    UI_SelectAdjutantCard& adjutant = *m_pUIs->m_UI_SelectAdjutantCard;
    // Setup follows the change of the rule, as the back jack depends on the trump: with Diamond it
    // is the Heart jack.
    adjutant.Setup(Trump::E_SUIT::DIAMOND);
    adjutant.ClickBackJack();
    adjutant.node().SetActive(true);
    EXPECT_TRUE(Shoot("table-adjutant.png"));
    adjutant.node().SetActive(false);

    UI_Menu& menu = *m_pUIs->m_UI_Menu;
    menu.SetNapoleonInfo(
        "切り札は<color=black>♠</color>\nナポレオンの宣言枚数：14枚\n副官は<color=red>♥</color>J");
    // As the trick phase writes it: the user's name in its colour, the Napoleon's mark.
    menu.SetPlayersInfo(
        "<color=#FFFF00FF>あなた</color>【<color=black>ナ</"
        "color>】\nＣＯＭ１\nＣＯＭ２\nＣＯＭ３\nＣＯＭ４");
    menu.SetPlayersInfo2("：3枚\n：0枚\n：5枚\n：0枚\n：2枚");
    menu.SetRuleInfo(
        "「よろめき」が無効\n「Joker」を使用\n「Joker請求」が無効\n「セイム2」は1巡目から有効"
        "\n\n「カードの強さ」\n\t1.オールマイティ\n\t2.台札のJoker\n\t3.正ジャック");
    menu.node().SetActive(true);
    EXPECT_TRUE(Shoot("table-menu.png"));
    menu.node().SetActive(false);

    UI_OK_Button& box = *m_pUIs->m_UI_OK_Button;
    box.SetMessage("このカードを捨てますか？");
    box.SetButton(true, true);
    box.node().SetActive(true);
    UI_TutorialMessage& tutorial = *m_pUIs->m_UI_TutorialMessage;
    tutorial.AddText(
        "\"ナポレオン\"は絵札（各スートのA、K、Q、J、10）の計20枚を取り合うゲームです。");
    tutorial.Show();
    EXPECT_TRUE(Shoot("table-messages.png"));
}

TEST_F(TableShotTest, TrickInProgress) {
    FillPanels();
    UI_Input& hand = *m_pUIs->m_UI_Input;
    hand.Init();
    hand.SetCardsState(UI_Card::E_STATE::FRONT);
    auto* mine = static_cast<UI_MyInfo*>(m_pUIs->GetInfo(0));
    // The value returned by SetCards goes to the user's panel before hand and panel are placed.
    // The cast holds because position 0 is the user's own panel.
    mine->m_nCardLine = hand.SetCards({1, 4, 7, 15, 18, 30, 33, 44, 47, 52});
    hand.ForceViewPosition();
    mine->ForceViewPosition();
    UI_FieldCards& field = *m_pUIs->m_UI_FieldCards;
    field.Init();
    field.ForceViewPosition();
    // From the top left onwards these are the Diamond king, the Diamond jack and the Spade king.
    // The caption below names the second as winner, being the jack of trumps.
    field.SetCards(UI_FieldCards::E_FIELD_CARD::LEFT_TOP, {38, 36, 12});
    UI_ShowWinCard& win = *m_pUIs->m_UI_ShowWinCard;
    win.node().SetActive(true);
    // Asks the panels whether they fill two rows, in which case the caption has to sit lower.
    win.SetPosition(m_pUIs->m_UI_OtherInfos->DoubleRow());
    win.SetText("<color=red>\u2666</color>Jが「正ジャック」で勝っている");
    // As the trick phase names the seats once the adjutant is known, and shows the short
    // contract on the bar.
    const char* names[] = {
        "ユーザー　　　【<color=blue>ナ・副</color>】", "ＣＯＭ１　　　【<color=red>連</color>】",
        "ＣＯＭ２　　　【<color=red>連</color>】", "ＣＯＭ３　　　【<color=red>連</color>】",
        "ＣＯＭ４　　　【<color=red>連</color>】"};
    for (int i = 0; i < UIs::INFO_NUM; ++i) {
        m_pUIs->GetInfo(i)->SetName(true, names[i]);
    }
    m_pUIs->m_UI_Explain->SetOneText("<color=black>♣</color>14枚　副官は<color=black>♠</color>A");
    UI_CenterInfo& center = *m_pUIs->m_UI_CenterInfo;
    center.SwitchColor(false);
    center.StackText("<color=#0000FFFF>副官判明</color>");
    center.node().SetActive(true);
    // Started on the same component but not stored as its capture, so Running ignores this task
    // and Shoot can succeed while the text is still up.
    m_pShooter->StartTask(center.ShowText(10.0f, false));
    EXPECT_TRUE(Shoot("table-trick.png"));
}

// Shows the hand in its select layout, with nine cards left, two cards on the table and the view
// of the previous trick open.
TEST_F(TableShotTest, LastTrick) {
    FillPanels();
    UI_Input& hand = *m_pUIs->m_UI_Input;
    hand.Init();
    hand.SetCardsState(UI_Card::E_STATE::FRONT);
    auto* mine = static_cast<UI_MyInfo*>(m_pUIs->GetInfo(0));
    mine->m_nCardLine = hand.SetCards({1, 4, 7, 15, 18, 30, 33, 44, 47});
    hand.ForceSelectPosition();
    mine->ForceSelectPosition();
    UI_FieldCards& field = *m_pUIs->m_UI_FieldCards;
    field.Init();
    field.ForceSelectPosition();
    field.SetCards(UI_FieldCards::E_FIELD_CARD::RIGTH, {38, 36});
    // The trick before, led by the seat at the top left: the Spade J (trump) took it.
    NapoleonRule::SetTRUMP_SUIT(Trump::E_SUIT::SPADE);
    auto* view = m_driver.GetComponent<UI_LastTrick>("Canvas/UI_LastTrick");
    ASSERT_NE(view, nullptr);
    view->node().SetActive(true);
    // The cards are the Heart five, ace, king and two, followed by 10, the Spade jack. Index 4 is
    // that last entry, and the caption takes the name of its role from the rules so that both use
    // the same wording.
    view->SetTrick(
        {{{17, "あなた"}, {13, "ＣＯＭ１"}, {25, "ＣＯＭ２"}, {14, "ＣＯＭ３"}, {10, "ＣＯＭ４"}}},
        4,
        "ＣＯＭ４が「" + NapoleonRule::GetHowtoWin(NapoleonRule::E_HOW_TO_WIN::FRONT_JACK) +
            "」で勝った");
    EXPECT_TRUE(Shoot("table-last-trick.png"));
}

// The caption node for the winning card is active but empty here, so the picture also shows that
// no band is left behind the result.
TEST_F(TableShotTest, ResultCaption) {
    FillPanels();
    m_pUIs->m_UI_Explain->SetOneText("<color=red>♥</color>13枚　副官は<color=black>♣</color>J");
    UI_ShowWinCard& win = *m_pUIs->m_UI_ShowWinCard;
    win.node().SetActive(true);
    win.Clear();  // between tricks: no caption, no band
    UI_GameResult& result = *m_pUIs->m_UI_GameResult;
    result.node().SetActive(true);
    result.SetText("<color=#0000FFFF>連合軍の\n勝利</color>");
    EXPECT_TRUE(Shoot("table-result.png"));
}

}  // namespace
