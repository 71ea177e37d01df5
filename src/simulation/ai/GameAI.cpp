/*
 * Turns a computer opponent's rank into four abilities and a break strength by table look-up. The
 * rank itself is the row index, and a rank outside a table gets a fallback value instead of an
 * error.
 */
#include "simulation/ai/GameAI.h"

#include <array>
#include <cstdint>

namespace zp {

namespace {

struct AbilityRow {
    int m_Potting;
    int m_Position;
    int m_Safety;
    int m_Snooker;
};

// Ranks 0 to 8; rank 9 and everything else use d_TopRow.
constexpr std::array<AbilityRow, 9> d_AbilityRows = {{
    {6, 7, 8, 8},
    {6, 7, 8, 8},
    {10, 10, 8, 8},
    {20, 20, 15, 10},
    {35, 25, 15, 20},
    {50, 40, 40, 40},
    {70, 60, 40, 40},
    {80, 70, 40, 50},
    {90, 80, 80, 70},
}};
constexpr AbilityRow d_TopRow = {100, 100, 100, 100};

// Ranks 0 to 9; everything else 100.
constexpr std::array<int, 10> d_BreakStrengthPercentages = {75, 75, 80, 82, 84, 86, 88, 90, 95, 100};
constexpr int d_BreakStrengthPercentageOther = 100;

// Compared unsigned, so negative ranks land beyond every table.
std::uint32_t RankIndex(int rank) {
    // The conversion wraps, so -1 becomes 4294967295 and one upper-bound test in the callers also
    // rejects negatives.
    return static_cast<std::uint32_t>(rank);
}

}  // namespace

PoolPlayer::AbilityInfo GameAI::GetCPUOpponentAbilityInfo(int rank_1To9) {
    const std::uint32_t index = RankIndex(rank_1To9);
    // The bound is 9 rows, so rank 9 already takes d_TopRow; rank 3 gives 20, 20, 15 and 10.
    const AbilityRow& row = index < d_AbilityRows.size() ? d_AbilityRows[index] : d_TopRow;
    return PoolPlayer::AbilityInfo(row.m_Potting, row.m_Position, row.m_Safety, row.m_Snooker);
}

int GameAI::GetCPUOpponentBreakStrengthPercentage(int rank_1To9) {
    const std::uint32_t index = RankIndex(rank_1To9);
    return index < d_BreakStrengthPercentages.size() ? d_BreakStrengthPercentages[index]
                                                     : d_BreakStrengthPercentageOther;
}

float GameAI::GetCPUOpponentBreakStrengthFrac(int rank_1To9) {
    // Rank 3 reads 82 and gives about 0.82.
    return static_cast<float>(GetCPUOpponentBreakStrengthPercentage(rank_1To9)) / 100.0f;
}

}  // namespace zp
