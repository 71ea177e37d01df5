// The one table of ball names and numbers: every name with its number and its index, both ways, and
// the names and numbers that are no ball's.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>

#include "simulation/physics/BallNames.h"

namespace zp {
namespace {

struct NamedBall {
    std::string_view name;
    int number;
    std::size_t index;
    bool poolBall;
};

// Names are scene object names and stored in layouts and save points; numbers are stored in records.
constexpr NamedBall d_Table[] = {
    {"CueBall", 99, 0, true},          {"OneBall", 1, 1, true},           {"TwoBall", 2, 2, true},
    {"ThreeBall", 3, 3, true},         {"FourBall", 4, 4, true},          {"FiveBall", 5, 5, true},
    {"SixBall", 6, 6, true},           {"SevenBall", 7, 7, true},         {"EightBall", 8, 8, true},
    {"NineBall", 9, 9, true},          {"TenBall", 10, 10, true},         {"ElevenBall", 11, 11, true},
    {"TwelveBall", 12, 12, true},      {"ThirteenBall", 13, 13, true},    {"FourteenBall", 14, 14, true},
    {"FifteenBall", 15, 15, true},     {"HandicapBall1", 100, 16, false}, {"HandicapBall2", 101, 17, false},
    {"HandicapBall3", 102, 18, false}, {"HandicapBall4", 103, 19, false},
};

TEST(BallNamesTest, NameNumberAndIndexBothWays) {
    ASSERT_EQ(BallNames::d_Balls.size(), std::size(d_Table));
    for (const NamedBall& ball : d_Table) {
        SCOPED_TRACE(std::string(ball.name));
        EXPECT_EQ(BallNames::d_Balls[ball.index].m_Name, ball.name);
        EXPECT_EQ(BallNames::d_Balls[ball.index].m_Number, ball.number);
        EXPECT_EQ(BallNames::NumberFromName(ball.name), ball.number);
        EXPECT_EQ(BallNames::NameFromNumber(ball.number), ball.name);
        EXPECT_EQ(BallNames::IsPoolBallName(ball.name), ball.poolBall);
        const bool objectBall = ball.number >= 1 && ball.number <= 15;
        EXPECT_EQ(BallNames::ObjectBallNumber(ball.name), objectBall ? ball.number : 0);
        if (objectBall) {
            EXPECT_EQ(BallNames::ObjectBallName(ball.number), ball.name);
        }
    }
    EXPECT_EQ(BallNames::d_CueBallName, std::string_view("CueBall"));
    EXPECT_EQ(BallNames::d_CueBallNumber, 99);
}

TEST(BallNamesTest, WhatIsNoBallIsRefused) {
    // Exact and case-sensitive: a near name is no ball, and 0 is no ball's number.
    for (const char* name : {"", "cueball", "CueBall ", "Ball", "SixteenBall", "HandicapBall", "HandicapBall5",
                             "IllegalBallNum", "OneBall\n"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(BallNames::NumberFromName(name), 0);
        EXPECT_EQ(BallNames::ObjectBallNumber(name), 0);
        EXPECT_FALSE(BallNames::IsPoolBallName(name));
    }
    for (const int number : {0, -1, 16, 98, 104, 199}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(BallNames::NameFromNumber(number).empty());
        EXPECT_EQ(BallNames::ObjectBallName(number), nullptr);
    }
    EXPECT_EQ(BallNames::ObjectBallName(99), nullptr) << "the cue ball is no object ball";
}

}  // namespace
}  // namespace zp
