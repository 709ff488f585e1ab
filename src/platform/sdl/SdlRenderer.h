#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Backends.h"
#include "platform/sdl/FontManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RedrawTracker.h"

namespace platform {
class Engine;
}

namespace platform::sdl {

// Draws the engine's node tree with an SDL renderer (a window's, or the software renderer of
// an off-screen surface). Graphics are visited in tree order; clip regions clip their
// children; the focused widget gets a frame. Sprite textures are made on first use; labels are
// rendered once per distinct look and reused while they are drawn (a label not drawn for a
// while is freed).
class SdlRenderer : public Renderer, public DrawContext {
public:
    // Called after drawing, before the frame is presented, with the finished picture.
    using Capture = std::function<void(SDL_Surface* frame)>;

    SdlRenderer(SDL_Renderer* renderer, FontManager& fonts);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Renderer
    void Draw(const std::vector<Node*>& topLevelNodes) override;

    // DrawContext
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

    // The next drawn frame is handed to the callback (screenshots).
    void RequestCapture(Capture capture);
    // Reads the current render target into a new surface (ARGB8888).
    SurfacePtr ReadPixels();
    // Present after drawing (windows); off-screen targets need not.
    void SetPresent(bool present) { m_bPresent = present; }
    void SetClearColor(Color c);
    // A minimised or hidden window draws nothing (captures still get their frame).
    void SetSuspended(bool suspended) { m_bSuspended = suspended; }
    // A window that keeps its picture: a frame whose draw calls match the last shown one's
    // (and that `engine` asked no redraw for) is neither drawn nor presented; with the software
    // renderer, which keeps its target, only the pixels of the calls that differ are drawn.
    void SetRedrawOnlyChanges(const Engine* engine);
    // The next frame is drawn whole (window exposed or resized).
    void Invalidate();
    uint64_t WholeFrames() const { return m_nWholeFrames; }
    uint64_t PartialFrames() const { return m_nPartialFrames; }
    uint64_t SkippedFrames() const { return m_nSkippedFrames; }
    std::size_t CachedLabelCount() const { return m_labels.size(); }
    std::size_t CachedTextureCount() const { return m_textures.size(); }

private:
    struct Label {
        SDL_Texture* color = nullptr;
        SDL_Texture* mask = nullptr;  // white glyphs, for outlines; made when first needed
        SurfacePtr maskSurface;
        float width = 0;  // in pixels
        float height = 0;
        float offsetX = 0;  // from the rect's left edge, pixels
        float offsetY = 0;  // from the rect's top edge, pixels
        uint64_t lastFrame = 0;
    };
    using LabelKey =
        std::tuple<std::string, float, uint32_t, int, int, bool, bool, float, int, int, uint32_t>;

    // The damaged rectangle to draw (none: the whole frame); skip: nothing to draw at all.
    std::optional<SDL_Rect> PlanFrame(const std::vector<Node*>& topLevelNodes, int width,
                                      bool& skip);
    void BeginTarget(const std::optional<SDL_Rect>& damage);
    RectF LabelBounds(const TextStyle& style, const Affine2& world, const RectF& local,
                      const std::vector<OutlineSpec>& outlines);
    static RectF LabelQuad(const Label& label, const TextStyle& style, const RectF& local,
                           float scale);
    SDL_Texture* TextureOf(const Sprite& sprite);
    // The picture resized to exactly w × h pixels, for software renderers whose scaled blits
    // cost far more than plain ones; none until that size has been asked for a few times (an
    // animated size is not worth keeping).
    SDL_Texture* ScaledTextureOf(const Sprite& sprite, int w, int h);
    Label* LabelOf(const TextStyle& style, const RectF& local, float scale);
    void DrawQuad(SDL_Texture* texture, const Affine2& world, const RectF& local, const RectF& uv,
                  Color tint, const std::vector<Vector2>* corners);
    void DrawSliced(SDL_Texture* texture, const Sprite& sprite, const Affine2& world,
                    const RectF& local, Color tint);
    void DrawFan(SDL_Texture* texture, const Affine2& world, const RectF& local, Color tint,
                 const ImageFill& fill);
    Vector2 ToSdl(Vector2 screen) const;
    void EvictLabels();

    SDL_Renderer* m_pRenderer;
    FontManager& m_fonts;
    int m_nOutputWidth = 0;
    int m_nOutputHeight = 0;
    std::unique_ptr<RedrawTracker> m_pTracker;
    uint64_t m_nWholeFrames = 0;
    uint64_t m_nPartialFrames = 0;
    uint64_t m_nSkippedFrames = 0;
    bool m_bNewScaled = false;
    std::map<const Bitmap*, std::pair<std::shared_ptr<const Bitmap>, SDL_Texture*>> m_textures;
    struct Scaled {
        SDL_Texture* texture = nullptr;
        int requests = 0;
        uint64_t lastFrame = 0;
    };
    std::map<std::tuple<const Bitmap*, int, int>, Scaled> m_scaled;
    std::map<const Bitmap*, SDL_Texture*> m_silhouettes;  // kept with m_textures' bitmaps
    bool m_bSoftware = false;
    std::map<LabelKey, Label> m_labels;
    std::vector<SDL_Rect> m_clips;
    std::vector<Capture> m_captures;
    uint64_t m_nFrame = 0;
    bool m_bPresent = true;
    bool m_bSuspended = false;
    Color m_clear{0, 0, 0, 1};
};

}  // namespace platform::sdl
