#pragma once

#include <chrono>
#include <string>

#include "platform/core/Log.h"

// The safety net of a search: true once the cap is passed, with one line in the log.
class SearchClock {
public:
    explicit SearchClock(double capSeconds)
        : m_Start(std::chrono::steady_clock::now()), m_CapSeconds(capSeconds) {}

    bool Expired(const char* what) {
        if (m_bExpired) {
            return true;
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
};
