// The program itself, started as a user starts it (headless), through the boot scene.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Launch {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the program with every XDG folder in a fresh temporary one, so no file of the
// developer's is read or written.
Launch RunProgram(const std::string& arguments) {
    std::string dir = (std::filesystem::temp_directory_path() / "napoleon-launch-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        return {};
    }
    const std::string command = "XDG_DATA_HOME=" + dir + " XDG_STATE_HOME=" + dir +
                                " XDG_CONFIG_HOME=" + dir + " XDG_CACHE_HOME=" + dir + " " +
                                NAPOLEON_EXE + " " + arguments + " 2>&1";
    Launch launch;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            launch.output.append(buffer, n);
        }
        const int status = pclose(pipe);
        launch.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return launch;
}

std::size_t At(const std::string& text, const std::string& line) {
    return text.find(line);
}

// The boot scene sets the managers up once, in its order; the title then loads the effects
// into a manager that holds none yet.
TEST(LaunchTest, TheBootSetsTheManagersUpOnceAndLoadsEachEffectOnce) {
    const Launch launch = RunProgram("--headless --frames 10");
    ASSERT_EQ(launch.exitCode, 0) << launch.output;
    const std::string& out = launch.output;
    EXPECT_EQ(out.find("既にロードされている"), std::string::npos) << out;
    const std::size_t save = At(out, "SingletonMono (SaveDataManager)を作成しました。");
    const std::size_t se = At(out, "SingletonMono (SE2DManager)を作成しました。");
    const std::size_t bgm = At(out, "SingletonMono (BGMManager)を作成しました。");
    ASSERT_NE(save, std::string::npos) << out;
    ASSERT_NE(se, std::string::npos) << out;
    ASSERT_NE(bgm, std::string::npos) << out;
    EXPECT_LT(save, se);
    EXPECT_LT(se, bgm);
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    EXPECT_EQ(out.find("[WARN]"), std::string::npos) << out;  // every effect is there
}

}  // namespace
