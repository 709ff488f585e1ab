#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The fixed constants of the game, grouped by concern.
struct Defines {
    struct General {
        // The address of the store-redirect page that the share text links to. A build
        // configuration value: empty until the program sets it.
        static const std::string& GetStoreRedirectURL();
        static void SetStoreRedirectURL(std::string url);
    };

    struct Game {
        // Every counter of the game log stops here.
        static constexpr int32_t MAX_COUNT = 99999999;
        // The point totals of the game log stop here.
        static constexpr int32_t MAX_POINT = 1999999980;
        // Longest player name in characters; names are shown padded to it.
        static constexpr int32_t MAX_NAME_LENGTH = 6;
        // The name of an online seat that has none.
        static constexpr std::string_view ONLINE_NO_NAME = "";
        static constexpr int32_t LEAST_DECLARE_CARD_NUMBER_MIN = 11;
        static constexpr int32_t LEAST_DECLARE_CARD_NUMBER_MAX = 13;
    };

    struct Online {
        // Seconds per online turn, divided by the game-speed multiplier.
        static constexpr float THINKING_TIME_DECLARE = 20.0f;
        static constexpr float THINKING_TIME_SELECT_ADJUTANT_CARD = 20.0f;
        static constexpr float THINKING_TIME_SELECT_NAPOLEON_HAND = 30.0f;
        static constexpr float THINKING_TIME_TRICK = 20.0f;
        // Added to the thinking time a device allows a seat played on another device.
        static constexpr float EXTRA_TIME = 3.0f;

        // The online state kept in the online record.
        enum class E_ONLINE_PHASE : int32_t {
            MATCH_CREATING = 0,
            MATCH_JOINING = 1,
            WAITING_START = 2,
            RETURN_WAITING_START = 3,
            GAME_INITIALIZE = 4,
            GAME_DECLARATION = 5,
            GAME_SELECT_ADJUTANT_CARD = 6,
            GAME_SELECT_NAPOLEON_HAND = 7,
            GAME_TRICK = 8,
            GAME_END = 9,
            DENY_JOIN = 10,
            NUM = 11,
        };
    };

    struct SaveData {
        // Separates the record name and the key in saved-data keys.
        static constexpr std::string_view KEY_DELIMITER = "::";
    };

    struct FileName {
        // The end-of-match screenshot.
        static constexpr std::string_view GAME_END_SS = "game_end.png";
    };
};

std::string NameOf(Defines::Online::E_ONLINE_PHASE value);
