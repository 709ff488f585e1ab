/*
 * Draws a node's picture or plain rectangle. Render merges the two colours, fits the rectangle,
 * collects the effects on the node, and issues the outline copies before the picture so that it
 * lies on top of them.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/ui/Effects.h"

namespace platform {

const std::string& Image::SpriteName() const {
    static const std::string empty;
    return sprite ? sprite->name : empty;
}

void Image::SetNativeSize() {
    if (sprite) {
        rect().sizeDelta = {sprite->width, sprite->height};
    }
}

void Image::Render(DrawContext& context) {
    const Color tint = Multiply(color, stateTint);
    // A fully transparent image also skips its outlines, even those that ignore the graphic's
    // alpha.
    if (tint.a <= 0.0f) {
        return;
    }
    RectF local = rect().LocalRect();
    if (preserveAspect && sprite && sprite->width > 0 && sprite->height > 0) {
        // The smaller scale lets the whole sprite fit: 100 × 140 in a 200 × 140 rectangle keeps
        // scale 1 and is centred with 50 units free on each side.
        const float scale = std::min(local.width / sprite->width, local.height / sprite->height);
        const float w = sprite->width * scale;
        const float h = sprite->height * scale;
        local = {local.x + (local.width - w) / 2, local.y + (local.height - h) / 2, w, h};
    }
    const Affine2 world = rect().WorldMatrix();
    std::vector<Vector2> corners;
    const bool deformed = VertexOffsetEffect::Corners(node(), corners);
    for (const OutlineSpec& spec : OutlineEffect::On(node())) {
        const Color c{spec.color.r, spec.color.g, spec.color.b,
                      spec.color.a * (spec.useGraphicAlpha ? tint.a : 1.0f)};
        for (int i = 0; i < spec.number; ++i) {
            // Spreads the copies over a full turn; four of them go right, up, left and down.
            const float angle = 6.28318530718f * static_cast<float>(i) / spec.number;
            const RectF shifted{local.x + spec.distance * std::cos(angle),
                                local.y + spec.distance * std::sin(angle), local.width,
                                local.height};
            if (sprite) {
                context.DrawSilhouette(*sprite, world, shifted, c);
            } else if (drawWithoutSprite) {
                context.DrawRect(world, shifted, c, fill);
            }
        }
    }
    if (sprite) {
        context.DrawSprite(*sprite, world, local, tint, fill, deformed ? &corners : nullptr);
    } else if (drawWithoutSprite) {
        context.DrawRect(world, local, tint, fill);
    }
}

}  // namespace platform
