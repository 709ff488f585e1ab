/*
 * Checks the area where the cards of a trick lie: which slots show which cards, the two layouts,
 * the flight of a played card, the sweep to the winner, the lead stamp and the caption for the
 * winning card. Animations run on engine frames, so tests start one, step a counted number of
 * frames and look at position, colour and scale. The fixture calls Init once before a test touches
 * the slots. Several timing checks rest on a frame lasting a sixtieth of a second.
 */
#include <vector>

#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "table/TableWidgetFixture.h"
#include "table/UI_FieldCard.h"
#include "table/UI_FieldCards.h"
#include "table/UI_LeadStamp.h"
#include "table/UI_ShowWinCard.h"

namespace {

using E_FIELD_CARD = UI_FieldCards::E_FIELD_CARD;

class TrickAreaTest : public TableWidgetFixture {
protected:
    void SetUp() override {
        TableWidgetFixture::SetUp();
        m_pArea = &Make<UI_FieldCards>("Field", UI_FieldCards::Build);
        m_pArea->Init();
    }
    UI_FieldCards& Area() { return *m_pArea; }
    UI_FieldCard& Slot(E_FIELD_CARD e) { return *m_pArea->GetFieldCard(e); }
    bool Shown(E_FIELD_CARD e) { return Slot(e).node().activeSelf(); }
    // Position relative to the parent with the depth dropped, so a slot's place in one layout can
    // be compared with where a flight ends.
    platform::Vector2 Local(E_FIELD_CARD e) {
        const auto p = Slot(e).rect().localPosition();
        return {p.x, p.y};
    }

    UI_FieldCards* m_pArea = nullptr;
};

TEST_F(TrickAreaTest, InitShowsTheSpadeAceFaceOnHiddenSlots) {
    for (int i = 0; i < 5; ++i) {
        const auto e = static_cast<E_FIELD_CARD>(i);
        EXPECT_TRUE(Slot(e).IsFront());
        EXPECT_EQ(Slot(e).GetShownSpriteName(), "s01");
        EXPECT_FALSE(Shown(e));
    }
}

// Cards are handed out from the leader's slot in turn order. Starting at LEFT_TOP, 24 (Heart
// queen), 41 (Club three) and 52 (joker) fill LEFT_TOP, RIGHT_TOP and RIGTH, and the two slots not
// reached stay hidden.
TEST_F(TrickAreaTest, SetCardsWrapsFromTheLeadersSlot) {
    Area().SetCards(E_FIELD_CARD::LEFT_TOP, {24, 41, 52});
    EXPECT_EQ(Slot(E_FIELD_CARD::LEFT_TOP).GetShownSpriteName(), "h12");
    EXPECT_EQ(Slot(E_FIELD_CARD::RIGHT_TOP).GetShownSpriteName(), "c03");
    EXPECT_EQ(Slot(E_FIELD_CARD::RIGTH).GetShownSpriteName(), "x01");
    EXPECT_TRUE(Shown(E_FIELD_CARD::LEFT_TOP));
    EXPECT_TRUE(Shown(E_FIELD_CARD::RIGHT_TOP));
    EXPECT_TRUE(Shown(E_FIELD_CARD::RIGTH));
    EXPECT_FALSE(Shown(E_FIELD_CARD::CENTER));
    EXPECT_FALSE(Shown(E_FIELD_CARD::LEFT));

    // Starting at the last slot makes the second card wrap round to CENTER. Slots left over from
    // the earlier call must be hidden again.
    Area().SetCards(E_FIELD_CARD::RIGTH, {0, 1});
    EXPECT_EQ(Slot(E_FIELD_CARD::RIGTH).GetShownSpriteName(), "s01");
    EXPECT_EQ(Slot(E_FIELD_CARD::CENTER).GetShownSpriteName(), "s02");
    for (auto e : {E_FIELD_CARD::LEFT, E_FIELD_CARD::LEFT_TOP, E_FIELD_CARD::RIGHT_TOP}) {
        EXPECT_FALSE(Shown(e));
    }
    EXPECT_EQ(UI_FieldCards::GetNext(E_FIELD_CARD::RIGTH), E_FIELD_CARD::CENTER);
    EXPECT_EQ(UI_FieldCards::GetNext(E_FIELD_CARD::CENTER), E_FIELD_CARD::LEFT);

    Area().SetCards(E_FIELD_CARD::NUM, {0});
    EXPECT_TRUE(m_log.HasError("NUMは不正"));
}

// The area has two fixed layouts, one for viewing and one for selecting, and the same slot has
// different coordinates in them: CENTER is at -105 in the first and at 0 in the second.
TEST_F(TrickAreaTest, LayoutsPlaceTheSlotsFromTheTables) {
    Area().ForceViewPosition();
    EXPECT_EQ(Slot(E_FIELD_CARD::CENTER).rect().anchoredPosition, (platform::Vector2{0, -105}));
    EXPECT_EQ(Slot(E_FIELD_CARD::RIGTH).rect().anchoredPosition, (platform::Vector2{210, 0}));
    Area().ForceSelectPosition();
    EXPECT_EQ(Slot(E_FIELD_CARD::CENTER).rect().anchoredPosition, (platform::Vector2{0, 0}));
    EXPECT_EQ(Slot(E_FIELD_CARD::LEFT).rect().anchoredPosition, (platform::Vector2{-210, 35}));
}

TEST_F(TrickAreaTest, PlayedCardFliesToItsViewPositionAndLandsInTheFirstFrameAfterItsTime) {
    Area().ForceViewPosition();
    // The goal is read in the view layout, then the slots go back to the select layout. Arriving
    // at this point therefore shows that the flight heads for the view position and not for where
    // the slot stood.
    const platform::Vector2 viewLocal = Local(E_FIELD_CARD::LEFT);
    Area().ForceSelectPosition();
    Area().SetCards(E_FIELD_CARD::LEFT, {24});
    const platform::Vector2 start{40.0f, 500.0f};
    bool ended = false;
    Slot(E_FIELD_CARD::LEFT).m_OnEndAnimation.AddListener([&] { ended = true; });
    Area().StartMoveAnimation(start, E_FIELD_CARD::LEFT);
    EXPECT_TRUE(Slot(E_FIELD_CARD::LEFT).IsMove());
    EXPECT_EQ(Played("card_put"), 1);
    // Another seat's card fades in from its panel.
    EXPECT_FLOAT_EQ(Slot(E_FIELD_CARD::LEFT).GetColor().a, 0.0f);
    EXPECT_NEAR(Slot(E_FIELD_CARD::LEFT).GetScreenPosition().x, start.x, 1e-3f);

    // A slot already in flight refuses a second start: one error is logged, no further sound is
    // played and the first flight goes on.
    Area().StartMoveAnimation(start, E_FIELD_CARD::LEFT);
    EXPECT_EQ(m_log.Errors(), (std::vector<std::string>{"アニメーションしている"}));
    EXPECT_EQ(Played("card_put"), 1);

    Frames(12);  // exactly 0.2 s: at the end point, not yet landed
    EXPECT_TRUE(Slot(E_FIELD_CARD::LEFT).IsMove());
    EXPECT_NEAR(Local(E_FIELD_CARD::LEFT).x, viewLocal.x, 1e-3f);
    EXPECT_NEAR(Local(E_FIELD_CARD::LEFT).y, viewLocal.y, 1e-3f);
    EXPECT_FALSE(ended);
    Frames(1);
    EXPECT_FALSE(Slot(E_FIELD_CARD::LEFT).IsMove());
    EXPECT_TRUE(ended);
    // Landing also drops the listeners, so one has to be added anew for each flight.
    EXPECT_EQ(Slot(E_FIELD_CARD::LEFT).m_OnEndAnimation.ListenerCount(), 0u);
    EXPECT_EQ(Slot(E_FIELD_CARD::LEFT).GetColor(), (platform::Color{1, 1, 1, 1}));
}

// CENTER is the user's own slot. Its card is opaque from the first moment, unlike the card from
// LEFT in the test above, which starts at alpha 0.
TEST_F(TrickAreaTest, UsersCardLeavesTheHandOpaque) {
    Area().SetCards(E_FIELD_CARD::CENTER, {0});
    Area().StartMoveAnimation({270.0f, 60.0f}, E_FIELD_CARD::CENTER);
    EXPECT_FLOAT_EQ(Slot(E_FIELD_CARD::CENTER).GetColor().a, 1.0f);
}

TEST_F(TrickAreaTest, SweepTakesEveryCardToTheWinnerFadesAndRefusesASecondStart) {
    Area().SetCards(E_FIELD_CARD::LEFT, {0, 1, 24});  // RIGTH and CENTER stay hidden
    const platform::Vector2 winner{100.0f, 800.0f};
    Area().StartGetAnimation(winner);
    EXPECT_TRUE(Area().IsGetAnimation());
    Area().StartGetAnimation({0.0f, 0.0f});
    EXPECT_EQ(m_log.Errors(), (std::vector<std::string>{"アニメーションしている"}));
    EXPECT_EQ(Played("card_pick"), 2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Slot(static_cast<E_FIELD_CARD>(i)).IsMove()) << i;
    }

    int frames = 0;
    // The limit of 120 frames turns a sweep that never ends into a failed check instead of an
    // endless loop.
    while (Area().IsGetAnimation() && frames < 120) {
        Frames(1);
        ++frames;
    }
    // 0.3 s of flight, then 0.2 s of fading.
    EXPECT_GE(frames, 31);
    EXPECT_LE(frames, 34);
    for (int i = 0; i < 5; ++i) {
        const auto e = static_cast<E_FIELD_CARD>(i);
        EXPECT_NEAR(Slot(e).GetScreenPosition().x, winner.x, 1e-2f) << i;
        EXPECT_NEAR(Slot(e).GetScreenPosition().y, winner.y, 1e-2f) << i;
        EXPECT_FLOAT_EQ(Slot(e).rect().localScale.x, 0.3f);
        EXPECT_EQ(Slot(e).GetColor(), (platform::Color{1, 1, 1, 0}));
    }
    EXPECT_FALSE(Shown(E_FIELD_CARD::CENTER));  // hidden slots move but stay hidden
    EXPECT_EQ(m_log.Errors().size(), 1u);

    // The sweep leaves the slots small and transparent. Scale and colour are restored by two
    // separate calls, and both are needed before the slots can show cards normally again.
    Area().ResetCardsScale();
    Area().SetCardsColor({1, 1, 1, 1});
    EXPECT_FLOAT_EQ(Slot(E_FIELD_CARD::RIGTH).rect().localScale.x, 1.0f);
    EXPECT_EQ(Slot(E_FIELD_CARD::RIGTH).GetColor(), (platform::Color{1, 1, 1, 1}));
}

TEST_F(TrickAreaTest, LeadStampSitsOnTheCardAndShrinksIntoPlaceInItsTime) {
    Area().SetCards(E_FIELD_CARD::RIGHT_TOP, {0});
    UI_LeadStamp& stamp = *Area().GetUILeadStamp();
    stamp.node().SetActive(true);
    UI_FieldCard& card = Slot(E_FIELD_CARD::RIGHT_TOP);
    // A speed rate of 0.5 halves the appearance to 0.1 s.
    bool done = false;
    // A bare component, needed because a task is started on one.
    struct Runner : platform::Component {};
    auto& runner = m_pCanvas->AddComponent<Runner>();
    // The coroutine reads its captures from this lambda object, so the lambda must stay alive in a
    // named variable until the task has finished.
    auto run = [&]() -> platform::Task {
        co_await stamp.StampAnime(card, 0.5f);
        done = true;
    };
    runner.StartTask(run());
    EXPECT_EQ(stamp.node().parent(), &card.node());
    EXPECT_FLOAT_EQ(stamp.rect().localScale.x, 1.5f);
    // The scale runs evenly from 1.5 to 1.0, so half of the 0.1 s gives 1.25. After six frames the
    // time is just used up, and the seventh lets the task finish.
    Frames(3);  // 0.05 s: half way
    EXPECT_NEAR(stamp.rect().localScale.x, 1.25f, 1e-3f);
    Frames(3);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(stamp.rect().localScale.x, 1.0f);

    // The stamp follows its card's opacity.
    card.SetColor({1, 1, 1, 0.4f}, true);
    Frames(1);
    EXPECT_FLOAT_EQ(stamp.GetComponent<platform::Image>()->color.a, 0.4f);
    Area().ResetLeadStamps();
    EXPECT_FALSE(stamp.node().activeSelf());
}

// With two rows of panels the caption sits 52 units lower, at -292 instead of -240.
TEST_F(TrickAreaTest, WinningCardCaptionMovesDownForDoubleRows) {
    auto& caption = Make<UI_ShowWinCard>("WinCard", UI_ShowWinCard::Build);
    caption.SetPosition(true);
    EXPECT_FLOAT_EQ(caption.rect().anchoredPosition.y, -292.0f);
    caption.SetPosition(false);
    EXPECT_FLOAT_EQ(caption.rect().anchoredPosition.y, -240.0f);
    caption.SetText("ハートのQが勝っています");
    EXPECT_EQ(caption.text->text(), "ハートのQが勝っています");
    caption.Clear();
    EXPECT_EQ(caption.text->text(), "");
}

// The band is an image on the caption's own node and is enabled together with a text that is not
// empty. Setting an empty string must act like Clear, or an empty band would remain on the table.
TEST_F(TrickAreaTest, WinningCardBandShowsOnlyWithACaption) {
    auto& caption = Make<UI_ShowWinCard>("WinCard", UI_ShowWinCard::Build);
    const auto* band = caption.GetComponent<platform::Image>();
    ASSERT_NE(band, nullptr);
    EXPECT_FALSE(band->enabled()) << "built without a caption";
    caption.SetText("<color=red>♥</color>Qが「台札のスート」で勝っている");
    EXPECT_TRUE(band->enabled());
    caption.Clear();
    EXPECT_FALSE(band->enabled());
    caption.SetText("");
    EXPECT_FALSE(band->enabled());
}

}  // namespace
