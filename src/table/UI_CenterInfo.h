#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

namespace platform {
class OutlineEffect;
class Text;
}  // namespace platform

// Large captions in the middle of the table ("副官判明", the way a trick was won...), queued
// and shown one after another. Children: "SafeArea/Panel" and "SafeArea/Panel/Text", whose
// outline colour SwitchColor sets.
class UI_CenterInfo : public platform::Component {
public:
    static void Build(platform::Node& node);

    // Captions waiting to be shown, in order.
    std::vector<std::string> m_strList;

    void StackText(const std::string& strText);
    bool IsStackText() const { return !m_strList.empty(); }
    // A task for the caller to run: shows the widget, each queued caption for fInterval
    // seconds in order (captions queued meanwhile included), empties the queue, and hides the
    // widget when bInactive.
    platform::Task ShowText(float fInterval, bool bInactive);
    // Opaque black outline when true, opaque white when false.
    void SwitchColor(bool bBlackOutline);

    platform::Text* GetText() const { return m_pText; }
    platform::OutlineEffect* GetOutline() const { return m_pOutline; }

protected:
    void Awake() override { Bind(); }

private:
    void Bind();

    platform::Text* m_pText = nullptr;
    platform::OutlineEffect* m_pOutline = nullptr;
};
