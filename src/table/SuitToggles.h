#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "rules/Trump.h"
#include "table/WidgetKit.h"

namespace platform {
class Node;
class Toggle;
}  // namespace platform

// The row of four suit toggles the pickers share: "Toggle0".."Toggle3" (one per suit, in suit
// order) below a "Suits" node, in one group that cannot be switched off.
class SuitToggles {
public:
    static constexpr int32_t NUM = 4;

    // Builds the "Suits" node with its toggles below `parent`.
    static platform::Node& Build(platform::Node& parent, const WidgetKit::Place& place);

    // Finds the toggles below `from` at `suitsPath` (the "Suits" node) and calls `onUserChange`
    // whenever one changes other than through Show. Toggles found before are kept as they are.
    void Bind(const platform::Node& from, const std::string& suitsPath,
              const std::function<void()>& onUserChange);
    // Turns on the suit's toggle and every other off (all off for NUM), without notifying.
    void Show(Trump::E_SUIT eSuit);
    // The suit whose toggle is on; NUM when none is.
    Trump::E_SUIT Selected() const;
    platform::Toggle* Get(int32_t nIndex) const;

private:
    std::array<platform::Toggle*, NUM> m_pToggles{};
    bool m_bShowing = false;  // toggles being set by code: their change events are ignored
};
