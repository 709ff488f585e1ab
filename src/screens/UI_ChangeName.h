#pragma once

#include <string>

#include "platform/engine/Component.h"

// The name dialog: a text field at "SafeArea/Panel/InputField" with confirm and cancel buttons.
class UI_ChangeName : public platform::Component {
public:
    void SetChangeName(const std::string& strName);
    std::string GetChangeName() const;
    void Show() { node().SetActive(true); }
    void Hide() { node().SetActive(false); }
    bool IsShown() const { return node().activeSelf(); }
};
