#pragma once

#include <array>
#include <string>

namespace platform {
class HeadlessDriver;
}

// Pictures of a table at six moments, taken once each through the installed screen capture
// while autoplay plays: the deal, the declaration picker, the adjutant picker, the card
// exchange, a trick in progress and the result banner. Files: <dir>/autoplay-<moment>.png.
class PhaseShots {
public:
    enum class E_SHOT : int {
        DEAL = 0,
        DECLARE = 1,
        ADJUTANT = 2,
        EXCHANGE = 3,
        TRICK = 4,
        RESULT = 5,
        NUM = 6,
    };

    explicit PhaseShots(std::string strDir) : m_strDir(std::move(strDir)) {}

    // Looks at the table after a frame and asks for the picture of a moment not taken yet.
    void Observe(platform::HeadlessDriver& driver);
    bool Complete() const;
    // A picture was asked for and waits for the next drawn frame (run one before any tap, so
    // that the picture shows the table as it stands, not a pressed button).
    bool Pending() const { return m_bPending; }
    int Saved() const;
    // The file of a moment.
    std::string PathOf(E_SHOT eShot) const;
    static const char* NameOfShot(E_SHOT eShot);

private:
    void Take(E_SHOT eShot);

    std::string m_strDir;
    std::array<bool, static_cast<int>(E_SHOT::NUM)> m_bAsked{};
    std::array<bool, static_cast<int>(E_SHOT::NUM)> m_bSaved{};
    bool m_bPending = false;  // one capture at a time: it is taken at the next drawn frame
};
