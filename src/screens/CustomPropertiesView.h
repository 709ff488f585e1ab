#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Text;
namespace room {
class RoomClient;
}
}  // namespace platform

// A debug overlay that lists every room and player property of the current room, rebuilt
// every frame. Made only when the program is started with its debug flag.
class CustomPropertiesView : public platform::Component {
public:
    // The overlay at `node` (a top-level node); from its start it stays for the whole run.
    static CustomPropertiesView& Build(platform::Node& node);

    // The listing for a client (none: not connected).
    static std::string MakeText(const platform::room::RoomClient* client);

protected:
    void Start() override;
    void Update() override;

private:
    platform::Text* m_pText = nullptr;
};
