/*
 * Saves a frame as a picture file, loads it back and deletes it, leaving the drawing work to the
 * installed ScreenCapture. TakeAndSave is a coroutine that shares a flag with the capture's
 * callback and waits on it across frames. File errors are returned or logged, and a run without a
 * screen simply gets no picture.
 */
#include "framework/capture/ScreenShot.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/engine/Time.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/ScreenCapture.h"

namespace fs = std::filesystem;

std::string ScreenShot::GetTemporaryFilePath(const std::string& filename) {
    return (platform::Paths::CacheDir() / fs::path(filename).filename()).string();
}

bool ScreenShot::IsExistFile(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

void ScreenShot::DeleteFile(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return;
    }
    // Write permission is added first so that a read-only file can go too. Its error is not
    // examined, because the removal reports its own.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    // A false result without an error means the file had already vanished, which is not worth a
    // log line.
    if (!fs::remove(path, ec) && ec) {
        platform::Log::Error(path + "を削除できない: " + ec.message());
    }
}

platform::Task ScreenShot::TakeAndSave(std::string path, bool alpha, bool dePremulpliedAlpha) {
    if (!platform::Services::Device().HasPermission(WRITE_PERMISSION)) {
        co_return;
    }
    platform::ScreenCapture* capture = platform::ScreenCapture::Current();
    if (capture == nullptr) {
        platform::Log::Info("ScreenShot: no screen to capture");  // a run without drawing
        co_return;
    }
    // Shared with the capture callback, which may outlive this task if its owner dies.
    auto finished = std::make_shared<bool>(false);
    // The flag tells that the capture has answered, not that it succeeded: a failed save ends the
    // wait as well.
    capture->CaptureNextFrame(path, alpha, dePremulpliedAlpha,
                              [finished](bool) { *finished = true; });
    co_await platform::EndOfFrame{};
    if (!*finished) {
        // Reached only if the answer did not come by the end of the frame; asked at 12.0 seconds,
        // the wait ends at 17.0 at the latest.
        const double deadline = platform::Time::timeAsDouble() + CAPTURE_TIME_LIMIT;
        // Named, not a temporary of the co_await: g++ 12 destroys a lambda temporary that holds
        // memory of its own wrongly there.
        platform::WaitUntil answered{[finished, deadline] {
            return *finished || platform::Time::timeAsDouble() >= deadline;
        }};
        co_await answered;
    }
    if (!*finished) {
        platform::Log::Info("ss time over");
    }
}

std::shared_ptr<const platform::Sprite> ScreenShot::LoadTexture(const std::string& path) {
    platform::ScreenCapture* capture = platform::ScreenCapture::Current();
    return capture != nullptr ? capture->LoadImage(path) : nullptr;
}
