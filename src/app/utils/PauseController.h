// Lets several independent requesters pause one component without knowing about each other: the owner is
// paused while at least one requester name is held. Each pausable component owns one.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace zp {

class PauseController {
public:
    PauseController() = default;

    // Adds (pauseFlag true) or removes (false) the requester; repeating either changes nothing.
    void Pause(std::string_view requestersName, bool pauseFlag);
    // As above; transistionedToNewState tells whether the paused state changed, which is usually the only
    // moment an owner reacts.
    void Pause(std::string_view requestersName, bool pauseFlag, bool& transistionedToNewState);
    // Not paused, whoever asked.
    void Clear();

    bool GetIsPaused() const { return m_PausedStateCurrent; }
    const std::set<std::string, std::less<>>& GetRequestersNames() const {
        return m_PauseRequestersNoDuplicates;
    }

private:
    std::set<std::string, std::less<>> m_PauseRequestersNoDuplicates;
    bool m_PausedStateCurrent = false;
};

}  // namespace zp
