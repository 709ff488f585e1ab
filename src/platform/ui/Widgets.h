#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace platform {

// Builders of the common widgets as child nodes, named as the scene paths expect: a button is
// "<name>" with an Image and a Button and its label child "Text"; a toggle is "<name>" with a
// "Background" image, its "Checkmark" and a "Label"; an input field is "<name>" with "Text" and
// "Placeholder"; a scroll view is "<name>" with its content "Content". Sizes and positions are
// canvas units; each node is fixed at its parent's centre unless placed otherwise.
class Widgets {
public:
    static Node& Panel(Node& parent, const std::string& name, Vector2 size, Vector2 position = {});
    static Image& AddImage(Node& parent, const std::string& name, Vector2 size, Vector2 position,
                           Color color, std::shared_ptr<const Sprite> sprite = nullptr);
    static Text& AddText(Node& parent, const std::string& name, const std::string& markup,
                         Vector2 size, Vector2 position, float fontSize,
                         TextAlign align = TextAlign::Center,
                         TextVAlign valign = TextVAlign::Middle,
                         Color color = {0.196f, 0.196f, 0.196f, 1});
    static Button& AddButton(Node& parent, const std::string& name, const std::string& label,
                             Vector2 size, Vector2 position, Color color = {1, 1, 1, 1});
    static Toggle& AddToggle(Node& parent, const std::string& name, const std::string& label,
                             Vector2 size, Vector2 position, bool isOn);
    static InputField& AddInputField(Node& parent, const std::string& name,
                                     const std::string& placeholder, Vector2 size,
                                     Vector2 position);
    static ScrollView& AddScrollView(Node& parent, const std::string& name, Vector2 size,
                                     Vector2 position, Vector2 contentSize);

    // A white rounded rectangle (tinted by images) shared by the built widgets.
    static std::shared_ptr<const Sprite> RoundedSprite();
};

}  // namespace platform
