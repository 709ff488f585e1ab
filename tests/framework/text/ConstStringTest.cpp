/*
 * Compares the game's text table with a second copy written out here, entry by entry in enum
 * order. Besides the texts it fixes the positions, because callers reach some entries by adding an
 * offset to a number instead of naming them. Changing a text therefore means editing kExpected
 * too, and inserting or moving an entry also affects the arithmetic test. Lookups outside the
 * table give an empty string and log an error.
 */
#include "framework/text/ConstString.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Utf16.h"

namespace {

using E_STRING = ConstString::E_STRING;

// Every entry, byte for byte. The ideographic space, full-width colon, lenticular brackets,
// katakana middle dot, full-width parentheses and full-width letters are written as escapes
// so that this table does not depend on how the sources render them.
const char* const kExpected[] = {
    "Version %s.%s\u3000",
    "<color=black>\u2660</color>",
    "<color=red>\u2665</color>",
    "<color=red>\u2666</color>",
    "<color=black>\u2663</color>",
    "\u30CA\u30DD\u30EC\u30AA\u30F3",
    "\u526F\u5B98",
    "\u30CA\u30DD\u30EC\u30AA\u30F3+\u526F\u5B98",
    "\u9023\u5408\u8ECD",
    "%s\u306E%s\u679A\u3067\u5BA3\u8A00",
    "\u30D1\u30B9",
    "%s\u679A",
    "Joker",
    "\u526F\u5B98\u306E\u6307\u5B9A(\u5207\u308A\u672D\u306F%s)",
    "%s\u306B\u6C7A\u5B9A",
    "%s\uFF08%s\uFF09\u306B\u6C7A\u5B9A",
    "\u30AA\u30FC\u30EB\u30DE\u30A4\u30C6\u30A3",
    "\u6B63\u30B8\u30E3\u30C3\u30AF",
    "\u88CF\u30B8\u30E3\u30C3\u30AF",
    "\u526F\u5B98\u306F%s",
    "\u526F\u5B98\u306F%s\uFF08%s\uFF09",
    "%s\u3000%s",
    "%s\u3000%s",
    "\u30CA\u30DD\u30EC\u30AA\u30F3\u8ECD\u306E\u52DD\u5229",
    "\u9023\u5408\u8ECD\u306E\u52DD\u5229",
    "\u3010<color=%s>\u30CA</color>\u3011",
    "\u3010<color=%s>\u526F</color>\u3011",
    "\u3010<color=%s>\u30CA\u30FB\u526F</color>\u3011",
    "\u3010<color=%s>\u9023</color>\u3011",
    "\u5207\u308A\u672D\u306F%s",
    "\u30BB\u30A4\u30E02",
    "\u3088\u308D\u3081\u304D",
    "\u5207\u308A\u672D",
    "\u53F0\u672D\u306E\u30B9\u30FC\u30C8",
    "\uFF23\uFF2F\uFF2D\uFF11\u3000\u3000",
    "\uFF23\uFF2F\uFF2D\uFF12\u3000\u3000",
    "\uFF23\uFF2F\uFF2D\uFF13\u3000\u3000",
    "\uFF23\uFF2F\uFF2D\uFF14\u3000\u3000",
    "\uFF23\uFF2F\uFF2D\uFF15\u3000\u3000",
    "\u30CA\u30DD\u30EC\u30AA\u30F3\u306E\u5BA3\u8A00\u679A\u6570\uFF1A%s\u679A",
    "%s%s",
    "\uFF1A%s\u679A",
    "\u526F\u5B98\u6307\u5B9A\u306E\u30AB\u30FC\u30C9\u306F\n%s",
    "\u526F\u5B98\u6307\u5B9A\u306E\u30AB\u30FC\u30C9\u306F\n%s\n\uFF08%s\uFF09",
    "%s%s\u679A\u3000\u526F\u5B98\u306F%s",
    "%s%s\u679A",
    "\u30CA\u30DD\u30EC\u30AA\u30F3\u8ECD\u306E\n\u52DD\u5229",
    "\u9023\u5408\u8ECD\u306E\n\u52DD\u5229",
    "\u30CA\u30DD\u30EC\u30AA\u30F3\u8ECD\u306E\n\u5B8C\u5168\u52DD\u5229",
    "\u9023\u5408\u8ECD\u306E\n\u5B8C\u5168\u52DD\u5229",
};

TEST(ConstStringTest, EveryEntryHoldsItsText) {
    constexpr int count = static_cast<int>(E_STRING::NUM);
    // The array takes its size from its initialisers, so a forgotten or surplus entry stops the
    // build instead of letting the loop read past the end.
    static_assert(std::size(kExpected) == count);
    platform::LogCapture capture;
    for (int i = 0; i < count; ++i) {
        const auto entry = static_cast<E_STRING>(i);
        // Both the index and the name are printed, since many texts differ by only a character or
        // two.
        EXPECT_EQ(ConstString::Get(entry), kExpected[i]) << i << " " << NameOf(entry);
    }
    EXPECT_TRUE(capture.Errors().empty());
}

TEST(ConstStringTest, EntriesCallersIndexByArithmetic) {
    // Each sum is a base entry plus an offset, as callers write it. Suits start at 1 and sides at
    // 5, so 3 + 5 = 8 is the allied forces. Reordering the enum would still compile but would show
    // the wrong text.
    EXPECT_EQ(NameOf(static_cast<E_STRING>(0 + 1)), "MARK_SPADE");
    EXPECT_EQ(NameOf(static_cast<E_STRING>(3 + 1)), "MARK_CLUB");
    EXPECT_EQ(NameOf(static_cast<E_STRING>(0 + 5)), "NAPOLEON");
    EXPECT_EQ(NameOf(static_cast<E_STRING>(3 + 5)), "ALLIED_FORCES");
    // The enumerators count players from 0 while the texts count from 1: entry 38 is PLAYER4 and
    // reads COM5 in full-width characters.
    EXPECT_EQ(NameOf(static_cast<E_STRING>(34 + 4)), "COM_NAME_PLAYER4");
    // Results start at 46. Adding 2 selects the perfect win and adding 1 the allied side, so 46 +
    // 2 + 1 = 49, the last entry.
    EXPECT_EQ(NameOf(static_cast<E_STRING>(46 + 2 + 1)), "GAME_RESULT_ALLIED_FORCES_PERFECT_WIN");
}

TEST(ConstStringTest, ComputerNamesAreSixCharactersLong) {
    for (int seat = 0; seat < 5; ++seat) {
        const auto& name = ConstString::Get(static_cast<E_STRING>(34 + seat));
        // Three letters, one digit and two ideographic spaces make six UTF-16 units, although the
        // string takes 18 bytes in UTF-8.
        EXPECT_EQ(platform::Utf16::Length(name), 6) << seat;
        // substr() counts bytes. An ideographic space takes three, so the last six bytes are the
        // two padding spaces.
        EXPECT_EQ(name.substr(name.size() - 6), "\u3000\u3000");
    }
}

TEST(ConstStringTest, ValuesOutsideTheTableAreReported) {
    platform::LogCapture capture;
    EXPECT_EQ(ConstString::Get(E_STRING::NUM), "");
    EXPECT_EQ(ConstString::Get(E_STRING::INVALID), "");
    // No enumerator has the value 77, so the log line falls back to the number where the others
    // show a name.
    EXPECT_EQ(ConstString::Get(static_cast<E_STRING>(77)), "");
    EXPECT_EQ(capture.Errors(),
              (std::vector<std::string>{"NUMは範囲外", "INVALIDは範囲外", "77は範囲外"}));
}

}  // namespace
