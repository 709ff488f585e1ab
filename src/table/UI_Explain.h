#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace platform {
class Text;
}

// The one-line explanation bar at the top of the table. Child: "SafeArea/Panel/Text".
class UI_Explain : public platform::Component {
public:
    static void Build(platform::Node& node);

    // The texts of the bar, the one shown and the time it has been shown (one text only in
    // practice: every caller replaces the whole bar).
    std::vector<std::string> m_strList;
    int m_nIndex = 0;
    float m_fTimer = 0.0f;

    // Replaces whatever the bar showed with this single text, at once.
    void SetOneText(const std::string& strText);
    platform::Text* GetText() const { return m_pText; }

protected:
    void Awake() override { Bind(); }

private:
    void Bind();
    platform::Text* m_pText = nullptr;
};
