// The scene-file loaders of the menu backgrounds: "MovingBG1" (its pictures as PNG files of the
// data folder and its animator trigger names), "MovingBG" (pictures, clip files and its two
// display objects), "BGTint" (its two scrolling planes), "TabbedBackground" and "AtlasTileSetter"
// (its tile name). The composition root calls Register once.
#pragma once

#include <memory>

namespace zp {

class ComponentLoaderRegistry;
class ContentNode;
class Texture2D;

class BackgroundContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
    // A picture field: a PNG file of the data folder ("textures/BackgroundDusk.png"), named after
    // its file; a path that is no PNG there fails the node.
    static std::shared_ptr<Texture2D> ReadPicture(const ContentNode& node);
};

}  // namespace zp
