#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Image.h"

// Makes its own image follow the opacity of another image (keeping its own r, g, b), every
// frame after all updates and task steps. The target is set in the scene or at run time and
// belongs to the same widget (it must live as long as this component).
class UI_SyncImageAlpha : public platform::Component {
public:
    platform::Image* target = nullptr;

protected:
    void Start() override { m_image = GetComponent<platform::Image>(); }
    void LateUpdate() override;
    bool IdleThisFrame() const override;

private:
    platform::Image* m_image = nullptr;
};
