#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Text;
}

// The announcement of the adjutant card that every seat sees after the Napoleon has named it.
// Child: the text "SafeArea/Text".
class UI_ShowAdjutantCard : public platform::Component {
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
