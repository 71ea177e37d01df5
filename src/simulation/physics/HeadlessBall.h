// A ball without a scene: owns its simulation and records what a scene's ball component would show
// (pose, shadow, touch sphere) as plain values. Used by tests, benchmarks and the command-line
// tools; whoever adds it to a ball container keeps it alive while the container holds it.
#pragma once

#include <optional>
#include <string>

#include "simulation/physics/IBallView.h"

namespace zp {

class HeadlessBall final : public IBallView, private BallPhysics::ITransform {
public:
    explicit HeadlessBall(std::string name);
    HeadlessBall(const HeadlessBall&) = delete;
    HeadlessBall& operator=(const HeadlessBall&) = delete;

    const std::string& GetName() const override { return m_Name; }
    void Init(int ballNumber, const Vector3& ballPosition, const Matrix4x4& rotationMatrix,
              const Table& table, BallPhysics::HitCushionDelegate hitCushionCallback,
              BallPhysics::BallInPocketDelegate ballInPocketCallback,
              BallPhysics::HitPlayingSurfaceDelegate hitPlayingSurfaceCallback) override;
    void SnapToPosition(const Vector3& position, const Matrix4x4& rotationMatrix) override;
    void SnapToPosition(const Vector3& position, const Quaternion& rotation) override;
    void Release() override;

    void TickPhysicsStageCollideWithEnvironment(bool aiTryoutFlag) override;
    void TickGraphics() override;

    void SetBallInPlay(bool inPlayFlag, bool affectGraphicsFlag) override;
    void SetClickable(bool clickableFlag) override { m_Clickable = clickableFlag; }

    BallPhysics* GetBallPhysics() override { return m_BallPhysics ? &*m_BallPhysics : nullptr; }
    const BallPhysics* GetBallPhysics() const override { return m_BallPhysics ? &*m_BallPhysics : nullptr; }
    const void* GetTouchCollider() const override { return nullptr; }

    // What a scene would show: the pose last copied from the simulation, and whether the shadow and
    // the touch sphere are on.
    const Vector3& GetShownPosition() const { return m_ShownPosition; }
    const Quaternion& GetShownRotation() const { return m_ShownRotation; }
    bool IsShadowShown() const { return m_ShadowOn && m_ShadowVisible; }
    bool IsClickable() const { return m_Clickable; }
    // Graphics updates so far (each TickGraphics, including those SetBallInPlay runs).
    int GetGraphicsTickCount() const { return m_GraphicsTickCount; }
    bool IsReleased() const { return m_Released; }

private:
    void SetLocalRotation(const Quaternion& rotation) override { m_ShownRotation = rotation; }
    void SetWorldPosition(const Vector3& position) override { m_ShownPosition = position; }

    std::string m_Name;
    std::optional<BallPhysics> m_BallPhysics;
    bool m_BallInPlayLastTick = false;
    bool m_ShadowOn = false;
    bool m_ShadowVisible = false;
    bool m_Clickable = false;
    bool m_Released = false;
    int m_GraphicsTickCount = 0;
    Vector3 m_ShownPosition;
    Quaternion m_ShownRotation;
};

}  // namespace zp
