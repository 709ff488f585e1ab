#pragma once

namespace platform {
class Engine;
}

// The tutorial's own screens: the course list "Tutorial" and the result "TutorialResult".
class TutorialScenes {
public:
    static void Register(platform::Engine& engine);
};
