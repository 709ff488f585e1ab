/*
 * Checks that analytics events become one JSON line each in a file, in the order sent. Events
 * arrive either through the global Analytics once the sink is installed, or straight through the
 * sink's own Send. They are queued, so a test must call Flush or destroy the sink before it reads
 * the file.
 */
#include "platform/services/JsonAnalyticsSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace platform {
namespace {

// A file that cannot be opened gives an empty list, so a missing file shows up as a wrong line
// count.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class JsonAnalyticsSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder. The
        // "state" folder is not created here, so the sink has to make it.
        m_dir = std::filesystem::temp_directory_path() /
                ("napoleon_analytics_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        m_file = m_dir / "state" / "analytics.jsonl";
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
    std::filesystem::path m_file;
};

TEST_F(JsonAnalyticsSinkTest, EachEventIsOneJsonLineWithTypedParameters) {
    {
        JsonAnalyticsSink sink(m_file);
        sink.Install();
        Analytics::Send("MenuControl_ClickOneGame", {});
        Analytics::Send("GC_EndGame_SetResultSceneParameter",
                        {{"I won", true},
                         {"Napoleon's declare number", int32_t{13}},
                         {"ratio", 0.5f},
                         {"reason", std::string("HOST_\"PAUSE\"\n")}});
        sink.Flush();
        const auto lines = ReadLines(m_file);
        ASSERT_EQ(lines.size(), 2u);
        const std::regex first(
            R"(\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ","event":"MenuControl_ClickOneGame","params":\{\}\})");
        EXPECT_TRUE(std::regex_match(lines[0], first)) << lines[0];
        // In these raw strings the backslashes are literal: the quote and line break inside the
        // value must appear escaped, or the event would spill onto a second line.
        EXPECT_NE(lines[1].find(R"("params":{"I won":true,"Napoleon's declare number":13,)"
                                R"("ratio":0.5,"reason":"HOST_\"PAUSE\"\n"}})"),
                  std::string::npos)
            << lines[1];
        // Not flushed on purpose: only the sink's destructor, at the end of this block, can bring
        // this third line to the file.
        Analytics::Send("GoToWebSite", {{"URL", std::string("https://example.com/ナ")}});
    }
    // Destroying the sink writes what was queued and uninstalls it.
    const auto lines = ReadLines(m_file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[2].find(R"("URL":"https://example.com/ナ")"), std::string::npos);
    EXPECT_FALSE(Analytics::Send("after", {}));
}

TEST_F(JsonAnalyticsSinkTest, ControlCharactersAndNonFiniteNumbersStayValidJson) {
    EXPECT_EQ(JsonAnalyticsSink::Escape(std::string("a\x01\\b\t", 5)), "a\\u0001\\\\b\\t");
    // JSON has no notation for NaN, so it is written as null and the key stays.
    const std::string line = JsonAnalyticsSink::ToJsonLine(
        "T", "e", {{"nan", std::numeric_limits<float>::quiet_NaN()}, {"n", int32_t{-5}}});
    EXPECT_EQ(line, R"({"time":"T","event":"e","params":{"nan":null,"n":-5}})");
}

TEST_F(JsonAnalyticsSinkTest, ManyEventsFromTheFrameThreadAllArriveInOrder) {
    JsonAnalyticsSink sink(m_file);
    for (int i = 0; i < 500; ++i) {
        sink.Send("e", {{"i", int32_t{i}}});
    }
    sink.Flush();
    const auto lines = ReadLines(m_file);
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_NE(lines[499].find(R"("i":499)"), std::string::npos);
}

}  // namespace
}  // namespace platform
