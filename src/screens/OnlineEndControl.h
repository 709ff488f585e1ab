#pragma once

#include <string>

#include "framework/text/Defines.h"
#include "screens/SceneControl.h"

// Where the user goes after a room has been left: the result screen after a match (finished
// or cut off), the lobby after leaving a room or a refusal, the menu otherwise.
class OnlineEndControl : public SceneControl {
public:
    // The scene for a stored online phase when no connection was lost.
    static std::string NextScene(Defines::Online::E_ONLINE_PHASE phase);

protected:
    void Start() override;
};
