#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/HeadlessDriver.h"
#include "platform/sdl/SdlPlatform.h"

// The off-screen camera of the picture tests: a headless SDL platform that saves frames into
// $NAPOLEON_SCREENSHOT_DIR (the pictures of docs/screens).
class ScreenshotCamera {
public:
    // Where the pictures go, or none when the variable is not set (the picture tests skip).
    static std::optional<std::filesystem::path> Folder() {
        const char* dir = std::getenv("NAPOLEON_SCREENSHOT_DIR");
        if (dir == nullptr) {
            return std::nullopt;
        }
        return std::filesystem::path(dir);
    }

    // Makes the folder and the off-screen platform; false when SDL cannot start.
    bool Open(platform::Engine& engine, const std::filesystem::path& folder, bool cardPictures) {
        m_folder = folder;
        std::filesystem::create_directories(m_folder);
        platform::sdl::SdlOptions options;
        options.headless = true;
        m_pSdl = platform::sdl::SdlPlatform::Create(engine, options);
        if (m_pSdl && cardPictures) {
            m_pSdl->DrawCardPictures();
        }
        return m_pSdl != nullptr;
    }

    // Saves the next frame as FILE in the folder; true when it was written.
    bool Shoot(platform::HeadlessDriver& driver, const std::string& file) {
        bool saved = false;
        m_pSdl->CaptureNextFrame((m_folder / file).string(), false, false,
                                 [&saved](bool ok) { saved = ok; });
        driver.StepFrames(1);
        return saved;
    }

    // Lets the platform go before the engine it draws does.
    void Close() { m_pSdl.reset(); }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<platform::sdl::SdlPlatform> m_pSdl;
};
