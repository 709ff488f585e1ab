#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/engine/Component.h"

// A seat panel: the seat's name and role, its declaration, its thinking-time gauge and the
// picture cards it has won. UI_MyInfo is the user's panel, UI_OtherInfo one of the four others.
class UI_InfoBase : public platform::Component {
public:
    static constexpr platform::Color DEFAULT_COLOR{200.0f / 255.0f, 200.0f / 255.0f,
                                                   200.0f / 255.0f, 1.0f};
    static constexpr platform::Color HIGHLIGHT_COLOR{240.0f / 255.0f, 240.0f / 255.0f,
                                                     240.0f / 255.0f, 1.0f};
    // Point cards a panel can show (every picture card of the deck).
    static constexpr int32_t MAX_POINT_CARDS = 20;

    // Shows or hides the name and the declaration labels only; the panel, its gauge and its
    // cards stay.
    virtual void SetActive(bool bActive) = 0;
    virtual void SetName(bool bActive, const std::string& strName) = 0;
    virtual void SetDeclare(bool bActive, const std::string& strText) = 0;
    // The point cards won by the seat, as miniatures (the first 20 of a longer list).
    virtual void SetCards(const std::vector<int32_t>& list) = 0;
    virtual void SetBaseColor(platform::Color color) = 0;
    virtual void SetTimeRate(float fRate) = 0;
    // The screen point cards fly to or from for this seat.
    virtual platform::Vector2 GetScreenPosition() const = 0;
    // The screen point of point-card slot `index` (0..19); the panel's own point, with an error
    // line, for any other index.
    virtual platform::Vector2 GetScreenPositionCards(int index) const = 0;
};
