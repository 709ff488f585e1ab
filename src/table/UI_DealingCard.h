#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "table/UI_Card.h"

// A card flying across the table on its own (deal, rest pile, discards).
class UI_DealingCard : public UI_Card {
public:
    int32_t m_nID = -1;
    platform::Vector2 m_vecEnd{};  // in the parent's local space
    float m_fTime = 0.3f;
    float m_fEndScale = 1.0f;
    platform::Color m_StartColor{1, 1, 1, 1};
    platform::Color m_EndColor{1, 1, 1, 1};
    bool m_bAutoDestroy = true;
    platform::Event1 m_OnEndAnimation;  // invoked with m_nID on landing

    static void Build(platform::Node& node);

    void StartAnimation();
    UI_Card& GetCard() { return *this; }
    // A flight started and not yet landed.
    bool IsFlying() const { return m_bFlying; }

private:
    platform::Task Flight();
    bool m_bFlying = false;
};
