#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Text;
}

// The win/lose caption at the end of a match. Child: "SafeArea/Text".
class UI_GameResult : public platform::Component {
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
