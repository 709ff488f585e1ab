/*
 * Supplies reproducible random integers and, separately, UUID text. One lazily built generator
 * holds the shared state: whichever call comes first, be it a draw, a seeding or a read of the
 * seed, builds it with a seed from the environment or from std::random_device. Range takes the
 * high 32 bits of each output, while NewUuid reads the random device directly and leaves the
 * generator's sequence where it was.
 */
#include "platform/core/Random.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>

namespace platform {

namespace {

// xoshiro256** seeded by splitmix64: small, fast and identical on every platform, so a seed
// gives the same match everywhere.
class Xoshiro256 {
public:
    void Seed(uint64_t seed) {
        m_nSeed = seed;
        uint64_t x = seed;
        // Expands one seed into four different words. The state must not be all zero, or Next
        // would return zero for ever; this mixing gives a usable state even for seed 0.
        for (uint64_t& word : m_State) {
            x += 0x9E3779B97F4A7C15ull;
            uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
    uint64_t Next() {
        const uint64_t result = Rotl(m_State[1] * 5, 7) * 9;
        const uint64_t t = m_State[1] << 17;
        m_State[2] ^= m_State[0];
        m_State[3] ^= m_State[1];
        m_State[1] ^= m_State[2];
        m_State[0] ^= m_State[3];
        m_State[2] ^= t;
        m_State[3] = Rotl(m_State[3], 45);
        return result;
    }
    uint64_t CurrentSeed() const { return m_nSeed; }

private:
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t m_State[4] = {};
    uint64_t m_nSeed = 0;
};

uint64_t InitialSeed() {
    if (const char* env = std::getenv("NAPOLEON_SEED"); env != nullptr && env[0] != '\0') {
        uint64_t value = 0;
        const char* end = env + std::strlen(env);
        auto [ptr, ec] = std::from_chars(env, end, value);
        // The whole text must be a number that fits: "42" is taken, while "42x", "-1" or an
        // overflowing value falls through to the random device.
        if (ec == std::errc() && ptr == end) {
            return value;
        }
    }
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

Xoshiro256& Generator() {
    static Xoshiro256 generator = [] {
        Xoshiro256 g;
        g.Seed(InitialSeed());
        return g;
    }();
    return generator;
}

}  // namespace

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) {
        return min;
    }
    // Lemire's multiply-shift with rejection: exactly uniform over the span.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    Xoshiro256& g = Generator();
    // A 32-bit x times a span below 2^32 fits in 64 bits, and the high half is the offset. With
    // span 6 and x = 0x80000000, m is 3 * 2^32, so the offset is 3.
    uint64_t x = g.Next() >> 32;
    uint64_t m = x * span;
    uint64_t low = m & 0xFFFFFFFFull;
    // The threshold is below span, so a larger low needs no division. For span 6 the threshold is
    // 2^32 mod 6 = 4.
    if (low < span) {
        const uint64_t threshold = (0x100000000ull - span) % span;
        while (low < threshold) {
            x = g.Next() >> 32;
            m = x * span;
            low = m & 0xFFFFFFFFull;
        }
    }
    // Adding in 64 bits keeps a wide range, such as INT32_MIN to INT32_MAX, from overflowing.
    return static_cast<int32_t>(min + static_cast<int64_t>(m >> 32));
}

void Random::Seed(uint64_t seed) { Generator().Seed(seed); }

uint64_t Random::CurrentSeed() { return Generator().CurrentSeed(); }

std::string NewUuid() {
    std::random_device device;
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 4) {
        uint32_t word = device();
        std::memcpy(bytes + i, &word, 4);
    }
    // Sets the version and variant bits: 0xFF becomes 0x4F here and 0xBF below.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[bytes[i] >> 4]);
        out.push_back(hex[bytes[i] & 0x0F]);
    }
    return out;
}

}  // namespace platform
