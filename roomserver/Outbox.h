#pragma once

#include <boost/asio/io_context.hpp>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/wire/Protocol.h"
#include "platform/wire/Value.h"

namespace roomserver {

using SharedBytes = std::shared_ptr<const platform::wire::Bytes>;

// The frames and closes bound for the connections of one serving thread, handed over from
// any thread. Handing over takes a short lock; the serving thread is woken (a post to its
// io_context) only by the first hand-over since it last emptied the box, so a busy thread
// takes a whole burst of relayed frames in one go, and each connection writes the burst in
// one gather write once all of it is queued.
class Outbox {
public:
    class ITarget {
    public:
        virtual ~ITarget() = default;
        virtual void Deliver(const SharedBytes& frame) = 0;
        virtual void DeliverClose(platform::wire::E_DISCONNECT_CAUSE cause) = 0;
        // After a burst: starts writing what the deliveries queued.
        virtual void FlushDelivered() = 0;
    };

    explicit Outbox(boost::asio::io_context& io) : m_Io(io) {}
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    void Post(std::shared_ptr<ITarget> target, SharedBytes frame);
    // Several frames for one target under one lock, in order and with nothing between them.
    void PostAll(const std::shared_ptr<ITarget>& target, const std::vector<SharedBytes>& frames);
    void PostClose(std::shared_ptr<ITarget> target, platform::wire::E_DISCONNECT_CAUSE cause);
    boost::asio::io_context& Io() { return m_Io; }

private:
    struct Item {
        std::shared_ptr<ITarget> m_Target;
        SharedBytes m_Frame;  // none: a close
        platform::wire::E_DISCONNECT_CAUSE m_eCause = platform::wire::E_DISCONNECT_CAUSE::NONE;
    };

    void Push(Item item);
    void Wake(bool wake);
    void Drain();

    boost::asio::io_context& m_Io;
    std::mutex m_Mutex;
    std::vector<Item> m_Items;     // guarded by m_Mutex
    bool m_bScheduled = false;     // likewise: a drain is posted and has not begun
    std::vector<Item> m_Draining;  // the serving thread's only
};

}  // namespace roomserver
