#pragma once

#include "platform/engine/Geometry.h"

namespace platform {

// The system's text entry (keyboard layouts, the input method's composition window). The
// window backend installs one; without it fields still take the text events they get.
class TextInputHost {
public:
    virtual ~TextInputHost() = default;
    // Typing starts; the composition window should appear near `screenRect` (pixels, y up).
    virtual void Start(const RectF& screenRect) = 0;
    virtual void Stop() = 0;

    static TextInputHost* Current();
    static void Set(TextInputHost* host);  // not owned; none removes it
};

}  // namespace platform
