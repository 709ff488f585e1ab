#pragma once

#include "framework/sound/SoundIDs.h"
#include "platform/engine/Component.h"
#include "platform/ui/Selectable.h"

// Plays a sound effect when its object is clicked. It listens to the button, toggle or field
// on the same object (which hears the click whether or not it is interactable); an object
// without one gets no clicks. Left at INVALID it plays nothing.
class ClickPlaySE2D : public platform::Component, public platform::ClickObserver {
public:
    SoundIDs::E_SE2D m_eID = SoundIDs::E_SE2D::INVALID;

    void OnNodeClicked() override;
};
