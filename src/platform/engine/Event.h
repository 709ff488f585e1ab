#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A multicast list of callbacks. Users first remove every listener, then add their own, so at
// most one owner listens at a time; nothing stops several listeners though, and they are called
// in the order they were added.
//
// Invoke works on a copy of the list: a listener may add or remove listeners (also its own
// event's) while it runs; the change applies from the next Invoke.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (listener) {
            m_listeners.push_back(std::move(listener));
        }
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    std::size_t ListenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) const {
        if (m_listeners.empty()) {
            return;
        }
        const std::vector<Listener> listeners = m_listeners;
        for (const Listener& listener : listeners) {
            listener(args...);
        }
    }

private:
    std::vector<Listener> m_listeners;
};

// The three shapes the game's widgets use.
using Event0 = Event<>;
using Event1 = Event<int32_t>;
using Event2 = Event<int32_t, int32_t>;

}  // namespace platform
