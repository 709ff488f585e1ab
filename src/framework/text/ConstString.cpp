/*
 * Serves the shared display texts from one table built on first use. A lookup turns the entry into
 * an index, checks it against the table size and hands out a reference into the table, so no text
 * is copied. A value outside the table is logged under its name and answered with a shared empty
 * string. Templates come back with their placeholders still in them, and filling them is up to the
 * caller.
 */
#include "framework/text/ConstString.h"

#include <array>

#include "platform/core/Log.h"

namespace {

// Follows the enumeration's NUM, so the table size and the range check in Get change together when
// an entry is added.
constexpr int kCount = static_cast<int>(ConstString::E_STRING::NUM);

// Indexed by the entry's value; the suit marks, role names and computer names are looked up
// by arithmetic on that value, so the order is part of the contract.
const std::array<std::string, kCount>& Table() {
    // Rows pair with enumerators by position alone: "Joker" is row 12 because JOKER is 12. One row
    // too many fails to compile, but one too few compiles, shifts the later texts down and leaves
    // an empty string at the end. Insert a row and its enumerator at the same place and renumber
    // what follows. Being local to the function, the table is built on the first call, so code
    // that runs during static initialisation can already use it.
    static const std::array<std::string, kCount> table = {
        "Version %s.%s\u3000",
        "<color=black>\u2660</color>",
        "<color=red>\u2665</color>",
        "<color=red>\u2666</color>",
        "<color=black>\u2663</color>",
        "ナポレオン",
        "副官",
        "ナポレオン+副官",
        "連合軍",
        "%sの%s枚で宣言",
        "パス",
        "%s枚",
        "Joker",
        "副官の指定(切り札は%s)",
        "%sに決定",
        "%s\uFF08%s\uFF09に決定",
        "オールマイティ",
        "正ジャック",
        "裏ジャック",
        "副官は%s",
        "副官は%s\uFF08%s\uFF09",
        "%s\u3000%s",
        "%s\u3000%s",
        "ナポレオン軍の勝利",
        "連合軍の勝利",
        "\u3010<color=%s>ナ</color>\u3011",
        "\u3010<color=%s>副</color>\u3011",
        "\u3010<color=%s>ナ\u30FB副</color>\u3011",
        "\u3010<color=%s>連</color>\u3011",
        "切り札は%s",
        "セイム2",
        "よろめき",
        "切り札",
        "台札のスート",
        "\uFF23\uFF2F\uFF2D\uFF11\u3000\u3000",
        "\uFF23\uFF2F\uFF2D\uFF12\u3000\u3000",
        "\uFF23\uFF2F\uFF2D\uFF13\u3000\u3000",
        "\uFF23\uFF2F\uFF2D\uFF14\u3000\u3000",
        "\uFF23\uFF2F\uFF2D\uFF15\u3000\u3000",
        "ナポレオンの宣言枚数\uFF1A%s枚",
        "%s%s",
        "\uFF1A%s枚",
        "副官指定のカードは\n%s",
        "副官指定のカードは\n%s\n\uFF08%s\uFF09",
        "%s%s枚\u3000副官は%s",
        "%s%s枚",
        "ナポレオン軍の\n勝利",
        "連合軍の\n勝利",
        "ナポレオン軍の\n完全勝利",
        "連合軍の\n完全勝利",
    };
    return table;
}

}  // namespace

// The reference stays valid until the statics are destroyed at program exit, so callers may keep
// it without copying the text.
const std::string& ConstString::Get(E_STRING eString) {
    // Static because the function returns a reference; a local string would be gone by the time
    // the caller reads it.
    static const std::string empty;
    const auto value = static_cast<int32_t>(eString);
    // The signed comparison must come before the cast to size_t below, where INVALID (-1) would
    // turn into a huge index.
    if (value < 0 || value >= kCount) {
        platform::Log::Error(NameOf(eString) + "は範囲外");
        return empty;
    }
    return Table()[static_cast<std::size_t>(value)];
}

// Gives the identifier, not the display text, which keeps log lines readable. A renamed enumerator
// needs its literal changed here too, since nothing ties the two together.
std::string NameOf(ConstString::E_STRING value) {
    using E = ConstString::E_STRING;
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // an entry added without a name.
    switch (value) {
        case E::INVALID:
            return "INVALID";
        case E::APPLICATION_VERSION:
            return "APPLICATION_VERSION";
        case E::MARK_SPADE:
            return "MARK_SPADE";
        case E::MARK_HEART:
            return "MARK_HEART";
        case E::MARK_DIAMOND:
            return "MARK_DIAMOND";
        case E::MARK_CLUB:
            return "MARK_CLUB";
        case E::NAPOLEON:
            return "NAPOLEON";
        case E::ADJUTANT:
            return "ADJUTANT";
        case E::NAPOLEON_AND_ADJUTANT:
            return "NAPOLEON_AND_ADJUTANT";
        case E::ALLIED_FORCES:
            return "ALLIED_FORCES";
        case E::CALL_DECLARE:
            return "CALL_DECLARE";
        case E::CALL_PASS:
            return "CALL_PASS";
        case E::NUMBER_OF_CARD:
            return "NUMBER_OF_CARD";
        case E::JOKER:
            return "JOKER";
        case E::ADJUTANT_CARD_WINDOW_TITLE:
            return "ADJUTANT_CARD_WINDOW_TITLE";
        case E::DECIDE_ADJUTANT_CARD_BUTTON:
            return "DECIDE_ADJUTANT_CARD_BUTTON";
        case E::DECIDE_ADJUTANT_CARD_BUTTON_SPECIAL:
            return "DECIDE_ADJUTANT_CARD_BUTTON_SPECIAL";
        case E::ALMIGHTY:
            return "ALMIGHTY";
        case E::FRONT_JACK:
            return "FRONT_JACK";
        case E::BACK_JACK:
            return "BACK_JACK";
        case E::INFO_ADJUTANT:
            return "INFO_ADJUTANT";
        case E::INFO_ADJUTANT_SPECIAL:
            return "INFO_ADJUTANT_SPECIAL";
        // This entry and the next hold the same template in the table but keep separate indexes,
        // 21 and 22, so either text can change alone.
        case E::INFO_NAPOLEON_PLAYER:
            return "INFO_NAPOLEON_PLAYER";
        case E::INFO_NON_NAPOLEON_PLAYER:
            return "INFO_NON_NAPOLEON_PLAYER";
        case E::NAPOLEON_WIN:
            return "NAPOLEON_WIN";
        case E::ALLIED_FORCES_WIN:
            return "ALLIED_FORCES_WIN";
        // The four role texts, 25 to 28, take a colour as their placeholder, inside the tag, not a
        // name.
        case E::ROLE_NAPOLEON:
            return "ROLE_NAPOLEON";
        case E::ROLE_ADJUTANT:
            return "ROLE_ADJUTANT";
        case E::ROLE_NAPOLEON_AND_ADJUTANT:
            return "ROLE_NAPOLEON_AND_ADJUTANT";
        case E::ROLE_ALLIED_FORCES:
            return "ROLE_ALLIED_FORCES";
        case E::INFO_TRUMP:
            return "INFO_TRUMP";
        case E::SAME_2:
            return "SAME_2";
        case E::YOROMEKI:
            return "YOROMEKI";
        case E::STRONGEST_TRUMP:
            return "STRONGEST_TRUMP";
        case E::STRONGEST_LEAD_SUIT:
            return "STRONGEST_LEAD_SUIT";
        case E::COM_NAME_DEALER:
            return "COM_NAME_DEALER";
        case E::COM_NAME_PLAYER1:
            return "COM_NAME_PLAYER1";
        case E::COM_NAME_PLAYER2:
            return "COM_NAME_PLAYER2";
        case E::COM_NAME_PLAYER3:
            return "COM_NAME_PLAYER3";
        case E::COM_NAME_PLAYER4:
            return "COM_NAME_PLAYER4";
        case E::NAPOLEON_DECLARE_NUMBER_INFO:
            return "NAPOLEON_DECLARE_NUMBER_INFO";
        case E::PLAYER_INFO:
            return "PLAYER_INFO";
        case E::PLAYER_INFO2:
            return "PLAYER_INFO2";
        case E::SHOW_ADJUTANT_CARD:
            return "SHOW_ADJUTANT_CARD";
        case E::SHOW_ADJUTANT_CARD_SPECIAL:
            return "SHOW_ADJUTANT_CARD_SPECIAL";
        case E::SHORT_INFO:
            return "SHORT_INFO";
        case E::SHORT_INFO_PRE:
            return "SHORT_INFO_PRE";
        case E::GAME_RESULT_NAPOLEON_WIN:
            return "GAME_RESULT_NAPOLEON_WIN";
        case E::GAME_RESULT_ALLIED_FORCES_WIN:
            return "GAME_RESULT_ALLIED_FORCES_WIN";
        case E::GAME_RESULT_NAPOLEON_PERFECT_WIN:
            return "GAME_RESULT_NAPOLEON_PERFECT_WIN";
        case E::GAME_RESULT_ALLIED_FORCES_PERFECT_WIN:
            return "GAME_RESULT_ALLIED_FORCES_PERFECT_WIN";
        case E::NUM:
            return "NUM";
    }
    // Reached by a value cast from a number without an enumerator: 60 gives "60".
    return std::to_string(static_cast<int32_t>(value));
}
