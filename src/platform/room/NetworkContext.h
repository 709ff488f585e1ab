#pragma once

#include <cstddef>
#include <memory>

namespace platform::room {

// The threads that run the room clients' network I/O. A client makes its own one-thread
// context unless given a shared one (the load generator runs thousands of clients on a few).
class NetworkContext {
public:
    explicit NetworkContext(std::size_t threads = 1);
    ~NetworkContext();  // stops the I/O and joins the threads
    NetworkContext(const NetworkContext&) = delete;
    NetworkContext& operator=(const NetworkContext&) = delete;

    struct Impl;
    Impl& GetImpl() { return *m_pImpl; }

private:
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace platform::room
