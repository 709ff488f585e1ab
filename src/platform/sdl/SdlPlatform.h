#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Backends.h"
#include "platform/engine/Clocks.h"
#include "platform/sdl/FontManager.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/TextInput.h"

namespace platform {
class Engine;
}

namespace platform::sdl {

struct SdlOptions {
    bool headless = false;
    int width = 540;  // window size in points, or the off-screen frame in pixels
    int height = 960;
    int minWindowSide = 200;  // the window cannot be made smaller than this
    bool audio = true;        // windowed only; headless runs record sounds instead
    std::string title = "ナポレオン";
    float cardPixelsPerUnit = 2.0f;  // sharpness of the card pictures
    // Windowed only: a still picture is not drawn again (off-screen frames are always drawn).
    bool redrawOnlyChanges = true;
};

// Everything the engine needs from SDL: the window (resizable, HiDPI, vsync) or an off-screen
// software frame, the renderer, fonts, card pictures, input with IME text entry, screenshots,
// audio through SDL_mixer and the clipboard of the desktop services. Made once per run and
// plugged into an engine; the windowed and headless runs differ only here.
class SdlPlatform : public InputSource, public TextInputHost, public ScreenCapture {
public:
    static std::unique_ptr<SdlPlatform> Create(Engine& engine, const SdlOptions& options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool headless() const { return m_options.headless; }
    SdlRenderer& renderer() { return *m_pDrawer; }
    FontManager& fonts() { return m_fonts; }
    // The last drawn frame (off-screen runs), for tests.
    SDL_Surface* frameSurface() const { return m_pFrame; }
    SDL_Window* window() const { return m_pWindow; }
    // The window's size in points while it is a plain window (not minimised, maximised or full
    // screen: such a size is not one to open the next window with); none off-screen.
    std::optional<std::pair<int, int>> WindowSize() const;

    // InputSource
    void Poll(std::vector<InputEvent>& events) override;
    // TextInputHost
    void Start(const RectF& screenRect) override;
    void Stop() override;
    // ScreenCapture
    void CaptureNextFrame(const std::string& path, bool alpha, bool dePremultiply,
                          Done done) override;
    std::shared_ptr<const Sprite> LoadImage(const std::string& path) override;

    // Draws the card pictures into the sprite registry (once per run).
    void DrawCardPictures();

private:
    SdlPlatform(Engine& engine, const SdlOptions& options);
    bool Open();
    void UpdateScreenSize();
    Vector2 ToScreen(int x, int y) const;

    Engine& m_engine;
    SdlOptions m_options;
    FontManager m_fonts;
    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Surface* m_pFrame = nullptr;
    std::unique_ptr<SdlRenderer> m_pDrawer;
    RealClock m_clock;
    bool m_bVideo = false;
};

}  // namespace platform::sdl
