#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

class UI_FieldCard;

// The stamp on the card that led the trick; its opacity follows the card it sits on.
class UI_LeadStamp : public platform::Component {
public:
    static constexpr float STAMP_TIME = 0.2f;

    // Builds the stamp on an empty node: a red seal image, the opacity follower, this component.
    static void Build(platform::Node& node);

    // Attaches the stamp to the card and plays its appearance over speedMultiplier * 0.2 s.
    // The caller shows the stamp first and keeps the card alive while the task runs.
    platform::Task StampAnime(UI_FieldCard& ui_fc, float speedMultiplier);
};
