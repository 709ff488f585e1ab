/*
 * Shows queued texts one at a time in a box that covers the table. AddText only fills m_strList;
 * Show takes the first text off it and opens the box, and each tap then runs ClickMe. With three
 * texts queued, Show displays the first, two taps bring the others, and the third tap closes the
 * box and raises m_OnEndShow.
 */
#include "table/UI_TutorialMessage.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "table/TableSound.h"
#include "table/WidgetKit.h"

namespace {

constexpr platform::Vector2 kBoxSize{500.0f, 230.0f};
constexpr platform::Vector2 kBoxPosition{0.0f, 60.0f};

}  // namespace

void UI_TutorialMessage::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    // Swallows taps beside the box so that the table waits for the message to be read.
    WidgetKit::AddImage(safe, "Blocker", {}, {0.0f, 0.0f, 0.0f, 0.2f}, true)
        .node()
        .rect()
        .Stretch();
    platform::Image& boxImage = WidgetKit::AddImage(
        safe, "Box", {{0.5f, 0.5f}, kBoxSize, kBoxPosition}, WidgetKit::PANEL, true);
    auto& box = boxImage.node().AddComponent<platform::Button>();
    box.targetGraphic = &boxImage;
    // Pressed and focused tints stay light so the text stays readable.
    box.colors.highlighted = {1.0f, 1.0f, 1.0f, 1.0f};
    box.colors.pressed = {0.92f, 0.92f, 0.92f, 1.0f};
    WidgetKit::AddImage(box.node(), "Frame", {{0.5f, 1.0f}, {kBoxSize.x, 6.0f}, {}},
                        WidgetKit::PANEL_FRAME);
    WidgetKit::AddText(box.node(), "Next", {{1.0f, 0.0f}, {40.0f, 30.0f}, {-8.0f, 6.0f}}, "\u25BC",
                       20.0f, WidgetKit::PANEL_FRAME);
    WidgetKit::AddText(
        safe, "Text", {{0.5f, 0.5f}, {kBoxSize.x - 36.0f, kBoxSize.y - 40.0f}, kBoxPosition}, "",
        23.0f, WidgetKit::INK, platform::TextAlign::Left, platform::TextVAlign::Middle);
    node.AddComponent<UI_TutorialMessage>().Bind();
}

void UI_TutorialMessage::Bind() {
    // A box already found means the click is wired, so a second call from Awake or Build changes
    // nothing.
    if (m_pBox != nullptr) {
        return;
    }
    m_pText = WidgetKit::Get<platform::Text>(node(), "SafeArea/Text");
    m_pBox = WidgetKit::Get<platform::Button>(node(), "SafeArea/Box");
    if (m_pBox != nullptr) {
        m_pBox->onClick.RemoveAllListeners();
        m_pBox->onClick.AddListener([this] { ClickMe(); });
    }
}

void UI_TutorialMessage::AddText(const std::vector<std::string>& list) {
    m_strList.insert(m_strList.end(), list.begin(), list.end());
}

void UI_TutorialMessage::AddText(const std::string& strText) {
    m_strList.push_back(strText);
}

// Callers must make sure the queue is not empty, since front() and erase() need an element. The
// text leaves the queue even when there is no label to show it.
void UI_TutorialMessage::ShowFront() {
    if (m_pText != nullptr) {
        m_pText->SetText(m_strList.front());
    }
    m_strList.erase(m_strList.begin());
}

void UI_TutorialMessage::Show() {
    if (m_strList.empty()) {
        return;
    }
    ShowFront();
    node().SetActive(true);
    // Enter reads on, through the keyboard focus.
    if (m_pBox != nullptr) {
        m_pBox->Focus();
    }
}

void UI_TutorialMessage::ClickMe() {
    // The text on screen has already left the queue, so an empty queue means the last one was just
    // read. Texts added while the box is open are still shown.
    if (!m_strList.empty()) {
        ShowFront();
        PlayTableSE(SoundIDs::E_SE2D::SELECT);
        return;
    }
    m_strList.clear();
    node().SetActive(false);
    PlayTableSE(SoundIDs::E_SE2D::CANCEL);
    // Raised after the node is hidden, so a listener may queue new texts and call Show; hiding
    // afterwards would close that new message again.
    m_OnEndShow.Invoke();
}
