/*
 * Keeps a set of requester names and derives the paused state from whether it is empty. Requests
 * are not counted: a name that asked twice is released by one call.
 */
#include "app/utils/PauseController.h"

namespace zp {

void PauseController::Pause(std::string_view requestersName, bool pauseFlag) {
    bool transitioned = false;
    Pause(requestersName, pauseFlag, transitioned);
}

void PauseController::Pause(std::string_view requestersName, bool pauseFlag, bool& transistionedToNewState) {
    const bool wasPaused = m_PausedStateCurrent;
    if (pauseFlag) {
        m_PauseRequestersNoDuplicates.emplace(requestersName);
    } else if (auto found = m_PauseRequestersNoDuplicates.find(requestersName);
               found != m_PauseRequestersNoDuplicates.end()) {
        m_PauseRequestersNoDuplicates.erase(found);
    }
    m_PausedStateCurrent = !m_PauseRequestersNoDuplicates.empty();
    // If A and then B pause, only A's call reports a change; on release, only the last one does.
    transistionedToNewState = m_PausedStateCurrent != wasPaused;
}

// Reports no transition, so an owner that reacts to changes must compare the state itself.
void PauseController::Clear() {
    m_PausedStateCurrent = false;
    m_PauseRequestersNoDuplicates.clear();
}

}  // namespace zp
