// A touch screen and its list of active touches. Contract of the list: a touch appears in the
// update its finger lands (phase began), is moved or stationary in later updates (moved when its
// position changed during the update, with the update's movement as delta), and appears one last
// time in the update it is lifted (ended) or cancelled, after which it is gone. A finger that
// lands and lifts within one update is still reported began, then ended in the next update.
// List order is the order in which the fingers landed. Owned by the input system.
#pragma once

#include "platform/input/InputDevice.h"
#include "platform/math/Vector2.h"

#include <vector>

namespace zp {

class Touchscreen : public InputDevice {
public:
    enum class ETouchPhase { eNone, eBegan, eMoved, eStationary, eEnded, eCanceled };

    struct Touch {
        int m_FingerIndex = 0;
        ETouchPhase m_Phase = ETouchPhase::eNone;
        Vector2 m_ScreenPosition;
        Vector2 m_StartScreenPosition;
        // Movement during the current update, in pixels.
        Vector2 m_Delta;
        // A lift (or cancel) that arrived in the update the finger landed, reported next update.
        ETouchPhase m_PendingEnd = ETouchPhase::eNone;
    };

    Touchscreen();

    const std::vector<Touch>& GetActiveTouches() const { return m_Touches; }

    // Applies one finger event of the current update. Began replaces a touch of the same finger;
    // moved, ended and cancelled for a finger that is not down are ignored (returns false).
    // A cancel keeps the last position.
    bool ApplyTouch(int fingerIndex, ETouchPhase phase, const Vector2& position);

    void OnBeginUpdate() override;

private:
    Touch* Find(int fingerIndex);

    std::vector<Touch> m_Touches;
};

}  // namespace zp
