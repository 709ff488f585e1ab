/*
 * Pins down the binary frame format from both sides: what the encoder writes, byte by byte, and
 * what the decoder accepts or turns away. Most tests build a Frame, turn it into bytes with
 * Encoded and read it back with ToServer, which decodes as a message going to the server. Others
 * feed hand-written bytes or tightened Limits to the decoder. The last test covers Hashtable
 * alone, whose insertion order the round trip has to preserve.
 */
#include <gtest/gtest.h>

#include "platform/wire/Codec.h"

using namespace platform::wire;

namespace {

// One table with a value of each kind the round trip covers, including a nested table that uses a
// byte as its key. "null" must stay first and "cards" last, since the order check looks at those
// two ends.
Hashtable Sample() {
    Hashtable nested;
    nested.Set(uint8_t{0}, Value("room"));
    Hashtable t;
    t.Set("null", Value());
    t.Set("bool", Value(true));
    t.Set("byte", Value(uint8_t{200}));
    t.Set("int", Value(int32_t{-123456}));
    t.Set("ints", Value(std::vector<int32_t>{52, -1, 0x7fffffff}));
    t.Set("text", Value("ナポレオン"));
    t.Set("nested", Value(nested));
    t.Set("rule", Value(CustomValue{1, Bytes(35, 0)}));
    t.Set("cards", Value(CustomArray{3, {{4, 52}, {0, 1}}}));
    return t;
}

// Uses EXPECT because ASSERT works only in functions returning void. On failure it returns empty
// bytes, so the caller carries on with the failure already recorded.
Bytes Encoded(const Frame& f) {
    auto bytes = Codec::EncodeFrame(f);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(Bytes{});
}

DecodeResult ToServer(const Bytes& b, const Limits& limits = {}) {
    return Codec::DecodeFrame(b, E_DIRECTION::TO_SERVER, limits);
}

TEST(CodecTest, EveryValueTypeSurvivesARoundTripWithKeyOrderKept) {
    const Frame frame{E_OP::SET_ROOM_PROPERTIES, {Value(Sample())}};
    const auto decoded = ToServer(Encoded(frame));
    // Must be an ASSERT, as the frame is dereferenced next; the decoder's own error text is
    // printed if it is missing.
    ASSERT_TRUE(decoded.m_Frame) << decoded.m_strError;
    EXPECT_EQ(*decoded.m_Frame, frame);
    const auto& entries = decoded.m_Frame->m_Args[0].Get<Hashtable>()->Entries();
    EXPECT_EQ(std::get<std::string>(entries.front().m_Key), "null");
    EXPECT_EQ(std::get<std::string>(entries.back().m_Key), "cards");
}

TEST(CodecTest, IntegersAreBigEndianAndFramesStartWithOpAndCount) {
    const Bytes bytes = Encoded(Frame{E_OP::DESTROY_OBJECT, {Value(int32_t{0x01020304})}});
    // Read as op 13, one argument, type tag 3 for an int, then its four bytes with the highest
    // first.
    EXPECT_EQ(bytes, (Bytes{13, 1, 3, 1, 2, 3, 4}));
    const Bytes custom =
        Encoded(Frame{E_OP::RAISE_EVENT, {Value(uint8_t{3}), Value(CustomValue{4, {0x61, 0, 2}})}});
    // Op 11 with two arguments: tag 2 and the byte 3, then tag 7, custom code 4, the two-byte
    // length 0 3 and three payload bytes.
    EXPECT_EQ(custom, (Bytes{11, 2, 2, 3, 7, 4, 0, 3, 0x61, 0, 2}));
}

TEST(CodecTest, MalformedFramesAreRejectedWithAReason) {
    const Bytes good = Encoded(Frame{E_OP::JOIN_ROOM, {Value("abc")}});
    struct Case {
        const char* label;
        Bytes bytes;
    };
    // Rows are raw frames: op, argument count, then tagged values. In "duplicate key", tag 6 opens
    // a table of two entries and the byte key 1 comes twice, each time with a null. In the two
    // "longer than the frame" rows a length of 0xFFFF, 65535 elements, is announced with no data
    // behind it. ED A0 80 would decode to the surrogate U+D800, and C0 AF is an overlong form of
    // '/'.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"only the op", {6}},
        {"unknown op", {63, 0}},
        {"server op sent to the server", {64, 1, 3, 0, 0, 0, 1}},
        {"missing argument", {6, 0}},
        {"wrong argument type", {6, 1, 3, 0, 0, 0, 1}},
        {"extra argument", {6, 2, 5, 0, 1, 'a', 0}},
        {"truncated string", {6, 1, 5, 0, 9, 'a'}},
        {"invalid UTF-8", {6, 1, 5, 0, 2, 0xC0, 0xAF}},
        {"surrogate in UTF-8", {6, 1, 5, 0, 3, 0xED, 0xA0, 0x80}},
        {"unknown type tag", {6, 1, 42}},
        {"bad boolean", {10, 2, 1, 2, 1, 1}},
        {"trailing bytes", {7, 0, 0}},
        {"bad key type", {8, 1, 6, 0, 1, 3, 0, 0, 0, 1, 0}},
        {"duplicate key", {8, 1, 6, 0, 2, 2, 1, 0, 2, 1, 0}},
        {"array longer than the frame", {11, 2, 2, 1, 4, 0xFF, 0xFF}},
        {"custom array longer than the frame", {11, 2, 2, 1, 8, 3, 0xFF, 0xFF}},
        {"too many arguments", {7, 200}},
        {"call with too many arguments",
         {14, 11, 3, 0, 0, 0, 1, 5, 0, 1, 'm', 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto result = ToServer(c.bytes);
        EXPECT_FALSE(result.m_Frame) << c.label;
        // Only the presence of a reason is checked, not its wording, so a new row should be wrong
        // in just one way.
        EXPECT_FALSE(result.m_strError.empty()) << c.label;
    }
    // A valid frame must still pass; otherwise a decoder refusing everything would satisfy the
    // loop.
    EXPECT_TRUE(ToServer(good).m_Frame);
}

TEST(CodecTest, LimitsBoundFrameSizeTablesNestingArraysAndStrings) {
    Limits limits;
    limits.m_nMaxFrameBytes = 64;
    limits.m_nMaxTableEntries = 2;
    limits.m_nMaxDepth = 2;
    limits.m_nMaxArrayLength = 3;
    limits.m_nMaxStringBytes = 4;
    // Encoding runs without the limits and only decoding gets them, so a rejection comes from the
    // decoder. The small samples stay under 64 bytes and trip only their own limit.
    auto rejected = [&](const Value& v) {
        return !ToServer(Encoded(Frame{E_OP::RAISE_EVENT, {Value(uint8_t{1}), v}}), limits).m_Frame;
    };
    Hashtable three;
    three.Set("a", Value());
    three.Set("b", Value());
    three.Set("c", Value());
    Hashtable two;
    two.Set("a", Value());
    two.Set("b", Value());
    Hashtable depth2;
    depth2.Set("x", Value(two));
    Hashtable depth3;
    depth3.Set("y", Value(depth2));
    EXPECT_TRUE(rejected(Value(three)));
    // Limits are inclusive: two entries, two levels of tables and three ints pass, while one more
    // of each fails.
    EXPECT_FALSE(rejected(Value(two)));
    EXPECT_FALSE(rejected(Value(depth2)));
    EXPECT_TRUE(rejected(Value(depth3)));
    EXPECT_TRUE(rejected(Value(std::vector<int32_t>{1, 2, 3, 4})));
    EXPECT_FALSE(rejected(Value(std::vector<int32_t>{1, 2, 3})));
    EXPECT_TRUE(rejected(Value("12345")));
    EXPECT_TRUE(rejected(Value(CustomValue{1, Bytes(70, 0)})));  // frame too large
}

TEST(CodecTest, EncodingRefusesWhatTheFormatCannotHoldOrTheSchemaForbids) {
    // A string length is stored in two bytes, so at most 65535 fits and 70000 cannot be written.
    EXPECT_FALSE(Codec::EncodeFrame(Frame{E_OP::JOIN_ROOM, {Value(std::string(70000, 'a'))}}));
    EXPECT_FALSE(Codec::EncodeFrame(Frame{E_OP::JOIN_ROOM, {Value(int32_t{1})}}));
    EXPECT_FALSE(Codec::EncodeFrame(Frame{static_cast<E_OP>(50), {}}));
    EXPECT_TRUE(Codec::EncodeFrame(Frame{E_OP::PING, {}}));
}

TEST(CodecTest, EveryPrefixOfAValidFrameIsRejected) {
    const Bytes bytes =
        Encoded(Frame{E_OP::SET_PLAYER_PROPERTIES, {Value(int32_t{2}), Value(Sample())}});
    // A frame carries no total length, so the decoder has to notice a cut wherever the bytes run
    // out. The loop stops one short of the full size, because the whole frame is valid.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(ToServer(Bytes(bytes.begin(), bytes.begin() + n)).m_Frame) << n;
    }
}

TEST(HashtableTest, SetReplacesInPlaceAndEraseRemoves) {
    Hashtable t;
    t.Set("a", Value(int32_t{1}));
    t.Set(uint8_t{1}, Value(int32_t{2}));
    t.Set("a", Value(int32_t{3}));
    // Three calls to Set leave two entries, because the second "a" overwrites the first and keeps
    // its place at the front. The ASSERT guards the indexing below.
    ASSERT_EQ(t.Size(), 2u);
    EXPECT_EQ(std::get<std::string>(t.Entries()[0].m_Key), "a");
    EXPECT_EQ(*t.Find("a")->Get<int32_t>(), 3);
    EXPECT_EQ(t.Find("a")->Get<uint8_t>(), nullptr);  // no conversion between widths
    EXPECT_TRUE(t.Erase(uint8_t{1}));
    EXPECT_FALSE(t.Contains(uint8_t{1}));
    // Erase reports whether it removed something, so a missing key gives false and not an error.
    EXPECT_FALSE(t.Erase("missing"));
}

}  // namespace
