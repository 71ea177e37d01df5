// A scene's own texture cache, on the scene object "SceneTextureCache"; Engine::GetTextureCacheScene
// hands out its m_TextureCache. Released with its scene.
#pragma once

#include "platform/scene/Component.h"
#include "profile/TextureCache.h"

namespace zp {

class TextureCacheComponent : public CloneableComponent<TextureCacheComponent> {
public:
    TextureCacheComponent() = default;
    TextureCacheComponent(const TextureCacheComponent& other)
        : CloneableComponent<TextureCacheComponent>(other) {}

    TextureCache m_TextureCache;
};

}  // namespace zp
