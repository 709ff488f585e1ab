#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Color.h"

// The named colours of the table and the menus.
class ConstColor {
public:
    enum class E_COLOR : int32_t {
        INVALID = -1,
        WHITE = 0,
        SELECTED_BUTTON_COLOR = 1,
        DISABLE_BUTTON_COLOR = 2,
        RESULT_MY_COLOR = 3,
        DISABLE_ONLINE_MENU = 4,
        NUM = 5,
    };

    static constexpr int MAX_INT_COLOR = 255;

    // The colour of the entry; opaque white with an error line for a value outside the table.
    static platform::Color Get(E_COLOR eColor);
};

std::string NameOf(ConstColor::E_COLOR value);
