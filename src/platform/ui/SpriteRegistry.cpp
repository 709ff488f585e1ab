/*
 * Holds shared, immutable sprites in one list that is searched linearly by name, so names stay
 * unique and insertion order is kept.
 */
#include "platform/ui/SpriteRegistry.h"

#include <algorithm>

namespace platform {
namespace {

// Built on first use, so it is ready even for a caller that runs during static initialisation.
std::vector<std::shared_ptr<const Sprite>>& Sprites() {
    static std::vector<std::shared_ptr<const Sprite>> sprites;
    return sprites;
}

}  // namespace

void SpriteRegistry::Add(Sprite sprite) {
    auto& sprites = Sprites();
    auto shared = std::make_shared<const Sprite>(std::move(sprite));
    auto it = std::find_if(sprites.begin(), sprites.end(),
                           [&](const auto& s) { return s->name == shared->name; });
    // A replacement takes over the old slot in the order; holders of the old sprite keep it alive
    // through their own pointer.
    if (it != sprites.end()) {
        *it = std::move(shared);
    } else {
        sprites.push_back(std::move(shared));
    }
}

std::shared_ptr<const Sprite> SpriteRegistry::Find(const std::string& name) {
    for (const auto& s : Sprites()) {
        if (s->name == name) {
            return s;
        }
    }
    return nullptr;
}

const std::vector<std::shared_ptr<const Sprite>>& SpriteRegistry::All() {
    return Sprites();
}

void SpriteRegistry::Clear() {
    Sprites().clear();
}

}  // namespace platform
