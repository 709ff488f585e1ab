#pragma once

#include <string>

// The one-button message box of online play as the connection manager drives it. The look
// belongs to the scene that builds the manager (a message box of the table's kind); that
// scene hands an implementation to NetworkManager::m_UI_OK_Button and keeps it alive on the
// manager's own object, so the box travels with the manager from scene to scene.
class OnlineDialog {
public:
    virtual ~OnlineDialog() = default;

    // Only the OK button is shown, and pressing it hides the box (every other listener of the
    // button is removed first).
    virtual void SetOKButtonOnly() = 0;
    virtual void SetMessage(const std::string& message) = 0;
    virtual void SetShown(bool shown) = 0;
    virtual bool IsShown() const = 0;
};
