/*
 * Keeps the values that different scenes read and write through one shared object, and turns its
 * enums into text. AddChatData takes the sender's name from m_listOnlinePlayerName, so that list
 * has to be filled before lines arrive, and ResetOnlineParameter empties it again. The NameOf
 * functions give the texts that NetworkManager sends to analytics.
 */
#include "match/VariableManager.h"

#include "framework/text/ConstColor.h"
#include "framework/utility/StringUtility.h"

// Built on the first call and shared by all callers. C++ guards the construction against threads,
// but the members have no lock.
VariableManager& VariableManager::instance() {
    static VariableManager manager;
    return manager;
}

// NUM means that no end is recorded, so IsDisconnect() is false afterwards. The chat lines stay
// until ClearChatString.
void VariableManager::ResetOnlineParameter() {
    m_eDisconnectStatus = E_DISCONNECT_STATUS::NUM;
    bOnlineResult = false;
    m_listOnlinePlayerName.clear();
}

void VariableManager::AddChatData(Seat eSender, const std::string& strMessage) {
    std::string strName;
    // The first entry for the seat wins. Without one the name stays empty and the line begins with
    // "[]".
    for (const PlayerName& entry : m_listOnlinePlayerName) {
        if (entry.m_ePlayer == eSender) {
            // Names and messages come from other devices: no tag of theirs may apply.
            strName = StringUtility::EscapeTags(entry.m_strName);
            // Colouring comes after escaping, or the colour tag itself would be escaped.
            if (entry.m_bMine) {
                strName = StringUtility::ModifyColor(
                    strName, ConstColor::Get(ConstColor::E_COLOR::RESULT_MY_COLOR));
            }
            break;
        }
    }
    m_ChatData.push_back("[" + strName + "]\n" + StringUtility::EscapeTags(strMessage));
    // The oldest line is at the front: a 51st line pushes out the first.
    while (static_cast<int>(m_ChatData.size()) > MAX_CHAT_DATA) {
        m_ChatData.erase(m_ChatData.begin());
    }
}

std::string NameOf(VariableManager::E_DISCONNECT_STATUS value) {
    using E = VariableManager::E_DISCONNECT_STATUS;
    switch (value) {
        case E::CLIENT_DISCONNECT:
            return "CLIENT_DISCONNECT";
        case E::HOST_PAUSE_AND_DIE:
            return "HOST_PAUSE_AND_DIE";
        case E::CLIENT_PAUSE_AND_DIE:
            return "CLIENT_PAUSE_AND_DIE";
        case E::HOST_NOT_NETWORK:
            return "HOST_NOT_NETWORK";
        case E::CLIENT_NOT_NETWORK:
            return "CLIENT_NOT_NETWORK";
        case E::END_ONLY_ONE:
            return "END_ONLY_ONE";
        case E::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(value));
}

std::string NameOf(VariableManager::E_TUTORIAL_MODE value) {
    using E = VariableManager::E_TUTORIAL_MODE;
    // FIRST and LAST share values with SUMMARY and SPECIAL_JOKER and print as those.
    switch (value) {
        case E::SUMMARY:
            return "SUMMARY";
        case E::CARD_STRENGTH:
            return "CARD_STRENGTH";
        case E::DECLARE:
            return "DECLARE";
        case E::ADJUTANT:
            return "ADJUTANT";
        case E::SELECT_CARD:
            return "SELECT_CARD";
        case E::TEST_PLAY:
            return "TEST_PLAY";
        case E::SPECIAL_SAME2:
            return "SPECIAL_SAME2";
        case E::SPECIAL_JOKER:
            return "SPECIAL_JOKER";
        case E::NUM:
            return "NUM";
    }
    // Reached by a number without an enumerator: 9 gives "9".
    return std::to_string(static_cast<int32_t>(value));
}

std::string NameOf(VariableManager::E_GAME_SPEED value) {
    using E = VariableManager::E_GAME_SPEED;
    switch (value) {
        case E::Normal:
            return "Normal";
        case E::Fast:
            return "Fast";
        case E::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(value));
}
