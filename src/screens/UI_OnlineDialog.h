#pragma once

#include <string>

#include "online/OnlineDialog.h"
#include "platform/engine/Component.h"

class UI_OK_Button;

// The connection manager's message box: the table's box with only its Yes button, on a node
// that travels with the manager from scene to scene.
class UI_OnlineDialog : public platform::Component, public OnlineDialog {
public:
    // The box (built by UI_OK_Button::Build) at `node`, hidden, with this component on it.
    static UI_OnlineDialog& Build(platform::Node& node);

    void SetOKButtonOnly() override;
    void SetMessage(const std::string& message) override;
    void SetShown(bool shown) override;
    bool IsShown() const override;

private:
    UI_OK_Button* Box() const;
};
