// The process-wide uniform random source that an engine offers: floats in [0, 1] with both ends
// possible, float and integer ranges, seedable and replaceable for tests; plus secure random
// bytes from the operating system's generator. Nothing shared between devices depends on it.
//
// The built-in generator is xorshift128, its state spread from a 32-bit seed by the usual
// multiplicative step, so one seed always gives one sequence. Before any Seed call it is seeded
// from the secure source. All operations are thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zp {

class GlobalRandom {
public:
    // Uniform float in [0, 1]: 24 random bits divided by 2^24 - 1, so 0 and 1 both occur.
    // With an injected source, its value clamped to [0, 1] (NaN reads as 0).
    static float Value();
    // min + (max - min) * Value(), kept within the two bounds; either order of bounds works.
    static float Range(float min, float max);
    // An integer in [minInclusive, maxExclusive) drawn as floor(Value() * count), the top value
    // folded into the last one; in (maxExclusive, minInclusive] when the bounds are reversed,
    // and minInclusive when they are equal. Ranges wider than 2^24 lose evenness.
    static int Range(int minInclusive, int maxExclusive);

    static void Seed(uint32_t seed);
    // Makes Value (and so both ranges) return what the source returns; an empty function
    // restores the built-in generator.
    static void SetSource(std::function<float()> source);
    static void ResetSource();

    // n bytes from the secure generator; std::nullopt when it fails.
    static std::optional<std::vector<uint8_t>> SecureRandomBytes(std::size_t n);
};

}  // namespace zp
