// A scene's own texture cache, on the scene object "SceneTextureCache"; Engine::GetTextureCacheScene
// hands out its cache. The cache id, the resource folders and the textures to preload are scene
// data. The cache is made and initialised when the component is created and released with it.
#pragma once

#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "profile/textures/TextureCache.h"

#include <memory>
#include <string>
#include <vector>

namespace zp {

class TextureCacheComponent : public CloneableComponent<TextureCacheComponent> {
public:
    TextureCacheComponent() = default;
    // A copy carries the scene data and makes its own cache.
    TextureCacheComponent(const TextureCacheComponent& other)
        : CloneableComponent<TextureCacheComponent>(other),
          m_UniqueCacheID(other.m_UniqueCacheID),
          m_PreloadResourceDirs(other.m_PreloadResourceDirs),
          m_PreloadTextures(other.m_PreloadTextures) {}

    std::string m_UniqueCacheID;
    std::vector<std::string> m_PreloadResourceDirs;
    std::vector<std::shared_ptr<Texture>> m_PreloadTextures;
    TextureCache m_TextureCache;

    TextureCache& GetTextureCache() { return m_TextureCache; }

protected:
    void Awake() override;
    void OnDestroy() override { m_TextureCache.ReleaseAssetInstances(); }
};

}  // namespace zp
