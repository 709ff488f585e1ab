#pragma once

#include <cstdint>

#include "table/UI_Card.h"

// A hand slot: a card view with a button; a tap on an interactable slot goes to its row.
class UI_InputCard : public UI_Card {
public:
    int32_t nIndex = 0;  // column in its row

    // Builds a slot on an empty node: image, button and this component.
    static void Build(platform::Node& node);

    // What a tap does: to the row that is the slot's parent, when the button is interactable.
    void OnTap();

    // The hint's frame around the card ("Hint"); it changes neither the tint nor the choice.
    void SetHint(bool bShown);
    bool IsHint() const;

protected:
    void Awake() override;
};
