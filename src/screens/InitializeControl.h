#pragma once

#include "screens/SceneControl.h"

// The boot scene's controller: sets up the cross-scene managers, starts the music and the ad
// service, moves on to the title and counts the launch.
class InitializeControl : public SceneControl {
protected:
    void Awake() override;
    void Start() override;
};
