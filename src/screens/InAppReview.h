#pragma once

#include <functional>

#include "platform/engine/Task.h"

// Asks the store for its review flow. onSuccess runs only when the flow could be launched; any
// failure ends the task silently (the flag that asks again stays as it was).
class InAppReview {
public:
    static platform::Task Request(std::function<void()> onSuccess);
};
