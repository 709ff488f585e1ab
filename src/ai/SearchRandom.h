#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The search's own small generator (SplitMix64): fast, and seeded from the match so that a
// seeded run decides the same way every time without drawing from the game's generator.
class SearchRandom {
public:
    explicit SearchRandom(uint64_t seed) : m_State(seed) {}

    uint64_t Next() {
        uint64_t z = (m_State += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n) for n > 0 (0 for n <= 0).
    uint32_t Below(uint32_t n) {
        return n == 0 ? 0 : static_cast<uint32_t>(((Next() >> 32) * n) >> 32);
    }

    void Shuffle(std::vector<int32_t>& cards) {
        for (size_t i = cards.size(); i > 1; --i) {
            std::swap(cards[i - 1], cards[Below(static_cast<uint32_t>(i))]);
        }
    }

    // Mixes a value into a seed, for seeds made of several parts.
    static uint64_t Mix(uint64_t seed, uint64_t value) {
        SearchRandom r(seed ^ (value + 0x632BE59BD9B4E019ULL + (seed << 6) + (seed >> 2)));
        return r.Next();
    }

private:
    uint64_t m_State;
};
