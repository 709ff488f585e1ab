/*
 * Draws the scene's sprites, rectangles, text and clips through an SDL_Renderer, flipping y-up
 * scene coordinates to SDL's y-down pixels. Each Draw first plans the frame with the redraw
 * tracker: skip it, repaint one damaged rectangle, or repaint everything. DrawScene then calls
 * back into the drawing methods, whose shapes end in DrawQuad or DrawFan. Textures for bitmaps,
 * silhouettes, rescaled pictures and laid-out labels are cached, the last two kinds being dropped
 * when they go unused. Captures read the finished picture before it is presented, and whatever
 * makes the previous picture unreliable has to call Invalidate.
 */
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Screen.h"
#include "platform/sdl/SurfaceUtil.h"
#include "platform/ui/Contrast.h"
#include "platform/ui/RichText.h"
#include "platform/ui/SceneDraw.h"

namespace platform::sdl {
namespace {

constexpr uint64_t kLabelLifetime = 120;  // frames a label may go undrawn before it is freed

// Clamping comes first because a tint may lie outside 0 to 1 and would wrap in eight bits. The
// result is rounded: 0.5 gives 127.5, stored as 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// The thinnest outline that still shows around a label, in pixels.
constexpr float kMinOutlinePixels = 1.5f;

// Packs red into the highest byte and alpha into the lowest, so opaque red is 0xFF0000FF. The
// value serves only for comparing colours in label keys; it is not the ARGB order of the surfaces.
uint32_t Pack(Color c) {
    return (uint32_t{Byte(c.r)} << 24) | (uint32_t{Byte(c.g)} << 16) | (uint32_t{Byte(c.b)} << 8) |
           Byte(c.a);
}

// The square root of the area factor: a uniform scale of 2 gives 2, a rotation leaves it
// unchanged, and a stretch of 4 by 1 also gives 2. Mirroring makes the determinant negative, hence
// the absolute value.
float ScaleOf(const Affine2& m) {
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

// Copies src over dst where src is more opaque: pieces of a label never blend into each other's
// transparent edges, so glyph colours stay exact on the transparent label.
void Compose(SDL_Surface* dst, SDL_Surface* src, int x0, int y0) {
    SurfacePtr argb(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        return;
    }
    for (int y = 0; y < argb->h; ++y) {
        const int dy = y0 + y;
        if (dy < 0 || dy >= dst->h) {
            continue;
        }
        const auto* s = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) +
                                                          y * argb->pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const int dx = x0 + x;
            // Parts outside the label are cut off here rather than by the callers. On equal alpha
            // the earlier piece stays.
            if (dx >= 0 && dx < dst->w && (s[x] >> 24) > (d[dx] >> 24)) {
                d[dx] = s[x];
            }
        }
    }
}

SDL_Vertex Vertex(Vector2 p, Color c, float u, float v) {
    return SDL_Vertex{{p.x, p.y}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, {u, v}};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontManager& fonts)
    : m_pRenderer(renderer), m_fonts(fonts) {
    SDL_SetRenderDrawBlendMode(m_pRenderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // The kind of renderer decides whether partial redraws and pre-scaled pictures are used. If
    // the query fails, m_bSoftware keeps its initial value.
    if (SDL_GetRendererInfo(m_pRenderer, &info) == 0) {
        m_bSoftware = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

// Needs the SDL renderer still alive, so the owner must destroy this object first. Rescaled
// entries can hold no texture, because they also count requests; bitmap, silhouette and label
// entries are stored only with a real one.
SdlRenderer::~SdlRenderer() {
    for (auto& [key, entry] : m_textures) {
        SDL_DestroyTexture(entry.second);
    }
    for (auto& [key, texture] : m_silhouettes) {
        SDL_DestroyTexture(texture);
    }
    for (auto& [key, scaled] : m_scaled) {
        if (scaled.texture != nullptr) {
            SDL_DestroyTexture(scaled.texture);
        }
    }
    for (auto& [key, label] : m_labels) {
        SDL_DestroyTexture(label.color);
        if (label.mask != nullptr) {
            SDL_DestroyTexture(label.mask);
        }
    }
}

// The flip uses the output height that Draw reads at the start of a frame: at height 960, y = 100
// becomes 860.
Vector2 SdlRenderer::ToSdl(Vector2 screen) const {
    return {screen.x, static_cast<float>(m_nOutputHeight) - screen.y};
}

void SdlRenderer::SetRedrawOnlyChanges(const Engine* engine) {
    m_pTracker = std::make_unique<RedrawTracker>(engine);
    // Text can reach beyond the rectangle it is given, so the tracker asks for the label's real
    // extent. Measuring goes through the same label cache as drawing, so a label measured here is
    // not laid out again when it is drawn.
    m_pTracker->recorder().SetTextBounds([this](const TextStyle& style, const Affine2& world,
                                                const RectF& local,
                                                const std::vector<OutlineSpec>& outlines) {
        return LabelBounds(style, world, local, outlines);
    });
}

void SdlRenderer::Invalidate() {
    if (m_pTracker) {
        m_pTracker->Invalidate();
    }
}

void SdlRenderer::SetClearColor(Color c) {
    m_clear = c;
    // A partial repaint fills only its damaged rectangle, so the new colour would otherwise show
    // up in patches.
    Invalidate();
}

// Returns the rectangle to repaint, or nothing for the whole screen; skip tells Draw to leave the
// frame alone, and the returned value then has no meaning.
std::optional<SDL_Rect> SdlRenderer::PlanFrame(const std::vector<Node*>& topLevelNodes, int width,
                                               bool& skip) {
    skip = false;
    if (!m_pTracker) {
        return std::nullopt;
    }
    // Compares with the width of the previous frame, so Draw stores the new width only after this
    // call. The height is handled in Draw, where it is overwritten before planning.
    if (width != m_nOutputWidth) {
        m_pTracker->Invalidate();
    }
    // Runs on every planned frame, even when a capture will force a whole repaint.
    const FrameChange change = m_pTracker->Check(topLevelNodes);
    if (!m_captures.empty() || change.whole || !m_bSoftware) {
        // Only the software renderer keeps the last picture in its target between frames.
        skip = !change.changed && m_captures.empty();
        return std::nullopt;
    }
    const RectF& d = change.damage;
    // The start is rounded down and one pixel is added to the rounded-up size, because rounding
    // both can lose the far edge. From x = 10.6 with width 5.2 the damage ends at 15.8; the
    // rectangle covers 10 to 17.
    const SDL_Rect wanted{static_cast<int>(std::floor(d.x)),
                          static_cast<int>(std::floor(m_nOutputHeight - (d.y + d.height))),
                          static_cast<int>(std::ceil(d.width)) + 1,
                          static_cast<int>(std::ceil(d.height)) + 1};
    const SDL_Rect screen{0, 0, width, m_nOutputHeight};
    SDL_Rect damage{};
    if (!change.changed || !SDL_IntersectRect(&wanted, &screen, &damage)) {
        skip = true;  // nothing changed, or only off screen
    }
    return damage;
}

void SdlRenderer::Draw(const std::vector<Node*>& topLevelNodes) {
    // A waiting capture is served even while suspended, since it reads the renderer's pixels and
    // not the window.
    if (m_bSuspended && m_captures.empty()) {
        Invalidate();  // the window shows nothing meanwhile; draw it whole when it comes back
        return;
    }
    int w = 0;
    const int previousHeight = m_nOutputHeight;
    SDL_GetRendererOutputSize(m_pRenderer, &w, &m_nOutputHeight);
    // The flip from y-up to y-down depends on the height, so a change moves everything in the
    // picture.
    if (previousHeight != m_nOutputHeight) {
        Invalidate();
    }
    bool skip = false;
    const std::optional<SDL_Rect> damage = PlanFrame(topLevelNodes, w, skip);
    m_nOutputWidth = w;
    if (skip) {
        ++m_nSkippedFrames;
        return;
    }
    // Counts only drawn frames, so cached labels do not age while a still picture is being
    // skipped.
    ++m_nFrame;
    m_bNewScaled = false;
    BeginTarget(damage);
    DrawScene(*this, topLevelNodes);
    // Read before presenting, because SDL does not promise the back buffer's contents afterwards.
    // Each callback gets its own copy, or null when reading failed.
    for (auto& capture : m_captures) {
        SurfacePtr frame = ReadPixels();
        capture(frame.get());
    }
    m_captures.clear();
    if (m_bPresent) {
        SDL_RenderPresent(m_pRenderer);
    }
    // A partial repaint that has just switched to a rescaled texture leaves the rest of that
    // sprite drawn the old way; the next frame repaints everything with the new one.
    if (m_bNewScaled) {
        Invalidate();  // the rest of the picture still shows the picture's other scaling
    }
    if (m_nFrame % 60 == 0) {
        EvictLabels();
    }
}

void SdlRenderer::BeginTarget(const std::optional<SDL_Rect>& damage) {
    m_clips.clear();
    // The alpha is fixed at 255, so the background is opaque whatever alpha m_clear has.
    SDL_SetRenderDrawColor(m_pRenderer, Byte(m_clear.r), Byte(m_clear.g), Byte(m_clear.b), 255);
    if (!damage) {
        ++m_nWholeFrames;
        SDL_RenderSetClipRect(m_pRenderer, nullptr);
        SDL_RenderClear(m_pRenderer);
        return;
    }
    // Only the damaged pixels are drawn again; every clip of the scene stays inside them.
    ++m_nPartialFrames;
    // The damage becomes the lowest entry of the clip stack, which is how PushClip limits each
    // nested clip to it and how PopClip returns to it.
    m_clips.push_back(*damage);
    SDL_RenderSetClipRect(m_pRenderer, &m_clips.back());
    SDL_SetRenderDrawBlendMode(m_pRenderer, SDL_BLENDMODE_NONE);
    // SDL_RenderClear ignores the clip rectangle and would wipe the undamaged picture, so a fill
    // is used instead, with blending off so that it replaces the old pixels.
    SDL_RenderFillRect(m_pRenderer, &m_clips.back());
    SDL_SetRenderDrawBlendMode(m_pRenderer, SDL_BLENDMODE_BLEND);
}

// Gives the screen area a label covers, outlines included, or an empty rectangle when there is
// nothing to draw. It must never be smaller than what DrawText paints, or old pixels would remain
// when the text moves.
RectF SdlRenderer::LabelBounds(const TextStyle& style, const Affine2& world, const RectF& local,
                               const std::vector<OutlineSpec>& outlines) {
    const float scale = ScaleOf(world);
    Label* label = scale > 1e-4f && !style.markup.empty() ? LabelOf(style, local, scale) : nullptr;
    if (label == nullptr) {
        return {};
    }
    RectF quad = LabelQuad(*label, style, local, scale);
    // As wide as the drawing makes an outline, hairlines widened to their minimum included.
    float grow = 0.0f;
    for (const OutlineSpec& spec : outlines) {
        // At scale 0.5 the minimum is 1.5 / 0.5 = 3 units, so an outline of distance 1 still grows
        // the bounds by 3. The widest outline decides.
        grow = std::max(grow, std::max(std::fabs(spec.distance), kMinOutlinePixels / scale));
    }
    quad = {quad.x - grow, quad.y - grow, quad.width + 2 * grow, quad.height + 2 * grow};
    return ScreenBounds(world, quad);
}

// Turns the label's pixel size back into local units and places it by its vertical alignment. A 40
// pixel label at scale 2 is 20 units high; in a box from 0 to 100 it starts at y = 80, 40 or 0 for
// top, middle or bottom. Horizontal alignment is already contained in offsetX.
RectF SdlRenderer::LabelQuad(const Label& label, const TextStyle& style, const RectF& local,
                             float scale) {
    const float hUnits = label.height / scale;
    const float top = local.y + local.height;
    float y = top - hUnits;  // top alignment
    if (style.valign == TextVAlign::Middle) {
        y = local.y + (local.height - hUnits) / 2;
    } else if (style.valign == TextVAlign::Bottom) {
        y = local.y;
    }
    return {local.x + label.offsetX / scale, y, label.width / scale, hUnits};
}

SDL_Texture* SdlRenderer::TextureOf(const Sprite& sprite) {
    if (!sprite.bitmap || sprite.bitmap->width == 0) {
        return nullptr;
    }
    // The key is the bitmap's address, so sprites sharing a bitmap share one texture. A failed
    // upload is not stored and is tried again, with another log line, at the next draw.
    auto it = m_textures.find(sprite.bitmap.get());
    if (it != m_textures.end()) {
        return it->second.second;
    }
    SurfacePtr surface = ToSurface(*sprite.bitmap);
    SDL_Texture* texture =
        surface ? SDL_CreateTextureFromSurface(m_pRenderer, surface.get()) : nullptr;
    if (texture == nullptr) {
        Log::Error("テクスチャを作れない: " + sprite.name);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Storing the shared pointer beside the texture keeps the bitmap alive, so no other bitmap can
    // appear at the same address and be given this texture.
    m_textures[sprite.bitmap.get()] = {sprite.bitmap, texture};
    return texture;
}

// Returns a copy of the picture resampled to exactly w by h pixels, or null while the caller
// should stretch the original. The raw address in the key relies on TextureOf having been called
// first to keep the bitmap alive.
SDL_Texture* SdlRenderer::ScaledTextureOf(const Sprite& sprite, int w, int h) {
    constexpr int kRequestsBeforeKeeping = 3;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        return nullptr;
    }
    Scaled& entry = m_scaled[{sprite.bitmap.get(), w, h}];
    entry.lastFrame = m_nFrame;
    // The first two requests for a size raise the count to 1 and 2 and return null; the third
    // builds the texture. Sizes passed through briefly, as in a zoom, therefore cost no
    // resampling.
    if (entry.texture != nullptr || ++entry.requests < kRequestsBeforeKeeping) {
        return entry.texture;
    }
    SurfacePtr surface = ToSurface(Raster::Resize(*sprite.bitmap, w, h));
    // A failed upload leaves the entry without a texture and the count past the limit, so the next
    // request tries again.
    entry.texture = surface ? SDL_CreateTextureFromSurface(m_pRenderer, surface.get()) : nullptr;
    if (entry.texture != nullptr) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        m_bNewScaled = true;
    }
    return entry.texture;
}

// Draws one rectangle, textured or plain, that may be tinted, transformed or bent by four corner
// offsets. Empty or fully transparent quads are dropped here, so callers need not check. The uv
// rectangle is in fractions of the texture with v counted from the top.
void SdlRenderer::DrawQuad(SDL_Texture* texture, const Affine2& world, const RectF& local,
                           const RectF& uv, Color tint, const std::vector<Vector2>* corners) {
    if (tint.a <= 0.0f || local.width <= 0.0f || local.height <= 0.0f) {
        return;
    }
    // Rotation, shear, mirroring or moved corners need the triangle path; everything else can use
    // SDL's rectangle calls.
    const bool axisAligned = corners == nullptr && world.b == 0.0f && world.c == 0.0f &&
                             world.a > 0.0f && world.d > 0.0f;
    if (axisAligned) {
        // The local y axis points up, so the upper edge is y + height, which becomes the smallest
        // y in SDL.
        const Vector2 tl = ToSdl(world.Apply({local.x, local.y + local.height}));
        SDL_FRect dst{tl.x, tl.y, local.width * world.a, local.height * world.d};
        if (texture == nullptr) {
            SDL_SetRenderDrawColor(m_pRenderer, Byte(tint.r), Byte(tint.g), Byte(tint.b),
                                   Byte(tint.a));
            // An opaque fill needs no blending; software renderers then fill at memory speed.
            const bool opaque = Byte(tint.a) == 255;
            if (opaque) {
                SDL_SetRenderDrawBlendMode(m_pRenderer, SDL_BLENDMODE_NONE);
            }
            SDL_RenderFillRectF(m_pRenderer, &dst);
            if (opaque) {
                SDL_SetRenderDrawBlendMode(m_pRenderer, SDL_BLENDMODE_BLEND);
            }
            return;
        }
        int tw = 0;
        int th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // SDL wants the source in whole texels; at least one is kept so that a very thin slice or
        // a small fill amount still has something to copy.
        const SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)),
                           static_cast<int>(std::lround(uv.y * th)),
                           std::max(1, static_cast<int>(std::lround(uv.width * tw))),
                           std::max(1, static_cast<int>(std::lround(uv.height * th)))};
        // A destination 120.3 pixels wide for a 120 texel source differs by 0.3, so it is drawn at
        // exactly 120 from a rounded position. A difference of half a pixel or more keeps the
        // fractional rectangle.
        if (std::fabs(dst.w - src.w) < 0.5f && std::fabs(dst.h - src.h) < 0.5f) {
            // Pixel for pixel (labels): land on whole pixels so glyphs stay sharp.
            dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(src.w),
                   static_cast<float>(src.h)};
        }
        SDL_SetTextureColorMod(texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
        SDL_SetTextureAlphaMod(texture, Byte(tint.a));
        SDL_RenderCopyF(m_pRenderer, texture, &src, &dst);
        return;
    }
    // Corners run from the bottom left round to the top left, and entries of corners follow the
    // same order. They are offsets in local units, added before the transform.
    std::array<Vector2, 4> p{Vector2{local.x, local.y}, Vector2{local.x + local.width, local.y},
                             Vector2{local.x + local.width, local.y + local.height},
                             Vector2{local.x, local.y + local.height}};
    if (corners != nullptr && corners->size() >= 4) {
        for (std::size_t i = 0; i < 4; ++i) {
            p[i] = p[i] + (*corners)[i];
        }
    }
    const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    // The bottom corners take v1, the larger v, because texture rows count from the top.
    const std::array<SDL_Vertex, 4> v{Vertex(ToSdl(world.Apply(p[0])), tint, u0, v1),
                                      Vertex(ToSdl(world.Apply(p[1])), tint, u1, v1),
                                      Vertex(ToSdl(world.Apply(p[2])), tint, u1, v0),
                                      Vertex(ToSdl(world.Apply(p[3])), tint, u0, v0)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    // The tint travels in the vertices on this path, so the modulation that an earlier rectangle
    // copy left on the cached texture is set back to neutral.
    if (texture != nullptr) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(m_pRenderer, texture, v.data(), 4, indices, 6);
}

// Draws the part of the rectangle swept by a radial fill as triangles around its centre. Angles
// are measured in a unit square and stretched with the rectangle, so on a wide box a quarter fill
// still ends at the middle of the right edge.
void SdlRenderer::DrawFan(SDL_Texture* texture, const Affine2& world, const RectF& local,
                          Color tint, const ImageFill& fill) {
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0.0f) {
        return;
    }
    const float sweep = amount * 2.0f * static_cast<float>(M_PI);
    // Points of the rectangle's edge in normalised coordinates, clockwise from 12 o'clock.
    auto edge = [](float angle) {
        const float dx = std::sin(angle);
        const float dy = std::cos(angle);
        // Stretches the direction until its larger component is 0.5, which puts the point on the
        // square's edge instead of on a circle.
        const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return Vector2{0.5f + dx * t, 0.5f + dy * t};
    };
    std::vector<Vector2> ring{edge(0.0f)};
    for (int k = 0; k < 4; ++k) {
        const float corner = (0.25f + 0.5f * k) * static_cast<float>(M_PI);
        // Corners lie at 45, 135, 225 and 315 degrees, and those already passed must be ring
        // points, or the fill would cut straight across them. For amount 0.25 the ring is top
        // middle, top right corner, right middle.
        if (corner < sweep) {
            ring.push_back(edge(corner));
        }
    }
    ring.push_back(edge(sweep));
    std::vector<SDL_Vertex> verts;
    auto add = [&](Vector2 n) {
        // Mirroring the point makes the sweep run counter-clockwise. The texture coordinate comes
        // from the mirrored point as well, so the picture itself is not mirrored.
        if (fill.fromEnd) {
            n.x = 1.0f - n.x;
        }
        const Vector2 p{local.x + n.x * local.width, local.y + n.y * local.height};
        verts.push_back(Vertex(ToSdl(world.Apply(p)), tint, n.x, 1.0f - n.y));
    };
    add({0.5f, 0.5f});
    for (const Vector2& n : ring) {
        add(n);
    }
    std::vector<int> indices;
    // Vertex 0 is the centre and each triangle joins it to two neighbouring ring points. A quarter
    // fill has 4 vertices and 2 triangles; a full one has 7 and 5.
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    if (texture != nullptr) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(m_pRenderer, texture, verts.data(), static_cast<int>(verts.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const Affine2& world, const RectF& local,
                             Color tint, const ImageFill& fill,
                             const std::vector<Vector2>* corners) {
    // Fetched even when a rescaled copy ends up being drawn, because this call is what keeps the
    // bitmap alive for the address keys of the other caches.
    SDL_Texture* texture = TextureOf(sprite);
    if (texture == nullptr) {
        return;
    }
    if (fill.method == ImageFill::Method::Radial360) {
        DrawFan(texture, world, local, tint, fill);
        return;
    }
    // Only a plain sprite is sliced. With a partial fill or moved corners the border is stretched
    // along with the rest.
    if (sprite.border > 0.0f && fill.method == ImageFill::Method::None && corners == nullptr &&
        sprite.width > 0.0f && sprite.height > 0.0f) {
        DrawSliced(texture, sprite, world, local, tint);
        return;
    }
    // Stretching at every draw is costly in software, so upright pictures may use a copy made at
    // their size on screen. At the bitmap's own size none is needed.
    if (m_bSoftware && fill.method == ImageFill::Method::None && corners == nullptr &&
        world.b == 0.0f && world.c == 0.0f && world.a > 0.0f && world.d > 0.0f) {
        const int w = static_cast<int>(std::lround(local.width * world.a));
        const int h = static_cast<int>(std::lround(local.height * world.d));
        if ((w != sprite.bitmap->width || h != sprite.bitmap->height)) {
            if (SDL_Texture* scaled = ScaledTextureOf(sprite, w, h)) {
                // Same size in pixels as the quad: drawn as a plain blit.
                const RectF snapped{local.x, local.y, w / world.a, h / world.d};
                DrawQuad(scaled, world, snapped, {0, 0, 1, 1}, tint, nullptr);
                return;
            }
        }
    }
    RectF part = local;
    RectF uv{0, 0, 1, 1};
    const float a = std::clamp(fill.amount, 0.0f, 1.0f);
    if (fill.method == ImageFill::Method::Horizontal) {
        part.width = local.width * a;
        uv.width = a;
        if (fill.fromEnd) {
            part.x = local.x + local.width * (1 - a);
            uv.x = 1 - a;
        }
    } else if (fill.method == ImageFill::Method::Vertical) {
        // The part and its texture rows must shrink together, or the picture would be squeezed.
        // For amount 0.25 from the bottom, the lowest quarter shows v from 0.75 to 1; from the
        // end, the top quarter shows v from 0 to 0.25.
        part.height = local.height * a;
        uv.height = a;
        if (fill.fromEnd) {
            part.y = local.y + local.height * (1 - a);
        } else {
            uv.y = 1 - a;
        }
    }
    DrawQuad(texture, world, part, uv, tint, corners);
}

void SdlRenderer::DrawSliced(SDL_Texture* texture, const Sprite& sprite, const Affine2& world,
                             const RectF& local, Color tint) {
    // On a box smaller than two borders the corners shrink to half of it, while the texture
    // fractions still cover the full border. A border of 20 in a box 30 wide gives b = 15 and a
    // middle column of width 0, which DrawQuad drops.
    const float b = std::min({sprite.border, local.width / 2, local.height / 2});
    const float bu = sprite.border / sprite.width;
    const float bv = sprite.border / sprite.height;
    // Columns and rows: position and size in units, then in texture fractions (v from the top).
    const float xs[4] = {local.x, local.x + b, local.x + local.width - b, local.x + local.width};
    const float ys[4] = {local.y, local.y + b, local.y + local.height - b, local.y + local.height};
    const float us[4] = {0, bu, 1 - bu, 1};
    const float vs[4] = {1, 1 - bv, bv, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const RectF part{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Row 0 is the bottom of the box, where v is largest, so each slice starts at the next
            // entry of vs and its height is the difference taken backwards.
            const RectF uv{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            DrawQuad(texture, world, part, uv, tint, nullptr);
        }
    }
}

void SdlRenderer::DrawSilhouette(const Sprite& sprite, const Affine2& world, const RectF& local,
                                 Color color) {
    if (!sprite.bitmap || sprite.bitmap->width == 0 || TextureOf(sprite) == nullptr) {
        return;  // TextureOf keeps the bitmap alive, so its address stays a valid key
    }
    SDL_Texture*& texture = m_silhouettes[sprite.bitmap.get()];
    if (texture == nullptr) {
        Bitmap shape = *sprite.bitmap;
        // The first three bytes of each pixel become white and the fourth is kept, so the tint
        // alone decides the colour while the shape stays.
        for (std::size_t i = 0; i < shape.pixels.size(); i += 4) {
            shape.pixels[i] = shape.pixels[i + 1] = shape.pixels[i + 2] = 255;
        }
        SurfacePtr surface = ToSurface(shape);
        texture = surface ? SDL_CreateTextureFromSurface(m_pRenderer, surface.get()) : nullptr;
        if (texture == nullptr) {
            // An empty entry must not stay behind, since the destructor destroys what it finds
            // here without a check. The reference into the map is invalid from here on.
            m_silhouettes.erase(sprite.bitmap.get());
            return;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    DrawQuad(texture, world, local, {0, 0, 1, 1}, color, nullptr);
}

void SdlRenderer::DrawRect(const Affine2& world, const RectF& local, Color color,
                           const ImageFill& fill) {
    if (fill.method == ImageFill::Method::Radial360) {
        DrawFan(nullptr, world, local, color, fill);
        return;
    }
    RectF part = local;
    const float a = std::clamp(fill.amount, 0.0f, 1.0f);
    if (fill.method == ImageFill::Method::Horizontal) {
        part.width *= a;
        // Uses local.width because part.width has already been reduced: 200 units at amount 0.3
        // from the end give a width of 60, moved by 140.
        part.x += fill.fromEnd ? local.width * (1 - a) : 0.0f;
    } else if (fill.method == ImageFill::Method::Vertical) {
        part.height *= a;
        part.y += fill.fromEnd ? local.height * (1 - a) : 0.0f;
    }
    DrawQuad(nullptr, world, part, {0, 0, 1, 1}, color, nullptr);
}

// Returns the cached picture of a text, laying it out and drawing it on first use, or null when
// there is nothing to show or SDL fails. Callers use the pointer at once; EvictLabels may erase
// the entry at the end of a frame.
SdlRenderer::Label* SdlRenderer::LabelOf(const TextStyle& style, const RectF& local, float scale) {
    // Whatever changes the label's pixels must be in the key. Height and vertical alignment are
    // left out because LabelQuad applies them, and the tint because DrawQuad does. Width is
    // rounded to tenths and scale to thousandths, so widths of 100.01 and 100.04 share a label.
    const LabelKey key{style.markup,
                       style.fontSize,
                       Pack(style.color),
                       static_cast<int>(style.align),
                       static_cast<int>(std::lround(local.width * 10)),
                       style.wrap,
                       style.richText,
                       style.lineSpacing,
                       static_cast<int>(std::lround(scale * 1000)),
                       0,
                       style.backdrop ? Pack(*style.backdrop) : 0u};
    auto it = m_labels.find(key);
    if (it != m_labels.end()) {
        it->second.lastFrame = m_nFrame;
        return &it->second;
    }
    std::vector<TextRun> runs =
        style.richText ? RichText::Parse(style.markup, style.color, style.fontSize)
                       : std::vector<TextRun>{{style.markup, style.color, style.fontSize}};
    // Done before layout and drawing, which use the runs as they stand afterwards; this is also
    // why the backdrop belongs to the key.
    if (style.backdrop) {
        Contrast::MakeReadable(runs, *style.backdrop);
    }
    const LayoutResult layout =
        TextLayout::Layout(runs, m_fonts.Metrics(scale), local.width, style.wrap, style.align);
    float minX = 0.0f;
    float maxX = 0.0f;
    bool any = false;
    for (const auto& line : layout.lines) {
        for (const auto& piece : line.pieces) {
            // Finds the extent of the pieces themselves, which may be narrower than the box or
            // reach outside it, so the surface holds just the text.
            minX = any ? std::min(minX, piece.x) : piece.x;
            maxX = any ? std::max(maxX, piece.x + piece.width) : piece.x + piece.width;
            any = true;
        }
    }
    if (!any) {
        return nullptr;
    }
    // The extra two pixels leave a margin of one on each side. With pieces from 10 to 60 units at
    // scale 2 the surface is 102 wide, the first piece is drawn at column 1, and offsetX is 19, so
    // that column lands on pixel 20, which is 10 units.
    const int w = static_cast<int>(std::ceil((maxX - minX) * scale)) + 2;
    const int h = static_cast<int>(std::ceil(layout.height * style.lineSpacing * scale)) + 2;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        return nullptr;
    }
    // Compose copies only where the source is more opaque, so the label has to start out fully
    // transparent.
    SDL_FillRect(surface.get(), nullptr, 0);
    for (const auto& line : layout.lines) {
        float biggest = 0.0f;
        for (const auto& piece : line.pieces) {
            biggest = std::max(biggest, piece.size);
        }
        // The largest piece sets the line's baseline. Smaller pieces are then lowered by the
        // difference in ascent, so mixed sizes stand on one line.
        const float baseline = line.y * style.lineSpacing * scale + m_fonts.Ascent(biggest * scale);
        for (const auto& piece : line.pieces) {
            SurfacePtr glyphs = m_fonts.RenderLine(piece.text, piece.size * scale, piece.color);
            if (!glyphs) {
                continue;
            }
            const int x = static_cast<int>(std::lround((piece.x - minX) * scale)) + 1;
            const int y =
                static_cast<int>(std::lround(baseline - m_fonts.Ascent(piece.size * scale)));
            Compose(surface.get(), glyphs.get(), x, y);
        }
    }
    Label label;
    label.color = SDL_CreateTextureFromSurface(m_pRenderer, surface.get());
    if (label.color == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(label.color, SDL_BLENDMODE_BLEND);
    // Kept in memory because the outline mask is built from these pixels, and only once the label
    // is drawn with an outline.
    label.maskSurface = std::move(surface);
    label.width = static_cast<float>(w);
    label.height = static_cast<float>(h);
    label.offsetX = minX * scale - 1;
    label.lastFrame = m_nFrame;
    return &m_labels.emplace(key, std::move(label)).first->second;
}

// Paints the outline copies first and the coloured text over them. An outline is the label's white
// mask drawn repeatedly around a circle, so one label serves any outline colour, distance or
// count.
void SdlRenderer::DrawText(const TextStyle& style, const Affine2& world, const RectF& local,
                           Color tint, const std::vector<OutlineSpec>& outlines) {
    const float scale = ScaleOf(world);
    if (scale <= 1e-4f || tint.a <= 0.0f) {
        return;
    }
    Label* label = LabelOf(style, local, scale);
    if (label == nullptr) {
        return;
    }
    const RectF quad = LabelQuad(*label, style, local, scale);
    if (!outlines.empty()) {
        if (label->mask == nullptr && label->maskSurface) {
            // White glyph shapes: the coverage without the text colour's own alpha, which the
            // outline applies only when it uses the graphic's alpha.
            SDL_Surface* s = label->maskSurface.get();
            // The lower bound prevents a division by zero for fully transparent text. At text
            // alpha 0.5 a pixel of alpha 64 becomes 128; the cap below handles runs more opaque
            // than the base colour.
            const float textAlpha = std::clamp(style.color.a, 1.0f / 255.0f, 1.0f);
            SDL_LockSurface(s);
            for (int row = 0; row < s->h; ++row) {
                auto* px =
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + row * s->pitch);
                for (int x = 0; x < s->w; ++x) {
                    const float a =
                        std::min(1.0f, static_cast<float>(px[x] >> 24) / 255.0f / textAlpha);
                    px[x] = (static_cast<uint32_t>(Byte(a)) << 24) | 0x00FFFFFFu;
                }
            }
            SDL_UnlockSurface(s);
            label->mask = SDL_CreateTextureFromSurface(m_pRenderer, s);
            if (label->mask != nullptr) {
                SDL_SetTextureBlendMode(label->mask, SDL_BLENDMODE_BLEND);
            }
            // Released even if the upload failed, so it is not attempted again for this label; the
            // text is then drawn without an outline.
            label->maskSurface.reset();
        }
        for (const OutlineSpec& spec : outlines) {
            const float graphicAlpha = spec.useGraphicAlpha ? style.color.a : 1.0f;
            const Color c = Multiply(spec.color, Color{1, 1, 1, tint.a * graphicAlpha});
            // A small frame would shrink the outline below a pixel, where it vanishes.
            const float distance = std::max(spec.distance, kMinOutlinePixels / scale);
            for (int i = 0; i < spec.number && label->mask != nullptr; ++i) {
                // Spreads the copies evenly: with number 8 they lie 45 degrees apart. A number of
                // 0 draws none.
                const float angle = 2.0f * static_cast<float>(M_PI) * i / spec.number;
                const RectF shifted{quad.x + distance * std::cos(angle),
                                    quad.y + distance * std::sin(angle), quad.width, quad.height};
                DrawQuad(label->mask, world, shifted, {0, 0, 1, 1}, c, nullptr);
            }
        }
    }
    DrawQuad(label->color, world, quad, {0, 0, 1, 1}, tint, nullptr);
}

void SdlRenderer::PushClip(const Affine2& world, const RectF& local) {
    // Starts inside out, so the first corner sets all four limits. For a rotated rectangle the
    // clip becomes its upright bounding box, because SDL clips only to such boxes.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector2 p : {Vector2{local.x, local.y}, Vector2{local.x + local.width, local.y},
                            Vector2{local.x, local.y + local.height},
                            Vector2{local.x + local.width, local.y + local.height}}) {
        const Vector2 s = ToSdl(world.Apply(p));
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
               static_cast<int>(std::ceil(x1) - std::floor(x0)),
               static_cast<int>(std::ceil(y1) - std::floor(y0))};
    if (!m_clips.empty()) {
        SDL_Rect both{};
        // A nested clip can only narrow the one around it. Without an overlap the result is an
        // explicitly empty rectangle, and it is still pushed so that the matching PopClip finds
        // its entry.
        if (!SDL_IntersectRect(&r, &m_clips.back(), &both)) {
            both = {0, 0, 0, 0};
        }
        r = both;
    }
    m_clips.push_back(r);
    SDL_RenderSetClipRect(m_pRenderer, &m_clips.back());
}

void SdlRenderer::PopClip() {
    if (!m_clips.empty()) {
        m_clips.pop_back();
    }
    // Passing null turns clipping off when no clip is left; in a partial repaint the damage
    // rectangle is what remains.
    SDL_RenderSetClipRect(m_pRenderer, m_clips.empty() ? nullptr : &m_clips.back());
}

TextMetrics SdlRenderer::Metrics() {
    return m_fonts.Metrics(Screen::CanvasScale());
}

void SdlRenderer::RequestCapture(Capture capture) {
    // Only queued here: the callback runs in the next Draw, which then repaints the whole picture
    // even if nothing changed.
    m_captures.push_back(std::move(capture));
}

SurfacePtr SdlRenderer::ReadPixels() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_pRenderer, &w, &h);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        return surface;
    }
    // Reading covers the whole output, so a clip left from drawing is lifted first. It is not
    // restored, as BeginTarget sets the clip for each frame.
    SDL_RenderSetClipRect(m_pRenderer, nullptr);
    if (SDL_RenderReadPixels(m_pRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                             surface->pitch) != 0) {
        Log::Error(std::string("SDL_RenderReadPixels: ") + SDL_GetError());
        return nullptr;
    }
    return surface;
}

// Drops labels and rescaled pictures that have gone unused; textures of whole bitmaps and
// silhouettes stay until the destructor.
void SdlRenderer::EvictLabels() {
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        // An entry last used in frame 100 may go once the count exceeds 220. Draw calls this at
        // every 60th drawn frame, so it goes at 240.
        if (it->second.lastFrame + kLabelLifetime < m_nFrame) {
            if (it->second.texture != nullptr) {
                SDL_DestroyTexture(it->second.texture);
            }
            it = m_scaled.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_labels.begin(); it != m_labels.end();) {
        if (it->second.lastFrame + kLabelLifetime < m_nFrame) {
            SDL_DestroyTexture(it->second.color);
            if (it->second.mask != nullptr) {
                SDL_DestroyTexture(it->second.mask);
            }
            it = m_labels.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
