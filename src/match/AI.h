#pragma once

#include <string>

#include "platform/core/Log.h"

// The common base of the computer strategies. A strategy keeps no state between calls: every
// decision is read afresh from the seat and the match record.
class AI {
public:
    virtual ~AI() = default;

    // A debugging aid: one ordinary log line.
    void aiPrint(const std::string& strMessage) const { platform::Log::Info(strMessage); }
};
