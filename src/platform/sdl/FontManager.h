#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/TextLayout.h"

namespace platform::sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The game's fonts, found through fontconfig: a Japanese face first, then a face for whatever
// the first lacks (suit marks in some fonts, rare symbols). Text is drawn in runs split by
// the face that holds each character. Sizes are pixel sizes; faces are opened per size on
// first use and kept.
class FontManager {
public:
    FontManager();
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // Finds and opens the faces; false (with an error line) when no usable font exists.
    bool Init();
    bool Ready() const { return !m_paths.empty(); }
    const std::vector<std::string>& FacePaths() const { return m_paths; }

    float Width(std::string_view text, float pixelSize);
    float LineHeight(float pixelSize);
    float Ascent(float pixelSize);
    // Metrics in canvas units when a unit is `scale` pixels.
    TextMetrics Metrics(float scale);

    // One line of text in one colour, alpha-blended glyphs on a transparent surface.
    SurfacePtr RenderLine(std::string_view text, float pixelSize, Color color);
    // The same as a bitmap (for pictures drawn at start-up).
    Bitmap RenderBitmap(std::string_view text, float pixelSize, Color color);

    // The pieces of text with the face index that draws each.
    std::vector<std::pair<int, std::string>> SplitByFace(std::string_view text, int pixelSize);

private:
    TTF_Font* Face(int index, int pixelSize);

    std::vector<std::string> m_paths;
    std::map<std::pair<int, int>, TTF_Font*> m_faces;
    bool m_bTtfStarted = false;
    bool m_bFcStarted = false;
};

}  // namespace platform::sdl
