/*
 * Copies pointer records, converts their pixel positions to screen fractions and names their
 * phases and types. The constructor stores the reciprocals of the screen size, and both fraction
 * getters multiply by them, so no division by a zero size can occur later.
 */
#include "input/MouseTouch.h"

namespace zp {

namespace {

float Reciprocal(float size) {
    // A size that is not a number also fails the test and gives 0.
    return size > 0.0f ? 1.0f / size : 0.0f;
}

}  // namespace

MouseTouch::MouseTouch(float screenWidthInPixels, float screenHeightInPixels)
    : deltaTime(1.0f),
      screenWidthInPixelsRecip(Reciprocal(screenWidthInPixels)),
      screenHeightInPixelsRecip(Reciprocal(screenHeightInPixels)) {}

// The target keeps its own reciprocals, so its fractions still follow the screen size it was built
// with.
void MouseTouch::CopyToThis(const MouseTouch& other) {
    touchType = other.touchType;
    fingerId = other.fingerId;
    position = other.position;
    touchStartPosition = other.touchStartPosition;
    deltaThisFrameAsScreenFrac = other.deltaThisFrameAsScreenFrac;
    deltaPositionInScreensPerSecond = other.deltaPositionInScreensPerSecond;
    zoomDelta = other.zoomDelta;
    deltaTime = other.deltaTime;
    phase = other.phase;
    processedThisFrame = other.processedThisFrame;
}

// With a width of 1920, x = 480 gives 0.25. Nothing is clamped: a position off the screen gives a
// fraction below 0 or above 1.
Vector2 MouseTouch::GetPositionInScreenFracs() const {
    return {position.x * screenWidthInPixelsRecip, position.y * screenHeightInPixelsRecip};
}

Vector2 MouseTouch::GetTouchStartPositionInScreenFracs() const {
    return {touchStartPosition.x * screenWidthInPixelsRecip,
            touchStartPosition.y * screenHeightInPixelsRecip};
}

const char* MouseTouch::GetPhaseName(EMouseTouchPhase value) {
    switch (value) {
        case EMouseTouchPhase::eMouseTouch_InActive:
            return "InActive";
        case EMouseTouchPhase::eMouseTouch_Began:
            return "Began";
        case EMouseTouchPhase::eMouseTouch_Moved:
            return "Moved";
        case EMouseTouchPhase::eMouseTouch_Stationary:
            return "Stationary";
        case EMouseTouchPhase::eMouseTouch_Ended:
            return "Ended";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "?";
}

const char* MouseTouch::GetTypeName(ETouchType type) {
    switch (type) {
        case ETouchType::eNone:
            return "None";
        case ETouchType::eTouchScreen:
            return "TouchScreen";
        case ETouchType::eVirtualMouse:
            return "VirtualMouse";
        case ETouchType::eMouse:
            return "Mouse";
    }
    return "?";
}

}  // namespace zp
