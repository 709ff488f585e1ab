#pragma once

#include <cstdint>
#include <string>

#include "framework/text/Defines.h"
#include "save/SaveData.h"

// Whether the user is in online play and how far the online game got (so that play cut off by
// quitting is noticed at the next launch), and the room names last used in the lobby.
// Setters store their value unchecked; a direct write of a field must set m_bChanged too.
class SD_Online : public SaveData {
public:
    enum class E_KEY : int32_t {
        ONLINE = 0,
        ONLINE_PHASE = 1,
        FIND_ROOM_NAME = 2,
        CREATE_ROOM_NAME = 3,
        NUM = 4,
    };

    static constexpr const char* KEY_PREFIX = "SD_Online";
    static constexpr const char* cstrDefaultRoomName = "デフォルト";

    static std::string Key(E_KEY eKey);

    void Load() override;
    void Save(bool force) override;

    bool ONLINE() const { return m_bOnline; }
    void SetONLINE(bool value);
    Defines::Online::E_ONLINE_PHASE ONLINE_PHASE() const { return m_eOnlinePhase; }
    void SetONLINE_PHASE(Defines::Online::E_ONLINE_PHASE value);
    const std::string& FIND_ROOM_NAME() const { return m_strFindRoomName; }
    void SetFIND_ROOM_NAME(const std::string& value);
    const std::string& CREATE_ROOM_NAME() const { return m_strCreateRoomName; }
    void SetCREATE_ROOM_NAME(const std::string& value);

    bool m_bOnline = false;
    Defines::Online::E_ONLINE_PHASE m_eOnlinePhase = Defines::Online::E_ONLINE_PHASE::NUM;
    std::string m_strFindRoomName;
    std::string m_strCreateRoomName = cstrDefaultRoomName;
    bool m_bChanged = false;
};

std::string NameOf(SD_Online::E_KEY value);
