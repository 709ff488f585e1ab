/*
 * Answers the static input queries from the InputState of whichever engine is current. State()
 * looks that engine up again on each call and nothing is stored here between calls, so a query
 * made after the current engine changes reads the new one.
 */
#include "platform/engine/Input.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace platform {

namespace {
// Used when no engine is current, so queries still get a default state. It lives as long as the
// program, which keeps references returned from it valid.
const Engine::InputState kNoInput{};

const Engine::InputState& State() {
    const Engine* engine = Engine::Current();
    return engine != nullptr ? engine->input() : kNoInput;
}
}  // namespace

bool Input::TapReleased() {
    return State().tapReleased;
}
bool Input::PointerPressedThisFrame() {
    return State().pressedThisFrame;
}
bool Input::PointerHeld() {
    return State().held;
}
Vector2 Input::PointerPosition() {
    return State().position;
}
const std::vector<Key>& Input::KeysDown() {
    return State().keys;
}
const std::string& Input::TextTyped() {
    return State().text;
}
const std::string& Input::Composition() {
    return State().composition;
}
const std::vector<InputEvent>& Input::Events() {
    return State().events;
}

bool Input::KeyDown(Key key) {
    const auto& keys = State().keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::KeyHeld(Key key) {
    const auto& held = State().heldKeys;
    return std::find(held.begin(), held.end(), key) != held.end();
}

Node* Input::PressedNode() {
    Component* pressed = State().pressComponent;
    return pressed != nullptr ? &pressed->node() : nullptr;
}

}  // namespace platform
