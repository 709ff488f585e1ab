#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// The analytics service: named events with typed parameters, handed to whichever sink the
// application installed (none by default, so events are dropped). Sending never blocks the game.
class Analytics {
public:
    using Value = std::variant<bool, int32_t, float, std::string>;
    using Params = std::vector<std::pair<std::string, Value>>;
    using Sink = std::function<void(const std::string& name, const Params& params)>;

    // Returns false when no sink took the event.
    static bool Send(const std::string& name, const Params& params);
    // Replaces the sink (an empty function removes it) and returns the previous one.
    static Sink SetSink(Sink sink);
};

}  // namespace platform
