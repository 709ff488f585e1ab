/*
 * Runs a small scene without a window and checks which frames need drawing again, and how much of
 * the screen. Each test steps the engine one frame and then lets the tracker compare the top-level
 * nodes with what it saw at the previous check. The first check reports the whole screen, so most
 * tests spend one frame on it before they change anything. The last test feeds Compare with lists
 * of draw items directly, without an engine.
 */
#include "platform/ui/RedrawTracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/HeadlessDriver.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/ui/Effects.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Widgets.h"

namespace platform {
namespace {

// Slides its node to the right for half a second, a step each frame (a card flying).
class Slide : public Component {
public:
    // Starts the movement as a task and returns; the remaining steps run as later frames resume
    // it.
    void Go() { StartTask(Run()); }

private:
    Task Run() {
        const float start = rect().anchoredPosition.x;
        // The step is added after the task resumes, so t grows by the delta time of the frame it
        // resumed in. The first pass has t = 0 and moves nothing, and the last stops just short of
        // 50 units.
        for (double t = 0.0; t < 0.5; t += Time::deltaTime()) {
            rect().anchoredPosition.x = start + static_cast<float>(t) * 100.0f;
            co_await NextFrame{};
        }
    }
};

// The tracker as a window would hold it: one check per frame, after the frame's work.
class RedrawTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder stores the widget pointers in the fixture each time it runs, so after the
        // scene is loaded again they point to the new widgets and not to those of the earlier
        // load.
        m_driver.engine().RegisterScene("Test", [this](Node& root) {
            Node& canvas = root.AddChild("Canvas");
            canvas.rect().Stretch();
            canvas.AddComponent<Image>().color = Color{0.1f, 0.4f, 0.2f, 1};
            m_pCard = &Widgets::AddImage(canvas, "Card", {100, 140}, {-150, 0}, Color{1, 1, 1, 1});
            m_pCard->node().AddComponent<Slide>();
            m_pLabel = &Widgets::AddText(canvas, "Label", "ナポレオン", {300, 60}, {100, 300}, 30);
            m_pField = &Widgets::AddInputField(canvas, "Field", "", {300, 60}, {0, -300});
        });
        m_driver.LoadScene("Test");
    }

    FrameChange Frame() {
        // The order matters: the check must see the nodes after the frame's work, or a change
        // would be reported one frame late.
        m_driver.StepFrames(1);
        return m_tracker.Check(m_driver.engine().TopLevelNodes());
    }
    // The screen rectangle of a node (y up).
    RectF ScreenRectOf(const Node& node) const {
        // Transforms the node's local rectangle by its world matrix, so movement and rotation both
        // show in the bounds.
        return ScreenBounds(node.rect().WorldMatrix(), node.rect().LocalRect());
    }
    // Shared edges count as covered, so a rectangle covers itself.
    static bool Covers(const RectF& outer, const RectF& inner) {
        return outer.x <= inner.x && outer.y <= inner.y &&
               outer.x + outer.width >= inner.x + inner.width &&
               outer.y + outer.height >= inner.y + inner.height;
    }

    HeadlessDriver m_driver;
    // Must stay below m_driver: members are built in declaration order, and this initializer takes
    // the engine's address from the driver.
    RedrawTracker m_tracker{&m_driver.engine()};
    Image* m_pCard = nullptr;
    Text* m_pLabel = nullptr;
    InputField* m_pField = nullptr;
};

TEST_F(RedrawTrackerTest, AStillSceneIsDrawnOnceAndThenNotAgain) {
    const FrameChange first = Frame();
    EXPECT_TRUE(first.changed);
    EXPECT_TRUE(first.whole);
    for (int i = 0; i < 30; ++i) {
        ASSERT_FALSE(Frame().changed) << "frame " << i;
    }
    // Invalidate forces one full redraw of an unchanged scene. The check after that is quiet
    // again.
    m_tracker.Invalidate();  // the window was exposed
    EXPECT_TRUE(Frame().whole);
    EXPECT_FALSE(Frame().changed);
}

TEST_F(RedrawTrackerTest, AChangedWidgetIsRedrawnWhereItWasAndWhereItIs) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool label;  // the damage is the label's, else the card's
    };
    const std::vector<Case> cases = {
        {"text", [this] { m_pLabel->SetText("ナポレオン軍"); }, true},
        {"text colour",
         [this] {
             m_pLabel->SetColor(Color{1, 0, 0, 1});
         },
         true},
        {"text size", [this] { m_pLabel->style.fontSize = 20; }, true},
        {"image colour (field)", [this] { m_pCard->color.a = 0.5f; }, false},
        {"sprite", [this] { m_pCard->sprite = Widgets::RoundedSprite(); }, false},
        {"gauge fill",
         [this] {
             m_pCard->fill = {ImageFill::Method::Radial360, 0.3f, false};
         },
         false},
        {"position", [this] { m_pCard->rect().anchoredPosition.x += 40; }, false},
        {"turn about y", [this] { m_pCard->rect().localEulerAngles.y = 60; }, false},
        {"outline added",
         [this] { m_pLabel->node().AddComponent<OutlineEffect>().m_EffectDistance = 2; }, true},
        {"state tint",
         [this] {
             m_pCard->stateTint = Color{0.5f, 0.5f, 0.5f, 1};
         },
         false},
    };
    // Uses up the first check, which reports the whole screen whatever the scene holds.
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a still scene, so the damage found below belongs to its own
        // change. Changes are not undone, and later cases build on them.
        ASSERT_FALSE(Frame().changed);
        const Node& node = c.label ? m_pLabel->node() : m_pCard->node();
        // Taken before the change because the old pixels must be repainted too. Moving the 100
        // wide card by 40 needs damage at least 140 wide in canvas units, or a strip of the old
        // card would stay on screen.
        const RectF before = ScreenRectOf(node);
        c.change();
        const FrameChange change = Frame();
        EXPECT_TRUE(change.changed);
        // Adding the outline only has to report a change; whether it redraws everything is left
        // open here.
        if (std::string(c.what) != "outline added") {
            EXPECT_FALSE(change.whole);  // only the changed call's pixels
            EXPECT_TRUE(Covers(change.damage, before));
            EXPECT_TRUE(Covers(change.damage, ScreenRectOf(node)));
            // ... and not the whole screen.
            EXPECT_LT(change.damage.width * change.damage.height, 0.5f * 540 * 960);
        }
    }
}

TEST_F(RedrawTrackerTest, AppearingVanishingInputAndRequestsRedrawEverything) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The order is part of the test: the card is hidden before it is shown, New is made before it
    // is destroyed, and the press comes before its release.
    const std::vector<Case> cases = {
        {"node hidden", [this] { m_pCard->node().SetActive(false); }},
        {"node shown", [this] { m_pCard->node().SetActive(true); }},
        {"node made",
         [this] {
             Widgets::AddImage(*m_driver.engine().Find("Canvas"), "New", {10, 10}, {0, 0},
                               Color{1, 1, 1, 1});
         }},
        {"node destroyed", [this] { m_driver.engine().Find("Canvas/New")->Destroy(); }},
        {"press",
         [this] {
             m_driver.PointerDown({5, 5});
         }},
        {"release",
         [this] {
             m_driver.PointerUp({5, 5});
         }},
        {"key", [this] { m_driver.input().Push(InputEvent::KeyPress(Key::Tab)); }},
        {"asked", [this] { m_driver.engine().RequestRedraw(); }},
        {"screen size", [this] { m_driver.engine().SetScreenSize(1080, 960); }},
        {"scene load", [this] { m_driver.LoadScene("Test"); }},
    };
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame();  // settles whatever the last case started (focus frames, Start calls)
        ASSERT_FALSE(Frame().changed);
        c.change();
        // These changes must give a full redraw even when few pixels differ, as with the 10 by 10
        // image.
        EXPECT_TRUE(Frame().whole);
    }
    // The pointer moving over the screen, no button held, changes nothing.
    Frame();
    m_driver.PointerMove({200, 200});
    EXPECT_FALSE(Frame().changed);
}

TEST_F(RedrawTrackerTest, AnAnimationIsRedrawnEveryFrameUntilItEnds) {
    Frame();
    m_pCard->node().GetComponent<Slide>()->Go();
    int changed = 0;
    // The slide lasts about 30 frames, so 40 leave room for it to end inside the loop.
    for (int i = 0; i < 40; ++i) {
        changed += Frame().changed ? 1 : 0;
    }
    // At 60 frames per second t runs from 0 to 29/60, which makes 29 moves because the first pass
    // stands still. The bounds leave room for rounding in the summed time and for the frame in
    // which the task starts.
    EXPECT_GE(changed, 29);  // 0.5 s of frames at 60 per second
    EXPECT_LE(changed, 31);
    EXPECT_FALSE(Frame().changed);
}

TEST_F(RedrawTrackerTest, TheCaretOfAFieldBeingEditedBlinks) {
    Frame();
    m_pField->ActivateInputField();
    int changed = 0;
    // 120 frames are two seconds at 60 per second. Counting changed frames catches both a caret
    // that never blinks and a field that redraws all the time.
    for (int i = 0; i < 120; ++i) {
        changed += Frame().changed ? 1 : 0;
    }
    EXPECT_GE(changed, 4);  // on and off twice a second
    EXPECT_LE(changed, 8);
}

TEST(RedrawTrackerCompareTest, CallsThatLineUpGiveTheUnionOfTheirOldAndNewPixels) {
    const std::vector<DrawItem> before = {{1, {0, 0, 10, 10}}, {2, {50, 50, 10, 10}}};
    std::vector<DrawItem> after = before;
    EXPECT_FALSE(RedrawTracker::Compare(before, after).changed);
    // Only the second item differs, so the first adds nothing to the damage although it is still
    // drawn.
    after[1] = {3, {70, 50, 10, 20}};
    const FrameChange moved = RedrawTracker::Compare(before, after);
    EXPECT_TRUE(moved.changed);
    EXPECT_FALSE(moved.whole);
    // Old x runs from 50 to 60 and new x from 70 to 80, so the union is 30 wide, gap included. In
    // y, 50 to 60 and 50 to 70 give a height of 20.
    EXPECT_EQ(moved.damage, (RectF{50, 50, 30, 20}));
    // With one item more the lists no longer line up one to one, so even a 1 by 1 addition asks
    // for the whole screen.
    after.push_back({4, {0, 0, 1, 1}});
    EXPECT_TRUE(RedrawTracker::Compare(before, after).whole);
}

}  // namespace
}  // namespace platform
