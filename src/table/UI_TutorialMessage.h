#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

// The tutorial's message box: queued texts shown one per tap on the box. While shown it covers
// the table so that nothing beneath takes the tap; Enter advances too (the box takes the focus).
// Child: the text "SafeArea/Text" on the box "SafeArea/Box".
class UI_TutorialMessage : public platform::Component {
public:
    static void Build(platform::Node& node);

    // Texts still to show, in order.
    std::vector<std::string> m_strList;
    // Raised when the user dismisses the last text.
    platform::Event0 m_OnEndShow;

    void AddText(const std::vector<std::string>& list);
    void AddText(const std::string& strText);
    // Shows the first queued text (taking it off the queue) and the box; nothing when empty.
    void Show();
    // The tap on the box: the next text, or (none left) hide the box and raise m_OnEndShow.
    void ClickMe();

    platform::Text* GetText() const { return m_pText; }
    platform::Button* GetBoxButton() const { return m_pBox; }

protected:
    void Awake() override { Bind(); }

private:
    void Bind();
    void ShowFront();

    platform::Text* m_pText = nullptr;
    platform::Button* m_pBox = nullptr;
};
