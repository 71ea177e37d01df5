// Textures from resources, preloads and the asset server (Engine::ms_TextureCacheEngine, made by
// the root object; each scene may carry its own in a TextureCacheComponent). Built so far: the
// empty cache, which is ready and holds nothing, and Init, which keeps the cache id, the game
// name and what to preload. The texture-cache issue completes the preloads (nothing is loaded
// yet: the platform has no texture source), the downloads and the atlases.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zp {

class TextureCache {
public:
    TextureCache() = default;

    void Init(std::string cacheId, std::string gameName, std::vector<std::string> preloadResourceDirs,
              std::vector<std::string> preloadTextures) {
        m_CacheId = std::move(cacheId);
        m_GameName = std::move(gameName);
        m_PreloadResourceDirs = std::move(preloadResourceDirs);
        m_PreloadTextures = std::move(preloadTextures);
    }

    bool IsCacheReady() const { return true; }
    const std::string& GetCacheId() const { return m_CacheId; }
    const std::string& GetGameName() const { return m_GameName; }
    const std::vector<std::string>& GetPreloadResourceDirs() const { return m_PreloadResourceDirs; }
    const std::vector<std::string>& GetPreloadTextures() const { return m_PreloadTextures; }
    // Textures held: none until the preloads and downloads exist.
    std::size_t GetNumTexturesHeld() const { return 0; }

private:
    std::string m_CacheId;
    std::string m_GameName;
    std::vector<std::string> m_PreloadResourceDirs;
    std::vector<std::string> m_PreloadTextures;
};

}  // namespace zp
