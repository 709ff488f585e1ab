#pragma once

#include <functional>
#include <memory>

#include "app/autoplay/AutoplayOptions.h"

namespace platform {
class Engine;
class HeadlessDriver;
}  // namespace platform

// An unattended run of the real scenes without a window.
class AutoplaySession {
public:
    // The virtual clock's frame: coarser than the window's 1/60 s, so an animation takes fewer
    // frames; every wait and animation is timed by the clock, so the matches play the same.
    static constexpr double FRAME_STEP = 0.1;

    // Everything the table needs on a headless engine: the table scene with its phases, the
    // tutorial screens, the cross-scene state reset for a first match, turbo on.
    static void PrepareEngine(platform::HeadlessDriver& driver);
    // The command-line run: seeds the generator, loads the user's records and then plays on an
    // in-memory copy of them (so statistics and overrides never reach the user's store), plays
    // the matches, writes the record file, prints progress and the summary. Returns the
    // process exit code (0 when every match finished without an error line).
    //
    // With a screenshot folder, installDrawing puts a renderer with screen capture on the
    // engine (the returned object keeps it alive); the run then ends as soon as every phase
    // has its picture.
    using DrawingInstaller = std::function<std::shared_ptr<void>(platform::Engine&)>;
    static int Run(const AutoplayOptions& options, const DrawingInstaller& installDrawing = {});
};
