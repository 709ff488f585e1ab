/*
 * Runs the UI widgets inside a headless engine and checks them from the outside. A test passes a
 * builder to Load, which loads a scene whose Canvas the builder fills; synthetic taps, keys, drags
 * and raw input events then go in through the driver. Results come back as component state, node
 * activity looked up by path, and values recorded by listeners. Pointers captured in a builder are
 * set only once the scene has loaded, so they are used after Load returns.
 */
#include "platform/ui/Widgets.h"

#include <gtest/gtest.h>

#include "platform/engine/HeadlessDriver.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextInput.h"

namespace platform {
namespace {

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback reads m_build when the scene loads, not when it is registered, so an empty
        // m_build is fine here. It captures this because each test supplies its builder later.
        m_driver.engine().RegisterScene("Test", [this](Node& root) {
            Node& canvas = root.AddChild("Canvas");
            canvas.rect().Stretch();
            canvas.AddComponent<FocusNavigator>();
            m_build(canvas);
        });
    }
    void Load(std::function<void(Node&)> build) {
        // The builder must be stored before LoadScene, since the scene callback calls it and
        // calling an empty std::function throws.
        m_build = std::move(build);
        m_driver.LoadScene("Test");
        m_driver.StepFrames(1);
    }
    HeadlessDriver m_driver;
    std::function<void(Node&)> m_build;
};

TEST_F(WidgetsTest, ButtonClicksOnlyWhenInteractableAndTintsItsPicture) {
    int clicks = 0;
    Button* button = nullptr;
    Load([&](Node& canvas) {
        button = &Widgets::AddButton(canvas, "Button", "決定", {150, 56}, {0, 0});
        button->onClick.AddListener([&] { ++clicks; });
    });
    ASSERT_TRUE(m_driver.Tap("Canvas/Button"));
    EXPECT_EQ(clicks, 1);
    auto* image = m_driver.GetComponent<Image>("Canvas/Button");
    button->SetInteractable(false);
    EXPECT_EQ(image->stateTint, button->colors.disabled);
    // Tap succeeds on a disabled button as well, so its result says nothing about a click; the
    // unchanged count does.
    ASSERT_TRUE(m_driver.Tap("Canvas/Button"));
    EXPECT_EQ(clicks, 1);

    // Press and drag away: no click.
    button->SetInteractable(true);
    // The button is 150 by 56, so its edges lie 75 and 28 units from this centre; the release 300
    // away on both axes lands outside it.
    const Vector2 c = *m_driver.ScreenCenter("Canvas/Button");
    m_driver.PointerDown(c);
    // A frame between press and release lets the pressed tint be seen before it is undone.
    m_driver.StepFrames(1);
    EXPECT_EQ(image->stateTint, button->colors.pressed);
    m_driver.PointerUp(c + Vector2{300, 300});
    m_driver.StepFrames(1);
    EXPECT_EQ(clicks, 1);
    // Releasing outside still ends the press: the tint returns to normal even though no click was
    // counted.
    EXPECT_EQ(image->stateTint, button->colors.normal);
}

TEST_F(WidgetsTest, KeyboardReachesEveryButtonInTreeOrderAndPressesIt) {
    std::vector<std::string> pressed;
    Load([&](Node& canvas) {
        float y = 200;
        for (const char* name : {"A", "B", "C"}) {
            y -= 60;
            // The listener copies name, a pointer to a string literal that outlives the loop, and
            // refers to pressed, which lives as long as the test. The buttons sit at y 140, 80 and
            // 20.
            Widgets::AddButton(canvas, name, name, {100, 40}, {0, y})
                .onClick.AddListener([&pressed, name] { pressed.push_back(name); });
        }
        Widgets::AddButton(canvas, "Off", "off", {100, 40}, {0, -200}).SetInteractable(false);
    });
    for (int i = 0; i < 4; ++i) {  // A, B, C, then round to A (the disabled one is skipped)
        m_driver.PressKey(Key::Tab);
        m_driver.PressKey(Key::Enter);
        m_driver.StepFrames(1);
    }
    // Focus is on A after the four rounds, so Up goes backwards past the disabled button and wraps
    // to C, the last entry expected below.
    m_driver.PressKey(Key::Up);
    m_driver.PressKey(Key::Enter);
    m_driver.StepFrames(1);
    EXPECT_EQ(pressed, (std::vector<std::string>{"A", "B", "C", "A", "C"}));
    EXPECT_TRUE(Selectable::FocusVisible());  // the keyboard shows where it is
    // Tapping comes after the list is compared, because a tap is also a click and would add
    // another B.
    ASSERT_TRUE(m_driver.Tap("Canvas/B"));
    EXPECT_EQ(Selectable::Focused(), m_driver.GetComponent<Button>("Canvas/B"));
    EXPECT_FALSE(Selectable::FocusVisible());  // a click focuses without the frame
    m_driver.PressKey(Key::Escape);
    m_driver.StepFrames(1);
    EXPECT_EQ(Selectable::Focused(), nullptr);
}

TEST_F(WidgetsTest, TogglesInAGroupKeepOneOn) {
    std::vector<Toggle*> toggles;
    ToggleGroup* group = nullptr;
    Load([&](Node& canvas) {
        group = &canvas.AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // Only Toggle0 is created on, and each toggle joins the group after it is created.
            toggles.push_back(&Widgets::AddToggle(canvas, "Toggle" + std::to_string(i), "x",
                                                  {200, 40}, {0, 100.0f - 60 * i}, i == 0));
            toggles.back()->SetGroup(group);
        }
    });
    std::vector<std::pair<int, bool>> changes;
    for (int i = 0; i < 3; ++i) {
        // Listeners are attached after Load, so building the group leaves nothing in changes. The
        // index is captured by value because the loop variable is gone when they run.
        toggles[i]->onValueChanged.AddListener([&changes, i](bool on) {
            changes.push_back({i, on});
        });
    }
    EXPECT_FALSE(m_driver.IsActive("Canvas/Toggle1/Background/Checkmark"));
    ASSERT_TRUE(m_driver.Tap("Canvas/Toggle1"));
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(m_driver.IsActive("Canvas/Toggle1/Background/Checkmark"));
    EXPECT_FALSE(m_driver.IsActive("Canvas/Toggle0/Background/Checkmark"));
    ASSERT_TRUE(m_driver.Tap("Canvas/Toggle1"));  // the only one on stays on
    EXPECT_TRUE(toggles[1]->isOn());
    // One switch gives two entries, the old toggle going off before the new one reports on. The
    // second tap on Toggle1 adds none, as its value did not change.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));

    // With allowSwitchOff set, the same tap that was refused above turns the last toggle off and
    // leaves the group with none on.
    group->allowSwitchOff = true;
    ASSERT_TRUE(m_driver.Tap("Canvas/Toggle1"));
    EXPECT_FALSE(group->AnyTogglesOn());
}

// Counts how often text input is started and stopped, ignoring the rectangle, so a test can check
// that focus and the host stay in step.
class RecordingHost : public TextInputHost {
public:
    void Start(const RectF&) override { ++starts; }
    void Stop() override { ++stops; }
    int starts = 0;
    int stops = 0;
};

TEST_F(WidgetsTest, InputFieldTypesWithinItsLimitAndShowsTheComposition) {
    RecordingHost host;
    // The host is a local of this test and is reached through a plain pointer, hence the reset to
    // nullptr at the end before it goes out of scope.
    TextInputHost::Set(&host);
    InputField* field = nullptr;
    std::vector<std::string> ended;
    Load([&](Node& canvas) {
        field = &Widgets::AddInputField(canvas, "InputField", "名前", {300, 50}, {0, 0});
        field->characterLimit = 6;
        field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    });
    auto* shown = m_driver.GetComponent<Text>("Canvas/InputField/Text");
    EXPECT_TRUE(m_driver.IsActive("Canvas/InputField/Placeholder"));
    ASSERT_TRUE(m_driver.Tap("Canvas/InputField"));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(host.starts, 1);
    EXPECT_FALSE(m_driver.IsActive("Canvas/InputField/Placeholder"));

    m_driver.input().Push({InputEvent::Type::TextEditing, {}, {}, Key::None, "なぽ"});
    m_driver.StepFrames(1);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with"; the
    // caret behind it rules out plain equality.
    EXPECT_EQ(shown->text().rfind("なぽ", 0), 0u);  // the composition, then the caret
    m_driver.Type("ナポレオン<b>😀!");               // the emoji counts two units: cut before it
    m_driver.input().Push({InputEvent::Type::TextEditing, {}, {}, Key::None, ""});
    m_driver.StepFrames(1);
    // Five kana and the '<' use up the limit of 6, so nothing from the 'b' onwards is kept.
    EXPECT_EQ(field->text(), "ナポレオン<");
    EXPECT_FALSE(shown->style.richText);  // typed tags are shown, never applied
    // Each Backspace removes a whole character, not a byte: first the '<', then ン, which takes
    // three bytes in UTF-8.
    m_driver.PressKey(Key::Backspace);
    m_driver.PressKey(Key::Backspace);
    m_driver.StepFrames(1);
    EXPECT_EQ(field->text(), "ナポレオ");
    m_driver.PressKey(Key::Enter);
    m_driver.StepFrames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"ナポレオ"});
    // Plain equality works now, because the caret is gone once editing has ended.
    EXPECT_EQ(shown->text(), "ナポレオ");
    EXPECT_EQ(host.stops, 1);

    // From the keyboard: Tab reaches the field, Enter starts typing, Enter ends it.
    m_driver.PressKey(Key::Tab);
    m_driver.PressKey(Key::Enter);
    m_driver.StepFrames(1);
    EXPECT_TRUE(field->isFocused());
    // The earlier text is kept on re-entry, so this is appended: four characters plus one, still
    // under the limit of 6.
    m_driver.Type("ン");
    m_driver.StepFrames(1);
    m_driver.PressKey(Key::Enter);
    m_driver.StepFrames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.back(), "ナポレオン");
    TextInputHost::Set(nullptr);
}

TEST_F(WidgetsTest, ScrollViewMovesWithinItsContent) {
    ScrollView* view = nullptr;
    Load([&](Node& canvas) {
        // The content is 500 high in a view of 200, which leaves 300 units of travel. The
        // normalized position is 1 at the top (y = 0) and 0 at the bottom (y = 300).
        view = &Widgets::AddScrollView(canvas, "Scroll", {400, 200}, {0, 0}, {400, 500});
    });
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);
    const Vector2 c = *m_driver.ScreenCenter("Canvas/Scroll");
    m_driver.Drag(c, c + Vector2{0, 100});
    EXPECT_NEAR(view->content->rect().anchoredPosition.y, 100.0f, 0.5f);
    // Starting from y = 100, another 900 would reach 1000; the position is clamped to 300 instead.
    m_driver.Drag(c, c + Vector2{0, 900});
    EXPECT_FLOAT_EQ(view->content->rect().anchoredPosition.y, 300.0f);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0.0f);
    // Two wheel units move the content back by 80, from 300 to 220, so one unit is worth 40.
    m_driver.input().Push({InputEvent::Type::Scroll, c, {0, 2}, Key::None, {}});
    m_driver.StepFrames(1);
    EXPECT_FLOAT_EQ(view->content->rect().anchoredPosition.y, 220.0f);
    view->SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(view->content->rect().anchoredPosition.y, 0.0f);
}

}  // namespace
}  // namespace platform
