#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Text;
}

// The one-line caption telling which card is winning the trick so far.
class UI_ShowWinCard : public platform::Component {
public:
    static constexpr float POSITION_Y_DOUBLE_LINE = -292.0f;
    static constexpr float POSITION_Y_SINGLE_LINE = -240.0f;

    platform::Text* text = nullptr;  // non-owning; the child "Text"

    // Builds the caption on an empty node: a translucent band with the label "Text", anchored
    // at the top centre of its parent. The node's own anchored y is what SetPosition moves.
    static void Build(platform::Node& node);

    void Clear();
    void SetText(const std::string& mes);
    // Lower when a seat panel shows two rows of point cards.
    void SetPosition(bool anyDoubleLine);

protected:
    void Awake() override;
};
