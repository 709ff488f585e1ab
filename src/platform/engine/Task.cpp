/*
 * Suspends and resumes task coroutines by recording in a shared TaskState slot what the running
 * coroutine waits for. Each wait type reduces to one BeginWait() call, whose false result lets the
 * coroutine carry on without suspending. Awaiting another task hands control straight to the
 * child, and FinalAwaiter hands it back when the child ends. All waits in such a chain use the
 * slot of the started task.
 */
#include "platform/engine/Task.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace platform {

namespace {

using detail::TaskState;

// Records the wait in the task's slot. False (the coroutine goes on at once) when the task was
// not started by a component: there is nothing that would ever resume it.
bool BeginWait(Task::Handle h, TaskState::Wait wait, double deadline,
               std::function<bool()> predicate) {
    TaskState* state = h.promise().state;
    Engine* engine = Engine::Current();
    if (state == nullptr || engine == nullptr) {
        Log::Error("Task: a wait outside a started task is skipped");
        return false;
    }
    state->wait = wait;
    state->frame = engine->frameClock().frameCount;
    state->step = engine->stepCounter();
    state->deadline = deadline;
    state->predicate = std::move(predicate);
    // The innermost coroutine is the one to resume; its callers continue through their
    // continuations as it ends.
    state->leaf = h;
    return true;
}

double Now() {
    const Engine* engine = Engine::Current();
    return engine != nullptr ? engine->frameClock().time : 0.0;
}

}  // namespace

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Task::~Task() {
    if (m_handle) {
        m_handle.destroy();
    }
}

void Task::promise_type::unhandled_exception() const noexcept {
    // The exception goes no further: a task awaiting this one continues as if it had ended
    // normally.
    Log::Error("Task: an exception left a task; the task ends");
}

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) const noexcept {
    if (std::coroutine_handle<> next = h.promise().continuation) {
        return next;
    }
    // With nobody awaiting, control returns to whoever resumed the coroutine. Its frame stays
    // suspended until the owning Task destroys it.
    return std::noop_coroutine();
}

std::coroutine_handle<> Task::Awaiter::await_suspend(Handle parent) const noexcept {
    // Must be set before the child runs, since its first wait looks for the slot here.
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    return child;
}

bool WaitForSeconds::await_suspend(Task::Handle h) const {
    return BeginWait(h, TaskState::Wait::Seconds, Now() + seconds, {});
}

bool NextFrame::await_suspend(Task::Handle h) const {
    return BeginWait(h, TaskState::Wait::NextFrame, 0.0, {});
}

bool EndOfFrame::await_suspend(Task::Handle h) const {
    return BeginWait(h, TaskState::Wait::EndOfFrame, 0.0, {});
}

bool WaitUntil::await_suspend(Task::Handle h) {
    return BeginWait(h, TaskState::Wait::Until, 0.0, std::move(predicate));
}

bool WaitWhile::await_suspend(Task::Handle h) {
    return BeginWait(h, TaskState::Wait::While, 0.0, std::move(predicate));
}

SkippableWaitForSeconds::SkippableWaitForSeconds(float fTime, std::function<bool()> skip)
    : waitTime(Now() + fTime), skipFunc(std::move(skip)) {}

bool SkippableWaitForSeconds::keepWaiting() const {
    if (skipFunc && skipFunc()) {
        return false;
    }
    return Now() + detail::kTimeTolerance < waitTime;
}

bool SkippableWaitForSeconds::await_suspend(Task::Handle h) {
    // The deadline counts from construction, not from this co_await, so an object built early has
    // already used up part of its time.
    return BeginWait(h, TaskState::Wait::Skippable, waitTime, std::move(skipFunc));
}

}  // namespace platform
