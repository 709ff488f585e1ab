/*
 * Checks how a flat list of alternating keys and values becomes a query string, with a prefix
 * picked by the kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/utility/EX_Url.h"

namespace {

using Kind = EX_Url::E_CONV_PARAM_KIND;

TEST(EX_Url, ConvertParameter) {
    struct Case {
        Kind kind;
        std::vector<std::string> params;
        std::string expected;
    };
    // A trailing key without a value is dropped, so five items give two pairs. Values are not
    // encoded again: %E3 stays as it is. With no complete pair even the prefix is left out.
    const std::vector<Case> cases = {
        {Kind::NONE, {"a", "1", "b", "2", "c"}, "a=1&b=2"},
        {Kind::DEFAULT, {"text", "%E3%81%82"}, "?text=%E3%81%82"},
        {Kind::AND, {"url", "x", "hashtags", "y"}, "&url=x&hashtags=y"},
        {Kind::DEFAULT, {"a", ""}, "?a="},
        {Kind::DEFAULT, {"lonely"}, ""},
        {Kind::AND, {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EX_Url::ConvertParameter(c.kind, c.params), c.expected) << c.expected;
    }
}

TEST(EX_Url, KindValuesAndNames) {
    EXPECT_EQ(static_cast<int32_t>(Kind::DEFAULT), 0);
    EXPECT_EQ(static_cast<int32_t>(Kind::NONE), 1);
    EXPECT_EQ(static_cast<int32_t>(Kind::AND), 2);
    EXPECT_EQ(NameOf(Kind::DEFAULT), "DEFAULT");
    EXPECT_EQ(NameOf(Kind::NONE), "NONE");
    EXPECT_EQ(NameOf(Kind::AND), "AND");
}

}  // namespace
