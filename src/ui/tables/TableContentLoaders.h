// The scene-file loaders of the table lines and tables: "TableLine" (its hilight colours),
// "TableLineCarousel" (also its shrink fraction) and "TableUniqueID" (the table's scene data). The
// composition root calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class TableContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
