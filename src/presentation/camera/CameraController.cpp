/*
 * Places the match camera and hands the picture over to the animation camera for intro, pocket and
 * victory shots. Two values steer it: the state decides which work Tick does, and SetState
 * switches the cameras to suit it, while the shot type records the view last chosen. The shot
 * setters work out a position, rotation and field of view and pass them to TriggerMorph, which
 * applies them at once or starts a move that Tick carries on. InitOnLevelLoad has to succeed
 * first, since it supplies the stadium and works out the television pose.
 */
#include "presentation/camera/CameraController.h"

#include "app/root/Engine.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "presentation/camera/CameraMaxAnimationController.h"
#include "presentation/venue/Stadium.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/Table.h"

#include <cmath>

namespace zp {
namespace {

constexpr float d_RadToDeg = 57.29578f;

// The television pose: 31.04 degrees down from behind the head cushion.
constexpr float d_LongShotPitchRadians = 0.5417502f;
constexpr float d_LongShotZ = -10.01f;
// With the notch on the left the camera sits lower and uses a slightly wider field of view; pitch
// and z are the same for both.
constexpr float d_LongShotYNotched = 7.03f;
constexpr float d_LongShotFovNotched = 33.0f;
constexpr float d_LongShotY = 7.457f;
constexpr float d_LongShotFov = 32.0f;
// The spectator start pose: 21.1 degrees down.
constexpr Vector3 d_SpectatorStartPos{0.0f, 5.32f, -7.27f};
constexpr float d_SpectatorPitchRadians = 0.36826447f;
constexpr float d_SpectatorFov = 44.1f;

// Spherical interpolation of two positions: the direction on the sphere, the length linearly.
Vector3 SlerpPosition(const Vector3& from, const Vector3& to, float t) {
    const float fromLength = from.Magnitude();
    const float toLength = to.Magnitude();
    const Vector3 fromUnit = from.Normalized();
    const Vector3 toUnit = to.Normalized();
    const float length = fromLength + (toLength - fromLength) * t;
    // A position at the origin has no direction to turn from, so the move falls back to a straight
    // line.
    if (fromUnit == Vector3::Zero() || toUnit == Vector3::Zero()) {
        return Vector3::Lerp(from, to, t);
    }
    // Rounding can push the dot product of two unit vectors just past 1, for which acos gives NaN.
    const float cosAngle = Mathf::Clamp(Vector3::Dot(fromUnit, toUnit), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    // For nearly equal directions the sine below approaches zero and would spoil the division; a
    // straight line is indistinguishable there.
    if (angle < 1e-5f) {
        return Vector3::Lerp(from, to, t);
    }
    const float sinAngle = std::sin(angle);
    const Vector3 direction =
        fromUnit * (std::sin((1.0f - t) * angle) / sinAngle) + toUnit * (std::sin(t * angle) / sinAngle);
    return direction.Normalized() * length;
}

Quaternion PitchDown(float radians) {
    return Quaternion::Euler(radians * d_RadToDeg, 0.0f, 0.0f);
}

}  // namespace

CameraController::CameraController() {
    // A plan view looking straight down on the table, its length across the screen; the venue's
    // scene data may set another.
    m_CameraInfoPlanView = {"PlanView", Vector3(0.0f, 12.5f, 0.0f), Vector3(90.0f, 90.0f, 0.0f), 32.0f};
    m_CameraInfoPlanViewCurrent = m_CameraInfoPlanView;
    m_SpectatorShotPos = d_SpectatorStartPos;
    m_SpectatorShotRot = PitchDown(d_SpectatorPitchRadians);
    m_SpectatorShotFov = d_SpectatorFov;
    // The saved pose starts equal to the start pose, so returning to the spectator view before one
    // has been saved still has a pose to go to.
    m_SpectatorShotPosOld = m_SpectatorShotPos;
    m_SpectatorShotRotOld = m_SpectatorShotRot;
    m_SpectatorShotFovOld = m_SpectatorShotFov;
}

// Carries over the enabled flag and the plan view setting and nothing else. State, shot type,
// stadium and any running move begin as in a new controller, so a copy needs its own
// InitOnLevelLoad.
CameraController::CameraController(const CameraController& other) : CameraController() {
    SetEnabled(other.IsEnabled());
    m_CameraInfoPlanView = other.m_CameraInfoPlanView;
    m_CameraInfoPlanViewCurrent = m_CameraInfoPlanView;
}

// The camera stays dark until SetState enters one of the two playing states.
void CameraController::Awake() {
    if (Camera* camera = GetCamera()) {
        camera->SetEnabled(false);
    }
}

void CameraController::SetAnimationController(CameraMaxAnimationController* animationController) {
    m_AnimationController = animationController;
}

// A controller set on this object wins over the engine's shared one. It is looked up at each use
// and can be null, so callers test the result.
CameraMaxAnimationController* CameraController::GetAnimation() const {
    if (CameraMaxAnimationController* own = m_AnimationController.Get()) {
        return own;
    }
    return Engine::ms_CameraMaxAnimationController;
}

// Tries the remembered component, then one already on the scene object, and adds a new one last,
// so calling this can change the scene object.
Camera* CameraController::GetCamera() {
    if (!m_CameraThis) {
        m_CameraThis = GetComponent<Camera>();
    }
    if (!m_CameraThis) {
        m_CameraThis = GetSceneObject().AddComponent<Camera>();
    }
    return m_CameraThis.Get();
}

// Looks at the remembered component without searching or creating, so it is false until GetCamera
// has been called.
bool CameraController::IsOwnCameraOn() const {
    const Camera* camera = m_CameraThis.Get();
    return camera != nullptr && camera->IsEnabled();
}

const Table* CameraController::GetTable() const {
    const Stadium* stadium = m_Stadium.Get();
    return stadium != nullptr ? stadium->GetTable() : nullptr;
}

bool CameraController::InitOnLevelLoad(Stadium* stadium, BallContainer* ballContainer, GameAI* poolAI) {
    Vector3 boxMin;
    Vector3 boxMax;
    // The order matters: the stadium is tested before it is used, and everything is checked before
    // a member changes, so a failed call leaves the earlier setup in place.
    if (stadium == nullptr || stadium->GetTable() == nullptr ||
        !stadium->GetCameraConstraints(boxMin, boxMax) || ballContainer == nullptr || poolAI == nullptr) {
        Log::Error("CameraController: no venue, table, camera box, ball container or opponent to follow");
        return false;
    }
    m_Stadium = stadium;
    m_BallContainer = ballContainer;
    m_PoolAI = poolAI;
    m_ConstraintBoxFrontBottomLeft = boxMin;
    m_ConstraintBoxBackTopRight = boxMax;

    float notchXSizeFrac = 0.0f;
    const bool notchOnLeft = Engine::GetNotchedDetect_NotchOnLeft(notchXSizeFrac);
    m_LongShotPos = Vector3(0.0f, notchOnLeft ? d_LongShotYNotched : d_LongShotY, d_LongShotZ);
    m_LongShotRot = PitchDown(d_LongShotPitchRadians);
    m_LongShotFov = notchOnLeft ? d_LongShotFovNotched : d_LongShotFov;

    // Starts the level from the venue's plan view, dropping changes made to the working copy.
    m_CameraInfoPlanViewCurrent = m_CameraInfoPlanView;
    if (Camera* camera = GetCamera()) {
        camera->SetEnabled(false);
    }
    // Both cameras are now off or ended; StartMatch brings the picture back.
    if (CameraMaxAnimationController* animation = GetAnimation()) {
        animation->End();
    }
    m_CommunicationDataTable.Clear();
    return true;
}

// A null stadium keeps the one given to InitOnLevelLoad.
void CameraController::StartMatch(Stadium* stadium) {
    if (stadium != nullptr) {
        m_Stadium = stadium;
    }
    SetState(MyStates::eGamePlaying);
}

void CameraController::RestartMatch() {
    SetState(MyStates::eGamePlaying);
}

// Leaves the cameras and the view as they are; what stops is the per-state work in Tick.
void CameraController::EndMatch() {
    SetState(MyStates::eNone);
}

void CameraController::Pause(std::string_view requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
}

// Tick clears this data at its start, so a value has to be fetched before the next tick that is
// not paused.
std::optional<std::string> CameraController::GetCommunicationDataOneShot(const std::string& dataName) {
    return m_CommunicationDataTable.GetOneShot(dataName);
}

void CameraController::PlayerToTheTable() {
    m_PocketCameraCheckForStartFlag = false;
}

// Does the work of entering a state and stores it afterwards, so code called from here still sees
// the old state. Entering the current state again repeats that work. The shot type is left alone.
void CameraController::SetState(MyStates eMyStateNew) {
    switch (eMyStateNew) {
        case MyStates::eGamePlaying:
        case MyStates::eGamePlayingSpectatorCamera:
            if (Camera* camera = GetCamera()) {
                camera->SetEnabled(true);
            }
            if (CameraMaxAnimationController* animation = GetAnimation()) {
                animation->End();
            }
            break;
        // Turns the own camera off and announces the change, but triggers no clip; that is up to
        // the caller.
        case MyStates::ePocketCamera:
            if (Camera* camera = GetCamera()) {
                camera->SetEnabled(false);
            }
            m_CommunicationDataTable.Set("CameraAnimStarted", "True");
            break;
        case MyStates::eEndOfMatchVictoryCamera:
            if (CameraMaxAnimationController* animation = GetAnimation()) {
                animation->Trigger({d_VictoryClipName}, false);
            }
            if (Camera* camera = GetCamera()) {
                camera->SetEnabled(false);
            }
            break;
        case MyStates::eNone:
        // Nothing to do for the intro: StartIntroCamera has triggered the clips and turned the
        // camera off before it comes here.
        case MyStates::eIntroCamera:
            break;
    }
    m_eMyStateCurrent = eMyStateNew;
}

// Lets a normal shot take over from spectating. In other states it does nothing, so a shot chosen
// during a pocket or intro clip does not cut that clip off.
void CameraController::LeaveSpectatorState() {
    if (m_eMyStateCurrent == MyStates::eGamePlayingSpectatorCamera) {
        SetState(MyStates::eGamePlaying);
    }
}

// Records the pose as well as applying it, because the next timed move starts from the recorded
// values.
void CameraController::ApplyPose(const Vector3& position, const Quaternion& rotation, float fov) {
    m_vCurrentPosition = position;
    m_qCurrentRotation = rotation;
    m_fCurrentFOV = fov;
    GetTransform().SetPositionAndRotation(position, rotation);
    if (Camera* camera = GetCamera()) {
        camera->SetFieldOfView(fov);
    }
}

void CameraController::TriggerMorph(const Vector3& positionNew, const Quaternion& rotationNew, float fovNew,
                                    float timeToTakeInSeconds) {
    // Stored for instant changes too, since ToggleSpectatorView saves the destination as the pose
    // to return to.
    m_vDestPosition = positionNew;
    m_qDestRotation = rotationNew;
    m_fDestFOV = fovNew;
    // Written as a negation so that NaN is treated like zero or a negative time and does not reach
    // the reciprocal.
    if (!(timeToTakeInSeconds > 0.0f)) {
        ApplyPose(positionNew, rotationNew, fovNew);
        return;
    }
    // Starts from the pose shown now, even in the middle of another move, so the picture does not
    // jump.
    m_vStartPosition = m_vCurrentPosition;
    m_qStartRotation = m_qCurrentRotation;
    m_fStartFOV = m_fCurrentFOV;
    m_fLerpFrac = 0.0f;
    // Progress per second: a 0.5 second move stores 2, so a 0.1 second update adds 0.2 and five
    // updates finish it.
    m_fTimeToTakeInSecondsRecip = 1.0f / timeToTakeInSeconds;
    m_bMorphing = true;
}

void CameraController::HidePlanViewObjects(bool hideFlag) {
    if (Stadium* stadium = m_Stadium.Get()) {
        stadium->HidePlanViewStadiumObjects(hideFlag);
    }
}

// Screens within 0.1 of 16:9 use the stored angle. Others are corrected by the ratio of the
// aspects, softened by a quarter of the difference: on 4:3, 32 degrees becomes 32 * 1.778 / 1.444,
// about 39.4, while a wider screen gets a smaller angle.
float CameraController::CalcPlanViewFOV() const {
    const float fov = m_CameraInfoPlanViewCurrent.m_FOV;
    const float wide = 16.0f / 9.0f;
    const float aspect = Engine::GetAspectRatioActual();
    if (std::fabs(wide - aspect) > 0.1f) {
        return fov * wide / (aspect + (wide - aspect) * 0.25f);
    }
    return fov;
}

void CameraController::SetFullTableTVShot() {
    if (m_EShotTypeCurrent == ECameraShotTypes::eFullTableTVShot) {
        return;
    }
    TriggerMorph(m_LongShotPos, m_LongShotRot, m_LongShotFov, 0.0f);
    HidePlanViewObjects(false);
    m_EShotTypeCurrent = ECameraShotTypes::eFullTableTVShot;
}

// Stands a fixed distance behind the cue ball on the line to the aim point, at a fixed height. The
// two points must differ, or there is no line to stand on. There is no early return for a repeated
// call, because the ball or the aim may have changed.
void CameraController::SetBehindShot(const Vector3& cueBallPosBH, const Vector3& aimPointBH) {
    LeaveSpectatorState();
    const Vector3 u = (aimPointBH - cueBallPosBH).Normalized();
    const Vector3 position(cueBallPosBH.x - d_BehindShotDistanceInFeet * u.x, d_BehindShotHeightInFeet,
                           cueBallPosBH.z - d_BehindShotDistanceInFeet * u.z);
    // Looks from the camera itself, not from the ball, so the view tilts down to the aim point.
    TriggerMorph(position, Quaternion::LookRotation(aimPointBH - position), d_BehindShotFOV, 0.0f);
    HidePlanViewObjects(false);
    m_EShotTypeCurrent = ECameraShotTypes::eLinedUpToShot;
}

// Moves nothing: the camera keeps its pose, and Tick takes over from the next update with the aim
// point as the point to zoom on.
void CameraController::SetBehindShotFreeCam(const Vector3& aimPointBH) {
    LeaveSpectatorState();
    m_FreeCamZoomPoint = aimPointBH;
    m_EShotTypeCurrent = ECameraShotTypes::eLinedUpToShotFreeCam;
}

// lookVector is not normalised here, so its horizontal length scales the distance behind the ball.
void CameraController::SetBallToPocket(const Vector3& targetBallPosBH, const Vector3& lookVector) {
    LeaveSpectatorState();
    const Vector3& t = targetBallPosBH;
    const Vector3 position(t.x - d_BallToPocketDistanceInFeet * lookVector.x, d_BallToPocketHeightInFeet,
                           t.z - d_BallToPocketDistanceInFeet * lookVector.z);
    // Aiming above the ball places it below the middle of the picture.
    const Vector3 lookAt(t.x, t.y + d_BallToPocketLookAboveBallInFeet, t.z);
    TriggerMorph(position, Quaternion::LookRotation(lookAt - position), d_BallToPocketFOV, 0.0f);
    m_FreeCamZoomPoint = t;
    HidePlanViewObjects(false);
    m_EShotTypeCurrent = ECameraShotTypes::eBallToPocketView;
}

void CameraController::SetTablePlanView() {
    if (m_EShotTypeCurrent == ECameraShotTypes::ePlanView) {
        return;
    }
    LeaveSpectatorState();
    TriggerMorph(m_CameraInfoPlanViewCurrent.m_Position,
                 Quaternion::Euler(m_CameraInfoPlanViewCurrent.m_Rotation), CalcPlanViewFOV(), 0.0f);
    HidePlanViewObjects(true);
    m_EShotTypeCurrent = ECameraShotTypes::ePlanView;
}

// The X fraction runs from the -x side to the +x side, the Y fraction from the +z end to the -z
// end, and zoom from the plan view's height (0) down to the table centre's height (1). With
// heights 12.5 and 0, a zoom of 0.5 gives 6.25. While already zoomed the call is ignored, so new
// fractions take effect after another view has been set.
void CameraController::SetTablePlanViewZoomed(float offsetXFrac, float offsetYFrac, float zoomFrac) {
    if (m_EShotTypeCurrent == ECameraShotTypes::ePlanViewZoomed) {
        return;
    }
    const Table* table = GetTable();
    // Leaves before the spectator state is touched, so a missing table changes nothing.
    if (table == nullptr) {
        return;
    }
    LeaveSpectatorState();
    const Vector3& c = table->centrePositionInFeetBH();
    const Vector3& p = m_CameraInfoPlanViewCurrent.m_Position;
    const Vector3 position(c.x - table->halfWidthInFeet() + table->widthInFeet() * offsetXFrac,
                           p.y - (p.y - c.y) * zoomFrac,
                           c.z + table->halfLengthInFeet() - table->lengthInFeet() * offsetYFrac);
    TriggerMorph(position, Quaternion::Euler(m_CameraInfoPlanViewCurrent.m_Rotation), CalcPlanViewFOV(),
                 0.0f);
    m_EShotTypeCurrent = ECameraShotTypes::ePlanViewZoomed;
}

// True goes to the fixed start pose, false to the pose ToggleSpectatorView saved on leaving for
// the plan view.
void CameraController::SetSpectatorView(bool resetPositionToStartFlag) {
    if (resetPositionToStartFlag) {
        TriggerMorph(m_SpectatorShotPos, m_SpectatorShotRot, m_SpectatorShotFov, 0.0f);
    } else {
        TriggerMorph(m_SpectatorShotPosOld, m_SpectatorShotRotOld, m_SpectatorShotFovOld, 0.0f);
    }
    if (const Table* table = GetTable()) {
        m_FreeCamZoomPoint = table->centrePositionInFeetBH();
    }
    m_SpectatorShotRotatingFlag = true;
    m_SpectatorShotCheckForTouchExit = false;
    SetState(MyStates::eGamePlayingSpectatorCamera);
    HidePlanViewObjects(false);
    m_EShotTypeCurrent = ECameraShotTypes::eRemotePlayerSpectatorView;
}

// Switches between the spectator view and a plan view. Called from some other view, it goes to the
// plan view and saves that view's pose for the way back.
void CameraController::ToggleSpectatorView() {
    if (m_EShotTypeCurrent == ECameraShotTypes::eRemotePlayerSpectatorPlanView) {
        SetSpectatorView(false);
        return;
    }
    // Saves where the camera was heading, not where it is, so toggling during a move still returns
    // to the finished pose.
    m_SpectatorShotPosOld = m_vDestPosition;
    m_SpectatorShotRotOld = m_qDestRotation;
    m_SpectatorShotFovOld = m_fDestFOV;
    TriggerMorph(m_CameraInfoPlanViewCurrent.m_Position,
                 Quaternion::Euler(m_CameraInfoPlanViewCurrent.m_Rotation), CalcPlanViewFOV(), 0.0f);
    HidePlanViewObjects(true);
    SetState(MyStates::eGamePlayingSpectatorCamera);
    m_EShotTypeCurrent = ECameraShotTypes::eRemotePlayerSpectatorPlanView;
}

void CameraController::SetEndOfMatchVictoryView() {
    SetState(MyStates::eEndOfMatchVictoryCamera);
    HidePlanViewObjects(false);
}

// Turns off both pictures without changing state or shot type.
void CameraController::SetFrontEndView() {
    if (Camera* camera = GetCamera()) {
        camera->SetEnabled(false);
    }
    if (CameraMaxAnimationController* animation = GetAnimation()) {
        animation->End();
    }
}

void CameraController::StartIntroCamera(const std::string& animName) {
    // The vector type is spelled out because a bare braced name would match this overload again
    // and call itself without end.
    StartIntroCamera(std::vector<std::string>{animName});
}

void CameraController::StartIntroCamera(const std::vector<std::string>& animNames) {
    if (CameraMaxAnimationController* animation = GetAnimation()) {
        animation->Trigger(animNames, false);
    }
    if (Camera* camera = GetCamera()) {
        camera->SetEnabled(false);
    }
    SetState(MyStates::eIntroCamera);
}

// Asks the animation camera, not the state: the state stays eIntroCamera after the clips end,
// until something sets another.
bool CameraController::IsIntroCameraActive() const {
    // Without an animation camera there is nothing to show: the intro is over at once.
    const CameraMaxAnimationController* animation = GetAnimation();
    return animation != nullptr && !animation->HasFinished();
}

// Gives the zero vector when there is no camera, which a caller cannot tell from a real screen
// position of zero.
Vector3 CameraController::GetScreenPosFromWorldPos(const Vector3& worldPosition) {
    Camera* camera = GetCamera();
    return camera != nullptr ? camera->WorldToScreenPoint(worldPosition) : Vector3::Zero();
}

void CameraController::Tick(float timeDeltaInSeconds) {
    // A pause also holds a running move and keeps unread communication data.
    if (m_PauseController.GetIsPaused()) {
        return;
    }
    // Cleared before the work below, so what this tick sets can be read until the next one.
    m_CommunicationDataTable.Clear();
    if (m_bMorphing) {
        // The move runs on the engine's update time; the time passed in goes to the pocket
        // camera's end step.
        m_fLerpFrac += m_fTimeToTakeInSecondsRecip * Engine::ms_TimeUpdateDeltaTime;
        // Pinned to 1 so the last step lands on the destination and not past it.
        if (m_fLerpFrac >= 1.0f) {
            m_fLerpFrac = 1.0f;
            m_bMorphing = false;
        }
        // Worked out from the start pose each time, not from the previous step, so rounding does
        // not build up.
        ApplyPose(SlerpPosition(m_vStartPosition, m_vDestPosition, m_fLerpFrac),
                  Quaternion::Slerp(m_qStartRotation, m_qDestRotation, m_fLerpFrac),
                  m_fStartFOV + (m_fDestFOV - m_fStartFOV) * m_fLerpFrac);
    }
    // The state is read once here; if a step below changes it, the new state's work begins with
    // the next tick.
    switch (m_eMyStateCurrent) {
        case MyStates::eGamePlaying:
        case MyStates::eGamePlayingSpectatorCamera:
            if (m_PocketCameraCheckForStartFlag) {
                // The abort test comes first: once it says yes, the flag drops and the start check
                // is not made again until the flag is set anew.
                if (CueballMovementPocketCamAbort(m_PocketCameraCueBallHandle)) {
                    m_PocketCameraCheckForStartFlag = false;
                } else {
                    PocketCameraStartCheck();
                }
            }
            // Each step may change the view, so the type is read again before the next.
            if (m_EShotTypeCurrent == ECameraShotTypes::eLinedUpToShotFreeCam) {
                ProcessLinedUpToShotFreeCam();
            }
            if (m_EShotTypeCurrent == ECameraShotTypes::eRemotePlayerSpectatorView) {
                ProcessSpectatorViewFreeCam();
            }
            // Both plan views, the player's and the spectator's, share the same free movement.
            if (m_EShotTypeCurrent == ECameraShotTypes::ePlanView ||
                m_EShotTypeCurrent == ECameraShotTypes::eRemotePlayerSpectatorPlanView) {
                ProcessPlanViewFreeCam();
            }
            break;
        case MyStates::ePocketCamera:
            PocketCameraEndStep(timeDeltaInSeconds);
            break;
        case MyStates::eNone:
        case MyStates::eIntroCamera:
        case MyStates::eEndOfMatchVictoryCamera:
            break;
    }
}

}  // namespace zp
