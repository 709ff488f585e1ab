#pragma once

#include <string>

#include "online/OnlineChatWindow.h"
#include "platform/engine/Component.h"

// The chat window of an online match: an open button "SafeArea/Open" and the panel
// "SafeArea/Panel" with the lines "SafeArea/Panel/Scroll/Content/Text", the input
// "SafeArea/Panel/InputField" and its send, clear and close buttons. It lives on the
// connection manager's node and is shown by the match.
class UI_ChatWindow : public platform::Component, public OnlineChatWindow {
public:
    // The longest line a player may send, in UTF-16 units.
    static constexpr std::size_t MAX_MESSAGE_LENGTH = 30;

    // The window at `node`, hidden, with its panel closed.
    static UI_ChatWindow& Build(platform::Node& node);

    void SetShown(bool shown) override;
    void UpdateScroll() override;
    std::string GetInput() const override;
    void ClearInput() override;

    void ClickClear() { ClearInput(); }
    void ClickOpen();
    void ClickClose();
    void ClickSend();

    // The lines of the cross-scene state, newest first, each followed by two line breaks.
    static std::string MakeScrollText();
};
