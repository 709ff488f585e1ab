/*
 * Turns "key = value" text into a ServiceSettings and keeps the one copy in use. Load opens the
 * file; Parse caps the text, splits it into lines and gives each to ApplyLine, which finds the
 * member through Field and the text through ReadValue. Refusals come back as reason strings that
 * Parse logs with the line number, so a bad line does not stop those after it. Nothing read takes
 * effect until Install, which overwrites the same object that Current refers to.
 */
#include "services/ServiceSettings.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "framework/text/Defines.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/services/DeviceServices.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return "";
    }
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

ServiceSettings& Installed() {
    static ServiceSettings settings;
    return settings;
}

// The table holds pointers to members, so the result points into the object passed in. Keys must
// match exactly, case included; an unknown one gives null.
std::string* Field(ServiceSettings& s, const std::string& key) {
    const std::map<std::string, std::string ServiceSettings::*> fields = {
        {"store-redirect-url", &ServiceSettings::m_strStoreRedirectURL},
        {"explain-url", &ServiceSettings::m_strExplainURL},
        {"tweet-intent-url", &ServiceSettings::m_strTweetIntentURL},
        {"banner-android", &ServiceSettings::m_strBannerAndroid},
        {"banner-ios", &ServiceSettings::m_strBannerIOS},
        {"interstitial-android", &ServiceSettings::m_strInterstitialAndroid},
        {"interstitial-ios", &ServiceSettings::m_strInterstitialIOS},
        {"disconnect-event", &ServiceSettings::m_strDisconnectEventName},
    };
    auto it = fields.find(key);
    return it != fields.end() ? &(s.*(it->second)) : nullptr;
}

// One value, or why the line is refused.
struct ParsedValue {
    std::string value;
    std::string error;
};

// A quoted value ends at the next quote; only white space or a comment may follow it.
ParsedValue QuotedValue(const std::string& text) {
    const auto close = text.find('"', 1);
    if (close == std::string::npos) {
        return {"", "閉じていない引用符"};
    }
    const std::string tail = text.substr(close + 1);
    const std::string rest = Trim(tail);
    // The blank is looked for in the untrimmed tail: `"a" # note` passes, while `"a"# note` is
    // refused.
    if (!rest.empty() && (!IsBlank(tail.front()) || rest.front() != '#')) {
        return {"", "引用符の後の文字"};
    }
    return {text.substr(1, close - 1), ""};
}

// The text after "=": quoted, or up to a "#" that follows white space (an address's fragment
// has none before it).
ParsedValue ReadValue(const std::string& afterEquals) {
    const std::string text = Trim(afterEquals);
    ParsedValue parsed;
    if (!text.empty() && text.front() == '"') {
        parsed = QuotedValue(text);
    } else {
        // Scans the untrimmed text, since the blank before a "#" may be the one right after "=":
        // `key = # note` gives an empty value, but `key =#x` gives "#x".
        const std::string& raw = afterEquals;
        std::size_t end = 0;
        while (end < raw.size() && !(raw[end] == '#' && end > 0 && IsBlank(raw[end - 1]))) {
            ++end;
        }
        parsed.value = Trim(raw.substr(0, end));
    }
    if (!parsed.error.empty()) {
        return parsed;
    }
    if (parsed.value.size() > ServiceSettings::MAX_VALUE_LENGTH) {
        return {"", "長すぎる値"};
    }
    for (const char c : parsed.value) {
        // Without the cast, a signed char would make the bytes of UTF-8 text negative and refuse
        // them as control characters.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) {
            return {"", "制御文字を含む値"};
        }
    }
    return parsed;
}

// Applies one line to the settings; the reason when it is refused (nothing changes then).
std::optional<std::string> ApplyLine(ServiceSettings& settings, const std::string& line) {
    if (line.size() > ServiceSettings::MAX_LINE_LENGTH) {
        return "長すぎる行";
    }
    const std::string text = Trim(line);
    if (text.empty() || text.front() == '#') {
        return std::nullopt;
    }
    // Only the first "=" splits the line, so an address may hold more of them, as in "?a=1".
    const auto eq = text.find('=');
    if (eq == std::string::npos) {
        return "「=」のない行";
    }
    const std::string key = Trim(text.substr(0, eq));
    std::string* field = Field(settings, key);
    if (field == nullptr) {
        return "キー「" + key + "」";
    }
    ParsedValue parsed = ReadValue(text.substr(eq + 1));
    // The field is written only past this check, so a refused line keeps the earlier value. When a
    // key repeats, the last accepted line wins, even with an empty value.
    if (!parsed.error.empty()) {
        return parsed.error;
    }
    *field = std::move(parsed.value);
    return std::nullopt;
}

}  // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& path) {
    std::ifstream in(path);
    // A file that cannot be opened gives all-empty settings and no error line.
    if (!in) {
        return {};
    }
    return Parse(in, path.string());
}

ServiceSettings ServiceSettings::Parse(std::istream& in, const std::string& source) {
    // Asks for one byte more than the limit, so that a file of exactly MAX_FILE_LENGTH bytes does
    // not count as cut.
    std::string data(MAX_FILE_LENGTH + 1, '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    // A shorter file makes read() fail at its end, so the count of bytes received decides, not the
    // stream's state.
    data.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    const bool cut = data.size() > MAX_FILE_LENGTH;
    if (cut) {
        // The line the limit falls in is not taken half.
        const auto end = data.rfind('\n', MAX_FILE_LENGTH - 1);
        data.resize(end == std::string::npos ? 0 : end + 1);
    }
    ServiceSettings settings;
    std::istringstream lines(data);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const std::optional<std::string> refused = ApplyLine(settings, line)) {
            platform::Log::Error(source + ":" + std::to_string(number) + ": " + *refused +
                                 "は不正");
        }
    }
    if (cut) {
        platform::Log::Error(source + ":" + std::to_string(number + 1) +
                             ": 長すぎるファイルの残りは不正");
    }
    return settings;
}

std::filesystem::path ServiceSettings::DefaultFilePath() {
    return platform::Paths::ConfigDir() / "services.conf";
}

const ServiceSettings& ServiceSettings::Current() {
    return Installed();
}

void ServiceSettings::Install(ServiceSettings settings) {
    // The links are shown only when they are set, so one that no browser would open is set
    // aside here rather than left on a button or a shared text that leads nowhere.
    for (const auto& [key, field] :
         {std::pair{"store-redirect-url", &ServiceSettings::m_strStoreRedirectURL},
          std::pair{"explain-url", &ServiceSettings::m_strExplainURL},
          std::pair{"tweet-intent-url", &ServiceSettings::m_strTweetIntentURL}}) {
        std::string& address = settings.*field;
        if (!address.empty() && !platform::DeviceServices::IsWebAddress(address)) {
            platform::Log::Error(std::string(key) + "「" + address +
                                 "」はウェブアドレスでないので使わない");
            address.clear();
        }
    }
    // Has to come before the move below, which may leave the strings in `settings` empty.
    Defines::General::SetStoreRedirectURL(settings.m_strStoreRedirectURL);
    Installed() = std::move(settings);
}
