/*
 * Finds the effects that sit beside a graphic on its node, by walking the components and skipping
 * inactive or disabled ones.
 */
#include "platform/ui/Effects.h"

#include <algorithm>

namespace platform {

std::vector<OutlineSpec> OutlineEffect::On(const Node& node) {
    std::vector<OutlineSpec> specs;
    for (const auto& component : node.components()) {
        if (auto* effect = dynamic_cast<OutlineEffect*>(component.get());
            effect != nullptr && effect->IsActiveAndEnabled() && effect->m_nEffectNumber > 0) {
            specs.push_back(effect->Spec());
        }
    }
    return specs;
}

// The first usable effect wins; later ones are ignored. out is touched only on success, and a list
// of two offsets serves the corners as 0, 1, 0, 1.
bool VertexOffsetEffect::Corners(const Node& node, std::vector<Vector2>& out) {
    for (const auto& component : node.components()) {
        auto* effect = dynamic_cast<VertexOffsetEffect*>(component.get());
        if (effect == nullptr || !effect->IsActiveAndEnabled() || effect->vecList.empty()) {
            continue;
        }
        out.clear();
        for (std::size_t i = 0; i < 4; ++i) {
            const Vector3& v = effect->vecList[i % effect->vecList.size()];
            out.push_back({v.x, v.y});
        }
        return true;
    }
    return false;
}

}  // namespace platform
