// The scene-file loaders of the front end's top panel: "MenuMainPanel" (its cameras, background,
// highlight ring, name bar, experience bar and counters, all references into the panel's tree)
// and "FEPlayerNameBar" (its widgets, animator and the name's widest share of the screen), and the
// screen fitting its bar stands on ("MeshAspectRatioOrthoAdjuster"). The composition root calls
// Register once.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class PanelContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
