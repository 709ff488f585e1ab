/*
 * Turns sound IDs into text for log lines and child node names. The value is used as an index, so
 * each table must follow its enum's order, NUM included.
 */
#include "framework/sound/SoundIDs.h"

#include <array>

std::string NameOf(SoundIDs::E_BGM e) {
    static const std::array<const char*, 4> names{"THEME1", "TOWN26", "VILLAGE5", "NUM"};
    const int v = static_cast<int>(e);
    if (v == -1) {
        return "INVALID";
    }
    // A value outside the table prints as its number, so 7 gives "7".
    return v >= 0 && v < static_cast<int>(names.size()) ? names[v] : std::to_string(v);
}

std::string NameOf(SoundIDs::E_SE2D e) {
    static const std::array<const char*, 14> names{
        "DECIDE",          "CANCEL",   "SELECT",    "ERROR", "TRICK_WIN",
        "ADJUTANT_APPEAR", "FORCE",    "WIN",       "LOSE",  "CARD_HANDOUT",
        "CARD_TURN_OVER",  "CARD_PUT", "CARD_PICK", "NUM"};
    const int v = static_cast<int>(e);
    if (v == -1) {
        return "INVALID";
    }
    return v >= 0 && v < static_cast<int>(names.size()) ? names[v] : std::to_string(v);
}
