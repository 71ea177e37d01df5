// The scene-file loaders of the head-up display's ball widgets: the ball highlighter and its
// lines, the two ball racks, the computer's progress bar, the ghost ball, the online markers and
// the auto-aim marker. The composition root calls Register once with its registry.
#pragma once

namespace zp {

class ComponentLoaderRegistry;

class HudBallsContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
};

}  // namespace zp
