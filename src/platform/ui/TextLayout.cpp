#include "platform/ui/TextLayout.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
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

bool IsWordByte(unsigned char c) {
    return c >= 0x21 && c < 0x80;
}

// The width of a stretch of one style, measured piecewise: a stretch of Latin letters, digits
// and signs at once, every other character (a space, kana, kanji, suit marks) on its own, the
// widths added up.
float MeasureStretch(std::string_view s, float size, const TextMetrics& metrics) {
    float width = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = i;
        if (IsWordByte(static_cast<unsigned char>(s[i]))) {
            while (j < s.size() && IsWordByte(static_cast<unsigned char>(s[j]))) {
                ++j;
            }
        } else {
            j = i + std::min(Utf8Length(static_cast<unsigned char>(s[i])), s.size() - i);
        }
        width += metrics.width(s.substr(i, j - i), size);
        i = j;
    }
    return width;
}

// ICU's break iterators are costly to make: each thread makes each kind once and keeps it.
// Either may be missing when ICU has no data for it; the layout then breaks between
// characters.
icu::BreakIterator* LineBreaks() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        // Strict Japanese rules: small kana and the prolonged sound mark do not start a line.
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createLineInstance(icu::Locale("ja@lb=strict"), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return iterator.get();
}

icu::BreakIterator* GraphemeBreaks() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return iterator.get();
}

// The places in `text` where a line may end, as byte offsets after `begin`, ascending, the
// last one `end`. Without an iterator: after every character.
std::vector<std::size_t> Boundaries(icu::BreakIterator* iterator, const std::string& text,
                                    std::size_t begin, std::size_t end) {
    std::vector<std::size_t> out;
    if (iterator != nullptr && end > begin) {
        UErrorCode status = U_ZERO_ERROR;
        UText* utext = utext_openUTF8(nullptr, text.data() + begin,
                                      static_cast<int64_t>(end - begin), &status);
        if (U_SUCCESS(status)) {
            iterator->setText(utext, status);
        }
        utext_close(utext);  // the iterator keeps its own copy (over the same bytes)
        if (U_SUCCESS(status)) {
            for (int32_t p = iterator->following(0); p != icu::BreakIterator::DONE;
                 p = iterator->next()) {
                const std::size_t at = begin + static_cast<std::size_t>(p);
                if (at > (out.empty() ? begin : out.back()) && at < end) {
                    out.push_back(at);
                }
            }
            out.push_back(end);
            return out;
        }
        out.clear();
    }
    for (std::size_t i = begin; i < end;) {
        i += std::min(Utf8Length(static_cast<unsigned char>(text[i])), end - i);
        out.push_back(i);
    }
    return out;
}

class LineBuilder {
public:
    LineBuilder(const std::vector<TextRun>& runs, const std::string& text,
                const std::vector<std::size_t>& runStart, const TextMetrics& metrics)
        : m_runs(runs), m_text(text), m_runStart(runStart), m_metrics(metrics) {}

    // The run that holds the byte at `pos` (runs without text hold none).
    std::size_t RunAt(std::size_t pos) const {
        const auto it = std::upper_bound(m_runStart.begin(), m_runStart.end(), pos);
        return static_cast<std::size_t>(it - m_runStart.begin()) - 1;
    }
    // The size of the text at `pos`: the height of a line with nothing on it that ends there.
    float SizeAt(std::size_t pos) const {
        return m_text.empty() ? m_runs.front().size
                              : m_runs[RunAt(std::min(pos, m_text.size() - 1))].size;
    }

    // A stretch of text in one run, with its width.
    struct Part {
        std::size_t run = 0;
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0;
    };
    using Parts = std::vector<Part>;

    // text[begin, end) split where its style changes, each part measured.
    Parts Measure(std::size_t begin, std::size_t end) const {
        Parts parts;
        while (begin < end) {
            const std::size_t run = RunAt(begin);
            const std::size_t stop = std::min(end, m_runStart[run] + m_runs[run].text.size());
            parts.push_back({run, begin, stop,
                             MeasureStretch(std::string_view(m_text.data() + begin, stop - begin),
                                            m_runs[run].size, m_metrics)});
            begin = stop;
        }
        return parts;
    }

    static float Width(const Parts& parts) {
        float width = 0;
        for (const Part& part : parts) {
            width += part.width;
        }
        return width;
    }

    // Puts measured text at the end of the line.
    void Add(const Parts& parts) {
        for (const Part& part : parts) {
            const TextRun& run = m_runs[part.run];
            const std::string_view piece(m_text.data() + part.begin, part.end - part.begin);
            m_maxSize = std::max(m_maxSize, run.size);
            if (!m_line.pieces.empty() && m_lastRun == part.run) {
                m_line.pieces.back().text += piece;
                m_line.pieces.back().width += part.width;
            } else {
                m_line.pieces.push_back(
                    {std::string(piece), run.color, run.size, m_line.width, part.width});
            }
            m_lastRun = part.run;
            m_line.width += part.width;
        }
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
            const float removed =
                MeasureStretch(std::string_view(last.text).substr(n), last.size, m_metrics);
            last.text.resize(n);
            last.width -= removed;
            m_line.width -= removed;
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
    const std::string& m_text;
    const std::vector<std::size_t>& m_runStart;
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

// Lays out text[begin, end), a paragraph without line breaks, onto `line` (ending the lines it
// fills into `out`).
void LayParagraph(const std::string& text, std::size_t begin, std::size_t end, float maxWidth,
                  bool wrap, LineBuilder& line, LayoutResult& out) {
    if (!wrap) {
        line.Add(line.Measure(begin, end));
        return;
    }
    const auto wrapLine = [&](std::size_t at) {
        line.TrimTrailingSpaces();
        line.EndLine(out, line.SizeAt(at));
    };
    std::size_t start = begin;
    for (const std::size_t stop : Boundaries(LineBreaks(), text, begin, end)) {
        // The unit [start, stop) is never split unless it is wider than a line; the spaces
        // that end it may hang past the edge and are dropped where the line wraps.
        std::size_t content = stop;
        while (content > start && text[content - 1] == ' ') {
            --content;
        }
        const LineBuilder::Parts word = line.Measure(start, content);
        const float width = LineBuilder::Width(word);
        if (!line.Empty() && line.CurrentWidth() + width > maxWidth) {
            wrapLine(start);
        }
        if (width > maxWidth) {
            // A word longer than a line: as many whole characters (grapheme clusters) on each
            // line as fit, at least one.
            std::size_t from = start;
            for (const std::size_t g : Boundaries(GraphemeBreaks(), text, start, content)) {
                const LineBuilder::Parts cluster = line.Measure(from, g);
                if (!line.Empty() && line.CurrentWidth() + LineBuilder::Width(cluster) > maxWidth) {
                    wrapLine(from);
                }
                line.Add(cluster);
                from = g;
            }
        } else {
            line.Add(word);
        }
        line.Add(line.Measure(content, stop));
        start = stop;
    }
}

}  // namespace

LayoutResult TextLayout::Layout(const std::vector<TextRun>& runs, const TextMetrics& metrics,
                                float maxWidth, bool wrap, TextAlign align) {
    LayoutResult result;
    if (runs.empty()) {
        return result;
    }
    std::string text;
    std::vector<std::size_t> runStart;
    runStart.reserve(runs.size());
    for (const TextRun& run : runs) {
        runStart.push_back(text.size());
        text += run.text;
    }
    LineBuilder line(runs, text, runStart, metrics);
    std::size_t begin = 0;
    while (true) {
        const std::size_t newline = text.find('\n', begin);
        const std::size_t end = newline == std::string::npos ? text.size() : newline;
        LayParagraph(text, begin, end, maxWidth, wrap, line, result);
        if (newline == std::string::npos) {
            break;
        }
        line.TrimTrailingSpaces();
        line.EndLine(result, line.SizeAt(newline));
        begin = newline + 1;
    }
    line.EndLine(result, line.SizeAt(text.size()));
    Align(result, maxWidth, align);
    return result;
}

}  // namespace platform
