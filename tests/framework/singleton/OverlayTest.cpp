/*
 * Checks the overlay singletons and UI helpers on a headless engine: the fade that outlives scene
 * loads, the sprite pool, the safe-area fit, alpha copying, scene loading and rectangle placement.
 * A test gets its own driver, builds a small node tree and, where timing matters, steps frames
 * itself, so results follow from frame counts and not from real time. The singletons are reached
 * through static accessors, so they must come and go with the nodes that carry them. Several
 * checks depend on whether work happens within the current frame or in the next one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/singleton/AdjustToSafeArea.h"
#include "framework/singleton/SpritePooler.h"
#include "framework/singleton/UI_Fade.h"
#include "framework/singleton/UI_SyncImageAlpha.h"
#include "framework/ui/EX_Node.h"
#include "framework/ui/EX_UIRect.h"
#include "framework/ui/Utility.h"
#include "platform/core/Log.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace {

using platform::Color;
using platform::Node;

// The smallest tree the fade needs: the component on the parent and the image on a child. The
// tests never assign m_image, so the component has to find the child itself.
void BuildBoot(Node& root) {
    Node& fade = root.AddChild("Fade");
    fade.rect().Stretch();
    fade.AddComponent<UI_Fade>();
    Node& image = fade.AddChild("Image");
    image.rect().Stretch();
    // Opaque black is the start colour the fade tests count from, so alpha begins at 1.
    image.AddComponent<platform::Image>().color = {0, 0, 0, 1};
}

struct FadeFixture : ::testing::Test {
    // A step of 1/64 s has an exact binary form, so 64 steps make exactly 1 s. With 1/60 the sum
    // could land beside a fade's end and move its last frame by one.
    platform::HeadlessDriver driver{1.0 / 64.0};  // steps that add up exactly
    FadeFixture() {
        driver.engine().RegisterScene("Boot", BuildBoot);
        driver.engine().RegisterScene("Next", [](Node&) {});
        // Both scenes are registered before this load, and loading Boot is what creates the fade
        // for the tests of this fixture.
        driver.LoadScene("Boot");
    }
};

TEST_F(FadeFixture, OverlayIsResidentAndStartsHidden) {
    ASSERT_FALSE(UI_Fade::IsNull());
    UI_Fade* fade = UI_Fade::instance();
    ASSERT_NE(fade->m_image, nullptr);
    // The image is hidden by switching its node off; its colour is still opaque.
    EXPECT_FALSE(fade->m_image->node().activeSelf());
    driver.LoadScene("Next");
    EXPECT_EQ(UI_Fade::instance(), fade);
    // The same pointer alone could be a stale one, so the node is also asked whether it survives
    // the load.
    EXPECT_TRUE(fade->node().IsSurviving());
    fade->SetImage(true);
    // Being active in the hierarchy also needs the parent to be active, so this shows that the
    // fade node was not switched off by the scene change.
    EXPECT_TRUE(fade->m_image->node().activeInHierarchy());
}

TEST_F(FadeFixture, FadeAlphaReachesHalfAtOneSecondAndTheTargetJustAfterTwo) {
    UI_Fade* fade = UI_Fade::instance();
    fade->SetImage(true);
    driver.StepFrames(2);
    fade->FadeAlpha(0.0f, 2.0f);
    EXPECT_EQ(fade->FADE_COLOR().a, 1.0f);  // the first step shows the start colour
    driver.StepFrames(64);                  // tau = 1 s
    EXPECT_NEAR(fade->FADE_COLOR().a, 0.5f, 1e-5f);
    driver.StepFrames(64);  // tau = 2 s: not past it yet
    EXPECT_NEAR(fade->FADE_COLOR().a, 0.0f, 1e-5f);
    // A fade ends only when its time is strictly past the length. At frame 128 the time equals 2
    // s, so the alpha is already about 0 but the fade still runs; frame 129 ends it and sets the
    // exact target.
    EXPECT_TRUE(fade->IsFading());
    driver.StepFrames(1);  // first frame after 2 s
    EXPECT_EQ(fade->FADE_COLOR(), (Color{0, 0, 0, 0}));
    EXPECT_FALSE(fade->IsFading());
}

TEST_F(FadeFixture, ANewFadeReplacesTheRunningOne) {
    UI_Fade* fade = UI_Fade::instance();
    driver.StepFrames(1);
    fade->FadeAlpha(0.0f, 2.0f);
    driver.StepFrames(64);
    ASSERT_NEAR(fade->FADE_COLOR().a, 0.5f, 1e-5f);
    // All four channels blend from the current colour {0, 0, 0, 0.5}. After 32 of 64 frames red is
    // 0.5 and alpha is 0.5 + 0.5 * 0.5 = 0.75. Had the old fade kept running, it would pull alpha
    // towards 0.
    fade->FadeColor({1, 0, 0, 1}, 1.0f);  // from the half-transparent black reached so far
    driver.StepFrames(32);
    // Frame k of a fade shows tau = k frame durations.
    const float f = 0.5f;
    const Color c = fade->FADE_COLOR();
    EXPECT_NEAR(c.r, f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f + 0.5f * f, 1e-5f);
    driver.StepSeconds(2.0);
    EXPECT_EQ(fade->FADE_COLOR(), (Color{1, 0, 0, 1}));
}

TEST_F(FadeFixture, ZeroLengthFadeEndsInTheNextFrame) {
    UI_Fade* fade = UI_Fade::instance();
    driver.StepFrames(1);
    fade->FadeAlpha(0.25f, 0.0f);
    // Even with no length the call itself shows the start colour. The next frame is at 1/64 s,
    // past the length of 0, and so takes the target exactly.
    EXPECT_EQ(fade->FADE_COLOR().a, 1.0f);
    driver.StepFrames(1);
    EXPECT_EQ(fade->FADE_COLOR().a, 0.25f);
}

TEST(Overlay, NoFadeWithoutTheBootScene) {
    platform::HeadlessDriver driver;
    EXPECT_TRUE(UI_Fade::IsNull());
    // Asking for the instance must not create one. When fixture tests ran earlier in the same
    // process, this also needs their fade to have left the static accessor with its engine.
    EXPECT_EQ(UI_Fade::instance(), nullptr);
}

TEST(Overlay, SpritePoolLooksUpByExactNameAndIndex) {
    platform::HeadlessDriver driver;
    EXPECT_EQ(SpritePooler::GetInstance(), nullptr);
    SpritePooler& pool = driver.engine().CreateNode("Pool").AddComponent<SpritePooler>();
    // The pool is reachable as soon as the component is added, before any frame has run.
    EXPECT_EQ(SpritePooler::GetInstance(), &pool);
    auto s01 = std::make_shared<platform::Sprite>();
    s01->name = "s01";
    auto small = std::make_shared<platform::Sprite>();
    small->name = "s01-s";
    // One name is the beginning of the other, so a prefix search could return the wrong sprite.
    pool.m_Sprites = {s01, small};
    EXPECT_EQ(pool.GetByName("s01"), s01);
    EXPECT_EQ(pool.GetByName("s01-s"), small);
    EXPECT_EQ(pool.GetByName("S01"), nullptr);
    EXPECT_EQ(pool.GetByIndex(1), small);
    EXPECT_EQ(pool.GetByIndex(2), nullptr);
    EXPECT_EQ(pool.GetByIndex(-1), nullptr);
    pool.node().Destroy();
    // The accessor is checked after a whole frame, so the test does not require it to be cleared
    // by Destroy itself.
    driver.StepFrames(1);
    EXPECT_EQ(SpritePooler::GetInstance(), nullptr);
}

TEST(Overlay, SafeAreaBecomesAnchors) {
    platform::HeadlessDriver driver;
    driver.engine().SetScreenSize(1000, 2000);
    driver.engine().SetSafeArea({0, 0, 1000, 1900});  // 100 pixels of notch at the top
    Node& canvas = driver.engine().CreateNode("Canvas");
    canvas.rect().Stretch();
    Node& safe = canvas.AddChild("SafeArea");
    safe.rect().Stretch();
    AdjustToSafeArea& fit = safe.AddComponent<AdjustToSafeArea>();
    driver.StepFrames(1);
    EXPECT_EQ(safe.rect().anchorMin, (platform::Vector2{0, 0}));
    // The area's top edge divided by the screen height: 1900 / 2000 = 0.95.
    EXPECT_NEAR(safe.rect().anchorMax.y, 0.95f, 1e-6f);
    EXPECT_EQ(safe.rect().anchorMax.x, 1.0f);

    driver.engine().SetSafeArea({50, 40, 900, 1900});
    driver.StepFrames(1);
    EXPECT_NEAR(safe.rect().anchorMax.y, 0.95f, 1e-6f);  // only applied at start
    fit.applyOnUpdate = true;
    driver.StepFrames(1);
    EXPECT_NEAR(safe.rect().anchorMin.x, 0.05f, 1e-6f);
    EXPECT_NEAR(safe.rect().anchorMin.y, 0.02f, 1e-6f);
    // Position and size are added before dividing: (40 + 1900) / 2000 = 0.97. The lower corner is
    // 50 / 1000 = 0.05 and 40 / 2000 = 0.02.
    EXPECT_NEAR(safe.rect().anchorMax.y, 0.97f, 1e-6f);
}

TEST(Overlay, SyncImageAlphaCopiesOnlyTheAlphaAfterUpdates) {
    platform::HeadlessDriver driver;
    Node& n = driver.engine().CreateNode("Stamp");
    platform::Image& target = n.AddChild("Card").AddComponent<platform::Image>();
    Node& stamp = n.AddChild("Lead");
    platform::Image& own = stamp.AddComponent<platform::Image>();
    own.color = {1, 0, 0, 1};
    stamp.AddComponent<UI_SyncImageAlpha>().target = &target;
    struct Fader : platform::Component {
        platform::Image* image = nullptr;
        void Update() override { image->color.a -= 0.25f; }
    };
    // This node is created after the stamp, so a copy made in creation order during Update could
    // still read the old alpha 1. Seeing 0.75 in the same frame needs the copy to run after the
    // updates.
    Node& fader = driver.engine().CreateNode("F");
    fader.AddComponent<Fader>().image = &target;
    driver.StepFrames(1);
    EXPECT_EQ(own.color, (Color{1, 0, 0, 0.75f}));
    driver.StepFrames(2);
    EXPECT_EQ(own.color, (Color{1, 0, 0, 0.25f}));
    // The fader keeps a plain pointer to the target image, so it must stop before that image is
    // destroyed.
    fader.SetActive(false);
    n.FindChild("Card")->Destroy();
    driver.StepFrames(2);  // the target is gone: nothing to follow, nothing breaks
    EXPECT_EQ(own.color, (Color{1, 0, 0, 0.25f}));
}

TEST(UtilityScenes, LoadSceneOnlineHoldsDispatchUntilTheSceneIsLoaded) {
    platform::HeadlessDriver driver;
    platform::Engine& engine = driver.engine();
    int dispatched = 0;
    bool pausedDuringBuild = false;
    engine.RegisterScene("Menu", [](Node&) {});
    engine.RegisterScene("Main", [&](Node&) { pausedDuringBuild = engine.IsDispatchPaused(); });
    engine.AddDispatchHook({[&] { ++dispatched; }, {}});
    Utility::LoadScene("Menu");
    driver.StepFrames(1);
    EXPECT_EQ(dispatched, 1);

    // The load is requested from inside an Update, in the middle of a frame. The flag keeps a
    // later Update from asking again.
    struct Asker : platform::Component {
        bool asked = false;
        void Update() override {
            if (!asked) {
                asked = true;
                Utility::LoadSceneOnline("Main");
            }
        }
    };
    engine.CreateNode("Asker").AddComponent<Asker>();
    // The frame after loading Menu already counted one dispatch, so the count restarts here.
    dispatched = 0;
    driver.StepFrames(1);  // asks, loads at the end of the frame: no dispatch in this frame
    // The pause has to cover the building of Main and be lifted by the end of the same frame; the
    // hook then runs again in the next one.
    EXPECT_TRUE(pausedDuringBuild);
    EXPECT_FALSE(engine.IsDispatchPaused());
    EXPECT_FALSE(Utility::IsOnlineLoadPending());
    EXPECT_EQ(Utility::PreviousSceneName(), "Menu");
    EXPECT_EQ(dispatched, 0);
    driver.StepFrames(1);
    EXPECT_EQ(dispatched, 1);
}

TEST(UtilityScenes, PlainLoadLeavesDispatchAloneAndUnknownSceneNeverPauses) {
    platform::HeadlessDriver driver;
    platform::Engine& engine = driver.engine();
    engine.RegisterScene("Menu", [](Node&) {});
    engine.SetDispatchPaused(true);  // paused by someone else
    Utility::LoadScene("Menu");
    // A plain load must not release a pause it did not set.
    EXPECT_TRUE(engine.IsDispatchPaused());
    engine.SetDispatchPaused(false);

    platform::LogCapture capture;
    Utility::LoadSceneOnline("Nowhere");
    EXPECT_TRUE(capture.HasError("Nowhereは無効"));
    // A pause for a scene that cannot load would have no finished load to lift it.
    EXPECT_FALSE(engine.IsDispatchPaused());
    EXPECT_FALSE(Utility::IsOnlineLoadPending());
}

TEST(UtilityPlacement, ScreenPointBecomesTheWidgetsLocalPosition) {
    platform::HeadlessDriver driver;
    driver.engine().SetScreenSize(1080, 1920);
    Node& canvas = driver.engine().CreateNode("Canvas");
    canvas.rect().Stretch();
    Node& slot = canvas.AddChild("Slot");
    // The slot's offset and half scale make the conversion undo both: x is (-120 - 100) / 0.5 =
    // -440 and y is (270 + 200) / 0.5 = 940.
    slot.rect().anchoredPosition = {100, -200};
    slot.rect().localScale = {0.5f, 0.5f, 1};
    Node& card = slot.AddChild("Card");
    const platform::Vector2 target{300, 1500};
    const platform::Vector2 local = Utility::GetUILocalPosAtScreenPoint(card.rect(), target);
    // Screen (300, 1500) -> canvas (150 - 270, 750 - 480) -> slot space.
    EXPECT_NEAR(local.x, (-120.0f - 100.0f) / 0.5f, 1e-3f);
    EXPECT_NEAR(local.y, (270.0f + 200.0f) / 0.5f, 1e-3f);
    // A depth other than 0 shows that placing the widget also resets localZ.
    card.rect().localZ = 5;
    Utility::SetUIAtScreenPoint(card.rect(), target);
    EXPECT_NEAR(card.rect().ScreenCenter().x, 300.0f, 1e-2f);
    EXPECT_NEAR(card.rect().ScreenCenter().y, 1500.0f, 1e-2f);
    EXPECT_EQ(card.rect().localZ, 0.0f);
    // A top-level widget converts against the canvas.
    const platform::Vector2 top = Utility::GetUILocalPosAtScreenPoint(canvas.rect(), {540, 960});
    EXPECT_NEAR(top.x, 0.0f, 1e-3f);
    EXPECT_NEAR(top.y, 0.0f, 1e-3f);
}

TEST(UtilityPlacement, GeometrySetters) {
    platform::HeadlessDriver driver;
    Node& canvas = driver.engine().CreateNode("Canvas");
    Node& n = canvas.AddChild("N");
    n.rect().anchoredPosition = {1, 2};
    n.rect().sizeDelta = {3, 4};
    EX_UIRect::SetAnchoredPositionX(n.rect(), 10);
    EX_UIRect::SetAnchoredPositionY(EX_Node::GetUIRect(n), 20);
    EX_UIRect::SetSizeDeltaX(n.rect(), 30);
    EX_UIRect::SetSizeDeltaY(n.rect(), 40);
    EXPECT_EQ(n.rect().anchoredPosition, (platform::Vector2{10, 20}));
    EXPECT_EQ(n.rect().sizeDelta, (platform::Vector2{30, 40}));

    // Only x may change; y keeps the 20 set through the anchored position.
    EX_Node::SetLPositionX(n, -5);
    EXPECT_EQ(n.rect().localPosition().x, -5.0f);
    EXPECT_EQ(n.rect().localPosition().y, 20.0f);
    EX_Node::SetLPositionZ(n, 7);
    EXPECT_EQ(n.rect().localZ, 7.0f);
    // With the parent scaled by 2, world and local units differ, so setting the world y has to
    // convert while the local x stays at -5.
    canvas.rect().localScale = {2, 2, 1};
    EX_Node::SetPositionY(n, 100);
    EXPECT_NEAR(n.rect().position().y, 100.0f, 1e-3f);
    EXPECT_NEAR(n.rect().localPosition().x, -5.0f, 1e-3f);
    EX_Node::SetLScale(n, 0.5f);
    EXPECT_EQ(n.rect().localScale, (platform::Vector3{0.5f, 0.5f, 0.5f}));
    // Three different values show that SetLScaleY replaces only the middle one.
    EX_Node::SetLScale(n, 1, 2, 3);
    EX_Node::SetLScaleY(n, 9);
    EXPECT_EQ(n.rect().localScale, (platform::Vector3{1, 9, 3}));
}

}  // namespace
