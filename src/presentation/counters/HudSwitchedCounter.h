// A like counter that keeps its own on/off state and an enable flag (tickets and chalk boosts):
// turning on redraws and switches its widgets on once, turning off switches them off once, a
// disabled counter refuses to turn on. The base of those two components.
#pragma once

#include "app/root/Engine.h"
#include "presentation/counters/HudLikeCounter.h"

#include <string>

namespace zp {

class HudSwitchedCounter : public HudLikeCounter {
public:
    void TurnOnOffManually(bool bOn);
    // From the counter's screen; the parameter string is not read.
    void TurnOnOff(bool bOn, const std::string& commaSeperatedGameSpecificParameterString) override;
    void SetEnable(bool bOn) { m_Enabled = bOn; }
    bool IsEnabled() const { return m_Enabled; }
    Engine::EOnOff GetOnFlag() const { return m_OnFlag; }
    bool IsOn() const { return m_OnFlag == Engine::EOnOff::eOn; }

protected:
    HudSwitchedCounter() = default;
    HudSwitchedCounter(const HudSwitchedCounter& other);

    bool m_Enabled = true;
    Engine::EOnOff m_OnFlag = Engine::EOnOff::eUnset;
};

}  // namespace zp
