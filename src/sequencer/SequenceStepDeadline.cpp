/*
 * Measures a wait against the frame clock: the end is fixed at the wait's first action, and each
 * final decision clears it for the next wait.
 */
#include "sequencer/SequenceStepDeadline.h"

#include "app/root/Engine.h"

namespace zp {

void SequenceStepDeadline::ArmIfNeeded() {
    if (m_NeedsResetting) {
        m_EndTime = Engine::ms_TimeUpdateStartTime + m_Seconds;
        m_NeedsResetting = false;
    }
}

bool SequenceStepDeadline::HasPassed() const {
    return Engine::ms_TimeUpdateStartTime > m_EndTime;
}

SequenceStep::EStepResult SequenceStepDeadline::DecideOrGiveUp(bool conditionHolds) {
    ArmIfNeeded();
    // Tested before the limit, so a condition that holds on the frame the limit passes still
    // decides true.
    if (conditionHolds) {
        ReArm();
        return SequenceStep::EStepResult::eStepped_Decision_True;
    }
    if (HasPassed()) {
        ReArm();
        return SequenceStep::EStepResult::eStepped_Decision_False;
    }
    return SequenceStep::EStepResult::eWaiting;
}

}  // namespace zp
