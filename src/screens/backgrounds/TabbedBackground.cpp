/*
 * Splits the tab renderers, sorted by object name, into an on-list and an off-list when the
 * component wakes, then shows one tab as active. SetActiveTab matches the lists by position and so
 * relies on that order: Tab1, Tab1Off, Tab2, Tab2Off become Tab1, Tab2 and Tab1Off, Tab2Off. Tab 0
 * is active at first.
 */
#include "screens/backgrounds/TabbedBackground.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zp {

namespace {

// "Tab" followed by a digit: "TabA" is no tab.
bool IsTabName(std::string_view name) {
    // The size check keeps the index in range, and the cast is needed because isdigit is undefined
    // for negative char values.
    return name.size() > TabbedBackground::d_TabPrefix.size() && name.starts_with(TabbedBackground::d_TabPrefix) &&
           std::isdigit(static_cast<unsigned char>(name[TabbedBackground::d_TabPrefix.size()])) != 0;
}

}  // namespace

void TabbedBackground::Awake() {
    std::vector<MeshRenderer*> renderers = GetComponentsInChildren<MeshRenderer>();
    // Names compare character by character, so Tab10 comes before Tab2, and a tab's index is its
    // place in that order.
    std::stable_sort(renderers.begin(), renderers.end(), [](const MeshRenderer* a, const MeshRenderer* b) {
        return a->GetSceneObject().GetName() < b->GetSceneObject().GetName();
    });
    m_TabsOn.clear();
    m_TabsOff.clear();
    for (MeshRenderer* renderer : renderers) {
        const std::string& name = renderer->GetSceneObject().GetName();
        if (!IsTabName(name)) {
            continue;
        }
        if (name.find(d_OffMarker) == std::string::npos) {
            renderer->SetEnabled(false);
            m_TabsOn.push_back(renderer);
        } else {
            renderer->SetEnabled(true);
            m_TabsOff.push_back(renderer);
        }
    }
    SetActiveTab(0);
}

void TabbedBackground::SetActiveTab(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(m_TabsOn.size())) {
        return;
    }
    for (std::size_t i = 0; i < m_TabsOn.size(); ++i) {
        const bool active = static_cast<int>(i) == tabIndex;
        m_TabsOn[i]->SetEnabled(active);
        // The scene gives one off-picture per tab; a missing one leaves nothing to hide.
        if (i < m_TabsOff.size()) {
            m_TabsOff[i]->SetEnabled(!active);
        }
    }
}

}  // namespace zp
