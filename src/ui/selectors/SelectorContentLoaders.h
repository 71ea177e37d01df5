// The scene-file loaders of the value selectors: "MenuSelector" (arrow button objects, value text,
// position indicator, stored value, range or list, picture meshes and their descriptions) and
// "MenuSelectorCarousel" (the same, with the item template, the item count and the items' parent);
// the picture strip "MenuSelectorScroll" (strip material, usable tile count, arrow button objects
// and screen-fitting flags). Arrows that carry no button, a range upside down and an item template
// with fewer meshes than items are content errors. The composition root calls Register once.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class SelectorContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
