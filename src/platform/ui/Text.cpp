/*
 * Draws a label through the context with its style, tint and outline, skipping empty markup and
 * fully transparent tints, and shifts the whole label by the first corner offset when a vertex
 * effect supplies one.
 */
#include "platform/ui/Text.h"

#include "platform/engine/Node.h"
#include "platform/ui/Effects.h"

namespace platform {

void Text::Render(DrawContext& context) {
    if (style.markup.empty() || stateTint.a <= 0.0f) {
        return;
    }
    Affine2 world = rect().WorldMatrix();
    std::vector<Vector2> corners;
    if (VertexOffsetEffect::Corners(node(), corners)) {
        world = world * Affine2::Translate(corners[0]);  // a cached label moves as one block
    }
    context.DrawText(style, world, rect().LocalRect(), stateTint, OutlineEffect::On(node()));
}

}  // namespace platform
