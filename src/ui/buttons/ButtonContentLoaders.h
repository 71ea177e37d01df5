// The scene-file loader of the mesh button, "MenuButtonMesh": its editor fields under their own
// names, so scenes and templates carry buttons. The composition root calls Register once with its
// registry; the button variants add theirs beside it.
#pragma once

#include "platform/content/FieldTable.h"

namespace zp {

class ComponentLoaderRegistry;
class MenuButtonMesh;

class ButtonContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
    // The button's own fields, for the variants' tables to start from (they copy it).
    static const FieldTable<MenuButtonMesh>& MenuButtonMeshFields();
};

}  // namespace zp
