#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace roomserver {

// The server's log: lines are escaped and queued, and one thread of its own writes them out
// (through platform::Log, so to stderr and any sinks). Writing can block for ever (a stderr
// pipe nobody drains), so the serving threads only ever queue: when the queue is full the line
// is dropped and counted, never waited for.
class ServerLog {
public:
    static constexpr std::size_t DEFAULT_CAPACITY = 8192;
    static constexpr std::size_t MAX_LINE_BYTES = 1024;

    explicit ServerLog(std::size_t capacity = DEFAULT_CAPACITY);
    // Writes what is queued, for at most a moment, then stops the writer.
    ~ServerLog();
    ServerLog(const ServerLog&) = delete;
    ServerLog& operator=(const ServerLog&) = delete;

    void Info(std::string_view line);
    void Error(std::string_view line);

    uint64_t Dropped() const { return m_nDropped.load(); }
    // Waits until the writer has written everything queued so far, up to the limit.
    bool Flush(std::chrono::milliseconds limit);

private:
    struct Line {
        bool m_bError = false;
        std::string m_strText;
    };
    // Shared with the writer, which may outlive the log when it is stuck in a write.
    struct State {
        std::mutex m_Mutex;
        std::condition_variable m_Wake;
        std::condition_variable m_Drained;
        std::deque<Line> m_Queue;
        uint64_t m_nWritten = 0;
        uint64_t m_nQueued = 0;
        bool m_bStop = false;
    };

    void Push(bool error, std::string_view line);
    static void Run(const std::shared_ptr<State>& state);

    const std::size_t m_nCapacity;
    std::shared_ptr<State> m_pState;
    std::atomic<uint64_t> m_nDropped{0};
    std::thread m_Writer;
};

}  // namespace roomserver
