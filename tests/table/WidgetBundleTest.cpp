/*
 * Loads the real main scene and checks the bundle through which the table's widgets are reached.
 * SetUp registers and loads the scene, steps a frame and takes the UIs component from the canvas;
 * tests then call its group operations and inspect the widgets one by one. Visible effects are
 * read from named child nodes, because the state in question sits in parts below the widget. Error
 * logs are compared as exact lists, so an unexpected message fails a test too.
 */
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "table/MainScene.h"
#include "table/TableWidgetFixture.h"
#include "table/UI_CenterInfo.h"
#include "table/UI_Dealing.h"
#include "table/UI_Declare.h"
#include "table/UI_DropCards.h"
#include "table/UI_Explain.h"
#include "table/UI_FieldCards.h"
#include "table/UI_GameResult.h"
#include "table/UI_InfoBase.h"
#include "table/UI_Input.h"
#include "table/UI_Menu.h"
#include "table/UI_MyInfo.h"
#include "table/UI_OK_Button.h"
#include "table/UI_OtherInfo.h"
#include "table/UI_OtherInfos.h"
#include "table/UI_RestCards.h"
#include "table/UI_SelectAdjutantCard.h"
#include "table/UI_ShowAdjutantCard.h"
#include "table/UI_ShowNetworkSettings.h"
#include "table/UI_ShowWinCard.h"
#include "table/UI_TutorialMessage.h"
#include "table/UIs.h"

namespace {

class WidgetBundleTest : public TableWidgetFixture {
protected:
    void SetUp() override {
        TableWidgetFixture::SetUp();
        MainScene::Register(m_driver.engine());
        m_driver.LoadScene(MainScene::SCENE_NAME);
        Frames(1);
        platform::Node* canvas = m_driver.Find(MainScene::CANVAS_NAME);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use m_pUIs
        // without checking it.
        ASSERT_NE(canvas, nullptr);
        m_pUIs = canvas->GetComponent<UIs>();
        ASSERT_NE(m_pUIs, nullptr);
    }

    // The 18 members in bundle order.
    std::vector<platform::Component*> Members() const {
        const UIs& u = *m_pUIs;
        return {u.m_UI_Dealing,
                u.m_UI_RestCards,
                u.m_UI_DropCards,
                u.m_UI_Input,
                u.m_UI_FieldCards,
                u.m_UI_MyInfo,
                u.m_UI_OtherInfos,
                u.m_UI_Explain,
                u.m_UI_Declare,
                u.m_UI_SelectAdjutantCard,
                u.m_UI_OK_Button,
                u.m_UI_CenterInfo,
                u.m_UI_Menu,
                u.m_UI_ShowAdjutantCard,
                u.m_UI_GameResult,
                u.m_UI_TutorialMessage,
                u.m_UI_ShowNetworkSettings,
                u.m_UI_ShowWinCard};
    }

    // A named part of a widget (first in tree order, hidden ones included).
    template <class T>
    static T* Part(const platform::Component& widget, const std::string& name) {
        // The argument true takes in inactive children, so a part can be read while it or its
        // widget is hidden.
        for (T* part : widget.node().GetComponentsInChildren<T>(true)) {
            if (part->node().name() == name) {
                return part;
            }
        }
        return nullptr;
    }
    // Returns -1 when there is no such image. No expected fill has that value, so a missing gauge
    // cannot pass for an empty one.
    static float Gauge(const platform::Component& widget) {
        const platform::Image* time = Part<platform::Image>(widget, "Time");
        return time != nullptr ? time->fill.amount : -1.0f;
    }

    UIs* m_pUIs = nullptr;
};

TEST_F(WidgetBundleTest, ActivateAllSwitchesEveryMember) {
    const auto members = Members();
    ASSERT_EQ(members.size(), 18u);
    // Checks the pointers in a loop of their own, before the bundle and the loops below go through
    // them.
    for (platform::Component* member : members) {
        ASSERT_NE(member, nullptr);
    }
    m_pUIs->ActivateAll(true);
    for (platform::Component* member : members) {
        EXPECT_TRUE(member->node().activeSelf()) << member->node().name();
    }
    // Switches on first and off afterwards, so that a member's state after loading cannot satisfy
    // both checks by chance.
    Frames(1);
    m_pUIs->ActivateAll(false);
    for (platform::Component* member : members) {
        EXPECT_FALSE(member->node().activeSelf()) << member->node().name();
    }
}

// Position 0 is the user's panel, and positions 1 to 4 are the other panels shifted by one:
// position 3 is the one with enum value 2. Anything outside 0 to 4 gives a null pointer and one
// logged error.
TEST_F(WidgetBundleTest, GetInfoMapsDisplayPositionsToPanels) {
    EXPECT_EQ(m_pUIs->GetInfo(0), m_pUIs->m_UI_MyInfo);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(m_pUIs->GetInfo(i), m_pUIs->m_UI_OtherInfos->GetOtherInfo(
                                          static_cast<UI_OtherInfos::E_OTHER_INFO>(i - 1)))
            << i;
    }
    // Checked before the bad positions are tried, so the list further down holds just their two
    // messages.
    EXPECT_TRUE(m_log.Errors().empty());
    EXPECT_EQ(m_pUIs->GetInfo(5), nullptr);
    EXPECT_EQ(m_pUIs->GetInfo(-1), nullptr);
    EXPECT_EQ(m_log.Errors(), (std::vector<std::string>{"5は不正", "-1は不正"}));
}

TEST_F(WidgetBundleTest, DeclarationsGoWhileNamesStay) {
    m_pUIs->ActivateAll(true);
    for (int i = 0; i < 5; ++i) {
        m_pUIs->GetInfo(i)->SetName(true, "名前");
        m_pUIs->GetInfo(i)->SetDeclare(true, "パス");
    }
    // Takes the declarations away as a group and must leave the names, which were switched on
    // together with them, in place.
    m_pUIs->DeactiveAllInfoDeclare();
    for (int i = 0; i < 5; ++i) {
        const UI_InfoBase& info = *m_pUIs->GetInfo(i);
        ASSERT_NE(Part<platform::Text>(info, "Name"), nullptr);
        EXPECT_TRUE(Part<platform::Text>(info, "Name")->node().activeSelf()) << i;
        EXPECT_FALSE(Part<platform::Text>(info, "Declare")->node().activeSelf()) << i;
    }
    m_pUIs->SetAllInfoBaseColor(UI_InfoBase::HIGHLIGHT_COLOR);
    EXPECT_TRUE(m_log.Errors().empty());
}

// Seven gauges are the five panels and the two pickers. The pickers are filled first and hidden
// afterwards, so the reset has to reach widgets that are switched off at that moment.
TEST_F(WidgetBundleTest, ResetAllTimeRateEmptiesTheSevenGaugesEvenOnHiddenPickers) {
    m_pUIs->ActivateAll(true);
    Frames(1);
    for (int i = 0; i < 5; ++i) {
        m_pUIs->GetInfo(i)->SetTimeRate(1.0f);
    }
    m_pUIs->m_UI_Declare->SetTimeRate(1.0f);
    m_pUIs->m_UI_SelectAdjutantCard->SetTimeRate(1.0f);
    m_pUIs->m_UI_Declare->node().SetActive(false);
    m_pUIs->m_UI_SelectAdjutantCard->node().SetActive(false);
    // Makes sure that hiding alone did not empty the gauge; otherwise the zero below would prove
    // nothing about the reset.
    ASSERT_FLOAT_EQ(Gauge(*m_pUIs->m_UI_Declare), 1.0f);

    m_pUIs->ResetAllTimeRate();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(Gauge(*m_pUIs->GetInfo(i)), 0.0f) << i;
    }
    EXPECT_FLOAT_EQ(Gauge(*m_pUIs->m_UI_Declare), 0.0f);
    EXPECT_FLOAT_EQ(Gauge(*m_pUIs->m_UI_SelectAdjutantCard), 0.0f);
}

}  // namespace
