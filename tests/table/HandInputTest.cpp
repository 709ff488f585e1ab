/*
 * Tests the hand widget by itself: three rows of five card slots, addressed by a flat index or by
 * column and row. SetCards decides which rows and slots show, while the face state, the tint and
 * the hint frames are set by separate calls on the same slots. Taps go through the driver by node
 * path and come back through m_ClickCardEvent as column and row.
 */
#include <utility>
#include <vector>

#include "platform/ui/Button.h"
#include "table/TableWidgetFixture.h"
#include "table/UI_Input.h"
#include "table/UI_InputCard.h"
#include "table/UI_InputRow.h"

namespace {

using E_STATE = UI_Card::E_STATE;

class HandInputTest : public TableWidgetFixture {
protected:
    void SetUp() override {
        TableWidgetFixture::SetUp();
        // The fixture builds the widget on a canvas, and Init then fills the rows with slots, so
        // it has to run before any slot is used.
        m_pInput = &Make<UI_Input>("Hand", UI_Input::Build);
        m_pInput->Init();
    }
    UI_Input& Hand() { return *m_pInput; }
    // Rows and slots are asked for their own switch, not that of their parents, so the two levels
    // are checked separately.
    bool RowShown(int r) const { return m_pInput->m_arUI_InputRow[r]->node().activeSelf(); }
    bool SlotShown(int i) const { return m_pInput->GetInputCard(i)->node().activeSelf(); }

    UI_Input* m_pInput = nullptr;
};

// Card ids 0 to n - 1, or an empty hand for 0.
std::vector<int32_t> Cards(int n) {
    std::vector<int32_t> list;
    for (int i = 0; i < n; ++i) {
        list.push_back(i);
    }
    return list;
}

TEST_F(HandInputTest, InitMakesFifteenNamedSlotsPlacedAlongEachRow) {
    for (int r = 0; r < UI_Input::ROW_NUMBER; ++r) {
        UI_InputRow& row = *Hand().m_arUI_InputRow[r];
        ASSERT_EQ(row.m_listUI_InputCard.size(), 5u);
        for (int k = 0; k < 5; ++k) {
            UI_InputCard& card = *row.m_listUI_InputCard[k];
            EXPECT_EQ(card.nIndex, k);
            // The first slot has no number, so slot 8 is reached as Row1/Button3. The tap paths
            // below rely on these names.
            EXPECT_EQ(card.node().name(),
                      k == 0 ? std::string("Button") : "Button" + std::to_string(k));
            EXPECT_FLOAT_EQ(card.rect().anchoredPosition.x, 53.0f + 107.5f * k);
            EXPECT_EQ(card.m_strFrontSpriteName, "z01");
            EXPECT_EQ(card.m_strBackSpriteName, "z01");
        }
    }
    // Index = row * 5 + column, so column 3 in row 1 is slot 8.
    EXPECT_EQ(Hand().GetInputCard(8), Hand().GetInputCard(3, 1));
    EXPECT_EQ(UI_Input::GetIndex(3, 1), 8);
    // One past the last slot. The call logs an error and returns null, so a caller with an
    // unchecked index has to test the result.
    EXPECT_EQ(Hand().GetInputCard(15), nullptr);
    EXPECT_TRUE(m_log.HasError("15は不正"));
}

TEST_F(HandInputTest, SetCardsShowsRowsAndSlotsForTheCount) {
    // The counts sit on the edges where a new row opens: 5 cards fill one row and 6 need two,
    // while 0 shows none.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {5, 1},  {6, 2},
                                         {10, 2}, {11, 3}, {13, 3}, {15, 3}};
    for (const auto& [count, rows] : cases) {
        EXPECT_EQ(UI_Input::CalcRow(count), rows) << count;
        EXPECT_EQ(Hand().SetCards(Cards(count)), rows) << count;
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(RowShown(r), r < rows) << count << " row " << r;
        }
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ(SlotShown(i), i < count) << count << " slot " << i;
        }
    }
    // Both names fit thirteen cards to a suit: 24 = 13 + 11 is the twelfth card of the second suit
    // and 41 = 39 + 2 the third of the fourth. The short hand also follows a full one of 15.
    Hand().SetCards({24, 41});
    EXPECT_EQ(Hand().GetInputCard(0)->m_strFrontSpriteName, "h12");
    EXPECT_EQ(Hand().GetInputCard(1)->m_strFrontSpriteName, "c03");
}

TEST_F(HandInputTest, SlotInBackKeepsShowingTheBackUntilTurned) {
    // The state belongs to the slot and not to the card, so a new hand changes the front sprite
    // without turning the slot over.
    Hand().SetCardsState(E_STATE::BACK);
    Hand().SetCards({24});
    EXPECT_EQ(Hand().GetInputCard(0)->GetShownSpriteName(), "z01");
    Hand().SetCardsState(E_STATE::FRONT);
    EXPECT_EQ(Hand().GetInputCard(0)->GetShownSpriteName(), "h12");
}

TEST_F(HandInputTest, TapReachesTheListenerAsColumnAndRowOnlyWhenTheButtonWorks) {
    Hand().SetCards(Cards(13));
    std::vector<std::pair<int, int>> taps;
    Hand().m_ClickCardEvent.RemoveAllListeners();
    Hand().m_ClickCardEvent.AddListener(
        [&](int32_t col, int32_t row) { taps.emplace_back(col, row); });
    Frames(1);
    ASSERT_TRUE(m_driver.Tap("Canvas/Hand/Row1/Button3"));
    EXPECT_EQ(taps, (std::vector<std::pair<int, int>>{{3, 1}}));

    // A slot can be made deaf in two ways, by its own ButtonActive or by its Button component. Tap
    // still returns true in both cases, only the listener hears nothing.
    Hand().GetInputCard(8)->ButtonActive(false);
    ASSERT_TRUE(m_driver.Tap("Canvas/Hand/Row1/Button3"));
    Hand().GetInputCard(0)->GetComponent<platform::Button>()->SetInteractable(false);
    ASSERT_TRUE(m_driver.Tap("Canvas/Hand/Row0/Button"));
    EXPECT_EQ(taps.size(), 1u);

    // Thirteen cards fill slots 10 to 12 of the third row, so Button2 is the last one shown there.
    ASSERT_TRUE(m_driver.Tap("Canvas/Hand/Row2/Button2"));
    EXPECT_EQ(taps.back(), (std::pair<int, int>{2, 2}));
    // Hidden slots receive nothing.
    EXPECT_FALSE(m_driver.Tap("Canvas/Hand/Row2/Button4"));
}

TEST_F(HandInputTest, AllFrontCountsHiddenSlotsAndWaitsForTurnOvers) {
    Hand().SetCardsState(E_STATE::FRONT);
    Hand().SetCards(Cards(10));
    EXPECT_TRUE(Hand().IsFrontAllCards());
    // With ten cards slot 12 is hidden, yet its turning still counts. It began face up and so ends
    // face down.
    Hand().GetInputCard(12)->SetState(E_STATE::TURNING);
    EXPECT_FALSE(Hand().IsFrontAllCards());
    Hand().SetCards(Cards(13));
    Frames(60);
    EXPECT_FALSE(Hand().IsFrontAllCards());  // slot 12 ended face down
    EXPECT_TRUE(Hand().GetInputCard(12)->IsBack());
}

TEST_F(HandInputTest, HintFramesOnlyTheGivenSlotsKeepsTheTintAndANewHandClearsIt) {
    Hand().SetCards(Cards(13));
    Hand().SetCardsColor({0.5f, 0.5f, 0.5f, 1.0f});
    Hand().ShowHint({2, 7, 12});
    EXPECT_EQ(Hand().HintIndices(), (std::vector<int32_t>{2, 7, 12}));
    EXPECT_TRUE(m_pInput->node().Find("Row1/Button2/Hint")->activeInHierarchy());
    EXPECT_EQ(Hand().GetInputCard(7)->GetColor(), (platform::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // The frame catches no tap: the slot under it still answers.
    int taps = 0;
    Hand().m_ClickCardEvent.AddListener([&](int32_t, int32_t) { ++taps; });
    ASSERT_TRUE(m_driver.Tap("Canvas/Hand/Row1/Button2"));
    EXPECT_EQ(taps, 1);

    // A new hint replaces the old frames instead of adding to them.
    Hand().ShowHint({4});
    EXPECT_EQ(Hand().HintIndices(), std::vector<int32_t>{4});
    Hand().SetCards(Cards(12));
    EXPECT_TRUE(Hand().HintIndices().empty());
}

TEST_F(HandInputTest, LayoutsMoveTheRows) {
    // The view layout packs the rows 90 apart, at 10, 100 and 190. The select layout spreads them
    // to 80, 240 and 400.
    Hand().ForceViewPosition();
    for (int r = 0; r < 3; ++r) {
        EXPECT_FLOAT_EQ(Hand().m_arUI_InputRow[r]->rect().anchoredPosition.y, 10.0f + 90.0f * r);
    }
    Hand().ForceSelectPosition();
    for (int r = 0; r < 3; ++r) {
        EXPECT_FLOAT_EQ(Hand().m_arUI_InputRow[r]->rect().anchoredPosition.y, 80.0f + 160.0f * r);
    }
    Hand().SetCardsColor({0.5f, 0.5f, 0.5f, 0.5f});
    // The colour reaches slot 14 although no hand has been set.
    EXPECT_FLOAT_EQ(Hand().GetInputCard(14)->m_fAlpha, 0.5f);
}

}  // namespace
