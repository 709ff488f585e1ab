/*
 * Moves the online-play state between memory and the key-value store behind SaveUtility. Load
 * fills the fields and lowers the change flag, the setters touch memory only and raise it, and
 * Save writes all four fields together when the flag is up or the caller forces it. A setter's
 * value is therefore lost unless a Save follows.
 */
#include "save/SD_Online.h"

#include "save/SaveUtility.h"

std::string SD_Online::Key(E_KEY eKey) {
    // The enumerator's name becomes part of the stored key, so changing a string in NameOf makes
    // Load miss the old value and use its default.
    return SaveUtility::MakeKey(KEY_PREFIX, NameOf(eKey));
}

void SD_Online::Load() {
    m_bOnline = SaveUtility::GetBool(Key(E_KEY::ONLINE), false);
    // Stored by number and taken as stored: nothing validates it.
    m_eOnlinePhase = static_cast<Defines::Online::E_ONLINE_PHASE>(SaveUtility::GetInt(
        Key(E_KEY::ONLINE_PHASE), static_cast<int32_t>(Defines::Online::E_ONLINE_PHASE::NUM)));
    m_strFindRoomName = SaveUtility::GetString(Key(E_KEY::FIND_ROOM_NAME), "");
    m_strCreateRoomName = SaveUtility::GetString(Key(E_KEY::CREATE_ROOM_NAME), cstrDefaultRoomName);
    m_bChanged = false;
}

void SD_Online::Save(bool force) {
    if (!force && !m_bChanged) {
        return;
    }
    SaveUtility::Batch batch;
    SaveUtility::SetBool(Key(E_KEY::ONLINE), m_bOnline);
    // Stored as a number: renumbering the phases would change what existing saves mean.
    SaveUtility::SetInt(Key(E_KEY::ONLINE_PHASE), static_cast<int32_t>(m_eOnlinePhase));
    SaveUtility::SetString(Key(E_KEY::FIND_ROOM_NAME), m_strFindRoomName);
    SaveUtility::SetString(Key(E_KEY::CREATE_ROOM_NAME), m_strCreateRoomName);
    // Still changed when the writes did not reach the disk: the next save writes them again.
    if (batch.Commit()) {
        m_bChanged = false;
    }
}

void SD_Online::SetONLINE(bool value) {
    m_bOnline = value;
    // Raised even when the value is the same, so the next Save writes.
    m_bChanged = true;
}

void SD_Online::SetONLINE_PHASE(Defines::Online::E_ONLINE_PHASE value) {
    m_eOnlinePhase = value;
    m_bChanged = true;
}

void SD_Online::SetFIND_ROOM_NAME(const std::string& value) {
    m_strFindRoomName = value;
    m_bChanged = true;
}

void SD_Online::SetCREATE_ROOM_NAME(const std::string& value) {
    m_strCreateRoomName = value;
    m_bChanged = true;
}

std::string NameOf(SD_Online::E_KEY value) {
    switch (value) {
        case SD_Online::E_KEY::ONLINE:
            return "ONLINE";
        case SD_Online::E_KEY::ONLINE_PHASE:
            return "ONLINE_PHASE";
        case SD_Online::E_KEY::FIND_ROOM_NAME:
            return "FIND_ROOM_NAME";
        case SD_Online::E_KEY::CREATE_ROOM_NAME:
            return "CREATE_ROOM_NAME";
        case SD_Online::E_KEY::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(value));
}
