// Textures handed out by name: shipped in resource folders, placed in a scene's preload list,
// loaded from the resources on demand (at once or in the background) and pictures downloaded from
// the asset server's "Images" folder. A texture not there yet is a 4 × 4 placeholder registered
// under the name at once, which the download fills in or the background load replaces, so widgets
// can be built before their pictures arrive. The engine-wide cache is Engine::ms_TextureCacheEngine
// (made by the root object, initialised by the global settings with id "g"); each scene may carry
// its own in a TextureCacheComponent. Usable between Init and ReleaseAssetInstances; download
// completions that arrive after the release, or after the cache is gone, are ignored. Main thread.
#pragma once

#include "platform/render/Texture.h"
#include "platform/render/TextureResources.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class TextureCache {
public:
    struct CacheEntry {
        enum class EEntryTypes { eAssetReference = 0, eFile = 1, eResource = 2 };

        std::shared_ptr<Texture> m_Texture;
        EEntryTypes m_EntryType = EEntryTypes::eResource;
        // Marked when the placeholder is made and cleared when it is filled in or replaced: a real
        // picture may well be 4 pixels wide.
        bool m_Placeholder = false;
    };
    enum class EFetchLocation {
        ePreloaded = 0,
        eAssetServer = 1,
        eResourcesBlocking = 2,
        eResourcesAsync = 3
    };

    static constexpr int d_PlaceholderSize = 4;
    static constexpr std::string_view d_AssetServerImagesPath = "Images";
    static constexpr std::size_t d_MaxTextureNameLength = 100;

    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    void Init(std::string cacheID, std::string gameName,
              const std::vector<std::string>& textureCachePreloadResourceDirs,
              const std::vector<std::shared_ptr<Texture>>& textureCachePreloadTextures);
    // The preload list given by resource path (the global settings keep paths, not textures);
    // paths that load nothing are left out, as an empty slot of the list would be.
    void Init(std::string cacheID, std::string gameName,
              const std::vector<std::string>& textureCachePreloadResourceDirs,
              const std::vector<std::string>& textureCachePreloadTexturePaths);

    // A texture, a placeholder or nullptr (a background load already pending, a name refused).
    std::shared_ptr<Texture> RequestTextureFetch(const std::string& textureName,
                                                 EFetchLocation fetchLocation);
    // The entry's texture (the placeholder while it loads), or nullptr; starts nothing.
    std::shared_ptr<Texture> GetTexture(const std::string& textureName) const;
    // False (texture null) without an entry or while the entry holds a placeholder.
    bool TryGetTexture(const std::string& textureName, std::shared_ptr<Texture>& texture) const;
    // Moves finished background loads into their entries; true when no background load and no
    // download of this cache is pending.
    bool IsCacheReady();
    void FlushOld(std::string_view startWith, const std::vector<std::string>& texturesToKeep);
    void ClearTextureFromCache(const std::string& textureName);
    // Empties the cache at scene end; Init must follow before further use.
    void ReleaseAssetInstances();
    std::shared_ptr<Texture> AddBlankTextureToCache(const std::string& textureName,
                                                    CacheEntry::EEntryTypes entryType);
    // A finished download: with data, decoded into the entry's texture object.
    void AssetServerTextureLoadedCallback(const std::string& serverPath, const std::string& serverFilename,
                                          const std::optional<std::vector<std::uint8_t>>& imageData,
                                          const std::string& groupName);
    // No file cache of pictures is kept: both do nothing.
    void LoadCacheTexturesFromFileCache() {}
    void SaveTextureToFileCache(const std::string& cacheName, const std::vector<std::uint8_t>& imageData) {
        (void)cacheName;
        (void)imageData;
    }

    // Names become asset-server paths and file names: letters, digits, '_', '-' and '.', at most
    // d_MaxTextureNameLength, not starting with '.'. Resource names may also hold '/' between such
    // parts. Anything else is refused with a warning.
    static bool IsValidTextureName(std::string_view textureName, bool allowFolders = false);

    bool IsInitialised() const { return m_State != nullptr; }
    const std::string& GetCacheId() const { return m_CacheID; }
    const std::string& GetGameName() const { return m_GameName; }
    std::size_t GetNumTexturesHeld() const { return m_State ? m_State->m_TextureCache.size() : 0; }
    // The entry, or nullptr.
    const CacheEntry* FindEntry(const std::string& textureName) const;

private:
    // What a download completion may touch: owned here, reached by completions through a weak
    // reference, so a completion after the release or the cache's end finds nothing.
    struct State {
        std::map<std::string, CacheEntry, std::less<>> m_TextureCache;
        std::map<std::string, std::shared_ptr<TextureLoadRequest>, std::less<>> m_AsyncResourceRequests;
        std::set<std::string, std::less<>> m_PendingDownloads;
    };

    CacheEntry& AddPlaceholder(const std::string& textureName, CacheEntry::EEntryTypes entryType);
    void RequestDownload(const std::string& textureName);
    void CancelDownload(const std::string& textureName);
    static void OnDownloadDone(const std::weak_ptr<State>& state, const std::string& textureName,
                               const std::optional<std::vector<std::uint8_t>>& imageData);

    std::string m_CacheID;
    std::string m_GameName;
    std::shared_ptr<State> m_State;
};

}  // namespace zp
