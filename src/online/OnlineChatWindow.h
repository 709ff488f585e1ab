#pragma once

#include <string>

// The in-match chat window as the connection manager drives it; like the dialog, the scene
// that builds the manager supplies it (NetworkManager::m_UI_ChatWindow).
class OnlineChatWindow {
public:
    virtual ~OnlineChatWindow() = default;

    virtual void SetShown(bool shown) = 0;
    // Redraws the chat lines of the cross-scene state.
    virtual void UpdateScroll() = 0;
    virtual std::string GetInput() const = 0;
    virtual void ClearInput() = 0;
};
