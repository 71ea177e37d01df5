// The match camera: the component on the game scene's "CameraMain" with its own camera. Places the
// camera for each view the match controller asks for (behind the shot, television, plan, ball to
// pocket, spectator), hands the picture to the animation camera for the intro clips, the pocket
// cameras and the victory clip, and posts "CameraAnimStarted" / "CameraAnimEnded" in its one-shot
// table. Owned by its object; the match controller calls Tick once per frame.
#pragma once

#include "app/utils/PauseController.h"
#include "app/utils/RandomSimple.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/CommunicationDataTable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "presentation/camera/CameraInfo.h"
#include "simulation/physics/GameAITypes.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class BallContainer;
class Camera;
class CameraMaxAnimationController;
class GameAI;
class Stadium;
class Table;

class CameraController : public CloneableComponent<CameraController> {
public:
    enum class MyStates {
        eNone = 0,
        eIntroCamera = 1,
        eGamePlaying = 2,
        eGamePlayingSpectatorCamera = 3,
        ePocketCamera = 4,
        eEndOfMatchVictoryCamera = 5,
    };
    enum class ECameraShotTypes {
        eNone = 0,
        eLagging = 1,
        eLinedUpToShot = 2,
        eLinedUpToShotFreeCam = 3,
        ePlanView = 4,
        ePlanViewZoomed = 5,
        eBallToPocketView = 6,
        eFullTableTVShot = 7,
        eRemotePlayerSpectatorView = 8,
        eRemotePlayerSpectatorPlanView = 9,
        eRemotePlayerPreShot = 10,
        eNumberOfShotTypes = 11,
    };
    enum class EPocketCameraCameraTypes {
        eNone = 0,
        eBreakShot1 = 1,
        eBreakShot2 = 2,
        ePocketApproach = 3,
        ePocketRetreat = 4,
        ePocketCloseup = 5,
        ePocketInPocket = 6,
        ePocketDownLongRail = 7,
        eJustTheHead = 8,
        eJustTheCentre = 9,
        eJustTheFoot = 10,
    };
    using EPockets = GameAITypes::EPockets;

    static constexpr float d_BehindShotDistanceInFeet = 3.5f;
    static constexpr float d_BehindShotHeightInFeet = 4.0f;
    static constexpr float d_BehindShotFOV = 37.5f;
    static constexpr float d_BallToPocketDistanceInFeet = 4.0f;
    static constexpr float d_BallToPocketHeightInFeet = 3.8f;
    static constexpr float d_BallToPocketLookAboveBallInFeet = 0.4f;
    static constexpr float d_BallToPocketFOV = 30.0f;
    static constexpr float d_SpectatorOrbitDegreesPerSecond = 10.0f;
    // The cue ball faster than this (5 ft/s, in feet per physics frame) when the object ball is
    // struck rules the pocket camera out.
    static constexpr float d_PocketCamMaxCueBallSpeed = 0.020833334f;
    static constexpr const char* d_VictoryClipName = "Cam_Victory";

    CameraController();
    // A copy keeps the scene-set plan view only; it belongs to no match.
    CameraController(const CameraController& other);

    // The animation camera it hands the picture to; without one, Engine::ms_CameraMaxAnimationController.
    void SetAnimationController(CameraMaxAnimationController* animationController);

    // Keeps the three and reads the venue's camera box. False (nothing kept, state unchanged)
    // when the venue did not load or a part is missing: the camera cannot run without them.
    bool InitOnLevelLoad(Stadium* stadium, BallContainer* ballContainer, GameAI* poolAI);
    void StartMatch(Stadium* stadium);
    void RestartMatch();
    void EndMatch();
    void Tick(float timeDeltaInSeconds);
    void Pause(std::string_view requestersName, bool pauseFlag);
    // "CameraAnimStarted" or "CameraAnimEnded": the value posted since the last Tick ("True"), or
    // none; reading clears it.
    std::optional<std::string> GetCommunicationDataOneShot(const std::string& dataName);
    void PlayerToTheTable();
    ECameraShotTypes GetShotTypeCurrent() const { return m_EShotTypeCurrent; }
    MyStates GetStateCurrent() const { return m_eMyStateCurrent; }

    // Shot presets; vectors in feet.
    void SetFullTableTVShot();
    void SetBehindShot(const Vector3& cueBallPosBH, const Vector3& aimPointBH);
    void SetBehindShotFreeCam(const Vector3& aimPointBH);
    void SetBallToPocket(const Vector3& targetBallPosBH, const Vector3& lookVector);
    void SetTablePlanView();
    void SetTablePlanViewZoomed(float offsetXFrac, float offsetYFrac, float zoomFrac);
    void SetSpectatorView(bool resetPositionToStartFlag);
    void ToggleSpectatorView();
    void SetEndOfMatchVictoryView();
    void SetFrontEndView();

    void StartIntroCamera(const std::string& animName);
    void StartIntroCamera(const std::vector<std::string>& animNames);
    bool IsIntroCameraActive() const;

    // Pocket cameras.
    void PocketCameraStart(int cueBallHandle, int ballHandleOfBallToWatch, bool shouldGoInPocketFlag,
                           bool breakShotFlag, bool laggingFlag);
    void PocketCameraStop();
    void BallHitBall(const std::vector<int>& ballNumbersOfBallsInvolvedInCollision);
    bool IsPocketCameraCheckArmed() const { return m_PocketCameraCheckForStartFlag; }
    EPocketCameraCameraTypes GetPocketCameraType() const { return m_PocketCameraCameraType; }
    EPockets GetPocketCameraPocket() const { return m_PocketCameraPocket; }
    float GetPocketCameraTriggerDistance() const { return m_PocketCameraTriggerDistanceInFeet; }
    // The clip of a pocket and camera type; null where there is none (a middle pocket's in-pocket
    // and long-rail views, eNoPocket, the other types).
    static const char* GetPocketClipName(EPockets pocket, EPocketCameraCameraTypes type);
    // The choice table by speed at the pocket (ft/s), angle off the pocket normal and frames to go.
    EPocketCameraCameraTypes GetPocketCameraType(float ballSpeedInFeetPerSecondAtPocketEstimate,
                                                 float angleInDegreesFromPocketNormal,
                                                 bool lookingDownLongRail, float frames240ToPocket,
                                                 float& triggerDistance);
    bool TryGetPocketFromPointAndDirectionVector(const Vector3& point, const Vector3& direction,
                                                 float angleErrorAllowedInDegrees, EPockets& pocket) const;
    float GetAngleInDegreesOfPointFromPocketNormal(const Vector3& point, EPockets pocket) const;

    Vector3 GetScreenPosFromWorldPos(const Vector3& worldPosition);
    Camera* GetCamera();
    bool IsOwnCameraOn() const;
    float GetFieldOfViewCurrent() const { return m_fCurrentFOV; }
    const Vector3& GetDestPosition() const { return m_vDestPosition; }
    const Quaternion& GetDestRotation() const { return m_qDestRotation; }
    float GetDestFOV() const { return m_fDestFOV; }
    float CalcPlanViewFOV() const;
    // Moves and turns of the destination pose, each ending in a cut (distances in feet).
    void MoveCameraForwardTowardsPoint(const Vector3& point, float distanceToMoveInWorldUnits,
                                       float minDistanceToPoint, float maxDistanceToPoint);
    void MoveCameraForward(float distanceInWorldUnits);
    void MoveCameraRight(float distanceInWorldUnits);
    void MoveCameraUp(float distanceInWorldUnits, bool useCameraUp);
    void RotateCameraPositionLeftRightAroundLookatPoint(float angleInRadians);
    void RotateCameraPositionUpDownCameraAroundLookatPoint(float angleInRadians);
    // newPos when it lies in the venue's camera box, else the box face point on the segment from
    // oldPos (clamped into the box) nearest to newPos; newPos when the segment misses the box.
    Vector3 LockToInsideConstraintBox(const Vector3& oldPos, const Vector3& newPos, bool ignoreBoxTop) const;
    const Vector3& GetFreeCamZoomPoint() const { return m_FreeCamZoomPoint; }

    // The generator that picks pocket and break clips; seeded for repeatable tests.
    RandomSimple& GetRandom() { return m_Random; }

    // Scene-set: the venue's plan view.
    CameraInfo m_CameraInfoPlanView;
    ECameraShotTypes m_EShotTypeCurrent = ECameraShotTypes::eNone;

protected:
    void Awake() override;

private:
    void SetState(MyStates eMyStateNew);
    void LeaveSpectatorState();
    void TriggerMorph(const Vector3& positionNew, const Quaternion& rotationNew, float fovNew,
                      float timeToTakeInSeconds);
    void ApplyPose(const Vector3& position, const Quaternion& rotation, float fov);
    void HidePlanViewObjects(bool hideFlag);
    // What the touch service reports this frame for the free cameras.
    struct FreeCamInput {
        int m_TouchCount = 0;
        bool m_SingleFinger = false;
        Vector2 m_Drag;
        bool m_TwoFingers = false;
        float m_GapDelta = 0.0f;
        bool m_Mouse = false;
        float m_ZoomDelta = 0.0f;
    };
    static FreeCamInput ReadFreeCamInput();
    void Cut(const Vector3& position);
    void ProcessLinedUpToShotFreeCam();
    void ProcessSpectatorViewFreeCam();
    void ProcessPlanViewFreeCam();
    CameraMaxAnimationController* GetAnimation() const;
    const Table* GetTable() const;
    // Pocket cameras.
    void PocketCameraStartCheck();
    void PocketCameraEndStep(float timeDeltaInSeconds);
    void PocketCameraFinish(bool postEnded);
    bool CueballMovementPocketCamAbort(int cueballHandle) const;
    bool CueballMovementIsOkForPocketCameraStart(int cueballHandle) const;
    bool IsNearCornerOrMiddlePocket(const Vector3& cushionPoint) const;

    MyStates m_eMyStateCurrent = MyStates::eNone;
    Handle<Camera> m_CameraThis;
    PauseController m_PauseController;
    Handle<Stadium> m_Stadium;
    Vector3 m_ConstraintBoxFrontBottomLeft;
    Vector3 m_ConstraintBoxBackTopRight;
    BallContainer* m_BallContainer = nullptr;
    GameAI* m_PoolAI = nullptr;
    Vector3 m_FreeCamZoomPoint;

    Vector3 m_LongShotPos;
    Quaternion m_LongShotRot;
    float m_LongShotFov = 32.0f;
    Vector3 m_SpectatorShotPos;
    Quaternion m_SpectatorShotRot;
    float m_SpectatorShotFov = 44.1f;
    Vector3 m_SpectatorShotPosOld;
    Quaternion m_SpectatorShotRotOld;
    float m_SpectatorShotFovOld = 44.1f;
    bool m_SpectatorShotRotatingFlag = false;
    float m_SpectatorShotRotatingRestartTime = 0.0f;
    bool m_SpectatorShotCheckForTouchExit = false;

    Vector3 m_vDestPosition;
    Vector3 m_vStartPosition;
    Vector3 m_vCurrentPosition;
    Quaternion m_qDestRotation;
    Quaternion m_qStartRotation;
    Quaternion m_qCurrentRotation;
    float m_fDestFOV = 60.0f;
    float m_fStartFOV = 60.0f;
    float m_fCurrentFOV = 60.0f;
    float m_fLerpFrac = 0.0f;
    bool m_bMorphing = false;
    float m_fTimeToTakeInSecondsRecip = 0.0f;

    bool m_PocketCameraCheckForStartFlag = false;
    int m_PocketCameraBallToWatchHandle = -1;
    int m_PocketCameraCueBallHandle = -1;
    EPocketCameraCameraTypes m_PocketCameraCameraType = EPocketCameraCameraTypes::eNone;
    EPockets m_PocketCameraPocket = EPockets::eNoPocket;
    Vector3 m_PocketCameraPocketPosBH;
    float m_PocketCameraTriggerDistanceInFeet = 1.0f;
    float m_PocketCameraEndDelayLeftInSeconds = 0.0f;

    CommunicationDataTable m_CommunicationDataTable;
    RandomSimple m_Random;
    CameraInfo m_CameraInfoPlanViewCurrent;
    Handle<CameraMaxAnimationController> m_AnimationController;
};

}  // namespace zp
