#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/engine/Component.h"
#include "platform/ui/Graphic.h"

namespace platform {

// An outline around the graphic of its node (text or image); the game's Outline8 and
// CircleOutline are this effect. Does nothing while inactive or disabled.
class OutlineEffect : public Component {
public:
    Color m_EffectColor{0, 0, 0, 0.5f};
    float m_EffectDistance = 1.0f;
    int m_nEffectNumber = 4;
    bool m_UseGraphicAlpha = true;

    OutlineSpec Spec() const {
        // Colour components are kept as bytes, as the mesh would store them.
        auto byte = [](float v) {
            return static_cast<float>(static_cast<int>(v * 255.0f + 0.5f)) / 255.0f;
        };
        const Color c{byte(m_EffectColor.r), byte(m_EffectColor.g), byte(m_EffectColor.b),
                      byte(m_EffectColor.a)};
        return {c, m_EffectDistance, m_nEffectNumber, m_UseGraphicAlpha};
    }

    // The enabled outlines on a node, in component order.
    static std::vector<OutlineSpec> On(const Node& node);
};

// Offsets added to the corners of the graphic of its node: corner i (lower-left, lower-right,
// upper-right, upper-left) moves by vecList[i % count]. A label is drawn from one cached picture,
// so it moves as one block by the first offset.
class VertexOffsetEffect : public Component {
public:
    std::vector<Vector3> vecList;

    // The four corner offsets of the enabled effect on a node; none when there is none or its
    // list is empty.
    static bool Corners(const Node& node, std::vector<Vector2>& out);
};

}  // namespace platform
