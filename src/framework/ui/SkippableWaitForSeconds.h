#pragma once

#include "platform/engine/Task.h"

// The wait the user can cut short (a tap), under the name the game's tasks use:
//     co_await SkippableWaitForSeconds(3.0f, [] { return platform::Input::TapReleased(); });
using SkippableWaitForSeconds = platform::SkippableWaitForSeconds;
