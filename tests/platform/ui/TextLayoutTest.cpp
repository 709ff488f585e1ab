#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Utf16.h"
#include "platform/ui/TextMeasure.h"

namespace platform {
namespace {

// Every character is `size` wide (Latin half of that), lines are 1.25 × size high.
TextMetrics FixedMetrics() {
    TextMetrics m;
    m.width = [](std::string_view text, float size) {
        float w = 0;
        for (std::size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            w += c < 0x80 ? size / 2 : size;
            i += n;
        }
        return w;
    };
    m.lineHeight = [](float size) { return size * 1.25f; };
    return m;
}

std::string LineText(const LayoutLine& line) {
    std::string s;
    for (const auto& p : line.pieces) {
        s += p.text;
    }
    return s;
}

LayoutResult Lay(const std::string& markup, float width, bool wrap, TextAlign align) {
    return TextLayout::Layout(RichText::Parse(markup, Color{}, 10), FixedMetrics(), width, wrap,
                              align);
}

TEST(TextLayoutTest, JapaneseWrapsBetweenCharactersAndLatinBetweenWords) {
    const auto jp = Lay("ナポレオンの勝利", 35, true, TextAlign::Left);
    ASSERT_EQ(jp.lines.size(), 3u);
    EXPECT_EQ(LineText(jp.lines[0]), "ナポレ");
    EXPECT_EQ(LineText(jp.lines[2]), "勝利");

    const auto latin = Lay("hello big world", 50, true, TextAlign::Left);
    ASSERT_EQ(latin.lines.size(), 2u);
    EXPECT_EQ(LineText(latin.lines[0]), "hello big");
    EXPECT_EQ(LineText(latin.lines[1]), "world");
    EXPECT_FLOAT_EQ(latin.lines[0].width, 45);

    const auto longWord = Lay("a verylongword", 30, true, TextAlign::Left);
    ASSERT_EQ(longWord.lines.size(), 2u);  // a word longer than the line stands alone
    EXPECT_EQ(LineText(longWord.lines[1]), "verylongword");
}

TEST(TextLayoutTest, LineBreaksAndSizesSetLineHeights) {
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
    EXPECT_FLOAT_EQ(center.lines[0].pieces[0].x, (100 - 15) / 2.0f);
    EXPECT_FLOAT_EQ(center.lines[0].pieces[1].x, (100 - 15) / 2.0f + 10);
    const auto right = Lay("ab", 100, false, TextAlign::Right);
    EXPECT_FLOAT_EQ(right.lines[0].pieces[0].x, 90);
}

TEST(TextLayoutTest, WrappedLinesDropTheSpaceTheyBrokeAt) {
    const auto r = Lay("aaaa bbbb", 25, true, TextAlign::Right);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(LineText(r.lines[0]), "aaaa");
    EXPECT_EQ(LineText(r.lines[1]), "bbbb");
    EXPECT_FLOAT_EQ(r.lines[0].pieces[0].x, 5);
}

TEST(TextLayoutTest, PreferredSizeWithoutFontsUsesTheEstimate) {
    TextStyle style;
    style.markup = "ナポレオン\n<size=40>勝利</size>";
    style.fontSize = 20;
    const Vector2 size = TextMeasure::PreferredSize(style, 1000);
    EXPECT_FLOAT_EQ(size.x, 100);  // five characters of 20, or two of 40
    EXPECT_FLOAT_EQ(size.y, 24 + 48);
}

TEST(TextLayoutTest, EmptyTextHasNoLines) {
    EXPECT_TRUE(Lay("", 100, true, TextAlign::Left).lines.empty());
}

}  // namespace
}  // namespace platform
