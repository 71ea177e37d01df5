// One player's counts over a match (visits to the table, balls potted) and the balls-per-visit figure
// the match hands back to the front end as "BPIFrac1000". The match controller keeps one per seat.
#pragma once

#include <map>
#include <string>

#include "simulation/physics/GameAITypes.h"

namespace zp {

class UserStats {
public:
    static constexpr const char* d_BallsPottedKey = "BallsPotted";
    static constexpr const char* d_VisitsToTableKey = "VisitsToTable";

    // No counters until the match starts; the name reads "No Set".
    explicit UserStats(int playerIndex);

    // Stores the name and game type and sets both counters to 0.
    void StartMatch(GameAITypes::EGameTypes eGameType, const std::string& playerName);
    void PlayerStartsGo();
    void ShotBegin() {}
    // Every ball of a real shot counts, the cue ball included.
    void LogBallPotted();
    // Balls per visit over the game's rack size, in thousandths from 0 to 1000; 0 before the match
    // starts or before the first visit.
    int GetBPIFrac1000() const;

    int GetPlayerIndex() const { return m_PlayerIndex; }
    const std::string& GetPlayerName() const { return m_PlayerName; }
    GameAITypes::EGameTypes GetGameType() const { return m_eGameType; }
    // The counter, or 0 when the match has not started.
    int GetCount(const std::string& key) const;

    // The balls-per-visit divisor: 8 for the 8-ball games, 10 for 10-ball, 9 otherwise.
    static int GetBallsPerVisitDivisor(GameAITypes::EGameTypes eGameType);

private:
    void Increment(const char* key);

    std::map<std::string, int> m_MatchStats;
    GameAITypes::EGameTypes m_eGameType = GameAITypes::EGameTypes::eNone;
    int m_PlayerIndex = 0;
    std::string m_PlayerName;
};

}  // namespace zp
