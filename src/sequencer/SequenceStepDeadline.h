// The time limit of a waiting step kind (a time-out or a give-up time), on the root object's frame
// clock. It starts at the step's first action after creation or after its last final outcome, so
// a step reached again in a loop waits afresh. Each waiting step owns one.
#pragma once

#include "sequencer/SequenceStep.h"

namespace zp {

class SequenceStepDeadline {
public:
    explicit SequenceStepDeadline(float seconds) : m_Seconds(seconds) {}

    // At an action: starts the limit when the step has just begun a wait.
    void ArmIfNeeded();
    // Whether the limit has passed (the frame clock is beyond its end).
    bool HasPassed() const;
    // After a final outcome (success, decision or failure): the next action starts a new wait.
    void ReArm() { m_NeedsResetting = true; }
    bool NeedsResetting() const { return m_NeedsResetting; }
    // The action of a wait that gives up: true once the condition holds, false once the limit has
    // passed, a wait meanwhile; each decision re-arms.
    SequenceStep::EStepResult DecideOrGiveUp(bool conditionHolds);
    float GetSeconds() const { return m_Seconds; }

private:
    float m_EndTime = 0.0f;
    float m_Seconds;
    bool m_NeedsResetting = true;
};

}  // namespace zp
