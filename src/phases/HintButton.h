#pragma once

#include <functional>

class UIs;

// The hint of one turn of the user: the button ヒント of the user's panel and the key H both
// call the phase's `show`, which shows the strong level's choice without making it. Never in
// the tutorial.
class HintButton {
public:
    // Shows the button (not in the tutorial) and binds it to `show`.
    void Open(UIs& uis, std::function<void()> show);
    // Hides the button; the turn is over.
    void Close();
    bool IsOpen() const { return m_pUIs != nullptr; }
    // The hint, when the button is shown and nothing covers the table (the in-game menu).
    void Ask();
    // Call on every frame of the turn: H asks for the hint.
    void Poll();

private:
    UIs* m_pUIs = nullptr;  // non-owning; the scene's widgets while open
    std::function<void()> m_Show;
};
