/*
 * Tests the rule settings, which consist of a list of rows changed by tapping and an editor that
 * puts five winning cards in order of strength. A tap in the list changes the rule held by User()
 * and refreshes the label together with its markers. In the editor each row has an order from 0 to
 * 4, its label shows the order plus two, and the stored strength is the order plus one. Orders are
 * written to User() only on going back, and only if IsCorrect accepts them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ScreenFixture.h"
#include "platform/ui/Image.h"
#include "save/SaveUtility.h"
#include "screens/RuleConfigControl.h"
#include "screens/UI_ChangeStrength.h"
#include "screens/UI_ChangeStrengthItem.h"
#include "screens/UI_RuleConfig.h"

namespace {

using E_HTW = NapoleonRule::E_HOW_TO_WIN;
using E_SAME_2 = NapoleonRule::E_SAME_2;
// Ends in a slash because row names are appended to it. kEditor has none, as the panel itself is
// looked up by that path.
constexpr const char* kList = "Canvas/UI_RuleConfig/SafeArea/Panel/Scroll/Panel/";
constexpr const char* kEditor = "Canvas/UI_RuleConfig/SafeArea/PanelChangeStrength";

class RuleConfigScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        Open("RuleConfig");
        control = driver.GetComponent<RuleConfigControl>("Canvas");
        ui = driver.GetComponent<UI_RuleConfig>("Canvas/UI_RuleConfig");
        ASSERT_NE(control, nullptr);
        editor = ui->m_UI_ChangeStrength;
        // Drops what opening the scene may have sent, so the tests count only their own events.
        m_Events.clear();
    }
    std::string Label(const std::string& row) { return TextAt(kList + row + "/Text"); }
    bool Tap(const std::string& row) { return driver.Tap(kList + row); }
    // Looks a row up by its kind and not by its slot, so the same call still finds it after the
    // rows have moved.
    UI_ChangeStrengthItem* Item(E_HTW kind) { return editor->FindItem(kind); }
    std::string ItemLabel(E_HTW kind) { return TextAt(Item(kind)->node().Path() + "/Text"); }

    RuleConfigControl* control = nullptr;
    UI_RuleConfig* ui = nullptr;
    UI_ChangeStrength* editor = nullptr;
};

TEST_F(RuleConfigScreenTest, StartShowsTheRuleListWithTheStoredRules) {
    EXPECT_FALSE(VariableManager::instance().m_bMainMenu);
    EXPECT_TRUE(driver.IsActive("Canvas/UI_RuleConfig/SafeArea/Panel"));
    EXPECT_FALSE(driver.IsActive(kEditor));
    EXPECT_EQ(Label("LeastDeclare"), "最小宣言枚数 <size=40>13枚</size>");
    // The grey word is the choice not in force, so this rule starts switched off and its marker is
    // shown below, while Joker and Same 2 are in use and unmarked.
    EXPECT_EQ(Label("Yoromeki"), "よろめき <size=40><color=grey>あり</color>/なし</size>");
    EXPECT_EQ(Label("UseJoker"), "Joker <size=40>あり/<color=grey>なし</color></size>");
    EXPECT_EQ(Label("RequireJoker"), "Joker請求 <size=40><color=grey>あり</color>/なし</size>");
    EXPECT_EQ(Label("UseSame2"), "セイム2 <size=40>1巡目から有効</size>");
    EXPECT_EQ(Label("DeclareAllPass"), "宣言 <size=40>全員がパス時に配り直し</size>");
    EXPECT_TRUE(ui->m_InvalidYoromeki->activeSelf());
    EXPECT_FALSE(ui->m_InvalidJoker->activeSelf());
    EXPECT_FALSE(ui->m_InvalidSame2->activeSelf());
}

TEST_F(RuleConfigScreenTest, LeastDeclarationCyclesBackAfterThreeTaps) {
    // Starting at 13, the first tap wraps to 11, and two more lead back to 13.
    const char* labels[] = {"最小宣言枚数 <size=40>11枚</size>",
                            "最小宣言枚数 <size=40>12枚</size>",
                            "最小宣言枚数 <size=40>13枚</size>"};
    for (const char* label : labels) {
        ASSERT_TRUE(Tap("LeastDeclare"));
        EXPECT_EQ(Label("LeastDeclare"), label);
    }
    EXPECT_EQ(User().USE_LEAST_DECLARE_CARD_NUMBER(), 13);
    EXPECT_EQ(m_Events.size(), 3u);
    EXPECT_EQ(m_Events[0].name, "RuleConfigControl_ClickLeastDeclare");
}

TEST_F(RuleConfigScreenTest, SameTwoCyclesAndStrikesItsRowWhenOff) {
    ASSERT_TRUE(Tap("UseSame2"));
    EXPECT_EQ(Label("UseSame2"), "セイム2 <size=40>2巡目から有効</size>");
    ASSERT_TRUE(Tap("UseSame2"));
    EXPECT_EQ(Label("UseSame2"), "セイム2 <size=40>無効</size>");
    // The third choice switches the rule off altogether, and that is what brings up the marker;
    // the next tap returns to the first choice and hides it.
    EXPECT_EQ(User().USE_SAME_2(), E_SAME_2::NONE);
    EXPECT_TRUE(ui->m_InvalidSame2->activeSelf());
    ASSERT_TRUE(Tap("UseSame2"));
    EXPECT_EQ(Label("UseSame2"), "セイム2 <size=40>1巡目から有効</size>");
    EXPECT_FALSE(ui->m_InvalidSame2->activeSelf());
}

TEST_F(RuleConfigScreenTest, TogglesRelabelTintAndReport) {
    ASSERT_TRUE(Tap("UseJoker"));
    EXPECT_EQ(Label("UseJoker"), "Joker <size=40><color=grey>あり</color>/なし</size>");
    // Switching the Joker off also greys the row of the rule that depends on it.
    auto* request = driver.GetComponent<platform::Image>(std::string(kList) + "RequireJoker");
    EXPECT_EQ(request->color, (platform::Color{0.8f, 0.8f, 0.8f, 1}));
    EXPECT_TRUE(ui->m_InvalidJoker->activeSelf());
    ASSERT_TRUE(Tap("RequireJoker"));  // still switchable while the Joker is out
    EXPECT_TRUE(User().USE_REQUIRE_JOKER());
    ASSERT_TRUE(Tap("Yoromeki"));
    EXPECT_EQ(Label("Yoromeki"), "よろめき <size=40>あり/<color=grey>なし</color></size>");
    EXPECT_FALSE(ui->m_InvalidYoromeki->activeSelf());
    ASSERT_TRUE(Tap("DeclareAllPass"));
    EXPECT_EQ(Label("DeclareAllPass"), "宣言 <size=40>最初のプレイヤーは必須</size>");
    // Four different rows were tapped, and each reports under its own name in the order of the
    // taps.
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{
                  "RuleConfigControl_ClickUseJoker", "RuleConfigControl_ClickRequireJoker",
                  "RuleConfigControl_ClickYoromeki", "RuleConfigControl_ClickDeclareAllPass"}));
}

TEST_F(RuleConfigScreenTest, InvalidValuesGiveAnEmptyLabelAndAnErrorLine) {
    // NUM is the number of choices and not one of them, so it gets an empty label and a line in
    // the error log.
    EXPECT_EQ(UI_RuleConfig::LabelUseSame2(E_SAME_2::NUM), "");
    EXPECT_TRUE(m_Log.HasError("NUMは無効"));
    EXPECT_EQ(UI_RuleConfig::LabelDeclareAllPass(NapoleonRule::E_DECLARE_ALL_PASS::NUM), "");
}

TEST_F(RuleConfigScreenTest, DraggingSlotZeroToSlotThreeMovesTheRowsBetweenUp) {
    ASSERT_TRUE(Tap("ChangeStrength"));
    // This event carries its class name in brackets, unlike the others of this screen.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"[RuleConfigControl] ClickChangeStrength"});
    EXPECT_TRUE(driver.IsActive(kEditor));
    EXPECT_EQ(ItemLabel(E_HTW::ALMIGHTY), "2." + NapoleonRule::GetHowtoWin2(E_HTW::ALMIGHTY));
    EXPECT_EQ(ItemLabel(E_HTW::JOKER), "3." + NapoleonRule::GetHowtoWin2(E_HTW::JOKER));

    const auto from = driver.ScreenCenter(Item(E_HTW::ALMIGHTY)->node().Path());
    // BACK_JACK occupies slot 3 at the start, so its centre serves as the drop point.
    const auto to = driver.ScreenCenter(Item(E_HTW::BACK_JACK)->node().Path());
    driver.Drag(*from, *to, 6);
    driver.StepFrames(1);
    // The dragged row goes from 0 to 3, the three rows it passes each move up by one, and SAME_2
    // in slot 4 stays put.
    EXPECT_EQ(Item(E_HTW::ALMIGHTY)->order, 3);
    EXPECT_EQ(Item(E_HTW::JOKER)->order, 0);
    EXPECT_EQ(Item(E_HTW::FRONT_JACK)->order, 1);
    EXPECT_EQ(Item(E_HTW::BACK_JACK)->order, 2);
    EXPECT_EQ(Item(E_HTW::SAME_2)->order, 4);
    EXPECT_EQ(ItemLabel(E_HTW::JOKER), "2." + NapoleonRule::GetHowtoWin2(E_HTW::JOKER));
    EXPECT_EQ(ItemLabel(E_HTW::FRONT_JACK), "3." + NapoleonRule::GetHowtoWin2(E_HTW::FRONT_JACK));
    EXPECT_EQ(ItemLabel(E_HTW::BACK_JACK), "4." + NapoleonRule::GetHowtoWin2(E_HTW::BACK_JACK));
    EXPECT_EQ(ItemLabel(E_HTW::ALMIGHTY), "5." + NapoleonRule::GetHowtoWin2(E_HTW::ALMIGHTY));
    EXPECT_FALSE(editor->IsDraggingItem());

    // The order changes at once but the position follows gradually, so time has to pass before the
    // two are compared.
    driver.StepSeconds(2.0);  // every row glides into its slot
    for (UI_ChangeStrengthItem* item : editor->items) {
        EXPECT_FALSE(item->moving);
        EXPECT_FLOAT_EQ(item->rect().anchoredPosition.y, editor->GetOrderY(item->order));
    }
    ASSERT_TRUE(driver.Tap(std::string(kEditor) + "/Back"));
    EXPECT_TRUE(driver.IsActive("Canvas/UI_RuleConfig/SafeArea/Panel"));
    // The strengths are the orders plus one: ALMIGHTY in slot 3 is stored as 4, and JOKER in slot
    // 0 as 1.
    EXPECT_EQ(User().GetStrength(E_HTW::ALMIGHTY), 4);
    EXPECT_EQ(User().GetStrength(E_HTW::JOKER), 1);
    EXPECT_EQ(User().GetStrength(E_HTW::FRONT_JACK), 2);
    EXPECT_EQ(User().GetStrength(E_HTW::BACK_JACK), 3);
    EXPECT_EQ(User().GetStrength(E_HTW::SAME_2), 5);
}

TEST_F(RuleConfigScreenTest, OnlyOneRowIsDraggedAtATime) {
    control->ClickChangeStrength();
    driver.StepFrames(1);
    platform::PointerEventData data;
    // The handlers are called directly, because this allows a second drag to begin while the first
    // is still going on. The second row must neither replace draggingItem nor mark itself as
    // dragged.
    Item(E_HTW::JOKER)->OnBeginDrag(data);
    Item(E_HTW::SAME_2)->OnBeginDrag(data);
    EXPECT_EQ(editor->draggingItem, Item(E_HTW::JOKER));
    EXPECT_FALSE(Item(E_HTW::SAME_2)->dragging);
    Item(E_HTW::JOKER)->OnEndDrag(data);
    EXPECT_FALSE(editor->IsDraggingItem());
}

TEST_F(RuleConfigScreenTest, KeyboardGrabsAndMovesTheFocusedRow) {
    control->ClickChangeStrength();
    driver.StepFrames(1);
    UI_ChangeStrengthItem* same2 = Item(E_HTW::SAME_2);
    same2->Focus();
    // Submitting the focused row grabs it; from then on the arrow keys move the row itself.
    same2->Submit();
    EXPECT_TRUE(same2->IsGrabbed());
    // Each key press gets a frame of its own, so the row moves from slot 4 to 3 and then to 2.
    // FRONT_JACK and BACK_JACK each drop by one slot to make room.
    driver.PressKey(platform::Key::Up);
    driver.StepFrames(1);
    driver.PressKey(platform::Key::Up);
    driver.StepFrames(1);
    EXPECT_EQ(same2->order, 2);
    EXPECT_EQ(Item(E_HTW::FRONT_JACK)->order, 3);
    EXPECT_EQ(Item(E_HTW::BACK_JACK)->order, 4);
    EXPECT_EQ(ItemLabel(E_HTW::SAME_2), "4." + NapoleonRule::GetHowtoWin2(E_HTW::SAME_2));
    driver.PressKey(platform::Key::Enter);
    driver.StepFrames(1);
    EXPECT_FALSE(same2->IsGrabbed());
    EXPECT_TRUE(editor->IsCorrect());
    control->ClickBack();
    std::vector<int> ranks;
    for (E_HTW way :
         {E_HTW::ALMIGHTY, E_HTW::JOKER, E_HTW::FRONT_JACK, E_HTW::BACK_JACK, E_HTW::SAME_2}) {
        ranks.push_back(User().GetStrength(way));
    }
    // The list follows the kinds as named above, not the slots: SAME_2, now in slot 2, has
    // strength 3, and the two jacks behind it have 4 and 5.
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 4, 5, 3}));
}

TEST_F(RuleConfigScreenTest, SlotMappingAndConsistency) {
    for (int k = 0; k < 5; ++k) {
        // GetOrder must undo GetOrderY for all five slots, or a row that has come to rest would
        // count as being in another slot.
        EXPECT_EQ(editor->GetOrder(editor->GetOrderY(k)), k);
    }
    // A position far below the list is held to the last slot, so a row dropped there still gets a
    // valid order.
    EXPECT_EQ(editor->GetOrder(-10000.0f), 4);
    EXPECT_TRUE(editor->IsCorrect());
    // Two rows now share slot 0, which leaves slot 1 empty, and the orders no longer give a
    // ranking.
    Item(E_HTW::JOKER)->order = Item(E_HTW::ALMIGHTY)->order;
    EXPECT_FALSE(editor->IsCorrect());
    // If going back did store the orders, JOKER in slot 0 would get strength 1, so a 2 that is
    // still there proves nothing was written.
    User().SetStrength(E_HTW::JOKER, 2);
    control->ClickBack();  // not stored
    EXPECT_EQ(User().GetStrength(E_HTW::JOKER), 2);
}

TEST_F(RuleConfigScreenTest, DefaultThenLeavingWritesTheDefaultRules) {
    // Moves several rules away from their defaults first, since otherwise the Default button could
    // do nothing and the test would still pass.
    User().SetUSE_YOROMEKI(true);
    User().SetUSE_LEAST_DECLARE_CARD_NUMBER(11);
    User().SetStrength(E_HTW::ALMIGHTY, 5);
    User().SetStrength(E_HTW::SAME_2, 1);
    ASSERT_TRUE(Tap("Default"));
    ASSERT_TRUE(driver.Tap(Screens::PATH_RETURN));
    driver.StepFrames(1);
    EXPECT_EQ(Scene(), "Menu");
    // The defaults passed to these reads differ from the expected values, so the test fails if
    // leaving the screen did not write the keys.
    EXPECT_FALSE(SaveUtility::GetBool("SD_User::USE_YOROMEKI", true));
    EXPECT_EQ(SaveUtility::GetInt("SD_User::USE_LEAST_DECLARE_CARD_NUMBER", 0), 13);
    EXPECT_EQ(SaveUtility::GetInt("SD_User::STRENGTH_OF_ALMIGHTY", 0), 1);
    EXPECT_EQ(SaveUtility::GetInt("SD_User::STRENGTH_OF_SAME_2", 0), 5);
    EXPECT_EQ(m_Events.front().name, "RuleConfigControl_ClickDefault");
}

}  // namespace
