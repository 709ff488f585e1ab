#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "match/ResultData.h"
#include "rules/Seat.h"

// The values that outlive a scene change but not the program run: the last result, the menu
// panel, the game speed and match counter of the current series, the end of the last online
// connection, the online players' names, the tutorial course and the room's chat lines.
// Nothing here is saved.
//
// For now the one instance is a process-wide object behind instance(); when the scene-surviving
// manager base exists the class derives from it and instance() forwards to it.
class VariableManager {
public:
    static constexpr int MAX_CHAT_DATA = 50;

    enum class E_DISCONNECT_STATUS : int32_t {
        CLIENT_DISCONNECT = 0,
        HOST_PAUSE_AND_DIE = 1,
        CLIENT_PAUSE_AND_DIE = 2,
        HOST_NOT_NETWORK = 3,
        CLIENT_NOT_NETWORK = 4,
        END_ONLY_ONE = 5,
        NUM = 6,
    };

    enum class E_TUTORIAL_MODE : int32_t {
        SUMMARY = 0,
        CARD_STRENGTH = 1,
        DECLARE = 2,
        ADJUTANT = 3,
        SELECT_CARD = 4,
        TEST_PLAY = 5,
        SPECIAL_SAME2 = 6,
        SPECIAL_JOKER = 7,
        NUM = 8,
        FIRST = SUMMARY,
        LAST = SPECIAL_JOKER,
    };

    // The animation speed of the matches; the user record stores the same values.
    enum class E_GAME_SPEED : int32_t {
        Normal = 0,
        Fast = 1,
        NUM = 2,
    };

    struct PlayerName {
        Seat m_ePlayer = Seat::NUM;
        std::string m_strName;
        bool m_bMine = false;
    };

    static VariableManager& instance();

    bool IsDisconnect() const { return m_eDisconnectStatus != E_DISCONNECT_STATUS::NUM; }
    void ResetOnlineParameter();
    bool IsTutorialMode() const { return m_eTutorialMode != E_TUTORIAL_MODE::NUM; }
    void ClearTutorialMode() { m_eTutorialMode = E_TUTORIAL_MODE::NUM; }

    // One chat line "[name]\n" + message from the sender's seat; the own name is coloured.
    // Only the newest MAX_CHAT_DATA lines are kept.
    void AddChatData(Seat eSender, const std::string& strMessage);
    // The lines themselves, oldest first.
    std::vector<std::string>& GetChatData() { return m_ChatData; }
    const std::vector<std::string>& GetChatData() const { return m_ChatData; }
    void ClearChatString() { m_ChatData.clear(); }

    ResultData resultData;
    bool m_bMainMenu = true;
    E_GAME_SPEED gameSpeed = E_GAME_SPEED::NUM;
    int m_nCountPerGame = 0;
    E_DISCONNECT_STATUS m_eDisconnectStatus = E_DISCONNECT_STATUS::NUM;
    bool bOnlineResult = false;
    std::vector<PlayerName> m_listOnlinePlayerName;
    E_TUTORIAL_MODE m_eTutorialMode = E_TUTORIAL_MODE::NUM;

private:
    std::vector<std::string> m_ChatData;
};

std::string NameOf(VariableManager::E_DISCONNECT_STATUS value);
std::string NameOf(VariableManager::E_TUTORIAL_MODE value);
std::string NameOf(VariableManager::E_GAME_SPEED value);
