/*
 * Builds ready-made widgets by adding child nodes under a given parent, attaching components to
 * them and filling in their fields. Each builder first places its root node through Child, which
 * fixes it at the parent's centre; the compound ones then add their inner parts and move some of
 * them to other anchors. The builders for buttons, toggles and input fields also wire those parts
 * together and draw on one shared rounded sprite. The returned reference lets the caller adjust
 * the widget afterwards.
 */
#include "platform/ui/Widgets.h"

namespace platform {
namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};

Node& Child(Node& parent, const std::string& name, Vector2 size, Vector2 position) {
    Node& node = parent.AddChild(name);
    node.rect().SetFixed(kCentre, size, position);
    return node;
}

}  // namespace

std::shared_ptr<const Sprite> Widgets::RoundedSprite() {
    // The function-local static runs the lambda once, on the first call, and later calls hand out
    // the same bitmap. The bitmap is plain white so that each image's own colour decides the tint.
    static const std::shared_ptr<const Sprite> sprite = [] {
        constexpr int kSize = 48;
        Bitmap bmp(kSize, kSize);
        Raster::RoundedRect(bmp, 0, 0, kSize, kSize, 12, Color{1, 1, 1, 1});
        return std::make_shared<const Sprite>(Sprite{"ui_rounded", kSize / 2.0f, kSize / 2.0f,
                                                     std::make_shared<const Bitmap>(std::move(bmp)),
                                                     8.0f});
    }();
    return sprite;
}

Node& Widgets::Panel(Node& parent, const std::string& name, Vector2 size, Vector2 position) {
    return Child(parent, name, size, position);
}

Image& Widgets::AddImage(Node& parent, const std::string& name, Vector2 size, Vector2 position,
                         Color color, std::shared_ptr<const Sprite> sprite) {
    Image& image = Child(parent, name, size, position).AddComponent<Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    return image;
}

Text& Widgets::AddText(Node& parent, const std::string& name, const std::string& markup,
                       Vector2 size, Vector2 position, float fontSize, TextAlign align,
                       TextVAlign valign, Color color) {
    Text& text = Child(parent, name, size, position).AddComponent<Text>();
    text.style.markup = markup;
    text.style.fontSize = fontSize;
    text.style.align = align;
    text.style.valign = valign;
    text.style.color = color;
    return text;
}

Button& Widgets::AddButton(Node& parent, const std::string& name, const std::string& label,
                           Vector2 size, Vector2 position, Color color) {
    Node& node = Child(parent, name, size, position);
    Image& image = node.AddComponent<Image>();
    image.sprite = RoundedSprite();
    image.color = color;
    Button& button = node.AddComponent<Button>();
    // The label's font follows the button height: a button 40 units high gets a size of 18.
    Text& text = AddText(node, "Text", label, size, {}, size.y * 0.45f);
    // AddText has just fixed the label at the centre, so the stretch has to come after it to be
    // the placement that stays.
    text.node().rect().Stretch();
    return button;
}

Toggle& Widgets::AddToggle(Node& parent, const std::string& name, const std::string& label,
                           Vector2 size, Vector2 position, bool isOn) {
    Node& node = Child(parent, name, size, position);
    Image& hit = node.AddComponent<Image>();  // the whole row takes the click
    // This image has no sprite, and the flag keeps it from painting a plain rectangle, so it
    // serves only as the click area.
    hit.drawWithoutSprite = false;
    Toggle& toggle = node.AddComponent<Toggle>();
    // The row height sets the other measures. A 200 by 30 row gets a 30 unit box, an 18 unit
    // checkmark, a font size of 18 and a label 200 - 30 - 8 = 162 wide.
    const float box = size.y;
    Node& background = node.AddChild("Background");
    background.rect().SetFixed({0.0f, 0.5f}, {box, box});
    Image& bg = background.AddComponent<Image>();
    bg.sprite = RoundedSprite();
    // Background and checkmark opt out of raycasts, which leaves the pointer to the row's own
    // image on the node that holds the Toggle.
    bg.raycastTarget = false;
    toggle.targetGraphic = &bg;
    Image& check = AddImage(background, "Checkmark", {box * 0.6f, box * 0.6f}, {},
                            Color{0.16f, 0.5f, 0.95f, 1}, RoundedSprite());
    check.raycastTarget = false;
    toggle.checkmark = &check.node();
    Text& text = AddText(node, "Label", label, {size.x - box - 8, size.y}, {}, size.y * 0.6f,
                         TextAlign::Left, TextVAlign::Middle, Color{1, 1, 1, 1});
    // Moves the label from the centre, where AddText put it, to the right-hand anchor, leaving the
    // left side for the box.
    text.node().rect().SetFixed({1.0f, 0.5f}, {size.x - box - 8, size.y});
    // Comes after the checkmark is assigned, so the initial state has its node to work on, and
    // uses the silent setter so that building a toggle raises no onValueChanged.
    toggle.SetIsOnWithoutNotify(isOn);
    return toggle;
}

InputField& Widgets::AddInputField(Node& parent, const std::string& name,
                                   const std::string& placeholder, Vector2 size, Vector2 position) {
    Node& node = Child(parent, name, size, position);
    Image& bg = node.AddComponent<Image>();
    bg.sprite = RoundedSprite();
    InputField& field = node.AddComponent<InputField>();
    // Both texts are centred and 20 units narrower than the field, which leaves a margin of 10 on
    // either side.
    const Vector2 inner{size.x - 20, size.y};
    Text& hint = AddText(node, "Placeholder", placeholder, inner, {}, size.y * 0.5f,
                         TextAlign::Left, TextVAlign::Middle, Color{0.55f, 0.55f, 0.55f, 1});
    // The hint is shown literally, so markup characters in a placeholder are not taken as
    // formatting.
    hint.style.richText = false;
    Text& text = AddText(node, "Text", "", inner, {}, size.y * 0.5f, TextAlign::Left);
    field.textComponent = &text;
    field.placeholder = &hint;
    return field;
}

ScrollView& Widgets::AddScrollView(Node& parent, const std::string& name, Vector2 size,
                                   Vector2 position, Vector2 contentSize) {
    Node& node = Child(parent, name, size, position);
    Image& bg = node.AddComponent<Image>();
    bg.color = Color{0, 0, 0, 0.25f};
    ScrollView& view = node.AddComponent<ScrollView>();
    Node& content = node.AddChild("Content");
    // Anchors and pivot share one corner, so a change of size extends the content away from that
    // corner. Because the two anchors coincide, sizeDelta is the content's full size and does not
    // depend on the view's size.
    content.rect().anchorMin = {0.0f, 1.0f};
    content.rect().anchorMax = {0.0f, 1.0f};
    content.rect().pivot = {0.0f, 1.0f};
    content.rect().sizeDelta = contentSize;
    view.content = &content;
    return view;
}

}  // namespace platform
