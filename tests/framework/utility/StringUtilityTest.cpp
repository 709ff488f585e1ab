/*
 * Exercises the small format language of Convert and the rich-text tags built from colours and
 * sizes. Convert replaces %s with the next option, %% with a percent sign and %c plus a letter
 * with a colour tag. A broken code is dropped from the output and logged, and the rest of the text
 * is still converted, so the tests look at both the result and the captured errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/utility/StringUtility.h"
#include "platform/core/Log.h"

namespace {

using platform::Color;
using Options = std::vector<std::string>;

TEST(StringUtility, ConvertFillsOptionsInOrder) {
    const std::string heart = "<color=red>♥</color>";
    EXPECT_EQ(StringUtility::Convert("%sの%s枚で宣言", {heart, "14"}), heart + "の14枚で宣言");
    // The first %s becomes the text %s and the second becomes %%; a second pass over the result
    // would change both.
    EXPECT_EQ(StringUtility::Convert("%s%s", {"%s", "%%"}), "%s%%")
        << "options are inserted verbatim, not converted again";
    EXPECT_EQ(StringUtility::Convert("100%%", {}), "100%");
    // The first two characters form one escaped percent sign, so the s is plain text and takes no
    // option.
    EXPECT_EQ(StringUtility::Convert("%%s", {"x"}), "%s");
    EXPECT_EQ(StringUtility::Convert("", {}), "");
    EXPECT_EQ(StringUtility::Convert("ナポレオン", {"unused"}), "ナポレオン");
}

TEST(StringUtility, ConvertColourCodes) {
    struct Case {
        std::string code;
        std::string tag;
    };
    // The yellow of %cy is FFEB04, not the FFFF00 that ColorToText gives for {1, 1, 0, 1}.
    const std::vector<Case> cases = {
        {"%c-", "</color>"},          {"%ca", "<color=#7F7F7FFF>"}, {"%cb", "<color=#0000FFFF>"},
        {"%cg", "<color=#00FF00FF>"}, {"%ck", "<color=#000000FF>"}, {"%cr", "<color=#FF0000FF>"},
        {"%cw", "<color=#FFFFFFFF>"}, {"%cy", "<color=#FFEB04FF>"},
    };
    platform::LogCapture capture;
    for (const Case& c : cases) {
        // The angle brackets around the code show that its neighbours are left alone.
        EXPECT_EQ(StringUtility::Convert("<" + c.code + ">", {}), "<" + c.tag + ">") << c.code;
    }
    EXPECT_EQ(StringUtility::Convert("%cr%s%c-", {"赤"}), "<color=#FF0000FF>赤</color>");
    EXPECT_TRUE(capture.Errors().empty());
}

TEST(StringUtility, ConvertReportsBrokenCodesAndCarriesOn) {
    platform::LogCapture capture;
    EXPECT_EQ(StringUtility::Convert("a%cxb", {}), "ab");
    EXPECT_TRUE(capture.HasError("xは不正"));
    EXPECT_EQ(StringUtility::Convert("a%cRb", {}), "ab") << "codes are lower case";
    EXPECT_TRUE(capture.HasError("Rは不正"));
    // A multi-byte letter is dropped whole, never half a character.
    EXPECT_EQ(StringUtility::Convert("%cあい", {}), "い");
    EXPECT_TRUE(capture.HasError("あは不正"));

    capture.Clear();
    // The unknown %d uses up no option, so x is still there for the %s after it. The error quotes
    // the whole format string, not just the bad code.
    EXPECT_EQ(StringUtility::Convert("1%d2%s", {"x"}), "12x");
    EXPECT_TRUE(capture.HasError("1%d2%sは無効な形式"));
    EXPECT_EQ(StringUtility::Convert("%あ!", {}), "!");
    // One error from each of the two conversions since Clear().
    EXPECT_EQ(capture.Errors().size(), 2u);
}

TEST(StringUtility, ConvertNeverReadsPastItsInput) {
    platform::LogCapture capture;
    // Each missing option becomes empty text and is reported under its own zero-based index; the
    // single option fills index 0.
    EXPECT_EQ(StringUtility::Convert("%s-%s-%s", {"a"}), "a--");
    EXPECT_TRUE(capture.HasError("strOption[1]は範囲外"));
    EXPECT_TRUE(capture.HasError("strOption[2]は範囲外"));

    capture.Clear();
    EXPECT_EQ(StringUtility::Convert("100%", {}), "100");
    EXPECT_TRUE(capture.HasError("100%は無効な形式"));
    EXPECT_EQ(StringUtility::Convert("x%c", {}), "x");
    EXPECT_TRUE(capture.HasError("x%cは無効な形式"));
}

TEST(StringUtility, ColorToTextTruncatesAndLimits) {
    struct Case {
        Color color;
        std::string text;
    };
    // Channels are limited to 0..1, multiplied by 255 and truncated. In the last case -0.2 gives
    // 00, 1.7 gives FF, 0.999 gives 254.7 and so FE, and 0.0039 gives 0.99 and so 00.
    const std::vector<Case> cases = {
        {{1, 0, 0, 1}, "FF0000FF"},
        {{0.5f, 0.5f, 0.5f, 1}, "7F7F7FFF"},  // 127.5 truncates to 127
        {{1, 1, 0, 1}, "FFFF00FF"},
        {{200 / 255.0f, 100 / 255.0f, 1 / 255.0f, 0}, "C8640100"},
        {{-0.2f, 1.7f, 0.999f, 0.0039f}, "00FFFE00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtility::ColorToText(c.color), c.text);
    }
    // Every byte value survives the round trip through 0..1.
    for (int k = 0; k < 256; ++k) {
        const float f = k / 255.0f;
        const std::string text = StringUtility::ColorToText({f, f, f, f});
        // Because of the truncation, a product landing just below k would come out as k - 1. Only
        // the first channel is read back.
        EXPECT_EQ(std::stoi(text.substr(0, 2), nullptr, 16), k);
    }
}

TEST(StringUtility, Tags) {
    const Color blue{0, 0, 1, 1};
    EXPECT_EQ(StringUtility::ColorTagHead(blue), "<color=#0000FFFF>");
    EXPECT_EQ(StringUtility::ModifyColor("見出し", blue), "<color=#0000FFFF>見出し</color>");
    EXPECT_EQ(StringUtility::SizeTagHead(30), "<size=30>");
    EXPECT_EQ(StringUtility::ModifySize("x", 30), "<size=30>x</size>");
    EXPECT_EQ(StringUtility::COLOR_TAG_END, "</color>");
    EXPECT_EQ(StringUtility::SIZE_TAG_END, "</size>");
}

}  // namespace
