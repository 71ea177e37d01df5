// The names and numbers of the balls, written once for every layer that names a ball: the cue ball
// "CueBall" (number 99), the object balls "OneBall" .. "FifteenBall" (1 to 15) and the handicap
// markers "HandicapBall1" .. "HandicapBall4" (100 to 103). A ball's name is its scene object's name,
// and layouts and save points store it. Constant tables only; nothing to own.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zp {

class BallNames {
public:
    struct Entry {
        const char* m_Name;
        int m_Number;
    };

    static constexpr int d_CueBallNumber = 99;
    static constexpr const char* d_CueBallName = "CueBall";
    static constexpr int d_NumObjectBalls = 15;
    // The cue ball and the object balls: the balls of a ball set and of a layout.
    static constexpr int d_NumPoolBalls = d_NumObjectBalls + 1;
    static constexpr const char* d_HandicapBallNamePrefix = "HandicapBall";

    // By index: the cue ball first, then the object balls by number (index n is ball n), then the
    // handicap markers.
    static constexpr std::array<Entry, 20> d_Balls = {{
        {"CueBall", 99},        {"OneBall", 1},         {"TwoBall", 2},         {"ThreeBall", 3},
        {"FourBall", 4},        {"FiveBall", 5},        {"SixBall", 6},         {"SevenBall", 7},
        {"EightBall", 8},       {"NineBall", 9},        {"TenBall", 10},        {"ElevenBall", 11},
        {"TwelveBall", 12},     {"ThirteenBall", 13},   {"FourteenBall", 14},   {"FifteenBall", 15},
        {"HandicapBall1", 100}, {"HandicapBall2", 101}, {"HandicapBall3", 102}, {"HandicapBall4", 103},
    }};

    // The name of object ball 1 to 15; null for any other number.
    static constexpr const char* ObjectBallName(int number) {
        return number >= 1 && number <= d_NumObjectBalls ? d_Balls[static_cast<std::size_t>(number)].m_Name
                                                         : nullptr;
    }

    // The number of any name above; 0, which no ball has, for every other name.
    static constexpr int NumberFromName(std::string_view name) {
        for (const Entry& ball : d_Balls) {
            if (name == ball.m_Name) {
                return ball.m_Number;
            }
        }
        return 0;
    }

    // 1 to 15 for an object ball's name; 0 for the cue ball, a marker and every other name.
    static constexpr int ObjectBallNumber(std::string_view name) {
        const int number = NumberFromName(name);
        return number <= d_NumObjectBalls ? number : 0;
    }

    // The name of any number above; empty for every other number.
    static constexpr std::string_view NameFromNumber(int number) {
        for (const Entry& ball : d_Balls) {
            if (number == ball.m_Number) {
                return ball.m_Name;
            }
        }
        return {};
    }

    // The cue ball or an object ball: what a ball set holds and a layout may place (no marker).
    static constexpr bool IsPoolBallName(std::string_view name) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(d_NumPoolBalls); ++i) {
            if (name == d_Balls[i].m_Name) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace zp
