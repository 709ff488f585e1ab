/*
 * Checks scene changes, dispatch hooks, tasks, queued destruction, the order of top-level nodes
 * and the run loop. The fixture registers two scenes, each building a single node with a Tracker
 * that logs its start and its end. A change requested during a frame is carried out at the end of
 * that frame, so the tests step and then look at what remains. Nodes marked with DontDestroyOnLoad
 * carry their components and running tasks across the change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/engine/Task.h"

namespace platform {
namespace {

// Logs only the first and last hook, enough to show when a node went live and when it was freed.
// The referenced log must outlive the engine, whose shutdown can still trigger OnDestroy.
class Tracker : public Component {
public:
    explicit Tracker(std::vector<std::string>& log) : m_log(log) {}
    void Start() override { m_log.push_back(node().name() + ".Start"); }
    void OnDestroy() override { m_log.push_back(node().name() + ".OnDestroy"); }

private:
    std::vector<std::string>& m_log;
};

// log is declared before driver and so destroyed after it. The scene builders capture this, so
// they are valid only while the fixture lives.
struct SceneFixture : ::testing::Test {
    std::vector<std::string> log;
    HeadlessDriver driver;
    Engine& engine = driver.engine();

    SceneFixture() {
        engine.RegisterScene(
            "One", [this](Node& root) { root.AddChild("OneNode").AddComponent<Tracker>(log); });
        engine.RegisterScene(
            "Two", [this](Node& root) { root.AddChild("TwoNode").AddComponent<Tracker>(log); });
    }
};

TEST_F(SceneFixture, SceneChangeReplacesSceneNodesAndKeepsSurvivors) {
    std::vector<std::string> loaded;
    engine.sceneLoaded().AddListener([&](const std::string& name) {
        // Looks the scene's node up at the moment of the call, so "built" shows that listeners run
        // after the builder has finished.
        loaded.push_back(name + (engine.Find(name + "Node") ? " built" : " missing"));
    });
    driver.LoadScene("One");
    Node& keeper = engine.CreateNode("Keeper");
    keeper.AddComponent<Tracker>(log);
    keeper.DontDestroyOnLoad();
    EXPECT_TRUE(keeper.IsSurviving());
    driver.StepFrames(1);

    struct Loader : Component {
        void Update() override {
            if (!done) {
                done = true;
                // The change is put off, so the component may ask for the removal of its own scene
                // from inside Update.
                node().engine().LoadScene("Two");
            }
        }
        bool done = false;
    };
    engine.Find("OneNode")->AddComponent<Loader>();
    driver.StepFrames(1);  // the loader asks; the change happens at the end of this frame
    EXPECT_EQ(engine.activeSceneName(), "Two");
    EXPECT_EQ(engine.Find("OneNode"), nullptr);
    EXPECT_EQ(engine.Find("Keeper"), &keeper);
    EXPECT_NE(engine.Find("TwoNode"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"One built", "Two built"}));
    driver.StepFrames(1);
    // Keeper has one Start and no OnDestroy, so it was neither restarted nor freed. TwoNode gets
    // its Start in the first frame after the change.
    EXPECT_EQ(log, (std::vector<std::string>{"OneNode.Start", "Keeper.Start", "OneNode.OnDestroy",
                                             "TwoNode.Start"}));
}

TEST_F(SceneFixture, UnknownSceneIsRefused) {
    driver.LoadScene("One");
    // Opened after the valid load, so the error can only come from the refused one. The refusal
    // keeps the active scene and leaves no change pending.
    LogCapture capture;
    driver.LoadScene("Nowhere");
    EXPECT_TRUE(capture.HasError("Nowhereは無効"));
    EXPECT_EQ(engine.activeSceneName(), "One");
    EXPECT_FALSE(engine.IsSceneChangePending());
}

TEST_F(SceneFixture, DispatchRunsLastUnlessPausedAndNotInASceneChangeFrame) {
    std::vector<std::string> order;
    struct Late : Component {
        std::vector<std::string>* order = nullptr;
        void LateUpdate() override { order->push_back("LateUpdate"); }
    };
    driver.LoadScene("One");
    Node& keeper = engine.CreateNode("K");
    keeper.AddComponent<Late>().order = &order;
    keeper.DontDestroyOnLoad();
    // Only the first callback is filled in. The returned id is needed later to remove the hook.
    const int id = engine.AddDispatchHook({[&] { order.push_back("dispatch"); }, {}});
    driver.StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"LateUpdate", "dispatch"}));

    order.clear();
    // Pausing stops the hook but not the frames. Dispatches missed meanwhile are not made up once
    // the pause is lifted.
    engine.SetDispatchPaused(true);
    driver.StepFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"LateUpdate", "LateUpdate"}));

    order.clear();
    engine.SetDispatchPaused(false);
    keeper.AddComponent<Tracker>(log);
    struct Loader : Component {
        void Update() override {
            // This loader sits on a node that survives the change, so without the guard it would
            // ask for the scene again in every frame.
            if (!done) {
                done = true;
                node().engine().LoadScene("Two");
            }
        }
        bool done = false;
    };
    keeper.AddComponent<Loader>();
    driver.StepFrames(2);
    // No dispatch in the frame that changed the scene; the next frame's comes after Start.
    EXPECT_EQ(order, (std::vector<std::string>{"LateUpdate", "LateUpdate", "dispatch"}));

    engine.RemoveDispatchHook(id);
    order.clear();
    driver.StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"LateUpdate"}));
}

TEST_F(SceneFixture, TasksOnSurvivingNodesGoOnAndSceneTasksEndWithTheirScene) {
    driver.LoadScene("One");
    struct Counter : Component {
        int ticks = 0;
        bool freed = false;
    };
    // Sets the flag when it is destroyed. As a local of a coroutine whose loop has no exit, it
    // shows that the suspended task itself was torn down.
    struct Flag {
        bool* freed;
        ~Flag() { *freed = true; }
    };
    auto ticking = [](Counter& c) -> Task {
        Flag flag{&c.freed};
        while (true) {
            ++c.ticks;
            co_await NextFrame{};
        }
    };
    Node& keeper = engine.CreateNode("Keeper");
    keeper.DontDestroyOnLoad();
    Counter& kept = keeper.AddComponent<Counter>();
    kept.StartTask(ticking(kept));
    Counter& local = engine.Find("OneNode")->AddComponent<Counter>();
    // Kept in the test and not in the Counter, because that component is freed with its scene and
    // could not be read afterwards.
    bool localFreed = false;
    // The coroutine reaches its captures through this lambda object, which must therefore outlive
    // the task. It does, since the scene change ends the task before the test returns.
    auto watched = [&]() -> Task {
        Flag flag{&localFreed};
        while (true) {
            ++local.ticks;
            co_await NextFrame{};
        }
    };
    local.StartTask(watched());
    driver.StepFrames(2);
    driver.LoadScene("Two");
    EXPECT_TRUE(localFreed);
    EXPECT_FALSE(kept.freed);
    // Taken after the scene change, so the difference measures just the three frames stepped
    // below, at one tick each.
    const int before = kept.ticks;
    driver.StepFrames(3);
    EXPECT_EQ(kept.ticks, before + 3);
}

TEST(Scenes, DestroyInsideOnDestroyAndPendingPointersStayValid) {
    HeadlessDriver driver;
    Engine& engine = driver.engine();
    Node& a = engine.CreateNode("A");
    Node& b = engine.CreateNode("B");
    struct Chain : Component {
        Node* next = nullptr;
        void OnDestroy() override {
            // Destroys another node while the queue is being worked off. B must go in the same
            // step, as only one frame is run.
            if (next != nullptr) {
                next->Destroy();
            }
        }
    };
    a.AddComponent<Chain>().next = &b;
    Node& child = a.AddChild("Child");
    // The child is queued ahead of its ancestor, whose removal covers it as well, so the queue
    // must cope with a node that is already gone.
    child.Destroy();  // a descendant and its ancestor both queued
    a.Destroy();
    driver.StepFrames(1);
    EXPECT_EQ(engine.Find("A"), nullptr);
    EXPECT_EQ(engine.Find("B"), nullptr);
    EXPECT_TRUE(engine.TopLevelNodes().empty());
}

TEST(Scenes, SortingOrderDecidesTopLevelOrder) {
    HeadlessDriver driver;
    Engine& engine = driver.engine();
    Node& overlay = engine.CreateNode("Overlay");
    overlay.DontDestroyOnLoad();
    Node& scene = engine.CreateNode("Scene");
    // With equal sorting orders the surviving node comes after the scene's node, although it was
    // created first. A higher order outweighs that and moves a node towards the end.
    EXPECT_EQ(engine.TopLevelNodes(), (std::vector<Node*>{&scene, &overlay}));
    scene.SetSortingOrder(5);
    EXPECT_EQ(engine.TopLevelNodes(), (std::vector<Node*>{&overlay, &scene}));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(FrameLoop, RunEndsOnAQuitEventAndTheRealClockStartsAtZero) {
    HeadlessDriver driver;
    int frames = 0;
    struct Count : Component {
        int* frames = nullptr;
        void Update() override { ++*frames; }
    };
    driver.engine().CreateNode("C").AddComponent<Count>().frames = &frames;
    driver.StepFrames(2);
    // Must be queued before Run, which blocks until a quit arrives. The frame that receives it
    // still runs its Update, so the count is 2 + 1 = 3.
    driver.input().Push({InputEvent::Type::Quit, {}, {}, Key::None, {}});
    driver.engine().Run();  // the quit arrives in the first frame it runs
    EXPECT_EQ(frames, 3);

    RealClock clock;
    EXPECT_EQ(clock.BeginFrame(), 0.0);
    // Real time passes between the two calls, so the second value can only be bounded, not
    // compared exactly.
    const double second = clock.BeginFrame();
    EXPECT_GE(second, 0.0);
    EXPECT_LE(second, 0.1);
    EXPECT_FALSE(clock.AllowsTurbo());
}

}  // namespace
}  // namespace platform
