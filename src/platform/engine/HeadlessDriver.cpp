/*
 * Runs an engine on a clock and an input queue of its own, so that a caller can advance frames and
 * play the pointer. Taps and drags run a frame after each pointer step, so the engine handles one
 * before the next is made; Press leaves the stepping to the caller. The timed loops bound turbo
 * jumps with a horizon while they run and lift it afterwards.
 */
#include "platform/engine/HeadlessDriver.h"

#include <algorithm>
#include <limits>

namespace platform {

// Clearing the queue after the hand-over means each event is delivered once, in queue order.
void QueuedInput::Poll(std::vector<InputEvent>& events) {
    for (InputEvent& event : m_events) {
        events.push_back(std::move(event));
    }
    m_events.clear();
}

HeadlessDriver::HeadlessDriver(double step) : m_clock(step) {
    m_engine.SetClock(&m_clock);
    m_engine.SetInputSource(&m_input);
}

void HeadlessDriver::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        m_engine.RunFrame();
    }
}

void HeadlessDriver::StepSeconds(double seconds) {
    // Ends slightly early, so that frame times summing to just under the target do not cost an
    // extra frame.
    const double end = m_engine.frameClock().time + seconds - detail::kTimeTolerance;
    if (m_engine.frameClock().timeScale <= 0.0) {
        return;  // scaled time stands still: the clock would never get there
    }
    m_engine.SetTurboHorizon(end);
    while (m_engine.frameClock().time < end) {
        m_engine.RunFrame();
    }
    m_engine.SetTurboHorizon(std::numeric_limits<double>::infinity());
}

// The predicate is asked only after a frame: one already true still costs a frame, and maxFrames 0
// gives false without asking. Frames skipped by turbo count towards maxFrames, which also ends the
// loop when scaled time stands still.
bool HeadlessDriver::RunUntil(const std::function<bool()>& pred, double maxSeconds,
                              int64_t maxFrames) {
    const double end = m_engine.frameClock().time + maxSeconds;
    const int64_t lastFrame = m_engine.frameClock().frameCount + maxFrames;
    m_engine.SetTurboHorizon(end);
    bool reached = false;
    while (!reached && m_engine.frameClock().time <= end &&
           m_engine.frameClock().frameCount < lastFrame) {
        m_engine.RunFrame();
        reached = pred();
    }
    m_engine.SetTurboHorizon(std::numeric_limits<double>::infinity());
    return reached;
}

bool HeadlessDriver::IsActive(std::string_view path) const {
    const Node* node = Find(path);
    return node != nullptr && node->activeInHierarchy() && !node->IsDestroyed();
}

std::optional<Vector2> HeadlessDriver::ScreenCenter(std::string_view path) const {
    const Node* node = Find(path);
    if (node == nullptr) {
        return std::nullopt;
    }
    return node->rect().ScreenCenter();
}

bool HeadlessDriver::Tap(std::string_view path) {
    const Node* node = Find(path);
    return node != nullptr && Tap(*node);
}

// True means the tap was made at the node's centre, not that this node received it.
bool HeadlessDriver::Tap(const Node& node) {
    if (!node.activeInHierarchy() || node.IsDestroyed()) {
        return false;
    }
    TapAt(node.rect().ScreenCenter());
    return true;
}

bool HeadlessDriver::Press(std::string_view path) {
    const Node* node = Find(path);
    if (node == nullptr || !node->activeInHierarchy() || node->IsDestroyed()) {
        return false;
    }
    PointerDown(node->rect().ScreenCenter());
    return true;
}

void HeadlessDriver::TapAt(Vector2 screenPoint) {
    PointerDown(screenPoint);
    StepFrames(1);
    PointerUp(screenPoint);
    StepFrames(1);
}

void HeadlessDriver::Drag(Vector2 from, Vector2 to, int moves) {
    moves = std::max(1, moves);
    PointerDown(from);
    StepFrames(1);
    // With 4 moves from x = 0 to 100 the pointer stops at 25, 50, 75 and 100.
    for (int i = 1; i <= moves; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        PointerMove(from + (to - from) * f);
        StepFrames(1);
    }
    PointerUp(to);
    StepFrames(1);
}

}  // namespace platform
