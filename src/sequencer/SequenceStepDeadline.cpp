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

}  // namespace zp
