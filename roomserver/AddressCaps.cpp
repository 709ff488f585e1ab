/*
 * Keeps two counts per remote address under one mutex: Admit raises both, HandshakeDone lowers the
 * handshakes, and Release lowers the connections and drops the entry with the last one.
 */
#include "AddressCaps.h"

namespace roomserver {

bool AddressCaps::Admit(const std::string& address) {
    std::lock_guard lock(m_Mutex);
    Count& count = m_Counts[address];
    // Compared before counting: with a cap of 3, the third connection sees 2 and passes, the
    // fourth sees 3 and is refused.
    const bool tooMany = m_nMaxConnections != 0 && count.m_nConnections >= m_nMaxConnections;
    const bool tooManyHandshakes = m_nMaxHandshakes != 0 && count.m_nHandshakes >= m_nMaxHandshakes;
    if (tooMany || tooManyHandshakes) {
        if (count.m_nConnections == 0) {
            m_Counts.erase(address);
        }
        return false;
    }
    ++count.m_nConnections;
    ++count.m_nHandshakes;
    return true;
}

void AddressCaps::HandshakeDone(const std::string& address) {
    std::lock_guard lock(m_Mutex);
    auto it = m_Counts.find(address);
    if (it != m_Counts.end() && it->second.m_nHandshakes > 0) {
        --it->second.m_nHandshakes;
    }
}

void AddressCaps::Release(const std::string& address, bool handshakeDone) {
    std::lock_guard lock(m_Mutex);
    auto it = m_Counts.find(address);
    if (it == m_Counts.end()) {
        return;
    }
    Count& count = it->second;
    // Lowering the count again after HandshakeDone would free a slot that another connection's
    // handshake still holds.
    if (!handshakeDone && count.m_nHandshakes > 0) {
        --count.m_nHandshakes;
    }
    if (count.m_nConnections > 0) {
        --count.m_nConnections;
    }
    if (count.m_nConnections == 0) {
        m_Counts.erase(it);
    }
}

}  // namespace roomserver
