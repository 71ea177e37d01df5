// A group of scene meshes switched together: every mesh renderer below the hall's object, turned
// on and off as one, and the hall's object itself. No part of the game switches a hall (it renders
// as placed); the operations stay for the editor and debug tools. A component on the group's root.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <vector>

namespace zp {

class MeshRenderer;

class Hall : public CloneableComponent<Hall> {
public:
    static constexpr const char* d_TypeName = "Hall";
    enum class EDetailLevels { eHigh = 0, eMedium = 1, eLow = 2 };
    static constexpr int d_NumDebugSettings = 4;

    Hall() = default;
    Hall(const Hall& other)
        : CloneableComponent<Hall>(other),
          m_bEnabled(other.m_bEnabled),
          m_DebugSetting(other.m_DebugSetting) {}

    // Every renderer below the object, found when it wakes.
    std::vector<Handle<MeshRenderer>> m_MeshRenderers;
    bool m_bEnabled = false;
    int m_DebugSetting = 0;

    void TurnOn(bool bOn);
    // Only re-activates an enabled hall: the level changes nothing else.
    void SetDetailLevel(EDetailLevels level);
    void TurnRenderingOnOff(bool bOn);
    // 0, 1, 2, 3, then 0 again.
    void DebugStepSettings();

protected:
    void Awake() override;
};

}  // namespace zp
