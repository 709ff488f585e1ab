#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "table/UI_InfoBase.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform
class UI_SmallCard;

// The user's seat panel, just above the hand rows. Its height above the bottom follows the
// number of hand rows (m_nCardLine), which the phases set before choosing a layout.
//
// Children: "SafeArea/Panel" (background), ".../Panel/Name", ".../Panel/Declare",
// ".../Panel/Time" (gauge), ".../Panel/Button" (opens the in-game menu), ".../Panel/HintButton"
// (ヒント, on the user's turn), ".../Panel/GetPos"
// (fly-to anchor) and ".../Panel/Panel" with the miniatures "Card0".."Card19" and the
// separators "line0".."line2".
class UI_MyInfo : public UI_InfoBase {
public:
    static constexpr int32_t GAP_HEIGHT = 3;
    static constexpr int32_t CARD_HEIGHT = 160;
    static constexpr int32_t VIEW_CARD_HEIGHT = 90;
    static constexpr int32_t LINE_NUM = 3;

    static void Build(platform::Node& node);

    // Hand rows below the panel.
    int m_nCardLine = 2;

    void SetActive(bool bActive) override;
    void SetName(bool bActive, const std::string& strName) override;
    void SetDeclare(bool bActive, const std::string& strText) override;
    void SetCards(const std::vector<int32_t>& list) override;
    void SetBaseColor(platform::Color color) override;
    void SetTimeRate(float fRate) override;
    platform::Vector2 GetScreenPosition() const override;
    platform::Vector2 GetScreenPositionCards(int index) const override;

    // The panel's anchored y: m_nCardLine × 160 + 3 (select) or × 90 + 3 (view).
    void ForceSelectPosition();
    void ForceViewPosition();
    platform::Event0& GetClickMenu();
    void SetButtonValid(bool bValid);
    // The hint button's click event; show or hide the hint button.
    platform::Event0& GetClickHint();
    void SetHintValid(bool bValid);
    bool IsHintValid() const;

    // Scene parts (non-owning), for tests.
    platform::Node* GetPanel() const { return m_pPanel; }

protected:
    void Awake() override { Bind(); }
    // Fits the name again when the window's scale changes: its fonts come in other pixel
    // sizes then, and the role mark at its end could be pushed past the label.
    void Update() override;
    bool IdleThisFrame() const override;

private:
    void Bind();
    void FitName();

    platform::Node* m_pPanel = nullptr;
    platform::Image* m_pPanelImage = nullptr;
    platform::Text* m_pName = nullptr;
    std::string m_strName;      // as set, before fitting
    float m_fNameScale = 0.0f;  // the canvas scale the name was fitted at
    platform::Text* m_pDeclare = nullptr;
    std::string m_strDeclare;  // as set, before fitting
    platform::Image* m_pTime = nullptr;
    platform::Button* m_pButton = nullptr;
    platform::Button* m_pHintButton = nullptr;
    platform::Node* m_pGetPos = nullptr;
    std::array<UI_SmallCard*, MAX_POINT_CARDS> m_pCards{};
    std::array<platform::Node*, LINE_NUM> m_pLines{};
    platform::Event0 m_emptyEvent;      // handed out when the scene has no menu button
    platform::Event0 m_emptyHintEvent;  // and when it has no hint button
};
