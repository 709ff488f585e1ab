#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Analytics.h"

// The game's one door to the analytics service. Callers never look at the result.
class AnalyticsUtility {
public:
    enum class E_RESULT : int32_t {
        OK = 0,               // handed to the service
        NOT_INITIALIZED = 1,  // no service is installed; the event was dropped
        NUM = 2,
    };

    struct Result {
        E_RESULT m_eResult = E_RESULT::NUM;
    };

    using EventData = platform::Analytics::Params;

    static Result CustomEvent(const std::string& customEventName, const EventData& eventData);
    static Result CustomEvent(const std::string& customEventName);
    static Result CustomEvent(const std::string& customEventName, const std::string& strArgName,
                              int32_t nArg);
    static Result CustomEvent(const std::string& customEventName, const std::string& strArgName,
                              float fArg);
    static Result CustomEvent(const std::string& customEventName, const std::string& strArgName,
                              bool bArg);
    static Result CustomEvent(const std::string& customEventName, const std::string& strArgName,
                              const std::string& strArg);
    // Keeps a string literal from turning into the bool overload.
    static Result CustomEvent(const std::string& customEventName, const std::string& strArgName,
                              const char* strArg);
};

std::string NameOf(AnalyticsUtility::E_RESULT value);
