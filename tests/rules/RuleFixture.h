#pragma once

#include <gtest/gtest.h>

#include "rules/NapoleonRule.h"

// The rule settings are process-wide: every test starts from the default rules and no trump,
// and leaves them that way for the next test.
class RuleFixture : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        NapoleonRule::DefaultRule();
        NapoleonRule::SetTRUMP_SUIT(Trump::E_SUIT::NUM);
    }
};
