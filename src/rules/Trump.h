#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Operations on card identifiers and suits. A card is one integer: 0..51 are suit * 13 +
// number - 1 (number 1 = Ace .. 13 = King), 52 is the Joker and INVALID_ID (-1) is "no card".
// Nothing here knows the rules of the game.
class Trump {
public:
    // The numeric order is also the bidding rank: a lower value is a stronger suit. NUM is the
    // Joker's suit, an undecided suit and "no trump yet".
    enum class E_SUIT : int32_t {
        SPADE = 0,
        HEART = 1,
        DIAMOND = 2,
        CLUB = 3,
        NUM = 4,
    };

    static constexpr int32_t INVALID_ID = -1;
    static constexpr int32_t TRUMP_NUM = 53;
    static constexpr int32_t NUM_PER_SUIT = 13;
    static constexpr int32_t JOKER_ID = 52;

    // 0..52; the unsigned compare makes every negative value invalid.
    static constexpr bool IsValidID(int32_t id) {
        return static_cast<uint32_t>(id) <= static_cast<uint32_t>(JOKER_ID);
    }
    static constexpr bool IsJoker(int32_t id) { return id == JOKER_ID; }
    static constexpr E_SUIT GetSuit(int32_t id) {
        if (IsJoker(id)) {
            return E_SUIT::NUM;
        }
        if (id < NUM_PER_SUIT) {
            return E_SUIT::SPADE;
        }
        if (id < NUM_PER_SUIT * 2) {
            return E_SUIT::HEART;
        }
        if (id < NUM_PER_SUIT * 3) {
            return E_SUIT::DIAMOND;
        }
        return E_SUIT::CLUB;
    }
    // 1..13; the Joker has number 0.
    static constexpr int GetNumber(int32_t id) { return IsJoker(id) ? 0 : id % NUM_PER_SUIT + 1; }
    static constexpr bool IsAce(int32_t id) { return !IsJoker(id) && id % NUM_PER_SUIT == 0; }
    static constexpr bool IsJQK(int32_t id) {
        return !IsJoker(id) && id % NUM_PER_SUIT >= 10 && id % NUM_PER_SUIT <= 12;
    }
    static constexpr int32_t GetJokerID() { return JOKER_ID; }
    // No range check: NUM yields identifiers above 52 that match no card.
    static constexpr int32_t GetID(E_SUIT suit, int number) {
        return number + static_cast<int32_t>(suit) * NUM_PER_SUIT - 1;
    }
    static constexpr bool IsSuit(E_SUIT suit, int32_t id) { return GetSuit(id) == suit; }
    // One of the four suits (not NUM, not a value outside the enumeration).
    static constexpr bool IsValidSuit(E_SUIT suit) {
        return static_cast<int32_t>(suit) >= 0 && suit < E_SUIT::NUM;
    }
    static constexpr bool IsNumber(int number, int32_t id) { return GetNumber(id) == number; }

    // The deck 0..52 (without 52 when useJoker is false) after one pass of the list shuffle.
    static std::vector<int32_t> GetShuffledCards(bool useJoker);

    // "A", "J", "Q", "K" for 1, 11, 12, 13; the decimal digits otherwise.
    static std::string GetNumberName(int number);
    static std::vector<E_SUIT> GetAllSuit();
    // The suit mark with its colour tag (text entries MARK_SPADE .. MARK_CLUB).
    static std::string GetColorSuitString(E_SUIT suit);
    // "Joker", or the coloured suit mark followed by the number name.
    static std::string GetColorSuitAndNumberName(int32_t id);

    static bool HasCard(int32_t id, const std::vector<int32_t>& list);
    // The other suit of the same colour (3 - suit); NUM with an error line for a non-suit.
    static E_SUIT GetOtherSuitSameColor(E_SUIT suit);
    static std::vector<int32_t> GetSuitCardList(E_SUIT suit, const std::vector<int32_t>& list);
    // Number 0 selects the Joker.
    static std::vector<int32_t> GetNumberCardList(int number, const std::vector<int32_t>& list);

    // Three-way comparison by suit only (-1, 0, 1); the Joker sorts after Club.
    static int SortBySuit(int32_t x, int32_t y);
};

std::string NameOf(Trump::E_SUIT suit);
