#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Text;
}

// The banner with the room's rules shown when an online match starts. Child: "SafeArea/Text".
class UI_ShowNetworkSettings : public platform::Component {
public:
    static void Build(platform::Node& node);

    void SetText(const std::string& strText);
    platform::Text* GetText() const { return m_pText; }

protected:
    void Awake() override { Bind(); }

private:
    void Bind();
    platform::Text* m_pText = nullptr;
};
