// The view of one pool ball in the game scene: its mesh, its touch sphere and its pooled shadow,
// tied to the ball's simulation (BallPhysics), which it creates and owns. A component on the ball's
// object ("CueBall", "OneBall" ...), owned by the ball set's object; the ball container holds it
// as the ball's IBallView while the match runs.
#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/IBallView.h"

#include <optional>
#include <string>

namespace zp {

class BallShadow;
class MeshRenderer;
class ObjectPool;
class SphereCollider;
class Transform;

class Ball : public CloneableComponent<Ball>, public IBallView, private BallPhysics::ITransform {
public:
    // The material's reflection map property.
    static constexpr const char* d_CubeTextureName = "_Cube";

    Ball() = default;
    // A copy is a fresh ball: no simulation, no shadow, out of play.
    Ball(const Ball& other);

    const std::string& GetName() const override { return Component::GetName(); }

    // Where Init takes the shadow from; without one, the scene's pool (Engine::GetObjectPoolScene).
    void SetShadowPool(ObjectPool* pool);

    void Init(int ballNumber, const Vector3& ballPosition, const Matrix4x4& rotationMatrix,
              const Table& table, BallPhysics::HitCushionDelegate hitCushionCallback,
              BallPhysics::BallInPocketDelegate ballInPocketCallback,
              BallPhysics::HitPlayingSurfaceDelegate hitPlayingSurfaceCallback) override;
    void SnapToPosition(const Vector3& position, const Matrix4x4& rotationMatrix) override;
    void SnapToPosition(const Vector3& position, const Quaternion& rotation) override;
    void Release() override;
    void TickPhysicsStageMove();
    void TickPhysicsStageCollideWithEnvironment(bool aiTryoutFlag) override;
    void TickGraphics() override;
    void SetBallInPlay(bool inPlayFlag, bool affectGraphicsFlag) override;
    void SetClickable(bool clickableFlag) override;
    // Shadow (when there is one), renderer, touch sphere and the component on or off together.
    void TurnOnOffManually(bool onOff);
    // The reflection map the ball's material shows ("_Cube").
    void SetCubemap(const std::string& cubemapName);

    BallPhysics* GetBallPhysics() override { return ballPhysics ? &*ballPhysics : nullptr; }
    const BallPhysics* GetBallPhysics() const override { return ballPhysics ? &*ballPhysics : nullptr; }
    const void* GetTouchCollider() const override;

    // The simulation's pose, not the drawn one; zero and identity before Init.
    Vector3 GetPosition() const;
    Matrix4x4 GetRotationMatrix() const;

    // What the scene shows, for tests and tools.
    bool IsRendererOn() const;
    bool IsTouchSphereOn() const;
    BallShadow* GetShadow() const;
    int GetShadowHandle() const { return m_BallShadowHandle; }
    const std::string& GetCubemapName() const { return m_CubemapName; }

    // The ball's simulation, created by Init. (Whether it is in play and its number are the
    // IBallView's fields, read by the ball container: IsBallInPlay, GetBallNumber.)
    std::optional<BallPhysics> ballPhysics;
    Handle<SphereCollider> m_TouchCollider;

private:
    void SetLocalRotation(const Quaternion& rotation) override;
    void SetWorldPosition(const Vector3& position) override;
    MeshRenderer* GetRenderer() const;
    SphereCollider* FindTouchCollider();
    // Both SnapToPosition forms: at rest and asleep, the pose and the shadow shown at once.
    template <class Rotation>
    void SnapTo(const Vector3& position, const Rotation& rotation);
    void TakeShadow(const Table& table);
    void UpdateShadowVisibility();

    Handle<ObjectPool> m_ShadowPool;
    Handle<ObjectPool> m_ShadowPoolUsed;
    int m_BallShadowHandle = -1;
    Handle<BallShadow> m_BallShadow;
    bool m_BallInPlayLastTick = false;
    std::string m_CubemapName;
};

}  // namespace zp
