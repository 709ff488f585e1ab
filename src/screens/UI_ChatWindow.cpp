/*
 * Builds the chat window under a node and connects its buttons to the component on that node. The
 * window keeps no messages itself: UpdateScroll rebuilds the whole text from the chat data in
 * VariableManager, and a click on send is handed to NetworkManager. SetShown switches the whole
 * window, while ClickOpen and ClickClose swap the open button and the panel inside it. Elements
 * are looked up by path on each use, so the node names given in Build must match the paths used by
 * the methods.
 */
#include "screens/UI_ChatWindow.h"

#include "match/VariableManager.h"
#include "online/NetworkManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"
#include "save/SaveDataManager.h"
#include "screens/ScreenLayout.h"

using platform::Node;
using E_SE = SoundIDs::E_SE2D;

namespace {

constexpr const char* LINES = "SafeArea/Panel/Scroll/Content/Text";
constexpr const char* INPUT = "SafeArea/Panel/InputField";

// Without a save manager or an online record the answer is offline.
bool IsOnline() {
    SaveDataManager* saves = SaveDataManager::instance();
    const SD_Online* record = saves != nullptr ? saves->ONLINE() : nullptr;
    return record != nullptr && record->ONLINE();
}

}  // namespace

UI_ChatWindow& UI_ChatWindow::Build(Node& node) {
    node.rect().Stretch();
    Node& area = ScreenLayout::SafeArea(node);
    auto& window = node.AddComponent<UI_ChatWindow>();
    // The button callbacks copy this pointer. The buttons sit below the node that owns the
    // component.
    UI_ChatWindow* self = &window;
    platform::Button& open = ScreenLayout::AddButton(area, "Open", "チャット", {96, 30}, {0, 0},
                                                     E_SE::DECIDE, [self] { self->ClickOpen(); });
    // The right end of the table's top line is free; anything lower covers a seat's name.
    open.node().rect().SetFixed({1.0f, 1.0f}, {96, 30}, {-4, -3});
    if (platform::Node* label = open.node().FindChild("Text")) {
        if (auto* text = label->GetComponent<platform::Text>()) {
            text->SetFontSize(20.0f);
        }
    }

    Node& panel = ScreenLayout::Panel(area, "Panel", {500, 460}, {0, 170});
    panel.AddComponent<platform::Image>().color = ScreenLayout::PANEL;
    platform::Text& lines = ScreenLayout::AddScrollText(panel, "Scroll", {480, 300}, {0, 70}, 22);
    ScreenLayout::FitContentToText(lines);
    platform::InputField& input =
        platform::Widgets::AddInputField(panel, "InputField", "メッセージ", {360, 56}, {-60, -120});
    input.characterLimit = MAX_MESSAGE_LENGTH;
    ScreenLayout::AddButton(panel, "Send", "送信", {110, 56}, {185, -120}, E_SE::DECIDE,
                            [self] { self->ClickSend(); });
    ScreenLayout::AddButton(panel, "Clear", "消去", {150, 52}, {-90, -190}, E_SE::CANCEL,
                            [self] { self->ClickClear(); });
    ScreenLayout::AddButton(panel, "Close", "閉じる", {150, 52}, {90, -190}, E_SE::CANCEL,
                            [self] { self->ClickClose(); });
    // The panel is closed separately from the window, so the first SetShown(true) brings up just
    // the open button.
    panel.SetActive(false);
    node.SetActive(false);
    return window;
}

std::string UI_ChatWindow::MakeScrollText() {
    // Offline the result is empty even if chat lines are still stored.
    if (!IsOnline()) {
        return "";
    }
    const std::vector<std::string>& lines = VariableManager::instance().GetChatData();
    std::string text;
    // Walks the stored lines backwards: "a" then "b" becomes "b", a blank line, "a", a blank line.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        text += *it + "\n\n";
    }
    return text;
}

// The text is rebuilt on showing, which picks up lines that arrived while the window was hidden.
// The panel stays open or closed as it was.
void UI_ChatWindow::SetShown(bool shown) {
    node().SetActive(shown);
    if (shown) {
        UpdateScroll();
    }
}

void UI_ChatWindow::UpdateScroll() {
    if (Node* label = node().Find(LINES)) {
        if (auto* text = label->GetComponent<platform::Text>()) {
            text->SetText(MakeScrollText());
        }
    }
}

// A missing field reads the same as an empty one.
std::string UI_ChatWindow::GetInput() const {
    Node* field = node().Find(INPUT);
    auto* input = field != nullptr ? field->GetComponent<platform::InputField>() : nullptr;
    return input != nullptr ? input->text() : std::string();
}

void UI_ChatWindow::ClearInput() {
    Node* field = node().Find(INPUT);
    if (auto* input = field != nullptr ? field->GetComponent<platform::InputField>() : nullptr) {
        input->SetText("");
    }
}

// The open button and the panel take turns: ClickClose reverses both switches, so the two stay
// opposite.
void UI_ChatWindow::ClickOpen() {
    if (Node* open = node().Find("SafeArea/Open")) {
        open->SetActive(false);
    }
    if (Node* panel = node().Find("SafeArea/Panel")) {
        panel->SetActive(true);
    }
}

void UI_ChatWindow::ClickClose() {
    if (Node* open = node().Find("SafeArea/Open")) {
        open->SetActive(true);
    }
    if (Node* panel = node().Find("SafeArea/Panel")) {
        panel->SetActive(false);
    }
}

// Neither passes the typed text along nor clears the field; GetInput and ClearInput are there for
// that. Without a manager the click does nothing.
void UI_ChatWindow::ClickSend() {
    if (NetworkManager* manager = NetworkManager::instance()) {
        manager->ClickChatSend();
    }
}
