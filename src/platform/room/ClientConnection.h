#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/room/NetworkContext.h"
#include "platform/room/RoomSettings.h"
#include "platform/wire/Protocol.h"

namespace platform::room {

// What a connection reports, from its I/O thread. onClosed comes exactly once, last.
struct ConnectionEvents {
    std::function<void(wire::Frame)> m_OnFrame;
    std::function<void(wire::E_DISCONNECT_CAUSE, std::string)> m_OnClosed;
};

// One WebSocket connection to the room server (TLS when the settings ask for it). It sends the
// greeting first, keeps the heartbeat, validates every frame it receives and watches for a
// silent server. All methods are thread-safe and return at once.
class ClientConnection {
public:
    virtual ~ClientConnection() = default;

    static std::shared_ptr<ClientConnection> Open(NetworkContext& context,
                                                  const RoomSettings& settings, wire::Frame hello,
                                                  ConnectionEvents events);

    // False when the frame cannot be encoded (nothing is sent then).
    virtual bool Send(const wire::Frame& frame) = 0;
    // Sends bytes as one frame without any check; for tests of the server's validation.
    virtual void SendRaw(wire::Bytes bytes) = 0;
    // Says goodbye and closes; onClosed reports DISCONNECT_BY_CLIENT.
    virtual void Close() = 0;
    // The link is gone, as when the device's network goes away: from now on nothing is sent
    // and nothing received is delivered, so the server hears no goodbye and gives up on the
    // silent client after its timeout. Close() then only reports; the socket stays until the
    // server ends it or the connection's network context goes away (which the server sees as
    // a dropped connection).
    virtual void CutOff() = 0;
    // While disabled no heartbeat goes out and the silence watchdog rests, so the server
    // decides when a quiet client is gone.
    virtual void SetHeartbeatEnabled(bool enabled) = 0;
};

}  // namespace platform::room
