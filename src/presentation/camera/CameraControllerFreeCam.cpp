// The match camera's free cameras: the player's drags, pinches and scroll turn and move the
// lined-up, spectator and plan views, always within the venue's camera box; and the slow orbit of
// the spectator view while the opponent plays.
#include "presentation/camera/CameraController.h"

#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "platform/math/Mathf.h"
#include "simulation/physics/Table.h"
#include "simulation/physics/Vector3Extensions.h"
#include "simulation/physics/ZanthCollision.h"

#include <cmath>
#include <limits>

namespace zp {
namespace {

// Turns the orbit speed, given in degrees per second, into the radians that the rotation calls
// take.
constexpr float d_DegToRad = 0.017453292f;
// Counted from the last frame with a touch, so a player who keeps dragging never has the orbit
// start under the finger.
constexpr float d_SpectatorRestartDelayInSeconds = 3.5f;
constexpr float d_SpectatorMinHeight = 3.88f;
constexpr float d_SpectatorMaxHeight = 6.16f;

}  // namespace

// Gathers one frame's input by value. Without a touch service the result stays at its defaults,
// and the zero touch count makes the free cameras treat the frame as untouched.
CameraController::FreeCamInput CameraController::ReadFreeCamInput() {
    FreeCamInput input;
    TouchScreen* touchScreen = Engine::ms_TouchScreen.get();
    if (touchScreen == nullptr) {
        return input;
    }
    // Ended touches count too, so the frame in which a finger lifts is still handled as a touched
    // frame.
    input.m_TouchCount = touchScreen->GetNumberOfActiveOrEndedTouches();
    TouchScreen::SingleTouchInfo single;
    touchScreen->SingleTouchGetCurrentMode(single);
    input.m_SingleFinger = touchScreen->IsSingleTouchActive();
    // Copied whether or not a single finger is active, so callers must test m_SingleFinger before
    // using the drag. The same goes for m_TwoFingers and the gap.
    input.m_Drag = single.SingleFingerDragDelta;
    TouchScreen::MultiTouchInfo multi;
    touchScreen->MultiTouchGetCurrentMode(multi);
    input.m_TwoFingers = touchScreen->IsMultiTouchActive();
    input.m_GapDelta = multi.GapDelta;
    if (const MouseTouch* mouse = touchScreen->GetActiveMouseTouch(0)) {
        input.m_Mouse = true;
        input.m_ZoomDelta = mouse->zoomDelta;
    }
    return input;
}

// Keeps the destination rotation and field of view and moves in zero time. Callers chain several
// moves in one frame and read m_vDestPosition after each, so each move has to start from where the
// last one ended. Views that look at a point must turn the camera themselves afterwards.
void CameraController::Cut(const Vector3& position) {
    TriggerMorph(position, m_qDestRotation, m_fDestFOV, 0.0f);
}

// A positive distance moves away from the point and a negative one moves closer, which is why the
// zoom callers negate their deltas. From 5 ft, a distance of -4 would leave 1 ft; with a minimum
// of 2 the camera is put back on the same line, 2 ft from the point.
void CameraController::MoveCameraForwardTowardsPoint(const Vector3& point, float distanceToMoveInWorldUnits,
                                                     float minDistanceToPoint, float maxDistanceToPoint) {
    const Vector3 u = (point - m_vDestPosition).Normalized();
    Vector3 position = m_vDestPosition - u * distanceToMoveInWorldUnits;
    const float distance = (point - position).Magnitude();
    if (distance < minDistanceToPoint) {
        position = point - u * minDistanceToPoint;
    } else if (distance > maxDistanceToPoint) {
        position = point - u * maxDistanceToPoint;
    }
    Cut(position);
}

void CameraController::MoveCameraForward(float distanceInWorldUnits) {
    const Vector3 forward = m_qDestRotation * Vector3::Forward();
    // Flattened to the horizontal so that the height stays the same. As above, a positive distance
    // moves against this direction.
    Vector3 direction = Vector3(forward.x, 0.0f, forward.z).Normalized();
    // Within about 26 degrees of vertical the horizontal part of the view direction is too short
    // to give a steady heading, so a fixed world axis replaces it.
    if (forward.y > 0.9f) {
        direction = Vector3::Forward();
    } else if (forward.y < -0.9f) {
        direction = Vector3::Back();
    }
    Cut(m_vDestPosition - direction * distanceInWorldUnits);
}

void CameraController::MoveCameraRight(float distanceInWorldUnits) {
    // The argument is scaled by a tenth: a value of 10 moves the camera 1 ft.
    Cut(m_vDestPosition + (m_qDestRotation * Vector3::Right()) * (distanceInWorldUnits * 0.1f));
}

void CameraController::MoveCameraUp(float distanceInWorldUnits, bool useCameraUp) {
    // For a camera looking down, its own up axis runs across the table, which pans the view; the
    // world axis changes the height instead.
    const Vector3 up = useCameraUp ? m_qDestRotation * Vector3::Up() : Vector3::Up();
    Cut(m_vDestPosition + up * (distanceInWorldUnits * 0.1f));
}

// Turning about the vertical axis keeps both the height and the distance to m_FreeCamZoomPoint.
// The rotation is left alone, so the caller must aim the camera at the point again.
void CameraController::RotateCameraPositionLeftRightAroundLookatPoint(float angleInRadians) {
    Cut(Vector3Extensions::RotateAroundArbitaryAxis(m_vDestPosition, m_FreeCamZoomPoint, Vector3::Up(),
                                                    angleInRadians));
}

void CameraController::RotateCameraPositionUpDownCameraAroundLookatPoint(float angleInRadians) {
    Vector3 position = Vector3Extensions::RotateAroundArbitaryAxis(
        m_vDestPosition, m_FreeCamZoomPoint, m_qDestRotation * Vector3::Right(), angleInRadians);
    // Only the floor of the box is checked here, to stop a drag from taking the camera down into
    // the table; the lined-up view applies the whole box once its moves are done.
    if (position.y < m_ConstraintBoxFrontBottomLeft.y) {
        position = LockToInsideConstraintBox(m_vDestPosition, position, false);
    }
    Cut(position);
}

Vector3 CameraController::LockToInsideConstraintBox(const Vector3& oldPos, const Vector3& newPos,
                                                    bool ignoreBoxTop) const {
    const Vector3& low = m_ConstraintBoxFrontBottomLeft;
    Vector3 high = m_ConstraintBoxBackTopRight;
    if (ignoreBoxTop) {
        high.y = std::numeric_limits<float>::max();
    }
    const bool inside = newPos.x >= low.x && newPos.x <= high.x && newPos.y >= low.y && newPos.y <= high.y &&
                        newPos.z >= low.z && newPos.z <= high.z;
    if (inside) {
        return newPos;
    }
    // Clamping the old position makes the segment start in or on the box, so it crosses a face on
    // its way out to newPos.
    const Vector3 start(Mathf::Clamp(oldPos.x, low.x, high.x), Mathf::Clamp(oldPos.y, low.y, high.y),
                        Mathf::Clamp(oldPos.z, low.z, high.z));
    const std::vector<Vector3> points = ZanthCollision::LineSegmentTo3DAABB(start, newPos, low, high);
    if (points.empty()) {
        return newPos;
    }
    // Of the crossing points, the one nearest to newPos gives the least correction. With x limited
    // to 5, a move from x = 0 straight to x = 8 ends at x = 5.
    Vector3 nearest = points.front();
    for (const Vector3& point : points) {
        if ((point - newPos).SqrMagnitude() < (nearest - newPos).SqrMagnitude()) {
            nearest = point;
        }
    }
    return nearest;
}

void CameraController::ProcessLinedUpToShotFreeCam() {
    if (m_PauseController.GetIsPaused()) {
        return;
    }
    const FreeCamInput input = ReadFreeCamInput();
    if (input.m_TouchCount < 1) {
        return;
    }
    if (input.m_SingleFinger) {
        // The tilt comes first because its axis is the right vector of m_qDestRotation, which is
        // not updated until the end of this method. After a sideways turn that axis would no
        // longer be square to the line of sight.
        RotateCameraPositionUpDownCameraAroundLookatPoint(-0.87f * input.m_Drag.y);
        RotateCameraPositionLeftRightAroundLookatPoint(1.3f * input.m_Drag.x);
    }
    if (input.m_TwoFingers) {
        // A GapDelta of 0.1 brings the camera 1.5 ft closer, down to 2 ft. The far limit of 999 is
        // out of reach in practice, leaving the venue box to bound the distance.
        MoveCameraForwardTowardsPoint(m_FreeCamZoomPoint, -15.0f * input.m_GapDelta, 2.0f, 999.0f);
    }
    if (input.m_Mouse) {
        MoveCameraForwardTowardsPoint(m_FreeCamZoomPoint, -1.5f * input.m_ZoomDelta, 2.0f, 999.0f);
    }
    // The look-at point serves as the old position, so a camera outside the box is drawn in along
    // its line of sight and keeps its viewing angle. The rotation is then computed from the
    // corrected position.
    const Vector3 position = LockToInsideConstraintBox(m_FreeCamZoomPoint, m_vDestPosition, false);
    TriggerMorph(position, Quaternion::LookRotation(m_FreeCamZoomPoint - position), m_fDestFOV, 0.0f);
}

void CameraController::ProcessSpectatorViewFreeCam() {
    if (m_PauseController.GetIsPaused()) {
        return;
    }
    const FreeCamInput input = ReadFreeCamInput();
    const float now = Engine::ms_TimeUpdateStartTime;
    if (m_SpectatorShotRotatingFlag) {
        // Scaled by frame time, so a full circle takes 36 seconds at any frame rate.
        const float angle = d_SpectatorOrbitDegreesPerSecond * d_DegToRad * Engine::ms_TimeUpdateDeltaTime;
        RotateCameraPositionLeftRightAroundLookatPoint(angle);
        TriggerMorph(m_vDestPosition, Quaternion::LookRotation(m_FreeCamZoomPoint - m_vDestPosition),
                     m_fDestFOV, 0.0f);
        // Only a touch that begins after a frame without touches stops the orbit.
        if (input.m_TouchCount == 0) {
            m_SpectatorShotCheckForTouchExit = true;
        } else if (m_SpectatorShotCheckForTouchExit) {
            // The touch that stops the orbit is used up by the return below; dragging begins on
            // the next frame.
            m_SpectatorShotRotatingFlag = false;
            m_SpectatorShotRotatingRestartTime = now + d_SpectatorRestartDelayInSeconds;
        }
        return;
    }
    if (input.m_TouchCount >= 1) {
        m_SpectatorShotRotatingRestartTime = now + d_SpectatorRestartDelayInSeconds;
        if (input.m_SingleFinger) {
            MoveCameraUp(-40.0f * input.m_Drag.y, false);
            Vector3 position = m_vDestPosition;
            // Height has its own limits here instead of the venue box. From 5.0 ft, a drag.y of
            // -0.5 asks for 2 ft more, and 7.0 is cut to 6.16. The turn that follows is about the
            // vertical and keeps that height.
            position.y = Mathf::Clamp(position.y, d_SpectatorMinHeight, d_SpectatorMaxHeight);
            Cut(position);
            RotateCameraPositionLeftRightAroundLookatPoint(1.3f * input.m_Drag.x);
        }
        TriggerMorph(m_vDestPosition, Quaternion::LookRotation(m_FreeCamZoomPoint - m_vDestPosition),
                     m_fDestFOV, 0.0f);
    }
    // A touched frame has just moved the restart time into the future, so the orbit can resume
    // only on a frame without touches. Clearing the exit flag demands another untouched frame
    // before a touch can stop it.
    if (m_SpectatorShotRotatingRestartTime < now) {
        m_SpectatorShotCheckForTouchExit = false;
        m_SpectatorShotRotatingFlag = true;
    }
}

void CameraController::ProcessPlanViewFreeCam() {
    if (m_PauseController.GetIsPaused()) {
        return;
    }
    const FreeCamInput input = ReadFreeCamInput();
    if (input.m_TouchCount < 1) {
        return;
    }
    if (input.m_SingleFinger) {
        MoveCameraRight(-70.0f * input.m_Drag.x);
        MoveCameraUp(-70.0f * input.m_Drag.y, true);
    }
    Vector3 position = m_vDestPosition;
    // Only x and z are held to the box; the height is governed by the zoom limits below.
    position.x = Mathf::Clamp(position.x, m_ConstraintBoxFrontBottomLeft.x, m_ConstraintBoxBackTopRight.x);
    position.z = Mathf::Clamp(position.z, m_ConstraintBoxFrontBottomLeft.z, m_ConstraintBoxBackTopRight.z);
    Cut(position);
    const Table* table = GetTable();
    const float ballHeight = table != nullptr ? table->centrePositionInFeetBH().y : 0.0f;
    // Taken after the clamp and directly under the camera, so zooming changes the height alone and
    // the pan is kept. The camera stays 3 to 10 ft above this level: from 6 ft, a GapDelta of 0.1
    // lowers it to 4 ft.
    const Vector3 below(m_vDestPosition.x, ballHeight, m_vDestPosition.z);
    if (input.m_TwoFingers) {
        MoveCameraForwardTowardsPoint(below, -20.0f * input.m_GapDelta, 3.0f, 10.0f);
    }
    if (input.m_Mouse) {
        MoveCameraForwardTowardsPoint(below, -1.5f * input.m_ZoomDelta, 3.0f, 10.0f);
    }
}

}  // namespace zp
