#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace roomserver {

// Connections and unfinished handshakes per remote address, so that one address cannot take
// the whole connection cap, nor hold it with handshakes it never finishes. A cap of 0 is none.
class AddressCaps {
public:
    AddressCaps(std::size_t maxConnections, std::size_t maxHandshakes)
        : m_nMaxConnections(maxConnections), m_nMaxHandshakes(maxHandshakes) {}

    // Counts a new connection, in its handshake; false (nothing counted) past a cap.
    bool Admit(const std::string& address);
    void HandshakeDone(const std::string& address);
    // The connection ended; handshakeDone tells whether HandshakeDone was called for it.
    void Release(const std::string& address, bool handshakeDone);

private:
    struct Count {
        std::size_t m_nConnections = 0;
        std::size_t m_nHandshakes = 0;
    };

    const std::size_t m_nMaxConnections;
    const std::size_t m_nMaxHandshakes;
    std::mutex m_Mutex;
    std::unordered_map<std::string, Count> m_Counts;
};

}  // namespace roomserver
