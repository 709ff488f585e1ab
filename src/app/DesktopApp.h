#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Engine;
class InstanceLock;
class JsonAnalyticsSink;
namespace sdl {
class SdlPlatform;
}
}  // namespace platform

// The program's start on a desktop: SDL backends (a window, or an off-screen frame when
// headless), the synthesised sounds, the card pictures, the cross-scene helpers and the first
// scene.
struct DesktopAppOptions {
    bool headless = false;
    std::string screenshotPath;  // headless: write this frame to a PNG, then end
    int frames = 0;              // headless: frames to run (0: a few)
    int width = 540;             // the window (points) or the off-screen frame (pixels)
    int height = 960;
    // The window's size was given on the command line: the stored one is not used.
    bool sizeGiven = false;
    bool audio = true;
    bool redrawOnlyChanges = true;          // off: the window draws every frame (for comparisons)
    std::string startScene = "Initialize";  // the boot scene unless another is asked for
    bool debugProperties = false;           // overlay every room and player property
};

class DesktopApp {
public:
    // Everything up to the first scene (which is loaded); none (after logging why) when SDL or
    // the fonts cannot be set up, or when another copy of the game holds the saved data.
    static std::unique_ptr<DesktopApp> Open(const DesktopAppOptions& options);
    // The same; when it gives none, exitStatus says why (ExitStatus::ANOTHER_COPY_RUNNING or
    // FAILURE).
    static std::unique_ptr<DesktopApp> Open(const DesktopAppOptions& options, int& exitStatus);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    platform::Engine& engine() { return *m_pEngine; }
    platform::sdl::SdlPlatform& sdl() { return *m_pSdl; }
    // The window's frames until it is closed (the last size is kept for the next start), or
    // the headless frames and screenshot. The process's exit status.
    int Run();

private:
    explicit DesktopApp(const DesktopAppOptions& options);
    int RunHeadless();

    // Opens the user's store, written only while this copy holds the single-instance lock.
    void InstallStore();

    DesktopAppOptions m_options;
    // Shared with the store, which asks it before writing a file it could not write so far.
    std::shared_ptr<platform::InstanceLock> m_pInstanceLock;
    std::unique_ptr<platform::JsonAnalyticsSink> m_pAnalytics;
    std::unique_ptr<platform::Engine> m_pEngine;
    std::unique_ptr<platform::sdl::SdlPlatform> m_pSdl;
};

int RunDesktopApp(const DesktopAppOptions& options);
