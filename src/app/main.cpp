/*
 * Reads the command line and starts one of two runs: autoplay, with a way to draw off screen, or
 * the desktop game. Autoplay is looked for first and then parses the whole line itself, so the
 * options of the desktop loop do not apply to it. The desktop loop gathers its options into one
 * structure, and RunDesktopApp gets it only after the combination has been checked. Refused input
 * ends with the usage status before any game starts.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DesktopApp.h"
#include "app/ExitStatus.h"
#include "app/WindowSize.h"
#include "app/autoplay/AutoplayOptions.h"
#include "app/autoplay/AutoplaySession.h"
#include "framework/sound/SoundSynth.h"
#include "phases/GameController.h"
#include "platform/sdl/SdlPlatform.h"
#include "rules/NapoleonRule.h"

namespace {

const char* const kExitStatuses =
    "exit status: 0 done; 1 something failed (see the log); 2 a refused command line;\n"
    "  3 another copy of the game is running for this user (this one ends without touching\n"
    "  the saved data; autoplay, which keeps its statistics in memory, may run beside it)\n";

// The off-screen frame with screen capture, for autoplay's pictures of the table.
std::shared_ptr<void> InstallOffscreenDrawing(platform::Engine& engine) {
    // The result is an untyped owner: the caller keeps drawing alive by holding it and needs no
    // SDL types. It is empty when the platform could not be created, and the card pictures are
    // then skipped.
    platform::sdl::SdlOptions sdlOptions;
    sdlOptions.headless = true;
    std::shared_ptr<platform::sdl::SdlPlatform> sdl =
        platform::sdl::SdlPlatform::Create(engine, sdlOptions);
    if (sdl) {
        sdl->DrawCardPictures();
    }
    return sdl;
}

// `--window WxH`: the window's size for this run, instead of the one kept from the last run.
bool ParseWindowOption(const char* value, DesktopAppOptions& options) {
    // Null means that --window was the last word on the line.
    if (value == nullptr) {
        std::fprintf(stderr, "napoleon: --window needs a size such as 540x960\n");
        return false;
    }
    std::string error;
    const std::optional<WindowSize> size = WindowSize::Parse(value, error);
    if (!size) {
        std::fprintf(stderr, "napoleon: --window: %s\n", error.c_str());
        return false;
    }
    // The options change only after a successful parse: 540x960 gives width 540 and height 960,
    // and a refused size leaves them as they were.
    options.width = size->width;
    options.height = size->height;
    options.sizeGiven = true;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (AutoplayOptions::IsRequested(args)) {
        std::string error;
        const std::optional<AutoplayOptions> autoplay = AutoplayOptions::Parse(args, error);
        if (!autoplay) {
            std::fprintf(stderr, "napoleon: %s\n%s", error.c_str(), AutoplayOptions::Usage());
            return ExitStatus::USAGE;
        }
        // The effects the table plays, as the game has them; autoplay never plays a tune.
        SoundSynth::RegisterEffects();
        return AutoplaySession::Run(*autoplay, &InstallOffscreenDrawing);
    }
    DesktopAppOptions options;
    bool windowGiven = false;
    // Options that need a value match only when another word follows, and ++i consumes that word.
    // A trailing --scene thus falls through to the usage text at the end. So does --size 0x900,
    // because both sides must lie between 1 and 8192.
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
        } else if (arg == "--debug-properties") {
            options.debugProperties = true;
        } else if (arg == "--scene" && i + 1 < argc) {
            options.startScene = argv[++i];
        } else if (arg == "--size" && i + 1 < argc &&
                   std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) == 2 &&
                   options.width > 0 && options.height > 0 && options.width <= 8192 &&
                   options.height <= 8192) {
            // a window or frame size such as 1080x1920
            options.sizeGiven = true;
        } else if (arg == "--window") {
            // Unlike the other options with values, --window is matched even without one, so that
            // it can print its own message.
            if (!ParseWindowOption(i + 1 < argc ? argv[++i] : nullptr, options)) {
                return ExitStatus::USAGE;
            }
            windowGiven = true;
        } else {
            // Asked-for help goes to standard output and succeeds; an unknown option prints the
            // same text to standard error and ends with the usage status.
            const bool help = arg == "--help" || arg == "-h";
            std::FILE* out = help ? stdout : stderr;
            std::fprintf(out,
                         "usage: napoleon [--rules] [--window WxH] [--size WxH] [--scene NAME] "
                         "[--debug-properties] [--headless [--screenshot FILE] [--frames N]]\n%s"
                         "%s",
                         AutoplayOptions::Usage(), kExitStatuses);
            return help ? ExitStatus::OK : ExitStatus::USAGE;
        }
    }
    // Checked after the loop, so the order of --headless and --window on the line does not matter.
    if (options.headless && windowGiven) {
        std::fprintf(stderr, "napoleon: --window sizes the window; headless frames take --size\n");
        return ExitStatus::USAGE;
    }
    return RunDesktopApp(options);
}
