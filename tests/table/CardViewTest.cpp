/*
 * Checks how the card widgets turn a card id into a picture name and how UI_Card moves between its
 * states. Widgets are built through the fixture's Make, changed through their setters and carried
 * forward with Frames, at 60 frames a second. TURNING and FLASH run by themselves over several
 * frames and refuse other states until they end; a refusal is seen in the log.
 */
#include <string>

#include "platform/ui/Image.h"
#include "table/TableWidgetFixture.h"
#include "table/UI_Card.h"
#include "table/UI_SmallCard.h"

namespace {

using E_STATE = UI_Card::E_STATE;

class CardViewTest : public TableWidgetFixture {
protected:
    UI_Card& NewCard() { return Make<UI_Card>("Card", UI_Card::Build); }
};

TEST(CardNames, FaceAndMiniatureNames) {
    platform::LogCapture log;
    // Thirteen ids to a suit, in the order s, h, d, c, then 52 for x01: 24 is 13 + 11, the twelfth
    // of h, so h12. In these rows the miniatures of 1, 10, 12 and 13 have their own picture, and
    // those of 3 and 5 get the bare suit letter.
    const struct {
        int32_t id;
        const char* face;
        const char* mini;
    } cases[] = {
        {0, "s01", "s01-s"},  {12, "s13", "s13-s"}, {24, "h12", "h12-s"}, {41, "c03", "c"},
        {22, "h10", "h10-s"}, {30, "d05", "d"},     {52, "x01", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UI_Card::GetCardSpriteName(c.id), c.face) << c.id;
        EXPECT_EQ(UI_SmallCard::GetSmallCardSpriteName(c.id), c.mini) << c.id;
    }
    // Read before the bad ids are tried: the empty miniature name of 52 is a valid answer and logs
    // nothing.
    EXPECT_TRUE(log.Errors().empty());
    // An identifier outside the deck gets no picture and says why.
    EXPECT_EQ(UI_Card::GetCardSpriteName(60), "");
    EXPECT_EQ(UI_Card::GetCardSpriteName(-1), "");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"NUMは不正", "NUMは不正"}));
}

TEST_F(CardViewTest, FreshCardShowsTheNewFaceOnlyWhenTurnedFront) {
    UI_Card& card = NewCard();
    EXPECT_EQ(card.m_eState, E_STATE::NUM);
    // In NUM neither side is up, so the name is kept and first shown when the state becomes FRONT.
    card.SetSpriteNameByFrontCardID(0);
    EXPECT_EQ(card.GetShownSpriteName(), "");
    card.SetState(E_STATE::FRONT);
    EXPECT_TRUE(card.IsFront());
    EXPECT_EQ(card.GetShownSpriteName(), "s01");
    ASSERT_NE(card.GetImage()->sprite, nullptr);
    EXPECT_EQ(card.GetImage()->SpriteName(), "s01");
    // A name the pool lacks leaves the side empty.
    card.SetSpriteNameByFrontCardID(5);
    EXPECT_EQ(card.GetImage()->sprite, nullptr);
}

TEST_F(CardViewTest, TurnOverRevealsTheNewFaceHalfwayAndRefusesRequestsMeanwhile) {
    UI_Card& card = NewCard();
    card.SetState(E_STATE::BACK);
    card.SetSpriteNameByFrontCardID(24);
    EXPECT_EQ(card.GetShownSpriteName(), "z01");

    card.SetState(E_STATE::TURNING);
    EXPECT_EQ(card.m_eState, E_STATE::TURNING);
    EXPECT_FALSE(card.IsBack());
    EXPECT_FALSE(card.IsFront());
    EXPECT_TRUE(card.IsAnimation());
    // Both requests are logged under the state the card is in, not the one asked for.
    card.SetState(E_STATE::TURNING);
    card.SetState(E_STATE::FRONT);
    EXPECT_EQ(m_log.Errors(),
              (std::vector<std::string>{"TURNINGのときに変更不可", "TURNINGのときに変更不可"}));

    Frames(6);  // 0.1 s: half way through the first half, still the back
    // The first half turns from 0 to 90 degrees in 0.2 s, so 0.1 s gives 45.
    EXPECT_NEAR(card.rect().localEulerAngles.y, 45.0f, 0.5f);
    EXPECT_EQ(card.GetShownSpriteName(), "z01");
    Frames(7);  // past 0.2 s: edge-on, the face is shown
    EXPECT_EQ(card.GetShownSpriteName(), "h12");
    EXPECT_EQ(card.m_eState, E_STATE::TURNING);
    // 26 frames in all, about 0.43 s, just past the 0.4 s of both halves.
    Frames(13);
    EXPECT_TRUE(card.IsFront());
    EXPECT_EQ(card.rect().localEulerAngles.y, 0.0f);
    Frames(30);  // turned once only
    EXPECT_TRUE(card.IsFront());
}

TEST_F(CardViewTest, FlashFadesTwiceAndReturnsToItsSide) {
    UI_Card& card = NewCard();
    card.SetState(E_STATE::FRONT);
    card.SetAlpha(0.8f);
    card.SetState(E_STATE::FLASH);
    EXPECT_TRUE(card.IsFlash());
    card.SetState(E_STATE::BACK);
    EXPECT_TRUE(m_log.HasError("FLASHのときに変更不可"));
    Frames(6);  // a quarter of the first cycle... half of it: |cos(pi/2)| = 0
    EXPECT_NEAR(card.GetColor().a, 0.0f, 0.02f);
    // 36 frames make 0.6 s, and by then the flash is over. The card is on FRONT, although BACK was
    // asked for meanwhile, and has its own alpha of 0.8 again.
    Frames(30);
    EXPECT_TRUE(card.IsFront());
    EXPECT_FLOAT_EQ(card.GetColor().a, 0.8f);
    EXPECT_FLOAT_EQ(card.m_fAlpha, 0.8f);
}

TEST_F(CardViewTest, RequestsOutsideTheStatesAreRefused) {
    UI_Card& card = NewCard();
    card.SetState(E_STATE::BACK);
    // NUM is where a fresh card starts, yet it cannot be asked for.
    card.SetState(E_STATE::NUM);
    card.SetState(static_cast<E_STATE>(9));
    EXPECT_TRUE(m_log.HasError("NUMは範囲外"));
    EXPECT_TRUE(m_log.HasError("9は範囲外"));
    EXPECT_TRUE(card.IsBack());
}

TEST_F(CardViewTest, TintsKeepOrTakeTheAlpha) {
    UI_Card& card = NewCard();
    // With false the given 0.5 is ignored and the card keeps its alpha, 1 at first; with true the
    // alpha is taken over, so 0.25 then stays for the next tint.
    card.SetColor({1, 1, 0, 0.5f}, false);
    EXPECT_EQ(card.GetColor(), (platform::Color{1, 1, 0, 1}));
    card.SetColor({1, 1, 1, 0.25f}, true);
    EXPECT_FLOAT_EQ(card.m_fAlpha, 0.25f);
    card.SetColor({0, 1, 0, 1}, false);
    EXPECT_EQ(card.GetColor(), (platform::Color{0, 1, 0, 0.25f}));
    // m_fAlpha keeps the value as given, while the colour's alpha is limited to 1.
    card.SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(card.GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(card.m_fAlpha, 1.5f);
}

TEST_F(CardViewTest, MiniatureKeepsItsPictureForNamesThePoolLacks) {
    auto& mini = Make<UI_SmallCard>("Mini", UI_SmallCard::Build);
    mini.SetCard(12);
    EXPECT_EQ(mini.GetImage()->SpriteName(), "s13-s");
    mini.SetCard(52);  // the Joker has no miniature
    EXPECT_EQ(mini.GetImage()->SpriteName(), "s13-s");
    mini.SetCard(17);  // Heart 5: the suit letter
    EXPECT_EQ(mini.GetImage()->SpriteName(), "h");
}

}  // namespace
