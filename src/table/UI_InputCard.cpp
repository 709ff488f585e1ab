/*
 * Joins picture, button and card component on one node and turns a button click into a call on the
 * row above. The click runs OnTap, which hands the card to the parent's UI_InputRow. The hint has
 * no field of its own: SetHint and IsHint write and read the active flag of the child "Hint".
 */
#include "table/UI_InputCard.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "table/UI_InputRow.h"
#include "table/WidgetKit.h"

void UI_InputCard::Build(platform::Node& node) {
    node.rect().sizeDelta = {100.0f, 140.0f};
    WidgetKit::AddHintFrame(node, node.rect().sizeDelta);
    auto& image = node.AddComponent<platform::Image>();
    image.drawWithoutSprite = false;
    auto& button = node.AddComponent<platform::Button>();
    auto& card = node.AddComponent<UI_InputCard>();
    button.onClick.AddListener([&card] { card.OnTap(); });
}

void UI_InputCard::Awake() {
    UI_Card::Awake();
}

void UI_InputCard::OnTap() {
    const auto* button = GetComponent<platform::Button>();
    // Tested here too, so a direct call to OnTap obeys the same condition as a click.
    if (button == nullptr || !button->enabled() || !button->IsInteractable()) {
        return;
    }
    const platform::Node* parent = node().parent();
    if (UI_InputRow* row = parent != nullptr ? parent->GetComponent<UI_InputRow>() : nullptr) {
        row->ClickCard(*this);
    }
}

void UI_InputCard::SetHint(bool bShown) {
    if (platform::Node* frame = node().FindChild("Hint")) {
        frame->SetActive(bShown);
    }
}

bool UI_InputCard::IsHint() const {
    const platform::Node* frame = node().FindChild("Hint");
    return frame != nullptr && frame->activeSelf();
}
