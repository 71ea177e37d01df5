// The help pop-ups: short messages shown the first few times a situation arises (ball in hand, a
// snooker), queued and shown one at a time. A concrete help system (HelpSystemPool) supplies the
// message table; the global settings make the one instance and tick it every frame.
//
// Built so far: the life cycle (Init, Tick, Clear) and the request bookkeeping. Showing a message
// needs its table, its shown counts in the profile and the pop-up view, which the mesh UI work
// completes; until then no help type is known, so every request is ignored and nothing shows.
#pragma once

#include <string>

namespace zp {

class HelpSystem {
public:
    HelpSystem() = default;
    HelpSystem(const HelpSystem&) = delete;
    HelpSystem& operator=(const HelpSystem&) = delete;
    virtual ~HelpSystem() = default;

    // Empty pending list and counts, triggering enabled.
    void Init();
    // Shows pending or due help messages (none can show yet).
    void Tick();
    // Empties the pending list and makes help available now.
    void Clear();
    // Asks for the help pop-up of a type; false when it is ignored (help off, unknown type,
    // already pending, shown often enough). No type is known yet.
    bool Trigger(const std::string& helpMessageTypeStr, const std::string& triggerSpecificDataStr,
                 bool forceFlag);

    bool IsInitialised() const { return m_Initialised; }
    bool IsHelpActive() const { return m_HelpActive; }
    int GetNumTicks() const { return m_NumTicks; }

protected:
    // Whether the concrete system has a message of this type.
    virtual bool IsKnownHelpType(const std::string& helpMessageTypeStr) const {
        (void)helpMessageTypeStr;
        return false;
    }

private:
    bool m_Initialised = false;
    bool m_TriggeringEnabled = false;
    bool m_HelpActive = false;
    int m_NumTicks = 0;
};

}  // namespace zp
