// The scene-file loaders of the text and texture widgets: "TextureText2D3D" (its editor fields
// under their own names), "CameraOnOffController" and "EffectControllerSimple". The composition
// root calls Register once with its registry.
#pragma once

#include <memory>

namespace zp {

class AnimationClip;
class ComponentLoaderRegistry;
class ContentNode;

class TextContentLoaders {
public:
    static void Register(ComponentLoaderRegistry& registry);
    // A clip field of a component being read: the clip named by its data file
    // ("anim/PopIn.clip.json"); a wrong path or an unknown clip fails the node.
    static std::shared_ptr<AnimationClip> ReadClip(const ContentNode& node);
};

}  // namespace zp
