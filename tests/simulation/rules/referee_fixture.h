// Test helpers for the referee: a table of balls by number, and a shot written as a list of events.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "simulation/rules/IRefereeBalls.h"
#include "simulation/rules/Referee.h"

namespace zp::test {

// Stands in for the table and the physics in the referee tests. FakeBalls answers queries from two
// plain containers, the numbers in play and the position of each ball, which a test changes
// directly or through the helpers. A shot is written as a list of Ev values, and Play turns them,
// in order, into calls on the Referee. Play neither racks nor clears, so a new shot needs
// SetupNextShot first, and two Play calls in a row add to the same shot.
class FakeBalls : public IRefereeBalls {
public:
    // Balls 1 to 15 in play, racked on the foot side.
    FakeBalls() {
        for (int n = 1; n <= 15; ++n) {
            m_InPlay.insert(n);
            m_Positions[n] = Vector3(0.0f, 2.7f, 2.0f);
        }
    }

    int NumBallsInNumberRange(int minBallNum, int maxBallNum) const override {
        int count = 0;
        for (int n : m_InPlay) {
            count += (n >= minBallNum && n <= maxBallNum) ? 1 : 0;
        }
        return count;
    }
    std::optional<Vector3> GetBallPositionFromNumber(int ballNum) const override {
        auto it = m_Positions.find(ballNum);
        if (it == m_Positions.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    float GetHeadStringZ() const override { return m_HeadStringZ; }

    // Both ends are included, and a first above last removes nothing. Only m_InPlay changes, so a
    // ball taken off still has a position.
    void TakeOff(int first, int last) {
        for (int n = first; n <= last; ++n) {
            m_InPlay.erase(n);
        }
    }
    // Half a unit past the head string: -2.25 - 0.5 gives z = -2.75, against 2.0 in the rack. An
    // unknown number gains a position but is not put in play.
    void MoveToHeadSide(int ballNum) { m_Positions[ballNum] = Vector3(0.0f, 2.7f, m_HeadStringZ - 0.5f); }

    std::set<int> m_InPlay;
    std::map<int, Vector3> m_Positions;
    float m_HeadStringZ = -2.25f;
};

// One event of a shot, as the physics callbacks and the pot queue report it.
struct Ev {
    enum class EKind { eHit, eKiss, eRail, eCueRail, ePot, eOff, eCueOff, eHandicap };
    EKind kind;
    // The ball number for the kinds that carry one; b is read for eKiss alone. Other kinds leave
    // 0, which Play ignores.
    int a = 0;
    int b = 0;
};

inline Ev Hit(int ballNum) {
    return {Ev::EKind::eHit, ballNum};
}
inline Ev Kiss(int a, int b) {
    return {Ev::EKind::eKiss, a, b};
}
inline Ev Rail() {
    return {Ev::EKind::eRail};
}
inline Ev CueRail() {
    return {Ev::EKind::eCueRail};
}
// A drop into a pocket: reported as a cushion-like contact, then as a pot.
inline Ev Pot(int ballNum) {
    return {Ev::EKind::ePot, ballNum};
}
inline Ev Off() {
    return {Ev::EKind::eOff};
}
inline Ev CueOff() {
    return {Ev::EKind::eCueOff};
}
inline Ev Handicap(int ballNum) {
    return {Ev::EKind::eHandicap, ballNum};
}

inline void Play(Referee& referee, const std::vector<Ev>& events) {
    for (const Ev& ev : events) {
        switch (ev.kind) {
            case Ev::EKind::eHit:
                referee.CueBallHitBall(ev.a);
                break;
            case Ev::EKind::eKiss:
                referee.BallHitBall(ev.a, ev.b);
                break;
            case Ev::EKind::eRail:
                referee.CushionHit(false, Vector3(2.1f, 2.7f, 0.0f));
                break;
            case Ev::EKind::eCueRail:
                referee.CushionHit(true, Vector3(-2.1f, 2.7f, 1.0f));
                break;
            case Ev::EKind::ePot:
                // The contact comes before the pot, so a potted object ball also counts as one
                // ball driven to a rail.
                referee.CushionHit(ev.a == Referee::d_CueBallNum, Vector3(2.2f, 2.6f, 4.4f));
                referee.BallPotted(ev.a);
                break;
            case Ev::EKind::eOff:
                referee.BallOffTable();
                break;
            case Ev::EKind::eCueOff:
                referee.CueBallOffTable();
                break;
            case Ev::EKind::eHandicap:
                referee.CueBallHitBall(ev.a);
                referee.HandicapBallHit();
                break;
        }
    }
}

inline constexpr GameAITypes::EGameTypes d_AllGameTypes[] = {
    GameAITypes::EGameTypes::e8Ball, GameAITypes::EGameTypes::e8Ball_UPA,
    GameAITypes::EGameTypes::e8BallBattle, GameAITypes::EGameTypes::e9Ball, GameAITypes::EGameTypes::e10Ball};

}  // namespace zp::test
