/*
 * Drives the table's message widgets one at a time: the queued captions, the menu with its delayed
 * close, the yes/no box, the tutorial box and the single-text labels. A test makes its widget
 * through the fixture, calls it, and where needed lets frames or seconds pass before it reads back
 * texts, visibility, sounds and listener counts. The setup adds a host node for tasks and a
 * navigator node for key presses, beside the widget under test.
 */
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "table/TableWidgetFixture.h"
#include "table/UI_CenterInfo.h"
#include "table/UI_Explain.h"
#include "table/UI_GameResult.h"
#include "table/UI_Menu.h"
#include "table/UI_OK_Button.h"
#include "table/UI_ShowNetworkSettings.h"
#include "table/UI_TutorialMessage.h"

namespace {

// Runs a widget's task the way a phase does: on a component of its own.
class TaskHost : public platform::Component {};

class MessagesTest : public TableWidgetFixture {
protected:
    void SetUp() override {
        TableWidgetFixture::SetUp();
        m_driver.engine().Build([&] {
            // The host is a node apart from the widget, so a test can hide the widget while its
            // task is owned by something that stays active.
            m_pHost = &m_driver.engine().CreateNode("Host").AddComponent<TaskHost>();
            m_driver.engine().CreateNode("Keys").AddComponent<platform::FocusNavigator>();
        });
    }
    // The path starts at the widget's own node and has to lead to a node with a Text, since
    // neither lookup is checked.
    static std::string TextOf(const platform::Component& widget, const char* path) {
        return widget.node().Find(path)->GetComponent<platform::Text>()->text();
    }

    TaskHost* m_pHost = nullptr;
};

TEST_F(MessagesTest, CenterCaptionsShowInQueueOrderForTheirIntervalThenHide) {
    auto& center = Make<UI_CenterInfo>("Center", UI_CenterInfo::Build);
    center.node().SetActive(false);
    EXPECT_FALSE(center.IsStackText());
    center.StackText("副官判明");
    center.StackText("切り札で勝利");
    EXPECT_TRUE(center.IsStackText());

    const platform::TaskId id = m_pHost->StartTask(center.ShowText(0.5f, true));
    // The task takes its first step at once: shown with the first caption.
    EXPECT_TRUE(center.node().activeSelf());
    EXPECT_EQ(center.GetText()->text(), "副官判明");
    center.StackText("遅れて来た");  // queued while showing: still gets its turn
    // The checks fall at 0.4, 0.55, 1.05 and 1.55 seconds, and the captions change at 0.5 and 1.0
    // and end at 1.5. The 0.05 to spare allows for time that passes in whole frames.
    m_driver.StepSeconds(0.4);
    EXPECT_EQ(center.GetText()->text(), "副官判明");
    m_driver.StepSeconds(0.15);
    EXPECT_EQ(center.GetText()->text(), "切り札で勝利");
    m_driver.StepSeconds(0.5);
    EXPECT_EQ(center.GetText()->text(), "遅れて来た");
    EXPECT_TRUE(center.node().activeSelf());
    m_driver.StepSeconds(0.5);
    EXPECT_FALSE(m_pHost->IsTaskRunning(id));
    EXPECT_FALSE(center.node().activeSelf());
    EXPECT_FALSE(center.IsStackText());
}

TEST_F(MessagesTest, CenterCaptionsWithAnEmptyQueueAndKeptVisible) {
    auto& center = Make<UI_CenterInfo>("Center", UI_CenterInfo::Build);
    center.node().SetActive(false);
    const platform::TaskId hides = m_pHost->StartTask(center.ShowText(1.0f, true));
    // With nothing queued the task ends inside StartTask, before a frame has run, and the hidden
    // widget stays hidden.
    EXPECT_FALSE(m_pHost->IsTaskRunning(hides));
    EXPECT_FALSE(center.node().activeSelf());

    center.StackText("A");
    const platform::TaskId keeps = m_pHost->StartTask(center.ShowText(0.2f, false));
    m_driver.StepSeconds(0.25);
    // The interval of 0.2 is over, so the task is done, but the false passed to ShowText leaves
    // the last caption on screen.
    EXPECT_FALSE(m_pHost->IsTaskRunning(keeps));
    EXPECT_TRUE(center.node().activeSelf());
    EXPECT_EQ(center.GetText()->text(), "A");
}

TEST_F(MessagesTest, CenterOutlineColour) {
    auto& center = Make<UI_CenterInfo>("Center", UI_CenterInfo::Build);
    center.SwitchColor(false);
    EXPECT_EQ(center.GetOutline()->m_EffectColor, (platform::Color{1, 1, 1, 1}));
    center.SwitchColor(true);
    EXPECT_EQ(center.GetOutline()->m_EffectColor, (platform::Color{0, 0, 0, 1}));
}

TEST_F(MessagesTest, MenuClosesInTheSixthFrameOnceHoweverOftenItIsAskedTo) {
    auto& menu = Make<UI_Menu>("Menu", UI_Menu::Build);
    int closed = 0;
    int left = 0;
    menu.OnDeactiveMenu = [&] { ++closed; };
    menu.GetClickMenu().AddListener([&] { ++left; });
    Frames(1);
    menu.CloseMe();
    // The second call falls into the running countdown and must neither restart it nor make the
    // close action run twice.
    menu.CloseMe();
    EXPECT_EQ(menu.m_nReserveClose, UI_Menu::RESERVE_CLOSE_FRAMES);
    Frames(5);
    EXPECT_TRUE(menu.node().activeSelf());
    menu.CloseMe();  // a close already counts down: ignored
    // This is the sixth frame after the first request. Had the late call started the count again,
    // the menu would still be open here.
    Frames(1);
    EXPECT_FALSE(menu.node().activeSelf());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(menu.m_nReserveClose, UI_Menu::INVALID_RESERVE);
    // The leave button's listeners went with the close.
    menu.GetClickMenu().Invoke();
    EXPECT_EQ(left, 0);

    // An empty close action is allowed.
    menu.OnDeactiveMenu = nullptr;
    menu.node().SetActive(true);
    menu.CloseMe();
    // Six frames suffice again, which also shows that the finished close has put the counter back
    // for the next one.
    Frames(6);
    EXPECT_FALSE(menu.node().activeSelf());
}

TEST_F(MessagesTest, MenuTextsButtonsAndKeys) {
    auto& menu = Make<UI_Menu>("Menu", UI_Menu::Build);
    menu.SetNapoleonInfo("切り札は♠");
    menu.SetPlayersInfo("ＣＯＭ１");
    menu.SetPlayersInfo2("：3枚");
    menu.SetRuleInfo("「よろめき」が無効\n「Joker」を使用");
    const std::string inner = "SafeArea/Panel/Panel/";
    EXPECT_EQ(TextOf(menu, (inner + "NapoleonInfo/Text").c_str()), "切り札は♠");
    EXPECT_EQ(TextOf(menu, (inner + "PlayersInfo/Text").c_str()), "ＣＯＭ１");
    EXPECT_EQ(TextOf(menu, (inner + "PlayersInfo/Text2").c_str()), "：3枚");
    EXPECT_EQ(TextOf(menu, (inner + "RuleInfo/Scroll/Text").c_str()),
              "「よろめき」が無効\n「Joker」を使用");
    // Indents of the strength list are shown as ideographic spaces (labels have no tab stops).
    menu.SetRuleInfo("「カードの強さ」\n\t1.オールマイティ");
    EXPECT_EQ(TextOf(menu, (inner + "RuleInfo/Scroll/Text").c_str()),
              "「カードの強さ」\n\u30001.オールマイティ");

    int left = 0;
    menu.GetClickMenu().AddListener([&] { ++left; });
    ASSERT_TRUE(m_driver.Tap("Canvas/Menu/" + inner + "Menu"));
    EXPECT_EQ(left, 1);
    menu.SetMenuButton(false);
    EXPECT_FALSE(m_driver.IsActive("Canvas/Menu/" + inner + "Menu"));

    ASSERT_TRUE(m_driver.Tap("Canvas/Menu/" + inner + "Close"));
    // The button starts the same countdown instead of closing at once. The check asks for any
    // running count, not the full one, because the tap may already have used up a frame.
    EXPECT_GE(menu.m_nReserveClose, 0);
    Frames(6);
    EXPECT_FALSE(menu.node().activeSelf());

    // Escape closes an open menu, but not in the frame that opened it.
    menu.node().SetActive(true);
    m_driver.PressKey(platform::Key::Escape);
    // One frame more than the countdown of six, to leave time for the key to be noticed.
    Frames(7);
    EXPECT_FALSE(menu.node().activeSelf());
}

TEST_F(MessagesTest, MessageBoxButtonsAndPlaces) {
    auto& box = Make<UI_OK_Button>("Box", UI_OK_Button::Build);
    box.SetMessage("全員パスしたので配り直します");
    EXPECT_EQ(box.GetText()->text(), "全員パスしたので配り直します");
    box.SetButton(true, false);
    EXPECT_TRUE(box.GetYesButton()->node().activeSelf());
    EXPECT_FALSE(box.GetNoButton()->node().activeSelf());
    int yes = 0;
    int no = 0;
    box.GetClickYesEvent().AddListener([&] { ++yes; });
    box.GetClickNoEvent().AddListener([&] { ++no; });
    ASSERT_TRUE(m_driver.Tap("Canvas/Box/SafeArea/Panel/Panel/Yes"));
    EXPECT_EQ(yes, 1);
    box.SetButton(true, true);
    ASSERT_TRUE(m_driver.Tap("Canvas/Box/SafeArea/Panel/Panel/No"));
    EXPECT_EQ(no, 1);

    const float normal = box.GetPanel()->rect().anchoredPosition.y;
    box.SetHighPosition();
    EXPECT_FLOAT_EQ(box.GetPanel()->rect().anchoredPosition.y, 585.0f);
    EXPECT_LT(normal, 585.0f);

    // Reachable from the keyboard: the focus moves onto a button and Enter presses it.
    m_driver.PressKey(platform::Key::Tab);
    m_driver.PressKey(platform::Key::Enter);
    Frames(1);
    // One press of each button came from the taps above, so Enter brings the sum to 3 whichever
    // button the focus has reached.
    EXPECT_EQ(yes + no, 3);
}

TEST_F(MessagesTest, TutorialBoxShowsOneTextPerTapAndReportsTheEnd) {
    auto& box = Make<UI_TutorialMessage>("Tutorial", UI_TutorialMessage::Build);
    box.node().SetActive(false);
    int ended = 0;
    box.m_OnEndShow.AddListener([&] { ++ended; });

    box.Show();  // nothing queued: nothing shown
    EXPECT_FALSE(box.node().activeSelf());

    box.AddText(std::vector<std::string>{"一つ目", "二つ目"});
    box.AddText("三つ目");
    box.Show();
    EXPECT_TRUE(box.node().activeSelf());
    EXPECT_EQ(box.GetText()->text(), "一つ目");
    // Show takes the text it displays out of the queue: of the three added, two are left.
    EXPECT_EQ(box.m_strList.size(), 2u);

    ASSERT_TRUE(m_driver.Tap("Canvas/Tutorial/SafeArea/Box"));
    EXPECT_EQ(box.GetText()->text(), "二つ目");
    EXPECT_EQ(Played("select"), 1);

    // Enter reads on too (the box has the focus).
    m_driver.PressKey(platform::Key::Enter);
    Frames(1);
    EXPECT_EQ(box.GetText()->text(), "三つ目");

    // A tap beside the box does nothing.
    m_driver.TapAt({10.0f, 10.0f});
    Frames(2);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(box.node().activeSelf());

    // The last text is on display and the queue is empty, so this click ends the box: it hides the
    // node, fires the end event once and plays the cancel sound.
    box.ClickMe();
    EXPECT_FALSE(box.node().activeSelf());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Played("cancel"), 1);
    EXPECT_TRUE(box.m_strList.empty());
}

TEST_F(MessagesTest, SingleTextWidgets) {
    auto& explain = Make<UI_Explain>("Explain", UI_Explain::Build);
    explain.SetOneText("宣言してください");
    explain.SetOneText("ナポレオンの宣言枚数：13枚");
    EXPECT_EQ(explain.GetText()->text(), "ナポレオンの宣言枚数：13枚");
    // The second text replaces the first instead of joining a queue, so the list holds one entry
    // and the index stays at 0.
    EXPECT_EQ(explain.m_strList, std::vector<std::string>{"ナポレオンの宣言枚数：13枚"});
    EXPECT_EQ(explain.m_nIndex, 0);

    auto& result = Make<UI_GameResult>("Result", UI_GameResult::Build);
    result.SetText("ナポレオン軍の\n勝利");
    EXPECT_EQ(TextOf(result, "SafeArea/Text"), "ナポレオン軍の\n勝利");

    auto& banner = Make<UI_ShowNetworkSettings>("Banner", UI_ShowNetworkSettings::Build);
    banner.SetText("「よろめき」が無効");
    EXPECT_EQ(TextOf(banner, "SafeArea/Text"), "「よろめき」が無効");
}

}  // namespace
