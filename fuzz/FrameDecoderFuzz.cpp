// libFuzzer target for the room service's frame decoder: nothing may crash, hang or leak, and
// whatever decodes must encode again to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/wire/Codec.h"

using namespace platform::wire;

namespace {

void Check(std::span<const uint8_t> bytes, E_DIRECTION direction, const Limits& limits) {
    const DecodeResult result = Codec::DecodeFrame(bytes, direction, limits);
    if (!result.m_Frame) {
        if (result.m_strError.empty()) {
            std::abort();  // a rejection must say why
        }
        return;
    }
    const auto again = Codec::EncodeFrame(*result.m_Frame);
    if (!again || !std::equal(again->begin(), again->end(), bytes.begin(), bytes.end())) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    static const Limits server;  // what the server accepts by default
    static const Limits client{1024 * 1024, 4096, 8, 65535, 65535};
    Check(bytes, E_DIRECTION::TO_SERVER, server);
    Check(bytes, E_DIRECTION::TO_CLIENT, client);
    return 0;
}
