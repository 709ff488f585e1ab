#include <gtest/gtest.h>

#include "platform/core/Utf16.h"

namespace {

using platform::Utf16;

TEST(Utf16, CountsAndCutsWithoutSplittingPairs) {
    const std::string kanji = "ナポレオン";       // 5 BMP characters
    const std::string emoji = "\xF0\x9F\x82\xA1";  // U+1F0A1, a surrogate pair in UTF-16
    EXPECT_EQ(Utf16::Length(kanji), 5u);
    EXPECT_EQ(Utf16::Length(emoji), 2u);
    EXPECT_EQ(Utf16::Length("abc" + emoji), 5u);

    // A pair that would straddle the limit is dropped whole, never cut in half.
    EXPECT_EQ(Utf16::Left("abcde" + emoji, 6), "abcde");
    EXPECT_EQ(Utf16::Left("abcd" + emoji, 6), "abcd" + emoji);
    EXPECT_EQ(Utf16::Right(emoji + "abcde", 6), "abcde");
    EXPECT_EQ(Utf16::Left(kanji, 10), kanji);
    EXPECT_EQ(Utf16::Left(kanji, 0), "");
    EXPECT_EQ(Utf16::Right(kanji, 2), "オン");
}

TEST(Utf16, MalformedBytesCountAsOneUnit) {
    const std::string bad = "a\xE3\x81";  // truncated 3-byte sequence
    EXPECT_EQ(Utf16::Length(bad), 3u);
    EXPECT_EQ(Utf16::Left(bad, 2), "a\xE3");
}

}  // namespace
