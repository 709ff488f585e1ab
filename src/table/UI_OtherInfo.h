#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "table/UI_InfoBase.h"

namespace platform {
class Image;
class Text;
}  // namespace platform
class UI_SmallCard;
class UI_OtherInfos;

// The panel of one of the four other seats: a name row above a background that grows from one
// to two rows of point cards (10 per row) when the seat has won more than 10.
//
// Children: "Name", "Base" (268 × 92, or 144 with two rows), "Base/Declare", "Base/Time",
// "Panel0" and "Panel1" with "Card0".."Card9" and a separator "line", and the fly-to anchors
// "GetPos0" (one row) and "GetPos1" (two rows). The node itself is placed by its top edge.
class UI_OtherInfo : public UI_InfoBase {
public:
    static constexpr float BASE_HEIGHT = 92.0f;
    static constexpr float LINE_HEIGHT = 52.0f;
    static constexpr float BASE_WIDTH = 268.0f;
    static constexpr int32_t NUMBER_PER_ROW = 10;
    static constexpr int32_t ROW_NUM = 2;

    static void Build(platform::Node& node);

    void SetActive(bool bActive) override;
    void SetName(bool bActive, const std::string& strName) override;
    void SetDeclare(bool bActive, const std::string& strText) override;
    void SetCards(const std::vector<int32_t>& list) override;
    void SetBaseColor(platform::Color color) override;
    void SetTimeRate(float fRate) override;
    platform::Vector2 GetScreenPosition() const override;
    platform::Vector2 GetScreenPositionCards(int index) const override;

    // The background shows two rows.
    bool IsBig() const;

    // The widget told about a second row (the UI_OtherInfos this panel belongs to).
    UI_OtherInfos* m_pParentInfos = nullptr;

protected:
    void Awake() override { Bind(); }

private:
    void Bind();
    void FillRow(int32_t nRow, const std::vector<int32_t>& list, int32_t nFirst);

    platform::Text* m_pName = nullptr;
    platform::Node* m_pBase = nullptr;
    platform::Image* m_pBaseImage = nullptr;
    platform::Text* m_pDeclare = nullptr;
    platform::Image* m_pTime = nullptr;
    std::array<platform::Node*, ROW_NUM> m_pRows{};
    std::array<platform::Node*, ROW_NUM> m_pRowLines{};
    std::array<std::array<UI_SmallCard*, NUMBER_PER_ROW>, ROW_NUM> m_pCards{};
    std::array<platform::Node*, ROW_NUM> m_pGetPos{};
};
