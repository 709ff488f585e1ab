/*
 * Numbers the sounds from 0 without gaps, because the values index the managers' file tables and
 * the name tables. A new sound goes before NUM, which loops use as the count.
 */
#pragma once

#include <cstdint>
#include <string>

// The game's tunes and sound effects.
class SoundIDs {
public:
    enum class E_BGM : int32_t {
        INVALID = -1,
        // Equal to INVALID, so code cannot tell the two apart.
        DEFAULT = -1,  // no music
        THEME1 = 0,
        TOWN26 = 1,
        VILLAGE5 = 2,
        NUM = 3,
    };

    enum class E_SE2D : int32_t {
        INVALID = -1,
        DECIDE = 0,
        CANCEL = 1,
        SELECT = 2,
        ERROR = 3,
        TRICK_WIN = 4,
        ADJUTANT_APPEAR = 5,
        FORCE = 6,
        WIN = 7,
        LOSE = 8,
        CARD_HANDOUT = 9,
        CARD_TURN_OVER = 10,
        CARD_PUT = 11,
        CARD_PICK = 12,
        NUM = 13,
    };
};

std::string NameOf(SoundIDs::E_BGM e);
std::string NameOf(SoundIDs::E_SE2D e);
