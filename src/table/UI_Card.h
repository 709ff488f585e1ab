#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

namespace platform {
class Image;
class Button;
}  // namespace platform

// The view of one playing card: an image showing the face or the back, a tint, and two short
// animations (turn-over and flash). Hand slots, trick slots and flying cards derive from it.
// The image is the Image on the same node; the tap target, when there is one, the Button on
// the same node.
class UI_Card : public platform::Component {
public:
    enum class E_STATE : int32_t {
        FRONT = 0,
        BACK = 1,
        TURNING = 2,
        FLASH = 3,
        NUM = 4,
    };

    // Spacing of turn-overs that run one after another over a row of cards.
    static constexpr float CONTINUOUS_TURN_INTERVAL = 0.05f;
    static constexpr float TURN_HALF_TIME = 0.2f;
    static constexpr float FLASH_CYCLE_TIME = 0.2f;

    E_STATE m_eState = E_STATE::NUM;
    std::string m_strFrontSpriteName;
    std::string m_strBackSpriteName = "z01";
    float m_fAlpha = 1.0f;

    // Builds a bare card on an empty node: an image (no pointer catching) and the card view.
    static void Build(platform::Node& node);

    // The face picture name of a card ("s01".."c13", "x01" for the Joker).
    static std::string GetCardSpriteName(int32_t nCardID);

    void SetSpriteNameByFrontCardID(int32_t nCardID);
    void SetSpriteName(const std::string& strFront, const std::string& strBack);
    void SetState(E_STATE eState);
    E_STATE GetState() const { return m_eState; }
    bool IsFront() const { return m_eState == E_STATE::FRONT; }
    bool IsBack() const { return m_eState == E_STATE::BACK; }
    bool IsFlash() const { return m_eState == E_STATE::FLASH; }
    bool IsAnimation() const { return m_eState == E_STATE::TURNING || m_eState == E_STATE::FLASH; }

    void SetAlpha(float fAlpha);
    void SetColor(platform::Color color, bool bChangeAlpha);
    platform::Color GetColor() const;
    void ButtonActive(bool bActive);
    // The card's centre as a screen point.
    platform::Vector2 GetScreenPosition() const;

    // The image on the card's node (none when the node has no image).
    platform::Image* GetImage() const;
    // The name of the picture shown right now ("" when none).
    std::string GetShownSpriteName() const;

protected:
    void Awake() override;
    // Draws the current side again: pictures may have come into the pool while hidden.
    void OnEnable() override;

private:
    void ShowSprite(const std::string& strName);
    void ShowFront() { ShowSprite(m_strFrontSpriteName); }
    void ShowBack() { ShowSprite(m_strBackSpriteName); }
    void SetRotationY(float fDegrees);
    platform::Task TurnOver(E_STATE eFrom);
    platform::Task Flash(E_STATE eFrom);

    platform::Image* m_pImage = nullptr;
    std::string m_strShown;
};

std::string NameOf(UI_Card::E_STATE eState);
