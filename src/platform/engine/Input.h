#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Vector.h"

namespace platform {

class Node;

// Keys the game's widgets react to; typed characters come as text events instead.
enum class Key : int32_t {
    None = 0,
    Left,
    Right,
    Up,
    Down,
    Enter,
    Escape,
    Tab,
    Backspace,
    Delete,
    Home,
    End,
    L,  // held to look at the previous trick
    H,  // the hint on the user's turn
};

// One raw event of an input source. Positions are screen points: pixels, origin at the lower
// left, y up (a backend with a top-left origin flips y).
struct InputEvent {
    enum class Type : uint8_t {
        PointerDown,
        PointerUp,
        PointerMove,
        Scroll,       // wheel: delta.y > 0 scrolls up
        KeyDown,      // key (repeats included)
        KeyUp,        // key released
        Text,         // committed UTF-8 text
        TextEditing,  // the input method's composition so far (empty: none)
        Quit,         // the window was closed
        Pause,        // the application went to the background (minimised, or put away)
        Resume,       // it is in the foreground again
    };
    Type type = Type::PointerMove;
    Vector2 position{};
    Vector2 delta{};
    Key key = Key::None;
    std::string text;

    static InputEvent Down(Vector2 p) { return {Type::PointerDown, p, {}, Key::None, {}}; }
    static InputEvent Up(Vector2 p) { return {Type::PointerUp, p, {}, Key::None, {}}; }
    static InputEvent Move(Vector2 p) { return {Type::PointerMove, p, {}, Key::None, {}}; }
    static InputEvent KeyPress(Key k) { return {Type::KeyDown, {}, {}, k, {}}; }
    static InputEvent KeyRelease(Key k) { return {Type::KeyUp, {}, {}, k, {}}; }
    static InputEvent ApplicationPause(bool paused) {
        return {paused ? Type::Pause : Type::Resume, {}, {}, Key::None, {}};
    }
    static InputEvent TextInput(std::string t) {
        return {Type::Text, {}, {}, Key::None, std::move(t)};
    }
};

// What a receiver learns about the pointer.
struct PointerEventData {
    Vector2 position{};       // now
    Vector2 pressPosition{};  // where it went down
    Vector2 delta{};          // since the previous event of this press
    Vector2 scrollDelta{};
    bool dragging = false;
};

// A component that can be hit by the pointer (its node's rectangle, with scale and rotation).
// The top-most hit (draw order: later is on top) wins and blocks everything beneath, whether or
// not anything handles the event; the events then go to the nearest PointerReceiver on the hit
// node or its ancestors. Images are raycast targets by default.
class RaycastTarget {
public:
    virtual ~RaycastTarget() = default;
    virtual bool IsRaycastTarget() const = 0;
};

// A component whose node lets the pointer reach its descendants only inside its own rectangle
// (a scroll view's viewport: items scrolled out of sight must not catch taps).
class RaycastClip {
public:
    virtual ~RaycastClip() = default;
    virtual bool ClipsRaycasts() const = 0;
};

// A component that handles the pointer. Receivers are raycast targets themselves (set
// raycastTarget false to let only their images catch the pointer).
//
// A press goes to the receiver found at the down position: OnPointerDown, then on release
// OnPointerUp and, when the release hits the same receiver, OnPointerClick. Moving the pressed
// pointer more than the drag threshold starts a drag on the nearest receiver that AcceptsDrag:
// OnBeginDrag, OnDrag per move, OnEndDrag on release. A drag taken by another receiver than the
// pressed one ends that press (OnPointerUp, no click). Scroll goes to the receiver under the
// pointer that AcceptsDrag, else the one under the pointer.
class PointerReceiver : public RaycastTarget {
public:
    bool raycastTarget = true;
    bool IsRaycastTarget() const override { return raycastTarget; }

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual bool AcceptsDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
};

// The input state of the current frame (Engine::Current()); every value holds for the whole
// frame, from the input step on.
class Input {
public:
    static constexpr float kDragThreshold = 10.0f;  // screen pixels

    // A tap or mouse press was released in this frame (anywhere, handled or not).
    static bool TapReleased();
    static bool PointerPressedThisFrame();
    static bool PointerHeld();
    static Vector2 PointerPosition();
    // Keys pressed in this frame, in order, and the text typed (UTF-8).
    static const std::vector<Key>& KeysDown();
    static bool KeyDown(Key key);
    // The key went down and has not come up since (a key repeat is not a second press).
    static bool KeyHeld(Key key);
    static const std::string& TextTyped();
    // The input method's composition text as of this frame (empty: none).
    static const std::string& Composition();
    // Every raw event of this frame, in order.
    static const std::vector<InputEvent>& Events();
    // The node the pointer's press went to (its receiver), none when not pressed.
    static Node* PressedNode();
};

}  // namespace platform
