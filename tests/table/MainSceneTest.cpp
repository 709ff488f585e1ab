/*
 * Loads the whole table scene into a headless engine and checks what stands in it: the widgets on
 * the canvas, the bundle that points at them, the seat and phase nodes, and the places of the info
 * panels. The fixture sets the rules and registers the scene first, a test then calls Load, and
 * after that it reaches the widgets through the bundle on the canvas node. The phase builder hook
 * is set through a static call, so it has to be in place before Load and is taken out again at
 * teardown.
 */
#include <set>
#include <string>

#include "platform/engine/HeadlessDriver.h"
#include "platform/ui/Selectable.h"
#include "rules/NapoleonRule.h"
#include "table/MainScene.h"
#include "table/TableWidgetFixture.h"
#include "table/UI_Declare.h"
#include "table/UI_InfoBase.h"
#include "table/UI_MyInfo.h"
#include "table/UI_OtherInfos.h"
#include "table/UIs.h"

namespace {

class MainSceneTest : public TableWidgetFixture {
protected:
    void SetUp() override {
        NapoleonRule::DefaultRule();
        TableWidgetFixture::SetUp();
        MainScene::Register(m_driver.engine());
    }
    void TearDown() override {
        // The builder is not held by the fixture. One left set would run at the next test's load
        // and write to captured locals of a test that has ended.
        MainScene::SetPhaseBuilder(nullptr);
        TableWidgetFixture::TearDown();
    }
    UIs& Bundle() {
        UIs* uis = m_driver.GetComponent<UIs>("Canvas");
        EXPECT_NE(uis, nullptr);
        return *uis;
    }
    void Load() {
        m_driver.LoadScene(MainScene::SCENE_NAME);
        Frames(1);
    }
};

TEST_F(MainSceneTest, BuildsEveryWidgetAndWiresTheBundle) {
    Load();
    EXPECT_EQ(m_driver.engine().activeSceneName(), "Main");
    UIs& uis = Bundle();
    // Each member sits on its own canvas child, named after it.
    auto check = [&](const char* name, const void* member) {
        const platform::Node* node = m_driver.Find(std::string("Canvas/") + name);
        // A failed ASSERT leaves just this lambda, so one missing widget does not stop the checks
        // of the others.
        ASSERT_NE(node, nullptr) << name;
        ASSERT_NE(member, nullptr) << name;
        bool found = false;
        // Identity is tested by address. Both sides are compared as untyped pointers, so the
        // widget's component base has to lie at the start of the object for a match.
        for (const auto& component : node->components()) {
            found = found || component.get() == member;
        }
        EXPECT_TRUE(found) << name;
    };
    check("UI_Dealing", uis.m_UI_Dealing);
    check("UI_RestCards", uis.m_UI_RestCards);
    check("UI_DropCards", uis.m_UI_DropCards);
    check("UI_Input", uis.m_UI_Input);
    check("UI_FieldCards", uis.m_UI_FieldCards);
    check("UI_MyInfo", uis.m_UI_MyInfo);
    check("UI_OtherInfos", uis.m_UI_OtherInfos);
    check("UI_Explain", uis.m_UI_Explain);
    check("UI_Declare", uis.m_UI_Declare);
    check("UI_SelectAdjutantCard", uis.m_UI_SelectAdjutantCard);
    check("UI_OK_Button", uis.m_UI_OK_Button);
    check("UI_CenterInfo", uis.m_UI_CenterInfo);
    check("UI_Menu", uis.m_UI_Menu);
    check("UI_ShowAdjutantCard", uis.m_UI_ShowAdjutantCard);
    check("UI_GameResult", uis.m_UI_GameResult);
    check("UI_TutorialMessage", uis.m_UI_TutorialMessage);
    check("UI_ShowNetworkSettings", uis.m_UI_ShowNetworkSettings);
    check("UI_ShowWinCard", uis.m_UI_ShowWinCard);

    for (int i = 0; i < MainScene::SEAT_NUM; ++i) {
        EXPECT_TRUE(m_driver.Exists(MainScene::SeatNodeName(i))) << i;
    }
    EXPECT_TRUE(m_driver.Exists("GC_Initialize"));
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(MainSceneTest, ThePhaseBuilderGetsTheBundleSeatsAndPhaseNode) {
    int calls = 0;
    MainScene::SetPhaseBuilder([&](const MainScene::Context& context) {
        ++calls;
        EXPECT_EQ(&context.uis, context.root.Find("Canvas")->GetComponent<UIs>());
        for (int i = 0; i < MainScene::SEAT_NUM; ++i) {
            EXPECT_EQ(context.seats[i]->name(), "P" + std::to_string(i));
            EXPECT_EQ(context.seats[i]->childCount(), 0u);
        }
        EXPECT_EQ(context.phase.name(), "GC_Initialize");
    });
    EXPECT_TRUE(MainScene::HasPhaseBuilder());
    Load();
    // The expectations above sit inside the builder and would pass unseen if it did not run, so
    // the call count is what proves them.
    EXPECT_EQ(calls, 1);
    MainScene::SetPhaseBuilder(nullptr);
    EXPECT_FALSE(MainScene::HasPhaseBuilder());
}

TEST_F(MainSceneTest, MatchStartShowsAndHidesEveryWidgetCleanly) {
    Load();
    UIs& uis = Bundle();
    uis.ActivateAll(true);
    Frames(1);
    uis.ActivateAll(false);
    Frames(1);
    // The panels are switched off once more after the whole bundle is already off; a repeated hide
    // must not log an error.
    for (int i = 0; i < UIs::INFO_NUM; ++i) {
        uis.GetInfo(i)->SetActive(false);
    }
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(MainSceneTest, SeatPanelsAndTheirAnchorsLieApartOnTheCanvas) {
    Load();
    UIs& uis = Bundle();
    uis.ActivateAll(true);
    Frames(1);
    std::set<std::pair<float, float>> points;
    for (int i = 0; i < UIs::INFO_NUM; ++i) {
        const platform::Vector2 p = uis.GetInfo(i)->GetScreenPosition();
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, 540.0f);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 960.0f);
        points.insert({p.x, p.y});
    }
    // The set merges equal points, so five entries mean that no two panels share a position.
    EXPECT_EQ(points.size(), 5u);
    // The user's panel is at the bottom, the others above the middle.
    const float mine = uis.GetInfo(0)->GetScreenPosition().y;
    for (int i = 1; i < UIs::INFO_NUM; ++i) {
        EXPECT_GT(uis.GetInfo(i)->GetScreenPosition().y, 480.0f);
    }
    EXPECT_LT(mine, 480.0f);
    // The top panels are the upper row, left and right.
    const platform::Vector2 leftTop = uis.GetInfo(2)->GetScreenPosition();
    const platform::Vector2 rightTop = uis.GetInfo(3)->GetScreenPosition();
    EXPECT_GT(leftTop.y, uis.GetInfo(1)->GetScreenPosition().y);
    EXPECT_LT(leftTop.x, rightTop.x);
}

TEST_F(MainSceneTest, TheDeclarationPickerIsReachableFromTheKeyboard) {
    Load();
    UIs& uis = Bundle();
    UI_Declare& picker = *uis.m_UI_Declare;
    int passed = 0;
    picker.ClearClickEvents();
    picker.m_ClickPassEvents.AddListener([&] { ++passed; });
    picker.SetDeclare(S_Declare(true, Trump::E_SUIT::SPADE, 20), false);
    picker.node().SetActive(true);
    Frames(1);
    // Only the pass button is left to focus among the picker's controls.
    for (int i = 0; i < 40 && passed == 0; ++i) {
        m_driver.PressKey(platform::Key::Tab);
        Frames(1);
        // Nothing may have the focus after the first Tab, so the pointer is tested before its node
        // is read. The limit of 40 presses turns an unreachable button into a failed count instead
        // of an endless loop.
        if (platform::Selectable::Focused() != nullptr &&
            platform::Selectable::Focused()->node().name() == "PassButton") {
            m_driver.PressKey(platform::Key::Enter);
            Frames(1);
        }
    }
    EXPECT_EQ(passed, 1);
}

}  // namespace
