#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/ui/Graphic.h"

namespace platform {

// A picture or a solid colour filling its node's rectangle: a sprite (none: the colour alone),
// a tint with alpha, and a fill for gauges. Images catch the pointer unless raycastTarget is
// off (they block what lies beneath, like any panel).
class Image : public Component, public Graphic, public RaycastTarget {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color{1, 1, 1, 1};
    ImageFill fill;
    bool raycastTarget = true;
    bool preserveAspect = false;
    // No sprite and this off: nothing is drawn (a transparent hit area).
    bool drawWithoutSprite = true;

    void SetSprite(std::shared_ptr<const Sprite> s) { sprite = std::move(s); }
    // The sprite's name, empty when none.
    const std::string& SpriteName() const;
    // Size the rectangle to the sprite's size in units (nothing without a sprite).
    void SetNativeSize();

    void Render(DrawContext& context) override;
    bool IsRaycastTarget() const override { return raycastTarget; }
};

}  // namespace platform
