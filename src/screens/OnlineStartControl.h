#pragma once

#include <string>
#include <vector>

#include "online/RuleSetting.h"
#include "screens/SceneControl.h"

class OL_GameController;
class UI_MatchPlayers;

// The waiting room: who is in the room, the room's rules, the start button (any human may
// start once two are in; five start by themselves) and the way back to the lobby.
class OnlineStartControl : public SceneControl {
public:
    static constexpr float AUTO_START_5PLAYER = 3.0f;
    static constexpr int32_t MIN_START_PLAYERS = 2;
    static constexpr int32_t MAX_PLAYERS = 5;
    // The room's match controller, made with this scene (it outlives it).
    OL_GameController* m_OLGC = nullptr;
    UI_MatchPlayers* m_UI_MatchPlayers = nullptr;
    bool m_bReturn = false;
    bool m_bStart = false;
    float m_fIn5PlayerWait = 0.0f;

    void ClickStart();
    void ClickReturn();
    bool IsEnableStart() const;

    // The rules as the room's rule setting gives them, one line each.
    static std::string MakeRuleText(const RuleSetting& rules);

protected:
    void Start() override;
    void Update() override;

private:
    // What the room's match controller knows: its online players, its phase, its rules.
    std::vector<std::string> OnlinePlayerNames() const;
    bool IsEntryOpen() const;
    RuleSetting RoomRules() const;
    void SendStartRequest();

    void UpdateRows(const std::vector<std::string>& names);
};
