/*
 * Registers the two state templates with the button's object pool and afterwards refers to them by
 * name: Init fills the names, and each switch passes the new state's name to SetDefinition.
 */
#include "ui/buttons/MenuButtonMeshToggleDefinition.h"

#include "app/pools/ObjectPool.h"

namespace zp {

// Only the template pointers are copied; the clone's names stay empty until its own Init fills
// them.
MenuButtonMeshToggleDefinition::MenuButtonMeshToggleDefinition(const MenuButtonMeshToggleDefinition& other)
    : CloneableComponent<MenuButtonMeshToggleDefinition, MenuButtonMeshToggleBase>(other),
      m_PressedDefinitionTemplate(other.m_PressedDefinitionTemplate),
      m_ReleasedDefinitionTemplate(other.m_ReleasedDefinitionTemplate) {}

void MenuButtonMeshToggleDefinition::Init() {
    ObjectPool* pool = GetObjectPool();
    for (auto [definition, name] : {std::pair{m_PressedDefinitionTemplate, &m_PressedDefinitionName},
                                    std::pair{m_ReleasedDefinitionTemplate, &m_ReleasedDefinitionName}}) {
        // A state without a template keeps an empty name, which SetOnOffInternalVirtual skips,
        // leaving the current definition in place.
        if (definition == nullptr) {
            continue;
        }
        if (pool != nullptr) {
            pool->AddTemplateToPool(*definition, 1);
        }
        *name = definition->GetName();
    }
    // The names are filled before the base Init, so a state shown from there on finds them.
    MenuButtonMeshToggleBase::Init();
}

void MenuButtonMeshToggleDefinition::SetOnOffInternalVirtual(bool onFlag, bool snapStraightThere,
                                                             bool saveInPersistentData) {
    (void)snapStraightThere;
    MenuButtonMeshToggleBase::SetOnOffInternalVirtual(onFlag, false, saveInPersistentData);
    const std::string& name = onFlag ? m_PressedDefinitionName : m_ReleasedDefinitionName;
    if (!name.empty()) {
        SetDefinition(name, nullptr, nullptr);
    }
}

}  // namespace zp
