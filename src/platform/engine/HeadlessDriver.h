#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Backends.h"
#include "platform/engine/Clocks.h"
#include "platform/engine/Engine.h"

namespace platform {

// An input source fed by code: events pushed now are handled in the next frame's input step.
class QueuedInput : public InputSource {
public:
    void Push(InputEvent event) { m_events.push_back(std::move(event)); }
    void Poll(std::vector<InputEvent>& events) override;
    bool HasPending() const override { return !m_events.empty(); }

private:
    std::vector<InputEvent> m_events;
};

// Runs the engine without a window for tests, the simulator and autoplay: a virtual clock with
// fixed steps (1/60 s unless set), optional turbo, input injected by code, a 540 × 960 screen.
//
//     platform::HeadlessDriver driver;
//     driver.engine().RegisterScene("Title", BuildTitle);
//     driver.LoadScene("Title");
//     driver.StepSeconds(2.5);
//     ASSERT_TRUE(driver.Tap("Canvas/SafeArea/Button"));
//     ASSERT_TRUE(driver.RunUntil([&] { return driver.engine().activeSceneName() == "Menu"; }));
class HeadlessDriver {
public:
    explicit HeadlessDriver(double step = 1.0 / 60.0);

    Engine& engine() { return m_engine; }
    VirtualClock& clock() { return m_clock; }
    QueuedInput& input() { return m_input; }
    void SetTurbo(bool turbo) { m_clock.SetTurbo(turbo); }
    void SetStep(double step) { m_clock.SetStep(step); }

    void LoadScene(const std::string& name) { m_engine.LoadScene(name); }
    void StepFrames(int frames);
    // Runs frames until the frame clock has advanced by at least `seconds` (scaled time).
    void StepSeconds(double seconds);
    // Runs frames (turbo jumps included when on) until pred holds after a frame; false when
    // maxSeconds of frame time or maxFrames frames pass first.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 600.0,
                  int64_t maxFrames = 10'000'000);

    // Pointer input, handled in the next frame. Tap presses at the node's centre in one frame
    // and releases in the next (two frames run); false, with nothing done, when the node does
    // not exist or is not active.
    bool Tap(std::string_view path);
    bool Tap(const Node& node);
    void TapAt(Vector2 screenPoint);
    // Presses at `from`, moves in `moves` equal steps (one frame each) to `to`, releases.
    void Drag(Vector2 from, Vector2 to, int moves = 5);
    void PointerDown(Vector2 p) { m_input.Push(InputEvent::Down(p)); }
    void PointerMove(Vector2 p) { m_input.Push(InputEvent::Move(p)); }
    void PointerUp(Vector2 p) { m_input.Push(InputEvent::Up(p)); }
    // Presses and releases a node's centre in separate calls, for what the pointer does while
    // it is held down; Press is false, with nothing done, as Tap.
    bool Press(std::string_view path);
    void Release() { PointerUp(m_engine.input().position); }
    // PressKey is down and up at once (as far as a held key is asked); HoldKey stays down until
    // ReleaseKey.
    void PressKey(Key key) {
        m_input.Push(InputEvent::KeyPress(key));
        m_input.Push(InputEvent::KeyRelease(key));
    }
    void HoldKey(Key key) { m_input.Push(InputEvent::KeyPress(key)); }
    void ReleaseKey(Key key) { m_input.Push(InputEvent::KeyRelease(key)); }
    void Type(std::string text) { m_input.Push(InputEvent::TextInput(std::move(text))); }
    // The application goes to the background (true) or comes back, at the next frame's input.
    void SendApplicationPause(bool paused) { m_input.Push(InputEvent::ApplicationPause(paused)); }

    // Node state by path from a top-level node.
    Node* Find(std::string_view path) const { return m_engine.Find(path); }
    bool Exists(std::string_view path) const { return Find(path) != nullptr; }
    bool IsActive(std::string_view path) const;  // exists and is active in the hierarchy
    std::optional<Vector2> ScreenCenter(std::string_view path) const;
    template <class T>
    T* GetComponent(std::string_view path) const {
        Node* node = Find(path);
        return node != nullptr ? node->GetComponent<T>() : nullptr;
    }

private:
    VirtualClock m_clock;
    QueuedInput m_input;
    Engine m_engine;
};

}  // namespace platform
