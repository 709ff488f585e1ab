#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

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

TEST_F(WindowInputTest, AResizedWindowLetterboxesTheCanvasAndClicksFollowIt) {
    int clicks = 0;
    m_pButton->onClick.AddListener([&] { ++clicks; });
    struct Case {
        int width, height;
        int x, y;  // window points, y down
        bool hits;
    };
    // The canvas keeps its scale of 1 in both windows and is centred: bars beside it in the
    // wide one, above and below it in the tall one. The button is the canvas's upper part.
    const Case cases[] = {
        {1620, 960, 810, 180, true},  {1620, 960, 300, 180, false}, {540, 1920, 270, 660, true},
        {540, 1920, 270, 300, false}, {1080, 1920, 540, 400, true}, {1080, 1920, 540, 1300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        SDL_SetWindowSize(m_platform->window(), c.width, c.height);
        m_engine.RunFrame();
        ASSERT_EQ(m_platform->WindowSize(), std::make_pair(c.width, c.height));
        ASSERT_EQ(m_engine.screenWidth(), c.width);
        ASSERT_EQ(m_engine.screenHeight(), c.height);
        const int before = clicks;
        PushMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        PushMouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        m_engine.RunFrame();
        EXPECT_EQ(clicks - before, c.hits ? 1 : 0);
    }
}

TEST_F(WindowInputTest, AStillWindowIsNotDrawnAgainUntilItIsResized) {
    const SdlRenderer& drawer = m_platform->renderer();
    m_engine.RunFrame();
    const uint64_t drawn = drawer.WholeFrames() + drawer.PartialFrames();
    for (int i = 0; i < 10; ++i) {
        m_engine.RunFrame();
    }
    EXPECT_EQ(drawer.WholeFrames() + drawer.PartialFrames(), drawn);
    SDL_SetWindowSize(m_platform->window(), 600, 1000);
    m_engine.RunFrame();
    EXPECT_EQ(drawer.WholeFrames(), drawn + 1);
}

// Only the system putting the application away pauses it (an online match then ends); a
// minimised or hidden desktop window keeps running, so a player who minimises it loses nothing.
TEST_F(WindowInputTest, OnlyTheBackgroundPausesTheApplication) {
    const auto push = [](Uint32 type, Uint8 windowEvent) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    m_engine.RunFrame();
    EXPECT_FALSE(m_engine.applicationPaused());
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    m_engine.RunFrame();
    EXPECT_FALSE(m_engine.applicationPaused());
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN);
    m_engine.RunFrame();
    EXPECT_FALSE(m_engine.applicationPaused());
    push(SDL_APP_WILLENTERBACKGROUND, 0);
    m_engine.RunFrame();
    EXPECT_TRUE(m_engine.applicationPaused());
    push(SDL_APP_DIDENTERFOREGROUND, 0);
    m_engine.RunFrame();
    EXPECT_FALSE(m_engine.applicationPaused());
}

}  // namespace
}  // namespace platform::sdl
