/*
 * Runs a one-line text field with typing at the end of the text. Activation sets the editing flag
 * and starts the text input host; Update then feeds typed text and keys through Insert and
 * Backspace into SetText, the one place that changes the stored text. Refresh derives the label
 * and placeholder from that state, so it follows each change. Enter, Escape, loss of focus, a
 * press elsewhere or disabling end in DeactivateInputField.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/Utf16.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"

namespace platform {
namespace {

// Not owned here, and null until a host is set, so users check it first.
TextInputHost* g_pHost = nullptr;

// Drops control characters (a pasted tab or line break) from typed text.
std::string Printable(const std::string& s) {
    std::string out;
    for (char ch : s) {
        // Bytes of multi-byte UTF-8 characters are 0x80 and up; the unsigned cast keeps them from
        // comparing as negative and being dropped.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) {
            out += ch;
        }
    }
    return out;
}

}  // namespace

TextInputHost* TextInputHost::Current() {
    return g_pHost;
}
void TextInputHost::Set(TextInputHost* host) {
    g_pHost = host;
}

void InputField::Awake() {
    Selectable::Awake();
    if (textComponent != nullptr) {
        // Markup typed by the user is shown as plain characters.
        textComponent->style.richText = false;
        textComponent->style.wrap = false;
    }
    Refresh();
}

// Parts may be connected after Awake (a field added at run time): apply them again.
void InputField::Start() {
    Awake();
}

void InputField::SetText(const std::string& text) {
    std::string cut = Printable(text);
    if (characterLimit > 0) {
        cut = Utf16::Left(cut, characterLimit);
    }
    // Compared after filtering and cutting, so typing into a full field raises no event.
    if (cut == m_strText) {
        return;
    }
    m_strText = std::move(cut);
    Refresh();
    onValueChanged.Invoke(m_strText);
}

void InputField::ActivateInputField() {
    if (m_bEditing || !IsInteractable() || !IsActiveAndEnabled()) {
        return;
    }
    Focus();
    m_bEditing = true;
    m_fBlink = 0.0f;
    m_nStartFrame = Time::frameCount();
    if (TextInputHost* host = TextInputHost::Current()) {
        const Vector2 c = rect().ScreenCenter();
        host->Start(RectF{c.x, c.y, 1.0f, 1.0f});
    }
    Refresh();
}

// The flag is cleared before anything else, so a nested call returns at once and onEndEdit fires
// once per editing session. Unfinished composition is discarded; the stored text is kept.
void InputField::DeactivateInputField() {
    if (!m_bEditing) {
        return;
    }
    m_bEditing = false;
    m_strComposition.clear();
    if (TextInputHost* host = TextInputHost::Current()) {
        host->Stop();
    }
    Refresh();
    onEndEdit.Invoke(m_strText);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ClickObserver::NotifyAll(node());
    ActivateInputField();
    // Needed even after activation, which returns early when editing is already on and leaves the
    // old frame number.
    m_nStartFrame = Time::frameCount();  // a click on the field itself keeps it editing
}

void InputField::Submit() {
    ActivateInputField();
}

void InputField::OnFocusChanged(bool focused) {
    if (!focused) {
        DeactivateInputField();
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Insert(const std::string& typed) {
    const std::string add = Printable(typed);
    if (!add.empty()) {
        SetText(m_strText + add);
    }
}

void InputField::Backspace() {
    if (m_strText.empty()) {
        return;
    }
    // Steps back over UTF-8 continuation bytes to remove a whole code point: for C3 A9 it moves
    // from A9 to C3 and cuts both.
    std::size_t cut = m_strText.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(m_strText[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    SetText(m_strText.substr(0, cut));
}

void InputField::Update() {
    if (!m_bEditing) {
        return;
    }
    if (Time::frameCount() == m_nStartFrame) {
        // The key or click that started (or kept) the editing is not also its first input.
        return;
    }
    if (Input::PointerPressedThisFrame() && Input::PressedNode() != &node()) {
        DeactivateInputField();  // a press elsewhere ends the typing
        return;
    }
    Insert(Input::TextTyped());
    for (Key key : Input::KeysDown()) {
        // While a composition is open, Backspace and Enter are left to the input method.
        if (key == Key::Backspace && Input::Composition().empty()) {
            Backspace();
        } else if (key == Key::Enter && Input::Composition().empty()) {
            DeactivateInputField();
            // Keys after the one that ended editing are not handled.
            return;
        } else if (key == Key::Escape) {
            DeactivateInputField();
            return;
        }
    }
    const float blink = m_fBlink;
    m_fBlink += Time::unscaledDeltaTime();
    // The cursor shows for the first half of each second, so the label is rebuilt only when a
    // frame crosses a half, such as 0.49 to 0.51.
    const bool changedPhase = (std::fmod(blink, 1.0f) < 0.5f) != (std::fmod(m_fBlink, 1.0f) < 0.5f);
    if (Input::Composition() != m_strComposition || changedPhase) {
        m_strComposition = Input::Composition();
        Refresh();
    }
}

void InputField::Refresh() {
    if (textComponent != nullptr) {
        std::string shown = m_strText;
        if (m_bEditing) {
            shown += m_strComposition;
            shown += std::fmod(m_fBlink, 1.0f) < 0.5f ? "|" : " ";
        }
        textComponent->SetText(shown);
    }
    if (placeholder != nullptr) {
        placeholder->node().SetActive(m_strText.empty() && !m_bEditing);
    }
}

}  // namespace platform
