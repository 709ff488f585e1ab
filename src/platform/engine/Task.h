#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

// A resumable task: a C++20 coroutine that returns Task and suspends on the waits below.
//
//     platform::Task Blink(Image& image) {
//         for (int i = 0; i < 3; ++i) {
//             image.node().SetActive(false);
//             co_await platform::WaitForSeconds{0.2f};
//             image.node().SetActive(true);
//             co_await platform::NextFrame{};
//         }
//         co_await OtherTask();  // runs the other task to its end, then continues here
//     }
//     StartTask(Blink(image));   // inside a component
//
// A Task does nothing until a component starts it (Component::StartTask), which takes it over:
// the task then belongs to that component, advances only while the component is active and
// enabled, and is destroyed with it (its coroutine frame is freed without being resumed). A
// Task that is never started is freed by its destructor.
//
// Waits (each one is checked once per frame; every wait but EndOfFrame ends in a later frame
// than the one it began in, even when its condition already holds):
// - WaitForSeconds{s}: ends in the first frame whose scaled time is at least start + s.
// - NextFrame{}: ends in the next frame's task step.
// - EndOfFrame{}: ends in this frame's end-of-frame step (after drawing), or the next frame's
//   when it began during that step.
// - WaitUntil{pred} / WaitWhile{pred}: end in the first later frame in which pred is true /
//   false.
// - SkippableWaitForSeconds{s, pred}: ends when pred is true (asked first) or the time is up.
// - co_await task: the awaited task starts at once and, when it ends, the awaiting task
//   continues in the same frame.
// Times are compared with a tolerance of one microsecond, so 12 steps of 1/60 s reach 0.2 s.
class Task;
using TaskId = uint64_t;  // 0 is no task

namespace detail {

// The wait slot of one started task, shared by every task it awaits (one runs at a time).
struct TaskState {
    enum class Wait : uint8_t {
        FirstStep,
        NextFrame,
        EndOfFrame,
        Seconds,
        Until,
        While,
        Skippable,
        Running,  // resumed, not yet suspended again
        Finished
    };
    Wait wait = Wait::FirstStep;
    int64_t frame = 0;  // frame count when the wait began
    uint64_t step = 0;  // engine step counter when the wait began
    double deadline = 0.0;
    std::function<bool()> predicate;
    std::coroutine_handle<> leaf;  // the coroutine to resume (none: the task's own)
    TaskId id = 0;
    bool running = false;
    bool stopRequested = false;
};

}  // namespace detail

class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::TaskState* state = nullptr;
        std::coroutine_handle<> continuation;

        Task get_return_object() noexcept { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;
    };

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) const noexcept;
        void await_resume() const noexcept {}
    };

    Task() = default;
    explicit Task(Handle handle) : m_handle(handle) {}
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool IsValid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    Handle handle() const { return m_handle; }

    Awaiter operator co_await() const& noexcept { return Awaiter{m_handle}; }
    Awaiter operator co_await() const&& noexcept { return Awaiter{m_handle}; }

private:
    Handle m_handle;
};

struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

// A wait the user can cut short: suspended while skipFunc() is false and the frame clock is
// below waitTime (the clock at construction + fTime). skipFunc is asked first, every frame.
class SkippableWaitForSeconds {
public:
    SkippableWaitForSeconds(float fTime, std::function<bool()> skip);

    double waitTime = 0.0;
    std::function<bool()> skipFunc;

    // True while the wait goes on (the frame clock read now).
    bool keepWaiting() const;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

namespace detail {

// A started task as its owning component keeps it.
struct TaskEntry {
    TaskState state;
    Task task;
};

// Seconds of slack when a frame time is compared with a deadline.
inline constexpr double kTimeTolerance = 1e-6;

}  // namespace detail

}  // namespace platform
