/*
 * Lays out the fifteen ball widgets in a row and switches them on for the balls still in play.
 * InitOnLevelLoad stores the game type and ball container that the layout and TurnOnOffManually
 * read, so it has to run before either is useful. Widgets and x positions are indexed by ball
 * number minus one, while m_Active is indexed by the ball number itself. BallPotted clears a
 * ball's flag and switches its widget off; StartOfFrame sets the flags again but leaves the
 * widgets as they are.
 */
#include "presentation/hud/HudBallsTV.h"

#include "app/root/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "simulation/physics/BallContainer.h"

#include <string>

namespace zp {

HudBallsTV::HudBallsTV() {
    for (int i = 0; i < d_NumBallWidgets; ++i) {
        m_Balls[static_cast<std::size_t>(i)] = HudWidget("TVBall" + std::to_string(i + 1));
    }
    m_Active.fill(true);
}

int HudBallsTV::Bind(Transform* root) {
    float notchXSizeFrac = 0.0f;
    // The null test comes first, so root is safe to dereference inside. The size fraction is only
    // an output the call needs; the row moves in y alone.
    if (root != nullptr && Engine::GetNotchedDetect_NotchOnLeft(notchXSizeFrac)) {
        Vector3 position = root->GetLocalPosition();
        position.y = m_YPosForiPhoneX;
        root->SetLocalPosition(position);
    }
    int bound = 0;
    for (HudWidget& ball : m_Balls) {
        bound += ball.BindByPath(root, ball.GetName()) ? 1 : 0;
    }
    return bound;
}

void HudBallsTV::InitOnLevelLoad(GameAITypes::EGameTypes gameType, const BallContainer* ballContainer,
                                 int ballSetIndex) {
    (void)ballSetIndex;
    m_GameTypeCurrent = gameType;
    m_BallContainer = ballContainer;
    // SetGroupToPlayer branches on the stored game type, so this call has to stay after the
    // assignment.
    SetGroupToPlayer(Referee::EBallGroups::eSpots);
}

void HudBallsTV::SetBallPositions(int firstBallIndex, int numBalls, float xPosLeftBall, float xPosStep,
                                  float scaleFactor) {
    for (int k = 0; k < numBalls; ++k) {
        const float x = xPosLeftBall + static_cast<float>(k) * xPosStep;
        // Stored even when the widget has no bound object, so GetBallXPos works without the scene.
        m_BallXPos[static_cast<std::size_t>(firstBallIndex + k)] = x;
        if (SceneObject* object = m_Balls[static_cast<std::size_t>(firstBallIndex + k)].GetBoundObject()) {
            Transform& transform = object->GetTransform();
            Vector3 position = transform.GetLocalPosition();
            position.x = x;
            transform.SetLocalPosition(position);
            const Vector3 scale = transform.GetLocalScale();
            // The scale is set outright, not multiplied onto the old one, so repeated layouts do
            // not shrink or grow the balls.
            transform.SetLocalScale({0.14f * scaleFactor, 0.14f * scaleFactor, scale.z});
        }
    }
}

void HudBallsTV::SetGroupToPlayer(Referee::EBallGroups eBallGroupLeftSideFor8Ball) {
    // Each 8-ball run spans six steps: -1.38 to -0.30 on the left and 0.30 to 1.38 on the right,
    // with ball 8 (index 7) at the centre. Nine balls at 0.18 and ten at 0.16 both span -0.72 to
    // 0.72. Other game types keep the previous layout and count.
    if (Referee::Is8BallType(m_GameTypeCurrent)) {
        m_NumBalls = 15;
        const bool stripesLeft = eBallGroupLeftSideFor8Ball == Referee::EBallGroups::eStripes;
        SetBallPositions(stripesLeft ? 8 : 0, 7, -1.38f, 0.18f, 1.1f);
        SetBallPositions(stripesLeft ? 0 : 8, 7, 0.3f, 0.18f, 1.1f);
        SetBallPositions(7, 1, 0.0f, 0.18f, 1.1f);
    } else if (m_GameTypeCurrent == GameAITypes::EGameTypes::e9Ball) {
        m_NumBalls = 9;
        SetBallPositions(0, 9, -0.72f, 0.18f, 1.0f);
    } else if (m_GameTypeCurrent == GameAITypes::EGameTypes::e10Ball) {
        m_NumBalls = 10;
        SetBallPositions(0, 10, -0.72f, 0.16f, 0.95f);
    }
}

void HudBallsTV::TurnOnOffManually(bool bOn) {
    m_OnFlag = bOn;
    for (int i = 0; i < d_NumBallWidgets; ++i) {
        HudWidget& ball = m_Balls[static_cast<std::size_t>(i)];
        if (!bOn) {
            ball.TurnOnOffManually(false);
            continue;
        }
        if (i >= m_NumBalls || !m_Active[static_cast<std::size_t>(i + 1)] || m_BallContainer == nullptr) {
            continue;
        }
        const int handle = m_BallContainer->GetBallHandleFromNumber(i + 1);
        // A negative handle means no such ball and must not reach IsBallInPlay.
        if (handle >= 0 && m_BallContainer->IsBallInPlay(handle)) {
            ball.TurnOnOffManually(true);
        }
    }
}

void HudBallsTV::SetVisible(bool visibleFlag, Referee::EBallGroups eBallGroup) {
    // Only showing is held back; a hide request still goes through while the table is open.
    if (visibleFlag && Referee::Is8BallType(m_GameTypeCurrent) &&
        eBallGroup == Referee::EBallGroups::eOpenTable) {
        return;
    }
    for (int i = 0; i < d_NumBallWidgets; ++i) {
        if (m_Active[static_cast<std::size_t>(i + 1)]) {
            m_Balls[static_cast<std::size_t>(i)].SetVisible(visibleFlag);
        }
    }
}

void HudBallsTV::StartOfFrame() {
    m_Active.fill(true);
}

void HudBallsTV::BallPotted(int ballNum) {
    if (ballNum < 1 || ballNum > d_NumBallWidgets) {
        return;
    }
    // This flag keeps a later TurnOnOffManually(true) from bringing the ball back before
    // StartOfFrame.
    m_Active[static_cast<std::size_t>(ballNum)] = false;
    m_Balls[static_cast<std::size_t>(ballNum - 1)].TurnOnOffManually(false);
}

bool HudBallsTV::IsBallActive(int ballNum) const {
    return ballNum >= 1 && ballNum <= d_NumBallWidgets && m_Active[static_cast<std::size_t>(ballNum)];
}

}  // namespace zp
