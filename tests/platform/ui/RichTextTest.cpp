/*
 * Turns marked-up strings into runs of text with a colour and a size, and compares them with the
 * runs expected. The parser keeps tags it cannot use as visible text instead of dropping them or
 * failing. Colour values are also tested on their own through ParseColor, which returns no value
 * for a bad form.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Differs from the tag colours used below, so a run that falls back to the base style can be told
// from a coloured one.
const Color kBase{0.2f, 0.2f, 0.2f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

std::vector<TextRun> P(const std::string& s) {
    return RichText::Parse(s, kBase, 20);
}

TEST(RichTextTest, PlainTextIsOneRunInTheBaseStyle) {
    EXPECT_EQ(P("ナポレオン♠"), (std::vector<TextRun>{{"ナポレオン♠", kBase, 20}}));
    EXPECT_TRUE(P("").empty());
}

TEST(RichTextTest, NestedColourAndSizeTagsRestoreTheOuterStyle) {
    // Each closing tag takes back only its own change: after the inner colour closes, e is red
    // again but still 30 high, and after the size closes, f is red at 20.
    const auto runs = P("a<color=red>b<size=30>c<color=#0000FFFF>d</color>e</size>f</color>g");
    const std::vector<TextRun> expected{
        {"a", kBase, 20}, {"b", kRed, 20}, {"c", kRed, 30},  {"d", kBlue, 30},
        {"e", kRed, 30},  {"f", kRed, 20}, {"g", kBase, 20},
    };
    EXPECT_EQ(runs, expected);
}

TEST(RichTextTest, UnknownOrMalformedTagsStayVisible) {
    struct Case {
        std::string markup;
        std::string shown;
    };
    // A closing tag with nothing open counts as text too, and so does a size of 0. The last case
    // is the contrast: a valid pair disappears.
    const std::vector<Case> cases{
        {"<b>x</b>", "<b>x</b>"},
        {"<color=nocolor>x", "<color=nocolor>x"},
        {"<color=#12345>x", "<color=#12345>x"},
        {"<color=#GG0000>x", "<color=#GG0000>x"},
        {"x</color>", "x</color>"},
        {"x</size>", "x</size>"},
        {"<size=0>x", "<size=0>x"},
        {"<size=abc>x", "<size=abc>x"},
        {"a < b", "a < b"},
        {"<color=red", "<color=red"},
        {"<color=red>x</color>", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RichText::PlainText(c.markup), c.shown) << c.markup;
    }
}

TEST(RichTextTest, HexColourForms) {
    struct Case {
        std::string value;
        Color color;
    };
    // Three or four digits are doubled one by one, so #F008 has the alpha 0x88 = 136 of 255. Forms
    // without alpha digits are opaque.
    const std::vector<Case> cases{
        {"#FF0000FF", {1, 0, 0, 1}},
        {"#ff000080", {1, 0, 0, 128 / 255.0f}},
        {"#7F7F7FFF", {127 / 255.0f, 127 / 255.0f, 127 / 255.0f, 1}},
        {"#00FF00", {0, 1, 0, 1}},
        {"#F00", {1, 0, 0, 1}},
        {"#F008", {1, 0, 0, 0x88 / 255.0f}},
        {"red", {1, 0, 0, 1}},
        {"RED", {1, 0, 0, 1}},
        {"blue", {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        const auto color = RichText::ParseColor(c.value);
        ASSERT_TRUE(color.has_value()) << c.value;
        // Compared exactly, so each channel must be its byte divided by 255 in float.
        EXPECT_EQ(*color, c.color) << c.value;
    }
    // Covers digit counts other than 3, 4, 6 and 8, and a good length with letters that are not
    // hex digits.
    for (const std::string bad : {"#", "#12", "#12345", "#1234567", "#123456789", "#XYZ", ""}) {
        EXPECT_FALSE(RichText::ParseColor(bad).has_value()) << bad;
    }
}

TEST(RichTextTest, ColourAlphaFromTagIsKept) {
    const auto runs = P("<color=#00000000>hidden</color>");
    ASSERT_EQ(runs.size(), 1u);
    // Fully transparent text still gives a run, so it keeps its place in a layout.
    EXPECT_EQ(runs[0].color.a, 0.0f);
}

TEST(RichTextTest, LineBreaksStayInTheRunText) {
    const auto runs = P("<color=blue>ナポレオン軍</color>は宣言\n13枚");
    // A line break does not split a run; the layout ends the line later.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].text, "は宣言\n13枚");
}

TEST(RichTextTest, QuotedTagValuesAreAccepted) {
    EXPECT_EQ(P("<color=\"red\">x</color>"), (std::vector<TextRun>{{"x", kRed, 20}}));
}

}  // namespace
}  // namespace platform
