/*
 * Walks the node trees and issues their draw calls to a DrawContext in painting order, where later
 * calls lie on top. DrawScene handles the trees first, then the focus frame and the test ads,
 * which therefore cover the scene and lie outside the nodes' clip regions. It keeps no state
 * between calls.
 */
#include "platform/ui/SceneDraw.h"

#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/Screen.h"
#include "platform/services/AdService.h"
#include "platform/ui/Selectable.h"

namespace platform {
namespace {

void DrawNode(DrawContext& context, Node& node) {
    // Returns before the children are visited, so an inactive node hides its whole subtree.
    if (!node.activeInHierarchy()) {
        return;
    }
    bool clips = false;
    for (const auto& component : node.components()) {
        if (!component->enabled()) {
            continue;
        }
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) {
            graphic->Render(context);
        }
        // A separate test, not an else, because one component may be both a graphic and a clip
        // region.
        if (auto* region = dynamic_cast<ClipRegion*>(component.get());
            region != nullptr && region->ClipsChildren()) {
            clips = true;
        }
    }
    if (clips) {
        // Pushed after the node's own graphics, so the region cuts only the children. Several
        // regions on one node still give one push, matched by the one pop below.
        context.PushClip(node.rect().WorldMatrix(), node.rect().LocalRect());
    }
    for (const auto& child : node.children()) {
        DrawNode(context, *child);
    }
    if (clips) {
        context.PopClip();
    }
}

void DrawFocusFrame(DrawContext& context) {
    Selectable* focused = Selectable::Focused();
    // FocusVisible is tested first, and the code relies on it being false while nothing is
    // focused, since the pointer is used right after.
    if (!Selectable::FocusVisible() || !focused->IsActiveAndEnabled()) {
        return;
    }
    const Affine2 world = focused->rect().WorldMatrix();
    // The root of the determinant is the average scale. At scale 2, t is 1.5 units, which is 3
    // pixels on screen; a scale near zero would make t explode, hence the early return.
    const float scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
    if (scale <= 1e-4f) {
        return;
    }
    const RectF r = focused->rect().LocalRect();
    const float t = 3.0f / scale;
    const Color c{1.0f, 0.78f, 0.1f, 1.0f};
    // The horizontal strips reach t past both sides and fill the corners; the vertical ones span
    // only the height, so the strips do not overlap.
    context.DrawRect(world, {r.x - t, r.y - t, r.width + 2 * t, t}, c, {});
    context.DrawRect(world, {r.x - t, r.y + r.height, r.width + 2 * t, t}, c, {});
    context.DrawRect(world, {r.x - t, r.y, t, r.height}, c, {});
    context.DrawRect(world, {r.x + r.width, r.y, t, r.height}, c, {});
}

void DrawAdPlaceholders(DrawContext& context) {
    // Any service other than the test one draws no boxes here.
    const auto* ads = dynamic_cast<const TestAdService*>(&Ads::Service());
    if (ads == nullptr) {
        return;
    }
    const Affine2 canvas = Screen::CanvasMatrix();
    const float halfH = Screen::kReferenceHeight / 2;
    for (const auto& ad : ads->Placeholders()) {
        RectF box{-Screen::kReferenceWidth / 2, -halfH, Screen::kReferenceWidth,
                  Screen::kReferenceHeight};
        if (!ad.fullScreen) {
            const bool top = ad.position == AdService::Position::Top ||
                             ad.position == AdService::Position::TopLeft ||
                             ad.position == AdService::Position::TopRight;
            // The canvas origin is its centre, so a banner spans -160 to 160 and touches the upper
            // or lower edge.
            box = {-160, top ? halfH - 50 : -halfH, 320, 50};
        }
        context.DrawRect(canvas, box, Color{0.15f, 0.15f, 0.15f, ad.fullScreen ? 0.92f : 1.0f}, {});
        TextStyle style;
        style.markup = ad.label;
        style.fontSize = ad.fullScreen ? 28 : 18;
        style.color = Color{1, 1, 1, 1};
        style.align = TextAlign::Center;
        style.valign = TextVAlign::Middle;
        style.richText = false;
        context.DrawText(style, canvas, box, Color{1, 1, 1, 1}, {});
    }
}

}  // namespace

void DrawScene(DrawContext& context, const std::vector<Node*>& topLevelNodes) {
    for (Node* node : topLevelNodes) {
        DrawNode(context, *node);
    }
    DrawFocusFrame(context);
    DrawAdPlaceholders(context);
}

}  // namespace platform
