// The lane types must give every lane the bits of ScalarLanes for each operation, specials included
// (signed zeros, infinities, NaN, subnormals), and their masks, selects, gathers and row stores must
// put each value in its own lane.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/math/Lanes.h"

namespace zp {
namespace {

#if ZP_X86_INTRINSICS

// Must equal the number of cases in both switches below, 0 to 7 plus the default. A case added
// without raising it would never be run.
constexpr int d_Ops = 9;

// Operation op of ScalarLanes on a and b, as bits (a mask as 0 or 1).
std::uint32_t ScalarOp(int op, float a, float b) {
    using L = ScalarLanes;
    // Results are compared as bits because float equality would treat 0.0 and -0.0 as the same and
    // a NaN as different from itself.
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    switch (op) {
        case 0:
            return bits(L::Add(a, b));
        case 1:
            return bits(L::Sub(a, b));
        case 2:
            return bits(L::Mul(a, b));
        case 3:
            return bits(L::Div(a, b));
        case 4:
            return bits(L::Sqrt(a));
        case 5:
            return L::Bits(L::Greater(a, b));
        case 6:
            return L::Bits(L::Less(a, b));
        case 7:
            return bits(L::KeepWhere(L::Greater(a, b), b));
        default:
            return bits(L::Select(L::Less(a, b), a, b));
    }
}

// Eleven chosen values come first, among them the subnormal 1e-40f, then random ones up to 64. The
// fixed seed gives the same list on each call, so a failure can be repeated.
std::vector<float> Values() {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values = {
        0.0f,   -0.0f, 1.0f,  -1.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
        1e-40f, 3.5f,  1e-5f, 2.0f};
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> spread(-4.0f, 4.0f);
    while (values.size() < 64) {
        values.push_back(spread(random));
    }
    return values;
}

// Runs one operation on a whole register and returns one word per lane, in the form ScalarOp uses:
// float bits, or 0 or 1 for a comparison. The case numbers must stay the same in both switches, or
// different operations would be compared.
template <class L>
std::array<std::uint32_t, L::d_Width> WideOp(int op, const float* a, const float* b) {
    const typename L::V x = L::Load(a);
    const typename L::V y = L::Load(b);
    // Stays zero for the two comparisons, whose result goes into mask instead; the row store below
    // still runs on it.
    typename L::V r{};
    std::uint32_t mask = 0;
    bool isMask = false;
    switch (op) {
        case 0:
            r = L::Add(x, y);
            break;
        case 1:
            r = L::Sub(x, y);
            break;
        case 2:
            r = L::Mul(x, y);
            break;
        case 3:
            r = L::Div(x, y);
            break;
        case 4:
            r = L::Sqrt(x);
            break;
        case 5:
            mask = L::Bits(L::Greater(x, y));
            isMask = true;
            break;
        case 6:
            mask = L::Bits(L::Less(x, y));
            isMask = true;
            break;
        case 7:
            r = L::KeepWhere(L::Greater(x, y), y);
            break;
        default:
            r = L::Select(L::Less(x, y), x, y);
            break;
    }
    std::array<float, L::d_Width> out{};
    // Each pointer leads to the four floats of one row. After the store, row k holds lane k of the
    // result, 1.0, lane k of the result again, and a[k].
    std::array<float*, L::d_Width> rows{};
    std::array<std::array<float, 4>, L::d_Width> stored{};
    for (int k = 0; k < L::d_Width; ++k) {
        rows[static_cast<std::size_t>(k)] = stored[static_cast<std::size_t>(k)].data();
    }
    // Through a row store, which must give row k the lane k of each register.
    L::StoreRows4(r, L::Set1(1.0f), r, L::Gather([&](int k) { return a[k]; }), rows.data());
    std::array<std::uint32_t, L::d_Width> result{};
    for (int k = 0; k < L::d_Width; ++k) {
        const auto i = static_cast<std::size_t>(k);
        out[i] = stored[i][0];
        // Compared as bits because these values may be NaN. ASSERT macros need a function that
        // returns void, so this one uses EXPECT.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(stored[i][2]), std::bit_cast<std::uint32_t>(out[i]));
        EXPECT_EQ(stored[i][1], 1.0f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(stored[i][3]), std::bit_cast<std::uint32_t>(a[k]));
        // Bit k of the mask belongs to lane k.
        result[i] = isMask ? (mask >> k) & 1u : std::bit_cast<std::uint32_t>(out[i]);
    }
    return result;
}

template <class L>
void ExpectLanesMatchScalar(const char* name) {
    const std::vector<float> values = Values();
    std::array<float, L::d_Width> a{};
    std::array<float, L::d_Width> b{};
    for (int op = 0; op < d_Ops; ++op) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            for (int k = 0; k < L::d_Width; ++k) {
                // Neighbouring lanes get different inputs, so a value that lands in the wrong lane
                // shows up. For i = 10 and k = 1, a takes values[11] and b takes values[(70 + 3) %
                // 64], which is values[9]. As 7 and 64 share no factor, each lane of b also meets
                // every value once as i runs through the list.
                a[static_cast<std::size_t>(k)] = values[(i + static_cast<std::size_t>(k)) % values.size()];
                b[static_cast<std::size_t>(k)] =
                    values[(i * 7 + static_cast<std::size_t>(3 * k)) % values.size()];
            }
            const auto wide = WideOp<L>(op, a.data(), b.data());
            for (int k = 0; k < L::d_Width; ++k) {
                const auto lane = static_cast<std::size_t>(k);
                ASSERT_EQ(wide[lane], ScalarOp(op, a[lane], b[lane]))
                    << name << " op " << op << " lane " << k << ": " << a[lane] << ", " << b[lane];
            }
        }
    }
}

TEST(LanesTest, Sse2LanesGiveEachLaneTheScalarBits) {
    ExpectLanesMatchScalar<Sse2Lanes>("Sse2");
}

#pragma GCC push_options
#pragma GCC target("avx2")
// Instantiated while the avx2 target is in force, since the eight-lane code needs it. The 8 is
// part of the return type and must equal the width of Avx2Lanes.
template std::array<std::uint32_t, 8> WideOp<Avx2Lanes>(int, const float*, const float*);
// An ordinary function that keeps the AVX2 calls within the target region, so that the test
// outside it can be compiled for the basic processor.
void ExpectAvx2LanesMatchScalar() {
    ExpectLanesMatchScalar<Avx2Lanes>("Avx2");
}
#pragma GCC pop_options

TEST(LanesTest, Avx2LanesGiveEachLaneTheScalarBits) {
    // This must come before the call: running AVX2 instructions on a processor without them would
    // end the whole test program.
    if (!CpuHasAvx2()) {
        GTEST_SKIP() << "not on this processor";
    }
    ExpectAvx2LanesMatchScalar();
}

#endif

// Stands outside the intrinsics condition, so it also runs in builds that have only the reference
// path.
TEST(LanesTest, ThePathChoiceIsOneOfTheAvailablePaths) {
    EXPECT_TRUE(IsSimdPathAvailable(ESimdPath::eReference));
    EXPECT_EQ(IsSimdPathAvailable(ESimdPath::eSse2), ZP_X86_INTRINSICS != 0);
    EXPECT_EQ(IsSimdPathAvailable(ESimdPath::eAvx2), CpuHasAvx2());
    EXPECT_TRUE(IsSimdPathAvailable(BestSimdPath()));
    for (const ESimdPath path : {ESimdPath::eReference, ESimdPath::eSse2, ESimdPath::eAvx2}) {
        const ESimdPath available = AvailableSimdPath(path);
        EXPECT_TRUE(IsSimdPathAvailable(available));
        // A path that cannot run is replaced by a lower one, never a higher one. This relies on
        // the enum values rising from eReference to eAvx2.
        EXPECT_LE(static_cast<int>(available), static_cast<int>(path));
        // An available path comes back unchanged, and only an unavailable one is replaced.
        EXPECT_EQ(available == path, IsSimdPathAvailable(path));
    }
    EXPECT_STREQ(SimdPathName(ESimdPath::eAvx2), "Avx2");
}

}  // namespace
}  // namespace zp
