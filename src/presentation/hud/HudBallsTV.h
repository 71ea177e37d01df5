// The head-up display's television-style ball rack: a row of the balls still on the table, shown
// while shots are viewed, with player 0's 8-ball group on the left. Owned and driven by the
// head-up display; bound to the rack's template copy in the game scene
// (data/templates/HudBallsTV.tpl.json), its balls drive the real elements there.
#pragma once

#include "presentation/hud/HudWidget.h"
#include "simulation/physics/GameAITypes.h"
#include "simulation/rules/Referee.h"

#include <array>

namespace zp {

class BallContainer;
class Transform;

class HudBallsTV {
public:
    static constexpr int d_NumBallWidgets = 15;

    // The row's local y on a device with a notch on the left.
    static constexpr float d_YPosForiPhoneX = -0.84f;

    HudBallsTV();

    // Binds the balls to the objects "TVBall1" ... "TVBall15" below root, and moves the row to its
    // notch height on a device with a notch on the left; balls not found stay stand-ins. Returns
    // how many were bound.
    int Bind(Transform* root);
    float m_YPosForiPhoneX = d_YPosForiPhoneX;

    void InitOnLevelLoad(GameAITypes::EGameTypes gameType, const BallContainer* ballContainer,
                         int ballSetIndex);
    // Lays the row out with the given group on the left (8-ball games) or in number order.
    void SetGroupToPlayer(Referee::EBallGroups eBallGroupLeftSideFor8Ball);
    void TurnOnOffManually(bool bOn);
    // Showing an 8-ball rack while the groups are open does nothing.
    void SetVisible(bool visibleFlag, Referee::EBallGroups eBallGroup);
    void StartOfFrame();
    // Numbers above 98 (the cue ball) are ignored.
    void BallPotted(int ballNum);

    bool IsOn() const { return m_OnFlag; }
    bool IsBallActive(int ballNum) const;
    int GetNumBalls() const { return m_NumBalls; }
    const HudWidget& GetBall(int ballNum) const { return m_Balls.at(static_cast<std::size_t>(ballNum - 1)); }
    // The local x of a ball in the row.
    float GetBallXPos(int ballNum) const { return m_BallXPos.at(static_cast<std::size_t>(ballNum - 1)); }

    // Ball k of the run at local x = xPosLeftBall + k x xPosStep, scaled 0.14 x scaleFactor.
    void SetBallPositions(int firstBallIndex, int numBalls, float xPosLeftBall, float xPosStep,
                          float scaleFactor);

private:
    std::array<HudWidget, d_NumBallWidgets> m_Balls;
    std::array<float, d_NumBallWidgets> m_BallXPos{};
    std::array<bool, 16> m_Active{};
    GameAITypes::EGameTypes m_GameTypeCurrent = GameAITypes::EGameTypes::eNone;
    const BallContainer* m_BallContainer = nullptr;
    int m_NumBalls = 0;
    bool m_OnFlag = false;
};

}  // namespace zp
