// A row of tab pictures with one tab shown active: every mesh renderer under the component named
// "Tab" and a digit is an on-tab, or an off-tab when its name holds "Off"; the active tab shows its
// on-picture and every other tab its off-picture. Set up once when made; a component on the row's
// object.
#pragma once

#include "platform/scene/Component.h"

#include <string_view>
#include <vector>

namespace zp {

class MeshRenderer;

class TabbedBackground : public CloneableComponent<TabbedBackground> {
public:
    static constexpr std::string_view d_TabPrefix = "Tab";
    static constexpr std::string_view d_OffMarker = "Off";

    TabbedBackground() = default;
    // The copy finds its own renderers when it wakes.
    TabbedBackground(const TabbedBackground& other) : CloneableComponent<TabbedBackground>(other) {}

    // Ignored unless 0 <= tabIndex < the number of on-tabs.
    void SetActiveTab(int tabIndex);

    const std::vector<MeshRenderer*>& GetTabsOn() const { return m_TabsOn; }
    const std::vector<MeshRenderer*>& GetTabsOff() const { return m_TabsOff; }

protected:
    void Awake() override;

private:
    std::vector<MeshRenderer*> m_TabsOn;
    std::vector<MeshRenderer*> m_TabsOff;
};

}  // namespace zp
