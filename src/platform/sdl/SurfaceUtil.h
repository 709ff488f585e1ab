#pragma once

#include <string>

#include "platform/sdl/FontManager.h"
#include "platform/ui/Bitmap.h"

namespace platform::sdl {

// A copy of the bitmap as a 32-bit surface with alpha.
SurfacePtr ToSurface(const Bitmap& bitmap);
// A copy of the surface's pixels as a bitmap (any pixel format).
Bitmap ToBitmap(SDL_Surface* surface);
// Writes a PNG; false with an error line on failure.
bool SavePng(SDL_Surface* surface, const std::string& path);

}  // namespace platform::sdl
