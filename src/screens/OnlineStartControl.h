#pragma once

#include <string>
#include <vector>

#include "online/RuleSetting.h"
#include "screens/SceneControl.h"

class OL_GameController;
class OL_Player;
class UI_MatchPlayers;
namespace platform::room {
class RoomClient;
}

// The waiting room: who is in the room, the room's rules, the start button (any human may
// start once two are in; five start by themselves) and the way back to the lobby.
class OnlineStartControl : public SceneControl {
public:
    static constexpr float AUTO_START_5PLAYER = 3.0f;
    static constexpr int32_t MIN_START_PLAYERS = 2;
    static constexpr int32_t MAX_PLAYERS = 5;
    static constexpr const char* OnlinePlayerTemplate = "Online/OnlinePlayer";

    UI_MatchPlayers* m_UI_MatchPlayers = nullptr;
    bool m_bReturn = false;
    bool m_bStart = false;
    float m_fIn5PlayerWait = 0.0f;

    void ClickStart();
    void ClickReturn();
    bool IsEnableStart() const;
    // The room's match controller that this scene built (none before, or once the connection
    // has ended).
    static OL_GameController* MatchController();

    // The rules as the room's rule setting gives them, one line each.
    static std::string MakeRuleText(const RuleSetting& rules);

protected:
    void Start() override;
    void Update() override;

private:
    // What the room's match controller knows. While this scene holds no controller they read
    // the room itself: its players in actor order, entry open while the room is open, the
    // rules from its "OLGC_RS" property; a start request only goes to the log.
    std::vector<std::string> OnlinePlayerNames() const;
    bool IsEntryOpen() const;
    RuleSetting RoomRules() const;
    void SendStartRequest();
    // The room's match controller with its four synchronisers, and this device's online player.
    void BuildMatchController(platform::room::RoomClient& client);
    static OL_Player* MyOnlinePlayer();

    void UpdateRows(const std::vector<std::string>& names);
};
