#pragma once

#include <string_view>

// The game's logging calls. The context is the object a line is about; the text log has no
// place to point at it, so it only keeps call sites in their familiar form.
class ConditionalLog {
public:
    static void Log(std::string_view message);
    static void Log(std::string_view message, const void* context);
    static void LogError(std::string_view message);
    static void LogError(std::string_view message, const void* context);
};
