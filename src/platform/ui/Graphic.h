#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/engine/Geometry.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/TextLayout.h"

namespace platform {

// How much of an image is shown (gauges): horizontal from the left or right edge, vertical
// from the bottom or top, or radial (a clock hand sweeping from the top, clockwise).
struct ImageFill {
    enum class Method : int32_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };
    Method method = Method::None;
    float amount = 1.0f;   // 0..1
    bool fromEnd = false;  // right / top origin; counter-clockwise for radial
};

// An outline drawn under a text's or image's own pixels: `number` copies shifted by `distance`
// units in evenly spread directions, in `color` (its alpha times the graphic's own alpha when
// useGraphicAlpha).
struct OutlineSpec {
    Color color{0, 0, 0, 0.5f};
    float distance = 1.0f;
    int number = 4;
    bool useGraphicAlpha = true;
};

// Everything that decides how a label looks; labels with equal descriptions share one cached
// rendering.
struct TextStyle {
    std::string markup;
    float fontSize = 24.0f;
    Color color{0.196f, 0.196f, 0.196f, 1.0f};
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    // The opaque colour behind the label, when its widget knows it: a run whose colour would
    // not read on it is drawn lightened or darkened (Contrast::Readable).
    std::optional<Color> backdrop;
};

// What a graphic draws with. Positions are in the node's local space (canvas units, y up,
// origin at the pivot); `world` maps them to screen pixels (RectTransform::WorldMatrix).
class DrawContext {
public:
    virtual ~DrawContext() = default;

    // The picture stretched over `local`, multiplied by tint. `corners` (optional, 4 offsets in
    // local units: lower-left, lower-right, upper-right, upper-left) move the quad's corners.
    virtual void DrawSprite(const Sprite& sprite, const Affine2& world, const RectF& local,
                            Color tint, const ImageFill& fill,
                            const std::vector<Vector2>* corners = nullptr) = 0;
    // The picture's shape (its alpha) filled with one colour: the copies of an outline.
    virtual void DrawSilhouette(const Sprite& sprite, const Affine2& world, const RectF& local,
                                Color color) = 0;
    // A solid rectangle.
    virtual void DrawRect(const Affine2& world, const RectF& local, Color color,
                          const ImageFill& fill = {}) = 0;
    // A label laid out in `local`; `tint` multiplies every colour (fades, disabled buttons).
    virtual void DrawText(const TextStyle& style, const Affine2& world, const RectF& local,
                          Color tint, const std::vector<OutlineSpec>& outlines) = 0;
    // Children drawn between PushClip and PopClip show only inside `local` (scroll views).
    virtual void PushClip(const Affine2& world, const RectF& local) = 0;
    virtual void PopClip() = 0;
    // Layout metrics for labels at the current scale (units in, units out).
    virtual TextMetrics Metrics() = 0;
};

// A component that draws (images, labels). The renderer visits graphics in tree order, parents
// before children, so later siblings are on top. stateTint is multiplied in by selectable
// widgets (a pressed or disabled button darkens its picture) and kept apart from the colour
// that game code sets.
class Graphic {
public:
    virtual ~Graphic() = default;
    virtual void Render(DrawContext& context) = 0;

    Color stateTint{1, 1, 1, 1};
};

// A component whose node shows its children only inside its own rectangle.
class ClipRegion {
public:
    virtual ~ClipRegion() = default;
    virtual bool ClipsChildren() const = 0;
};

inline Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace platform
