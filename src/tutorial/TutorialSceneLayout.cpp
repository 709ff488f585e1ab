/*
 * Builds the common pieces of the tutorial screens from WidgetKit and the platform widgets, so
 * that they look and sound alike. A screen starts with Canvas, puts a widget root on it and adds
 * texts and buttons below the safe area it gets back.
 */
#include "tutorial/TutorialSceneLayout.h"

#include "framework/sound/ClickPlaySE2D.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

platform::Node& TutorialSceneLayout::Canvas(platform::Node& root) {
    platform::Node& canvas = root.AddChild("Canvas");
    canvas.rect().Stretch();
    auto& image = canvas.AddComponent<platform::Image>();
    image.color = BACKGROUND;
    // The background fills the whole screen and is only painted, so it takes no part in hit tests.
    image.raycastTarget = false;
    return canvas;
}

platform::Node& TutorialSceneLayout::WidgetRoot(platform::Node& parent, const std::string& name) {
    // The result is the safe area and not the named child; a caller that needs the child goes
    // through parent().
    return WidgetKit::MakeWidgetRoot(parent.AddChild(name));
}

platform::Text& TutorialSceneLayout::AddText(platform::Node& parent, const std::string& name,
                                             const std::string& text, platform::Vector2 size,
                                             platform::Vector2 position, float fontSize,
                                             platform::Color color) {
    platform::Text& label = platform::Widgets::AddText(parent, name, text, size, position, fontSize,
                                                       platform::TextAlign::Center,
                                                       platform::TextVAlign::Middle, color);
    return label;
}

platform::Button& TutorialSceneLayout::AddButton(platform::Node& parent, const std::string& name,
                                                 const std::string& label, platform::Vector2 size,
                                                 platform::Vector2 position,
                                                 std::function<void()> onClick) {
    platform::Button& button = platform::Widgets::AddButton(parent, name, label, size, position);
    button.onClick.AddListener(std::move(onClick));
    // The sound component shares the button's node, so each button made here gets the decide sound
    // without its caller asking.
    button.node().AddComponent<ClickPlaySE2D>().m_eID = SoundIDs::E_SE2D::DECIDE;
    return button;
}
