/*
 * Checks the window size from its text form to a real window. Parse turns text into a size or an
 * error message, and Save and Load carry the same text through a preferences store. Further tests
 * run the built program through the shell to see bad options refused, and open the desktop app
 * three times in this process on one temporary data folder, so that a later start meets what an
 * earlier one stored.
 */
#include "app/WindowSize.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/DesktopApp.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "platform/store/PreferencesStore.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowSizeTest, OnlyTwoDecimalSidesWithinRangeAreASize) {
    struct Case {
        const char* text;
        bool valid;
        int width, height;
    };
    // Both limits, 200 and 8192, belong to the range, and leading zeros are accepted: 08192x00200
    // is 8192 by 200. Signs, spaces, fractions and a capital X are not.
    const Case cases[] = {
        {"540x960", true, 540, 960},
        {"200x8192", true, 200, 8192},
        {"08192x00200", true, 8192, 200},
        {"199x960", false, 0, 0},
        {"540x8193", false, 0, 0},
        {"0x0", false, 0, 0},
        {"-540x960", false, 0, 0},
        {"+540x960", false, 0, 0},
        {"540X960", false, 0, 0},
        {"540x", false, 0, 0},
        {"x960", false, 0, 0},
        {"540", false, 0, 0},
        {"540x960x2", false, 0, 0},
        {"540 x960", false, 0, 0},
        {"540x960 ", false, 0, 0},
        {"540.5x960", false, 0, 0},
        {"999999x960", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto size = WindowSize::Parse(c.text, error);
        // Fatal on a mismatch, because reading *size from an empty optional below would be
        // undefined.
        ASSERT_EQ(size.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*size, (WindowSize{c.width, c.height}));
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(WindowSizeTest, TheStoredSizeIsReadBackAndABadOneIsLeftAloneAndIgnored) {
    platform::MemoryPreferencesStore store;
    EXPECT_FALSE(WindowSize::Load(store));
    WindowSize::Save(store, {700, 1000});
    EXPECT_EQ(store.GetString(WindowSize::KEY, ""), "700x1000");
    EXPECT_EQ(WindowSize::Load(store), (WindowSize{700, 1000}));
    // Each side is brought into range on its own: 50 becomes 200 and 99999 becomes 8192.
    WindowSize::Save(store, {50, 99999});  // a window the system let grow beyond the range
    EXPECT_EQ(WindowSize::Load(store), (WindowSize{200, 8192}));

    platform::LogCapture log;
    store.SetString(WindowSize::KEY, "huge");
    EXPECT_FALSE(WindowSize::Load(store));
    EXPECT_TRUE(log.ContainsError(std::string(WindowSize::KEY) + "は不正"));
    EXPECT_EQ(store.GetString(WindowSize::KEY, ""), "huge");
    store.SetInt(WindowSize::KEY, 5);  // another kind of value under the key
    EXPECT_FALSE(WindowSize::Load(store));
}

// Runs the program; its exit status and what it wrote to stderr.
std::pair<int, std::string> RunProgram(const std::string& arguments, const fs::path& home) {
    const fs::path err = home / "stderr.txt";
    // The arguments go to the shell unquoted, so that --window 10x960 splits into two words; the
    // home path must therefore hold no spaces.
    const std::string command = "XDG_DATA_HOME=" + home.string() +
                                " XDG_STATE_HOME=" + home.string() + " " NAPOLEON_EXE " " +
                                arguments + " 2>" + err.string() + " >/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    // std::system gives a wait status, not the exit code: on Linux exit code 2 arrives as 512. The
    // -1 marks an end without an exit code and so matches no real one.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(WindowOptionTest, ABadWindowSizeIsRefusedWithExitStatusTwoAndNothingIsWritten) {
    const fs::path home =
        fs::temp_directory_path() / ("napoleon_window_" + std::to_string(getpid()));
    // Must exist before the first run: the shell opens stderr.txt in it, and if that fails the
    // program is not started.
    fs::create_directories(home);
    const struct {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"--window 10x960", "between 200 and 8192"},
        {"--window 540x96000", "between 200 and 8192"},
        {"--window 540by960", "WIDTHxHEIGHT"},
        {"--window", "needs a size"},
        {"--headless --window 540x960", "headless frames take --size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto [status, err] = RunProgram(c.arguments, home);
        EXPECT_EQ(status, 2);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    EXPECT_FALSE(fs::exists(home / "napoleon"));  // no store, no log: nothing was started
    fs::remove_all(home);
}

// The real start-up with a window on SDL's off-screen video driver.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        GTEST_SKIP() << "window drivers are not run under the address sanitizer";
#endif
        m_home = fs::temp_directory_path() / ("napoleon_desktop_" + std::to_string(getpid()));
        fs::create_directories(m_home);
        for (const char* name : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
            ::setenv(name, m_home.c_str(), 1);
        }
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_previous = platform::Preferences::CurrentShared();
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp. m_home is then still empty and m_previous
        // null, so there is nothing to put back or delete.
        if (!m_home.empty()) {
            platform::Preferences::SetCurrent(m_previous);
            fs::remove_all(m_home);
        }
    }
    std::unique_ptr<DesktopApp> Open(bool sizeGiven) {
        DesktopAppOptions options;
        options.audio = false;
        options.startScene = "Demo";
        options.sizeGiven = sizeGiven;
        if (sizeGiven) {
            options.width = 600;
            options.height = 800;
        }
        return DesktopApp::Open(options);
    }

    fs::path m_home;
    std::shared_ptr<platform::PreferencesStore> m_previous;
};

TEST_F(DesktopWindowTest, TheLastWindowSizeIsKeptForTheNextStartUnlessOneIsGiven) {
    {
        // Each start has its own block, so the app is destroyed before the next one opens and
        // reads the stored size.
        std::unique_ptr<DesktopApp> app = Open(false);
        if (!app) {
            GTEST_SKIP() << "no off-screen video driver";
        }
        EXPECT_EQ(app->sdl().WindowSize(), std::make_pair(540, 960));  // nothing stored yet
        SDL_SetWindowSize(app->sdl().window(), 720, 1000);
        app->engine().RunFrame();
        // Quit is requested before Run, so Run has to end by itself and return 0.
        app->engine().Quit();
        EXPECT_EQ(app->Run(), 0);
    }
    {
        std::unique_ptr<DesktopApp> app = Open(false);
        // Only the first start may skip: by now the driver has been shown to work, so a null app
        // is a failure.
        ASSERT_TRUE(app);
        EXPECT_EQ(app->sdl().WindowSize(), std::make_pair(720, 1000));
    }
    {
        std::unique_ptr<DesktopApp> app = Open(true);
        ASSERT_TRUE(app);
        // The start before this one opened at the stored 720x1000, so 600x800 shows that a given
        // size wins.
        EXPECT_EQ(app->sdl().WindowSize(), std::make_pair(600, 800));
    }
}

}  // namespace
