#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Bitmap.h"

namespace platform {

// Takes the picture of the next drawn frame and writes it as a PNG file, and reads pictures
// back. The window and the off-screen renderer install one; without it captures fail.
class ScreenCapture {
public:
    using Done = std::function<void(bool saved)>;

    virtual ~ScreenCapture() = default;
    // `alpha`: keep the alpha channel (else opaque); `dePremultiply`: divide colours by alpha.
    // `done` is called on the frame thread once the file is written or the capture failed.
    virtual void CaptureNextFrame(const std::string& path, bool alpha, bool dePremultiply,
                                  Done done) = 0;
    // Reads and decodes a PNG or JPEG file; none when that fails.
    virtual std::shared_ptr<const Sprite> LoadImage(const std::string& path) = 0;

    static ScreenCapture* Current();
    static void Set(ScreenCapture* capture);  // not owned; none removes it
};

}  // namespace platform
