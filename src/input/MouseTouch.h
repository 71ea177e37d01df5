// One pointer slot: a finger on the touch screen, the hardware mouse or the virtual mouse,
// turned into the same record (position, start, per-frame delta and speed, wheel, phase). Owned
// by MouseTouches, which creates its slots once and never replaces them, so a pointer to a slot
// stays valid as long as the MouseTouches does. All fields are public.
#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>
#include <string_view>

namespace zp {

class MouseTouch {
public:
    enum class ETouchType : std::int32_t { eNone = 0, eTouchScreen = 1, eVirtualMouse = 2, eMouse = 3 };
    enum class EMouseTouchPhase : std::int32_t {
        eMouseTouch_InActive = 0,
        eMouseTouch_Began = 1,
        eMouseTouch_Moved = 2,
        eMouseTouch_Stationary = 3,
        eMouseTouch_Ended = 4,
    };

    // Every field zero.
    MouseTouch() = default;
    // Type none, inactive, delta time 1 and the reciprocals of the screen size (0 for a size
    // that is not positive, so fractions stay finite).
    MouseTouch(float screenWidthInPixels, float screenHeightInPixels);

    // Every field except the two screen reciprocals.
    void CopyToThis(const MouseTouch& other);
    Vector2 GetPositionInScreenFracs() const;
    Vector2 GetTouchStartPositionInScreenFracs() const;
    void SetPhase(EMouseTouchPhase newPhase, std::string_view debugText = {}) {
        (void)debugText;
        phase = newPhase;
    }
    bool IsActive() const { return phase != EMouseTouchPhase::eMouseTouch_InActive; }
    bool IsInContact() const {
        return phase == EMouseTouchPhase::eMouseTouch_Began || phase == EMouseTouchPhase::eMouseTouch_Moved ||
               phase == EMouseTouchPhase::eMouseTouch_Stationary;
    }

    static const char* GetPhaseName(EMouseTouchPhase phase);
    static const char* GetTypeName(ETouchType type);

    ETouchType touchType = ETouchType::eNone;
    std::int32_t fingerId = 0;
    Vector2 position;
    Vector2 touchStartPosition;
    Vector2 deltaThisFrameAsScreenFrac;
    Vector2 deltaPositionInScreensPerSecond;
    float zoomDelta = 0.0f;
    float deltaTime = 0.0f;
    EMouseTouchPhase phase = EMouseTouchPhase::eMouseTouch_InActive;
    bool processedThisFrame = false;
    float screenWidthInPixelsRecip = 0.0f;
    float screenHeightInPixelsRecip = 0.0f;
};

}  // namespace zp
