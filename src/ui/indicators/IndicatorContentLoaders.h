// The scene-file loaders of the progress and position indicators: "MenuProgressBarMesh" (no
// fields: its "Fill" child and renderers are found when it wakes), "MenuProgressDotsMesh",
// "MenuScrollBar" and "MenuTablePositionDots", each with its editor fields under their own names.
// The composition root calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class IndicatorContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
