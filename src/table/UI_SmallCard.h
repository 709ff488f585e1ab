#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Image;
}

// The miniature card of a seat panel's point-card row.
class UI_SmallCard : public platform::Component {
public:
    // Builds a miniature on an empty node: an image (no pointer catching) and this component.
    static void Build(platform::Node& node);

    // The miniature's picture name: "s13-s" for an Ace or a picture card, the suit letter alone
    // for any other suited card, "" for the Joker.
    static std::string GetSmallCardSpriteName(int32_t nCardID);

    // Shows the card's miniature when the pool holds it; otherwise keeps the current picture.
    void SetCard(int32_t nCardID);

    platform::Image* GetImage() const;
};
