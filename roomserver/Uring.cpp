#include "Uring.h"

#include <liburing.h>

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
    // Cooperative task running: a completion does not interrupt the thread while it runs (it
    // enters the kernel often enough); one that sleeps is woken as usual.
    params.flags = IORING_SETUP_CQSIZE | IORING_SETUP_SUBMIT_ALL | IORING_SETUP_COOP_TASKRUN;
    params.cq_entries = kCompletionEntries;
    int result = io_uring_queue_init_params(kSubmissionEntries, ring.get(), &params);
    if (result == -EINVAL) {
        // A kernel older than 5.19 knows neither flag; the ring works without them.
        params = io_uring_params{};
        params.flags = IORING_SETUP_CQSIZE;
        params.cq_entries = kCompletionEntries;
        result = io_uring_queue_init_params(kSubmissionEntries, ring.get(), &params);
    }
    if (result < 0) {
        error = std::string("io_uring refused: ") + std::strerror(-result);
        return nullptr;
    }
    return std::unique_ptr<Uring>(new Uring(io, std::move(ring)));
}

Uring::Uring(boost::asio::io_context& io, std::unique_ptr<io_uring> ring)
    : m_Io(io), m_pRing(std::move(ring)), m_Ready(io, m_pRing->ring_fd) {
    Wait();
}

// The ring's descriptor is the ring's to close.
Uring::~Uring() {
    boost::system::error_code ignored;
    m_Ready.cancel(ignored);
    m_Ready.release();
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
// the socket takes at once) is dispatched right away.
void Uring::Submit() {
    m_bSubmitPosted = false;
    const int result = io_uring_submit(m_pRing.get());
    Reap(true);
    if (result < 0 && io_uring_sq_ready(m_pRing.get()) > 0 && !m_bSubmitPosted) {
        // The kernel is busy with completions not yet reaped: those are reaped now, the
        // submission is tried again next turn.
        m_bSubmitPosted = true;
        boost::asio::post(m_Io, [this] { Submit(); });
    }
}

// The ring's descriptor is readable while completions wait in the ring. Each wait asks the
// reactor afresh (Asio re-arms a wait with epoll_ctl), so it is armed after reaping: a
// completion posted in between makes the new wait ready at once, and none is missed. (An
// eventfd would need reading on every wake-up, twice with Asio's speculative read.)
void Uring::Wait() {
    m_Ready.async_wait(boost::asio::posix::descriptor_base::wait_read,
                       [this](boost::system::error_code ec) {
                           if (ec) {
                               return;
                           }
                           Reap(true);
                           Wait();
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
