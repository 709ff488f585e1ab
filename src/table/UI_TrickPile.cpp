#include "table/UI_TrickPile.h"

#include "platform/engine/Node.h"

namespace {

// The slots' bounding box over both layouts: x within ±(210 + 50), y from -105 - 70 (the user's
// card while watching) to 108 + 70 (the two top cards).
constexpr platform::Vector2 kSize{520.0f, 353.0f};
constexpr platform::Vector2 kCentre{0.0f, 1.5f};

}  // namespace

UI_TrickPile& UI_TrickPile::Build(platform::Node& parent) {
    platform::Node& node = parent.AddChild(NODE_NAME);
    node.rect().SetFixed({0.5f, 0.5f}, kSize, kCentre);
    return node.AddComponent<UI_TrickPile>();
}
