/*
 * Plays the dealing, rest pile and discard animations in simulated time and checks their order,
 * timing, sounds and final state. The three widgets follow one pattern: a start call raises the
 * IsAnimation flag, a second start while it is up only logs an error, and the flag drops once the
 * last card is done. Most tests step the engine frame by frame and collect events through
 * callbacks, because cards are hidden or destroyed after they land. The joker rule is static and
 * decides whether the rest pile has three cards or two.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "rules/NapoleonRule.h"
#include "table/TableWidgetFixture.h"
#include "table/UI_Dealing.h"
#include "table/UI_DealingCard.h"
#include "table/UI_DropCards.h"
#include "table/UI_RestCards.h"

namespace {

class DealAnimationTest : public TableWidgetFixture {
protected:
    void SetUp() override {
        TableWidgetFixture::SetUp();
        NapoleonRule::SetUSE_JOKER(true);
    }
    // Some tests switch the joker off. The setting is static and outlives the fixture, so it is
    // put back for the tests that follow.
    void TearDown() override {
        NapoleonRule::SetUSE_JOKER(true);
        TableWidgetFixture::TearDown();
    }

    // Builds a dealing widget with its targets set, as StartAnimation needs them. The user gets a
    // point for each of ten cards, the four other seats one point each.
    UI_Dealing& NewDealing() {
        UI_Dealing& dealing = Make<UI_Dealing>("Dealing", UI_Dealing::Build);
        std::vector<platform::Vector2> mine;
        for (int i = 0; i < 10; ++i) {
            // Two rows of five: card 0 goes to (53, 150), card 4 to (483, 150), card 5 to (53,
            // 310) and card 9 to (483, 310).
            mine.push_back({53.0f + 107.5f * static_cast<float>(i % 5), i < 5 ? 150.0f : 310.0f});
        }
        dealing.SetEndPoses(mine, {{40, 500}, {150, 860}, {390, 860}, {500, 500}});
        return dealing;
    }
    // The dealt cards still below the widget (the template left out).
    std::vector<platform::Node*> Clones(const UI_Dealing& dealing) const {
        std::vector<platform::Node*> nodes;
        for (const auto& child : dealing.node().children()) {
            // The template "original" stays for the next deal. A destroyed clone can still be
            // listed among the children, so it is filtered out as well.
            if (child->name() != "original" && !child->IsDestroyed()) {
                nodes.push_back(child.get());
            }
        }
        return nodes;
    }
};

// The flight times fit a drop of 0.08 s per card, as in 1.0 - 5 * 0.08 = 0.6, down to a floor of
// 0.2 s from card 10 on. StartY takes the number of cards the user holds, counting the one being
// dealt, and the samples sit on the edges of its middle band, 1 and 5. Both functions are static,
// so no fixture is needed.
TEST(DealTiming, FlightTimesAndStartHeights) {
    EXPECT_FLOAT_EQ(UI_Dealing::FlightTime(0), 1.0f);
    EXPECT_FLOAT_EQ(UI_Dealing::FlightTime(5), 0.6f);
    EXPECT_FLOAT_EQ(UI_Dealing::FlightTime(10), 0.2f);
    EXPECT_FLOAT_EQ(UI_Dealing::FlightTime(49), 0.2f);
    EXPECT_FLOAT_EQ(UI_Dealing::StartY(0), -70.0f);
    EXPECT_FLOAT_EQ(UI_Dealing::StartY(1), 15.0f);
    EXPECT_FLOAT_EQ(UI_Dealing::StartY(5), 15.0f);
    EXPECT_FLOAT_EQ(UI_Dealing::StartY(6), 100.0f);
}

// Card n goes to seat (2 + n) % 5, with the user at seat 0. The user thus gets cards 3, 8, 13, 18,
// 23 and 28 as the first six, and the last card, 49, goes to seat 1.
TEST_F(DealAnimationTest, DealGoesRoundFromTheGivenSeatAndReportsEveryLanding) {
    UI_Dealing& dealing = NewDealing();
    std::vector<int32_t> landed;
    int64_t lastLandingFrame = -1;
    bool flagAtLastLanding = false;
    // Leaves the recording listener below as the only one.
    dealing.m_OnCardEndAnimation.RemoveAllListeners();
    // The values are overwritten at each landing, so after the deal they describe the last one.
    dealing.m_OnCardEndAnimation.AddListener([&](int32_t pos) {
        landed.push_back(pos);
        lastLandingFrame = platform::Time::frameCount();
        flagAtLastLanding = dealing.IsAnimation();
    });

    dealing.StartAnimation(2);
    EXPECT_TRUE(dealing.IsAnimation());
    // This start has to be refused. Had it taken effect, the seats and the card count checked
    // below would no longer fit a deal from seat 2.
    dealing.StartAnimation(0);
    EXPECT_EQ(m_log.Errors(), (std::vector<std::string>{"アニメーションしている"}));

    // Creation order, start heights and creation times of the dealt cards.
    std::map<std::string, float> startY;
    std::map<std::string, double> createdAt;
    // Clones are named by their number in the deal. Only the first sighting is stored, so a card's
    // later positions don't replace its start height. It has to run after every frame to catch
    // each card as it appears.
    auto record = [&] {
        for (platform::Node* clone : Clones(dealing)) {
            if (!startY.count(clone->name())) {
                startY[clone->name()] = clone->rect().localPosition().y;
                createdAt[clone->name()] = platform::Time::timeAsDouble();
            }
        }
    };
    // Catches the card created by StartAnimation itself, before it has moved.
    record();
    int64_t flagClearedFrame = -1;
    // The frame limit keeps the test from hanging if the flag never drops.
    while (flagClearedFrame < 0 && platform::Time::frameCount() < 1000) {
        Frames(1);
        record();
        if (!dealing.IsAnimation()) {
            flagClearedFrame = platform::Time::frameCount();
        }
    }
    // Fatal, because reading a missing card from the map below would insert a zero instead of
    // failing clearly.
    ASSERT_EQ(startY.size(), 50u);
    EXPECT_EQ(dealing.m_nCount, 50);
    // Seats 2, 3, 4 before the user: from the middle; the user's first five a little higher;
    // then from the top once the user holds more than five.
    EXPECT_FLOAT_EQ(startY["0"], -70.0f);
    EXPECT_FLOAT_EQ(startY["2"], -70.0f);
    EXPECT_FLOAT_EQ(startY["3"], 15.0f);
    EXPECT_FLOAT_EQ(startY["4"], 15.0f);
    EXPECT_FLOAT_EQ(startY["27"], 15.0f);
    EXPECT_FLOAT_EQ(startY["28"], 100.0f);  // the user's sixth
    EXPECT_FLOAT_EQ(startY["29"], 100.0f);
    // Fifty cards have 49 gaps between them, and 49 * 0.1 s makes 4.9 s.
    EXPECT_NEAR(createdAt["49"] - createdAt["0"], 4.9, 1e-6);

    ASSERT_EQ(landed.size(), 50u);
    std::map<int32_t, int> perSeat;
    for (int32_t pos : landed) {
        ++perSeat[pos];
    }
    for (int32_t pos = 0; pos < 5; ++pos) {
        EXPECT_EQ(perSeat[pos], 10) << pos;
    }
    // The first card flies a whole second, so the quicker later ones land before it.
    EXPECT_EQ(landed.back(), (2 + 49) % 5);
    // The flag drops in the frame of the last landing, after its report.
    EXPECT_TRUE(flagAtLastLanding);
    EXPECT_EQ(flagClearedFrame, lastLandingFrame);
    // The one error is that of the refused second start.
    EXPECT_EQ(m_log.Errors().size(), 1u);
    EXPECT_EQ(Played("card_handout"), 50);
    // The landed clones are looked for one frame later, while the template has to remain for
    // another deal.
    Frames(1);
    EXPECT_TRUE(Clones(dealing).empty());
    EXPECT_NE(dealing.node().FindChild("original"), nullptr);
}

TEST_F(DealAnimationTest, CardsLandWhereTheyWereSentOthersShrinkAndFade) {
    UI_Dealing& dealing = NewDealing();
    std::map<int32_t, platform::Color> endColor;
    std::map<int32_t, float> endScale;
    dealing.StartAnimation(2);
    Frames(25);  // four cards on their way, the fourth to the user
    for (platform::Node* clone : Clones(dealing)) {
        // The entries of m_nID are read as seats, not as the deal numbers that name the nodes: 0
        // is the user, whose card stays full size and opaque, and 3 is another seat, whose card
        // shrinks to 0.7 and fades out.
        auto* card = clone->GetComponent<UI_DealingCard>();
        endScale[card->m_nID] = card->m_fEndScale;
        endColor[card->m_nID] = card->m_EndColor;
    }
    EXPECT_FLOAT_EQ(endScale[0], 1.0f);
    EXPECT_EQ(endColor[0], (platform::Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(endScale[3], 0.7f);
    EXPECT_EQ(endColor[3], (platform::Color{1, 1, 1, 0}));
    // The user's first card (the fourth dealt) lands on the first hand point.
    std::optional<platform::Vector2> at;
    // The position is taken inside the callback, while the node still exists. The check on `at`
    // keeps the first landing at the user's seat, and node "3" is that card because seats 2, 3 and
    // 4 come before it.
    dealing.m_OnCardEndAnimation.AddListener([&](int32_t pos) {
        platform::Node* userCard = dealing.node().FindChild("3");
        if (pos == 0 && !at && userCard != nullptr) {
            at = userCard->rect().ScreenCenter();
        }
    });
    Frames(60);
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->x, 53.0f, 1e-2f);
    EXPECT_NEAR(at->y, 150.0f, 1e-2f);
}

TEST_F(DealAnimationTest, SkipStopsTheDealAtOnceAndNothingLandsAfterwards) {
    UI_Dealing& dealing = NewDealing();
    int landings = 0;
    dealing.m_OnCardEndAnimation.AddListener([&](int32_t) { ++landings; });
    dealing.StartAnimation(0);
    // By now the first card, with its flight of one second, has landed, while new cards would go
    // on appearing until 4.9 s. The skip therefore hits the deal halfway.
    m_driver.StepSeconds(1.5);
    const int before = landings;
    EXPECT_GT(before, 0);
    dealing.SkipAnimation();
    EXPECT_FALSE(dealing.IsAnimation());
    // Longer than the whole deal would have taken, so a card or timer left over from it would show
    // up as another landing.
    m_driver.StepSeconds(6.0);
    EXPECT_EQ(landings, before);
    EXPECT_EQ(dealing.node().childCount(), 1u);
    EXPECT_EQ(dealing.node().child(0).name(), "original");
    // A new deal may start once skipped.
    dealing.StartAnimation(1);
    EXPECT_TRUE(dealing.IsAnimation());
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(DealAnimationTest, RestPileLayoutFollowsTheRestCardCount) {
    UI_RestCards& rest = Make<UI_RestCards>("Rest", UI_RestCards::Build);
    rest.Init();
    EXPECT_FLOAT_EQ(rest.Cards[0]->rect().anchoredPosition.x, -110.0f);
    EXPECT_FLOAT_EQ(rest.Cards[1]->rect().anchoredPosition.x, 0.0f);
    // Without the joker the pile has two cards. Init has to run again, since it is what places
    // them: -80 and 80 instead of a first card at -110 and a second at 0.
    NapoleonRule::SetUSE_JOKER(false);
    rest.Init();
    EXPECT_FLOAT_EQ(rest.Cards[0]->rect().anchoredPosition.x, -80.0f);
    EXPECT_FLOAT_EQ(rest.Cards[1]->rect().anchoredPosition.x, 80.0f);
    rest.Put();
    EXPECT_TRUE(rest.Cards[0]->node().activeSelf());
    EXPECT_TRUE(rest.Cards[1]->node().activeSelf());
    EXPECT_FALSE(rest.Cards[2]->node().activeSelf());
    EXPECT_EQ(rest.GetUICard(1)->GetShownSpriteName(), "z01");
}

TEST_F(DealAnimationTest, RestPileAppearsCardByCard) {
    UI_RestCards& rest = Make<UI_RestCards>("Rest", UI_RestCards::Build);
    rest.StartPutAnimation();
    EXPECT_TRUE(rest.IsAnimation());
    EXPECT_TRUE(rest.Cards[0]->node().activeSelf());
    EXPECT_FALSE(rest.Cards[1]->node().activeSelf());
    // Refused while the pile is being laid. The sound count of three at the end shows that no card
    // was put down twice.
    rest.StartPutAnimation();
    EXPECT_TRUE(m_log.HasError("アニメーションしている"));
    // The second card follows within these 6 frames and the third within the next 12, and the flag
    // is down once the last one lies there.
    Frames(6);
    EXPECT_TRUE(rest.Cards[1]->node().activeSelf());
    EXPECT_FALSE(rest.Cards[2]->node().activeSelf());
    Frames(12);
    EXPECT_TRUE(rest.Cards[2]->node().activeSelf());
    EXPECT_FALSE(rest.IsAnimation());
    EXPECT_EQ(Played("card_handout"), 3);
}

TEST_F(DealAnimationTest, UserTakesTheRestPileWithACallbackPerCard) {
    UI_RestCards& rest = Make<UI_RestCards>("Rest", UI_RestCards::Build);
    rest.Put();
    const std::vector<platform::Vector2> slots{{53, 400}, {160.5f, 400}, {268, 400}};
    std::vector<int32_t> arrived;
    int64_t lastCallbackFrame = -1;
    bool flagInLastCallback = false;
    // The user's form takes one target per card and reports each arrival by its index. The flag is
    // still up in the last callback, so code called from there can't start another animation on
    // the pile yet.
    rest.StartGetAnimation(slots, true, [&](int32_t i) {
        arrived.push_back(i);
        lastCallbackFrame = platform::Time::frameCount();
        flagInLastCallback = rest.IsAnimation();
    });
    EXPECT_TRUE(rest.IsAnimation());
    rest.StartGetAnimation({0, 0});
    EXPECT_EQ(m_log.Errors(), (std::vector<std::string>{"アニメーションしている"}));
    // The first card is picked up by the start call itself and the refused one adds no sound. The
    // other two follow during the loop, which makes three.
    EXPECT_EQ(Played("card_pick"), 1);
    int64_t cleared = -1;
    while (cleared < 0 && platform::Time::frameCount() < 200) {
        Frames(1);
        if (!rest.IsAnimation()) {
            cleared = platform::Time::frameCount();
        }
    }
    EXPECT_EQ(arrived, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(flagInLastCallback);
    EXPECT_EQ(cleared, lastCallbackFrame);
    EXPECT_EQ(Played("card_pick"), 3);
    // The user's cards arrive full size and opaque; landed cards are gone from the table.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(rest.Cards[i]->rect().localScale.x, 1.0f);
        EXPECT_EQ(rest.Cards[i]->GetColor(), (platform::Color{1, 1, 1, 1}));
        EXPECT_NEAR(rest.Cards[i]->GetScreenPosition().x, slots[i].x, 1e-2f);
        EXPECT_FALSE(rest.Cards[i]->node().activeSelf());
    }
}

TEST_F(DealAnimationTest, AnotherSeatTakesThePileSmallAndTransparentWithoutCallback) {
    UI_RestCards& rest = Make<UI_RestCards>("Rest", UI_RestCards::Build);
    rest.Put();
    // For another seat a single point serves all the cards, without a callback.
    rest.StartGetAnimation({450.0f, 700.0f});
    m_driver.StepSeconds(2.0);
    EXPECT_FALSE(rest.IsAnimation());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(rest.Cards[i]->rect().localScale.x, 0.7f);
        EXPECT_FLOAT_EQ(rest.Cards[i]->GetColor().a, 0.0f);
    }
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(DealAnimationTest, UsersDiscardsSetOffOneByOneFromTheirSlotsAndLeaveTheScreen) {
    UI_DropCards& drop = Make<UI_DropCards>("Drop", UI_DropCards::Build);
    std::vector<std::pair<int32_t, double>> started;
    UI_DropCards::GetParam param;
    param.scrPos = {{53, 80}, {160.5f, 80}, {268, 80}};
    param.user = true;
    // Stores the time along with the index, so the gaps between the cards can be measured.
    param.onStart = [&](int32_t i) { started.emplace_back(i, platform::Time::timeAsDouble()); };
    drop.StartDropAnimation(param);
    EXPECT_TRUE(drop.IsAnimation());
    // The first card sets off inside the start call, before any frame has run. It starts at its
    // slot and in full size.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NEAR(drop.Cards[0]->GetScreenPosition().x, 53.0f, 1e-2f);
    EXPECT_FLOAT_EQ(drop.Cards[0]->rect().localScale.x, 1.0f);
    drop.StartDropAnimation(platform::Vector2{0, 0});
    EXPECT_EQ(m_log.Errors(), (std::vector<std::string>{"アニメーションしている"}));

    platform::Vector2 lastSeen{};
    int64_t cleared = -1;
    while (cleared < 0 && platform::Time::frameCount() < 200) {
        Frames(1);
        // The position counts only while the card is active, so lastSeen ends up as the last place
        // where it was visible.
        if (drop.Cards[2]->node().activeSelf()) {
            lastSeen = drop.Cards[2]->GetScreenPosition();
        }
        if (!drop.IsAnimation()) {
            cleared = platform::Time::frameCount();
        }
    }
    ASSERT_EQ(started.size(), 3u);
    // The cards leave 0.2 s apart, so the third follows the first by 0.4 s.
    EXPECT_NEAR(started[1].second - started[0].second, 0.2, 1e-6);
    EXPECT_NEAR(started[2].second - started[0].second, 0.4, 1e-6);
    EXPECT_GT(lastSeen.x, 540.0f);  // right of the visible area
    EXPECT_EQ(Played("card_handout"), 3);
}

TEST_F(DealAnimationTest, AnotherSeatsDiscardsStartSmall) {
    // Has to come before the start, which then drops only two cards: the third stays hidden and
    // two sounds are played.
    NapoleonRule::SetUSE_JOKER(false);
    UI_DropCards& drop = Make<UI_DropCards>("Drop", UI_DropCards::Build);
    drop.StartDropAnimation(platform::Vector2{40.0f, 500.0f});
    EXPECT_FLOAT_EQ(drop.Cards[0]->rect().localScale.x, 0.7f);
    m_driver.StepSeconds(1.5);
    EXPECT_FALSE(drop.IsAnimation());
    EXPECT_FALSE(drop.Cards[2]->node().activeSelf());  // two rest cards only
    EXPECT_EQ(Played("card_handout"), 2);
}

}  // namespace
