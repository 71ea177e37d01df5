// The waits a Routine can co_await. Every wait suspends the routine at least until the next
// check, so none resumes in the frame phase in which it began (a wait that is already met
// resumes in the next frame's routine step); WaitForEndOfFrame resumes at the end of the
// frame in which it began. Time waits end on the first routine step whose clock has reached
// start + seconds (within d_TimeTolerance, so that fixed steps adding up to the wait are not
// pushed a frame late by rounding).
#pragma once

#include "platform/routines/Routine.h"

#include <functional>
#include <utility>

namespace zp {

constexpr double d_TimeTolerance = 1e-6;

// Until the game clock (Time::GetTime) has advanced by the given seconds.
struct WaitForSeconds {
    double m_Seconds = 0.0;
    explicit WaitForSeconds(double seconds) : m_Seconds(seconds) {}
    void Arm(RoutineWaitState& state) const;
};

// Until the real clock (Time::GetRealtimeSinceStartup) has advanced by the given seconds.
struct WaitForSecondsRealtime {
    double m_Seconds = 0.0;
    explicit WaitForSecondsRealtime(double seconds) : m_Seconds(seconds) {}
    void Arm(RoutineWaitState& state) const;
};

// Until the next frame's routine step.
struct WaitForFrame {
    void Arm(RoutineWaitState& state) const;
};

// Until the end of the current frame (after the late step, destruction and drawing).
struct WaitForEndOfFrame {
    void Arm(RoutineWaitState& state) const;
};

// Until the predicate returns true, checked once per frame from the next frame on.
struct WaitUntil {
    std::function<bool()> m_Predicate;
    explicit WaitUntil(std::function<bool()> predicate) : m_Predicate(std::move(predicate)) {}
    void Arm(RoutineWaitState& state) const;
};

// While the predicate returns true, checked once per frame from the next frame on.
struct WaitWhile {
    std::function<bool()> m_Predicate;
    explicit WaitWhile(std::function<bool()> predicate) : m_Predicate(std::move(predicate)) {}
    void Arm(RoutineWaitState& state) const;
};

}  // namespace zp
