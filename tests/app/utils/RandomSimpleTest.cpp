/*
 * Pins the exact output of a generator whose seed is two 32-bit words, so a changed step, rounding
 * or clamp shows up as a wrong number. Each draw advances the seed once and turns the resulting
 * word into a float or an integer in a range. Chosen seeds reach the extreme draws, while the
 * static conversions are also checked directly. RandomSimple and RandomSimple1 must agree from
 * equal seeds, and a new RandomSimple1 seeds itself from the global source.
 */
#include "app/utils/RandomSimple.h"

#include <gtest/gtest.h>

#include <ostream>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "app/utils/RandomSimple1.h"
#include "platform/random/GlobalRandom.h"

namespace zp {
namespace {

constexpr float d_TwoToMinus32 = 0x1p-32f;
constexpr int32_t d_IntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t d_IntMax = std::numeric_limits<int32_t>::max();

// The first step from this seed gives u = 4294967168, the smallest output whose float draw is exactly 1.
const RandomSimple::RandomSimpleSeed d_SeedDrawingOne{0xFF800000u, 0xFFFF0000u};
// One below it: the draw is the largest float under 1.
const RandomSimple::RandomSimpleSeed d_SeedDrawingJustUnderOne{0xFF7F0000u, 0xFFFF0000u};

TEST(RandomSimpleTest, KnownSequenceFromSeedOneOne) {
    RandomSimple random;
    random.SetSeed({1, 1});
    EXPECT_EQ(random.GetNextUint(), 2422818384u);
    EXPECT_EQ(random.GetNextUint(), 1583405312u);
    EXPECT_EQ(random.GetNextUint(), 3876119375u);

    RandomSimple1 random1;
    random1.SetSeed({1, 1});
    random1.GetNextUint();
    // Each word becomes its low 16 bits times a factor, 18000 or 36969, plus its high 16 bits. The
    // output is the second word shifted up by 16 bits plus the first, modulo 2^32: 36969 * 65536 +
    // 18000 = 2422818384.
    EXPECT_EQ(random1.GetSeed(), (RandomSimple::RandomSimpleSeed{18000, 36969}));
    random1.GetNextUint();
    EXPECT_EQ(random1.GetSeed(), (RandomSimple::RandomSimpleSeed{324000000, 1366706961}));
}

// Zero halves multiply and add to zero, so the seed never leaves this state. A zero word draws
// 2^-32 and not 0.
TEST(RandomSimpleTest, ZeroSeedStaysZero) {
    RandomSimple random;
    random.SetSeed({0, 0});
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(random.GetNextUint(), 0u);
        EXPECT_EQ(random.GetNextFloat(), d_TwoToMinus32);
    }
}

TEST(RandomSimpleTest, FloatEndsAndRounding) {
    EXPECT_EQ(RandomSimple::UintToFloat(0), d_TwoToMinus32);
    // Floats just below 2^32 lie 256 apart. 4294967168 is halfway between 4294967040 and 2^32 and
    // rounds up to 2^32, hence 1; one less rounds down.
    EXPECT_EQ(RandomSimple::UintToFloat(4294967168u), 1.0f);
    EXPECT_EQ(RandomSimple::UintToFloat(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(RandomSimple::UintToFloat(4294967167u), std::nextafter(1.0f, 0.0f));

    RandomSimple random;
    // The low halves of this seed are zero, so a step only moves the high halves down: 0xFFFF
    // shifted up by 16 bits plus 0xFF80 gives 0xFFFFFF80, which is 4294967168.
    random.SetSeed(d_SeedDrawingOne);
    EXPECT_EQ(random.GetNextFloat(), 1.0f);
    random.SetSeed(d_SeedDrawingJustUnderOne);
    EXPECT_EQ(random.GetNextFloat(), std::nextafter(1.0f, 0.0f));
}

TEST(RandomSimpleTest, DerivedFloatsFromTheSameStep) {
    RandomSimple plain;
    RandomSimple minus1To1;
    RandomSimple fastRise;
    // Equal seeds keep the three in step only if each kind of draw advances its seed by the same
    // amount.
    for (RandomSimple* r : {&plain, &minus1To1, &fastRise}) {
        r->SetSeed({1, 1});
    }
    for (int i = 0; i < 100; ++i) {
        const float f = plain.GetNextFloat();
        EXPECT_EQ(minus1To1.GetNextFloat_Minus1To1(), (f - 0.5f) * 2.0f);
        EXPECT_EQ(fastRise.GetNextFloat_FastRiseCurve(), std::pow(f, 0.8f));
    }
    RandomSimple top;
    top.SetSeed(d_SeedDrawingOne);
    EXPECT_EQ(top.GetNextFloat_Minus1To1(), 1.0f);
    // In single precision 2^-32 - 0.5 rounds to -0.5, so the smallest draws give exactly -1.
    top.SetSeed({0, 0});
    EXPECT_EQ(top.GetNextFloat_Minus1To1(), -1.0f);
}

struct RangeCase {
    float f;
    int32_t min;
    int32_t max;
    int32_t expected;
    // GoogleTest finds this through the argument's type and prints the range in failure messages
    // in place of raw bytes.
    friend void PrintTo(const RangeCase& c, std::ostream* os) {
        *os << c.f << " in [" << c.min << ", " << c.max << "]";
    }
};

class IntInRangeTest : public ::testing::TestWithParam<RangeCase> {};

// The draw is multiplied by the count of values and cut to an integer. In 0 to 9 the count is 10,
// so 0.55 gives 5.5 and then 5, while 1.0 gives 10, one past the end, and is held at 9.
TEST_P(IntInRangeTest, MapsTheDraw) {
    const RangeCase& c = GetParam();
    EXPECT_EQ(RandomSimple::FloatToIntInRange(c.f, c.min, c.max), c.expected);
}

const float d_JustUnderOne = std::nextafter(1.0f, 0.0f);

INSTANTIATE_TEST_SUITE_P(
    Ranges, IntInRangeTest,
    ::testing::Values(
        RangeCase{0.5f, 3, 3, 3}, RangeCase{1.0f, 3, 3, 3}, RangeCase{d_TwoToMinus32, 0, 9, 0},
        RangeCase{0.55f, 0, 9, 5}, RangeCase{d_JustUnderOne, 0, 9, 9}, RangeCase{1.0f, 0, 9, 9},
        RangeCase{1.0f, -5, 5, 5}, RangeCase{d_TwoToMinus32, -5, 5, -5},
        // max < min gives max.
        RangeCase{0.5f, 9, 0, 0}, RangeCase{1.0f, 9, 0, 0},
        // A count of 2^31 - 1 rounds to 2^31 in float: f = 1 gives 2^31, which saturates at max.
        RangeCase{1.0f, 0, d_IntMax - 1, d_IntMax - 1}, RangeCase{1.0f, 1, d_IntMax, d_IntMax},
        RangeCase{d_TwoToMinus32, 1, d_IntMax, 1},
        // Ranges wider than 2^31 wrap the 32-bit count (to 0 or negative) and give min.
        RangeCase{0.5f, d_IntMin, d_IntMax, d_IntMin}, RangeCase{1.0f, d_IntMin, d_IntMax, d_IntMin},
        RangeCase{0.5f, 0, d_IntMax, 0}, RangeCase{0.5f, -10, d_IntMax, -10},
        // A wrapped count between far-apart reversed bounds still gives max.
        RangeCase{1.0f, d_IntMax, d_IntMin, d_IntMin}));

TEST(RandomSimpleTest, IntInRangeStaysInBoundsAndReachesBothEnds) {
    RandomSimple random;
    random.SetSeed({12345, 67890});
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 2000; ++i) {
        const int32_t value = random.GetNextIntInRange(0, 9);
        // These checks must be fatal, since the value is used as an index into ten counters.
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 9);
        ++seen[static_cast<std::size_t>(value)];
    }
    for (int count : seen) {
        EXPECT_GT(count, 0);
    }
    random.SetSeed(d_SeedDrawingOne);
    EXPECT_EQ(random.GetNextIntInRange(0, 9), 9);
}

TEST(RandomSimpleTest, UnitFloatToWordSaturates) {
    EXPECT_EQ(RandomSimple::UnitFloatToWord(0.0f), 0u);
    EXPECT_EQ(RandomSimple::UnitFloatToWord(0.5f), 2147483648u);
    EXPECT_EQ(RandomSimple::UnitFloatToWord(1.0f), 4294967295u);
    // 4294967040 is 2^32 - 256, the largest float below 2^32. From 1.0 on the product no longer
    // fits into 32 bits, and a plain cast of such a value or of NaN would be undefined.
    EXPECT_EQ(RandomSimple::UnitFloatToWord(d_JustUnderOne), 4294967040u);
    EXPECT_EQ(RandomSimple::UnitFloatToWord(2.0f), 4294967295u);
    EXPECT_EQ(RandomSimple::UnitFloatToWord(-1.0f), 0u);
    EXPECT_EQ(RandomSimple::UnitFloatToWord(std::numeric_limits<float>::quiet_NaN()), 0u);
}

TEST(RandomSimpleTest, CreationScalesTwoGlobalDrawsAndSaturates) {
    std::vector<float> draws{1.0f, 0.0f, 0.5f, 0.25f};
    std::size_t next = 0;
    // The source refers to locals of this test, so it must be reset before they go out of scope.
    // Each creation takes two draws, first word first: 0.5 and 0.25 become 2^31 and 2^30.
    GlobalRandom::SetSource([&] { return draws[next++ % draws.size()]; });
    const RandomSimple1 top;
    const RandomSimple1 half;
    GlobalRandom::ResetSource();
    EXPECT_EQ(top.GetSeed(), (RandomSimple::RandomSimpleSeed{4294967295u, 0u}));
    EXPECT_EQ(half.GetSeed(), (RandomSimple::RandomSimpleSeed{2147483648u, 1073741824u}));
}

TEST(RandomSimpleTest, BothClassesAgreeWhicheverOperationsAreCalled) {
    RandomSimple a;
    RandomSimple1 b;
    a.SetSeed({987654321, 123456789});
    b.SetSeed({987654321, 123456789});
    // Mixing the three kinds of draw on one seed shows a call that advances it differently,
    // because later values would then differ. Floats are compared by their bits.
    for (int i = 0; i < 300; ++i) {
        switch (i % 3) {
            case 0:
                ASSERT_EQ(a.GetNextUint(), b.GetNextUint());
                break;
            case 1:
                ASSERT_EQ(std::bit_cast<uint32_t>(a.GetNextFloat()),
                          std::bit_cast<uint32_t>(b.GetNextFloat()));
                break;
            default:
                ASSERT_EQ(a.GetNextIntInRange(-7, 40), b.GetNextIntInRange(-7, 40));
                break;
        }
    }
}

TEST(RandomSimpleTest, SavedSeedReplaysTheSequence) {
    RandomSimple1 random;
    random.SetSeed({42, 4242});
    random.GetNextFloat();
    // Saved after one draw, so the replay starts in the middle of a sequence and not at the seed
    // first set.
    const RandomSimple::RandomSimpleSeed saved = random.GetSeed();
    EXPECT_EQ(random.GetSeed(), saved);  // reading the seed does not advance it
    std::vector<uint32_t> first;
    for (int i = 0; i < 10; ++i) {
        first.push_back(random.GetNextUint());
    }
    random.SetSeed(saved);
    for (uint32_t expected : first) {
        EXPECT_EQ(random.GetNextUint(), expected);
    }
}

}  // namespace
}  // namespace zp
