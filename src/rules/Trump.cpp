/*
 * Builds the deck, names cards and filters or compares them by suit and number. The functions keep
 * no state and work on the card numbering alone, so most of them lean on the numeric order of
 * E_SUIT. Names come from the text table through that same order, and a suit value that is none of
 * the four is logged instead of being looked up.
 */
#include "rules/Trump.h"

#include <algorithm>

#include "framework/text/ConstString.h"
#include "framework/utility/ListUtility.h"
#include "platform/core/Log.h"

std::vector<int32_t> Trump::GetShuffledCards(bool useJoker) {
    std::vector<int32_t> cards = ListUtility::MakeSequence(0, TRUMP_NUM);
    // The Joker has the highest identifier and so is the last entry, but only until the shuffle;
    // it has to be removed first.
    if (!useJoker) {
        cards.pop_back();
    }
    ListUtility::Shuffle(cards, 1);
    return cards;
}

std::string Trump::GetNumberName(int number) {
    switch (number) {
        case 1:
            return "A";
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        default:
            return std::to_string(number);
    }
}

std::vector<Trump::E_SUIT> Trump::GetAllSuit() {
    return {E_SUIT::SPADE, E_SUIT::HEART, E_SUIT::DIAMOND, E_SUIT::CLUB};
}

std::string Trump::GetColorSuitString(E_SUIT suit) {
    const auto value = static_cast<int32_t>(suit);
    if (value < 0 || value >= static_cast<int32_t>(E_SUIT::NUM)) {
        // The entry after the four marks is a role name; never show it as a suit.
        platform::Log::Error(NameOf(suit) + "は不正");
        return "";
    }
    // The suit marks start at entry 1 of the table, so SPADE (0) reads entry 1 and CLUB (3) entry
    // 4.
    return ConstString::Get(static_cast<ConstString::E_STRING>(value + 1));
}

std::string Trump::GetColorSuitAndNumberName(int32_t id) {
    // The Joker has suit NUM, which GetColorSuitString rejects, so it is handled before the suit
    // is asked for.
    if (IsJoker(id)) {
        return ConstString::Get(ConstString::E_STRING::JOKER);
    }
    return GetColorSuitString(GetSuit(id)) + GetNumberName(GetNumber(id));
}

bool Trump::HasCard(int32_t id, const std::vector<int32_t>& list) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

Trump::E_SUIT Trump::GetOtherSuitSameColor(E_SUIT suit) {
    const auto value = static_cast<int32_t>(suit);
    if (value < 0 || value >= static_cast<int32_t>(E_SUIT::NUM)) {
        platform::Log::Error(NameOf(suit) + "は不正");
        return E_SUIT::NUM;
    }
    // Works because the enumeration mirrors the colours: Spade 0 pairs with Club 3, Heart 1 with
    // Diamond 2.
    return static_cast<E_SUIT>(3 - value);
}

std::vector<int32_t> Trump::GetSuitCardList(E_SUIT suit, const std::vector<int32_t>& list) {
    std::vector<int32_t> result;
    for (int32_t id : list) {
        if (IsSuit(suit, id)) {
            result.push_back(id);
        }
    }
    return result;
}

std::vector<int32_t> Trump::GetNumberCardList(int number, const std::vector<int32_t>& list) {
    std::vector<int32_t> result;
    for (int32_t id : list) {
        if (IsNumber(number, id)) {
            result.push_back(id);
        }
    }
    return result;
}

// Cards of one suit compare equal, so a sort with this alone leaves their order among themselves
// open.
int Trump::SortBySuit(int32_t x, int32_t y) {
    const auto sx = static_cast<int32_t>(GetSuit(x));
    const auto sy = static_cast<int32_t>(GetSuit(y));
    if (sx < sy) {
        return -1;
    }
    if (sx > sy) {
        return 1;
    }
    return 0;
}

std::string NameOf(Trump::E_SUIT suit) {
    switch (suit) {
        case Trump::E_SUIT::SPADE:
            return "SPADE";
        case Trump::E_SUIT::HEART:
            return "HEART";
        case Trump::E_SUIT::DIAMOND:
            return "DIAMOND";
        case Trump::E_SUIT::CLUB:
            return "CLUB";
        case Trump::E_SUIT::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(suit));
}
