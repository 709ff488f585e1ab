/*
 * Maps a colour entry to a fixed RGBA value by using the entry's number as an index into a
 * constant table. The lookup checks the range first, and the entry's text name serves its error
 * line.
 */
#include "framework/text/ConstColor.h"

#include <array>

#include "platform/core/Log.h"

namespace {

constexpr int kCount = static_cast<int>(ConstColor::E_COLOR::NUM);
// Float on purpose, so 200.0f / kMax gives about 0.784 instead of an integer division's 0.
constexpr float kMax = static_cast<float>(ConstColor::MAX_INT_COLOR);

// Rows follow the enumerator values from 0, so a new colour needs its row at the same position.
constexpr std::array<platform::Color, kCount> kTable = {{
    {1.0f, 1.0f, 1.0f, 1.0f},                             // WHITE
    {1.0f, 1.0f, 0.0f, 1.0f},                             // SELECTED_BUTTON_COLOR
    {200.0f / kMax, 200.0f / kMax, 200.0f / kMax, 1.0f},  // DISABLE_BUTTON_COLOR
    {1.0f, 1.0f, 0.0f, 1.0f},                             // RESULT_MY_COLOR
    {100.0f / kMax, 100.0f / kMax, 100.0f / kMax, 1.0f},  // DISABLE_ONLINE_MENU
}};

}  // namespace

platform::Color ConstColor::Get(E_COLOR eColor) {
    const auto value = static_cast<int32_t>(eColor);
    // Stops INVALID (-1) and NUM (5) before they can index the table.
    if (value < 0 || value >= kCount) {
        platform::Log::Error(NameOf(eColor) + "は範囲外");
        return platform::Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
    return kTable[static_cast<std::size_t>(value)];
}

std::string NameOf(ConstColor::E_COLOR value) {
    using E = ConstColor::E_COLOR;
    switch (value) {
        case E::INVALID:
            return "INVALID";
        case E::WHITE:
            return "WHITE";
        case E::SELECTED_BUTTON_COLOR:
            return "SELECTED_BUTTON_COLOR";
        case E::DISABLE_BUTTON_COLOR:
            return "DISABLE_BUTTON_COLOR";
        case E::RESULT_MY_COLOR:
            return "RESULT_MY_COLOR";
        case E::DISABLE_ONLINE_MENU:
            return "DISABLE_ONLINE_MENU";
        case E::NUM:
            return "NUM";
    }
    // Reached by a number with no enumerator: 7 gives "7".
    return std::to_string(static_cast<int32_t>(value));
}
