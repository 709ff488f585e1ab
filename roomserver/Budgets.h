#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace roomserver {

using Clock = std::chrono::steady_clock;

// Notices when the whole server stood still (stopped, swapped out, starved of CPU): the timer
// tick and every frame beat it, so a gap between beats much longer than the tick is a stall.
// Frames that arrived during a stall were only read after it; they must not be charged as if
// sent all at once.
class StallWatch {
public:
    explicit StallWatch(Clock::duration threshold) : m_Threshold(threshold) {}

    void Beat(Clock::time_point now);
    // How long the server stood still within (from, to].
    Clock::duration StalledWithin(Clock::time_point from, Clock::time_point to) const;
    // When the last stall ended (the epoch when there was none).
    Clock::time_point LastStallEnd() const { return At(m_nStallEnd); }
    Clock::duration LastStallLength() const {
        return Clock::duration(m_nStallEnd.load() - m_nStallStart.load());
    }

private:
    static Clock::time_point At(const std::atomic<Clock::rep>& t) {
        return Clock::time_point(Clock::duration(t.load()));
    }

    const Clock::duration m_Threshold;
    std::atomic<Clock::rep> m_nLastBeat{0};
    std::atomic<Clock::rep> m_nStallStart{0};
    std::atomic<Clock::rep> m_nStallEnd{0};
};

// A token bucket charged by cost, refilled by the time that passed. The time the server stood
// still is refilled beyond the burst, so what a client sent while the server was not reading is
// charged at the pace it was sent; that extra credit lapses soon after the stall.
class TokenBucket {
public:
    TokenBucket() = default;
    TokenBucket(double burst, Clock::time_point now) : m_fTokens(burst), m_LastRefill(now) {}

    bool Take(double cost, double rate, double burst, Clock::time_point now,
              const StallWatch& stalls);

private:
    double m_fTokens = 0;
    Clock::time_point m_LastRefill;
};

// What the server holds in memory that outside input can make grow: queued outgoing frames,
// stored room state and the fixed cost of connections and rooms. New connections, rooms and
// joins are refused before it reaches its limit; backlogs are shed when it does.
class MemoryBudget {
public:
    static constexpr std::size_t CONNECTION_BYTES = 48 * 1024;  // buffers, session, bookkeeping
    static constexpr std::size_t ROOM_BYTES = 4 * 1024;
    static constexpr std::size_t QUEUE_ENTRY_BYTES = 64;  // per queued frame, besides its bytes

    explicit MemoryBudget(std::size_t limitBytes) : m_nLimit(limitBytes) {}

    void AddQueued(std::ptrdiff_t bytes) { Add(m_nQueued, bytes); }
    void AddState(std::ptrdiff_t bytes) { Add(m_nState, bytes); }
    void AddFixed(std::ptrdiff_t bytes) { Add(m_nFixed, bytes); }

    std::size_t Used() const;
    std::size_t Peak() const { return m_nPeak.load(); }
    std::size_t Queued() const { return Clamp(m_nQueued.load()); }
    std::size_t Limit() const { return m_nLimit; }
    // Past the share at which nothing new is taken on.
    bool Tight() const;
    // Would adding this many bytes cross the limit?
    bool Exceeds(std::size_t more) const { return Used() + more > m_nLimit; }

private:
    void Add(std::atomic<int64_t>& counter, std::ptrdiff_t bytes);
    static std::size_t Clamp(int64_t v) { return v < 0 ? 0 : static_cast<std::size_t>(v); }

    const std::size_t m_nLimit;
    std::atomic<int64_t> m_nQueued{0};
    std::atomic<int64_t> m_nState{0};
    std::atomic<int64_t> m_nFixed{0};
    std::atomic<std::size_t> m_nPeak{0};
};

// The numbers a connection, a room or an object is known by. They count up and never wrap, so a
// number once handed out cannot come back while its first owner lives.
class IdCounter {
public:
    explicit IdCounter(int32_t last) : m_nLast(last) {}
    std::optional<int32_t> Next() {
        if (m_nNext > m_nLast) {
            return std::nullopt;
        }
        return m_nNext++;
    }
    bool Exhausted() const { return m_nNext > m_nLast; }

private:
    int32_t m_nLast;
    int64_t m_nNext = 1;
};

}  // namespace roomserver
