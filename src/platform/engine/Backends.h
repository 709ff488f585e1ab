#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Input.h"

namespace platform {

class Node;

// The seams through which a backend (the SDL window, or the headless test setup) plugs into the
// engine's frame loop. The engine owns none of the objects it is given: they must outlive their
// registration (or the engine).

// Where frame durations come from.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Called as a frame begins: the unscaled seconds since the previous frame began.
    virtual double BeginFrame() = 0;
    // Called when the frame's work is done (a real clock sleeps to keep its pace here).
    virtual void EndFrame() {}
    // A virtual clock with fixed steps may let the engine skip frames in which nothing can
    // happen (turbo); the skipped frames still count and their steps still add up.
    virtual bool AllowsTurbo() const { return false; }
    virtual double FixedStep() const { return 0.0; }
};

// Where pointer and keyboard events come from. Poll appends the events that arrived since the
// last call; the engine handles them in order in the frame's input step.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(std::vector<InputEvent>& events) = 0;
    // Events are waiting (a turbo jump must not pass over them).
    virtual bool HasPending() const { return false; }
};

// Called in the draw step with the top-level nodes in draw order (the first is at the back).
// Inactive nodes are the renderer's to skip (Node::activeInHierarchy).
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Draw(const std::vector<Node*>& topLevelNodes) = 0;
};

// A per-frame dispatch of an outside service (the room-service client), run as the last step of
// every frame unless dispatching is paused. hasPendingWork tells a turbo jump whether the
// service still has something to deliver (none given: it always may have).
struct DispatchHook {
    std::function<void()> dispatch;
    std::function<bool()> hasPendingWork;
};

}  // namespace platform
