/*
 * Feeds settings text to ServiceSettings::Parse through in-memory streams and compares the fields
 * it fills, and the error lines it logs, with exact expectations. A LogCapture is made before the
 * call under test, so Errors() holds what that call logged. One test passes settings to Install
 * and reads them back through Current and Defines::General; that state is shared by the whole
 * process and is therefore emptied again at the end. The last test uses a stream buffer that never
 * reports an end, to check that Parse stops by itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "framework/text/Defines.h"
#include "platform/core/Log.h"
#include "services/ServiceSettings.h"

namespace {

// The strings are literals, so the pointers stay valid for the whole run. A null error means that
// nothing at all may be logged, which tells an empty value that was asked for from a refused line.
struct LineCase {
    const char* line;
    const char* value;  // what explain-url holds afterwards ("" when refused)
    const char* error;  // the refusal's error line, or none
};

// Every line is read on its own, as the single line of a file named "test.conf".
const std::vector<LineCase> kLines = {
    {"explain-url = https://example.org/rules#napoleon", "https://example.org/rules#napoleon",
     nullptr},
    {"explain-url=https://example.org/rules # the details page", "https://example.org/rules",
     nullptr},
    {"explain-url = https://example.org/a\t# tab before the comment", "https://example.org/a",
     nullptr},
    {"explain-url = \"https://example.org/a #b\"  # quoted", "https://example.org/a #b", nullptr},
    {"explain-url = \"  spaced  \"", "  spaced  ", nullptr},
    {"explain-url = \"\"", "", nullptr},
    {"explain-url=#top", "#top", nullptr},
    {"explain-url = # nothing but a comment", "", nullptr},
    {"explain-url = https://example.org/crlf\r", "https://example.org/crlf", nullptr},
    {"# explain-url = https://example.org/commented", "", nullptr},
    {"   # indented comment", "", nullptr},
    {"", "", nullptr},
    {"explain-url https://example.org", "", "test.conf:1: 「=」のない行は不正"},
    {"explian-url = https://example.org", "", "test.conf:1: キー「explian-url」は不正"},
    {"explain-url = \"https://example.org", "", "test.conf:1: 閉じていない引用符は不正"},
    {"explain-url = \"https://example.org\"x", "", "test.conf:1: 引用符の後の文字は不正"},
    {"explain-url = \"https://example.org\" tail", "", "test.conf:1: 引用符の後の文字は不正"},
    {"explain-url = a\x01"
     "b",
     "", "test.conf:1: 制御文字を含む値は不正"},
};

TEST(ServiceSettingsTest, EachKindOfLineIsReadOrRefusedWithItsReason) {
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.line);
        platform::LogCapture log;
        std::istringstream in(c.line);
        // Outside quotes, a # opens a comment at the start of a line or after a space or tab;
        // elsewhere it belongs to the value. So "explain-url=#top" gives "#top", while
        // "explain-url = # nothing but a comment" gives an empty value.
        const ServiceSettings settings = ServiceSettings::Parse(in, "test.conf");
        EXPECT_EQ(settings.m_strExplainURL, c.value);
        const std::vector<std::string> expected =
            c.error != nullptr ? std::vector<std::string>{c.error} : std::vector<std::string>{};
        EXPECT_EQ(log.Errors(), expected);
    }
}

TEST(ServiceSettingsTest, TooLongLinesAndValuesAreRefused) {
    platform::LogCapture log;
    const std::string longValue(ServiceSettings::MAX_VALUE_LENGTH + 1, 'a');
    // Without its padding and comment this line would hold just the value x, so what has to be
    // refused is its raw length: 15 characters, MAX_LINE_LENGTH spaces and 8 more.
    const std::string longLine =
        "explain-url = x" + std::string(ServiceSettings::MAX_LINE_LENGTH, ' ') + "# padded";
    // The good line comes last: its value can arrive only if reading goes on after both refusals.
    // substr(1) drops one character and leaves exactly MAX_VALUE_LENGTH.
    std::istringstream in("explain-url = " + longValue + "\n" + longLine + "\n" +
                          "explain-url = " + longValue.substr(1) + "\n");
    const ServiceSettings settings = ServiceSettings::Parse(in, "test.conf");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"test.conf:1: 長すぎる値は不正",
                                                      "test.conf:2: 長すぎる行は不正"}));
    EXPECT_EQ(settings.m_strExplainURL, longValue.substr(1));  // the longest allowed
}

// A refused line leaves the value of an earlier good line as it was.
TEST(ServiceSettingsTest, ARefusedLineChangesNothing) {
    platform::LogCapture log;
    // banner-ios follows the broken line, so an unclosed quote must end with its own line and not
    // swallow the next.
    std::istringstream in(
        "store-redirect-url = https://example.org/store#app\n"
        "store-redirect-url = \"https://example.org/broken\n"
        "banner-ios = \"ca-app # 1\"\n");
    const ServiceSettings settings = ServiceSettings::Parse(in, "services.conf");
    EXPECT_EQ(settings.m_strStoreRedirectURL, "https://example.org/store#app");
    EXPECT_EQ(settings.m_strBannerIOS, "ca-app # 1");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"services.conf:2: 閉じていない引用符は不正"});
}

// An address that no browser opens would make a details button or a share line that leads
// nowhere: it is set aside when the settings are put to use, as if it were not configured.
TEST(ServiceSettingsTest, OnlyWebAddressesAreInstalledAsLinks) {
    struct Case {
        const char* address;
        bool kept;
    };
    const Case cases[] = {
        {"https://example.org/rules#napoleon", true},
        {"http://example.org", true},
        {"www.example.org/rules", false},
        {"https://example.org/a #b", false},
        {"#top", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        platform::LogCapture log;
        ServiceSettings settings;
        settings.m_strExplainURL = c.address;
        settings.m_strStoreRedirectURL = c.address;
        settings.m_strTweetIntentURL = c.address;
        settings.m_strBannerIOS = "ca-app # 1";  // not an address: taken as it stands
        ServiceSettings::Install(settings);
        const std::string expected = c.kept ? c.address : "";
        EXPECT_EQ(ServiceSettings::Current().m_strExplainURL, expected);
        EXPECT_EQ(ServiceSettings::Current().m_strStoreRedirectURL, expected);
        EXPECT_EQ(ServiceSettings::Current().m_strTweetIntentURL, expected);
        EXPECT_EQ(Defines::General::GetStoreRedirectURL(), expected);
        EXPECT_EQ(ServiceSettings::Current().m_strBannerIOS, "ca-app # 1");
        // One error for each of the three address fields; the banner identifier adds none.
        EXPECT_EQ(log.Errors().size(), c.kept ? 0u : 3u);
    }
    ServiceSettings::Install({});
}

// A stream that never ends a line (a settings file linked to a device, a damaged file): the
// bytes it has served are counted.
class EndlessBuffer : public std::streambuf {
public:
    explicit EndlessBuffer(std::string head) : m_head(std::move(head)) {}
    std::size_t served() const { return m_nServed; }

protected:
    // Serves the next 4096 bytes of the endless text: the head first, then x without end. It never
    // returns eof, so a reader has to stop of its own accord.
    int_type underflow() override {
        for (std::size_t i = 0; i < m_buffer.size(); ++i) {
            const std::size_t n = m_nServed + i;
            m_buffer[i] = n < m_head.size() ? m_head[n] : 'x';
        }
        // Raised after the fill, since the loop uses the old total as the position of the block's
        // first byte.
        m_nServed += m_buffer.size();
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + m_buffer.size());
        return traits_type::to_int_type(m_buffer[0]);
    }

private:
    std::string m_head;
    std::array<char, 4096> m_buffer{};
    // Counts whole blocks handed out, not bytes consumed: a reader that takes 5000 bytes makes
    // this 8192.
    std::size_t m_nServed = 0;
};

TEST(ServiceSettingsTest, AFileThatNeverEndsIsReadOnlyUpToItsLimit) {
    platform::LogCapture log;
    EndlessBuffer endless("explain-url = https://example.org/rules\nbanner-ios = ca-app");
    std::istream in(&endless);
    const ServiceSettings settings = ServiceSettings::Parse(in, "services.conf");
    // The extra 4096 allows for the last block, which may reach past the limit.
    EXPECT_LE(endless.served(), ServiceSettings::MAX_FILE_LENGTH + 4096);
    EXPECT_EQ(settings.m_strExplainURL, "https://example.org/rules");
    EXPECT_EQ(settings.m_strBannerIOS, "");  // its line is cut off: not taken half
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"services.conf:2: 長すぎるファイルの残りは不正"});
}

}  // namespace
