/*
 * Forwards the game's log calls to the platform log, plain messages as info and errors as error
 * lines. The context overloads write the same text and ignore the pointer.
 */
#include "framework/utility/ConditionalLog.h"

#include "platform/core/Log.h"

void ConditionalLog::Log(std::string_view message) {
    platform::Log::Info(message);
}

void ConditionalLog::Log(std::string_view message, const void* /*context*/) {
    platform::Log::Info(message);
}

void ConditionalLog::LogError(std::string_view message) {
    platform::Log::Error(message);
}

void ConditionalLog::LogError(std::string_view message, const void* /*context*/) {
    platform::Log::Error(message);
}
