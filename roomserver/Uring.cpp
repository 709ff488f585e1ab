#include "Uring.h"

#include <liburing.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <boost/asio/post.hpp>
#include <cerrno>
#include <cstring>

namespace roomserver {

namespace {

// Sized for a few thousand connections per thread, each with a read and a write under way:
// a completion queue that overflows costs the kernel a slow path, not lost completions.
constexpr unsigned kSubmissionEntries = 1024;
constexpr unsigned kCompletionEntries = 16384;
// How long teardown waits for the kernel to give back the buffers of cancelled requests.
constexpr unsigned kDrainWaitMs = 1000;

uint64_t Tag(Uring::Request& request) {
    return reinterpret_cast<uintptr_t>(&request);
}

}  // namespace

std::unique_ptr<Uring> Uring::Make(boost::asio::io_context& io, std::string& error) {
    auto ring = std::make_unique<io_uring>();
    io_uring_params params{};
    params.flags = IORING_SETUP_CQSIZE | IORING_SETUP_SUBMIT_ALL;
    params.cq_entries = kCompletionEntries;
    const int result = io_uring_queue_init_params(kSubmissionEntries, ring.get(), &params);
    if (result < 0) {
        error = std::string("io_uring refused: ") + std::strerror(-result);
        return nullptr;
    }
    const int eventFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (eventFd < 0 || io_uring_register_eventfd(ring.get(), eventFd) < 0) {
        error = std::string("io_uring eventfd refused: ") + std::strerror(errno);
        if (eventFd >= 0) {
            close(eventFd);
        }
        io_uring_queue_exit(ring.get());
        return nullptr;
    }
    return std::unique_ptr<Uring>(new Uring(io, std::move(ring), eventFd));
}

Uring::Uring(boost::asio::io_context& io, std::unique_ptr<io_uring> ring, int eventFd)
    : m_Io(io), m_pRing(std::move(ring)), m_Event(io, eventFd) {
    Wait();
}

Uring::~Uring() {
    boost::system::error_code ignored;
    m_Event.close(ignored);
    io_uring_queue_exit(m_pRing.get());
}

void Uring::Recv(Request& request, int fd, void* data, std::size_t size) {
    io_uring_sqe* sqe = NextEntry();
    io_uring_prep_recv(sqe, fd, data, size, 0);
    Prepared(sqe, &request);
}

void Uring::SendMsg(Request& request, int fd, const msghdr* message) {
    io_uring_sqe* sqe = NextEntry();
    io_uring_prep_sendmsg(sqe, fd, message, MSG_NOSIGNAL);
    Prepared(sqe, &request);
}

void Uring::Cancel(Request& request) {
    if (!request.m_bPending) {
        return;
    }
    io_uring_sqe* sqe = NextEntry();
    io_uring_prep_cancel64(sqe, Tag(request), 0);
    Prepared(sqe, nullptr);
}

void Uring::SubmitNow() {
    io_uring_submit(m_pRing.get());
}

// A full submission queue is submitted at once; the rest of the turn fills it again.
io_uring_sqe* Uring::NextEntry() {
    io_uring_sqe* sqe = io_uring_get_sqe(m_pRing.get());
    while (sqe == nullptr) {
        io_uring_submit(m_pRing.get());
        sqe = io_uring_get_sqe(m_pRing.get());
    }
    return sqe;
}

// A cancel's own completion carries no request.
void Uring::Prepared(io_uring_sqe* sqe, Request* request) {
    io_uring_sqe_set_data64(sqe, request ? Tag(*request) : 0);
    if (request) {
        request->m_bPending = true;
        ++m_nPending;
    }
    if (!m_bSubmitPosted) {
        m_bSubmitPosted = true;
        boost::asio::post(m_Io, [this] { Submit(); });
    }
}

// Whatever completes during the submission itself (a read whose data had arrived, a write
// the socket takes at once) is dispatched right away; the eventfd stays quiet meanwhile, so
// the io_context is not woken once more for it.
void Uring::Submit() {
    m_bSubmitPosted = false;
    io_uring_cq_eventfd_toggle(m_pRing.get(), false);
    const int result = io_uring_submit(m_pRing.get());
    io_uring_cq_eventfd_toggle(m_pRing.get(), true);
    Reap(true);
    if (result < 0 && io_uring_sq_ready(m_pRing.get()) > 0 && !m_bSubmitPosted) {
        // The kernel is busy with completions not yet reaped: those are reaped now, the
        // submission is tried again next turn.
        m_bSubmitPosted = true;
        boost::asio::post(m_Io, [this] { Submit(); });
    }
}

// Armed again before reaping: the eventfd wakes the io_context on each completion posted, and
// one posted between this wake-up and the new wait is reaped now.
void Uring::Wait() {
    m_Event.async_wait(boost::asio::posix::descriptor_base::wait_read,
                       [this](boost::system::error_code ec) {
                           if (ec) {
                               return;
                           }
                           Wait();
                           Reap(true);
                       });
}

void Uring::Reap(bool dispatch) {
    io_uring_cqe* cqe = nullptr;
    while (io_uring_peek_cqe(m_pRing.get(), &cqe) == 0 && cqe != nullptr) {
        const uint64_t tag = io_uring_cqe_get_data64(cqe);
        const int result = cqe->res;
        io_uring_cqe_seen(m_pRing.get(), cqe);
        if (tag == 0) {
            continue;
        }
        auto* request = reinterpret_cast<Request*>(static_cast<uintptr_t>(tag));
        request->m_bPending = false;
        --m_nPending;
        if (dispatch && !m_bDraining) {
            request->Complete(result);
        } else {
            request->Abandon();
        }
    }
}

void Uring::Drain() {
    m_bDraining = true;
    if (m_nPending == 0) {
        return;
    }
    io_uring_sqe* sqe = NextEntry();
    io_uring_prep_cancel64(sqe, 0, IORING_ASYNC_CANCEL_ANY);
    io_uring_sqe_set_data64(sqe, 0);
    io_uring_submit(m_pRing.get());
    for (unsigned waited = 0; m_nPending > 0 && waited < kDrainWaitMs; waited += 10) {
        __kernel_timespec wait{0, 10'000'000};
        io_uring_cqe* cqe = nullptr;
        io_uring_wait_cqe_timeout(m_pRing.get(), &cqe, &wait);
        Reap(false);
    }
}

}  // namespace roomserver
