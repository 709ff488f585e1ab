#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/ui/Image.h"

// Makes its own image follow the opacity of another image (keeping its own r, g, b), every
// frame after all updates and task steps. The target is set in the scene or at run time; when
// it is freed the follower simply stops following.
class UI_SyncImageAlpha : public platform::Component {
public:
    platform::Ref<platform::Image> target;

protected:
    void Start() override { m_image = GetComponent<platform::Image>(); }
    void LateUpdate() override;
    bool IdleThisFrame() const override;

private:
    platform::Image* m_image = nullptr;
};
