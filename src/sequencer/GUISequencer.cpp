#include "sequencer/GUISequencer.h"

namespace zp {

GUISequencer::ESequenceStatus GUISequencer::Tick(float timeDeltaInSeconds) {
    (void)timeDeltaInSeconds;
    // No steps: the script is done.
    m_Status = ESequenceStatus::eEndedSuccessfully;
    return m_Status;
}

}  // namespace zp
