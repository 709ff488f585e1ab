/*
 * Takes one device from the menu into a named online room and on to the start of the match, by
 * tapping and typing as a user would. The caller runs a frame, calls Step, then reads TakeProgress
 * and State, until the state is STARTED or FAILED. Step goes by the active scene and the state:
 * MENU leads to LOBBY, then ENTERING, WAITING_ROOM and STARTED. What is not ready yet is tried
 * again at a later Step, and the member flags remember which lobby steps are done.
 */
#include "app/autoplay/OnlinePilot.h"

#include "online/MatchMake.h"
#include "online/NetworkManager.h"
#include "phases/OL_GameController.h"
#include "phases/OL_Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/engine/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "screens/MatchingControl.h"
#include "screens/OnlineStartControl.h"
#include "screens/Screens.h"

namespace {

constexpr const char* DIALOG_TEXT = "Canvas/UI_OK_Button/SafeArea/Panel/Text";

std::string FirstRoomButton() {
    return std::string(Screens::PATH_MATCHING_ROOM) + "0";
}

}  // namespace

// The swap empties the stored message, so each one is handed out once.
std::string OnlinePilot::TakeProgress() {
    std::string progress;
    progress.swap(m_strProgress);
    return progress;
}

// There is room for one message: an empty progress also wipes one that was not taken yet, so the
// caller should take it after each Step.
void OnlinePilot::MoveTo(E_STATE state, std::string progress) {
    m_eState = state;
    m_strProgress = std::move(progress);
}

void OnlinePilot::Fail(std::string reason) {
    m_strFailure = std::move(reason);
    m_eState = E_STATE::FAILED;
}

// False means that nothing was tapped; callers then leave their flag or state as it is and try
// again at the next Step.
bool OnlinePilot::TapIfActive(const char* path) {
    return m_driver.IsActive(path) && m_driver.Tap(path);
}

void OnlinePilot::TypeInto(const char* path, const std::string& text) {
    auto* field = m_driver.GetComponent<platform::InputField>(path);
    if (field == nullptr || !m_driver.Tap(path)) {
        return;
    }
    // What the field kept from the last visit goes first, as a user would clear it.
    field->SetText("");
    // The tap above gave the field the focus that typing needs. The frame after Enter lets the
    // field take in the keys before its text is compared.
    m_driver.Type(text);
    m_driver.PressKey(platform::Key::Enter);
    m_driver.StepFrames(1);
    // Only an exact match counts. A field that drops or cuts characters would otherwise create or
    // search for a room of another name.
    m_bNameTyped = field->text() == text;
    if (!m_bNameTyped) {
        Fail("the lobby's name field does not take \"" + text + "\"");
    }
}

bool OnlinePilot::ConnectionEnded() const {
    const NetworkManager* manager = NetworkManager::instance();
    // Before the first manager has been seen, having none just means that the connection has not
    // begun. Once one was seen, a missing manager counts as an ended connection, like a reported
    // disconnect.
    return m_bManagerSeen && (manager == nullptr || manager->calledOnDisconnected);
}

bool OnlinePilot::DialogShows(const char* text) const {
    if (!m_driver.IsActive(Screens::PATH_MATCHING_DIALOG)) {
        return false;
    }
    const auto* label = m_driver.GetComponent<platform::Text>(DIALOG_TEXT);
    return label != nullptr && label->text() == text;
}

void OnlinePilot::Step() {
    const std::string& scene = m_driver.engine().activeSceneName();
    // Noted in every state, ahead of the switch, because ConnectionEnded depends on it.
    if (NetworkManager::instance() != nullptr) {
        m_bManagerSeen = true;
    }
    switch (m_eState) {
        case E_STATE::MENU:
            // A run's first match starts from Menu and a later one may start from Result, which
            // takes one tap more. Any other scene is waited out.
            if (scene == "Matching") {
                MoveTo(E_STATE::LOBBY, "");
            } else if (scene == "Menu") {
                TapIfActive(Screens::PATH_MENU_ONLINE_GAME);
            } else if (scene == "Result") {
                TapIfActive(Screens::PATH_RESULT_MENU);
            }
            return;
        case E_STATE::LOBBY:
        case E_STATE::ENTERING:
            StepLobby();
            return;
        case E_STATE::WAITING_ROOM:
            StepWaitingRoom();
            return;
        case E_STATE::STARTED:
        case E_STATE::FAILED:
            return;
    }
}

void OnlinePilot::StepLobby() {
    if (ConnectionEnded()) {
        Fail(m_bConnected ? "the connection to the room server at " + m_Options.Server() +
                                " ended in the lobby"
                          : "cannot reach the room server at " + m_Options.Server());
        return;
    }
    // The control goes away with the lobby scene. That is success if a room was being entered and
    // OnlineStart is now active; otherwise the scene change is still awaited.
    const auto* control = m_driver.GetComponent<MatchingControl>("Canvas");
    if (control == nullptr) {
        if (m_driver.engine().activeSceneName() == "OnlineStart" && m_eState == E_STATE::ENTERING) {
            MoveTo(E_STATE::WAITING_ROOM, "online: in room " + m_Options.m_strRoom);
        }
        return;
    }
    if (!m_bConnected) {
        // No button is touched until the matchmaker accepts calls. The flag set below also decides
        // whether a later disconnect is reported as an unreachable server or as a connection lost
        // in the lobby.
        if (control->matchMake == nullptr || !control->matchMake->IsAvailableCall()) {
            return;
        }
        m_bConnected = true;
        m_strProgress = "online: connected to " + m_Options.Server();
        return;
    }
    // Both refusals are looked for before the ENTERING return below, since they show up while the
    // pilot waits to be let in.
    if (DialogShows(MatchingControl::TEXT_CREATE_FAILED)) {
        Fail("the room server refused to create the room \"" + m_Options.m_strRoom + "\"");
        return;
    }
    if (DialogShows(MatchingControl::TEXT_JOIN_FAILED)) {
        Fail("the room \"" + m_Options.m_strRoom + "\" refused the join");
        return;
    }
    if (m_eState == E_STATE::ENTERING) {
        return;
    }
    const char* topButton =
        m_Options.m_bCreate ? Screens::PATH_MATCHING_CREATE : Screens::PATH_MATCHING_FIND;
    const char* input = m_Options.m_bCreate ? Screens::PATH_MATCHING_CREATE_INPUT
                                            : Screens::PATH_MATCHING_FIND_INPUT;
    const char* button = m_Options.m_bCreate ? Screens::PATH_MATCHING_CREATE_BUTTON
                                             : Screens::PATH_MATCHING_FIND_BUTTON;
    // From here each Step does at most one thing: open the page, type the name, press the button,
    // then pick the room. Frames pass between Steps, so the screen can react.
    if (!m_bPageOpened) {
        m_bPageOpened = TapIfActive(topButton);
        return;
    }
    if (!m_bNameTyped) {
        if (m_driver.IsActive(input)) {
            TypeInto(input, m_Options.m_strRoom);
        }
        return;
    }
    if (!m_bSearchSent) {
        if (TapIfActive(button)) {
            m_bSearchSent = true;
            m_SearchStart = std::chrono::steady_clock::now();
            // Creating leads straight into the room. A join remains in LOBBY until the searched
            // room is listed and tapped.
            if (m_Options.m_bCreate) {
                MoveTo(E_STATE::ENTERING, "");
            }
        }
        return;
    }
    // The join page lists the searched room alone, once the lobby's list has it.
    const std::string room = FirstRoomButton();
    if (m_driver.IsActive(room)) {
        if (m_driver.Tap(room)) {
            MoveTo(E_STATE::ENTERING, "");
        }
        return;
    }
    // Measured on the wall clock from the tap on the search button, so the room may still be
    // created by another device during this time.
    if (std::chrono::steady_clock::now() - m_SearchStart > ROOM_SEARCH_TIME) {
        Fail("no room named \"" + m_Options.m_strRoom + "\" on the room server at " +
             m_Options.Server());
    }
}

bool OnlinePilot::EveryoneIsIn() const {
    // Each member's online player has reached the match controller here and waits: a start
    // asked for before then would leave the late one out of the seats.
    const auto* control = m_driver.GetComponent<OnlineStartControl>("Canvas");
    // All conditions must hold together: with m_nPlayers at 3, two players who are both at Wait
    // are not enough.
    const OL_GameController* olgc = control != nullptr ? control->m_OLGC : nullptr;
    return olgc != nullptr && olgc->GetMyOL_Player() != nullptr &&
           static_cast<int>(olgc->GetPlayersListInOnlineStart().size()) >= m_Options.m_nPlayers &&
           olgc->IsAllAt(OL_Player::E_PHASE::Wait);
}

void OnlinePilot::StepWaitingRoom() {
    const std::string& scene = m_driver.engine().activeSceneName();
    // Looked at before the connection, so that a table already reached counts as started whatever
    // the connection reports.
    if (scene != "OnlineStart") {
        // The waiting room hands over to the table.
        if (scene == "Main") {
            MoveTo(E_STATE::STARTED, "online: the match starts");
        } else {
            Fail("the waiting room was left for \"" + scene + "\" before the match");
        }
        return;
    }
    if (ConnectionEnded()) {
        Fail("the connection to the room server at " + m_Options.Server() +
             " ended in the waiting room");
        return;
    }
    const NetworkManager* manager = NetworkManager::instance();
    const platform::room::RoomState* room =
        manager != nullptr ? manager->Client().CurrentRoom() : nullptr;
    const int people = room != nullptr ? static_cast<int>(room->m_Players.size()) : 0;
    // Reported on a change of the count only, or the same line would be printed at every frame.
    // Having no room counts as 0 people.
    if (people != m_nPeopleSeen) {
        m_nPeopleSeen = people;
        m_strProgress = "online: " + std::to_string(people) + " of " +
                        std::to_string(m_Options.m_nPlayers) + " in the room";
    }
    // Only the device that created the room asks for the start; the others wait for the scene to
    // change. The tap is repeated at each Step while the button is active and the scene stays.
    if (m_Options.m_bCreate && people >= m_Options.m_nPlayers && EveryoneIsIn()) {
        TapIfActive(Screens::PATH_ONLINE_START_START);
    }
}
