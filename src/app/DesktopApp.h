#pragma once

#include <string>

// The program's start on a desktop: SDL backends (a window, or an off-screen frame when
// headless), the synthesised sounds, the card pictures, the cross-scene helpers and the first
// scene.
struct DesktopAppOptions {
    bool headless = false;
    std::string screenshotPath;  // headless: write this frame to a PNG, then end
    int frames = 0;              // headless: frames to run (0: a few)
    int width = 540;             // the window (points) or the off-screen frame (pixels)
    int height = 960;
    std::string startScene = "Initialize";  // the boot scene unless another is asked for
    bool debugProperties = false;           // overlay every room and player property
};

int RunDesktopApp(const DesktopAppOptions& options);
