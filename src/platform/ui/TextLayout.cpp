#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    return 1;
}

// A unit that is never split: a Latin word, one space, one other character, or a line break.
struct Token {
    std::string text;
    std::size_t run = 0;
    bool space = false;
    bool newline = false;
};

bool IsWordByte(unsigned char c) {
    return c >= 0x21 && c < 0x80;
}

std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        std::size_t i = 0;
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            Token token{{}, r, c == ' ', c == '\n'};
            if (IsWordByte(c)) {
                std::size_t j = i;
                while (j < s.size() && IsWordByte(static_cast<unsigned char>(s[j]))) {
                    ++j;
                }
                token.text = s.substr(i, j - i);
                i = j;
            } else {
                const std::size_t n = std::min(Utf8Length(c), s.size() - i);
                token.text = s.substr(i, n);
                i += n;
            }
            tokens.push_back(std::move(token));
        }
    }
    return tokens;
}

class LineBuilder {
public:
    LineBuilder(const std::vector<TextRun>& runs, const TextMetrics& metrics)
        : m_runs(runs), m_metrics(metrics) {}

    float Width(const Token& t) const { return m_metrics.width(t.text, m_runs[t.run].size); }

    void Add(const Token& t, float width) {
        const TextRun& run = m_runs[t.run];
        m_maxSize = std::max(m_maxSize, run.size);
        if (!m_line.pieces.empty() && m_lastRun == t.run) {
            m_line.pieces.back().text += t.text;
            m_line.pieces.back().width += width;
        } else {
            m_line.pieces.push_back({t.text, run.color, run.size, m_line.width, width});
        }
        m_lastRun = t.run;
        m_line.width += width;
    }

    float CurrentWidth() const { return m_line.width; }
    bool Empty() const { return m_line.pieces.empty(); }

    void TrimTrailingSpaces() {
        while (!m_line.pieces.empty()) {
            LayoutPiece& last = m_line.pieces.back();
            std::size_t n = last.text.size();
            while (n > 0 && last.text[n - 1] == ' ') {
                --n;
            }
            if (n == last.text.size()) {
                return;
            }
            last.text.resize(n);
            const float w = m_metrics.width(last.text, last.size);
            m_line.width -= last.width - w;
            last.width = w;
            if (!last.text.empty()) {
                return;
            }
            m_line.pieces.pop_back();
            m_lastRun = static_cast<std::size_t>(-1);
        }
    }

    void EndLine(LayoutResult& out, float fallbackSize) {
        const float size = m_maxSize > 0 ? m_maxSize : fallbackSize;
        m_line.height = m_metrics.lineHeight(size);
        m_line.y = out.height;
        out.height += m_line.height;
        out.width = std::max(out.width, m_line.width);
        out.lines.push_back(std::move(m_line));
        m_line = LayoutLine{};
        m_maxSize = 0;
        m_lastRun = static_cast<std::size_t>(-1);
    }

private:
    const std::vector<TextRun>& m_runs;
    const TextMetrics& m_metrics;
    LayoutLine m_line;
    float m_maxSize = 0;
    std::size_t m_lastRun = static_cast<std::size_t>(-1);
};

void Align(LayoutResult& result, float maxWidth, TextAlign align) {
    if (align == TextAlign::Left) {
        return;
    }
    for (auto& line : result.lines) {
        const float slack = maxWidth - line.width;
        const float dx = align == TextAlign::Center ? slack / 2 : slack;
        for (auto& piece : line.pieces) {
            piece.x += dx;
        }
    }
}

}  // namespace

LayoutResult TextLayout::Layout(const std::vector<TextRun>& runs, const TextMetrics& metrics,
                                float maxWidth, bool wrap, TextAlign align) {
    LayoutResult result;
    const float fallbackSize = runs.empty() ? 0.0f : runs.front().size;
    if (runs.empty()) {
        return result;
    }
    const std::vector<Token> tokens = Tokenize(runs);
    LineBuilder line(runs, metrics);
    float lastSize = fallbackSize;
    bool wrapped = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        lastSize = runs[t.run].size;
        if (t.newline) {
            line.TrimTrailingSpaces();
            line.EndLine(result, lastSize);
            wrapped = false;
            continue;
        }
        const float w = line.Width(t);
        if (wrap && !line.Empty() && line.CurrentWidth() + w > maxWidth && !t.space) {
            line.TrimTrailingSpaces();
            line.EndLine(result, lastSize);
            wrapped = true;
        }
        if (t.space && line.Empty() && wrapped) {
            continue;  // a wrapped line does not start with the space it broke at
        }
        line.Add(t, w);
    }
    line.EndLine(result, lastSize);
    Align(result, maxWidth, align);
    return result;
}

}  // namespace platform
