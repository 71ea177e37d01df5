#include "presentation/counters/HudSwitchedCounter.h"

namespace zp {

HudSwitchedCounter::HudSwitchedCounter(const HudSwitchedCounter& other)
    : HudLikeCounter(other), m_Enabled(other.m_Enabled) {}

void HudSwitchedCounter::TurnOnOffManually(bool bOn) {
    if (bOn) {
        if (!m_Enabled || m_OnFlag == Engine::EOnOff::eOn) {
            return;
        }
        m_OnFlag = Engine::EOnOff::eOn;
        Redraw();
        SwitchTTs(true);
        return;
    }
    // From eUnset too: a counter never turned on still has its parts switched off.
    if (m_OnFlag == Engine::EOnOff::eOff) {
        return;
    }
    m_OnFlag = Engine::EOnOff::eOff;
    SwitchTTs(false);
}

void HudSwitchedCounter::TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) {
    (void)commaSeperatedGameSpecificParameterString;
    TurnOnOffManually(bOn);
}

}  // namespace zp
