/*
 * Turns a record id into text for child object names and log lines; a value outside the enum comes
 * back as its decimal number, so 7 gives "7".
 */
#include "save/SaveData.h"

std::string NameOf(SaveData::E_ID value) {
    switch (value) {
        case SaveData::E_ID::INVALID:
            return "INVALID";
        case SaveData::E_ID::USER:
            return "USER";
        case SaveData::E_ID::GAME_LOG:
            return "GAME_LOG";
        case SaveData::E_ID::ONLINE:
            return "ONLINE";
        case SaveData::E_ID::TUTORIAL:
            return "TUTORIAL";
        case SaveData::E_ID::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(value));
}
