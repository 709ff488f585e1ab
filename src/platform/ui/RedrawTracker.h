#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Engine;
class Node;

// One draw call reduced to a fingerprint of everything it depends on (picture, placement,
// colours, fill, text and style, outlines) and the screen pixels it may touch (y up).
struct DrawItem {
    uint64_t hash = 0;
    RectF bounds;
};

// A DrawContext that draws nothing and writes down the calls it is given. Reading the widgets'
// state through their own Render keeps the check in step with what is drawn, whatever code
// changed a field (the widgets' fields are public, so no setter sees every change).
class DrawRecorder : public DrawContext {
public:
    // The screen rectangle a label covers; the default is its node's rectangle with a margin
    // (the window's renderer knows the laid-out extent, overflow and outlines included).
    using TextBounds =
        std::function<RectF(const TextStyle& style, const Affine2& world, const RectF& local,
                            const std::vector<OutlineSpec>& outlines)>;

    void SetTextBounds(TextBounds bounds) { m_textBounds = std::move(bounds); }
    // Replaces the record with the scene's draw calls (DrawScene).
    void Record(const std::vector<Node*>& topLevelNodes);
    const std::vector<DrawItem>& items() const { return m_items; }
    std::vector<DrawItem> TakeItems() { return std::move(m_items); }

    void DrawSprite(const Sprite& sprite, const Affine2& world, const RectF& local, Color tint,
                    const ImageFill& fill, const std::vector<Vector2>* corners) override;
    void DrawSilhouette(const Sprite& sprite, const Affine2& world, const RectF& local,
                        Color color) override;
    void DrawRect(const Affine2& world, const RectF& local, Color color,
                  const ImageFill& fill) override;
    void DrawText(const TextStyle& style, const Affine2& world, const RectF& local, Color tint,
                  const std::vector<OutlineSpec>& outlines) override;
    void PushClip(const Affine2& world, const RectF& local) override;
    void PopClip() override;
    TextMetrics Metrics() override;

private:
    std::vector<DrawItem> m_items;
    TextBounds m_textBounds;
};

// The screen rectangle (y up) that a local rectangle covers under `world`, `corners` (lower-left,
// lower-right, upper-right, upper-left offsets) moving its corners; a pixel of margin each side
// for filtering and rounding.
RectF ScreenBounds(const Affine2& world, const RectF& local,
                   const std::vector<Vector2>* corners = nullptr);
RectF Union(const RectF& a, const RectF& b);

// What changed between two frames.
struct FrameChange {
    bool changed = false;  // false: the last picture is still right
    bool whole = false;    // redraw everything (else only `damage`, screen pixels, y up)
    RectF damage;
};

// Decides whether the window needs a new picture. A still screen is drawn once; after that a
// frame is drawn when a draw call differs from the last shown picture's (only the pixels of
// the differing calls, old and new, need drawing again when the calls line up), when the
// engine asks for it (input, scene change, screen size) or when the backend invalidated the
// picture (exposure, resize, a frame not drawn).
class RedrawTracker {
public:
    explicit RedrawTracker(const Engine* engine = nullptr) : m_pEngine(engine) {}

    DrawRecorder& recorder() { return m_recorder; }
    // This frame's change against the last picture, which it then becomes.
    FrameChange Check(const std::vector<Node*>& topLevelNodes);
    // The next Check reports a whole redraw.
    void Invalidate() { m_bInvalid = true; }

    static FrameChange Compare(const std::vector<DrawItem>& before,
                               const std::vector<DrawItem>& after);

private:
    const Engine* m_pEngine;
    DrawRecorder m_recorder;
    std::vector<DrawItem> m_shown;
    uint64_t m_nEngineRequests = 0;
    bool m_bInvalid = true;
};

}  // namespace platform
