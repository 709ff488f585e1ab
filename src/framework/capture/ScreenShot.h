#pragma once

#include <memory>
#include <string>

#include "platform/engine/Task.h"
#include "platform/ui/Bitmap.h"

// The screenshot left for sharing after a match, in the temporary cache folder.
class ScreenShot {
public:
    static constexpr const char* WRITE_PERMISSION = "android.permission.WRITE_EXTERNAL_STORAGE";

    // The cache folder, "/", the file's name. Only the last component of `filename` is used,
    // so a name can never point outside the folder.
    static std::string GetTemporaryFilePath(const std::string& filename);
    static bool IsExistFile(const std::string& path);
    // Removes the file (also a read-only one); nothing when it does not exist.
    static void DeleteFile(const std::string& path);
    // A capture that has not reported back after this many seconds of frame time is given up,
    // so that no caller (the end of a match) is held by it.
    static constexpr double CAPTURE_TIME_LIMIT = 5.0;

    // Waits for the end of the current frame and writes that frame as a PNG to `path`
    // (replacing any file). Nothing is written without the write permission or a screen.
    static platform::Task TakeAndSave(std::string path, bool alpha, bool dePremulpliedAlpha);
    // The picture in the file (PNG or JPEG); none when it cannot be decoded.
    static std::shared_ptr<const platform::Sprite> LoadTexture(const std::string& path);
};
