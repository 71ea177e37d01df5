// The global random source: one sequence per seed, bounds of both ranges, injected sources, and
// secure bytes.
#include "platform/random/GlobalRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace zp {
namespace {

// Checks the random source that static calls share, by seeding it, drawing from it and swapping in
// lambdas with known values. Draw reseeds before it collects, so its result depends only on the
// seed and the count. Because the source outlives a test, TearDown puts the built-in generator
// back and no injected lambda reaches the next test.
class GlobalRandomTest : public ::testing::Test {
protected:
    void TearDown() override { GlobalRandom::ResetSource(); }

    static std::vector<float> Draw(uint32_t seed, int count) {
        GlobalRandom::Seed(seed);
        std::vector<float> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(GlobalRandom::Value());
        }
        return values;
    }
};

TEST_F(GlobalRandomTest, OneSeedGivesOneSequence) {
    EXPECT_EQ(Draw(12345, 200), Draw(12345, 200));
    EXPECT_EQ(Draw(0, 50), Draw(0, 50));
    EXPECT_NE(Draw(12345, 200), Draw(12346, 200));
    EXPECT_NE(Draw(0, 50), Draw(1, 50));
    const std::vector<float> zeroSeed = Draw(0, 50);
    // Counts distinct values; more than 45 of 50 leaves room for a few chance repeats.
    EXPECT_GT(std::set<float>(zeroSeed.begin(), zeroSeed.end()).size(), 45u);  // seed 0 is not stuck

    // Integer and float draws are replayed in the same order after reseeding, so a mixed run must
    // repeat as well.
    GlobalRandom::Seed(99);
    const int first = GlobalRandom::Range(0, 1000);
    const float second = GlobalRandom::Range(-1.0f, 1.0f);
    GlobalRandom::Seed(99);
    EXPECT_EQ(GlobalRandom::Range(0, 1000), first);
    EXPECT_EQ(GlobalRandom::Range(-1.0f, 1.0f), second);
}

TEST_F(GlobalRandomTest, StaysWithinItsBounds) {
    GlobalRandom::Seed(7);
    double sum = 0.0;
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const float value = GlobalRandom::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
        const float ranged = GlobalRandom::Range(0.1f, 0.7f);
        ASSERT_GE(ranged, 0.1f);
        ASSERT_LE(ranged, 0.7f);
        const float reversed = GlobalRandom::Range(3.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 3.0f);
        const int die = GlobalRandom::Range(1, 7);
        ASSERT_GE(die, 1);
        ASSERT_LT(die, 7);
        seen.insert(die);
        const int down = GlobalRandom::Range(10, 5);  // reversed: (5, 10]
        ASSERT_GT(down, 5);
        ASSERT_LE(down, 10);
        // The width of this range is 2^32 - 1, which does not fit in an int.
        const int wide = GlobalRandom::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    // The mean of 20000 uniform draws strays by about 0.002, so 0.02 is a wide margin, and the
    // fixed seed makes the outcome repeatable.
    EXPECT_NEAR(sum / 20000.0, 0.5, 0.02);
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(GlobalRandom::Range(4, 4), 4);
}

TEST_F(GlobalRandomTest, InjectedSourceDrivesEveryDraw) {
    // Captured by reference, so each write below changes the next draw without another SetSource.
    float next = 1.0f;
    GlobalRandom::SetSource([&next] { return next; });
    EXPECT_EQ(GlobalRandom::Value(), 1.0f);
    EXPECT_EQ(GlobalRandom::Range(2.0f, 4.0f), 4.0f);
    EXPECT_EQ(GlobalRandom::Range(0, 10), 9);  // the top value folds into the last one
    // Reversed bounds count down from 10 and leave out 0: the top value gives 10 - 9 = 1.
    EXPECT_EQ(GlobalRandom::Range(10, 0), 1);
    next = 0.0f;
    EXPECT_EQ(GlobalRandom::Range(2.0f, 4.0f), 2.0f);
    EXPECT_EQ(GlobalRandom::Range(0, 10), 0);
    EXPECT_EQ(GlobalRandom::Range(10, 0), 10);
    // 0.55 of 10 is 5.5, cut down to 5.
    next = 0.55f;
    EXPECT_EQ(GlobalRandom::Range(0, 10), 5);
    // Source values outside 0 to 1 are clamped, and NaN reads as 0.
    next = 1.5f;
    EXPECT_EQ(GlobalRandom::Value(), 1.0f);
    next = -0.5f;
    EXPECT_EQ(GlobalRandom::Value(), 0.0f);
    next = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(GlobalRandom::Value(), 0.0f);

    // A source may draw from the class itself; back on the built-in generator after reset.
    GlobalRandom::SetSource([] {
        GlobalRandom::Seed(1);
        return 0.25f;
    });
    EXPECT_EQ(GlobalRandom::Value(), 0.25f);
    GlobalRandom::ResetSource();
    // The seed set inside the lambda survives the reset, so this is the first value of seed 1. It
    // is stored before Draw reseeds.
    const float afterReset = GlobalRandom::Value();
    EXPECT_EQ(afterReset, Draw(1, 1).front());
}

TEST_F(GlobalRandomTest, SecureBytesAreFreshEachCall) {
    const auto a = GlobalRandom::SecureRandomBytes(32);
    const auto b = GlobalRandom::SecureRandomBytes(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_NE(*a, *b);
    // Zero bytes is a success with an empty result, not a failure.
    const auto none = GlobalRandom::SecureRandomBytes(0);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

}  // namespace
}  // namespace zp
