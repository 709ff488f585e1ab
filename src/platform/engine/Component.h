#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Task.h"

namespace platform {

class Node;
class Engine;
class RectTransform;

namespace detail {
struct TaskEntry;
}

// A behaviour attached to a node (Node::AddComponent). The node owns it; it dies with the node.
//
// Lifecycle, in this order for one component:
// 1. Awake: once, when the node is first active in the hierarchy. For a node built by a scene
//    or template builder, after the whole builder has run (so Awake finds its children); for a
//    component added to an active node at run time, inside AddComponent.
// 2. OnEnable: right after Awake, and every time the component becomes active and enabled again
//    (node activated, SetEnabled(true)).
// 3. Start: once, in the Update step of the first frame in which the component is active and
//    enabled (before any Update of that frame); a component that becomes active during the
//    Update step starts in the next frame.
// 4. Update, then the task step, then LateUpdate: every frame while active and enabled.
// 5. OnDisable: when it stops being active and enabled (node deactivated, SetEnabled(false),
//    and before OnDestroy).
// 6. OnDestroy: at the end of the frame in which its node was destroyed (or when its scene is
//    replaced or the engine shuts down); only for components whose Awake ran.
// Within a frame, components are visited in tree order (depth first, parents before children,
// components in the order they were added), scene nodes before scene-surviving nodes (see
// Node::SetSortingOrder).
//
// An inactive or disabled component receives no calls and its tasks do not advance (they wait,
// paused, and go on when it is active again).
//
// Turbo (the headless clock's jump to the next deadline) needs every component to have nothing
// to do per frame. A component that does not override Update / LateUpdate never counts; one
// that does, counts unless IdleThisFrame() says skipping frames would change nothing for it.
// Overrides of Update and LateUpdate must not call the base versions.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& node() const { return *m_pNode; }
    RectTransform& rect() const;
    template <class T>
    T* GetComponent() const;

    bool enabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled);
    // Its node is active in the hierarchy and not being destroyed, and it is enabled.
    bool IsActiveAndEnabled() const;

    // Starts a task owned by this component: it runs at once to its first wait when the
    // component is active and enabled, else at the first task step in which it is.
    TaskId StartTask(Task task);
    // Stops a task (its frame is freed; a task that stops itself ends at its next wait).
    void StopTask(TaskId id);
    void StopAllTasks();
    bool IsTaskRunning(TaskId id) const;
    std::size_t RunningTaskCount() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { m_bUpdates = false; }
    virtual void LateUpdate() { m_bLateUpdates = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual bool IdleThisFrame() const { return false; }
    // The application went to the background (true) or came back (false); only components
    // active and enabled at that moment hear it, once per change.
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Node;
    void StopEntry(detail::TaskEntry& entry);
    void CompactTasks();

    friend class Engine;

    Node* m_pNode = nullptr;
    bool m_bEnabled = true;
    bool m_bAwoken = false;
    bool m_bEnableNotified = false;
    bool m_bStarted = false;
    bool m_bUpdates = true;
    bool m_bLateUpdates = true;
    bool m_bDestroyCalled = false;
    bool m_bTasksEnded = false;  // some entry finished and waits to be erased
    int m_nTaskLoops = 0;        // > 0 while the engine walks this component's tasks
    std::vector<std::unique_ptr<detail::TaskEntry>> m_tasks;
};

}  // namespace platform

// Node completes Component (GetComponent) and is always wanted with it.
#include "platform/engine/Node.h"
