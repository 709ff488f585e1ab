#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Bitmap.h"

namespace platform {

// The pictures made at start-up (card faces, backs, miniatures), by name, in the order they
// were added. The scene's image pool takes its list from here.
class SpriteRegistry {
public:
    static void Add(Sprite sprite);  // replaces a picture of the same name
    static std::shared_ptr<const Sprite> Find(const std::string& name);
    static const std::vector<std::shared_ptr<const Sprite>>& All();
    static void Clear();
};

}  // namespace platform
