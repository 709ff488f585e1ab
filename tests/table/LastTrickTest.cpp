/*
 * Loads the table scene and tests the view of the last trick together with the pile area that is
 * pressed on the table. The pile tests make sure that it receives the pointer at every card slot
 * in both layouts and that it notices when a press ends. The view is filled through SetTrick and
 * then read back: cards, names, result line and the frame around the winner.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rules/NapoleonRule.h"
#include "table/MainScene.h"
#include "table/TableWidgetFixture.h"
#include "table/UI_Card.h"
#include "table/UI_FieldCard.h"
#include "table/UI_FieldCards.h"
#include "table/UI_Input.h"
#include "table/UI_LastTrick.h"
#include "table/UI_MyInfo.h"
#include "table/UI_TrickPile.h"
#include "table/UIs.h"

namespace {

// Both paths have to match the node names in the scene, since the accessors below dereference what
// they find without a check.
constexpr const char* kViewPath = "Canvas/UI_LastTrick";
constexpr const char* kPilePath = "Canvas/UI_FieldCards/SafeArea/TrickPile";

class LastTrickTest : public TableWidgetFixture {
protected:
    void SetUp() override {
        NapoleonRule::DefaultRule();
        TableWidgetFixture::SetUp();
        MainScene::Register(m_driver.engine());
        m_driver.LoadScene(MainScene::SCENE_NAME);
        Frames(1);
    }
    UI_LastTrick& View() { return *m_driver.GetComponent<UI_LastTrick>(kViewPath); }
    UI_TrickPile& Pile() { return *m_driver.GetComponent<UI_TrickPile>(kPilePath); }
    UI_FieldCards& Field() { return *m_driver.GetComponent<UIs>("Canvas")->m_UI_FieldCards; }
};

TEST_F(LastTrickTest, TheViewStartsHiddenAndTheBundleStaysAsItWas) {
    // Shows that the view exists, so the next check means hidden and not absent.
    ASSERT_NE(m_driver.Find(kViewPath), nullptr);
    EXPECT_FALSE(m_driver.IsActive(kViewPath));
    // The phases find the view themselves; the match start's show-and-hide leaves it alone.
    UIs& uis = *m_driver.GetComponent<UIs>("Canvas");
    uis.ActivateAll(true);
    Frames(1);
    uis.ActivateAll(false);
    EXPECT_FALSE(m_driver.IsActive(kViewPath));
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(LastTrickTest, EveryTrickSlotIsOnThePileInBothLayouts) {
    ASSERT_TRUE(m_driver.IsActive(kPilePath));
    // The hand and the user's panel, drawn above the pile, as at a turn with ten cards.
    UIs& uis = *m_driver.GetComponent<UIs>("Canvas");
    // SetCards returns the number of rows, two for ten cards, and the panel gets it before the
    // layouts are applied so that it is placed for that hand.
    uis.m_UI_MyInfo->m_nCardLine = uis.m_UI_Input->SetCards({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (bool bView : {false, true}) {
        // The field, the hand and the panel change layout together, as the hand or the panel could
        // otherwise cover the pile in a mix that isn't meant to be tested.
        if (bView) {
            Field().ForceViewPosition();
            uis.m_UI_Input->ForceViewPosition();
            uis.m_UI_MyInfo->ForceViewPosition();
        } else {
            Field().ForceSelectPosition();
            uis.m_UI_Input->ForceSelectPosition();
            uis.m_UI_MyInfo->ForceSelectPosition();
        }
        for (int i = 0; i < UI_FieldCards::FIELD_CARD_NUM; ++i) {
            const auto eSlot = static_cast<UI_FieldCards::E_FIELD_CARD>(i);
            const platform::Vector2 p = Field().GetFieldCard(eSlot)->rect().ScreenCenter();
            // Asks for the component that gets a press at the centre of the card. Anything else
            // lying on top would be returned instead, and its name goes into the failure message.
            platform::Component* hit = m_driver.engine().ReceiverAt(p);
            EXPECT_EQ(hit, &Pile()) << bView << " " << i << " " << (hit ? hit->node().name() : "");
        }
    }
}

TEST_F(LastTrickTest, ThePileIsPressedWhileThePointerIsHeldOnIt) {
    EXPECT_FALSE(Pile().IsPressed());
    ASSERT_TRUE(m_driver.Press(kPilePath));
    Frames(2);
    EXPECT_TRUE(Pile().IsPressed());
    m_driver.Release();
    Frames(1);
    EXPECT_FALSE(Pile().IsPressed());
    // Held down when the area goes away, the press is over.
    ASSERT_TRUE(m_driver.Press(kPilePath));
    Frames(1);
    // Hidden and shown again without a release or a frame in between, so the press has to be
    // dropped by the deactivation itself.
    Field().node().SetActive(false);
    Field().node().SetActive(true);
    EXPECT_FALSE(Pile().IsPressed());
}

TEST_F(LastTrickTest, ShowsEachSeatsCardAtItsPlaceAndFramesTheWinner) {
    m_driver.Find(kViewPath)->SetActive(true);
    // The index is the display position, with the user at 0. Each entry holds a card id and the
    // name to show.
    const std::array<UI_LastTrick::Seat, UI_LastTrick::SEAT_NUM> seats{
        {{0, "A"}, {1, "B"}, {50, "C"}, {41, "D"}, {52, "E"}}};
    // Position 3 wins, so the frame has to sit at the same anchored position as card 3.
    View().SetTrick(seats, 3, "Dの勝ち");
    Frames(1);
    for (int i = 0; i < UI_LastTrick::SEAT_NUM; ++i) {
        const UI_LastTrick::Seat& seat = seats[static_cast<std::size_t>(i)];
        UI_Card* card = View().GetCard(i);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->node().activeInHierarchy()) << i;
        EXPECT_EQ(card->m_strFrontSpriteName, UI_Card::GetCardSpriteName(seat.nCardID)) << i;
        EXPECT_EQ(View().GetName(i)->text(), seat.strName);
    }
    EXPECT_EQ(View().GetResult()->text(), "Dの勝ち");
    EXPECT_TRUE(View().GetFrame()->node().activeInHierarchy());
    EXPECT_EQ(View().GetFrame()->rect().anchoredPosition,
              View().GetCard(3)->rect().anchoredPosition);
    // The display positions are laid out as on the trick area: the user at the bottom, the
    // next seats round from the left.
    auto at = [&](int i) { return View().GetCard(i)->rect().ScreenCenter(); };
    // Screen y grows upwards, so the user's card at the bottom has the smaller value. Positions 1
    // to 4 run from left to right, with 2 higher than 1.
    EXPECT_LT(at(0).y, at(1).y);
    EXPECT_LT(at(1).x, at(2).x);
    EXPECT_LT(at(2).x, at(3).x);
    EXPECT_LT(at(3).x, at(4).x);
    EXPECT_GT(at(2).y, at(1).y);

    // No winner: no frame; a seat without a card shows none.
    std::array<UI_LastTrick::Seat, UI_LastTrick::SEAT_NUM> empty{};
    // A winner of -1 hides the frame, and the default card id of a Seat counts as no card. This
    // call follows a full trick, so it also shows that the earlier cards and frame are cleared.
    View().SetTrick(empty, -1, "");
    EXPECT_FALSE(View().GetFrame()->node().activeSelf());
    EXPECT_FALSE(View().GetCard(0)->node().activeSelf());
    EXPECT_TRUE(m_log.Errors().empty());
}

}  // namespace
