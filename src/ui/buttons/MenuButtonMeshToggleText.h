// A toggle that shows its state by changing its texts, meshes, materials and colours, each after
// its own delay, and by the cameo triggers "StraightToOn" / "StraightToOff" when the state is shown
// without animation. A new switch cancels the changes still waiting from the one before, so a quick
// double toggle always ends showing the state it ends in. A component on its button object.
#pragma once

#include "platform/routines/Routine.h"
#include "ui/buttons/MenuButtonMeshToggleBase.h"
#include "ui/buttons/ToggleTextInfo.h"

#include <vector>

namespace zp {

class MenuButtonMeshToggleText : public CloneableComponent<MenuButtonMeshToggleText, MenuButtonMeshToggleBase> {
public:
    static constexpr const char* d_StraightToOnTrigger = "StraightToOn";
    static constexpr const char* d_StraightToOffTrigger = "StraightToOff";

    MenuButtonMeshToggleText() = default;
    MenuButtonMeshToggleText(const MenuButtonMeshToggleText& other);

    // --- Editor data ---
    std::vector<ToggleTextInfo> m_TextToSetWhenOff;
    std::vector<ToggleTextInfo> m_TextToSetWhenOn;

    // Changes started and not yet applied.
    std::size_t GetPendingChangeCount() const;

protected:
    void SetOnOffInternalVirtual(bool onFlag, bool snapStraightThere, bool saveInPersistentData) override;

private:
    void SetOnOffText(bool onFlag);
    void Apply(const ToggleTextInfo& info);
    Routine ApplyAfterDelay(ToggleTextInfo info);

    std::vector<RoutineHandle> m_TextRoutines;
};

}  // namespace zp
