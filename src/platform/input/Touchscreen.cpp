/*
 * Tracks one Touch per finger through its phases. ApplyTouch changes touches as events arrive, and
 * OnBeginUpdate, which must run once before an update's events, drops finished touches and resets
 * the rest. A finger that lands and lifts within one update shows eBegan first and its end in the
 * next, held in m_PendingEnd meanwhile.
 */
#include "platform/input/Touchscreen.h"

#include <algorithm>

namespace zp {

Touchscreen::Touchscreen() : InputDevice(EKind::eTouchscreen) {}

Touchscreen::Touch* Touchscreen::Find(int fingerIndex) {
    for (Touch& touch : m_Touches) {
        if (touch.m_FingerIndex == fingerIndex) {
            return &touch;
        }
    }
    return nullptr;
}

void Touchscreen::OnBeginUpdate() {
    // Must come before the loop: a pending end turned into a phase there has to stay visible for
    // one update before it is erased.
    std::erase_if(m_Touches, [](const Touch& touch) {
        return touch.m_Phase == ETouchPhase::eEnded || touch.m_Phase == ETouchPhase::eCanceled;
    });
    for (Touch& touch : m_Touches) {
        touch.m_Delta = Vector2::Zero();
        if (touch.m_PendingEnd != ETouchPhase::eNone) {
            touch.m_Phase = touch.m_PendingEnd;
            touch.m_PendingEnd = ETouchPhase::eNone;
        } else {
            touch.m_Phase = ETouchPhase::eStationary;
        }
    }
}

bool Touchscreen::ApplyTouch(int fingerIndex, ETouchPhase phase, const Vector2& position) {
    Touch* touch = Find(fingerIndex);
    switch (phase) {
        case ETouchPhase::eBegan: {
            // A finger that lands again replaces its old touch, which keeps finger indices unique
            // for Find. The pointer is invalid after the erase.
            if (touch != nullptr) {
                std::erase_if(m_Touches, [&](const Touch& t) { return t.m_FingerIndex == fingerIndex; });
            }
            Touch fresh;
            fresh.m_FingerIndex = fingerIndex;
            fresh.m_Phase = ETouchPhase::eBegan;
            fresh.m_ScreenPosition = position;
            fresh.m_StartScreenPosition = position;
            m_Touches.push_back(fresh);
            return true;
        }
        case ETouchPhase::eMoved:
        case ETouchPhase::eStationary:
        case ETouchPhase::eEnded:
        case ETouchPhase::eCanceled: {
            // Refuses fingers that are not down and touches already ended or waiting to end, so an
            // end cannot be overwritten.
            if (touch == nullptr || touch->m_Phase == ETouchPhase::eEnded ||
                touch->m_Phase == ETouchPhase::eCanceled || touch->m_PendingEnd != ETouchPhase::eNone) {
                return false;
            }
            // Movement adds up within an update: x going 10, 13, 18 gives a delta of 8. A cancel
            // keeps the last position and ignores the event's own.
            if (phase != ETouchPhase::eCanceled) {
                touch->m_Delta += position - touch->m_ScreenPosition;
                touch->m_ScreenPosition = position;
            }
            bool landedThisUpdate = touch->m_Phase == ETouchPhase::eBegan;
            if (phase == ETouchPhase::eEnded || phase == ETouchPhase::eCanceled) {
                if (landedThisUpdate) {
                    touch->m_PendingEnd = phase;
                } else {
                    touch->m_Phase = phase;
                }
            } else if (!landedThisUpdate && touch->m_Delta != Vector2::Zero()) {
                touch->m_Phase = ETouchPhase::eMoved;
            }
            return true;
        }
        case ETouchPhase::eNone:
            break;
    }
    return false;
}

}  // namespace zp
