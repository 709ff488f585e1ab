#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

// The in-game information menu: the contract, the players with their roles and points, the
// rules (scrolling), a button that leaves the match (offline only) and a close button. Closing
// waits a few frames so the tap that closed it cannot reach the table beneath. Escape closes it
// too.
//
// Children: "SafeArea/Panel/Panel/Menu" (leave), "SafeArea/Panel/Panel/NapoleonInfo/Text",
// "SafeArea/Panel/Panel/PlayersInfo/Text", "SafeArea/Panel/Panel/PlayersInfo/Text2",
// "SafeArea/Panel/Panel/RuleInfo/Scroll/Text" and "SafeArea/Panel/Panel/Close".
class UI_Menu : public platform::Component {
public:
    static constexpr int32_t INVALID_RESERVE = -1;
    // Frames counted down by a close (the menu hides in the sixth frame).
    static constexpr int32_t RESERVE_CLOSE_FRAMES = 5;

    static void Build(platform::Node& node);

    int32_t m_nReserveClose = INVALID_RESERVE;
    // Called after the menu has closed itself (may be empty).
    std::function<void()> OnDeactiveMenu;

    platform::Event0& GetClickMenu();
    void SetMenuButton(bool bActive);
    void SetNapoleonInfo(const std::string& strText);
    void SetPlayersInfo(const std::string& strText);
    void SetPlayersInfo2(const std::string& strText);
    void SetRuleInfo(const std::string& strText);
    // Starts the close countdown unless one runs.
    void CloseMe();

    platform::Text* GetNapoleonInfoText() const { return m_pNapoleonInfo; }
    platform::Text* GetPlayersInfoText() const { return m_pPlayersInfo; }
    platform::Text* GetPlayersInfo2Text() const { return m_pPlayersInfo2; }
    platform::Text* GetRuleInfoText() const { return m_pRuleInfo; }
    platform::Button* GetMenuButton() const { return m_pMenuButton; }

protected:
    void Awake() override { Bind(); }
    void OnEnable() override;
    void Update() override;
    bool IdleThisFrame() const override { return m_nReserveClose < 0; }

private:
    void Bind();
    void FitRuleText();

    platform::Button* m_pMenuButton = nullptr;
    platform::Text* m_pNapoleonInfo = nullptr;
    platform::Text* m_pPlayersInfo = nullptr;
    platform::Text* m_pPlayersInfo2 = nullptr;
    platform::Text* m_pRuleInfo = nullptr;
    platform::Event0 m_emptyEvent;
    int64_t m_nOpenedFrame = -1;
};
