// The program itself, started as a user starts it (headless), through the boot scene.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/core/InstanceLock.h"
#include "support/TempFiles.h"

namespace {

struct Launch {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the program with the given XDG folders; the others are the data folder.
Launch RunWith(const std::string& data, const std::string& state, const std::string& arguments) {
    const std::string command = "XDG_DATA_HOME=" + data + " XDG_STATE_HOME=" + state +
                                " XDG_CONFIG_HOME=" + data + " XDG_CACHE_HOME=" + data + " " +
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
    return launch;
}

// Runs the program with every XDG folder in a fresh temporary one, so no file of the
// developer's is read or written.
Launch RunProgram(const std::string& arguments) {
    TempDir dir;
    return RunWith(dir.Path().string(), dir.Path().string(), arguments);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A user's home for the program: saved data in one folder, the state (log, lock) in another.
class LaunchHomeTest : public ::testing::Test {
protected:
    Launch Run(const std::string& arguments) {
        return RunWith(m_Data.string(), m_State.string(), arguments);
    }
    std::filesystem::path Store() const { return m_Data / "napoleon" / "preferences.db"; }
    std::filesystem::path Lock() const { return m_State / "napoleon" / "instance.lock"; }
    // Every file of the saved-data folder with its bytes.
    std::map<std::string, std::string> DataFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_Data / "napoleon")) {
            files[entry.path().filename().string()] = ReadFile(entry.path());
        }
        return files;
    }

    TempDir m_Dir;
    std::filesystem::path m_Data = m_Dir.Path() / "data";
    std::filesystem::path m_State = m_Dir.Path() / "state";
};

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

// A desktop game runs once per user: a second copy started while the first holds the lock ends
// with its own status and leaves every byte of the saved data as it was. (The test holds the
// lock the way a running copy does.)
TEST_F(LaunchHomeTest, ASecondCopyEndsWithStatusThreeWithoutTouchingTheSavedData) {
    ASSERT_EQ(Run("--headless --frames 3").exitCode, 0);
    const std::map<std::string, std::string> before = DataFiles();
    ASSERT_TRUE(before.contains("preferences.db"));

    platform::InstanceLock first = platform::InstanceLock::Acquire(Lock());
    ASSERT_TRUE(first.IsHeld()) << first.Reason();
    const Launch second = Run("--headless --frames 3");
    EXPECT_EQ(second.exitCode, 3) << second.output;
    EXPECT_NE(second.output.find("another copy of the game is running (process " +
                                 std::to_string(getpid()) +
                                 "); this one ends without touching the saved data"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(DataFiles(), before);

    // Autoplay keeps its statistics in memory: it runs beside the game and writes nothing.
    const Launch autoplay = Run("--headless --autoplay --matches 1 --seed 1");
    EXPECT_EQ(autoplay.exitCode, 0) << autoplay.output;
    EXPECT_EQ(DataFiles(), before);

    const std::string help = RunProgram("--help").output;
    EXPECT_NE(help.find("3 another copy of the game is running"), std::string::npos) << help;
}

// Where no lock can be had (the state folder is read-only), the game plays on with the saved
// data read-only: it loads every record and writes nothing.
TEST_F(LaunchHomeTest, WithoutALockTheSavedDataIsReadOnly) {
    ASSERT_EQ(Run("--headless --frames 3").exitCode, 0);
    const std::map<std::string, std::string> before = DataFiles();
    std::filesystem::remove(Lock());
    WriteProtection protection({m_State / "napoleon"});
    if (!protection.Works()) {
        GTEST_SKIP() << protection.Reason();
    }
    const Launch launch = Run("--headless --frames 3");
    EXPECT_EQ(launch.exitCode, 0) << launch.output;
    EXPECT_NE(launch.output.find(Store().string() +
                                 " is read-only; this session's changes are not saved (the "
                                 "single-instance lock " +
                                 Lock().string() + " cannot be taken"),
              std::string::npos)
        << launch.output;
    EXPECT_EQ(launch.output.find("新しいUUIDを作成し"), std::string::npos) << launch.output;
    EXPECT_NE(launch.output.find("Version 0のセーブデータがあった"), std::string::npos)
        << launch.output;
    EXPECT_EQ(DataFiles(), before);
}

}  // namespace
