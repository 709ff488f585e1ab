#pragma once

#include <cstdint>
#include <string>

// The five seats at the table. Play, dealing and bidding go to the next number and wrap from
// PLAYER4 to DEALER; NUM means "no seat". The seat class of the match layer exposes this type as
// its own nested seat enumeration, so rules code can use seats without depending on it.
enum class Seat : int32_t {
    DEALER = 0,
    PLAYER1 = 1,
    PLAYER2 = 2,
    PLAYER3 = 3,
    PLAYER4 = 4,
    NUM = 5,
};

// The enumerator name ("DEALER", ..., "NUM"); a value outside the enumeration gives its digits.
inline std::string NameOf(Seat seat) {
    switch (seat) {
        case Seat::DEALER:
            return "DEALER";
        case Seat::PLAYER1:
            return "PLAYER1";
        case Seat::PLAYER2:
            return "PLAYER2";
        case Seat::PLAYER3:
            return "PLAYER3";
        case Seat::PLAYER4:
            return "PLAYER4";
        case Seat::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(seat));
}
