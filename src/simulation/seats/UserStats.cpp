/*
 * Keeps a map of named counters and turns two of them into a clamped ratio. StartMatch creates
 * both entries at 0, the event methods raise them through Increment, and GetBPIFrac1000 reads them
 * with the game type that StartMatch stored. Until StartMatch has run the map is empty, so events
 * are dropped and reads give 0.
 */
#include "simulation/seats/UserStats.h"

#include <limits>

namespace zp {

UserStats::UserStats(int playerIndex) : m_PlayerIndex(playerIndex), m_PlayerName("No Set") {}

void UserStats::StartMatch(GameAITypes::EGameTypes eGameType, const std::string& playerName) {
    m_PlayerName = playerName;
    m_eGameType = eGameType;
    m_MatchStats[d_BallsPottedKey] = 0;
    m_MatchStats[d_VisitsToTableKey] = 0;
}

void UserStats::PlayerStartsGo() {
    Increment(d_VisitsToTableKey);
}

void UserStats::LogBallPotted() {
    Increment(d_BallsPottedKey);
}

// Counting only starts with the match: before it there is no counter to add to.
void UserStats::Increment(const char* key) {
    auto it = m_MatchStats.find(key);
    // A counter at the int maximum stays there, since signed overflow is undefined.
    if (it != m_MatchStats.end() && it->second < std::numeric_limits<int>::max()) {
        ++it->second;
    }
}

int UserStats::GetCount(const std::string& key) const {
    auto it = m_MatchStats.find(key);
    return it == m_MatchStats.end() ? 0 : it->second;
}

int UserStats::GetBPIFrac1000() const {
    auto balls = m_MatchStats.find(d_BallsPottedKey);
    auto visits = m_MatchStats.find(d_VisitsToTableKey);
    if (balls == m_MatchStats.end() || visits == m_MatchStats.end()) {
        return 0;
    }
    if (visits->second <= 0) {
        return 0;
    }
    // The casts keep the fraction: 12 balls in 3 visits of an 8-ball game give 12 / 3 / 8 = 0.5,
    // returned as 500.
    float frac = static_cast<float>(balls->second) / static_cast<float>(visits->second) /
                 static_cast<float>(GetBallsPerVisitDivisor(m_eGameType));
    // The ratio can pass 1: 10 balls in one visit of an 8-ball game give 1.25, which is cut to 1
    // and returned as 1000.
    if (frac < 0.0f) {
        frac = 0.0f;
    } else if (frac > 1.0f) {
        frac = 1.0f;
    }
    return static_cast<int>(frac * 1000.0f);
}

int UserStats::GetBallsPerVisitDivisor(GameAITypes::EGameTypes eGameType) {
    switch (eGameType) {
        case GameAITypes::EGameTypes::e8Ball:
        case GameAITypes::EGameTypes::e8Ball_UPA:
        case GameAITypes::EGameTypes::e8BallBattle:
            return 8;
        case GameAITypes::EGameTypes::e10Ball:
            return 10;
        default:
            return 9;
    }
}

}  // namespace zp
