#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/wire/Protocol.h"
#include "platform/wire/Value.h"

namespace platform::wire {

// Bounds that every decoded frame must respect; anything beyond them is a malformed frame.
struct Limits {
    std::size_t m_nMaxFrameBytes = 16 * 1024;
    std::size_t m_nMaxTableEntries = 64;
    std::size_t m_nMaxDepth = 4;  // hashtables nested in hashtables
    std::size_t m_nMaxArrayLength = 1024;
    std::size_t m_nMaxStringBytes = 4096;
};

struct DecodeResult {
    std::optional<Frame> m_Frame;
    std::string m_strError;  // why the frame was rejected; empty on success
};

// The binary form of frames and values (see docs/room-protocol.md). Decoding never trusts
// the input: every length is checked against the remaining bytes and the limits, every tag,
// boolean and UTF-8 text is validated, duplicate keys are rejected, the frame must be used
// up exactly and its arguments must match the operation's schema.
class Codec {
public:
    // None when a length does not fit the format's 16-bit fields or the schema is not met.
    static std::optional<Bytes> EncodeFrame(const Frame& frame);
    static DecodeResult DecodeFrame(std::span<const uint8_t> bytes, E_DIRECTION direction,
                                    const Limits& limits);

    static std::optional<Bytes> EncodeValue(const Value& value);
    static std::optional<Value> DecodeValue(std::span<const uint8_t> bytes, const Limits& limits);

    // The encoded size of a value, or none when it cannot be encoded.
    static std::optional<std::size_t> EncodedSize(const Value& value);

    static bool IsValidUtf8(std::string_view text);
};

}  // namespace platform::wire
