/*
 * Turns each wait type into the RoutineWaitState that RoutineScheduler::IsReady checks. Arm runs
 * when the routine suspends, so times count from the co_await and not from the making of the wait
 * object.
 */
#include "platform/routines/RoutineWaits.h"

#include "platform/time/Time.h"

namespace zp {

namespace {

// Resets the whole state, so it must come before the caller sets its target, predicate or
// operation.
void ArmCommon(RoutineWaitState& state, RoutineWaitState::EKind kind) {
    state = RoutineWaitState{};
    state.m_Kind = kind;
    state.m_FrameArmed = Time::GetFrameCount();
}

}  // namespace

void WaitForOperation::Arm(RoutineWaitState& state) const {
    ArmCommon(state, RoutineWaitState::EKind::eOperation);
    state.m_Operation = m_Operation;
}

void WaitForSeconds::Arm(RoutineWaitState& state) const {
    ArmCommon(state, RoutineWaitState::EKind::eGameTime);
    // At game time 12.0 a wait of 1.5 seconds gives the target 13.5.
    state.m_Target = Time::GetTimeAsDouble() + m_Seconds;
}

void WaitForSecondsRealtime::Arm(RoutineWaitState& state) const {
    ArmCommon(state, RoutineWaitState::EKind::eRealTime);
    state.m_Target = Time::GetRealtimeSinceStartupAsDouble() + m_Seconds;
}

void WaitForFrame::Arm(RoutineWaitState& state) const {
    ArmCommon(state, RoutineWaitState::EKind::eNextFrame);
}

void WaitForEndOfFrame::Arm(RoutineWaitState& state) const {
    ArmCommon(state, RoutineWaitState::EKind::eEndOfFrame);
}

void WaitUntil::Arm(RoutineWaitState& state) const {
    ArmCommon(state, RoutineWaitState::EKind::ePredicate);
    state.m_Predicate = m_Predicate;
    state.m_ResumeWhen = true;
}

void WaitWhile::Arm(RoutineWaitState& state) const {
    ArmCommon(state, RoutineWaitState::EKind::ePredicate);
    state.m_Predicate = m_Predicate;
    // IsReady compares the predicate's result with this value, so here false ends the wait.
    state.m_ResumeWhen = false;
}

}  // namespace zp
