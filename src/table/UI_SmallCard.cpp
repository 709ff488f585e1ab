/*
 * Derives a miniature's picture name from the full card's sprite name and puts the pooled sprite
 * on the node's image.
 */
#include "table/UI_SmallCard.h"

#include "framework/singleton/SpritePooler.h"
#include "platform/ui/Image.h"
#include "rules/Trump.h"
#include "table/UI_Card.h"

void UI_SmallCard::Build(platform::Node& node) {
    node.rect().sizeDelta = {24.0f, 34.0f};
    auto& image = node.AddComponent<platform::Image>();
    image.raycastTarget = false;
    // Keeps the node blank until SetCard supplies a sprite.
    image.drawWithoutSprite = false;
    node.AddComponent<UI_SmallCard>();
}

std::string UI_SmallCard::GetSmallCardSpriteName(int32_t nCardID) {
    if (Trump::IsJoker(nCardID)) {
        return {};
    }
    const std::string face = UI_Card::GetCardSpriteName(nCardID);
    if (face.empty()) {
        return {};
    }
    const int number = Trump::GetNumber(nCardID);
    // The ten belongs to this group too, next to the ace and the picture cards.
    if (number == 1 || number >= 10) {
        return face + "-s";
    }
    // Cuts off the two characters of the number and leaves the suit letter: "s07" becomes "s".
    return face.substr(0, face.size() - 2);
}

platform::Image* UI_SmallCard::GetImage() const {
    return GetComponent<platform::Image>();
}

void UI_SmallCard::SetCard(int32_t nCardID) {
    const SpritePooler* pool = SpritePooler::GetInstance();
    platform::Image* image = GetImage();
    if (pool == nullptr || image == nullptr) {
        return;
    }
    if (auto sprite = pool->GetByName(GetSmallCardSpriteName(nCardID))) {
        image->SetSprite(std::move(sprite));
    }
}
