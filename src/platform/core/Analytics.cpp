/*
 * Hands each event directly to one process-wide sink, within the caller's own call.
 */
#include "platform/core/Analytics.h"

namespace platform {

namespace {

Analytics::Sink& CurrentSink() {
    static Analytics::Sink sink;
    return sink;
}

}  // namespace

bool Analytics::Send(const std::string& name, const Params& params) {
    const Sink& sink = CurrentSink();
    if (!sink) {
        return false;
    }
    sink(name, params);
    return true;
}

Analytics::Sink Analytics::SetSink(Sink sink) {
    // Returning the old sink lets a caller restore it later.
    return std::exchange(CurrentSink(), std::move(sink));
}

}  // namespace platform
