#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/ui/Widgets.h"

namespace platform::sdl {
namespace {

// A window on SDL's off-screen video driver: events pushed into SDL's queue travel the same
// road as a real mouse and keyboard.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        // The video driver loads the system's GL libraries, which leak when unloaded; the
        // leak checker would fail the whole run on code that is not ours.
        GTEST_SKIP() << "window drivers are not run under the address sanitizer";
#endif
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlOptions options;
        options.audio = false;
        m_platform = SdlPlatform::Create(m_engine, options);
        if (!m_platform) {
            GTEST_SKIP() << "no off-screen video driver";
        }
        m_engine.SetClock(&m_clock);  // the window's real clock would pace the test
        m_engine.RegisterScene("Test", [this](Node& root) {
            Node& canvas = root.AddChild("Canvas");
            canvas.rect().Stretch();
            // Upper half of the canvas: the button; the field below it.
            m_pButton = &Widgets::AddButton(canvas, "Button", "決定", {540, 300}, {0, 300});
            m_pField = &Widgets::AddInputField(canvas, "Field", "", {540, 100}, {0, -200});
        });
        m_engine.LoadScene("Test");
        m_engine.RunFrame();
    }
    void TearDown() override {
        m_platform.reset();
    }

    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    Engine m_engine;
    VirtualClock m_clock;
    std::unique_ptr<SdlPlatform> m_platform;
    Button* m_pButton = nullptr;
    InputField* m_pField = nullptr;
};

TEST_F(WindowInputTest, MouseAndTypingReachTheWidgetsWithYFlipped) {
    int clicks = 0;
    m_pButton->onClick.AddListener([&] { ++clicks; });
    // Window coordinates have y down: y = 180 is near the top, where the button is.
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 180);
    PushMouse(SDL_MOUSEBUTTONUP, 270, 180);
    m_engine.RunFrame();
    EXPECT_EQ(clicks, 1);
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 680);  // the field, lower down
    PushMouse(SDL_MOUSEBUTTONUP, 270, 680);
    m_engine.RunFrame();
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(m_pField->isFocused());
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ナポ", sizeof text.text.text);
    SDL_PushEvent(&text);
    m_engine.RunFrame();
    EXPECT_EQ(m_pField->text(), "ナポ");
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&enter);
    m_engine.RunFrame();
    EXPECT_FALSE(m_pField->isFocused());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
}  // namespace platform::sdl
