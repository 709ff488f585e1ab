#pragma once

#include "platform/engine/Component.h"

// A widget side that must settle when the room connection ends: the table's thinking-time
// gauges go back to full, the lobby's network-activity indicator hides. Higher layers put a
// small component of this kind into their scenes; NetworkManager finds every active one when
// the connection closes, so nothing needs unregistering when a scene goes.
class OnlineDisconnectView : public platform::Component {
public:
    virtual void ResetOnDisconnect() = 0;
};
