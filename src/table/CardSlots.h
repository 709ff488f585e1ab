#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
class Node;
}
class UI_DealingCard;

// The face-down flying cards "Card0", "Card1", ... of the rest pile and the discards.
class CardSlots {
public:
    // Adds the hidden face-down card "Card<nIndex>" below `parent`; a landed one is put away
    // rather than destroyed, so the widget's list never points at a freed card.
    static UI_DealingCard& Add(platform::Node& parent, int32_t nIndex);
    // The cards "Card0".."Card<nNum - 1>" found below `parent`, in order (missing ones left out).
    static std::vector<UI_DealingCard*> Find(const platform::Node& parent, int32_t nNum);
    // Some shown card of the list is still flying.
    static bool AnyActiveFlying(const std::vector<UI_DealingCard*>& cards);
    // The rest pile's size in force, at most `cardCount`.
    static int32_t RestCardNum(std::size_t cardCount);
};
