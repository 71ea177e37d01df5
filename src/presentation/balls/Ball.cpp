/*
 * Joins a ball's simulation to what the scene draws for it. Init creates the simulation and
 * borrows a shadow from a pool. The physics stages advance the simulation, and TickGraphics then
 * copies its pose to the transform through the private ITransform overrides, after which the
 * shadow follows that transform. Going in or out of play is recorded as a flag and reaches the
 * shadow and touch sphere at the next graphics tick. Release hands the shadow back, and a later
 * Init can borrow another.
 */
#include "presentation/balls/Ball.h"

#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SphereCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "presentation/balls/BallShadow.h"

#include <utility>

namespace zp {

// Only the cubemap name is carried over. The shadow pool is not, so a copy uses the scene's pool
// unless SetShadowPool is called on it, and it looks up the touch sphere on its own object.
Ball::Ball(const Ball& other) : CloneableComponent<Ball>(other), IBallView(), BallPhysics::ITransform() {
    m_CubemapName = other.m_CubemapName;
}

void Ball::SetShadowPool(ObjectPool* pool) {
    m_ShadowPool = pool;
}

void Ball::Init(int ballNumber, const Vector3& ballPosition, const Matrix4x4& rotationMatrix,
                const Table& table, BallPhysics::HitCushionDelegate hitCushionCallback,
                BallPhysics::BallInPocketDelegate ballInPocketCallback,
                BallPhysics::HitPlayingSurfaceDelegate hitPlayingSurfaceCallback) {
    m_BallNumber = ballNumber;
    // Replaces the simulation of an earlier Init, along with its state and callbacks.
    ballPhysics.emplace(ballPosition, table, GetName(), std::move(hitCushionCallback),
                        std::move(ballInPocketCallback), std::move(hitPlayingSurfaceCallback));
    FindTouchCollider();
    // A negative handle means no shadow is held, so a repeated Init without Release does not take
    // a second one from the pool.
    if (m_BallShadowHandle < 0) {
        TakeShadow(table);
    }
    // Needs both steps above: SnapTo does nothing without a simulation, and it also places the
    // shadow.
    SnapToPosition(ballPosition, rotationMatrix);
    m_BallInPlay = false;
}

void Ball::TakeShadow(const Table& table) {
    ObjectPool* pool = m_ShadowPool.Get();
    if (pool == nullptr) {
        pool = Engine::GetObjectPoolScene();
    }
    if (pool == nullptr) {
        Log::Warning("Ball " + GetName() + ": no scene object pool, so no shadow");
        return;
    }
    SceneObject* parent = GetSceneObject().GetParent();
    const int handle = pool->GetFromPool(
        BallShadow::d_TemplateName, parent != nullptr ? &parent->GetTransform() : nullptr, true, true, false);
    SceneObject* shadowObject = handle >= 0 ? pool->GetSceneObject(handle) : nullptr;
    BallShadow* shadow = shadowObject != nullptr ? shadowObject->GetComponent<BallShadow>() : nullptr;
    if (shadow == nullptr) {
        // An object without the shadow component goes straight back, so it is not held for
        // nothing. The handle member stays at -1, and the next Init tries again.
        Log::Warning("Ball " + GetName() + ": the pool has no \"PreBallShadow\" to give");
        if (handle >= 0) {
            pool->ReleaseBackToPool(handle);
        }
        return;
    }
    shadow->Init(table, GetTransform());
    // Off until the ball comes into play.
    shadow->TurnOnOffManually(false);
    m_BallShadowHandle = handle;
    m_BallShadow = shadow;
    // Release must return the shadow to the pool that gave it, which may be the fallback or differ
    // from one set later.
    m_ShadowPoolUsed = pool;
}

// The order matters: the shadow reads the ball's transform, not the simulation, so the pose has to
// be applied before the shadow ticks.
template <class Rotation>
void Ball::SnapTo(const Vector3& position, const Rotation& rotation) {
    if (!ballPhysics) {
        return;
    }
    ballPhysics->SnapToPosition(position, rotation, true);
    ballPhysics->ApplyToTransform(*this);
    if (BallShadow* shadow = GetShadow()) {
        shadow->Tick();
    }
}

void Ball::SnapToPosition(const Vector3& position, const Matrix4x4& rotationMatrix) {
    SnapTo(position, rotationMatrix);
}

void Ball::SnapToPosition(const Vector3& position, const Quaternion& rotation) {
    SnapTo(position, rotation);
}

void Ball::Release() {
    SetEnabled(false);
    if (BallShadow* shadow = GetShadow()) {
        shadow->TurnOnOffManually(false);
        // The shadow has no fade-out, so it is fully off now: it goes back at once rather than at
        // the pool's next step, when the ball set it sits under may already be gone.
        if (ObjectPool* pool = m_ShadowPoolUsed.Get()) {
            pool->ReleaseBackToPool(m_BallShadowHandle);
        }
    }
    // Cleared only after the handle has been given back. A second Release then finds no shadow and
    // cannot return it twice.
    m_BallShadow.Reset();
    m_ShadowPoolUsed.Reset();
    m_BallShadowHandle = -1;
    if (ballPhysics) {
        ballPhysics->Release();
    }
}

void Ball::TickPhysicsStageMove() {
    if (ballPhysics) {
        ballPhysics->TickStageMove();
    }
}

void Ball::TickPhysicsStageCollideWithEnvironment(bool aiTryoutFlag) {
    if (!ballPhysics) {
        return;
    }
    ballPhysics->TickStageCollideWithEnvironment(aiTryoutFlag);
    // A tryout still runs the collision stage on this simulation but leaves the drawn shadow's
    // visibility alone.
    if (!aiTryoutFlag) {
        UpdateShadowVisibility();
    }
}

void Ball::UpdateShadowVisibility() {
    if (BallShadow* shadow = GetShadow()) {
        shadow->SetVisible(ballPhysics && !ballPhysics->IsBallOverOrInPocketOrInactive());
    }
}

void Ball::TickGraphics() {
    if (ballPhysics) {
        ballPhysics->ApplyToTransform(*this);
    }
    BallShadow* shadow = GetShadow();
    // Acts only when the in-play flag changes, so a separate SetClickable or TurnOnOffManually
    // call is not overridden on every tick.
    if (m_BallInPlay != m_BallInPlayLastTick) {
        m_BallInPlayLastTick = m_BallInPlay;
        if (shadow != nullptr) {
            shadow->TurnOnOffManually(m_BallInPlay);
        }
        SetClickable(m_BallInPlay);
    }
    if (shadow != nullptr) {
        shadow->Tick();
    }
}

void Ball::SetBallInPlay(bool inPlayFlag, bool affectGraphicsFlag) {
    m_BallInPlay = inPlayFlag;
    if (ballPhysics) {
        ballPhysics->SetActive(inPlayFlag);
    }
    // Without this, the simulation changes at once while the shadow and touch sphere wait for the
    // next TickGraphics.
    if (affectGraphicsFlag) {
        TickGraphics();
        UpdateShadowVisibility();
    }
}

void Ball::SetClickable(bool clickableFlag) {
    if (SphereCollider* collider = FindTouchCollider()) {
        collider->SetEnabled(clickableFlag);
    }
}

void Ball::TurnOnOffManually(bool onOff) {
    if (BallShadow* shadow = GetShadow()) {
        shadow->TurnOnOffManually(onOff);
    }
    if (MeshRenderer* renderer = GetRenderer()) {
        renderer->SetEnabled(onOff);
    }
    SetClickable(onOff);
    SetEnabled(onOff);
}

void Ball::SetCubemap(const std::string& cubemapName) {
    m_CubemapName = cubemapName;
    if (MeshRenderer* renderer = GetRenderer(); renderer != nullptr && !renderer->GetSharedMaterials().empty()) {
        // This is the shared material, so other renderers using it show the new map too.
        renderer->GetSharedMaterials().front()->m_Textures[Ball::d_CubeTextureName] = cubemapName;
    }
}

// Reads the stored handle without searching, so it relies on Init or SetClickable having found the
// sphere.
const void* Ball::GetTouchCollider() const {
    return m_TouchCollider.Get();
}

Vector3 Ball::GetPosition() const {
    return ballPhysics ? ballPhysics->vPos : Vector3::Zero();
}

Matrix4x4 Ball::GetRotationMatrix() const {
    return ballPhysics ? ballPhysics->GetRotationMatrix() : Matrix4x4::Identity();
}

bool Ball::IsRendererOn() const {
    const MeshRenderer* renderer = GetRenderer();
    return renderer != nullptr && renderer->IsEnabled();
}

bool Ball::IsTouchSphereOn() const {
    const SphereCollider* collider = m_TouchCollider.Get();
    return collider != nullptr && collider->IsEnabled();
}

BallShadow* Ball::GetShadow() const {
    return m_BallShadow.Get();
}

// Rotation is set in local space but position in world space, so a turned parent would alter the
// drawn rotation and not the place.
void Ball::SetLocalRotation(const Quaternion& rotation) {
    GetTransform().SetLocalRotation(rotation);
}

void Ball::SetWorldPosition(const Vector3& position) {
    GetTransform().SetPosition(position);
}

MeshRenderer* Ball::GetRenderer() const {
    return GetComponent<MeshRenderer>();
}

SphereCollider* Ball::FindTouchCollider() {
    if (!m_TouchCollider) {
        m_TouchCollider = GetComponent<SphereCollider>();
    }
    return m_TouchCollider.Get();
}

}  // namespace zp
