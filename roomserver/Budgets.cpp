#include "Budgets.h"

#include <algorithm>

namespace roomserver {

namespace {

// Coalesces beats: a shared counter written by every frame would bounce between the cores.
constexpr auto kBeatResolution = std::chrono::milliseconds(1);
// A stall's credit lapses once the stall lies this long, at least, behind.
constexpr auto kCreditLapse = std::chrono::seconds(1);
// Nothing new is taken on beyond this share of the budget, so that what runs keeps room.
constexpr double kTightShare = 0.8;

}  // namespace

void StallWatch::Beat(Clock::time_point now) {
    const Clock::rep t = now.time_since_epoch().count();
    Clock::rep last = m_nLastBeat.load(std::memory_order_relaxed);
    while (t - last > Clock::duration(kBeatResolution).count()) {
        // The stall is on record before the beat that ends it: a frame charged on another
        // thread right after that beat already gets its credit.
        if (last != 0 && Clock::duration(t - last) > m_Threshold) {
            m_nStallStart.store(last);
            m_nStallEnd.store(t);
        }
        if (m_nLastBeat.compare_exchange_weak(last, t)) {
            return;
        }
    }
}

Clock::duration StallWatch::StalledWithin(Clock::time_point from, Clock::time_point to) const {
    const auto start = std::max(from, At(m_nStallStart));
    const auto end = std::min(to, At(m_nStallEnd));
    return end > start ? end - start : Clock::duration::zero();
}

bool TokenBucket::Take(double cost, double rate, double burst, Clock::time_point now,
                       const StallWatch& stalls) {
    const double elapsed = std::chrono::duration<double>(now - m_LastRefill).count();
    const double stalled =
        std::chrono::duration<double>(stalls.StalledWithin(m_LastRefill, now)).count();
    m_LastRefill = std::max(m_LastRefill, now);
    const double cap = burst + stalled * rate;
    // Credit beyond the burst comes from a stall only; it is spent, or it lapses.
    const auto lapse = std::max<Clock::duration>(kCreditLapse, stalls.LastStallLength());
    if (m_fTokens > burst && now > stalls.LastStallEnd() + lapse) {
        m_fTokens = burst;
    }
    m_fTokens = std::min(std::max(m_fTokens, cap), m_fTokens + std::max(0.0, elapsed) * rate);
    if (m_fTokens < cost) {
        return false;
    }
    m_fTokens -= cost;
    return true;
}

std::size_t MemoryBudget::Used() const {
    return Clamp(m_nQueued.load() + m_nState.load() + m_nFixed.load());
}

bool MemoryBudget::Tight() const {
    return static_cast<double>(Used()) >= kTightShare * static_cast<double>(m_nLimit);
}

void MemoryBudget::Add(std::atomic<int64_t>& counter, std::ptrdiff_t bytes) {
    counter.fetch_add(bytes);
    if (bytes > 0) {
        const std::size_t used = Used();
        std::size_t peak = m_nPeak.load();
        while (used > peak && !m_nPeak.compare_exchange_weak(peak, used)) {
        }
    }
}

}  // namespace roomserver
