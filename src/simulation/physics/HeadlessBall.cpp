/*
 * Runs one ball's simulation and mirrors its pose and in-play state into plain fields.
 * ApplyToTransform writes the pose back through this object's own transform setters, so the shown
 * pose changes on a snap or graphics tick, not in the physics stage. Before Init there is no
 * simulation, and the calls that need one skip that part.
 */
#include "simulation/physics/HeadlessBall.h"

#include <utility>

namespace zp {

HeadlessBall::HeadlessBall(std::string name)
    : m_Name(std::move(name)), m_ShownRotation(Quaternion::Identity()) {}

void HeadlessBall::Init(int ballNumber, const Vector3& ballPosition, const Matrix4x4& rotationMatrix,
                        const Table& table, BallPhysics::HitCushionDelegate hitCushionCallback,
                        BallPhysics::BallInPocketDelegate ballInPocketCallback,
                        BallPhysics::HitPlayingSurfaceDelegate hitPlayingSurfaceCallback) {
    m_BallNumber = ballNumber;
    m_BallPhysics.emplace(ballPosition, table, m_Name, std::move(hitCushionCallback),
                          std::move(ballInPocketCallback), std::move(hitPlayingSurfaceCallback));
    m_Released = false;
    // Must follow the emplace, since a snap without a simulation returns at once.
    SnapToPosition(ballPosition, rotationMatrix);
    // The last-tick flag stays, so a ball that was in play loses its shadow at the next
    // TickGraphics.
    m_BallInPlay = false;
}

void HeadlessBall::SnapToPosition(const Vector3& position, const Matrix4x4& rotationMatrix) {
    if (!m_BallPhysics) {
        return;
    }
    m_BallPhysics->SnapToPosition(position, rotationMatrix, true);
    m_BallPhysics->ApplyToTransform(*this);
}

void HeadlessBall::SnapToPosition(const Vector3& position, const Quaternion& rotation) {
    if (!m_BallPhysics) {
        return;
    }
    m_BallPhysics->SnapToPosition(position, rotation, true);
    m_BallPhysics->ApplyToTransform(*this);
}

void HeadlessBall::Release() {
    m_ShadowOn = false;
    m_Clickable = false;
    m_Released = true;
    if (m_BallPhysics) {
        m_BallPhysics->Release();
    }
}

void HeadlessBall::TickPhysicsStageCollideWithEnvironment(bool aiTryoutFlag) {
    if (!m_BallPhysics) {
        return;
    }
    m_BallPhysics->TickStageCollideWithEnvironment(aiTryoutFlag);
    if (!aiTryoutFlag) {
        m_ShadowVisible = !m_BallPhysics->IsBallOverOrInPocketOrInactive();
    }
}

void HeadlessBall::TickGraphics() {
    ++m_GraphicsTickCount;
    if (m_BallPhysics) {
        m_BallPhysics->ApplyToTransform(*this);
    }
    // Acting only on a change lets a value from SetClickable stand until the in-play flag next
    // flips.
    if (m_BallInPlay != m_BallInPlayLastTick) {
        m_BallInPlayLastTick = m_BallInPlay;
        m_ShadowOn = m_BallInPlay;
        m_Clickable = m_BallInPlay;
    }
}

void HeadlessBall::SetBallInPlay(bool inPlayFlag, bool affectGraphicsFlag) {
    m_BallInPlay = inPlayFlag;
    if (m_BallPhysics) {
        m_BallPhysics->SetActive(inPlayFlag);
    }
    if (affectGraphicsFlag) {
        TickGraphics();
        // Computed after SetActive, so the answer reflects the new active state.
        m_ShadowVisible = m_BallPhysics && !m_BallPhysics->IsBallOverOrInPocketOrInactive();
    }
}

}  // namespace zp
