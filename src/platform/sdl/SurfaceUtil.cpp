/*
 * Copies pixels between Bitmap and SDL surfaces in both directions and writes surfaces out as PNG.
 * Both copies go through RGBA32, four bytes per pixel, so a whole row moves with one memcpy.
 */
#include "platform/sdl/SurfaceUtil.h"

#include <SDL_image.h>

#include <cstring>

#include "platform/core/Log.h"

namespace platform::sdl {

SurfacePtr ToSurface(const Bitmap& bitmap) {
    SurfacePtr s(
        SDL_CreateRGBSurfaceWithFormat(0, bitmap.width, bitmap.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) {
        return s;
    }
    SDL_LockSurface(s.get());
    // Copied row by row because pitch, the surface's row length in bytes, may include padding
    // beyond width * 4.
    for (int y = 0; y < bitmap.height; ++y) {
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, bitmap.At(0, y),
                    static_cast<std::size_t>(bitmap.width) * 4);
    }
    SDL_UnlockSurface(s.get());
    return s;
}

Bitmap ToBitmap(SDL_Surface* surface) {
    if (surface == nullptr) {
        return Bitmap{};
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    // A failed conversion gives the same empty Bitmap as a null surface, so the result alone can't
    // tell them apart.
    if (!rgba) {
        return Bitmap{};
    }
    Bitmap bitmap(rgba->w, rgba->h);
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(bitmap.At(0, y), static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return bitmap;
}

bool SavePng(SDL_Surface* surface, const std::string& path) {
    if (surface == nullptr || IMG_SavePNG(surface, path.c_str()) != 0) {
        Log::Error("PNG を保存できない: " + path + " " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace platform::sdl
