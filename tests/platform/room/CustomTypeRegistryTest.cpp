/*
 * Registers a two-byte struct under code 3 and checks that values and arrays survive the way to a
 * wire value and back, that mismatched input reads as none, and that a taken code or type cannot
 * be registered again. The registry is static state shared by the tests, so the fixture clears it
 * on both sides of each one.
 */
#include <gtest/gtest.h>

#include "platform/room/CustomTypeRegistry.h"

using namespace platform::room;
using platform::wire::Bytes;
using platform::wire::Value;

namespace {

struct Card {
    uint8_t m_nSeat = 0;
    uint8_t m_nCard = 0;
};
// Has no entry in the registry, so converting it must fail.
struct Other {};

class CustomTypeRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        CustomTypeRegistry::Clear();
        // One code, one writer and one reader per type. The reader reports bad input with nullopt.
        ASSERT_TRUE(CustomTypeRegistry::Register<Card>(
            3,
            [](const Card& c) {
                return Bytes{c.m_nSeat, c.m_nCard};
            },
            [](std::span<const uint8_t> b) -> std::optional<Card> {
                // Keeps b[0] and b[1] within the payload.
                if (b.size() != 2) {
                    return std::nullopt;
                }
                return Card{b[0], b[1]};
            }));
    }
    void TearDown() override { CustomTypeRegistry::Clear(); }
};

TEST_F(CustomTypeRegistryTest, ValuesAndArraysTravelAsCodeAndPayload) {
    const auto value = CustomTypeRegistry::ToValue(Card{4, 52});
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, Value(platform::wire::CustomValue{3, {4, 52}}));
    EXPECT_EQ(CustomTypeRegistry::FromValue<Card>(*value)->m_nCard, 52);

    const auto array = CustomTypeRegistry::ToArrayValue(std::vector<Card>{{0, 1}, {1, 2}});
    const auto back = CustomTypeRegistry::ArrayFromValue<Card>(*array);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].m_nSeat, 1);
    EXPECT_TRUE(CustomTypeRegistry::IsRegistered(3));
}

// In turn: an unknown code, a payload one byte short, a plain integer that equals the code, an
// array with one short element, and an unregistered type.
TEST_F(CustomTypeRegistryTest, WrongCodesTypesAndPayloadsReadAsNone) {
    EXPECT_FALSE(
        CustomTypeRegistry::FromValue<Card>(Value(platform::wire::CustomValue{2, {4, 52}})));
    EXPECT_FALSE(CustomTypeRegistry::FromValue<Card>(Value(platform::wire::CustomValue{3, {4}})));
    EXPECT_FALSE(CustomTypeRegistry::FromValue<Card>(Value(int32_t{3})));
    EXPECT_FALSE(
        CustomTypeRegistry::ArrayFromValue<Card>(Value(platform::wire::CustomArray{3, {{1}}})));
    EXPECT_FALSE(CustomTypeRegistry::ToValue(Other{}));
}

TEST_F(CustomTypeRegistryTest, SecondRegistrationOfACodeOrTypeChangesNothing) {
    // A new type under a taken code, then a known type under a new code. Both must be refused, and
    // Card must still be written with code 3.
    EXPECT_FALSE(CustomTypeRegistry::Register<Other>(
        3, [](const Other&) { return Bytes{}; },
        [](std::span<const uint8_t>) { return std::optional<Other>{}; }));
    EXPECT_FALSE(CustomTypeRegistry::Register<Card>(
        9, [](const Card&) { return Bytes{}; },
        [](std::span<const uint8_t>) { return std::optional<Card>{}; }));
    EXPECT_EQ(CustomTypeRegistry::ToValue(Card{1, 1})->Get<platform::wire::CustomValue>()->m_nCode,
              3);
}

}  // namespace
