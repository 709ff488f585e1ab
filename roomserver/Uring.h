#pragma once

// Before Asio: its coroutine header uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <cstddef>
#include <memory>
#include <string>

struct io_uring;
struct io_uring_sqe;

namespace roomserver {

// One io_uring per network thread, used on that thread only. Requests are prepared as they
// come and submitted together once per turn of the thread's io_context (one io_uring_enter for
// all of them); the ring's own descriptor, waited on by the io_context's reactor, says when
// completions are there to dispatch.
class Uring {
public:
    // A request under way: the ring tells it its result, or, at teardown, that none will come.
    class Request {
    public:
        virtual ~Request() = default;
        virtual void Complete(int result) = 0;
        virtual void Abandon() = 0;
        bool Pending() const { return m_bPending; }

    private:
        friend class Uring;
        bool m_bPending = false;
    };

    // None when the kernel refuses io_uring; the reason goes to error.
    static std::unique_ptr<Uring> Make(boost::asio::io_context& io, std::string& error);
    ~Uring();
    Uring(const Uring&) = delete;
    Uring& operator=(const Uring&) = delete;

    void Recv(Request& request, int fd, void* data, std::size_t size);
    void SendMsg(Request& request, int fd, const struct msghdr* message);
    // The request completes with -ECANCELED, unless it completes first.
    void Cancel(Request& request);
    // Submits what was prepared now instead of at the end of the turn.
    void SubmitNow();
    // After the io_context stopped: cancels what is under way and waits until the kernel is
    // done with every buffer; the requests are abandoned, none completes.
    void Drain();

private:
    Uring(boost::asio::io_context& io, std::unique_ptr<io_uring> ring);
    io_uring_sqe* NextEntry();
    void Prepared(io_uring_sqe* sqe, Request* request);
    void Submit();
    void Wait();
    void Reap(bool dispatch);

    boost::asio::io_context& m_Io;
    std::unique_ptr<io_uring> m_pRing;
    boost::asio::posix::stream_descriptor m_Ready;
    std::size_t m_nPending = 0;
    bool m_bSubmitPosted = false;
    bool m_bDraining = false;
};

}  // namespace roomserver
