#pragma once

#include <string>

#include "screens/SceneControl.h"

namespace platform {
class Text;
}

// The rules explanation screen: one fixed scrolling text (it does not follow the user's rule
// settings) and a details button that opens the configured web page.
class ExplainControl : public SceneControl {
public:
    platform::Text* m_TextExplain = nullptr;

    void ClickReturn();
    static std::string SetExplain();

protected:
    void Start() override;
};
