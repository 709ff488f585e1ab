#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

class UI_OtherInfo;

// The four other seats' panels, two at the top and two below them. A top panel growing to two
// rows pushes the side panel below it down; the flag DoubleRow remembers that any panel has two
// rows (the trick caption moves down for it).
//
// Children: "SafeArea/LEFT", "SafeArea/LEFT_TOP", "SafeArea/RIGHT_TOP", "SafeArea/RIGHT".
class UI_OtherInfos : public platform::Component {
public:
    enum class E_OTHER_INFO : int32_t {
        LEFT = 0,
        LEFT_TOP = 1,
        RIGHT_TOP = 2,
        RIGHT = 3,
        NUM = 4,
    };

    static constexpr float GAP_OF_TOP_H = 5.0f;
    static constexpr float NAME_ROW_H = 38.0f;
    static constexpr float INTERVAL_H = 5.0f;
    // Top edge of a side panel under a one-row top panel, and under a two-row one (-192).
    static constexpr float SIDE_Y = -(92.0f + NAME_ROW_H + GAP_OF_TOP_H + INTERVAL_H);
    static constexpr float SIDE_Y_SHIFTED =
        -(92.0f + 52.0f + NAME_ROW_H + GAP_OF_TOP_H + INTERVAL_H);

    static void Build(platform::Node& node);

    // In the order LEFT, LEFT_TOP, RIGHT_TOP, RIGHT (non-owning).
    std::array<UI_OtherInfo*, static_cast<int>(E_OTHER_INFO::NUM)> m_arUI_OtherInfo{};

    // None, with an error line, for NUM or a value outside the enumeration.
    UI_OtherInfo* GetOtherInfo(E_OTHER_INFO eInfo) const;
    UI_OtherInfo* GetOtherInfo(int32_t nIndex) const;
    // Any panel has shown two rows of point cards in this match.
    bool DoubleRow() const { return m_bDoubleRow; }
    // A panel now shows nRow rows: a two-row top panel moves the side panel below it down.
    void AdjustBase(const UI_OtherInfo& from, int nRow);

protected:
    void Awake() override { Bind(); }

private:
    void Bind();
    bool m_bDoubleRow = false;
};

std::string NameOf(UI_OtherInfos::E_OTHER_INFO value);
