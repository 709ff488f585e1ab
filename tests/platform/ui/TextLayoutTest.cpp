/*
 * Lays out parsed text runs with made-up character widths and checks where lines end, where pieces
 * sit and how high lines are. Markup goes through RichText::Parse and then TextLayout::Layout, so
 * no font is needed and the expected numbers can be worked out by hand. Wrapping is checked twice,
 * against written-out lines and against a separate set of line break rules swept over many widths.
 * The preferred size test is the exception, as it goes through TextMeasure and its own estimate.
 */
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/TextMeasure.h"
#include "support/LineBreakRules.h"

namespace platform {
namespace {

// Every character is `size` wide (Latin half of that), lines are 1.25 × size high.
TextMetrics FixedMetrics() {
    TextMetrics m;
    m.width = [](std::string_view text, float size) {
        float w = 0;
        for (std::size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            // The first byte of a UTF-8 character gives its length, so the loop must step by whole
            // characters; the text has to be valid and start at a character. A kana starts with
            // 0xE3, takes 3 bytes and counts once, as 10 at size 10.
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            w += c < 0x80 ? size / 2 : size;
            i += n;
        }
        return w;
    };
    m.lineHeight = [](float size) { return size * 1.25f; };
    return m;
}

// The base size is 10, so a line is 12.5 high unless a size tag changes it.
LayoutResult Lay(const std::string& markup, float width, bool wrap, TextAlign align) {
    return TextLayout::Layout(RichText::Parse(markup, Color{}, 10), FixedMetrics(), width, wrap,
                              align);
}

// One wrapping case: the markup laid out at `width` (full-width characters 10 wide, Latin 5)
// and the lines it must give.
struct WrapCase {
    const char* what;
    std::string markup;
    float width;
    std::vector<std::string> lines;
};

const std::vector<WrapCase>& WrapCases() {
    // Built on the first call and kept, so the returned reference stays valid. For the full stop
    // case at width 30, three kana fill the line, but the stop may not start the next one, so the
    // third kana moves down with it. In the long word case the 20 letters need 100, more than a
    // line of 50, so the word starts on a fresh line and is cut after 10 letters.
    static const std::vector<WrapCase> cases = {
        {"kana and kanji break anywhere", "ナポレオンの勝利", 35, {"ナポレ", "オンの", "勝利"}},
        {"a full stop stays with the character before it",
         "あいう。えお",
         30,
         {"あい", "う。え", "お"}},
        {"so does a comma (the title's warning)",
         "ナポレオンは、通信",
         60,
         {"ナポレオン", "は、通信"}},
        {"closing brackets do not start a line",
         "「連合軍」にわかれる",
         40,
         {"「連合", "軍」にわ", "かれる"}},
        {"a closing parenthesis neither", "カード（台札）と", 40, {"カード", "（台札）", "と"}},
        {"an opening bracket does not end a line", "あいう「え」", 40, {"あいう", "「え」"}},
        {"small kana and the prolonged sound mark stay after their kana",
         "ちょっとキャーって",
         40,
         {"ちょっと", "キャーっ", "て"}},
        {"a small tsu too", "あいうえっと", 40, {"あいう", "えっと"}},
        {"an iteration mark stays after its kanji", "あい人々", 30, {"あい", "人々"}},
        {"a number stays whole", "価格は12345円", 40, {"価格は", "12345円"}},
        {"a decimal with its percent sign too", "勝率は100.00%です", 60, {"勝率は", "100.00%です"}},
        {"Latin breaks between words", "hello big world", 50, {"hello big", "world"}},
        {"a Latin word after kana stays whole", "これはJokerです", 40, {"これは", "Jokerで", "す"}},
        {"a word longer than the line is broken between characters",
         "a verylongword",
         30,
         {"a", "verylo", "ngword"}},
        {"a long word that starts on a filled line",
         "あいsupercalifragilistic",
         50,
         {"あい", "supercalif", "ragilistic"}},
        {"explicit line breaks stay", "あ\n\nいう。", 100, {"あ", "", "いう。"}},
        {"tags do not open a break inside a word",
         "あい<color=red>う</color>。え",
         30,
         {"あい", "う。え"}},
    };
    return cases;
}

TEST(TextLayoutTest, WrapsByTheStrictJapaneseRules) {
    for (const WrapCase& c : WrapCases()) {
        SCOPED_TRACE(c.what);
        const auto layout = Lay(c.markup, c.width, true, TextAlign::Left);
        EXPECT_EQ(linebreak::LineTexts(layout), c.lines);
        // The rules are checked against the text without its tags, since the laid-out lines hold
        // none. This judges the breaks independently of the lines written in the table.
        EXPECT_EQ(linebreak::Violations(layout, RichText::PlainText(c.markup), c.width),
                  std::vector<std::string>{});
        for (const auto& line : layout.lines) {
            EXPECT_LE(line.width, c.width);
        }
    }
}

TEST(TextLayoutTest, TheWarningAndTheRulesTextNoLongerBreakBeforePunctuation) {
    // The two places of issue 14: "、通信対戦を…" and "。ナポレオンは53枚…" began lines.
    const std::string warning =
        "他のプレイヤーのご迷惑になりますので、通信対戦を行っているときにアプリを終了させないでく"
        "ださい。";
    const std::string rules =
        "ナポレオンが決まったら副官の指定を行います。ナポレオンは53枚のトランプの中から1枚を指定"
        "し、そのカードを持っている人が強制的に副官になります。";
    for (const std::string& text : {warning, rules}) {
        // A step of 5 is the width of one Latin character, the narrowest here, so the line end
        // passes over each position in turn, also beside the punctuation and the digits.
        for (float width = 60; width <= 400; width += 5) {
            const auto layout = Lay(text, width, true, TextAlign::Left);
            EXPECT_EQ(linebreak::Violations(layout, text, width), std::vector<std::string>{})
                << width;
        }
    }
}

TEST(TextLayoutTest, ABreakInsideAColouredStretchKeepsItsPieces) {
    // The opening bracket would still fit in the 40, but it may not end a line, so it moves down
    // with its word. The second line is then 30 + 10 = 40 wide and just fits.
    const auto r = Lay("あいう<color=red>「え」</color>お", 40, true, TextAlign::Left);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(linebreak::LineText(r.lines[0]), "あいう");
    // A piece ends where the style changes, so the line has a red piece and a plain one, each with
    // its own x.
    ASSERT_EQ(r.lines[1].pieces.size(), 2u);
    EXPECT_EQ(r.lines[1].pieces[0].text, "「え」");
    EXPECT_EQ(r.lines[1].pieces[0].color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(r.lines[1].pieces[0].x, 0);
    EXPECT_FLOAT_EQ(r.lines[1].pieces[1].x, 30);
    EXPECT_EQ(r.lines[1].pieces[1].text, "お");
}

TEST(TextLayoutTest, WithoutWrappingOnlyLineBreaksEndLines) {
    // The first line is 60 wide at a width of 20, so it would break at once if wrapping were on.
    const auto r = Lay("あいう。えお\nかき", 20, false, TextAlign::Left);
    EXPECT_EQ(linebreak::LineTexts(r), (std::vector<std::string>{"あいう。えお", "かき"}));
}

TEST(TextLayoutTest, NothingIsLostWhereverTheLineEnds) {
    const std::string text =
        "\"ナポレオン\"は絵札（各スートのA、K、Q、J、10）の計20枚を取り合うゲームです。"
        "Joker請求が発生してもJokerを誰も出さないことがあります。";
    // Starts below the width of one full-width character, where no such character fits and the
    // layout must still move on without dropping any.
    for (float width = 5; width <= 300; width += 5) {
        const auto layout = Lay(text, width, true, TextAlign::Left);
        std::string joined;
        for (const auto& line : linebreak::LineTexts(layout)) {
            joined += line;
        }
        // Joining works only because the text has no spaces or line breaks; a wrapped line drops
        // the space it broke at.
        EXPECT_EQ(joined, text) << width;
        for (const auto& line : layout.lines) {
            // A character is not split, so at width 5 a line may still be 10 wide.
            EXPECT_LE(line.width, std::max(width, 10.0f)) << width;
        }
    }
}

TEST(TextLayoutTest, LineBreaksAndSizesSetLineHeights) {
    // The size tag closes before the empty line, so that line is back at size 10. The heights are
    // 12.5, 25, 12.5 and 12.5, which puts the last line at y = 50 and makes 62.5 in all.
    const auto r = Lay("a\n<size=20>b</size>\n\nc", 100, false, TextAlign::Left);
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_FLOAT_EQ(r.lines[1].height, 25);
    EXPECT_FLOAT_EQ(r.lines[2].height, 12.5f);  // an empty line keeps the size before it
    EXPECT_FLOAT_EQ(r.lines[3].y, 12.5f + 25 + 12.5f);
    EXPECT_FLOAT_EQ(r.height, 12.5f * 3 + 25);
}

TEST(TextLayoutTest, AlignmentMovesPiecesWithinTheWidth) {
    const auto center = Lay("ab<color=red>c</color>", 100, false, TextAlign::Center);
    ASSERT_EQ(center.lines[0].pieces.size(), 2u);
    // The line is centred as a whole, not piece by piece: 15 wide in 100 leaves 42.5 on the left,
    // and the red piece follows 10 further on.
    EXPECT_FLOAT_EQ(center.lines[0].pieces[0].x, (100 - 15) / 2.0f);
    EXPECT_FLOAT_EQ(center.lines[0].pieces[1].x, (100 - 15) / 2.0f + 10);
    const auto right = Lay("ab", 100, false, TextAlign::Right);
    EXPECT_FLOAT_EQ(right.lines[0].pieces[0].x, 90);
}

TEST(TextLayoutTest, WrappedLinesDropTheSpaceTheyBrokeAt) {
    const auto r = Lay("aaaa bbbb", 25, true, TextAlign::Right);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(linebreak::LineText(r.lines[0]), "aaaa");
    EXPECT_EQ(linebreak::LineText(r.lines[1]), "bbbb");
    // The line is 20 wide without its space, so it starts at 25 - 20 = 5. If the space still
    // counted, it would start at 0.
    EXPECT_FLOAT_EQ(r.lines[0].pieces[0].x, 5);
}

TEST(TextLayoutTest, PreferredSizeWithoutFontsUsesTheEstimate) {
    TextStyle style;
    style.markup = "ナポレオン\n<size=40>勝利</size>";
    style.fontSize = 20;
    // The limit of 1000 is far wider than either line, so only the written line break ends a line.
    // The wider line sets the width, 100 against 80.
    const Vector2 size = TextMeasure::PreferredSize(style, 1000);
    EXPECT_FLOAT_EQ(size.x, 100);  // five characters of 20, or two of 40
    // The estimate takes 1.2 × size for a line, not the 1.25 of the fixed metrics above, so sizes
    // 20 and 40 give 24 and 48.
    EXPECT_FLOAT_EQ(size.y, 24 + 48);
}

TEST(TextLayoutTest, EmptyTextHasNoLines) {
    // Empty markup parses to no runs, so there is not even one empty line, unlike the empty lines
    // between two line breaks.
    EXPECT_TRUE(Lay("", 100, true, TextAlign::Left).lines.empty());
}

}  // namespace
}  // namespace platform
