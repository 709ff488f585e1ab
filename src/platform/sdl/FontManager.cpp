/*
 * Finds font files through fontconfig and renders text with SDL_ttf, choosing a face for each
 * character. Init fills m_paths with one or two files, and a position in that list is the face
 * index used everywhere else. Face opens a file at a given size on first request and caches it.
 * Width and RenderLine both go through SplitByFace, so text is measured and drawn with the same
 * split. Init has to succeed first; until then the measuring calls return fallbacks and RenderLine
 * returns null.
 */
#include "platform/sdl/FontManager.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/sdl/SurfaceUtil.h"

namespace platform::sdl {
namespace {

// Families tried in order for the first face; the first one fontconfig really has wins.
const char* const kJapaneseFamilies[] = {"IPAGothic", "VL Gothic", "IPAPGothic", "Noto Sans CJK JP",
                                         "TakaoGothic"};
const char* const kFallbackFamilies[] = {"DejaVu Sans", "Noto Sans Symbols2", "FreeSans"};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The file of a family when fontconfig knows that family (not just its nearest substitute).
std::string FindFamily(const char* family) {
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (pattern == nullptr) {
        return path;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFontMatch answers with the nearest font even when the family is missing, so the names on
    // the result are compared with the one asked for.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr) {
        FcChar8* file = nullptr;
        bool sameFamily = false;
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            sameFamily = sameFamily || Lower(reinterpret_cast<const char*>(name)) == Lower(family);
        }
        if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // The string belongs to the pattern, so it is copied before FcPatternDestroy.
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

template <std::size_t N>
std::string FindFirst(const char* const (&families)[N]) {
    for (const char* family : families) {
        std::string path = FindFamily(family);
        if (!path.empty() && std::filesystem::exists(path)) {
            return path;
        }
    }
    return {};
}

// Decodes one code point; malformed bytes come back as U+FFFD and advance one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length; 0 means a stray continuation byte or an invalid
    // lead. For E3 81 82, n is 3, the lead keeps 0x3, and the two six-bit steps give 0xC1 and then
    // 0x3042.
    int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the text also takes the one-byte path, which keeps the loop
    // below inside the view.
    if (n == 0 || i + n > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += n;
    return cp;
}

int PixelSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

// Managers that have started fontconfig; the last one to go releases its caches.
int g_nFontconfigUsers = 0;

}  // namespace

FontManager::FontManager() = default;

FontManager::~FontManager() {
    // Fonts are closed while SDL_ttf is still running. FcFini clears state shared by the whole
    // process, so only the last remaining manager that started fontconfig calls it.
    for (auto& [key, font] : m_faces) {
        TTF_CloseFont(font);
    }
    if (m_bTtfStarted) {
        TTF_Quit();
    }
    if (m_bFcStarted && --g_nFontconfigUsers == 0) {
        FcFini();
    }
}

bool FontManager::Init() {
    if (!m_bTtfStarted) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("TTF_Init: ") + TTF_GetError());
            return false;
        }
        m_bTtfStarted = true;
    }
    m_paths.clear();
    if (!m_bFcStarted) {
        if (FcInit() == FcFalse) {
            Log::Error("fontconfig を初期化できない");
        } else {
            m_bFcStarted = true;
            ++g_nFontconfigUsers;
        }
    }
    // An empty result is left out, so if no Japanese family is found the fallback becomes face 0
    // and sets the baseline and line height.
    for (const std::string& path : {FindFirst(kJapaneseFamilies), FindFirst(kFallbackFamilies)}) {
        if (!path.empty()) {
            m_paths.push_back(path);
        }
    }
    if (m_paths.empty()) {
        Log::Error("フォントが見つからない");
        return false;
    }
    for (const auto& path : m_paths) {
        Log::Info("font: " + path);
    }
    return true;
}

TTF_Font* FontManager::Face(int index, int pixelSize) {
    const auto key = std::make_pair(index, pixelSize);
    if (auto it = m_faces.find(key); it != m_faces.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(m_paths[index].c_str(), pixelSize);
    if (font == nullptr) {
        Log::Error(std::string("TTF_OpenFont: ") + TTF_GetError());
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A failed open is cached as null too, so it is neither retried nor logged again for that face
    // and size.
    m_faces[key] = font;
    return font;
}

std::vector<std::pair<int, std::string>> FontManager::SplitByFace(std::string_view text,
                                                                  int pixelSize) {
    std::vector<std::pair<int, std::string>> pieces;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t cp = NextCodePoint(text, i);
        // A character that no face provides stays with face 0.
        int face = 0;
        for (int f = 0; f < static_cast<int>(m_paths.size()); ++f) {
            TTF_Font* font = Face(f, pixelSize);
            if (font != nullptr && TTF_GlyphIsProvided32(font, cp)) {
                face = f;
                break;
            }
        }
        std::string_view piece = text.substr(start, i - start);
        // An undecodable byte is replaced with the encoded U+FFFD, so the piece does not carry the
        // stray byte on to SDL_ttf.
        if (cp == 0xFFFD && piece != "\xEF\xBF\xBD") {
            piece = "\xEF\xBF\xBD";
        }
        // Neighbours with the same face are merged: with ♠ only in the second face, A♠BC gives (0,
        // A), (1, ♠), (0, BC).
        if (!pieces.empty() && pieces.back().first == face) {
            pieces.back().second += piece;
        } else {
            pieces.emplace_back(face, std::string(piece));
        }
    }
    return pieces;
}

float FontManager::Width(std::string_view text, float pixelSize) {
    if (!Ready() || text.empty()) {
        return 0.0f;
    }
    const int px = PixelSize(pixelSize);
    int total = 0;
    for (const auto& [face, piece] : SplitByFace(text, px)) {
        int w = 0;
        int h = 0;
        if (TTF_Font* font = Face(face, px);
            font && TTF_SizeUTF8(font, piece.c_str(), &w, &h) == 0) {
            total += w;
        }
    }
    // Measured at the whole-pixel size, then stretched to the requested one: 60 pixels at size 12
    // become 62 for 12.4.
    return static_cast<float>(total) * pixelSize / px;
}

float FontManager::LineHeight(float pixelSize) {
    if (!Ready()) {
        return pixelSize;
    }
    TTF_Font* font = Face(0, PixelSize(pixelSize));
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : pixelSize;
}

float FontManager::Ascent(float pixelSize) {
    TTF_Font* font = Ready() ? Face(0, PixelSize(pixelSize)) : nullptr;
    return font ? static_cast<float>(TTF_FontAscent(font)) : pixelSize;
}

// The functions hold a pointer to this manager, so it must outlive the metrics; scale must not be
// zero. At scale 2 a size of 16 is measured at 32 pixels and the result halved.
TextMetrics FontManager::Metrics(float scale) {
    TextMetrics m;
    m.width = [this, scale](std::string_view text, float size) {
        return Width(text, size * scale) / scale;
    };
    m.lineHeight = [this, scale](float size) { return LineHeight(size * scale) / scale; };
    return m;
}

SurfacePtr FontManager::RenderLine(std::string_view text, float pixelSize, Color color) {
    if (!Ready() || text.empty()) {
        return nullptr;
    }
    const int px = PixelSize(pixelSize);
    const auto pieces = SplitByFace(text, px);
    // Every piece sits on the first face's baseline so that mixed faces line up.
    const int ascent = TTF_FontAscent(Face(0, px));
    const int height = TTF_FontHeight(Face(0, px));
    std::vector<std::pair<SurfacePtr, int>> parts;
    int width = 0;
    int top = 0;
    int bottom = height;
    const SDL_Color fg{static_cast<Uint8>(std::lround(std::clamp(color.r, 0.f, 1.f) * 255)),
                       static_cast<Uint8>(std::lround(std::clamp(color.g, 0.f, 1.f) * 255)),
                       static_cast<Uint8>(std::lround(std::clamp(color.b, 0.f, 1.f) * 255)),
                       static_cast<Uint8>(std::lround(std::clamp(color.a, 0.f, 1.f) * 255))};
    for (const auto& [face, piece] : pieces) {
        TTF_Font* font = Face(face, px);
        if (font == nullptr) {
            continue;
        }
        SurfacePtr s(TTF_RenderUTF8_Blended(font, piece.c_str(), fg));
        if (!s) {
            continue;
        }
        // dy shifts a piece onto the shared baseline and may be negative. With first-face ascent
        // 20 and height 25, a piece with ascent 24 and height 30 gets dy = -4, so top is -4,
        // bottom is 26, and the surface is 30 high with the first face drawn at y = 4.
        const int dy = ascent - TTF_FontAscent(font);
        top = std::min(top, dy);
        bottom = std::max(bottom, dy + s->h);
        width += s->w;
        parts.emplace_back(std::move(s), dy);
    }
    if (parts.empty()) {
        return nullptr;
    }
    SurfacePtr line(
        SDL_CreateRGBSurfaceWithFormat(0, width, bottom - top, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!line) {
        return nullptr;
    }
    SDL_FillRect(line.get(), nullptr, 0);
    int x = 0;
    for (auto& [s, dy] : parts) {
        // With blending off the glyph pixels are copied together with their alpha; blending onto
        // the clear surface would multiply the colour by alpha and darken the edges.
        SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, dy - top, s->w, s->h};
        SDL_BlitSurface(s.get(), nullptr, line.get(), &dst);
        x += s->w;
    }
    return line;
}

Bitmap FontManager::RenderBitmap(std::string_view text, float pixelSize, Color color) {
    SurfacePtr s = RenderLine(text, pixelSize, color);
    return s ? ToBitmap(s.get()) : Bitmap{};
}

}  // namespace platform::sdl
