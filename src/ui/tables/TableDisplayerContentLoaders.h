// The scene-file loaders of the table displayers: "TableDisplayerNull" (no fields),
// "TableDisplayerScrollableCards" and "TableDisplayerScrollableTable" (the line template, the
// table's place, lines per page, direction, scroll bar, touch area, window camera, length scale,
// and each one's buttons, speeds, drags and wheel-of-fortune settings). The composition root
// calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class TableDisplayerContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
