/*
 * Runs coroutine tasks on components of a headless engine and checks in which frame, at what
 * engine time and in which part of the frame their waits end. A typical test builds a
 * HeadlessDriver, adds a component to a node, passes a coroutine to StartTask and then moves the
 * engine on by frames, by seconds or until a condition holds. The coroutines report into locals of
 * the test through references, so those locals have to outlive the last step. Coroutine lambdas
 * with captures are kept in named variables, because captures live in the closure and not in the
 * coroutine frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/engine/Time.h"

namespace platform {
namespace {

// A component that only runs the tasks handed to it.
class Host : public Component {};

// Notes when the coroutine frame that holds it is freed.
struct Sentinel {
    // Points outside the coroutine frame, since it is written while that frame is being destroyed.
    bool* freed;
    explicit Sentinel(bool* f) : freed(f) {}
    ~Sentinel() { *freed = true; }
};

// The defaulted comparison is exact, for the double too, so equal marks hold the very same time
// value.
struct Mark {
    std::string what;
    int64_t frame;
    double time;
    friend bool operator==(const Mark&, const Mark&) = default;
};

// Frame and time are read at the call, so a mark records when the coroutine resumed and not when
// its wait was due.
void Note(std::vector<Mark>& marks, std::string what) {
    marks.push_back({std::move(what), Time::frameCount(), Time::timeAsDouble()});
}

// The coroutine frame copies seconds but holds marks as a reference, so the vector must live until
// the task has ended or been freed.
Task WaitSecondsThenNote(float seconds, std::vector<Mark>& marks) {
    co_await WaitForSeconds{seconds};
    Note(marks, "done");
}

// Bounds the end from both sides. With steps of 0.25 s and a wait of 0.3 s begun at 0.75, the
// deadline is 1.05: the frame at 1.0 is too early and the one at 1.25 ends the wait.
TEST(Tasks, WaitForSecondsEndsInTheFirstFrameAtOrAfterTheDeadline) {
    struct Case {
        double step;
        float seconds;
    };
    // The cases mix waits that land on a frame boundary (0.2 s is 12 steps of 1/60), one that
    // falls between two frames (0.3 s in steps of 0.25) and a wait of zero.
    for (const Case c : {Case{1.0 / 60.0, 0.2f}, Case{0.1, 0.5f}, Case{1.0 / 60.0, 1.0f},
                         Case{0.25, 0.3f}, Case{1.0 / 60.0, 0.0f}}) {
        std::vector<Mark> marks;
        HeadlessDriver driver(c.step);
        Host& host = driver.engine().CreateNode("N").AddComponent<Host>();
        // Starting away from frame 0 shows up a deadline that is counted from time 0 instead of
        // from the start of the wait.
        driver.StepFrames(3);
        const double start = Time::timeAsDouble();
        const int64_t startFrame = Time::frameCount();
        host.StartTask(WaitSecondsThenNote(c.seconds, marks));
        // The limit is in engine seconds. If the mark never comes the loop still ends, and the
        // size check below stops the test before marks[0] is read.
        driver.RunUntil([&] { return !marks.empty(); }, 10.0);
        ASSERT_EQ(marks.size(), 1u) << c.seconds;
        // The tolerance absorbs rounding: 0.2f widened to a double is slightly more than 0.2,
        // while frame times are built from a double step.
        EXPECT_GE(marks[0].time + 1e-6, start + c.seconds) << c.seconds;
        // ...and the frame before it was still short of the deadline (or was the start frame).
        EXPECT_LT(marks[0].time - c.step, std::max(start + c.seconds, start + c.step) - 1e-6)
            << c.seconds;
        EXPECT_GT(marks[0].frame, startFrame);  // even a wait of 0 ends in a later frame
    }
}

// Pins the count at the default step of 1/60 s: 11 frames reach 0.183 s and 12 reach 0.2 s, so
// rounding must not push the end to frame 13.
TEST(Tasks, PointTwoSecondsAtSixtyFramesTakesTwelveFrames) {
    std::vector<Mark> marks;
    HeadlessDriver driver;
    Host& host = driver.engine().CreateNode("N").AddComponent<Host>();
    host.StartTask(WaitSecondsThenNote(0.2f, marks));  // between frames, at time 0
    driver.StepFrames(11);
    EXPECT_TRUE(marks.empty());
    driver.StepFrames(1);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].frame, 12);
}

// StartTask runs the body up to its first wait at once, hence "first step" before the first
// Update. NextFrame resumes between Update and LateUpdate, EndOfFrame after LateUpdate of the
// frame in which it was awaited.
TEST(Tasks, FrameWaitsAndTheirPlaceInTheFrame) {
    std::vector<std::string> journal;
    struct Late : Component {
        std::vector<std::string>* journal = nullptr;
        void Update() override { journal->push_back("Update"); }
        void LateUpdate() override { journal->push_back("LateUpdate"); }
    };
    HeadlessDriver driver;
    Late& late = driver.engine().CreateNode("N").AddComponent<Late>();
    late.journal = &journal;
    // One frame runs before the journal is cleared, so that only the two frames under test are
    // recorded.
    driver.StepFrames(1);
    journal.clear();
    // The journal is a parameter and not a capture, so the coroutine frame holds the reference
    // itself and does not depend on the closure.
    auto task = [](std::vector<std::string>& j) -> Task {
        j.push_back("first step");
        co_await EndOfFrame{};
        j.push_back("end of frame");
        co_await NextFrame{};
        j.push_back("next frame");
        co_await EndOfFrame{};
        j.push_back("end of frame 2");
    };
    late.StartTask(task(journal));
    driver.StepFrames(2);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first step", "Update", "LateUpdate", "end of frame",
                                        "Update", "next frame", "LateUpdate", "end of frame 2"}));
}

TEST(Tasks, EndOfFrameServesComponentsMadeDuringTheFrame) {
    HeadlessDriver driver;
    std::vector<Mark> marks;
    // Creates its child as late as LateUpdate, when the frame's Update calls are over, and the
    // child's task must still be resumed at the end of that same frame.
    struct Spawner : Component {
        std::vector<Mark>* marks = nullptr;
        bool done = false;
        void LateUpdate() override {
            if (done) {
                return;
            }
            done = true;
            Host& host = node().AddChild("New").AddComponent<Host>();
            // This closure is a temporary that is gone while the coroutine is still suspended.
            // That works because it captures nothing: the vector comes in as a parameter.
            host.StartTask([](std::vector<Mark>& m) -> Task {
                co_await EndOfFrame{};
                Note(m, "eof");
            }(*marks));
        }
    };
    // The pointer must be set before the first frame, because LateUpdate dereferences it.
    driver.engine().CreateNode("S").AddComponent<Spawner>().marks = &marks;
    driver.StepFrames(1);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].frame, 1);
}

TEST(Tasks, PredicateWaitsAreTestedOncePerFrame) {
    HeadlessDriver driver;
    Host& host = driver.engine().CreateNode("N").AddComponent<Host>();
    bool flag = false;
    int asked = 0;
    std::vector<Mark> marks;
    auto task = [&]() -> Task {
        // Five frames give exactly five calls, so starting the task does not test the predicate on
        // its own account.
        co_await WaitUntil{[&] {
            ++asked;
            return flag;
        }};
        Note(marks, "until");
        // The flag is still true when this wait begins in frame 6. It holds through frames 7 to 9
        // and ends in frame 10, the first one stepped with the flag false, which is the difference
        // of 4 checked below.
        co_await WaitWhile{[&] { return flag; }};
        Note(marks, "while");
    };
    host.StartTask(task());
    driver.StepFrames(5);
    EXPECT_EQ(asked, 5);
    EXPECT_TRUE(marks.empty());
    flag = true;
    driver.StepFrames(1);
    ASSERT_EQ(marks.size(), 1u);
    driver.StepFrames(3);
    EXPECT_EQ(marks.size(), 1u);
    flag = false;
    driver.StepFrames(1);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1].frame, marks[0].frame + 4);
}

TEST(Tasks, SkippableWaitEndsByItsPredicateOrByTime) {
    HeadlessDriver driver;
    Host& host = driver.engine().CreateNode("N").AddComponent<Host>();
    std::vector<Mark> marks;
    auto task = [&](float seconds) -> Task {
        co_await SkippableWaitForSeconds(seconds, [] { return Input::TapReleased(); });
        Note(marks, "skip");
    };
    // Five seconds are 300 frames, so this run can end early only through the tap.
    host.StartTask(task(5.0f));
    driver.StepFrames(10);
    EXPECT_TRUE(marks.empty());
    // TapAt steps the frames itself: after 10 frames the press falls in frame 11 and the release
    // in frame 12, where the predicate turns true.
    driver.TapAt({10, 10});  // released in the second frame
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].frame, 12);

    marks.clear();
    host.StartTask(task(0.5f));
    const double start = Time::timeAsDouble();
    driver.RunUntil([&] { return !marks.empty(); }, 2.0);
    ASSERT_EQ(marks.size(), 1u);
    // The wait may end up to one frame after its deadline, so the tolerance is one step plus
    // rounding.
    EXPECT_NEAR(marks[0].time, start + 0.5, 1.0 / 60.0 + 1e-6);

    // Used without a coroutine to show that the constructor already fixes the deadline as an
    // absolute time, now plus one second.
    SkippableWaitForSeconds wait(1.0f, [] { return false; });
    EXPECT_NEAR(wait.waitTime, Time::timeAsDouble() + 1.0, 1e-6);
    EXPECT_TRUE(wait.keepWaiting());
}

TEST(Tasks, AwaitingATaskRunsItAndContinuesInTheSameFrame) {
    HeadlessDriver driver;
    Host& host = driver.engine().CreateNode("N").AddComponent<Host>();
    std::vector<Mark> marks;
    auto inner = [&](int depth) -> Task {
        Note(marks, "inner start " + std::to_string(depth));
        co_await NextFrame{};
        Note(marks, "inner end " + std::to_string(depth));
    };
    auto middle = [&]() -> Task {
        co_await inner(1);
        co_await inner(2);
        Note(marks, "middle end");
    };
    auto outer = [&]() -> Task {
        Note(marks, "outer start");
        co_await middle();
        Note(marks, "outer end");
    };
    // Starting the outer task runs straight through middle into inner(1) and stops at its
    // NextFrame, so the first two marks belong to frame 0.
    const TaskId id = host.StartTask(outer());
    EXPECT_TRUE(host.IsTaskRunning(id));
    driver.StepFrames(3);
    // Frames are fixed numbers, but the later times are taken from the marks themselves: what is
    // checked is that marks of one frame share one time. In frame 1 inner(1) ends and inner(2)
    // starts without a frame between them.
    const std::vector<Mark> expected{
        {"outer start", 0, 0.0},           {"inner start 1", 0, 0.0},
        {"inner end 1", 1, marks[2].time}, {"inner start 2", 1, marks[2].time},
        {"inner end 2", 2, marks[4].time}, {"middle end", 2, marks[4].time},
        {"outer end", 2, marks[4].time}};
    EXPECT_EQ(marks, expected);
    EXPECT_FALSE(host.IsTaskRunning(id));
    EXPECT_EQ(host.RunningTaskCount(), 0u);
}

// A pause does not move the deadline. The 0.1 s wait runs out during the inactive second, so one
// frame after reactivation is enough to end it. The first half switches off the parent node, the
// second the component itself.
TEST(Tasks, TasksPauseWhileTheirComponentIsInactiveOrDisabled) {
    HeadlessDriver driver;
    Node& parent = driver.engine().CreateNode("P");
    Host& host = parent.AddChild("C").AddComponent<Host>();
    std::vector<Mark> marks;
    host.StartTask(WaitSecondsThenNote(0.1f, marks));
    parent.SetActive(false);
    driver.StepSeconds(1.0);
    EXPECT_TRUE(marks.empty());
    parent.SetActive(true);
    driver.StepFrames(1);
    EXPECT_EQ(marks.size(), 1u);

    marks.clear();
    host.StartTask(WaitSecondsThenNote(0.1f, marks));
    host.SetEnabled(false);
    driver.StepSeconds(1.0);
    EXPECT_TRUE(marks.empty());
    host.SetEnabled(true);
    driver.StepFrames(1);
    EXPECT_EQ(marks.size(), 1u);
}

TEST(Tasks, TaskStartedOnAnInactiveComponentTakesItsFirstStepWhenActive) {
    HeadlessDriver driver;
    Node& node = driver.engine().CreateNode("N");
    node.SetActive(false);
    Host& host = node.AddComponent<Host>();
    int steps = 0;
    auto task = [&]() -> Task {
        ++steps;
        co_return;
    };
    // On an active component this call would already run the body; here the first step is put off
    // until the node is active in a frame.
    host.StartTask(task());
    driver.StepFrames(2);
    EXPECT_EQ(steps, 0);
    node.SetActive(true);
    driver.StepFrames(1);
    EXPECT_EQ(steps, 1);
}

TEST(Tasks, TasksDieWithTheirComponentWithoutResuming) {
    HeadlessDriver driver;
    Node& node = driver.engine().CreateNode("N");
    Host& host = node.AddChild("C").AddComponent<Host>();
    bool freedOuter = false;
    bool freedInner = false;
    bool resumed = false;
    // The sentinels are locals of the suspended coroutines, so their destructors run when the
    // coroutine frames are destroyed, though neither body ever gets past its wait.
    auto inner = [&]() -> Task {
        Sentinel s(&freedInner);
        co_await WaitForSeconds{0.05f};
        resumed = true;
    };
    auto outer = [&]() -> Task {
        Sentinel s(&freedOuter);
        co_await inner();
        resumed = true;
    };
    host.StartTask(outer());
    driver.StepFrames(1);
    // The node destroyed is the parent of the one that holds the component, so the task must be
    // freed through the hierarchy, and the awaited inner coroutine together with the outer one.
    node.Destroy();  // the deadline passes in the frame that frees it
    driver.StepSeconds(0.2);
    EXPECT_TRUE(freedOuter);
    EXPECT_TRUE(freedInner);
    EXPECT_FALSE(resumed);
}

TEST(Tasks, StoppingTasksIncludingFromInsideTheTask) {
    HeadlessDriver driver;
    Host& host = driver.engine().CreateNode("N").AddComponent<Host>();
    bool freed = false;
    int after = 0;
    // StopAllTasks cannot free a coroutine that is executing. The body therefore runs on to its
    // next co_await, counting once, and is freed there without reaching the second count.
    auto selfStop = [&]() -> Task {
        Sentinel s(&freed);
        co_await NextFrame{};
        host.StopAllTasks();  // ends this task at its next wait
        ++after;
        co_await NextFrame{};
        ++after;
    };
    host.StartTask(selfStop());
    driver.StepFrames(3);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(freed);
    EXPECT_EQ(host.RunningTaskCount(), 0u);

    std::vector<Mark> marks;
    // Two equal waits on one component tell their ids apart: after a is stopped, the single mark
    // can come only from b.
    const TaskId a = host.StartTask(WaitSecondsThenNote(0.1f, marks));
    const TaskId b = host.StartTask(WaitSecondsThenNote(0.1f, marks));
    host.StopTask(a);
    EXPECT_FALSE(host.IsTaskRunning(a));
    EXPECT_TRUE(host.IsTaskRunning(b));
    driver.StepSeconds(0.5);
    EXPECT_EQ(marks.size(), 1u);
}

TEST(Tasks, TimeScaleScalesWaitsAndZeroStopsThem) {
    HeadlessDriver driver;
    Host& host = driver.engine().CreateNode("N").AddComponent<Host>();
    std::vector<Mark> marks;
    // With a scale of 0 scaled time stands still, so 100 frames bring the deadline no nearer,
    // while unscaled time goes on to about 1.67 s.
    Time::SetTimeScale(0.0f);
    host.StartTask(WaitSecondsThenNote(0.1f, marks));
    driver.StepFrames(100);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledTime(), 1.0f);
    Time::SetTimeScale(2.0f);
    driver.StepFrames(3);  // 3 frames of 1/30 s scaled
    EXPECT_EQ(marks.size(), 1u);
    EXPECT_NEAR(Time::deltaTime(), 2.0f / 60.0f, 1e-6f);
}

// A little scene of staggered waits whose marks turbo must reproduce exactly.
std::vector<Mark> RunScenario(bool turbo, int64_t* skipped) {
    std::vector<Mark> marks;
    HeadlessDriver driver;
    driver.SetTurbo(turbo);
    Host& a = driver.engine().CreateNode("A").AddComponent<Host>();
    Host& b = driver.engine().CreateNode("B").AddComponent<Host>();
    // The name and the waits are taken by value, so the coroutine frame owns them and the loop can
    // go on over the vector after each suspension. A wait starts in the frame where the one before
    // it ended.
    auto chain = [&](std::string name, std::vector<float> waits) -> Task {
        for (float w : waits) {
            co_await WaitForSeconds{w};
            Note(marks, name);
        }
    };
    a.StartTask(chain("a", {0.2f, 1.5f, 0.01f, 3.0f}));
    b.StartTask(chain("b", {0.7f, 0.7f, 2.0f}));
    // Four waits of a and three of b make the seven marks.
    driver.RunUntil([&] { return marks.size() == 7; }, 30.0);
    *skipped = driver.engine().skippedFrames();
    return marks;
}

// The comparison includes exact times, so a jump has to arrive at the same double that stepping
// frame by frame gives.
TEST(Tasks, TurboGivesTheSameMarksAsFixedSteps) {
    int64_t skippedFixed = 0;
    int64_t skippedTurbo = 0;
    const std::vector<Mark> fixed = RunScenario(false, &skippedFixed);
    const std::vector<Mark> turbo = RunScenario(true, &skippedTurbo);
    ASSERT_EQ(fixed.size(), 7u);
    EXPECT_EQ(fixed, turbo);
    EXPECT_EQ(skippedFixed, 0);
    // The last mark falls in frame 283 (12 + 90 + 1 + 180 frames for a) and the seven marks need
    // seven different frames, which leaves about 276 to skip.
    EXPECT_GT(skippedTurbo, 250);
}

// The task's deadline at 10 s lies far beyond the first two requests, so a jump straight to it
// would overshoot. Time must stop at 0.5 and then, after a RunUntil limit of one more second, at
// about 1.5.
TEST(Tasks, TurboNeverRunsPastTheDriversStep) {
    std::vector<Mark> marks;
    HeadlessDriver driver;
    driver.SetTurbo(true);
    Host& host = driver.engine().CreateNode("H").AddComponent<Host>();
    host.StartTask(WaitSecondsThenNote(10.0f, marks));
    driver.StepSeconds(0.5);
    EXPECT_NEAR(Time::timeAsDouble(), 0.5, 1e-6);
    EXPECT_GT(driver.engine().skippedFrames(), 20);
    EXPECT_FALSE(driver.RunUntil([&] { return !marks.empty(); }, 1.0));
    EXPECT_NEAR(Time::timeAsDouble(), 1.5, 1.0 / 60.0 + 1e-6);
    EXPECT_TRUE(driver.RunUntil([&] { return !marks.empty(); }, 60.0));
    EXPECT_NEAR(marks[0].time, 10.0, 1e-6);
}

TEST(Tasks, TurboWaitsForComponentsWithPerFrameWork) {
    // Overrides Update without declaring itself idle, so turbo has to run each frame for it. Quiet
    // overrides Update too but reports idle, and so does not hold a jump back.
    struct Busy : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    struct Quiet : Component {
        void Update() override {}
        bool IdleThisFrame() const override { return true; }
    };
    HeadlessDriver driver;
    driver.SetTurbo(true);
    Host& host = driver.engine().CreateNode("H").AddComponent<Host>();
    driver.engine().CreateNode("Q").AddComponent<Quiet>();
    Busy& busy = driver.engine().CreateNode("B").AddComponent<Busy>();
    std::vector<Mark> marks;
    host.StartTask(WaitSecondsThenNote(2.0f, marks));
    driver.RunUntil([&] { return !marks.empty(); });
    EXPECT_EQ(driver.engine().skippedFrames(), 0);
    // One update per frame, counted from the first frame up to the one that ended the wait, shows
    // that none was skipped.
    EXPECT_EQ(busy.updates, marks[0].frame);

    // An inactive component no longer counts as having work, so most of the next 120 or so frames
    // can be skipped.
    busy.node().SetActive(false);
    marks.clear();
    host.StartTask(WaitSecondsThenNote(2.0f, marks));
    driver.RunUntil([&] { return !marks.empty(); });
    EXPECT_GT(driver.engine().skippedFrames(), 100);

    // Pending input stops a jump too.
    marks.clear();
    host.StartTask(WaitSecondsThenNote(2.0f, marks));
    driver.StepFrames(1);
    const int64_t before = driver.engine().skippedFrames();
    driver.PointerMove({1, 1});
    driver.StepFrames(1);
    EXPECT_EQ(driver.engine().skippedFrames(), before);
}

TEST(Tasks, AnUnstartedTaskIsFreedByItsOwnerObject) {
    bool freed = false;
    bool ran = false;
    {
        auto make = [&]() -> Task {
            Sentinel s(&freed);
            ran = true;
            co_return;
        };
        // Calling the lambda creates the coroutine but does not enter its body. Leaving the scope
        // destroys t and with it the suspended frame, in which no local exists yet.
        Task t = make();
        EXPECT_FALSE(t.Done());
    }
    EXPECT_FALSE(ran);    // never started: its body never ran
    EXPECT_FALSE(freed);  // the sentinel was never constructed either
}

}  // namespace
}  // namespace platform
