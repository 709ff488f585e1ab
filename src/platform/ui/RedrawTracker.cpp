/*
 * Reduces a frame's draw calls to hashes with screen rectangles and compares them, position by
 * position, with the list kept from the previous check. Check drives it: the recorder empties its
 * list, DrawScene calls back the recorder's draw and clip methods, which append one item per call,
 * and Compare merges the rectangles of differing pairs into one damage area. An engine request or
 * an invalidation widens the result to a whole redraw. The new list then replaces the old one, so
 * a change is reported once.
 */
#include "platform/ui/RedrawTracker.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/ui/SceneDraw.h"
#include "platform/ui/TextMeasure.h"

namespace platform {
namespace {

// The fingerprints below name every field of these types; a new field that changes the look
// must be added there too, or a change of it alone would not be redrawn.
static_assert(sizeof(TextStyle) == 88, "add the new field to DrawRecorder::DrawText's hash");
static_assert(sizeof(ImageFill) == 12, "add the new field to Hasher::Add(ImageFill)");
static_assert(sizeof(OutlineSpec) == 28, "add the new field to DrawRecorder::DrawText's hash");
static_assert(sizeof(Sprite) == 64, "add the new field to Hasher::Add(Sprite)");

// Seeds the hash, so that a sprite and a silhouette drawn with equal arguments still get different
// fingerprints.
enum class Call : uint8_t { Sprite = 1, Silhouette, Rect, Text, PushClip, PopClip };

// FNV-1a over the bytes of plain values: the fingerprint only has to tell frames apart.
class Hasher {
public:
    explicit Hasher(Call call) { Add(call); }
    // Hashes the object's raw bytes, so a type with padding or pointers to its contents needs an
    // overload that adds it field by field. Floats count by their bits: 0.0 and -0.0 differ, which
    // costs at most a needless redraw.
    template <class T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        AddBytes(bytes, sizeof(T));
    }
    // The length goes in first, so the end of one string cannot be mistaken for the start of the
    // next field.
    void Add(std::string_view text) {
        Add(text.size());
        AddBytes(text.data(), text.size());
    }
    void Add(const Affine2& m) {
        for (float f : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
            Add(f);
        }
    }
    void Add(const RectF& r) {
        for (float f : {r.x, r.y, r.width, r.height}) {
            Add(f);
        }
    }
    void Add(const Color& c) {
        for (float f : {c.r, c.g, c.b, c.a}) {
            Add(f);
        }
    }
    void Add(const ImageFill& fill) {
        Add(fill.method);
        Add(fill.amount);
        Add(fill.fromEnd);
    }
    void Add(const Sprite& sprite) {
        // The picture itself is immutable; its identity stands for its pixels.
        Add(sprite.bitmap.get());
        Add(std::string_view(sprite.name));
        Add(sprite.width);
        Add(sprite.height);
        Add(sprite.border);
    }
    uint64_t value() const { return m_nHash; }

private:
    void AddBytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // Each byte is mixed into the result of those before it, so the order of the Add calls
            // is part of the fingerprint.
            m_nHash = (m_nHash ^ p[i]) * 1099511628211ull;
        }
    }
    uint64_t m_nHash = 14695981039346656037ull;
};

// Clamps each side first; otherwise two negative sides would multiply to a positive area and Union
// would take the rectangle for a real one.
float Area(const RectF& r) {
    return std::max(0.0f, r.width) * std::max(0.0f, r.height);
}

}  // namespace

// Transforms the four points and takes their extremes, so a rotated rectangle gets the upright box
// around it. The corner offsets are added in local units, before the transform. With an identity
// matrix, {0, 0, 10, 20} becomes {-2, -2, 14, 24}.
RectF ScreenBounds(const Affine2& world, const RectF& local, const std::vector<Vector2>* corners) {
    const Vector2 points[4] = {{local.x, local.y},
                               {local.x + local.width, local.y},
                               {local.x + local.width, local.y + local.height},
                               {local.x, local.y + local.height}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (std::size_t i = 0; i < 4; ++i) {
        Vector2 p = points[i];
        if (corners != nullptr && i < corners->size()) {
            p = p + (*corners)[i];
        }
        const Vector2 s = world.Apply(p);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    constexpr float kMargin = 2.0f;
    return {x0 - kMargin, y0 - kMargin, x1 - x0 + 2 * kMargin, y1 - y0 + 2 * kMargin};
}

// An empty rectangle is left out instead of merged: an all-zero one joined with {100, 100, 10, 10}
// would otherwise stretch the result to {0, 0, 110, 110}.
RectF Union(const RectF& a, const RectF& b) {
    if (Area(a) <= 0.0f) {
        return b;
    }
    if (Area(b) <= 0.0f) {
        return a;
    }
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width);
    const float y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// --- DrawRecorder ---------------------------------------------------------------------------

void DrawRecorder::Record(const std::vector<Node*>& topLevelNodes) {
    // Needed even after TakeItems, because a vector that was moved from has no guaranteed
    // contents.
    m_items.clear();
    DrawScene(*this, topLevelNodes);
}

void DrawRecorder::DrawSprite(const Sprite& sprite, const Affine2& world, const RectF& local,
                              Color tint, const ImageFill& fill,
                              const std::vector<Vector2>* corners) {
    Hasher h(Call::Sprite);
    h.Add(sprite);
    h.Add(world);
    h.Add(local);
    h.Add(tint);
    h.Add(fill);
    // Null and an empty list hash alike, and ScreenBounds treats them alike too.
    if (corners != nullptr) {
        for (const Vector2& c : *corners) {
            h.Add(c.x);
            h.Add(c.y);
        }
    }
    m_items.push_back({h.value(), ScreenBounds(world, local, corners)});
}

void DrawRecorder::DrawSilhouette(const Sprite& sprite, const Affine2& world, const RectF& local,
                                  Color color) {
    Hasher h(Call::Silhouette);
    h.Add(sprite);
    h.Add(world);
    h.Add(local);
    h.Add(color);
    m_items.push_back({h.value(), ScreenBounds(world, local)});
}

void DrawRecorder::DrawRect(const Affine2& world, const RectF& local, Color color,
                            const ImageFill& fill) {
    Hasher h(Call::Rect);
    h.Add(world);
    h.Add(local);
    h.Add(color);
    h.Add(fill);
    m_items.push_back({h.value(), ScreenBounds(world, local)});
}

void DrawRecorder::DrawText(const TextStyle& style, const Affine2& world, const RectF& local,
                            Color tint, const std::vector<OutlineSpec>& outlines) {
    Hasher h(Call::Text);
    // The explicit string_view matters: a std::string passed directly would pick the template and
    // hash the string object, with its internal pointer, instead of its characters.
    h.Add(std::string_view(style.markup));
    h.Add(style.fontSize);
    h.Add(style.color);
    h.Add(style.align);
    h.Add(style.valign);
    h.Add(style.wrap);
    h.Add(style.richText);
    h.Add(style.lineSpacing);
    // Tells a missing backdrop from one that happens to equal Color{}.
    h.Add(style.backdrop.has_value());
    h.Add(style.backdrop.value_or(Color{}));
    h.Add(world);
    h.Add(local);
    h.Add(tint);
    for (const OutlineSpec& o : outlines) {
        h.Add(o.color);
        h.Add(o.distance);
        h.Add(o.number);
        h.Add(o.useGraphicAlpha);
    }
    RectF bounds;
    if (m_textBounds) {
        bounds = m_textBounds(style, world, local, outlines);
    } else {
        // Without the real layout: the rectangle and a generous margin for overflow.
        const float grow = style.fontSize * 2.0f;
        // At font size 20 the rectangle grows by 40 on each side: {0, 0, 100, 30} becomes {-40,
        // -40, 180, 110} before the transform.
        bounds = ScreenBounds(world, {local.x - grow, local.y - grow, local.width + 2 * grow,
                                      local.height + 2 * grow});
    }
    m_items.push_back({h.value(), bounds});
}

// Recorded as an item of its own, so moving a clip region damages its old and new area even if the
// calls inside it stay the same.
void DrawRecorder::PushClip(const Affine2& world, const RectF& local) {
    Hasher h(Call::PushClip);
    h.Add(world);
    h.Add(local);
    m_items.push_back({h.value(), ScreenBounds(world, local)});
}

void DrawRecorder::PopClip() {
    // The empty bounds add nothing to the damage, but the item marks where the region ends: push,
    // A, B, pop and push, A, pop, B have equal length and differ at the last two positions.
    m_items.push_back({Hasher(Call::PopClip).value(), {}});
}

TextMetrics DrawRecorder::Metrics() {
    return TextMeasure::Metrics();
}

// --- RedrawTracker ----------------------------------------------------------------------------

FrameChange RedrawTracker::Compare(const std::vector<DrawItem>& before,
                                   const std::vector<DrawItem>& after) {
    FrameChange change;
    if (before.size() != after.size()) {
        // Something appeared, went or moved in the order: nothing lines up any more.
        change.changed = true;
        change.whole = true;
        return change;
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (before[i].hash != after[i].hash) {
            change.changed = true;
            // Both places count, since a moved picture must vanish from the old one and appear in
            // the new. A move from {0, 0, 10, 10} to {50, 0, 10, 10} gives {0, 0, 60, 10}, the gap
            // included.
            change.damage = Union(change.damage, Union(before[i].bounds, after[i].bounds));
        }
    }
    return change;
}

FrameChange RedrawTracker::Check(const std::vector<Node*>& topLevelNodes) {
    m_recorder.Record(topLevelNodes);
    std::vector<DrawItem> items = m_recorder.TakeItems();
    FrameChange change = Compare(m_shown, items);
    // Only a difference in the counter matters, so several requests between two checks cause one
    // whole redraw. Without an engine the value stays 0, which matches the initial
    // m_nEngineRequests.
    const uint64_t requests = m_pEngine != nullptr ? m_pEngine->redrawRequests() : 0;
    if (m_bInvalid || requests != m_nEngineRequests) {
        change.changed = true;
        change.whole = true;
    }
    m_bInvalid = false;
    m_nEngineRequests = requests;
    // Stored even if the caller then draws nothing; such a caller must call Invalidate, or the
    // next Check compares against a picture that was not shown.
    m_shown = std::move(items);
    return change;
}

}  // namespace platform
