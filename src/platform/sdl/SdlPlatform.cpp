/*
 * Connects an engine to SDL. Opening makes either a window with its renderer or an off-screen
 * surface, then registers the hooks through which the engine and the global services reach clock,
 * audio, clipboard, input and screenshots. Each poll turns queued SDL events into engine events,
 * with mouse positions changed from window points to y-up drawable pixels, while drawing is left
 * to the owned SdlRenderer. The hooks lead back to this object, so the destructor unplugs them
 * before it frees the drawer, renderer, window and surface, in that order.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/CardArt.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/SurfaceUtil.h"
#include "platform/services/Audio.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/TextMeasure.h"

namespace platform::sdl {
namespace {

// These keys have a double role: Poll drops their KeyPress while SDL text input is active, because
// the same stroke also arrives as SDL_TEXTINPUT. Digits and punctuation need no entry, since KeyOf
// maps them to None.
bool TypesText(SDL_Keycode code) {
    return code == SDLK_SPACE || (code >= SDLK_a && code <= SDLK_z);
}

// Several SDL keys may share one engine key, and None tells Poll to send nothing. A further letter
// added here is already covered by TypesText; a digit or sign would have to be added there too, or
// it would act while the user types.
Key KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_l:
            return Key::L;
        case SDLK_h:
            return Key::H;
        default:
            return Key::None;
    }
}

// Pixels of the captured frame ready for the file: opaque unless alpha is kept, colours divided
// by alpha when asked.
void PrepareForFile(SDL_Surface* frame, bool alpha, bool dePremultiply) {
    // The shifts below read each pixel as ARGB8888, the format ReadPixels creates. Rows are
    // stepped by pitch because a row may be longer than its pixels.
    SDL_LockSurface(frame);
    for (int y = 0; y < frame->h; ++y) {
        auto* px =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->pixels) + y * frame->pitch);
        for (int x = 0; x < frame->w; ++x) {
            uint32_t a = px[x] >> 24;
            uint32_t r = (px[x] >> 16) & 0xFF, g = (px[x] >> 8) & 0xFF, b = px[x] & 0xFF;
            // Alpha 0 would divide by zero and alpha 255 changes nothing. Otherwise red 64 at
            // alpha 128 becomes 64 * 255 / 128 = 127; the cap keeps a colour larger than its alpha
            // from spilling into the neighbouring channel's bits.
            if (dePremultiply && a > 0 && a < 255) {
                r = std::min<uint32_t>(255, r * 255 / a);
                g = std::min<uint32_t>(255, g * 255 / a);
                b = std::min<uint32_t>(255, b * 255 / a);
            }
            // Comes after the division, which needs the pixel's real alpha.
            if (!alpha) {
                a = 255;
            }
            px[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockSurface(frame);
}

// The software renderer draws into the window's own pixels where the video driver has them,
// rather than into a texture that OpenGL uploads and draws at every present: without a GPU that
// round trip costs more than drawing the frame. The environment still decides when it says.
void UseNativeFramebuffer() {
    // SDL names a driver only once the video subsystem is up, so this runs after
    // SDL_InitSubSystem, and before the window and renderer are made so that the hint is in place
    // for them.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr &&
        (std::string_view(driver) == "x11" || std::string_view(driver) == "offscreen")) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
}

}  // namespace

SdlPlatform::SdlPlatform(Engine& engine, const SdlOptions& options)
    : m_engine(engine), m_options(options) {}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(Engine& engine, const SdlOptions& options) {
    // If Open fails part way, leaving this scope runs the destructor, which frees just the SDL
    // objects whose pointer or flag was set.
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(engine, options));
    if (!platform->Open()) {
        return nullptr;
    }
    return platform;
}

bool SdlPlatform::Open() {
    // SDL reads this hint when a texture is created, so it is set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!m_fonts.Init()) {
        return false;
    }
    if (m_options.headless) {
        // A software renderer drawing into a surface: no video driver, no display.
        m_pFrame = SDL_CreateRGBSurfaceWithFormat(0, m_options.width, m_options.height, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        // The renderer draws straight into m_pFrame, so the surface has to outlive it.
        m_pRenderer = m_pFrame ? SDL_CreateSoftwareRenderer(m_pFrame) : nullptr;
        if (m_pRenderer == nullptr) {
            Log::Error(std::string("SDL software renderer: ") + SDL_GetError());
            return false;
        }
    } else {
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("SDL video: ") + SDL_GetError());
            return false;
        }
        // Set only once the subsystem has started: the destructor uses it to balance the init, and
        // Poll, Start and Stop do nothing without it.
        m_bVideo = true;
        UseNativeFramebuffer();
        m_pWindow = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, m_options.width, m_options.height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (m_pWindow == nullptr) {
            Log::Error(std::string("SDL_CreateWindow: ") + SDL_GetError());
            return false;
        }
        SDL_SetWindowMinimumSize(m_pWindow, m_options.minWindowSide, m_options.minWindowSide);
        // Where no accelerated renderer can be made, the second attempt takes the software one.
        // SdlRenderer asks SDL which kind it received and chooses its redraw and scaling paths by
        // the answer.
        m_pRenderer =
            SDL_CreateRenderer(m_pWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (m_pRenderer == nullptr) {
            m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, SDL_RENDERER_SOFTWARE);
        }
        if (m_pRenderer == nullptr) {
            Log::Error(std::string("SDL_CreateRenderer: ") + SDL_GetError());
            return false;
        }
        // The first drawn frame waits until the card pictures and sounds are made; show the
        // title's starting black at once so the window never sits empty meanwhile.
        SDL_SetRenderDrawColor(m_pRenderer, 0, 0, 0, 255);
        SDL_RenderClear(m_pRenderer);
        SDL_RenderPresent(m_pRenderer);
        // Lets SDL handle the window's first system messages; the resulting events stay queued for
        // Poll.
        SDL_PumpEvents();
        SDL_StopTextInput();  // typing starts only when a field asks for it
        // The engine receives a pointer to a member of this object, which is why the destructor
        // resets the clock. An off-screen run leaves the engine's clock alone.
        m_engine.SetClock(&m_clock);
        if (m_options.audio) {
            // Without an audio device nothing is returned, and the backend that was set before
            // stays in place.
            if (auto mixer = MixerAudio::Open()) {
                Audio::SetBackend(std::move(mixer));
            }
        }
        auto desktop = std::make_unique<DesktopDeviceServices>();
        desktop->SetClipboard(
            [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
        Services::SetDevice(std::move(desktop));
    }
    // Needs the renderer from either branch above, and must exist before the hooks below are set,
    // since polling, captures and text metrics all go through m_pDrawer.
    m_pDrawer = std::make_unique<SdlRenderer>(m_pRenderer, m_fonts);
    m_pDrawer->SetPresent(!m_options.headless);
    if (!m_options.headless && m_options.redrawOnlyChanges) {
        m_pDrawer->SetRedrawOnlyChanges(&m_engine);
    }
    m_engine.SetRenderer(m_pDrawer.get());
    if (!m_options.headless) {
        // Headless runs keep whatever input the test or simulator feeds the engine.
        m_engine.SetInputSource(this);
        TextInputHost::Set(this);
    }
    ScreenCapture::Set(this);
    // Labels are measured as the renderer lays them out: at the canvas's current scale.
    TextMeasure::SetMetrics([this] { return m_pDrawer->Metrics(); });
    // The engine wants drawable pixels, which can differ from the requested size: 540 points on a
    // 2x display are 1080 pixels.
    UpdateScreenSize();
    return true;
}

SdlPlatform::~SdlPlatform() {
    // Unplugging comes first, so that nothing can call into this object while its parts are being
    // freed.
    m_engine.SetRenderer(nullptr);
    if (!m_options.headless) {
        m_engine.SetInputSource(nullptr);
        m_engine.SetClock(nullptr);
        Audio::SetBackend(nullptr);
        Services::SetDevice(nullptr);
    }
    // Another host may have registered itself since Open, and its registration must survive this
    // destructor. The same holds for the capture below.
    if (TextInputHost::Current() == this) {
        TextInputHost::Set(nullptr);
    }
    if (ScreenCapture::Current() == this) {
        ScreenCapture::Set(nullptr);
    }
    // The metrics callback captures this and would otherwise reach a freed drawer.
    TextMeasure::SetMetrics({});
    // The drawer's destructor destroys its textures, which needs the SDL renderer alive; the
    // renderer in turn goes before the window or surface it draws to.
    m_pDrawer.reset();
    if (m_pRenderer != nullptr) {
        SDL_DestroyRenderer(m_pRenderer);
    }
    if (m_pWindow != nullptr) {
        SDL_DestroyWindow(m_pWindow);
    }
    if (m_pFrame != nullptr) {
        SDL_FreeSurface(m_pFrame);
    }
    if (m_bVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlPlatform::DrawCardPictures() {
    // The pictures are drawn with m_fonts, so Open must have succeeded first.
    for (Sprite& sprite : CardArt::DrawAll(m_fonts, m_options.cardPixelsPerUnit)) {
        SpriteRegistry::Add(std::move(sprite));
    }
}

void SdlPlatform::UpdateScreenSize() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_pRenderer, &w, &h);
    // A failed query leaves both at 0; the engine then keeps its last good size instead of
    // dividing by an empty screen.
    if (w > 0 && h > 0) {
        m_engine.SetScreenSize(w, h);
    }
}

std::optional<std::pair<int, int>> SdlPlatform::WindowSize() const {
    if (m_pWindow == nullptr) {
        return std::nullopt;
    }
    const Uint32 unusual =
        SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_HIDDEN;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_pWindow, &w, &h);
    // The size is in points, the same unit SdlOptions takes for a window, so a caller can pass it
    // back as the width and height of a later one.
    if ((SDL_GetWindowFlags(m_pWindow) & unusual) != 0 || w <= 0 || h <= 0) {
        return std::nullopt;
    }
    return std::make_pair(w, h);
}

Vector2 SdlPlatform::ToScreen(int x, int y) const {
    // Window points to drawable pixels (HiDPI), then y up from the bottom.
    float sx = 1.0f;
    float sy = 1.0f;
    if (m_pWindow != nullptr) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_pWindow, &ww, &wh);
        if (ww > 0 && wh > 0) {
            // With a 540x960 point window and a 1080x1920 drawable both factors are 2, so the
            // point (100, 200) becomes (200, 1920 - 400) = (200, 1520). Off-screen the factors
            // stay 1.
            sx = static_cast<float>(m_engine.screenWidth()) / ww;
            sy = static_cast<float>(m_engine.screenHeight()) / wh;
        }
    }
    return {x * sx, m_engine.screenHeight() - y * sy};
}

void SdlPlatform::Poll(std::vector<InputEvent>& events) {
    if (!m_bVideo) {
        return;
    }
    SDL_Event e;
    // Drains the queue in arrival order, so a resize updates the engine's size before ToScreen
    // converts the mouse events queued behind it.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                events.push_back({InputEvent::Type::Quit, {}, {}, Key::None, {}});
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                events.push_back(InputEvent::ApplicationPause(true));
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                events.push_back(InputEvent::ApplicationPause(false));
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    UpdateScreenSize();
                    m_pDrawer->Invalidate();
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                           e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    // Nothing to show: frames stay cheap. A minimised desktop window is not
                    // a pause: the process keeps running and its room connection stays alive,
                    // so an online match goes on; only the system suspending the application
                    // (the background events above) pauses it.
                    m_pDrawer->SetSuspended(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    m_pDrawer->SetSuspended(false);
                    m_pDrawer->Invalidate();  // the window system may have lost the picture
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    events.push_back(InputEvent::Down(ToScreen(e.button.x, e.button.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    events.push_back(InputEvent::Up(ToScreen(e.button.x, e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                events.push_back(InputEvent::Move(ToScreen(e.motion.x, e.motion.y)));
                break;
            case SDL_MOUSEWHEEL: {
                int mx = 0, my = 0;
                // The cursor is asked for its position in window points, the unit ToScreen
                // expects; it is the position at polling time.
                SDL_GetMouseState(&mx, &my);
                InputEvent wheel{InputEvent::Type::Scroll,
                                 ToScreen(mx, my),
                                 {e.wheel.preciseX, e.wheel.preciseY},
                                 Key::None,
                                 {}};
                // A flipped wheel reports both axes with the opposite sign, so negating them gives
                // receivers one convention.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                    wheel.delta = wheel.delta * -1.0f;
                }
                events.push_back(wheel);
                break;
            }
            case SDL_KEYDOWN:
                // Repeats of a held key are not filtered out, so one hold can give many KeyPress
                // events.
                if (Key key = KeyOf(e.key.keysym.sym); key != Key::None) {
                    // Space and letters type text while a field takes it; they act otherwise.
                    if (!(TypesText(e.key.keysym.sym) && SDL_IsTextInputActive())) {
                        events.push_back(InputEvent::KeyPress(key));
                    }
                }
                break;
            case SDL_KEYUP:
                // Releases are sent even when the press was withheld as typed text, so a receiver
                // may see a KeyRelease with no KeyPress before it.
                if (Key key = KeyOf(e.key.keysym.sym); key != Key::None) {
                    events.push_back(InputEvent::KeyRelease(key));
                }
                break;
            case SDL_TEXTINPUT:
                events.push_back(InputEvent::TextInput(e.text.text));
                break;
            case SDL_TEXTEDITING:
                // Text the IME is still composing; the committed text arrives as SDL_TEXTINPUT.
                events.push_back({InputEvent::Type::TextEditing, {}, {}, Key::None, e.edit.text});
                break;
            default:
                break;
        }
    }
}

void SdlPlatform::Start(const RectF& screenRect) {
    if (!m_bVideo) {
        return;
    }
    const Vector2 top = ToScreen(0, 0);  // drawable height at y = 0
    // The scene's y runs up and SDL's runs down: on a 960 pixel high screen, y = 300 becomes 660.
    // The size is at least 1 so that a very thin field does not give an empty rectangle.
    SDL_Rect r{static_cast<int>(screenRect.x), static_cast<int>(top.y - screenRect.y),
               std::max(1, static_cast<int>(screenRect.width)),
               std::max(1, static_cast<int>(screenRect.height))};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void SdlPlatform::Stop() {
    if (m_bVideo) {
        SDL_StopTextInput();
    }
}

void SdlPlatform::CaptureNextFrame(const std::string& path, bool alpha, bool dePremultiply,
                                   Done done) {
    // The callback runs later, inside the drawer's Draw, so path, flags and done are captured by
    // value. Each request is handed its own surface, so changing the pixels in place does not
    // affect other captures of the same frame.
    m_pDrawer->RequestCapture([path, alpha, dePremultiply, done](SDL_Surface* frame) {
        bool saved = false;
        if (frame != nullptr) {
            PrepareForFile(frame, alpha, dePremultiply);
            std::error_code ec;
            // An error here is left in ec on purpose of flow: a missing folder shows up as a
            // failed SavePng, and done still hears false.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
            saved = SavePng(frame, path);
        }
        if (done) {
            done(saved);
        }
    });
}

}  // namespace platform::sdl

namespace platform::sdl {

std::shared_ptr<const Sprite> SdlPlatform::LoadImage(const std::string& path) {
    SurfacePtr surface(IMG_Load(path.c_str()));
    if (!surface) {
        return nullptr;
    }
    auto bitmap = std::make_shared<const Bitmap>(ToBitmap(surface.get()));
    // A bitmap of zero width counts as a failed load, so callers have just the null result to
    // check.
    if (bitmap->width == 0) {
        return nullptr;
    }
    // One pixel becomes one unit of sprite size. The bitmap is new at each load, and the renderer
    // caches textures by bitmap address, so loading a path again also uploads it again.
    return std::make_shared<const Sprite>(Sprite{path, static_cast<float>(bitmap->width),
                                                 static_cast<float>(bitmap->height), bitmap});
}

}  // namespace platform::sdl
