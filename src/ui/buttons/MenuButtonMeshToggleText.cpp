/*
 * Applies a list of button changes for the state just switched to. SetOnOffInternalVirtual passes
 * the state to the base, fires a trigger for a snap, then has SetOnOffText start one routine per
 * change or, on a disabled button, apply it directly. m_TextRoutines holds the handles of the
 * latest switch, so that the next one can stop them.
 */
#include "ui/buttons/MenuButtonMeshToggleText.h"

#include "platform/routines/RoutineWaits.h"

#include <algorithm>

namespace zp {

MenuButtonMeshToggleText::MenuButtonMeshToggleText(const MenuButtonMeshToggleText& other)
    : CloneableComponent<MenuButtonMeshToggleText, MenuButtonMeshToggleBase>(other),
      m_TextToSetWhenOff(other.m_TextToSetWhenOff),
      m_TextToSetWhenOn(other.m_TextToSetWhenOn) {}

void MenuButtonMeshToggleText::SetOnOffInternalVirtual(bool onFlag, bool snapStraightThere,
                                                       bool saveInPersistentData) {
    MenuButtonMeshToggleBase::SetOnOffInternalVirtual(onFlag, false, saveInPersistentData);
    if (snapStraightThere) {
        CameoTrigger(onFlag ? d_StraightToOnTrigger : d_StraightToOffTrigger, false, -1, {}, {}, 0.0f);
    }
    SetOnOffText(onFlag);
}

void MenuButtonMeshToggleText::SetOnOffText(bool onFlag) {
    // The changes of the previous switch must not land after this one's.
    for (RoutineHandle handle : m_TextRoutines) {
        StopRoutine(handle);
    }
    m_TextRoutines.clear();
    const std::vector<ToggleTextInfo>& infos = onFlag ? m_TextToSetWhenOn : m_TextToSetWhenOff;
    for (const ToggleTextInfo& info : infos) {
        // On this path m_DelayInSeconds is ignored and no handle is kept, so nothing is pending
        // afterwards.
        if (!IsActiveAndEnabled()) {
            // Routines run only on an enabled button; a button that is off (or being turned on,
            // before it is enabled) takes the state's look at once.
            Apply(info);
            continue;
        }
        RoutineHandle handle = StartRoutine(ApplyAfterDelay(info));
        if (handle.IsValid()) {
            m_TextRoutines.push_back(handle);
        }
    }
}

// The record is taken by value because the coroutine outlives the loop that starts it; a reference
// could dangle if the editor lists changed during the wait.
Routine MenuButtonMeshToggleText::ApplyAfterDelay(ToggleTextInfo info) {
    if (info.m_DelayInSeconds > 0.0f) {
        co_await WaitForSeconds(info.m_DelayInSeconds);
    } else {
        co_await WaitForFrame{};
    }
    Apply(info);
}

void MenuButtonMeshToggleText::Apply(const ToggleTextInfo& info) {
    // The four parts are independent, and 0 is a valid target: m_TextIndex 0 with the other
    // targets at -1 changes text 0 alone.
    if (info.m_TextIndex >= 0) {
        SetText(info.m_Text, info.m_TextIndex);
    }
    if (info.m_MeshIndexToSet >= 0) {
        SetMesh(info.m_MeshIndexToSet, info.m_MeshTextureIndex);
    }
    if (info.m_MaterialIndexToSet >= 0) {
        SetMaterial(info.m_MaterialIndexToSet, info.m_MaterialTextureIndex, 0);
    }
    if (info.m_ColourIndexToSet >= 0) {
        MenuButtonMesh::SetMaterialColour(info.m_ColourIndexToSet, info.m_ColourTextureIndex, 0);
    }
}

std::size_t MenuButtonMeshToggleText::GetPendingChangeCount() const {
    // Finished routines keep their handles in the list until the next switch, so its size would
    // count too many.
    return static_cast<std::size_t>(std::count_if(m_TextRoutines.begin(), m_TextRoutines.end(),
                                                  [this](RoutineHandle handle) { return IsRoutineRunning(handle); }));
}

}  // namespace zp
