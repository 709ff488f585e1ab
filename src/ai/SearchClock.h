#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "platform/core/Log.h"

// The safety net of a search: true once the cap is passed, with one line in the log.
class SearchClock {
public:
    explicit SearchClock(double capSeconds)
        : m_Start(std::chrono::steady_clock::now()), m_CapSeconds(capSeconds) {}

    // Off for headless runs: nobody waits at their tables, and a seeded run must make the same
    // decisions however loaded the machine is (the budget's counts still bound every search).
    static void SetCapEnabled(bool bEnabled) {
        s_bCapEnabled.store(bEnabled, std::memory_order_relaxed);
    }
    static bool CapEnabled() { return s_bCapEnabled.load(std::memory_order_relaxed); }

    bool Expired(const char* what) {
        if (m_bExpired) {
            return true;
        }
        if (!CapEnabled()) {
            return false;
        }
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
        if (elapsed > m_CapSeconds) {
            m_bExpired = true;
            platform::Log::Info(std::string("探索: 時間の上限で打ち切り ") + what);
        }
        return m_bExpired;
    }

private:
    std::chrono::steady_clock::time_point m_Start;
    double m_CapSeconds;
    bool m_bExpired = false;
    static inline std::atomic<bool> s_bCapEnabled{true};
};

// The cap off for the guard's lifetime, as a headless run has it: that run is its seed's record,
// and a machine that happens to be slow or busy must not stop a search early.
class SearchCapOff {
public:
    SearchCapOff() : m_bWas(SearchClock::CapEnabled()) { SearchClock::SetCapEnabled(false); }
    ~SearchCapOff() { SearchClock::SetCapEnabled(m_bWas); }
    SearchCapOff(const SearchCapOff&) = delete;
    SearchCapOff& operator=(const SearchCapOff&) = delete;

private:
    bool m_bWas;
};
