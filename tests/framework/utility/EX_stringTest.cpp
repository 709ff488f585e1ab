/*
 * Covers text helpers for tags, substrings and composite formatting. Lengths and field widths are
 * counted in UTF-16 units although the strings are UTF-8. A faulty format string is returned
 * unchanged and reported in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/utility/EX_string.h"
#include "platform/core/Log.h"

namespace {

TEST(EX_string, TagsAndConvertDelegate) {
    EXPECT_EQ(EX_string::Sized(EX_string::Colored("ルール", {0, 0, 1, 1}), 30),
              "<size=30><color=#0000FFFF>ルール</color></size>");
    EXPECT_EQ(EX_string::Convert("%s枚", {"13"}), "13枚");
}

TEST(EX_string, LeftAndRightCountUtf16Units) {
    const std::string name = "ナポレオン";
    const std::string card = "\xF0\x9F\x82\xA1";  // outside the BMP: two units
    EXPECT_EQ(EX_string::Left(name, 2), "ナポ");
    EXPECT_EQ(EX_string::Right(name, 2), "オン");
    EXPECT_EQ(EX_string::Left(name, 5), name);
    EXPECT_EQ(EX_string::Left(name, 9), name);
    EXPECT_EQ(EX_string::Right(name, 9), name);
    EXPECT_EQ(EX_string::Left(name, 0), "");
    EXPECT_EQ(EX_string::Left(name, -3), "");
    EXPECT_EQ(EX_string::Right(name, -3), "");
    // Three units would cut the card's surrogate pair in half, so the whole character is left out
    // and only two units come back. Right() treats a split pair the same way below.
    EXPECT_EQ(EX_string::Left("ab" + card, 3), "ab");
    EXPECT_EQ(EX_string::Left("ab" + card, 4), "ab" + card);
    EXPECT_EQ(EX_string::Right(card + "ab", 3), "ab");
}

TEST(EX_string, FormatComposite) {
    EXPECT_EQ(EX_string::Format("{0}", "a"), "a");
    EXPECT_EQ(EX_string::Format("{1}-{0}-{1}", "a", 2), "2-a-2");
    EXPECT_EQ(EX_string::Format("{0}{1}{2}", std::string("x"), 1.5, true), "x1.5True");
    EXPECT_EQ(EX_string::Format("{2}/{0}", std::vector<std::string>{"a", "b", "c"}), "c/a");
    // Doubled braces stand for literal ones, so the outer pairs print as braces around the
    // argument.
    EXPECT_EQ(EX_string::Format("{{{0}}}", 7), "{7}");
    // A positive width pads on the left and a negative one on the right. Width is a minimum: the
    // longer text in the next check is not cut.
    EXPECT_EQ(EX_string::Format("[{0,4}][{0,-4}]", "ab"), "[  ab][ab  ]");
    EXPECT_EQ(EX_string::Format("[{0,3}]", "ナポレオン"), "[ナポレオン]");
    EXPECT_EQ(EX_string::Format("[{0,3}]", "ナ"), "[  ナ]") << "width in UTF-16 units";
    EXPECT_EQ(EX_string::Format("{0:D2}", "5"), "5") << "text arguments ignore the format";
    EXPECT_EQ(EX_string::Format("{0}", 'c'), "c");
}

TEST(EX_string, FormatErrorsReturnTheFormat) {
    platform::LogCapture capture;
    EXPECT_EQ(EX_string::Format("{1}", "a"), "{1}");
    EXPECT_TRUE(capture.HasError("{1}は範囲外"));
    for (const std::string bad : {"{", "}", "{a}", "{0", "x}y", "{0,}", "{0:{}"}) {
        // Cleared on each round so that an error from the previous format cannot satisfy this
        // check.
        capture.Clear();
        EXPECT_EQ(EX_string::Format(bad, "a"), bad);
        EXPECT_TRUE(capture.HasError(bad + "は無効な形式")) << bad;
    }
}

}  // namespace
