// The scene-file loader of the mesh button, "MenuButtonMesh": its editor fields under their own
// names, so scenes and templates carry buttons. The composition root calls Register once with its
// registry; the button variants add theirs beside it.
#pragma once

#include "platform/content/FieldTable.h"
#include "ui/buttons/MenuButtonMesh.h"

#include <type_traits>

namespace zp {

class ComponentLoaderRegistry;

class ButtonContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
    // The button's own fields.
    static const FieldTable<MenuButtonMesh>& MenuButtonMeshFields();
    // Adds the button's own fields to the table of a button class: the variants start theirs so.
    template <class T>
        requires std::is_base_of_v<MenuButtonMesh, T>
    static void AddMenuButtonMeshFields(FieldTable<T>& table) {
        for (const auto& field : MenuButtonMeshFields().GetFields()) {
            table.Custom(field.m_Name, field.m_Kind, field.m_Required,
                         [read = field.m_Read](const ContentNode& node, T& button) { read(node, button); });
        }
    }
};

}  // namespace zp
