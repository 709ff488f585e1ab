#pragma once

#include <chrono>
#include <string>

#include "app/autoplay/AutoplayOptions.h"

namespace platform {
class HeadlessDriver;
}

// Takes the user's way into an online match the way a person would: the menu's online button,
// the lobby's find or create page (typing the room's name into its field), the room's button,
// and in the waiting room the start button once the expected number of people is in (only the
// creator starts; the others wait for it). It never calls the lobby's controllers directly.
//
// Each call of Step looks at the screen once and makes at most one tap or one typed name.
class OnlinePilot {
public:
    enum class E_STATE {
        MENU,          // on the way to the lobby
        LOBBY,         // connecting, then choosing the room
        ENTERING,      // the lobby asked for the room; waiting for the answer
        WAITING_ROOM,  // in the room, waiting for the people (and for the start)
        STARTED,       // the match is on its way
        FAILED,        // Failure() says why
    };

    // How long a joiner looks for the room in the lobby's list before it gives up.
    static constexpr std::chrono::seconds ROOM_SEARCH_TIME{5};

    OnlinePilot(platform::HeadlessDriver& driver, OnlineAutoplayOptions options)
        : m_driver(driver), m_Options(std::move(options)) {}

    void Step();
    E_STATE State() const { return m_eState; }
    const std::string& Failure() const { return m_strFailure; }
    // A line for the run's output each time the state moves on ("" when it did not).
    std::string TakeProgress();

private:
    void StepLobby();
    void StepWaitingRoom();
    bool TapIfActive(const char* path);
    void TypeInto(const char* path, const std::string& text);
    void Fail(std::string reason);
    void MoveTo(E_STATE state, std::string progress);
    // The connection of this visit ended (refused, lost or never made).
    bool ConnectionEnded() const;
    bool DialogShows(const char* text) const;
    bool EveryoneIsIn() const;

    platform::HeadlessDriver& m_driver;
    OnlineAutoplayOptions m_Options;
    E_STATE m_eState = E_STATE::MENU;
    std::string m_strFailure;
    std::string m_strProgress;
    bool m_bConnected = false;  // the lobby has been reached
    bool m_bManagerSeen = false;
    bool m_bPageOpened = false;  // find or create page shown
    bool m_bNameTyped = false;
    bool m_bSearchSent = false;  // find or create button tapped
    std::chrono::steady_clock::time_point m_SearchStart;
    int m_nPeopleSeen = 0;
};
