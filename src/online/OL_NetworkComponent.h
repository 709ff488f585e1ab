#pragma once

#include "platform/engine/Component.h"

// A component that exists only for one room connection: the online match controller, the
// phase synchronisers and the online players derive from it instead of from Component. When
// the connection ends, NetworkManager calls DestroyOnDisconnect on every one, inactive ones
// included, so that no half-synchronised object outlives the room.
class OL_NetworkComponent : public platform::Component {
public:
    // Destroys the component's object at the end of the frame. A component that shares its
    // object with others that must stay overrides this to take only itself out of play.
    virtual void DestroyOnDisconnect();
};
