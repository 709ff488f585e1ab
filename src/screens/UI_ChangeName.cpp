/*
 * Reads and writes the dialog's text field, which Field looks up afresh on each call; if the node
 * or component is missing, setting does nothing and getting returns an empty string.
 */
#include "screens/UI_ChangeName.h"

#include "platform/ui/InputField.h"

namespace {

platform::InputField* Field(const platform::Node& node) {
    platform::Node* child = node.Find("SafeArea/Panel/InputField");
    return child != nullptr ? child->GetComponent<platform::InputField>() : nullptr;
}

}  // namespace

void UI_ChangeName::SetChangeName(const std::string& strName) {
    if (platform::InputField* field = Field(node())) {
        field->SetText(strName);
    }
}

std::string UI_ChangeName::GetChangeName() const {
    platform::InputField* field = Field(node());
    return field != nullptr ? field->text() : std::string();
}
