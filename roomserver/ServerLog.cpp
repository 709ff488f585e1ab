/*
 * Hands log lines from the calling threads to one writer thread through a mutex-guarded queue.
 * Push appends a line and wakes the writer, and Run writes lines in queue order. Running totals of
 * lines queued and written let Flush tell when its backlog is out.
 */
#include "ServerLog.h"

#include "TextRules.h"
#include "platform/core/Log.h"

namespace roomserver {

namespace {

constexpr auto kExitFlush = std::chrono::milliseconds(500);

}  // namespace

// m_Writer is the last member declared, so the state exists before the thread starts.
ServerLog::ServerLog(std::size_t capacity)
    : m_nCapacity(capacity),
      m_pState(std::make_shared<State>()),
      m_Writer([state = m_pState] { Run(state); }) {}

ServerLog::~ServerLog() {
    const bool drained = Flush(kExitFlush);
    {
        std::lock_guard lock(m_pState->m_Mutex);
        m_pState->m_bStop = true;
    }
    m_pState->m_Wake.notify_one();
    // A writer stuck in write(2) on a stream nobody reads would never return; it owns its state.
    if (drained) {
        m_Writer.join();
    } else {
        m_Writer.detach();
    }
}

void ServerLog::Info(std::string_view line) {
    Push(false, line);
}

void ServerLog::Error(std::string_view line) {
    Push(true, line);
}

void ServerLog::Push(bool error, std::string_view line) {
    // Cut before escaping, so the limit counts raw bytes: a 1500-byte line keeps its first 1024.
    std::string text = TextRules::EscapeForLog(line.substr(0, MAX_LINE_BYTES));
    if (line.size() > MAX_LINE_BYTES) {
        text += "...";
    }
    State& s = *m_pState;
    {
        std::lock_guard lock(s.m_Mutex);
        if (s.m_Queue.size() >= m_nCapacity) {
            ++m_nDropped;
            return;
        }
        s.m_Queue.push_back(Line{error, std::move(text)});
        ++s.m_nQueued;
    }
    s.m_Wake.notify_one();
}

bool ServerLog::Flush(std::chrono::milliseconds limit) {
    State& s = *m_pState;
    std::unique_lock lock(s.m_Mutex);
    // Lines queued after this point do not prolong the wait.
    const uint64_t target = s.m_nQueued;
    return s.m_Drained.wait_for(lock, limit, [&] { return s.m_nWritten >= target; });
}

void ServerLog::Run(const std::shared_ptr<State>& state) {
    State& s = *state;
    std::unique_lock lock(s.m_Mutex);
    while (true) {
        s.m_Wake.wait(lock, [&] { return s.m_bStop || !s.m_Queue.empty(); });
        // A stop request alone does not end the loop; lines still queued are written first.
        if (s.m_Queue.empty()) {
            return;
        }
        Line line = std::move(s.m_Queue.front());
        s.m_Queue.pop_front();
        lock.unlock();
        if (line.m_bError) {
            platform::Log::Error(line.m_strText);
        } else {
            platform::Log::Info(line.m_strText);
        }
        lock.lock();
        // Counted after the write, not at the pop, so Flush cannot succeed with a line still in
        // hand.
        ++s.m_nWritten;
        s.m_Drained.notify_all();
    }
}

}  // namespace roomserver
