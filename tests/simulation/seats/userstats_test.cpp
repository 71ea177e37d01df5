// The balls-per-visit figure handed back to the front end.
#include <gtest/gtest.h>

#include "simulation/seats/UserStats.h"

namespace zp {
namespace {

using G = GameAITypes::EGameTypes;

// Checks that potted balls are divided by visits and then by a number set by the game type, and
// that the result is capped at 1 and returned as truncated thousandths. Each case replays a match
// in order: StartMatch, the visits, then the balls. StartMatch opens the counting and also clears
// the counts of the match before.
TEST(UserStatsTest, BPIFrac1000Table) {
    struct Case {
        G game;
        int visits;
        int balls;
        int expected;
    };
    // 20 balls in 2 visits come to 1.25, which the cap holds at 1000. With no visits there is
    // nothing to divide by, and the answer is 0.
    const Case cases[] = {
        {G::e8Ball, 2, 16, 1000},                            // 16 / 2 / 8 = 1
        {G::e8Ball, 2, 20, 1000},                            // clamped
        {G::e9Ball, 2, 3, 166},                              // 0.1666.. truncated
        {G::e10Ball, 4, 3, 75},                              // 3 / 4 / 10
        {G::e8Ball_UPA, 3, 1, 41},                           // 0.041666..
        {G::e8BallBattle, 1, 4, 500},                        // 4 / 1 / 8
        {G::eNone, 1, 3, 333},                               // other types divide by 9
        {G::e9Ball, 5, 0, 0},         {G::e9Ball, 0, 4, 0},  // balls without a visit
    };
    for (const Case& c : cases) {
        UserStats stats(0);
        stats.StartMatch(c.game, "Player");
        for (int i = 0; i < c.visits; ++i) {
            stats.PlayerStartsGo();
            stats.ShotBegin();
        }
        // All balls are logged after the last visit, so the figure rests on the totals alone.
        for (int i = 0; i < c.balls; ++i) {
            stats.LogBallPotted();
        }
        EXPECT_EQ(stats.GetBPIFrac1000(), c.expected)
            << static_cast<int>(c.game) << ": " << c.balls << " in " << c.visits;
    }
}

TEST(UserStatsTest, NothingCountsBeforeTheMatchStarts) {
    UserStats stats(1);
    EXPECT_EQ(stats.GetPlayerName(), "No Set");
    EXPECT_EQ(stats.GetPlayerIndex(), 1);
    stats.PlayerStartsGo();
    stats.LogBallPotted();
    EXPECT_EQ(stats.GetBPIFrac1000(), 0);
    EXPECT_EQ(stats.GetCount(UserStats::d_VisitsToTableKey), 0);

    stats.StartMatch(G::e8Ball, "Ann");
    EXPECT_EQ(stats.GetPlayerName(), "Ann");
    stats.PlayerStartsGo();
    stats.LogBallPotted();
    stats.LogBallPotted();
    // 2 balls in 1 visit, divided by 8, make 0.25. Had the calls before StartMatch counted, 3
    // balls in 2 visits would give 187.
    EXPECT_EQ(stats.GetBPIFrac1000(), 250);
    // A new match starts the counts again.
    stats.StartMatch(G::e9Ball, "Ann");
    EXPECT_EQ(stats.GetCount(UserStats::d_BallsPottedKey), 0);
    EXPECT_EQ(stats.GetBPIFrac1000(), 0);
}

}  // namespace
}  // namespace zp
