/*
 * Holds a component's enabled flag and the list of coroutine tasks it owns. The engine resumes the
 * tasks through RunTaskStep; the code here starts them, marks them finished and erases them.
 * Ending and erasing are separate steps, because a task body may start or stop tasks of its own
 * component while the engine is walking the list.
 */
#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace platform {

Component::Component() = default;

Component::~Component() {
    m_tasks.clear();
}

RectTransform& Component::rect() const {
    return m_pNode->rect();
}

void Component::SetEnabled(bool enabled) {
    if (m_bEnabled == enabled) {
        return;
    }
    m_bEnabled = enabled;
    if (m_pNode != nullptr) {
        m_pNode->engine().OnComponentChanged(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return m_bEnabled && m_pNode != nullptr && m_pNode->activeInHierarchy() &&
           !m_pNode->IsDestroyed();
}

TaskId Component::StartTask(Task task) {
    // Zero means nothing was started. A task that ends in its very first step still returns its
    // id, for which IsTaskRunning is then false.
    if (m_pNode == nullptr || task.Done()) {
        return 0;
    }
    Engine& engine = m_pNode->engine();
    auto owned = std::make_unique<detail::TaskEntry>();
    detail::TaskEntry& entry = *owned;
    entry.task = std::move(task);
    entry.state.id = engine.NextTaskID();
    // The promise keeps this address, so entries live behind unique_ptr and do not move when
    // m_tasks grows.
    entry.task.handle().promise().state = &entry.state;
    m_tasks.push_back(std::move(owned));
    const TaskId id = entry.state.id;
    if (IsActiveAndEnabled()) {
        engine.RunTaskStep(*this, entry);
    }
    CompactTasks();
    return id;
}

void Component::StopEntry(detail::TaskEntry& entry) {
    if (entry.state.wait == detail::TaskState::Wait::Finished) {
        return;
    }
    // A coroutine frame cannot be freed while it executes; RunTaskStep sees the request once
    // resume returns.
    if (entry.state.running) {
        entry.state.stopRequested = true;
        return;
    }
    entry.state.wait = detail::TaskState::Wait::Finished;
    entry.state.predicate = nullptr;
    entry.task = Task{};
    m_bTasksEnded = true;
}

void Component::StopTask(TaskId id) {
    for (const auto& entry : m_tasks) {
        if (entry->state.id == id) {
            StopEntry(*entry);
        }
    }
    CompactTasks();
}

void Component::StopAllTasks() {
    for (const auto& entry : m_tasks) {
        StopEntry(*entry);
    }
    CompactTasks();
}

bool Component::IsTaskRunning(TaskId id) const {
    return std::any_of(m_tasks.begin(), m_tasks.end(), [id](const auto& entry) {
        // A task asked to stop already counts as not running, although its entry is still in the
        // list.
        return entry->state.id == id && entry->state.wait != detail::TaskState::Wait::Finished &&
               !entry->state.stopRequested;
    });
}

std::size_t Component::RunningTaskCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& e) {
            return e->state.wait != detail::TaskState::Wait::Finished && !e->state.stopRequested;
        }));
}

void Component::CompactTasks() {
    // Engine::TaskStep walks the list by index, so nothing may be erased until its loop count is
    // back to zero.
    if (m_nTaskLoops > 0 || !m_bTasksEnded) {
        return;
    }
    m_bTasksEnded = false;
    std::erase_if(m_tasks, [this](const auto& entry) {
        if (entry->state.running) {
            m_bTasksEnded = true;  // a running entry that ends is erased next time
            return false;
        }
        return entry->state.wait == detail::TaskState::Wait::Finished;
    });
}

}  // namespace platform
