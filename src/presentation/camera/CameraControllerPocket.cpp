// The pocket cameras of the match camera: arming and choosing a clip when the cue ball strikes the
// aimed ball, starting it as the ball nears its pocket, aborting it on a second contact, and
// ending it after the ball has dropped.
#include "presentation/camera/CameraController.h"

#include "platform/math/Mathf.h"
#include "presentation/camera/CameraMaxAnimationController.h"
#include "presentation/venue/Stadium.h"
#include "simulation/ai/GameAI.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/Table.h"

#include <array>
#include <cmath>

namespace zp {
namespace {

using EPockets = CameraController::EPockets;
using ECamTypes = CameraController::EPocketCameraCameraTypes;

// The pocket search casts 0 to 5 to EPockets, so the enum must number the real pockets from zero
// without gaps, in the order of the clip table's rows.
constexpr int d_NumPockets = 6;
constexpr int d_NumPocketClipTypes = 5;  // approach, retreat, close-up, in pocket, down long rail
constexpr float d_RadToDeg = 57.29578f;
constexpr float d_DegToRad = 0.017453292f;
// How far the ball's path may point away from the line to the pocket centre: at 3 ft this allows
// about half a foot to either side.
constexpr float d_PocketSearchAngleInDegrees = 10.0f;
// Cushion points this close to a corner pocket centre, or this close to the middle line, mean the
// cue ball is heading for a pocket too.
constexpr float d_PocketDangerDistanceSqr = 0.64f;
// In feet to either side of z = 0, the line that joins the two middle pockets.
constexpr float d_MiddlePocketDangerZ = 0.8f;

// Indexed by pocket (eFootLeft .. eHeadRight) and type - ePocketApproach.
constexpr std::array<std::array<const char*, d_NumPocketClipTypes>, d_NumPockets> d_PocketClips = {{
    {"Cam_BR_track_approach", "Cam_BR_track_retreat", "Cam_BR_closeup", "Cam_BR_pocket",
     "Cam_BR_track_cushion"},
    {"Cam_BL_track_approach", "Cam_BL_track_retreat", "Cam_BL_closeup", "Cam_BL_pocket",
     "Cam_BL_track_cushion"},
    {"Cam_MR_track_approach", "Cam_MR_track_retreat", "Cam_MR_closeup", nullptr, nullptr},
    {"Cam_ML_track_approach", "Cam_ML_track_retreat", "Cam_ML_closeup", nullptr, nullptr},
    {"Cam_TR_track_approach", "Cam_TR_track_retreat", "Cam_TR_closeup", "Cam_TR_pocket",
     "Cam_TR_track_cushion"},
    {"Cam_TL_track_approach", "Cam_TL_track_retreat", "Cam_TL_closeup", "Cam_TL_pocket",
     "Cam_TL_track_cushion"},
}};
// Seconds to hold the picture after the ball has left play, in the same type order as the columns
// of d_PocketClips.
constexpr std::array<float, d_NumPocketClipTypes> d_PocketClipEndDelays = {0.7f, 0.7f, 0.5f, 0.2f, 0.7f};

// Relies on the five pocket clip types being consecutive in the enum. Break shots and the eJust
// types fall outside, so they must never be used to index the tables.
bool IsPocketClipType(ECamTypes type) {
    return type >= ECamTypes::ePocketApproach && type <= ECamTypes::ePocketDownLongRail;
}

}  // namespace

const char* CameraController::GetPocketClipName(EPockets pocket, EPocketCameraCameraTypes type) {
    const int pocketIndex = static_cast<int>(pocket);
    if (pocketIndex < 0 || pocketIndex >= d_NumPockets || !IsPocketClipType(type)) {
        return nullptr;
    }
    // ePocketCloseup is 5 and ePocketApproach 3, so a close-up reads column 2. The empty cells of
    // the middle pockets return null, which callers have to handle.
    const int typeIndex = static_cast<int>(type) - static_cast<int>(ECamTypes::ePocketApproach);
    return d_PocketClips[static_cast<std::size_t>(pocketIndex)][static_cast<std::size_t>(typeIndex)];
}

// Arms the check first and chooses afterwards, so each early return below leaves it armed with
// type eNone, which PocketCameraStartCheck passes over. The pocket, its centre and the trigger
// distance are settled here once, from the balls' motion at this moment, and are not recomputed as
// the ball rolls.
void CameraController::PocketCameraStart(int cueBallHandle, int ballHandleOfBallToWatch,
                                         bool shouldGoInPocketFlag, bool breakShotFlag, bool laggingFlag) {
    (void)shouldGoInPocketFlag;  // the choice is the camera's own
    m_PocketCameraCueBallHandle = cueBallHandle;
    m_PocketCameraBallToWatchHandle = ballHandleOfBallToWatch;
    m_PocketCameraCameraType = ECamTypes::eNone;
    m_PocketCameraCheckForStartFlag = true;
    if (laggingFlag) {
        return;
    }
    // Drawn for every shot except a lag, even when it decides nothing; moving or skipping it would
    // shift the sequence that a seeded test expects.
    const float r = m_Random.GetNextFloat();
    if (breakShotFlag) {
        // Each break clip has a 15 percent chance and the remaining 70 percent show none: 0.2
        // selects eBreakShot2, 0.5 leaves eNone.
        if (r < 0.15f) {
            m_PocketCameraCameraType = ECamTypes::eBreakShot1;
        } else if (r < 0.30f) {
            m_PocketCameraCameraType = ECamTypes::eBreakShot2;
        }
        return;
    }
    // The cue ball is judged before the object ball, since a shot whose cue ball may follow into a
    // pocket gets no pocket clip.
    if (m_BallContainer == nullptr || m_PoolAI == nullptr ||
        !CueballMovementIsOkForPocketCameraStart(cueBallHandle)) {
        return;
    }
    const IBallView* watched = m_BallContainer->GetBall(ballHandleOfBallToWatch);
    const BallPhysics* physics = watched != nullptr ? watched->GetBallPhysics() : nullptr;
    if (physics == nullptr) {
        return;
    }
    const Vector3 p = physics->vPos;
    const Vector3 v = physics->m_BallVelocity;
    EPockets pocket = EPockets::eNoPocket;
    if (!TryGetPocketFromPointAndDirectionVector(p, v, d_PocketSearchAngleInDegrees, pocket)) {
        return;
    }
    Vector3 normal;
    const Vector3 c = m_PoolAI->GetPocketCentrePositionBH(pocket, normal);
    m_PocketCameraPocket = pocket;
    m_PocketCameraPocketPosBH = c;
    float speedAtPocket = 0.0f;
    float frames = 0.0f;
    // Takes the speed in feet per physics frame and gives back feet per second at the pocket along
    // with the frames needed. Failure means the ball stops short, so there is nothing to film.
    if (!GameAI::CalcApproxBallSpeedInFeetPerSecondAfterDistance(v.Magnitude(), (p - c).Magnitude(),
                                                                 speedAtPocket, frames)) {
        return;
    }
    const float angle = GetAngleInDegreesOfPointFromPocketNormal(p, pocket);
    // True when more of the way to the pocket lies along the table than across it: 4 ft in z
    // against 0.5 ft in x qualifies.
    const bool lookingDownLongRail = std::fabs(p.x - c.x) < std::fabs(p.z - c.z);
    m_PocketCameraCameraType = GetPocketCameraType(speedAtPocket, angle, lookingDownLongRail, frames,
                                                   m_PocketCameraTriggerDistanceInFeet);
}

// Ends or disarms the camera without posting "CameraAnimEnded"; only a clip that outlasts the
// ball's drop by its delay posts it.
void CameraController::PocketCameraStop() {
    PocketCameraFinish(false);
}

// The common exit for stopping, aborting and finishing. It returns to eGamePlaying even if the
// camera was merely armed. The watched handle and pocket keep their old values, which do no harm
// while the type is eNone and the check is off.
void CameraController::PocketCameraFinish(bool postEnded) {
    if (postEnded) {
        m_CommunicationDataTable.Set("CameraAnimEnded", "True");
    }
    m_PocketCameraCameraType = ECamTypes::eNone;
    m_PocketCameraCheckForStartFlag = false;
    SetState(MyStates::eGamePlaying);
}

// A contact of the watched ball makes the predicted path worthless, so it cancels a running clip
// and also one that is still waiting for its trigger distance.
void CameraController::BallHitBall(const std::vector<int>& ballNumbersOfBallsInvolvedInCollision) {
    if (m_eMyStateCurrent != MyStates::ePocketCamera && !m_PocketCameraCheckForStartFlag) {
        return;
    }
    if (m_BallContainer == nullptr) {
        return;
    }
    for (const int number : ballNumbersOfBallsInvolvedInCollision) {
        if (number > 15) {
            continue;
        }
        const int handle = m_BallContainer->GetBallHandleFromNumber(number);
        // Break clips set the watched handle to -1. Requiring a handle of at least zero keeps a
        // failed lookup from matching that value and cutting the break clip short.
        if (handle >= 0 && handle == m_PocketCameraBallToWatchHandle) {
            PocketCameraFinish(false);
            return;
        }
    }
}

// Returns the first pocket in enum order that passes two tests: the ball must travel into the
// pocket's mouth, and its path must point at the centre within the allowed angle. The output is
// eNoPocket whenever the result is false.
bool CameraController::TryGetPocketFromPointAndDirectionVector(const Vector3& point, const Vector3& direction,
                                                               float angleErrorAllowedInDegrees,
                                                               EPockets& pocket) const {
    pocket = EPockets::eNoPocket;
    if (m_PoolAI == nullptr) {
        return false;
    }
    const Vector3 d = direction.Normalized();
    const float limit = std::cos(angleErrorAllowedInDegrees * d_DegToRad);
    for (int i = 0; i < d_NumPockets; ++i) {
        const auto candidate = static_cast<EPockets>(i);
        Vector3 n;
        const Vector3 c = m_PoolAI->GetPocketCentrePositionBH(candidate, n);
        const bool middle = candidate == EPockets::eMiddleLeft || candidate == EPockets::eMiddleRight;
        // The normal points out of the pocket onto the table, so an approaching ball gives a
        // negative product. The limits admit paths up to about 49 degrees off the normal at a
        // corner and about 66 degrees at a middle pocket.
        if (!(Vector3::Dot(d, n) < (middle ? -0.4f : -0.65f))) {
            continue;
        }
        const Vector3 u = (c - point).Normalized();
        // A larger cosine means a smaller angle; for 10 degrees the product has to exceed about
        // 0.985.
        if (Vector3::Dot(d, u) > limit) {
            pocket = candidate;
            return true;
        }
    }
    return false;
}

// Zero degrees is straight in front of the pocket and 90 is square to its normal. Without the AI
// there is no pocket geometry, and 90 keeps the answer out of the head-on clips.
float CameraController::GetAngleInDegreesOfPointFromPocketNormal(const Vector3& point,
                                                                 EPockets pocket) const {
    if (m_PoolAI == nullptr) {
        return 90.0f;
    }
    Vector3 n;
    const Vector3 c = m_PoolAI->GetPocketCentrePositionBH(pocket, n);
    // Rounding can push the product of two unit vectors slightly past 1, for which acos would
    // return NaN.
    const float cosAngle = Mathf::Clamp(Vector3::Dot((point - c).Normalized(), n), -1.0f, 1.0f);
    return std::acos(cosAngle) * d_RadToDeg;
}

// The speed bands overlap, so the order of the tests decides. At 10 degrees, 1.2 ft/s gives the
// close-up although the in-pocket band fits as well, 2 ft/s gives the in-pocket view, and 4 ft/s
// leaves the choice between approach and retreat. Faster bands get longer trigger distances, so
// the clip has time to begin before the ball arrives.
CameraController::EPocketCameraCameraTypes CameraController::GetPocketCameraType(float speed, float angle,
                                                                                 bool lookingDownLongRail,
                                                                                 float frames,
                                                                                 float& triggerDistance) {
    // At 240 physics frames per second, 180 frames are 0.75 seconds; a ball due sooner leaves too
    // little time for a clip.
    if (speed <= 0.1f || frames <= 180.0f) {
        triggerDistance = 1.0f;
        return ECamTypes::eNone;
    }
    if (speed > 0.2f && speed < 1.5f && angle < 35.0f) {
        triggerDistance = 1.0f;
        return ECamTypes::ePocketCloseup;
    }
    if (speed > 0.9f && speed < 3.0f && angle < 20.0f) {
        triggerDistance = 1.5f;
        return ECamTypes::ePocketInPocket;
    }
    if (speed > 1.5f && speed < 6.0f && angle < 20.0f) {
        triggerDistance = 2.0f;
        // This draw happens only in this band, so the number of random values used per shot
        // depends on the shot.
        return m_Random.GetNextFloat() < 0.5f ? ECamTypes::ePocketApproach : ECamTypes::ePocketRetreat;
    }
    // For balls coming in at a wide angle along the table: 3 ft/s at 45 degrees qualifies, while
    // 36 degrees at that speed gets no clip.
    if (angle > 38.0f && speed > 1.5f && speed < 6.0f && lookingDownLongRail) {
        triggerDistance = 2.5f;
        return ECamTypes::ePocketDownLongRail;
    }
    triggerDistance = 1.0f;
    return ECamTypes::eNone;
}

bool CameraController::IsNearCornerOrMiddlePocket(const Vector3& h) const {
    if (std::fabs(h.z) < d_MiddlePocketDangerZ) {
        return true;
    }
    // Without a table only the middle line test above can report danger.
    const Table* table = GetTable();
    if (table == nullptr) {
        return false;
    }
    // One corner pocket stands for all four by symmetry.
    const Vector3& k = table->footPocketRightCentreBH();
    // Taking absolute values folds the point into the quarter that holds this pocket. With the
    // pocket at (2, 4), the point (-1.5, -3.6) gives 0.5 and 0.4, a squared distance of 0.41,
    // which is under 0.64 and so counts as near.
    const float dx = k.x - std::fabs(h.x);
    const float dz = k.z - std::fabs(h.z);
    return dx * dx + dz * dz < d_PocketDangerDistanceSqr;
}

// Passes a cue ball that is slow and either stops before a cushion or meets one away from the
// pockets. Missing data answers false, so a clip is never chosen on an unknown cue ball.
bool CameraController::CueballMovementIsOkForPocketCameraStart(int cueballHandle) const {
    const IBallView* cue = m_BallContainer != nullptr ? m_BallContainer->GetBall(cueballHandle) : nullptr;
    const BallPhysics* physics = cue != nullptr ? cue->GetBallPhysics() : nullptr;
    if (physics == nullptr || m_PoolAI == nullptr) {
        return false;
    }
    const float speed = physics->m_BallVelocity.Magnitude();
    if (speed > d_PocketCamMaxCueBallSpeed) {
        return false;
    }
    const Vector3 h =
        m_PoolAI->CalcBallHitPositionOnCushion(physics->vPos, physics->m_BallVelocity.Normalized());
    float speedThere = 0.0f;
    float frames = 0.0f;
    if (!GameAI::CalcApproxBallSpeedInFeetPerSecondAfterDistance(speed, (h - physics->vPos).Magnitude(),
                                                                 speedThere, frames)) {
        return true;  // it stops before any cushion
    }
    return !IsNearCornerOrMiddlePocket(h);
}

// Looks only at where the current direction meets a cushion, without weighing speed or stopping
// distance. Missing data answers false here as well, but in this test that means carrying on.
bool CameraController::CueballMovementPocketCamAbort(int cueballHandle) const {
    const IBallView* cue = m_BallContainer != nullptr ? m_BallContainer->GetBall(cueballHandle) : nullptr;
    const BallPhysics* physics = cue != nullptr ? cue->GetBallPhysics() : nullptr;
    if (physics == nullptr || m_PoolAI == nullptr) {
        return false;
    }
    const Vector3 h =
        m_PoolAI->CalcBallHitPositionOnCushion(physics->vPos, physics->m_BallVelocity.Normalized());
    return IsNearCornerOrMiddlePocket(h);
}

// Switches to the pocket camera once the chosen clip is due. Break clips are due at once, whereas
// pocket clips wait until the watched ball is within the trigger distance. Without an animation
// camera the state still changes, and PocketCameraEndStep then ends it at its next call.
void CameraController::PocketCameraStartCheck() {
    CameraMaxAnimationController* animation = GetAnimation();
    if (m_PocketCameraCameraType == ECamTypes::eBreakShot1 ||
        m_PocketCameraCameraType == ECamTypes::eBreakShot2) {
        if (animation != nullptr) {
            animation->Trigger(
                {m_PocketCameraCameraType == ECamTypes::eBreakShot1 ? "Cam_Full_1" : "Cam_Full_2"}, false);
        }
        m_PocketCameraEndDelayLeftInSeconds = 0.0f;
        SetState(MyStates::ePocketCamera);
        // No single ball matters to a break clip, and -1 stops BallHitBall from ending it at the
        // many contacts of a break.
        m_PocketCameraBallToWatchHandle = -1;
        return;
    }
    // Type eNone stops here, and so does a ball that has already left play.
    if (!IsPocketClipType(m_PocketCameraCameraType) || m_BallContainer == nullptr ||
        !m_BallContainer->IsBallInPlay(m_PocketCameraBallToWatchHandle)) {
        return;
    }
    const Vector3 offset =
        m_BallContainer->GetBallPosition(m_PocketCameraBallToWatchHandle) - m_PocketCameraPocketPosBH;
    // Compares squares to avoid a root: with a trigger distance of 1.5 the limit is 2.25, so a
    // ball 1.4 ft away (1.96) starts the clip.
    if (!(offset.SqrMagnitude() <
          m_PocketCameraTriggerDistanceInFeet * m_PocketCameraTriggerDistanceInFeet)) {
        return;
    }
    const char* clip = GetPocketClipName(m_PocketCameraPocket, m_PocketCameraCameraType);
    if (clip == nullptr) {
        return;  // no such view at this pocket: the check stays armed and nothing starts
    }
    if (animation != nullptr) {
        animation->Trigger({clip}, false);
    }
    const int typeIndex =
        static_cast<int>(m_PocketCameraCameraType) - static_cast<int>(ECamTypes::ePocketApproach);
    // Loaded at the start of the clip but not counted down until the ball has dropped.
    m_PocketCameraEndDelayLeftInSeconds = d_PocketClipEndDelays[static_cast<std::size_t>(typeIndex)];
    SetState(MyStates::ePocketCamera);
}

// Two things can end the view. A clip that has run out, or a missing animation camera, finishes it
// without a post; a ball that has left play finishes it with "CameraAnimEnded" once the delay is
// used up. Break clips have only the first way out.
void CameraController::PocketCameraEndStep(float timeDeltaInSeconds) {
    const CameraMaxAnimationController* animation = GetAnimation();
    if (animation == nullptr || animation->HasFinished()) {
        PocketCameraFinish(false);
        return;
    }
    // While the ball is still in play the delay stays whole, so a slow ball does not use it up
    // before dropping.
    if (!IsPocketClipType(m_PocketCameraCameraType) || m_BallContainer == nullptr ||
        m_BallContainer->IsBallInPlay(m_PocketCameraBallToWatchHandle)) {
        return;
    }
    // With a delay of 0.7 and steps of 0.25 seconds the remainder goes 0.45, 0.2, -0.05, and the
    // third call ends the view.
    m_PocketCameraEndDelayLeftInSeconds -= timeDeltaInSeconds;
    if (m_PocketCameraEndDelayLeftInSeconds < 0.0f) {
        PocketCameraFinish(true);
    }
}

}  // namespace zp
