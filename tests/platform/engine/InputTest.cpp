/*
 * Checks how pointer, key, text and pause input travels from a headless driver through the engine
 * to components. The fixture supplies a stretched canvas, and boxes placed on it carry a Receiver
 * that writes its callbacks as "node.event" into one shared log. Input that a test queues itself,
 * such as PointerDown or PressKey, takes effect when StepFrames runs the next frame, so a test
 * queues, steps and then compares the log or the Input state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/engine/Screen.h"

namespace platform {
namespace {

// Logs the pointer callbacks it receives, under the name of its node, so one log shows both the
// order and the target. It keeps a reference to the log, which must outlive it. With drags left
// false it declines drags, which lets an ancestor that accepts them take over.
class Receiver : public Component, public PointerReceiver {
public:
    explicit Receiver(std::vector<std::string>& log, bool drags = false)
        : m_log(log), m_bDrags(drags) {}
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    bool AcceptsDrag() const override { return m_bDrags; }
    void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
    void OnDrag(const PointerEventData&) override { Note("drag"); }
    void OnEndDrag(const PointerEventData&) override { Note("end"); }

private:
    void Note(const char* what) { m_log.push_back(node().name() + "." + what); }
    std::vector<std::string>& m_log;
    bool m_bDrags;
};

// A plain hit area without handlers (like an image).
class Blocker : public Component, public RaycastTarget {
public:
    bool IsRaycastTarget() const override { return true; }
};

using Log = std::vector<std::string>;

// The member order matters. The engine reference comes from driver and the canvas from engine, so
// they must be initialised in this sequence, and log stands before driver so that it is destroyed
// after the components that refer to it.
struct InputFixture : ::testing::Test {
    Log log;
    HeadlessDriver driver;
    Engine& engine = driver.engine();
    Node& canvas = engine.CreateNode("Canvas");

    InputFixture() { canvas.rect().Stretch(); }

    // Leaves the anchors at their defaults, so pos counts from the parent's centre and size is the
    // full size. For example, pos {50, 0} with size {100, 100} covers x from 0 to 100.
    Node& Box(Node& parent, const std::string& name, Vector2 pos, Vector2 size) {
        Node& n = parent.AddChild(name);
        n.rect().sizeDelta = size;
        n.rect().anchoredPosition = pos;
        return n;
    }
};

TEST_F(InputFixture, TapGoesToTheTopMostReceiverAndReportsRelease) {
    Box(canvas, "Back", {0, 0}, {200, 200}).AddComponent<Receiver>(log);
    // Overlaps the right half of Back, which spans x from -100 to 100. The later sibling lies on
    // top, so Front takes the tap where both are hit, and x = -80 is left to Back.
    Box(canvas, "Front", {50, 0}, {100, 100}).AddComponent<Receiver>(log);
    bool releasedSeen = false;
    // The release flag lasts a single frame, so this component polls it in Update and latches it.
    // A local struct cannot reach the test's variables, so the target is handed in as a pointer,
    // which must be set before the first frame runs.
    struct Watch : Component {
        bool* seen = nullptr;
        void Update() override { *seen = *seen || Input::TapReleased(); }
    };
    engine.CreateNode("W").AddComponent<Watch>().seen = &releasedSeen;

    ASSERT_TRUE(driver.Tap("Canvas/Front"));
    EXPECT_EQ(log, (Log{"Front.down", "Front.up", "Front.click"}));
    EXPECT_TRUE(releasedSeen);
    log.clear();
    driver.TapAt(Screen::CanvasToScreen({-80, 0}));  // only the back box is there
    EXPECT_EQ(log, (Log{"Back.down", "Back.up", "Back.click"}));
    log.clear();
    driver.TapAt(Screen::CanvasToScreen({0, 300}));  // nothing
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Input::TapReleased());  // released anywhere still counts
    driver.StepFrames(1);
    EXPECT_FALSE(Input::TapReleased());  // a frame later the flag is gone
}

TEST_F(InputFixture, InactiveAndBlockedReceiversGetNothing) {
    Node& button = Box(canvas, "Button", {0, 0}, {100, 100});
    button.AddComponent<Receiver>(log);
    Node& cover = Box(canvas, "Cover", {0, 0}, {100, 100});
    cover.AddComponent<Blocker>();
    driver.Tap("Canvas/Button");
    EXPECT_TRUE(log.empty());  // the cover is on top and takes the tap
    cover.SetActive(false);
    driver.Tap("Canvas/Button");
    EXPECT_EQ(log.size(), 3u);
    log.clear();
    button.SetActive(false);
    // A tap by path reports false for an inactive node. The same spot is then tapped by
    // coordinates, to show that the hit test passes over the node as well.
    EXPECT_FALSE(driver.Tap("Canvas/Button"));
    driver.TapAt(Screen::CanvasToScreen({0, 0}));
    EXPECT_TRUE(log.empty());
}

TEST_F(InputFixture, HitOnAChildBubblesToTheNearestReceiver) {
    Node& button = Box(canvas, "Button", {0, 0}, {100, 40});
    // With its own raycastTarget off, the button cannot be hit directly. The hit lands on Label,
    // which has no receiver, and climbs to the parent that has one.
    button.AddComponent<Receiver>(log).raycastTarget = false;
    Node& label = Box(button, "Label", {0, 0}, {80, 30});
    label.AddComponent<Blocker>();
    driver.Tap("Canvas/Button/Label");
    EXPECT_EQ(log, (Log{"Button.down", "Button.up", "Button.click"}));
}

TEST_F(InputFixture, AClippingViewportHidesWhatLiesOutsideIt) {
    struct Viewport : Component, RaycastClip {
        bool ClipsRaycasts() const override { return true; }
    };
    Node& view = Box(canvas, "View", {0, 0}, {100, 100});
    view.AddComponent<Viewport>();
    // The view covers y from -50 to 50 and the item 70 to 170, so its whole area is clipped.
    Node& item = Box(view, "Item", {0, 120}, {100, 100});  // scrolled out above the view
    item.AddComponent<Receiver>(log);
    EXPECT_EQ(engine.HitTest(Screen::CanvasToScreen({0, 120})), nullptr);
    // The item now covers y from -20 to 80. A point at 40 is inside both, while 60 is on the item
    // but past the view's edge at 50.
    item.rect().anchoredPosition = {0, 30};  // half inside
    EXPECT_EQ(engine.HitTest(Screen::CanvasToScreen({0, 40})), &item);
    EXPECT_EQ(engine.HitTest(Screen::CanvasToScreen({0, 60})), nullptr);
}

TEST_F(InputFixture, HitTestFollowsScaleAndRotation) {
    Node& box = Box(canvas, "Box", {0, 0}, {100, 100});
    box.AddComponent<Receiver>(log);
    // The half width grows from 50 to 100, so x = 90 hits and x = 110 misses.
    box.rect().localScale = {2, 2, 1};
    EXPECT_EQ(engine.HitTest(Screen::CanvasToScreen({90, 0})), &box);
    EXPECT_EQ(engine.HitTest(Screen::CanvasToScreen({110, 0})), nullptr);
    box.rect().localScale = {1, 1, 1};
    // The cosine of 60 degrees is 0.5, so the half width shrinks to 25: x = 20 hits and x = 30
    // misses. The height is unchanged, so y = 45 still hits.
    box.rect().localEulerAngles = {0, 60, 0};  // half as wide seen straight on
    EXPECT_EQ(engine.HitTest(Screen::CanvasToScreen({20, 45})), &box);
    EXPECT_EQ(engine.HitTest(Screen::CanvasToScreen({30, 0})), nullptr);
    box.rect().localEulerAngles = {0, 90, 0};  // edge-on: nothing to hit
    EXPECT_EQ(engine.HitTest(Screen::CanvasToScreen({0, 0})), nullptr);
}

TEST_F(InputFixture, DragOnTheSameReceiverStillClicksAndOnAnotherCancelsThePress) {
    Node& list = Box(canvas, "List", {0, 0}, {300, 300});
    list.AddComponent<Receiver>(log, true);
    Box(list, "Item", {0, 0}, {100, 50}).AddComponent<Receiver>(log);
    const Vector2 c = Screen::CanvasToScreen({0, 0});
    // Item declines drags, so its ancestor List takes this one. The press on Item is ended first,
    // with an up and no click, and the two steps give two drag events.
    driver.Drag(c, c + Vector2{0, 40}, 2);
    EXPECT_EQ(log,
              (Log{"Item.down", "Item.up", "List.begin", "List.drag", "List.drag", "List.end"}));
    log.clear();
    // This start lies in List, which reaches 150 from its centre, but outside Item. Press and drag
    // then belong to the same receiver, so the press is kept and ends with up and click after the
    // drag's end.
    driver.Drag(Screen::CanvasToScreen({120, 120}), Screen::CanvasToScreen({120, 80}), 2);
    EXPECT_EQ(log, (Log{"List.down", "List.begin", "List.drag", "List.drag", "List.end", "List.up",
                        "List.click"}));
    log.clear();
    // A small wobble is no drag.
    driver.Drag(c, c + Vector2{3, 3}, 2);
    EXPECT_EQ(log, (Log{"Item.down", "Item.up", "Item.click"}));
}

TEST_F(InputFixture, ReleaseElsewhereIsNoClickAndADestroyedPressIsForgotten) {
    Node& a = Box(canvas, "A", {-100, 0}, {50, 50});
    a.AddComponent<Receiver>(log);
    driver.PointerDown(a.rect().ScreenCenter());
    driver.StepFrames(1);
    // The box covers x from -125 to -75, so this release misses it. The up still goes to the
    // receiver that was pressed, but a click needs the release to land there too.
    driver.PointerUp(Screen::CanvasToScreen({200, 0}));
    driver.StepFrames(1);
    EXPECT_EQ(log, (Log{"A.down", "A.up"}));
    log.clear();
    driver.PointerDown(a.rect().ScreenCenter());
    driver.StepFrames(1);
    // The node is freed at the end of the next frame, after which the reference a must not be
    // used. The later release is therefore given as plain coordinates, and it finds no pressed
    // node to notify.
    a.Destroy();
    driver.StepFrames(1);
    EXPECT_EQ(Input::PressedNode(), nullptr);
    driver.PointerUp(Screen::CanvasToScreen({-100, 0}));
    driver.StepFrames(1);
    EXPECT_EQ(log, (Log{"A.down"}));
}

TEST_F(InputFixture, KeysAndTextArePerFrame) {
    // Input queued before one step is gathered into that frame: keys keep their order and the two
    // texts are joined. The next step starts with both empty.
    driver.PressKey(Key::Left);
    driver.PressKey(Key::Enter);
    driver.Type("あい");
    driver.Type("u");
    driver.StepFrames(1);
    EXPECT_EQ(Input::KeysDown(), (std::vector<Key>{Key::Left, Key::Enter}));
    EXPECT_TRUE(Input::KeyDown(Key::Enter));
    EXPECT_FALSE(Input::KeyDown(Key::Escape));
    EXPECT_EQ(Input::TextTyped(), "あいu");
    driver.StepFrames(1);
    EXPECT_TRUE(Input::KeysDown().empty());
    EXPECT_TRUE(Input::TextTyped().empty());
    driver.input().Push({InputEvent::Type::Quit, {}, {}, Key::None, {}});
    driver.StepFrames(1);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(InputFixture, AHeldKeyStaysHeldAcrossFramesUntilReleased) {
    // KeyDown marks the frame of the press, while KeyHeld lasts from the press until a release
    // arrives.
    driver.HoldKey(Key::L);
    driver.StepFrames(1);
    EXPECT_TRUE(Input::KeyDown(Key::L));
    EXPECT_TRUE(Input::KeyHeld(Key::L));
    driver.HoldKey(Key::L);  // a key repeat
    driver.StepFrames(3);
    EXPECT_FALSE(Input::KeyDown(Key::L));
    EXPECT_TRUE(Input::KeyHeld(Key::L));
    EXPECT_FALSE(Input::KeyHeld(Key::Enter));
    driver.ReleaseKey(Key::L);
    driver.StepFrames(1);
    EXPECT_FALSE(Input::KeyHeld(Key::L));
    // A press (down and up in one frame) is seen as pressed but not as held afterwards.
    driver.PressKey(Key::L);
    driver.StepFrames(1);
    EXPECT_TRUE(Input::KeyDown(Key::L));
    EXPECT_FALSE(Input::KeyHeld(Key::L));
}

TEST_F(InputFixture, APressByPathHoldsThePointerOnTheNodeUntilReleased) {
    Node& a = Box(canvas, "A", {-100, 0}, {50, 50});
    a.AddComponent<Receiver>(log);
    EXPECT_FALSE(driver.Press("Canvas/Missing"));
    ASSERT_TRUE(driver.Press("Canvas/A"));
    // Holding adds no further events over these frames. The release then happens over the same
    // node, so it completes the click.
    driver.StepFrames(3);
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PressedNode(), &a);
    driver.Release();
    driver.StepFrames(1);
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(log, (Log{"A.down", "A.up", "A.click"}));
}

// Going to the background and back reaches every active component once per change, in the
// frame whose input carries it; an inactive one hears nothing.
TEST_F(InputFixture, ApplicationPauseReachesActiveComponentsOncePerChange) {
    struct Listener : Component {
        // Hides the fixture's log, which a local struct could not reach anyway. It must be set
        // before a pause change arrives, since the hook uses it unchecked.
        Log* log = nullptr;
        void OnApplicationPause(bool paused) override {
            log->push_back(node().name() + (paused ? ".pause" : ".resume"));
        }
    };
    engine.CreateNode("On").AddComponent<Listener>().log = &log;
    Node& off = engine.CreateNode("Off");
    off.AddComponent<Listener>().log = &log;
    off.SetActive(false);
    driver.StepFrames(1);
    EXPECT_FALSE(engine.applicationPaused());
    driver.SendApplicationPause(false);  // not away: nothing to come back from
    driver.StepFrames(1);
    EXPECT_TRUE(log.empty());
    driver.SendApplicationPause(true);
    driver.SendApplicationPause(true);  // minimised, then hidden: one change
    EXPECT_TRUE(log.empty());           // not before the next frame's input
    driver.StepFrames(1);
    EXPECT_EQ(log, (Log{"On.pause"}));
    EXPECT_TRUE(engine.applicationPaused());
    driver.SendApplicationPause(false);
    driver.StepFrames(1);
    EXPECT_EQ(log, (Log{"On.pause", "On.resume"}));
    EXPECT_FALSE(engine.applicationPaused());
}

}  // namespace
}  // namespace platform
