/*
 * Draws floats and integers from one mutex-guarded generator state, or from an injected function
 * while one is set. Both ranges are built on Value, so a seed or a source steers them too. The
 * functions ending in Locked expect the caller to hold the state's mutex. Secure bytes bypass this
 * state altogether.
 */
#include "platform/random/GlobalRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>

namespace zp {

namespace {

constexpr float d_TwentyFourBitMax = 16777215.0f;

struct RandomState {
    std::mutex m_Mutex;
    bool m_Seeded = false;
    uint32_t m_X = 0;
    uint32_t m_Y = 0;
    uint32_t m_Z = 0;
    uint32_t m_W = 0;
    std::shared_ptr<const std::function<float()>> m_Source;
};

RandomState& State() {
    static RandomState ms_State;
    return ms_State;
}

// Each word follows from the one before, modulo 2^32. Seed 0 gives the words 0 and then 1, so the
// four are never all zero, a state xorshift could not leave.
void SeedLocked(RandomState& state, uint32_t seed) {
    state.m_X = seed;
    state.m_Y = state.m_X * 1812433253u + 1u;
    state.m_Z = state.m_Y * 1812433253u + 1u;
    state.m_W = state.m_Z * 1812433253u + 1u;
    state.m_Seeded = true;
}

uint32_t NextLocked(RandomState& state) {
    if (!state.m_Seeded) {
        uint32_t seed = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&seed), sizeof(seed)) != 1) {
            seed = 0x5EED5EEDu;
        }
        SeedLocked(state, seed);
    }
    const uint32_t t = state.m_X ^ (state.m_X << 11);
    state.m_X = state.m_Y;
    state.m_Y = state.m_Z;
    state.m_Z = state.m_W;
    state.m_W = state.m_W ^ (state.m_W >> 19) ^ t ^ (t >> 8);
    return state.m_W;
}

}  // namespace

float GlobalRandom::Value() {
    RandomState& state = State();
    std::shared_ptr<const std::function<float()>> source;
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        if (!state.m_Source) {
            // The shift keeps the top 24 bits, which a float holds exactly, so the largest draw,
            // 16777215, divides to exactly 1.
            return static_cast<float>(NextLocked(state) >> 8) / d_TwentyFourBitMax;
        }
        // The copied pointer keeps the function alive if another thread replaces the source during
        // the call.
        source = state.m_Source;
    }
    // Called outside the lock, so a source may itself use this class.
    const float value = (*source)();
    // Written as a negation so that NaN, which fails the comparison, ends here as well.
    if (!(value > 0.0f)) {
        return 0.0f;
    }
    return std::min(value, 1.0f);
}

float GlobalRandom::Range(float min, float max) {
    const float value = min + (max - min) * Value();
    const float low = std::min(min, max);
    const float high = std::max(min, max);
    // Rounding in the sum can land just past a bound.
    return std::clamp(value, low, high);
}

int GlobalRandom::Range(int minInclusive, int maxExclusive) {
    // Equal bounds draw nothing, so the sequence does not advance.
    if (minInclusive == maxExclusive) {
        return minInclusive;
    }
    // Taken in 64 bits because the full int span, 4294967295, does not fit an int.
    const int64_t count = std::abs(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(minInclusive));
    int64_t step =
        static_cast<int64_t>(std::floor(static_cast<double>(Value()) * static_cast<double>(count)));
    // With bounds 0 and 3, a draw of 0.5 gives step 1, and a draw of 1 gives 3, cut to 2.
    step = std::clamp<int64_t>(step, 0, count - 1);
    if (minInclusive < maxExclusive) {
        return static_cast<int>(minInclusive + step);
    }
    return static_cast<int>(minInclusive - step);
}

void GlobalRandom::Seed(uint32_t seed) {
    RandomState& state = State();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    SeedLocked(state, seed);
}

void GlobalRandom::SetSource(std::function<float()> source) {
    RandomState& state = State();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    if (source) {
        state.m_Source = std::make_shared<const std::function<float()>>(std::move(source));
    } else {
        state.m_Source.reset();
    }
}

void GlobalRandom::ResetSource() {
    SetSource(nullptr);
}

std::optional<std::vector<uint8_t>> GlobalRandom::SecureRandomBytes(std::size_t n) {
    std::vector<uint8_t> bytes(n);
    std::size_t done = 0;
    while (done < n) {
        // RAND_bytes takes its length as an int, so a longer request goes in pieces.
        const int chunk = static_cast<int>(std::min<std::size_t>(n - done, INT_MAX));
        if (RAND_bytes(bytes.data() + done, chunk) != 1) {
            return std::nullopt;
        }
        done += static_cast<std::size_t>(chunk);
    }
    return bytes;
}

}  // namespace zp
