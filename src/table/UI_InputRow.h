#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

class UI_InputCard;

// One row of the user's hand: five slots made from the row's template slot.
class UI_InputRow : public platform::Component {
public:
    static constexpr float cfFirstX = 53.0f;
    static constexpr float cfSpanX = 107.5f;
    static constexpr int32_t CARD_NUMBER = 5;

    int32_t nRow = 0;
    std::vector<UI_InputCard*> m_listUI_InputCard;  // non-owning; the row's child nodes

    // Builds a row on an empty node: the template slot "Button" and this component. The row
    // spans its parent's width; the caller sets nRow.
    static void Build(platform::Node& node);

    // Clones the template four times ("Button1".."Button4") and places the five slots.
    void Init();
    UI_InputCard* GetInputCard(int32_t nIndex) const;
    void ClickCard(const UI_InputCard& ic);

protected:
    void Awake() override;
};
