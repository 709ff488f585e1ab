/*
 * Checks how anchors, pivots and sizes resolve to positions, how canvas and screen points map to
 * each other, and how an event treats its listener list. The geometry tests build small node trees
 * on a headless driver and compare results that follow from the parent's size.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/engine/Screen.h"

namespace platform {
namespace {

void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(Geometry, AnchorsPivotAndSizes) {
    HeadlessDriver driver;
    Node& canvas = driver.engine().CreateNode("Canvas");
    canvas.rect().Stretch();
    EXPECT_EQ(canvas.rect().Size(), (Vector2{540, 960}));
    Node& bar = canvas.AddChild("Bar");  // a bar along the bottom edge, 80 high
    bar.rect().anchorMin = {0, 0};
    bar.rect().anchorMax = {1, 0};
    bar.rect().pivot = {0.5f, 0};
    // The anchors span the full width and no height, so the size is 540 - 40 = 500 by 0 + 80 = 80.
    bar.rect().sizeDelta = {-40, 80};
    bar.rect().anchoredPosition = {0, 10};
    EXPECT_EQ(bar.rect().Size(), (Vector2{500, 80}));
    // The bottom edge is at -480 from the canvas centre, and 10 more gives -470 for the pivot. The
    // pivot lies on the bar's lower edge, so the centre is 40 higher, which is 50 above the
    // screen's bottom.
    ExpectNear({bar.rect().localPosition().x, bar.rect().localPosition().y}, {0, -470});
    ExpectNear(bar.rect().ScreenCenter(), {270, 50});

    Node& icon = bar.AddChild("Icon");  // top-right corner of the bar
    icon.rect().SetFixed({1, 1}, {20, 20});
    ExpectNear(icon.rect().ScreenCenter(), {510, 80});

    // A local position counts from the parent's pivot, an anchored one from the anchor. The anchor
    // corner is at (250, 80), so (0, 40) becomes (-250, -40).
    icon.rect().SetLocalPosition({0, 40, 3});
    ExpectNear(icon.rect().anchoredPosition, {-250, -40});
    EXPECT_EQ(icon.rect().localZ, 3.0f);
    icon.rect().SetPosition({100, 100, 0});
    ExpectNear({icon.rect().position().x, icon.rect().position().y}, {100, 100});
}

TEST(Geometry, LetterboxedCanvasAndScreenPoints) {
    HeadlessDriver driver;
    driver.engine().SetScreenSize(1080, 1000);  // wide: bars left and right
    // The tighter side sets the scale: 1000 / 960 is less than 1080 / 540. The canvas is then 540
    // * 1.0417 = 562.5 wide.
    EXPECT_NEAR(Screen::CanvasScale(), 1000.0f / 960.0f, 1e-6f);
    const RectF canvas = Screen::CanvasRect();
    EXPECT_NEAR(canvas.width, 562.5f, 1e-3f);
    EXPECT_NEAR(canvas.x, (1080 - 562.5f) / 2, 1e-3f);
    EXPECT_EQ(Screen::safeArea(), (RectF{0, 0, 1080, 1000}));
    ExpectNear(Screen::CanvasToScreen({0, 0}), {540, 500});
    ExpectNear(Screen::ScreenToCanvas(Screen::CanvasToScreen({12, -34})), {12, -34});

    Node& top = driver.engine().CreateNode("Top");
    top.rect().Stretch();
    Node& card = top.AddChild("Card");
    // The half scale must be undone too: 160 pixels right of the centre are 153.6 canvas units, or
    // 307.2 in the card's space.
    card.rect().localScale = {0.5f, 0.5f, 1};
    Node& inner = card.AddChild("Inner");
    // A screen point converted into the parent's space lands there when assigned.
    const Vector2 target{700, 300};
    const auto local = inner.rect().ScreenPointToParentLocal(target);
    ASSERT_TRUE(local.has_value());
    inner.rect().SetLocalPosition({local->x, local->y, 0});
    ExpectNear(inner.rect().ScreenCenter(), target);
}

TEST(Events, ListenersRunInOrderAndMayChangeTheListDuringInvoke) {
    Event<int32_t, int32_t> event;
    std::vector<int> seen;
    event.AddListener([&](int32_t a, int32_t b) { seen.push_back(a * 10 + b); });
    event.AddListener([&](int32_t a, int32_t) {
        seen.push_back(-a);
        // This listener clears the list while it runs and then still uses its captured event, so a
        // running callable has to stay alive until it returns. The one added here first runs on
        // the next Invoke.
        event.RemoveAllListeners();
        event.AddListener([&](int32_t, int32_t) { seen.push_back(99); });
    });
    event.Invoke(1, 2);
    EXPECT_EQ(seen, (std::vector<int>{12, -1}));
    event.Invoke(3, 4);
    EXPECT_EQ(seen, (std::vector<int>{12, -1, 99}));
    EXPECT_EQ(event.ListenerCount(), 1u);
    Event0 none;
    none.Invoke();  // no listener: nothing
    // An empty callable is not stored.
    none.AddListener({});
    EXPECT_EQ(none.ListenerCount(), 0u);
}

}  // namespace
}  // namespace platform
