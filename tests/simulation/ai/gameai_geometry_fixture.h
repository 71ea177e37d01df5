// A static layout on the standard table with a referee, the seats and the computer opponent's
// geometry bound to it: the fixture of the shot geometry and rating tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "simulation/ai/GameAI.h"
#include "simulation/physics/Table.h"
#include "simulation/rules/Referee.h"
#include "simulation/seats/PoolPlayer.h"

namespace zp::test {

inline const Table& GeometryTable() {
    static const Table table(Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f);
    return table;
}

constexpr float d_BallY = 2.71975f;
constexpr int d_Cue = 99;

inline Vector3 OnBed(float x, float z) {
    return {x, d_BallY, z};
}

struct BallAt {
    int number;
    float x;
    float z;
};

// A seat of the given kind; a computer's abilities come from the percentages given.
class Seat {
public:
    Seat(PoolPlayer::EPlayerTypes type, int pottingPercentage, bool networkBot = false, int index = 0)
        : m_Info("Player", index, 5, type, networkBot, false, 1.0f, false,
                 PoolPlayer::PlayerInfo::EBreakingSide::Left,
                 PoolPlayer::AbilityInfo(pottingPercentage, 50, 50, 50)),
          m_Player(nullptr, {}, {}) {
        m_Player.InitOnLevelLoad(m_Info);
    }
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;

    const PoolPlayer& Get() const { return m_Player; }
    operator const PoolPlayer&() const { return m_Player; }

private:
    PoolPlayer::PlayerInfo m_Info;
    PoolPlayer m_Player;
};

class GeometryFixture : public ::testing::Test {
protected:
    GeometryFixture()
        : m_Layout(GeometryTable()),
          m_Human(PoolPlayer::EPlayerTypes::eHuman, 100),
          m_Cpu(PoolPlayer::EPlayerTypes::eCPU, 50) {
        m_Referee.InitOnLevelLoad(&m_Layout, false, true);
        SetGame(GameAI::EGameTypes::e8Ball);
    }

    void SetGame(GameAI::EGameTypes eGameType) {
        m_Referee.StartOfFrame(eGameType);
        m_Referee.PlayerToTheTable(0, false);
        m_AI = std::make_unique<GameAI>(m_Layout, GeometryTable(), m_Referee, eGameType);
    }

    // Adds the balls in order; returns their handles.
    std::vector<int> Place(const std::vector<BallAt>& balls) {
        std::vector<int> handles;
        for (const BallAt& ball : balls) {
            handles.push_back(m_Layout.AddBall(ball.number, ball.x, ball.z));
        }
        return handles;
    }
    int Handle(int number) const { return m_Layout.GetBallHandleFromNumber(number); }
    Vector3 Pos(int number) const { return m_Layout.GetBallPosition(Handle(number)); }

    // The ghost-ball aim point for potting the ball into the pocket, as the next-ball choice uses.
    Vector3 GhostAim(int number, GameAI::EPockets ePocket) const {
        const Vector3 o = Pos(number);
        return GameAI::CalcPotBallAimPoint(o, m_AI->GetPocketAimingPositionBH(ePocket, o));
    }

    GameAI::EAutoAimTypes Rate(int number, GameAI::EPockets ePocket, const PoolPlayer& seat,
                               float& difficulty) {
        return m_AI->CalcShotDifficultyFrac(Handle(d_Cue), Handle(number), GhostAim(number, ePocket), ePocket,
                                            seat, difficulty, m_Infos, false);
    }

    GameAI& AI() { return *m_AI; }

    GameAI::StaticBallLayout m_Layout;
    Referee m_Referee;
    Seat m_Human;
    Seat m_Cpu;
    std::unique_ptr<GameAI> m_AI;
    std::vector<LineCollisionInfo> m_Infos;
};

}  // namespace zp::test
