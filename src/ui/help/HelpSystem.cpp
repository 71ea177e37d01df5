#include "ui/help/HelpSystem.h"

namespace zp {

void HelpSystem::Init() {
    m_Initialised = true;
    m_TriggeringEnabled = true;
    m_HelpActive = false;
}

void HelpSystem::Tick() {
    ++m_NumTicks;
}

void HelpSystem::Clear() {
    m_HelpActive = false;
}

bool HelpSystem::Trigger(const std::string& helpMessageTypeStr, const std::string& triggerSpecificDataStr,
                         bool forceFlag) {
    (void)triggerSpecificDataStr;
    (void)forceFlag;
    if (!m_Initialised || !m_TriggeringEnabled || !IsKnownHelpType(helpMessageTypeStr)) {
        return false;
    }
    return false;
}

}  // namespace zp
