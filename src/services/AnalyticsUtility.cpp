/*
 * Funnels the CustomEvent overloads into the one taking an EventData, which hands the name and
 * parameters to the platform and turns its answer into a Result. The one-parameter overloads
 * differ in the type of the value, which decides the type stored in the event. Nothing is queued
 * or retried here.
 */
#include "services/AnalyticsUtility.h"

AnalyticsUtility::Result AnalyticsUtility::CustomEvent(const std::string& customEventName,
                                                       const EventData& eventData) {
    // The platform answers with a bare bool, so a false is reported as NOT_INITIALIZED whatever
    // lies behind it.
    bool sent = platform::Analytics::Send(customEventName, eventData);
    return Result{sent ? E_RESULT::OK : E_RESULT::NOT_INITIALIZED};
}

AnalyticsUtility::Result AnalyticsUtility::CustomEvent(const std::string& customEventName) {
    // The explicit empty EventData selects the overload above; passing the name alone would call
    // this function again without end.
    return CustomEvent(customEventName, EventData{});
}

AnalyticsUtility::Result AnalyticsUtility::CustomEvent(const std::string& customEventName,
                                                       const std::string& strArgName,
                                                       int32_t nArg) {
    return CustomEvent(customEventName, EventData{{strArgName, nArg}});
}

AnalyticsUtility::Result AnalyticsUtility::CustomEvent(const std::string& customEventName,
                                                       const std::string& strArgName, float fArg) {
    return CustomEvent(customEventName, EventData{{strArgName, fArg}});
}

AnalyticsUtility::Result AnalyticsUtility::CustomEvent(const std::string& customEventName,
                                                       const std::string& strArgName, bool bArg) {
    return CustomEvent(customEventName, EventData{{strArgName, bArg}});
}

AnalyticsUtility::Result AnalyticsUtility::CustomEvent(const std::string& customEventName,
                                                       const std::string& strArgName,
                                                       const std::string& strArg) {
    return CustomEvent(customEventName, EventData{{strArgName, strArg}});
}

AnalyticsUtility::Result AnalyticsUtility::CustomEvent(const std::string& customEventName,
                                                       const std::string& strArgName,
                                                       const char* strArg) {
    // Building a std::string from a null pointer is undefined, so null is sent as "". The
    // conversion also selects the string overload; passing the pointer itself would recurse here.
    return CustomEvent(customEventName, strArgName, std::string(strArg != nullptr ? strArg : ""));
}

std::string NameOf(AnalyticsUtility::E_RESULT value) {
    switch (value) {
        case AnalyticsUtility::E_RESULT::OK:
            return "OK";
        case AnalyticsUtility::E_RESULT::NOT_INITIALIZED:
            return "NOT_INITIALIZED";
        case AnalyticsUtility::E_RESULT::NUM:
            return "NUM";
    }
    // Reached only by a value without an enumerator, such as 5, which gives "5".
    return std::to_string(static_cast<int32_t>(value));
}
