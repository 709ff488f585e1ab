#pragma once

#include <cstdint>
#include <string>

// The fixed texts that several parts of the game show. Entries may hold colour tags and "%s"
// placeholders filled in order by the string utility.
class ConstString {
public:
    enum class E_STRING : int32_t {
        INVALID = -1,
        APPLICATION_VERSION = 0,
        MARK_SPADE = 1,
        MARK_HEART = 2,
        MARK_DIAMOND = 3,
        MARK_CLUB = 4,
        NAPOLEON = 5,
        ADJUTANT = 6,
        NAPOLEON_AND_ADJUTANT = 7,
        ALLIED_FORCES = 8,
        CALL_DECLARE = 9,
        CALL_PASS = 10,
        NUMBER_OF_CARD = 11,
        JOKER = 12,
        ADJUTANT_CARD_WINDOW_TITLE = 13,
        DECIDE_ADJUTANT_CARD_BUTTON = 14,
        DECIDE_ADJUTANT_CARD_BUTTON_SPECIAL = 15,
        ALMIGHTY = 16,
        FRONT_JACK = 17,
        BACK_JACK = 18,
        INFO_ADJUTANT = 19,
        INFO_ADJUTANT_SPECIAL = 20,
        INFO_NAPOLEON_PLAYER = 21,
        INFO_NON_NAPOLEON_PLAYER = 22,
        NAPOLEON_WIN = 23,
        ALLIED_FORCES_WIN = 24,
        ROLE_NAPOLEON = 25,
        ROLE_ADJUTANT = 26,
        ROLE_NAPOLEON_AND_ADJUTANT = 27,
        ROLE_ALLIED_FORCES = 28,
        INFO_TRUMP = 29,
        SAME_2 = 30,
        YOROMEKI = 31,
        STRONGEST_TRUMP = 32,
        STRONGEST_LEAD_SUIT = 33,
        COM_NAME_DEALER = 34,
        COM_NAME_PLAYER1 = 35,
        COM_NAME_PLAYER2 = 36,
        COM_NAME_PLAYER3 = 37,
        COM_NAME_PLAYER4 = 38,
        NAPOLEON_DECLARE_NUMBER_INFO = 39,
        PLAYER_INFO = 40,
        PLAYER_INFO2 = 41,
        SHOW_ADJUTANT_CARD = 42,
        SHOW_ADJUTANT_CARD_SPECIAL = 43,
        SHORT_INFO = 44,
        SHORT_INFO_PRE = 45,
        GAME_RESULT_NAPOLEON_WIN = 46,
        GAME_RESULT_ALLIED_FORCES_WIN = 47,
        GAME_RESULT_NAPOLEON_PERFECT_WIN = 48,
        GAME_RESULT_ALLIED_FORCES_PERFECT_WIN = 49,
        NUM = 50,
    };

    // The text of the entry; "" with an error line for a value outside the table.
    static const std::string& Get(E_STRING eString);
};

std::string NameOf(ConstString::E_STRING value);
