#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Text;

// A one-line text entry. A click (or Enter while focused) starts editing: typed UTF-8 text is
// appended, Backspace removes the last character, Enter or Escape ends editing (onEndEdit),
// and the input method's composition is shown after the text until it is committed. The
// length is limited in UTF-16 units (characterLimit, 0 = none). The text is shown as typed,
// never read as markup.
class InputField : public Selectable {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Text* textComponent = nullptr;  // shows the text
    Text* placeholder = nullptr;    // shown while the text is empty and not editing
    std::size_t characterLimit = 0;

    const std::string& text() const { return m_strText; }
    void SetText(const std::string& text);  // cut to the limit; notifies onValueChanged
    bool isFocused() const { return m_bEditing; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData&) override;
    void Submit() override;
    bool CapturesKeys() const override { return m_bEditing; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    bool IdleThisFrame() const override { return !m_bEditing; }
    void OnFocusChanged(bool focused) override;
    void OnDisable() override;

private:
    void Insert(const std::string& typed);
    void Backspace();
    void Refresh();

    std::string m_strText;
    std::string m_strComposition;
    bool m_bEditing = false;
    float m_fBlink = 0.0f;
    int64_t m_nStartFrame = -1;
};

}  // namespace platform
