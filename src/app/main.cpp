#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DesktopApp.h"
#include "app/autoplay/AutoplayOptions.h"
#include "app/autoplay/AutoplaySession.h"
#include "framework/sound/SoundSynth.h"
#include "phases/GameController.h"
#include "platform/sdl/SdlPlatform.h"
#include "rules/NapoleonRule.h"

namespace {

// The off-screen frame with screen capture, for autoplay's pictures of the table.
std::shared_ptr<void> InstallOffscreenDrawing(platform::Engine& engine) {
    platform::sdl::SdlOptions sdlOptions;
    sdlOptions.headless = true;
    std::shared_ptr<platform::sdl::SdlPlatform> sdl =
        platform::sdl::SdlPlatform::Create(engine, sdlOptions);
    if (sdl) {
        sdl->DrawCardPictures();
    }
    return sdl;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (AutoplayOptions::IsRequested(args)) {
        std::string error;
        const std::optional<AutoplayOptions> autoplay = AutoplayOptions::Parse(args, error);
        if (!autoplay) {
            std::fprintf(stderr, "napoleon: %s\n%s", error.c_str(), AutoplayOptions::Usage());
            return 2;
        }
        // The effects the table plays, as the game has them; autoplay never plays a tune.
        SoundSynth::RegisterEffects();
        return AutoplaySession::Run(*autoplay, &InstallOffscreenDrawing);
    }
    DesktopAppOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rules") {
            NapoleonRule::DefaultRule();
            std::puts(GameController::GetAdditionalRules(false).c_str());
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshotPath = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
        } else if (arg == "--scene" && i + 1 < argc) {
            options.startScene = argv[++i];
        } else if (arg == "--size" && i + 1 < argc &&
                   std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) == 2 &&
                   options.width > 0 && options.height > 0 && options.width <= 8192 &&
                   options.height <= 8192) {
            // a window or frame size such as 1080x1920
        } else {
            const bool help = arg == "--help" || arg == "-h";
            std::FILE* out = help ? stdout : stderr;
            std::fprintf(out,
                         "usage: napoleon [--rules] [--size WxH] [--scene NAME] [--headless "
                         "[--screenshot FILE] [--frames N]]\n%s",
                         AutoplayOptions::Usage());
            return help ? 0 : 2;
        }
    }
    return RunDesktopApp(options);
}
