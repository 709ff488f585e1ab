/*
 * Checks the info panels around the table: the four panels of the other players with up to two
 * rows of miniature cards, and the user's own panel with its labels, buttons and hand-dependent
 * height. Tests feed cards, names or rates in through the setters and then read the node tree,
 * comparing active flags, sizes and screen positions. The other players' panels are built as a
 * group, because a tall top panel moves the side panel beneath it. The last tests fit the name
 * label under different text metrics and screen sizes.
 */
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Screen.h"
#include "platform/engine/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasure.h"
#include "rules/Trump.h"
#include "table/TableWidgetFixture.h"
#include "table/UI_MyInfo.h"
#include "table/UI_OtherInfo.h"
#include "table/UI_OtherInfos.h"
#include "table/UI_SmallCard.h"

namespace {

using E_OTHER_INFO = UI_OtherInfos::E_OTHER_INFO;

// Picture cards of the deck: Aces and 10 to K, in suit order.
std::vector<int32_t> PointCards(int n) {
    std::vector<int32_t> list;
    // Five cards a suit make 20 the most this can give; a larger n returns those 20. For n = 11
    // the first two suits come in full and the third adds its Ace.
    for (int suit = 0; suit < 4 && static_cast<int>(list.size()) < n; ++suit) {
        for (int number : {1, 10, 11, 12, 13}) {
            if (static_cast<int>(list.size()) < n) {
                list.push_back(Trump::GetID(static_cast<Trump::E_SUIT>(suit), number));
            }
        }
    }
    return list;
}

bool Shown(const platform::Node& from, const std::string& path) {
    // A path that leads nowhere counts as not shown, so a mistyped name passes an EXPECT_FALSE
    // unnoticed. The flag is the node's own: a card in a hidden row can still count as shown.
    const platform::Node* node = from.Find(path);
    return node != nullptr && node->activeSelf();
}

class OtherPanelsTest : public TableWidgetFixture {
protected:
    void SetUp() override {
        TableWidgetFixture::SetUp();
        m_pInfos = &Make<UI_OtherInfos>("Others", UI_OtherInfos::Build);
    }
    UI_OtherInfo& Panel(E_OTHER_INFO e) { return *m_pInfos->GetOtherInfo(e); }
    float BaseHeight(E_OTHER_INFO e) { return Panel(e).node().Find("Base")->rect().sizeDelta.y; }
    platform::Vector2 Center(E_OTHER_INFO e, const std::string& path) {
        return Panel(e).node().Find(path)->rect().ScreenCenter();
    }

    UI_OtherInfos* m_pInfos = nullptr;
};

TEST_F(OtherPanelsTest, TenCardsFillOneRowAndTheEleventhOpensTheSecond) {
    UI_OtherInfo& left = Panel(E_OTHER_INFO::LEFT);
    const platform::Node& node = left.node();
    left.SetCards(PointCards(10));
    EXPECT_TRUE(Shown(node, "Panel0"));
    EXPECT_TRUE(Shown(node, "Panel0/line"));
    EXPECT_TRUE(Shown(node, "Panel0/Card9"));
    EXPECT_FALSE(Shown(node, "Panel1"));
    // One row needs a background of 92. The second row adds 52, which gives the 144 expected
    // below.
    EXPECT_FLOAT_EQ(BaseHeight(E_OTHER_INFO::LEFT), 92.0f);
    EXPECT_FALSE(left.IsBig());
    EXPECT_EQ(left.GetScreenPosition(), Center(E_OTHER_INFO::LEFT, "GetPos0"));

    left.SetCards(PointCards(11));
    EXPECT_TRUE(Shown(node, "Panel1"));
    EXPECT_TRUE(Shown(node, "Panel1/Card0"));
    EXPECT_FALSE(Shown(node, "Panel1/Card1"));
    EXPECT_FALSE(Shown(node, "Panel1/line"));
    EXPECT_FLOAT_EQ(BaseHeight(E_OTHER_INFO::LEFT), 144.0f);
    EXPECT_FLOAT_EQ(left.node().Find("Base")->rect().sizeDelta.x, 268.0f);
    EXPECT_TRUE(left.IsBig());
    EXPECT_EQ(left.GetScreenPosition(), Center(E_OTHER_INFO::LEFT, "GetPos1"));
    // Without this, two anchors at the same place would let both position checks pass whichever
    // one the panel used.
    EXPECT_NE(Center(E_OTHER_INFO::LEFT, "GetPos0"), Center(E_OTHER_INFO::LEFT, "GetPos1"));
}

TEST_F(OtherPanelsTest, RowSeparatorsAppearAfterTheFifthCardOfTheirRow) {
    const platform::Node& node = Panel(E_OTHER_INFO::RIGHT).node();
    Panel(E_OTHER_INFO::RIGHT).SetCards(PointCards(4));
    EXPECT_FALSE(Shown(node, "Panel0/line"));
    Panel(E_OTHER_INFO::RIGHT).SetCards(PointCards(15));
    EXPECT_TRUE(Shown(node, "Panel0/line"));
    EXPECT_TRUE(Shown(node, "Panel1/line"));
    EXPECT_TRUE(Shown(node, "Panel1/Card4"));
    EXPECT_FALSE(Shown(node, "Panel1/Card5"));
}

TEST_F(OtherPanelsTest, ATallTopPanelPushesOnlyTheSidePanelBelowIt) {
    const float leftY = Panel(E_OTHER_INFO::LEFT).node().rect().anchoredPosition.y;
    const float rightY = Panel(E_OTHER_INFO::RIGHT).node().rect().anchoredPosition.y;
    EXPECT_FLOAT_EQ(leftY, -140.0f);

    Panel(E_OTHER_INFO::LEFT).SetCards(PointCards(11));
    // A second row in a side panel is reported as well, although a side panel pushes nothing, not
    // even itself.
    EXPECT_TRUE(m_pInfos->DoubleRow());
    EXPECT_FLOAT_EQ(Panel(E_OTHER_INFO::LEFT).node().rect().anchoredPosition.y, leftY);

    Panel(E_OTHER_INFO::LEFT_TOP).SetCards(PointCards(11));
    // The shift equals the growth of the top panel: 144 - 92 = 52, and -140 - 52 = -192.
    EXPECT_FLOAT_EQ(Panel(E_OTHER_INFO::LEFT).node().rect().anchoredPosition.y, -192.0f);
    EXPECT_FLOAT_EQ(Panel(E_OTHER_INFO::RIGHT).node().rect().anchoredPosition.y, rightY);

    // Nothing moves back within a match.
    Panel(E_OTHER_INFO::LEFT_TOP).SetCards(PointCards(3));
    EXPECT_FLOAT_EQ(Panel(E_OTHER_INFO::LEFT).node().rect().anchoredPosition.y, -192.0f);
    EXPECT_TRUE(m_pInfos->DoubleRow());
}

TEST_F(OtherPanelsTest, RightTopMovesTheRightPanelAndOneRowMovesNothing) {
    Panel(E_OTHER_INFO::RIGHT_TOP).SetCards(PointCards(10));
    EXPECT_FALSE(m_pInfos->DoubleRow());
    Panel(E_OTHER_INFO::RIGHT_TOP).SetCards(PointCards(12));
    EXPECT_FLOAT_EQ(Panel(E_OTHER_INFO::RIGHT).node().rect().anchoredPosition.y, -192.0f);
    EXPECT_FLOAT_EQ(Panel(E_OTHER_INFO::LEFT).node().rect().anchoredPosition.y, -140.0f);
}

TEST_F(OtherPanelsTest, CardSlotsAreCountedAcrossBothRows) {
    UI_OtherInfo& panel = Panel(E_OTHER_INFO::LEFT_TOP);
    // Slot 13 is row 13 / 10 = 1, card 13 % 10 = 3. No cards have been set, so the position of a
    // slot does not depend on the slot being filled.
    EXPECT_EQ(panel.GetScreenPositionCards(13), Center(E_OTHER_INFO::LEFT_TOP, "Panel1/Card3"));
    EXPECT_EQ(panel.GetScreenPositionCards(0), Center(E_OTHER_INFO::LEFT_TOP, "Panel0/Card0"));
    // The slots end at 19. A higher index logs an error and falls back to the panel's own
    // position, so the caller still gets a point.
    EXPECT_EQ(panel.GetScreenPositionCards(20), panel.GetScreenPosition());
    EXPECT_TRUE(m_log.HasError("20は範囲外"));
}

TEST_F(OtherPanelsTest, AnEmptyListHidesTheRowsAndKeepsTheBackground) {
    UI_OtherInfo& panel = Panel(E_OTHER_INFO::LEFT);
    panel.SetCards(PointCards(12));
    panel.SetCards({});
    EXPECT_FALSE(Shown(panel.node(), "Panel0"));
    EXPECT_FALSE(Shown(panel.node(), "Panel1"));
    // The background keeps the height of the twelve cards shown before: it grows with a second row
    // but does not shrink back, in line with the side panels that stay pushed down.
    EXPECT_FLOAT_EQ(BaseHeight(E_OTHER_INFO::LEFT), 144.0f);
}

TEST_F(OtherPanelsTest, MoreThanTwentyCardsShowTheFirstTwenty) {
    std::vector<int32_t> list = PointCards(20);
    // This makes 21 cards for 20 slots. The extra one is dropped without an error in the log.
    list.push_back(Trump::JOKER_ID);
    Panel(E_OTHER_INFO::LEFT).SetCards(list);
    EXPECT_TRUE(Shown(Panel(E_OTHER_INFO::LEFT).node(), "Panel1/Card9"));
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(OtherPanelsTest, LabelsTintAndGauge) {
    UI_OtherInfo& panel = Panel(E_OTHER_INFO::RIGHT_TOP);
    const platform::Node& node = panel.node();
    panel.SetName(true, "ＣＯＭ３");
    panel.SetDeclare(true, "パス");
    EXPECT_EQ(node.Find("Name")->GetComponent<platform::Text>()->text(), "ＣＯＭ３");
    panel.SetDeclare(false, "");
    EXPECT_TRUE(Shown(node, "Name"));
    EXPECT_FALSE(Shown(node, "Base/Declare"));
    panel.SetDeclare(true, "パス");
    panel.SetActive(false);
    EXPECT_FALSE(Shown(node, "Name"));
    EXPECT_FALSE(Shown(node, "Base/Declare"));
    // SetActive covers the labels alone; the time gauge on the background stays visible.
    EXPECT_TRUE(Shown(node, "Base/Time"));
    panel.SetBaseColor(UI_InfoBase::HIGHLIGHT_COLOR);
    EXPECT_FLOAT_EQ(node.Find("Base")->GetComponent<platform::Image>()->color.r, 0.9411765f);
    panel.SetTimeRate(0.5f);
    EXPECT_FLOAT_EQ(node.Find("Base/Time")->GetComponent<platform::Image>()->fill.amount, 0.5f);
}

TEST_F(OtherPanelsTest, PanelsByEnumerationAndIndex) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_pInfos->GetOtherInfo(i), m_pInfos->m_arUI_OtherInfo[i]);
        EXPECT_NE(m_pInfos->GetOtherInfo(i), nullptr);
    }
    EXPECT_EQ(m_pInfos->GetOtherInfo(E_OTHER_INFO::NUM), nullptr);
    EXPECT_TRUE(m_log.HasError("NUMは不正"));
    EXPECT_EQ(m_pInfos->GetOtherInfo(-1), nullptr);
    EXPECT_EQ(NameOf(E_OTHER_INFO::RIGHT_TOP), "RIGHT_TOP");
}

class MyPanelTest : public TableWidgetFixture {
protected:
    void SetUp() override {
        TableWidgetFixture::SetUp();
        m_pInfo = &Make<UI_MyInfo>("Mine", UI_MyInfo::Build);
    }
    const platform::Node& Panel() const { return *m_pInfo->node().Find("SafeArea/Panel"); }
    UI_MyInfo* m_pInfo = nullptr;
};

TEST_F(MyPanelTest, HintButtonIsHiddenUntilATurnShowsItAndClearOfTheLabelsAndTheMenu) {
    EXPECT_FALSE(m_pInfo->IsHintValid());
    EXPECT_FALSE(m_driver.Tap("Canvas/Mine/SafeArea/Panel/HintButton"));
    int hints = 0;
    m_pInfo->GetClickHint().AddListener([&] { ++hints; });
    m_pInfo->SetHintValid(true);
    EXPECT_TRUE(m_pInfo->IsHintValid());
    ASSERT_TRUE(m_driver.Tap("Canvas/Mine/SafeArea/Panel/HintButton"));
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(Panel().Find("HintButton/Text")->GetComponent<platform::Text>()->text(), "ヒント");
    m_pInfo->SetHintValid(false);
    EXPECT_FALSE(m_driver.Tap("Canvas/Mine/SafeArea/Panel/HintButton"));
    EXPECT_EQ(hints, 1);

    // The top row from the left: name, declaration, hint, menu; none reaches the next.
    const float width = Panel().rect().Size().x;
    auto span = [&](const char* path) {
        const platform::RectTransform& r = Panel().Find(path)->rect();
        // Left edge of a child in panel units: the anchor point plus the offset, less the part of
        // the width that lies left of the pivot. With a panel width of 500, an anchor at 1, an
        // offset of -10, a pivot of 1 and a size of 60 that is 500 - 10 - 60 = 430. It holds for
        // children whose left and right anchors coincide.
        const float left = r.anchorMin.x * width + r.anchoredPosition.x - r.pivot.x * r.Size().x;
        return std::pair<float, float>{left, left + r.Size().x};
    };
    const char* row[] = {"Name", "Declare", "HintButton", "Button"};
    for (std::size_t i = 0; i + 1 < std::size(row); ++i) {
        EXPECT_LE(span(row[i]).second, span(row[i + 1]).first) << row[i];
    }
    EXPECT_LE(span("Button").second, width);

    // A long declaration is made smaller to stay within its label, not cut.
    m_pInfo->SetDeclare(true, "♦の20枚で宣言");
    const auto* declare = Panel().Find("Declare")->GetComponent<platform::Text>();
    EXPECT_EQ(declare->text(), "♦の20枚で宣言");
    EXPECT_LE(declare->fontSize(), 20.0f);
}

TEST_F(MyPanelTest, SitsThreeUnitsAboveTheTopHandRow) {
    m_pInfo->m_nCardLine = 3;
    m_pInfo->ForceSelectPosition();
    // Three rows of 160 plus the gap of 3 make 483 in the select position. The view position below
    // has 3 * 90 + 3 = 273, and without rows just the gap is left.
    EXPECT_FLOAT_EQ(Panel().rect().anchoredPosition.y, 483.0f);
    m_pInfo->ForceViewPosition();
    EXPECT_FLOAT_EQ(Panel().rect().anchoredPosition.y, 273.0f);
    m_pInfo->m_nCardLine = 0;
    m_pInfo->ForceSelectPosition();
    EXPECT_FLOAT_EQ(Panel().rect().anchoredPosition.y, 3.0f);
}

TEST_F(MyPanelTest, PointCardsAndSeparatorsThatStay) {
    m_pInfo->SetCards(PointCards(15));
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Shown(Panel(), "Panel/line" + std::to_string(k))) << k;
    }
    EXPECT_TRUE(Shown(Panel(), "Panel/Card14"));
    EXPECT_FALSE(Shown(Panel(), "Panel/Card15"));

    m_pInfo->SetCards(PointCards(4));
    EXPECT_TRUE(Shown(Panel(), "Panel/Card3"));
    EXPECT_FALSE(Shown(Panel(), "Panel/Card4"));
    // The third separator was shown for the 15 cards and remains, though the cards after the
    // fourth are hidden.
    EXPECT_TRUE(Shown(Panel(), "Panel/line2"));

    // The miniature shows the card's picture ("s13-s" is in the fixture's pool).
    m_pInfo->SetCards({Trump::GetID(Trump::E_SUIT::SPADE, 13)});
    EXPECT_EQ(Panel().Find("Panel/Card0")->GetComponent<platform::Image>()->SpriteName(), "s13-s");
    EXPECT_EQ(m_pInfo->GetScreenPositionCards(0),
              Panel().Find("Panel/Card0")->rect().ScreenCenter());
    EXPECT_EQ(m_pInfo->GetScreenPosition(), Panel().Find("GetPos")->rect().ScreenCenter());
}

TEST_F(MyPanelTest, LabelsButtonAndGauge) {
    m_pInfo->SetName(true, "あなた");
    m_pInfo->SetDeclare(true, "♠の13枚で宣言");
    m_pInfo->SetActive(false);
    EXPECT_FALSE(Shown(Panel(), "Name"));
    EXPECT_FALSE(Shown(Panel(), "Declare"));
    // Setting a name brings its label back after SetActive(false) has hidden both. The declaration
    // keeps its text while hidden.
    m_pInfo->SetName(true, "あなた");
    EXPECT_TRUE(Shown(Panel(), "Name"));
    EXPECT_EQ(Panel().Find("Declare")->GetComponent<platform::Text>()->text(), "♠の13枚で宣言");

    int clicks = 0;
    m_pInfo->GetClickMenu().AddListener([&] { ++clicks; });
    // Hidden until a phase can open the menu from it.
    EXPECT_FALSE(Shown(Panel(), "Button"));
    EXPECT_FALSE(m_driver.Tap("Canvas/Mine/SafeArea/Panel/Button"));
    m_pInfo->SetButtonValid(true);
    ASSERT_TRUE(m_driver.Tap("Canvas/Mine/SafeArea/Panel/Button"));
    EXPECT_EQ(clicks, 1);
    m_pInfo->SetButtonValid(false);
    EXPECT_FALSE(m_driver.Tap("Canvas/Mine/SafeArea/Panel/Button"));
    EXPECT_EQ(clicks, 1);

    m_pInfo->SetTimeRate(2.0f);
    EXPECT_FLOAT_EQ(Panel().Find("Time")->GetComponent<platform::Image>()->fill.amount, 1.0f);
    m_pInfo->SetBaseColor(UI_InfoBase::DEFAULT_COLOR);
    EXPECT_FLOAT_EQ(Panel().GetComponent<platform::Image>()->color.g, 0.78431374f);
}

TEST_F(MyPanelTest, TheNameKeepsItsRoleMarkOnOneLine) {
    struct Case {
        const char* name;
        bool shrinks;
    };
    const Case cases[] = {
        {"あなた", false},
        {"ユーザー　　　【<color=blue>ナ・副</color>】", true},
        {"ＣＯＭ１　　　【<color=red>ナ・副</color>】", true},
        {"ｎａｐｏｌｅ　【<color=red>連</color>】", false},
    };
    auto* name = Panel().Find("Name")->GetComponent<platform::Text>();
    const float room = name->node().rect().LocalRect().width;
    for (const Case& c : cases) {
        m_pInfo->SetName(true, c.name);
        EXPECT_EQ(name->text(), c.name);
        const platform::LayoutResult layout = platform::TextMeasure::Layout(name->style, room);
        EXPECT_EQ(layout.lines.size(), 1u) << c.name;
        EXPECT_LE(layout.width, room) << c.name;
        // 22 is the size the label keeps when the text fits. Tags aside, the two names that shrink
        // have twelve full-width characters and the fourth has ten.
        EXPECT_EQ(name->fontSize() < 22.0f, c.shrinks) << c.name;
    }
}

// The window's fonts come in whole pixel sizes, so a label's width does not shrink in step with
// its size: one proportional step, rounded up to the next pixel, leaves the text too wide.
TEST_F(MyPanelTest, TheNameFitsWithFontsOfWholePixelSizes) {
    // Pixels at the canvas's scale, as the window's renderer lays labels out.
    platform::TextMeasure::SetMetrics([] {
        // The scale is copied into the width function, so one set of metrics holds for the screen
        // size at the moment it was built.
        const float scale = platform::Screen::CanvasScale();
        platform::TextMetrics metrics;
        metrics.width = [scale](std::string_view text, float size) {
            float units = 0;
            // Characters are counted from their UTF-8 bytes: an ASCII byte is half a unit, the
            // first byte of a longer sequence a whole one, and the bytes that follow it add
            // nothing. "あ1" has four bytes and comes to 1.5 units.
            for (const char c : text) {
                const auto byte = static_cast<unsigned char>(c);
                if (byte < 0x80) {
                    units += 0.5f;
                } else if ((byte & 0xC0) != 0x80) {
                    units += 1.0f;
                }
            }
            // The font is rounded to whole pixels before the width is taken back to canvas units.
            // At a scale of 0.5, size 21 is 10.5 pixels, becomes 11 and measures like 22, so ten
            // units take 220 instead of 210.
            return units * static_cast<float>(std::lround(size * scale)) / scale;
        };
        metrics.lineHeight = [](float size) {
            return static_cast<float>(std::lround(size)) * 1.2f;
        };
        return metrics;
    });
    auto* name = Panel().Find("Name")->GetComponent<platform::Text>();
    const float room = name->node().rect().LocalRect().width;
    for (const char* text : {"ユーザー1　　　　【<color=blue>ナ・副</color>】",
                             "あなた1　　　【<color=red>ナ・副</color>】",
                             "ＣＯＭ１　　　　【<color=red>ナ・副</color>】"}) {
        m_pInfo->SetName(true, text);
        const platform::LayoutResult layout = platform::TextMeasure::Layout(name->style, room);
        EXPECT_EQ(layout.lines.size(), 1u) << text;
        EXPECT_LE(layout.width, room) << text << " at " << name->fontSize();
    }
    // A window made smaller lays the name out in other pixel sizes: it is fitted again.
    m_pInfo->SetName(true, "ユーザー1　　　【<color=blue>ナ・副</color>】");
    m_driver.engine().SetScreenSize(270, 480);
    // SetName is not called again, so the panel itself has to notice the new scale during this
    // frame and fit the name anew.
    Frames(1);
    const platform::LayoutResult small = platform::TextMeasure::Layout(name->style, room);
    EXPECT_LE(small.width, room) << "at " << name->fontSize();
    m_driver.engine().SetScreenSize(540, 960);
    Frames(1);
    EXPECT_LE(platform::TextMeasure::Layout(name->style, room).width, room);
    // After shrinking and growing back the string is unchanged: fitting works on the font size
    // alone.
    EXPECT_EQ(name->text(), "ユーザー1　　　【<color=blue>ナ・副</color>】");
    // The metrics are set for the whole program and not for the fixture; left in place they would
    // measure the labels of later tests too.
    platform::TextMeasure::SetMetrics({});
}

// Waits for a long time, so that the headless clock may jump when nothing else runs.
class Sleeper : public platform::Component {
protected:
    void Start() override { StartTask(Sleep()); }
    // The wait outlasts the 5 seconds the test steps through, so it is still pending when they end
    // and gives the clock something to jump towards.
    platform::Task Sleep() { co_await platform::WaitForSeconds{30.0f}; }
};

TEST_F(MyPanelTest, ANamedPanelLetsTheClockJump) {
    m_driver.SetTurbo(true);
    m_driver.engine().CreateNode("Sleeper").AddComponent<Sleeper>();
    m_pInfo->SetName(true, "ユーザー　【<color=blue>ナ・副</color>】");
    m_driver.StepSeconds(5.0);
    // Frames are skipped when nothing needs them, so this fails if keeping the name fitted makes
    // the panel ask for every frame.
    EXPECT_GT(m_driver.engine().skippedFrames(), 0);
}

}  // namespace
