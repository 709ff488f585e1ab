/*
 * Pins down the byte form of the four types the game sends and the payloads its readers must
 * refuse. Encode and Decode go through CustomTypeRegistry, so CustomTypes::Register must have run
 * first, which SetUp sees to. Tables fix the exact bytes of valid values and the error line of
 * each malformed payload, then exhaustive and random sweeps check that whatever a reader accepts
 * is written back in the same form. The last tests cover arrays, repeated registration and use
 * from several threads.
 */
#include "online/CustomTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <thread>

#include "platform/core/Log.h"
#include "platform/room/CustomTypeRegistry.h"

using platform::room::CustomTypeRegistry;
using platform::wire::Bytes;
using platform::wire::CustomValue;
using platform::wire::Value;
using Suit = Trump::E_SUIT;
using Seat = Player::E_PLAYER;

namespace {

class CustomTypesTest : public ::testing::Test {
protected:
    // Runs before every test, so within one process Register is called many times and has to put
    // up with its types being there already.
    void SetUp() override { CustomTypes::Register(); }

    // A value the registry will not convert comes back as the single byte 0xEE. The payloads
    // expected here are at least two bytes long, so the comparison then fails with a readable
    // difference instead of dereferencing an empty optional.
    template <typename T>
    static Bytes Encode(const T& value) {
        auto encoded = CustomTypeRegistry::ToValue(value);
        return encoded ? encoded->template Get<CustomValue>()->m_Payload : Bytes{0xEE};
    }
    // The type code is passed apart from T and nothing here ties the two together, so callers must
    // pair them: 1 RuleSetting, 2 SyncDeclare, 3 SyncUseCard, 4 ChatData.
    template <typename T>
    static std::optional<T> Decode(uint8_t code, const Bytes& payload) {
        return CustomTypeRegistry::FromValue<T>(Value(CustomValue{code, payload}));
    }

    // Built with the fixture, before SetUp runs, so a test that expects no errors also covers the
    // registration.
    platform::LogCapture m_Log;
};

// Most significant byte first: 13 becomes 00 00 00 0D. The conversion to unsigned makes negative
// numbers well defined too, so -1 becomes FF FF FF FF.
Bytes Int32(int32_t n) {
    const auto u = static_cast<uint32_t>(n);
    return {uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
}

// Three flag bytes followed by eight numbers of four bytes give 3 + 8 * 4 = 35. The numbers must
// come in wire order: least declaration, same-2 rule, all-pass rule, then the strengths of
// almighty, joker, front jack, back jack and same-2.
Bytes RuleBytes(Bytes flags, std::vector<int32_t> numbers) {
    for (int32_t n : numbers) {
        const Bytes b = Int32(n);
        flags.insert(flags.end(), b.begin(), b.end());
    }
    return flags;
}

// Differs from the default setting in every field but the front jack's strength, which is the
// middle value 3 in both orders. A reader that left a field at its default or swapped two
// strengths would therefore show up.
RuleSetting Reversed() {
    RuleSetting rs;
    rs.m_bYoromeki = rs.m_bRequireJoker = true;
    rs.m_bUseJoker = false;
    rs.m_nLeastDeclareCardNumber = 11;
    rs.m_nUseSame2 = 2;
    rs.m_nUseDeclareAllPass = 1;
    rs.m_nStrengthOfAlmighty = 5;
    rs.m_nStrengthOfJoker = 4;
    rs.m_nStrengthOfFrontJack = 3;
    rs.m_nStrengthOfBackJack = 2;
    rs.m_nStrengthOfSame2 = 1;
    return rs;
}

TEST_F(CustomTypesTest, RuleSettingsTravelAsTheirThirtyFiveBytes) {
    const std::vector<std::pair<RuleSetting, Bytes>> cases = {
        {RuleSetting{}, RuleBytes({0, 0, 1}, {13, 1, 0, 1, 2, 3, 4, 5})},
        {Reversed(), RuleBytes({1, 1, 0}, {11, 2, 1, 5, 4, 3, 2, 1})},
    };
    for (const auto& [value, bytes] : cases) {
        // Guards the expected bytes themselves: a number left out of a table row stops the test
        // here instead of looking like an encoding error.
        ASSERT_EQ(bytes.size(), 35u);
        EXPECT_EQ(Encode(value), bytes);
        EXPECT_EQ(Decode<RuleSetting>(1, bytes), value);
    }
    // The default setting byte by byte, as every device must write it.
    EXPECT_EQ(Encode(RuleSetting{}), (Bytes{0, 0, 1, 0, 0, 0, 0x0D, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                            1, 0, 0, 0, 2, 0, 0,    0, 3, 0, 0, 0, 4, 0, 0, 0, 5}));
    // Any non-zero flag byte reads as true.
    EXPECT_TRUE(
        Decode<RuleSetting>(1, RuleBytes({0, 7, 1}, {13, 1, 0, 1, 2, 3, 4, 5}))->m_bRequireJoker);
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(CustomTypesTest, DeclarationsCardsAndChatLinesTravelAsTheirBytes) {
    // One byte each for flag, suit and number. The suits run from SPADE as 0 to CLUB as 3, and
    // NUM, written as 4, means that a pass names no suit.
    const std::vector<std::pair<SyncDeclare, Bytes>> declares = {
        {{false, Suit::NUM, 13}, {0x00, 0x04, 0x0D}},
        {{true, Suit::SPADE, 20}, {0x01, 0x00, 0x14}},
        {{true, Suit::CLUB, 11}, {0x01, 0x03, 0x0B}},
    };
    for (const auto& [value, bytes] : declares) {
        EXPECT_EQ(Encode(value), bytes);
        EXPECT_EQ(Decode<SyncDeclare>(2, bytes), value);
    }
    // Seat first, then card ID. The rows include the lowest and highest value of both bytes:
    // DEALER is 0, PLAYER4 is 4, and card IDs run from 0 to 52.
    const std::vector<std::pair<SyncUseCard, Bytes>> cards = {
        {{Seat::PLAYER4, 52}, {0x04, 0x34}},
        {{Seat::DEALER, 0}, {0x00, 0x00}},
        {{Seat::PLAYER2, 51}, {0x02, 0x33}},
    };
    for (const auto& [value, bytes] : cards) {
        EXPECT_EQ(Encode(value), bytes);
        EXPECT_EQ(Decode<SyncUseCard>(3, bytes), value);
    }
    // The text is written as UTF-16 units, low byte first, and the seat follows as one last byte.
    // A valid payload therefore has an odd length: "abc" takes 3 * 2 + 1 = 7 bytes. The emoji
    // counts as two units, 3D D8 and 00 DE.
    const std::vector<std::pair<ChatData, Bytes>> chats = {
        {{"abc", Seat::PLAYER2}, {0x61, 0x00, 0x62, 0x00, 0x63, 0x00, 0x02}},
        // Kana and a character beyond the Basic Multilingual Plane (a surrogate pair).
        {{"よろしく😀", Seat::DEALER},
         {0x88, 0x30, 0x8D, 0x30, 0x57, 0x30, 0x4F, 0x30, 0x3D, 0xD8, 0x00, 0xDE, 0x00}},
        {{std::string(30, 'x'), Seat::PLAYER4},
         [] {
             Bytes b;
             // Thirty units is the longest message accepted, which makes the longest chat payload
             // 30 * 2 + 1 = 61 bytes.
             for (int i = 0; i < 30; ++i) {
                 b.insert(b.end(), {0x78, 0x00});
             }
             b.push_back(0x04);
             return b;
         }()},
    };
    for (const auto& [value, bytes] : chats) {
        EXPECT_EQ(Encode(value), bytes);
        EXPECT_EQ(Decode<ChatData>(4, bytes), value);
    }
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(CustomTypesTest, MalformedPayloadsAreRefusedWithTheirErrorLine) {
    // One unit over the limit: 31 * 2 + 1 = 63 bytes, the length named in the expected error.
    Bytes longChat;
    for (int i = 0; i < 31; ++i) {
        longChat.insert(longChat.end(), {0x78, 0x00});
    }
    longChat.push_back(0x01);
    struct Case {
        const char* label;
        uint8_t code;
        Bytes payload;
        const char* error;
    };
    // Each payload breaks one rule, so exactly one error line is expected. The strengths must each
    // lie in 1 to 5 without repeats, which makes them an ordering of those five numbers; for 1, 2,
    // 2, 4, 5 the error names the front jack, where the second 2 stands. A pass may have suit 4
    // but not 5, while a bid may not even have 4. In the surrogate rows the units read low byte
    // first, so 00 DC is DC00, a low half with no high half before it.
    const std::vector<Case> cases = {
        {"rule setting empty", 1, {}, "RuleSettingの長さ0は不正"},
        {"rule setting short", 1, Bytes(34, 0), "RuleSettingの長さ34は不正"},
        {"rule setting long", 1, Bytes(36, 0), "RuleSettingの長さ36は不正"},
        {"least declaration 10", 1, RuleBytes({0, 0, 1}, {10, 1, 0, 1, 2, 3, 4, 5}),
         "m_nLeastDeclareCardNumber:10は範囲外"},
        {"least declaration 14", 1, RuleBytes({0, 0, 1}, {14, 1, 0, 1, 2, 3, 4, 5}),
         "m_nLeastDeclareCardNumber:14は範囲外"},
        {"same-2 rule 3", 1, RuleBytes({0, 0, 1}, {13, 3, 0, 1, 2, 3, 4, 5}),
         "m_nUseSame2:3は範囲外"},
        {"same-2 rule negative", 1, RuleBytes({0, 0, 1}, {13, -1, 0, 1, 2, 3, 4, 5}),
         "m_nUseSame2:-1は範囲外"},
        {"all-pass rule 2", 1, RuleBytes({0, 0, 1}, {13, 1, 2, 1, 2, 3, 4, 5}),
         "m_nUseDeclareAllPass:2は範囲外"},
        {"strength 0", 1, RuleBytes({0, 0, 1}, {13, 1, 0, 0, 2, 3, 4, 5}),
         "m_nStrengthOfAlmighty:0は範囲外"},
        {"strength 6", 1, RuleBytes({0, 0, 1}, {13, 1, 0, 1, 2, 3, 4, 6}),
         "m_nStrengthOfSame2:6は範囲外"},
        {"strength repeated", 1, RuleBytes({0, 0, 1}, {13, 1, 0, 1, 2, 2, 4, 5}),
         "m_nStrengthOfFrontJack:2は不正"},
        {"declaration short", 2, {1, 0}, "SyncDeclareの長さ2は不正"},
        {"declaration long", 2, {1, 0, 13, 0}, "SyncDeclareの長さ4は不正"},
        {"bid without a suit", 2, {1, 4, 13}, "m_eSuit:4は範囲外"},
        {"pass with suit 5", 2, {0, 5, 13}, "m_eSuit:5は範囲外"},
        {"bid of 10", 2, {1, 0, 10}, "m_nNumber:10は範囲外"},
        {"bid of 21", 2, {1, 0, 21}, "m_nNumber:21は範囲外"},
        {"pass of 255", 2, {0, 4, 255}, "m_nNumber:255は範囲外"},
        {"card short", 3, {4}, "SyncUseCardの長さ1は不正"},
        {"card long", 3, {4, 52, 0}, "SyncUseCardの長さ3は不正"},
        {"card by seat 5", 3, {5, 1}, "m_ePlayer:5は範囲外"},
        {"card 53", 3, {0, 53}, "m_nCardID:53は範囲外"},
        {"card 255", 3, {0, 255}, "m_nCardID:255は範囲外"},
        {"chat empty payload", 4, {}, "ChatDataの長さ0は不正"},
        {"chat empty message", 4, {2}, "ChatDataの長さ1は不正"},
        {"chat half a unit", 4, {0x61, 0x00, 0x62, 2}, "ChatDataの長さ4は不正"},
        {"chat of 31 units", 4, longChat, "ChatDataの長さ63は不正"},
        {"chat by seat 5", 4, {0x61, 0x00, 5}, "m_ePlayer:5は範囲外"},
        {"chat lone low surrogate", 4, {0x00, 0xDC, 0x61, 0x00, 1}, "m_strMessageは無効"},
        {"chat high surrogate last", 4, {0x61, 0x00, 0x3D, 0xD8, 1}, "m_strMessageは無効"},
        {"chat high surrogate unpaired", 4, {0x3D, 0xD8, 0x61, 0x00, 1}, "m_strMessageは無効"},
    };
    for (const Case& c : cases) {
        // The capture is shared by all rows, so it is emptied first; otherwise the comparison
        // below would also see the lines of earlier rows.
        m_Log.Clear();
        bool none = false;
        // The type is a template argument and cannot come from the table, so the code selects the
        // matching call. The default branch takes the chat rows, and a row with a new code needs
        // its own case.
        switch (c.code) {
            case 1:
                none = !Decode<RuleSetting>(1, c.payload);
                break;
            case 2:
                none = !Decode<SyncDeclare>(2, c.payload);
                break;
            case 3:
                none = !Decode<SyncUseCard>(3, c.payload);
                break;
            default:
                none = !Decode<ChatData>(4, c.payload);
                break;
        }
        EXPECT_TRUE(none) << c.label;
        // Compares the whole list, so a second error line for the same payload fails as well as a
        // missing or different one.
        EXPECT_EQ(m_Log.Errors(), std::vector<std::string>{c.error}) << c.label;
    }
}

// Every two- and three-byte payload: exactly the cards and declarations a match can make are
// accepted, and each accepted one writes back as the same bytes.
TEST_F(CustomTypesTest, TheShortTypesAcceptExactlyTheirRanges) {
    int cards = 0;
    for (int seat = 0; seat < 256; ++seat) {
        for (int card = 0; card < 256; ++card) {
            const Bytes payload{uint8_t(seat), uint8_t(card)};
            if (auto value = Decode<SyncUseCard>(3, payload)) {
                ++cards;
                EXPECT_EQ(Encode(*value), payload);
            }
        }
    }
    // Five seats times 53 card IDs, 265 of the 65536 payloads tried. A reader that let one more
    // seat or card through would change the count.
    EXPECT_EQ(cards, 5 * 53);
    int bids = 0, passes = 0;
    for (int flag = 0; flag < 2; ++flag) {
        for (int suit = 0; suit < 256; ++suit) {
            for (int number = 0; number < 256; ++number) {
                const Bytes payload{uint8_t(flag), uint8_t(suit), uint8_t(number)};
                if (auto value = Decode<SyncDeclare>(2, payload)) {
                    // Bids and passes are counted apart because their limits differ: a bid needs a
                    // real suit and at least 11, while a pass may go without a suit and carry any
                    // number from 0 to 20.
                    ++(flag ? bids : passes);
                    EXPECT_EQ(Encode(*value), payload);
                }
            }
        }
    }
    EXPECT_EQ(bids, 4 * 10);    // four suits, 11..20
    EXPECT_EQ(passes, 5 * 21);  // any suit or none, 0..20
}

// Random payloads of every length up to past the longest: a reader either refuses or yields
// a value that writes back as the same bytes, and never reads outside the payload.
TEST_F(CustomTypesTest, RandomPayloadsAreRefusedOrReadBackExactly) {
    // The fixed seed makes every run with the same standard library try the same payloads, so a
    // failure can be repeated.
    std::mt19937 random(15);
    std::uniform_int_distribution<int> byte(0, 255);
    // The longest valid payload is a chat of 61 bytes, so going on to 70 also tries lengths that
    // every reader must refuse.
    for (std::size_t length = 0; length <= 70; ++length) {
        for (int round = 0; round < 200; ++round) {
            Bytes payload(length);
            for (uint8_t& b : payload) {
                b = uint8_t(byte(random));
            }
            if (auto rs = Decode<RuleSetting>(1, payload)) {
                // An accepted payload is 35 bytes long, so taking three from the front stays
                // inside it.
                Bytes flags(payload.begin(), payload.begin() + 3);
                for (uint8_t& f : flags) {
                    // A flag byte of 7 reads as true but is written back as 1, so the expected
                    // bytes are reduced to 0 or 1 before the comparison. The numbers need no such
                    // step.
                    f = f != 0;
                }
                EXPECT_EQ(Encode(*rs),
                          RuleBytes(flags, {rs->m_nLeastDeclareCardNumber, rs->m_nUseSame2,
                                            rs->m_nUseDeclareAllPass, rs->m_nStrengthOfAlmighty,
                                            rs->m_nStrengthOfJoker, rs->m_nStrengthOfFrontJack,
                                            rs->m_nStrengthOfBackJack, rs->m_nStrengthOfSame2}));
            }
            if (auto chat = Decode<ChatData>(4, payload)) {
                EXPECT_EQ(Encode(*chat), payload);
            }
            // The results are dropped on purpose: the exhaustive test above checks the round trip
            // of these two types, and here their readers only have to cope with odd lengths.
            Decode<SyncDeclare>(2, payload);
            Decode<SyncUseCard>(3, payload);
        }
    }
}

TEST_F(CustomTypesTest, AnArrayWithOneBadElementReadsAsNone) {
    // Only the middle element is bad, with suit 9. The whole array must be refused, not shortened
    // to the two good declarations around it.
    const Value declares(platform::wire::CustomArray{2, {{0, 4, 13}, {1, 9, 13}, {1, 0, 14}}});
    EXPECT_FALSE(CustomTypeRegistry::ArrayFromValue<SyncDeclare>(declares));
    EXPECT_TRUE(m_Log.HasError("m_eSuit:9は範囲外"));
    // The same array without its bad element, which shows that the refusal above came from that
    // element alone.
    const Value good(platform::wire::CustomArray{2, {{0, 4, 13}, {1, 0, 14}}});
    EXPECT_EQ(CustomTypeRegistry::ArrayFromValue<SyncDeclare>(good)->size(), 2u);
}

TEST_F(CustomTypesTest, RegisteringAgainRegistersNothing) {
    // SetUp has already registered the types, so this is at least the second call.
    CustomTypes::Register();
    EXPECT_TRUE(m_Log.Errors().empty());
    for (uint8_t code = 1; code <= 4; ++code) {
        // The cast makes the message print the code as a number; streamed as uint8_t it would come
        // out as a character.
        EXPECT_TRUE(CustomTypeRegistry::IsRegistered(code)) << int(code);
    }
    // The codes are the game's: another type cannot take them.
    struct Stranger {};
    // Stranger has never been registered, so the refusal can only be due to code 1 being in use.
    EXPECT_FALSE(CustomTypeRegistry::Register<Stranger>(
        1, [](const Stranger&) { return Bytes{}; },
        [](std::span<const uint8_t>) { return std::optional<Stranger>(Stranger{}); }));
}

TEST_F(CustomTypesTest, ConcurrentWritesAndReadsDoNotMixInTheScratchBuffers) {
    const RuleSetting reversed = Reversed();
    const SyncDeclare bid{true, Suit::DIAMOND, 17};
    // Counts mismatches and returns them, so the only assertion is made by the main thread after
    // the others have ended.
    auto work = [&](bool flip) {
        // With flip false this binds to a temporary, which the const reference keeps alive until
        // the lambda returns.
        const RuleSetting& rs = flip ? reversed : RuleSetting{};
        const SyncDeclare sd = flip ? bid : SyncDeclare{false, Suit::NUM, 12};
        const Bytes rsBytes = RuleBytes(flip ? Bytes{1, 1, 0} : Bytes{0, 0, 1},
                                        flip ? std::vector<int32_t>{11, 2, 1, 5, 4, 3, 2, 1}
                                             : std::vector<int32_t>{13, 1, 0, 1, 2, 3, 4, 5});
        int failures = 0;
        for (int i = 0; i < 3000; ++i) {
            failures += Encode(rs) != rsBytes;
            failures += Decode<RuleSetting>(1, rsBytes) != rs;
            failures += Decode<SyncDeclare>(2, Encode(sd)) != sd;
        }
        return failures;
    };
    // Starts at -1, so a thread that never stored its result cannot pass for one with 0 failures.
    std::vector<int> failures(4, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The number t is captured by copy because the loop goes on changing it. Each thread
        // writes only its own element, so no lock is needed, and even and odd threads work on
        // different values so that a mix-up between them shows in the bytes.
        threads.emplace_back([&, t] { failures[t] = work(t % 2 == 0); });
    }
    for (auto& th : threads) {
        // All threads must be joined before failures is read, as only then are their writes sure
        // to be visible.
        th.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
