/*
 * Queues frames and closes from any thread and delivers them in order from a handler on the
 * io_context. Posting appends under the mutex and schedules Drain only if none is waiting. Drain
 * takes the whole list, then calls the targets without the lock, so they may post again. A
 * scheduled Drain holds a plain this, so the box must outlive it.
 */
#include "Outbox.h"

// Before Asio: its coroutine header uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio/post.hpp>

namespace roomserver {

void Outbox::Post(std::shared_ptr<ITarget> target, SharedBytes frame) {
    Push(Item{std::move(target), std::move(frame)});
}

void Outbox::PostAll(const std::shared_ptr<ITarget>& target,
                     const std::vector<SharedBytes>& frames) {
    if (frames.empty()) {
        return;
    }
    bool wake = false;
    {
        std::lock_guard lock(m_Mutex);
        for (const SharedBytes& frame : frames) {
            m_Items.push_back(Item{target, frame});
        }
        wake = !m_bScheduled;
        m_bScheduled = true;
    }
    Wake(wake);
}

void Outbox::PostClose(std::shared_ptr<ITarget> target, platform::wire::E_DISCONNECT_CAUSE cause) {
    Push(Item{std::move(target), nullptr, cause});
}

void Outbox::Push(Item item) {
    bool wake = false;
    {
        std::lock_guard lock(m_Mutex);
        m_Items.push_back(std::move(item));
        wake = !m_bScheduled;
        m_bScheduled = true;
    }
    Wake(wake);
}

void Outbox::Wake(bool wake) {
    if (wake) {
        boost::asio::post(m_Io, [this] { Drain(); });
    }
}

void Outbox::Drain() {
    {
        std::lock_guard lock(m_Mutex);
        // m_Draining is empty here but keeps its capacity, so the two vectors trade buffers.
        std::swap(m_Draining, m_Items);
        m_bScheduled = false;
    }
    for (Item& item : m_Draining) {
        if (item.m_Frame) {
            item.m_Target->Deliver(item.m_Frame);
        } else {
            item.m_Target->DeliverClose(item.m_eCause);
        }
    }
    // A target with three items is flushed three times, so FlushDelivered must bear repeats.
    for (Item& item : m_Draining) {
        item.m_Target->FlushDelivered();
    }
    m_Draining.clear();
}

}  // namespace roomserver
