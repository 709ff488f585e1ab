/*
 * Splits label markup into runs of text that share one colour and one size. Parse hands the string
 * to a Parser, which scans it once: a recognised tag changes one of two style stacks, and other
 * characters gather in a pending buffer that Flush turns into a run with the styles on top.
 * Pending text must be flushed before a stack changes, or it would take the new style. PlainText
 * joins the runs of the same parse, so it drops exactly the tags that Parse acts on.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace platform {
namespace {

// Names must be in lower case, because ParseColor lowers the value before comparing; "Red" then
// finds "red".
struct NamedColor {
    std::string_view name;
    Color color;
};

// Maps 0..255 to 0..1, so Byte(255) is exactly 1.
constexpr float Byte(int v) {
    return static_cast<float>(v) / 255.0f;
}

// The names that label markup has always accepted, with their usual values.
const std::array<NamedColor, 23> kNamedColors{{
    {"aqua", {0, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {Byte(165), Byte(42), Byte(42), 1}},
    {"cyan", {0, 1, 1, 1}},
    {"darkblue", {0, 0, Byte(160), 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"green", {0, Byte(128), 0, 1}},
    {"grey", {Byte(128), Byte(128), Byte(128), 1}},
    {"gray", {Byte(128), Byte(128), Byte(128), 1}},
    {"lightblue", {Byte(173), Byte(216), Byte(230), 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"maroon", {Byte(128), 0, 0, 1}},
    {"navy", {0, 0, Byte(128), 1}},
    {"olive", {Byte(128), Byte(128), 0, 1}},
    {"orange", {1, Byte(165), 0, 1}},
    {"purple", {Byte(128), 0, Byte(128), 1}},
    {"red", {1, 0, 0, 1}},
    {"silver", {Byte(192), Byte(192), Byte(192), 1}},
    {"teal", {0, Byte(128), Byte(128), 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Expects the digits without the '#'. One bad digit rejects the whole value.
std::optional<Color> ParseHex(std::string_view hex) {
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    std::array<int, 8> digits{};
    if (hex.size() > digits.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) {
            return std::nullopt;
        }
    }
    // Alpha starts at 1 and stays there for the forms with three or six digits.
    std::array<float, 4> c{1, 1, 1, 1};
    if (hex.size() == 3 || hex.size() == 4) {
        for (std::size_t i = 0; i < hex.size(); ++i) {
            // Times 17 doubles the digit, as in the long form: f gives 255 and 8 gives 136, which
            // is 0x88.
            c[i] = Byte(digits[i] * 17);
        }
    } else if (hex.size() == 6 || hex.size() == 8) {
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            // Two digits make one channel: "ff8000" gives 255, 128 and 0.
            c[i] = Byte(digits[2 * i] * 16 + digits[2 * i + 1]);
        }
    } else {
        return std::nullopt;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& ch : out) {
        // The cast to unsigned char is required: std::tolower is undefined for negative values,
        // which UTF-8 bytes can be where char is signed.
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out;
}

// Accepts only a whole number from 1 to 1000 that fills the entire value. "24" passes; "24px",
// "1.5", "+24" and an empty value do not.
std::optional<float> ParseSize(std::string_view value) {
    int n = 0;
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, n);
    if (ec != std::errc() || ptr != end || n <= 0 || n > 1000) {
        return std::nullopt;
    }
    return static_cast<float>(n);
}

// Walks the markup once, keeping a stack per tag kind so that nesting of colours and sizes is
// independent, as writers of labels expect.
class Parser {
public:
    // Each stack starts with the base style, which Pop refuses to remove, so back() in Flush has
    // an element to return.
    Parser(Color baseColor, float baseSize) : m_colors{baseColor}, m_sizes{baseSize} {}

    std::vector<TextRun> Run(std::string_view markup) {
        std::size_t i = 0;
        while (i < markup.size()) {
            if (markup[i] == '<') {
                const std::size_t close = markup.find('>', i + 1);
                if (close != std::string_view::npos &&
                    ApplyTag(markup.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Only one character is taken as text, so a tag right behind a stray '<' is still
            // found: "a<<color=red>b" gives "a<" in the base colour and "b" in red.
            m_pending.push_back(markup[i]);
            ++i;
        }
        // The text after the last tag has no later tag to flush it.
        Flush();
        return std::move(m_runs);
    }

private:
    // Returns true only if the tag took effect. On false no state has changed, and Run keeps the
    // '<' as text.
    bool ApplyTag(std::string_view tag) {
        if (tag == "/color") {
            return Pop(m_colors);
        }
        if (tag == "/size") {
            return Pop(m_sizes);
        }
        const std::size_t eq = tag.find('=');
        if (eq == std::string_view::npos) {
            return false;
        }
        const std::string name = Lower(tag.substr(0, eq));
        std::string_view value = tag.substr(eq + 1);
        // Strips one matching pair of quotes; the length test keeps a single quote from counting
        // as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        if (name == "color") {
            if (auto color = RichText::ParseColor(value)) {
                Flush();
                m_colors.push_back(*color);
                return true;
            }
            return false;
        }
        if (name == "size") {
            if (auto size = ParseSize(value)) {
                Flush();
                m_sizes.push_back(*size);
                return true;
            }
        }
        return false;
    }

    template <typename T>
    bool Pop(std::vector<T>& stack) {
        if (stack.size() <= 1) {
            return false;  // a closing tag with nothing open is shown as text
        }
        Flush();
        stack.pop_back();
        return true;
    }

    // Text in the same style as the last run is appended to it, so "a<size=20></size>b" yields the
    // single run "ab". Nothing pending adds no run, so empty markup gives an empty list.
    void Flush() {
        if (m_pending.empty()) {
            return;
        }
        TextRun run{std::move(m_pending), m_colors.back(), m_sizes.back()};
        // A moved-from string has unspecified contents, so it is emptied before new text is
        // gathered.
        m_pending.clear();
        if (!m_runs.empty() && m_runs.back().color == run.color && m_runs.back().size == run.size) {
            m_runs.back().text += run.text;
        } else {
            m_runs.push_back(std::move(run));
        }
    }

    std::vector<Color> m_colors;
    std::vector<float> m_sizes;
    std::vector<TextRun> m_runs;
    std::string m_pending;
};

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    // A leading '#' decides for the hexadecimal form; if that fails, the names are not tried.
    if (!value.empty() && value.front() == '#') {
        return ParseHex(value.substr(1));
    }
    const std::string name = Lower(value);
    for (const auto& entry : kNamedColors) {
        if (entry.name == name) {
            return entry.color;
        }
    }
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view markup, Color baseColor, float baseSize) {
    // A new Parser per call, since Run moves its runs out and leaves the stacks as the markup left
    // them.
    return Parser(baseColor, baseSize).Run(markup);
}

std::string RichText::PlainText(std::string_view markup) {
    std::string out;
    // The base colour and size are arbitrary here, as only the text of the runs is used.
    for (const auto& run : Parse(markup, Color{}, 1.0f)) {
        out += run.text;
    }
    return out;
}

}  // namespace platform
