// A toggle that shows its state by swapping the pooled definition its pictures and texts come
// from: the pressed template while on, the released one while off. Both templates go into the
// button's object pool when it is created. A component on its button object.
#pragma once

#include "ui/buttons/MenuButtonMeshToggleBase.h"

#include <string>

namespace zp {

class MenuButtonMeshToggleDefinition
    : public CloneableComponent<MenuButtonMeshToggleDefinition, MenuButtonMeshToggleBase> {
public:
    MenuButtonMeshToggleDefinition() = default;
    MenuButtonMeshToggleDefinition(const MenuButtonMeshToggleDefinition& other);

    // --- Editor data: templates of the object store ---
    SceneObject* m_PressedDefinitionTemplate = nullptr;
    SceneObject* m_ReleasedDefinitionTemplate = nullptr;

    void Init() override;

    const std::string& GetPressedDefinitionName() const { return m_PressedDefinitionName; }
    const std::string& GetReleasedDefinitionName() const { return m_ReleasedDefinitionName; }

protected:
    void SetOnOffInternalVirtual(bool onFlag, bool snapStraightThere, bool saveInPersistentData) override;

private:
    std::string m_PressedDefinitionName;
    std::string m_ReleasedDefinitionName;
};

}  // namespace zp
