// The computer opponent's strength by rank: ability percentages and break strength.
#include "simulation/ai/GameAI.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

// One rank with the results expected for it. The break strength is held in both forms the game
// asks for, so 84 and 0.84 in a row must agree.
struct RankRow {
    int m_Rank;
    // The four numbers are potting, position, safety and snooker percentages, in that order.
    PoolPlayer::AbilityInfo m_Abilities;
    int m_BreakPercentage;
    float m_BreakFrac;
};

class CpuOpponentTableTest : public ::testing::TestWithParam<RankRow> {};

TEST_P(CpuOpponentTableTest, RankGivesAbilitiesAndBreakStrength) {
    const RankRow& row = GetParam();
    const PoolPlayer::AbilityInfo abilities = GameAI::GetCPUOpponentAbilityInfo(row.m_Rank);
    EXPECT_EQ(abilities.GetPottingPercentage(), row.m_Abilities.GetPottingPercentage());
    EXPECT_EQ(abilities.GetPositionPercentage(), row.m_Abilities.GetPositionPercentage());
    EXPECT_EQ(abilities.GetSafetyPercentage(), row.m_Abilities.GetSafetyPercentage());
    EXPECT_EQ(abilities.GetSnookerPercentage(), row.m_Abilities.GetSnookerPercentage());
    EXPECT_EQ(GameAI::GetCPUOpponentBreakStrengthPercentage(row.m_Rank), row.m_BreakPercentage);
    // Compared exactly, without a tolerance, so a fraction that is computed in a way that rounds
    // differently from the literal fails here.
    EXPECT_EQ(GameAI::GetCPUOpponentBreakStrengthFrac(row.m_Rank), row.m_BreakFrac);
}

// Ranks below 0 and above 9 fall into the strongest row (the rank is compared unsigned).
INSTANTIATE_TEST_SUITE_P(
    Ranks, CpuOpponentTableTest,
    ::testing::Values(RankRow{-1, {100, 100, 100, 100}, 100, 1.0f}, RankRow{0, {6, 7, 8, 8}, 75, 0.75f},
                      RankRow{1, {6, 7, 8, 8}, 75, 0.75f}, RankRow{2, {10, 10, 8, 8}, 80, 0.8f},
                      RankRow{3, {20, 20, 15, 10}, 82, 0.82f}, RankRow{4, {35, 25, 15, 20}, 84, 0.84f},
                      RankRow{5, {50, 40, 40, 40}, 86, 0.86f}, RankRow{6, {70, 60, 40, 40}, 88, 0.88f},
                      RankRow{7, {80, 70, 40, 50}, 90, 0.9f}, RankRow{8, {90, 80, 80, 70}, 95, 0.95f},
                      RankRow{9, {100, 100, 100, 100}, 100, 1.0f},
                      RankRow{10, {100, 100, 100, 100}, 100, 1.0f},
                      RankRow{-2147483647 - 1, {100, 100, 100, 100}, 100, 1.0f}),
    [](const ::testing::TestParamInfo<RankRow>& info) {
        // gtest allows no minus sign in a test name, and names must be unique. Negative ranks are
        // therefore named by their place in the list: -1 becomes "Minus0" and the smallest int
        // "Minus12". This also avoids negating the smallest int, which would overflow.
        const int rank = info.param.m_Rank;
        return rank < 0 ? "Minus" + std::to_string(info.index) : "Rank" + std::to_string(rank);
    });

// Follows rank 4 from the tables into a player record. The abilities go in as percentages (35, 25,
// 15, 20) and come out as fractions, while the break strength is already a fraction when passed
// and must come back unchanged as 0.84.
TEST(CpuOpponentTableTest, TablesFeedTheSeatRecordAsFractions) {
    const PoolPlayer::PlayerInfo info(
        "Cpu", 1, 4, PoolPlayer::EPlayerTypes::eCPU, false, false, GameAI::GetCPUOpponentBreakStrengthFrac(4),
        false, PoolPlayer::PlayerInfo::EBreakingSide::Left, GameAI::GetCPUOpponentAbilityInfo(4));
    EXPECT_EQ(info.GetPlayerAbilityPottingFrac(), 0.35f);
    EXPECT_EQ(info.GetPlayerAbilityPositionalFrac(), 0.25f);
    EXPECT_EQ(info.GetPlayerAbilitySafetyFrac(), 0.15f);
    EXPECT_EQ(info.GetPlayerAbilitySnookersFrac(), 0.2f);
    EXPECT_EQ(info.GetBreakStrengthFrac(), 0.84f);
}

}  // namespace
}  // namespace zp
