// A running smoke test (Engine::ms_SmokeTests_GUISequencer): the steps of one script, ticked once
// per frame by the root object's smoke-test hook. Built so far: the status and the tick of a
// sequence with no steps, which ends at once; the sequencer issue completes the script
// interpreter and its steps. The root object sets no test up until then.
#pragma once

#include <string>

#include "app/root/EngineServices.h"

namespace zp {

class GUISequencer {
public:
    // The root object's smoke-test status, which the tick hands on as it is.
    using ESequenceStatus = EngineServices::ESequenceStatus;

    explicit GUISequencer(std::string testName) : m_TestName(std::move(testName)) {}

    ESequenceStatus Tick(float timeDeltaInSeconds);
    ESequenceStatus GetStatus() const { return m_Status; }
    const std::string& GetTestName() const { return m_TestName; }

private:
    std::string m_TestName;
    ESequenceStatus m_Status = ESequenceStatus::eInProgress;
};

}  // namespace zp
