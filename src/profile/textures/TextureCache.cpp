/*
 * Hands out textures by name, giving a blank placeholder at once when the picture still has to
 * arrive. Downloads fill the placeholder from a callback, while asynchronous resource loads are
 * collected when IsCacheReady is polled. Everything that changes lives in one shared state made by
 * Init; callbacks hold it weakly, so they do nothing once it is gone. Init must come before any
 * fetch, and ReleaseAssetInstances puts the cache back to where it was before Init.
 */
#include "profile/textures/TextureCache.h"

#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "platform/log/Log.h"
#include "profile/device/FilePaths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zp {

namespace {

// Letters are the ASCII ones only, independent of the locale. Slash, backslash and colon are
// absent, so one part cannot contain a path separator.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Refusing a leading dot rules out "." and ".." as parts; dots further on, as in "a.b", are
// allowed.
bool IsValidNamePart(std::string_view part) {
    return !part.empty() && part.front() != '.' && std::all_of(part.begin(), part.end(), IsNameChar);
}

bool CheckName(std::string_view textureName, bool allowFolders) {
    if (TextureCache::IsValidTextureName(textureName, allowFolders)) {
        return true;
    }
    // Logs at most 40 characters, so a very long name cannot flood the log.
    Log::Warning("TextureCache: refused the texture name \"" + std::string(textureName.substr(0, 40)) + "\"");
    return false;
}

}  // namespace

// Destroying the cache releases its state, after which download callbacks still under way find
// nothing to lock.
TextureCache::~TextureCache() = default;

bool TextureCache::IsValidTextureName(std::string_view textureName, bool allowFolders) {
    if (textureName.empty() || textureName.size() > d_MaxTextureNameLength) {
        return false;
    }
    if (!allowFolders) {
        return IsValidNamePart(textureName);
    }
    std::size_t start = 0;
    // The comparison includes the size so that a trailing slash is caught: for "a/" the second
    // round starts at 2, finds an empty part and refuses it. For "a/b" the second part ends at 3,
    // start becomes 4 and the loop ends.
    while (start <= textureName.size()) {
        const std::size_t end = std::min(textureName.find('/', start), textureName.size());
        if (!IsValidNamePart(textureName.substr(start, end - start))) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Entries are keyed by texture name and later ones replace earlier ones, so a texture from the
// preload list wins over a folder resource of the same name. Calling it again starts from an empty
// state, and callbacks tied to the old state no longer have any effect.
void TextureCache::Init(std::string cacheID, std::string gameName,
                        const std::vector<std::string>& textureCachePreloadResourceDirs,
                        const std::vector<std::shared_ptr<Texture>>& textureCachePreloadTextures) {
    m_CacheID = std::move(cacheID);
    m_GameName = std::move(gameName);
    m_State = std::make_shared<State>();
    for (const std::string& folder : textureCachePreloadResourceDirs) {
        for (std::shared_ptr<Texture>& texture : TextureResources::LoadAll(folder)) {
            // The name is copied first because the texture is moved from in the next statement,
            // whose right side is evaluated before the map index.
            const std::string name = texture->GetName();
            m_State->m_TextureCache[name] =
                CacheEntry{std::move(texture), CacheEntry::EEntryTypes::eResource, false};
        }
    }
    for (const std::shared_ptr<Texture>& texture : textureCachePreloadTextures) {
        if (texture != nullptr) {
            m_State->m_TextureCache[texture->GetName()] =
                CacheEntry{texture, CacheEntry::EEntryTypes::eAssetReference, false};
        }
    }
}

// A path that cannot be loaded adds a null to the list, which the other overload skips.
void TextureCache::Init(std::string cacheID, std::string gameName,
                        const std::vector<std::string>& textureCachePreloadResourceDirs,
                        const std::vector<std::string>& textureCachePreloadTexturePaths) {
    std::vector<std::shared_ptr<Texture>> textures;
    for (const std::string& path : textureCachePreloadTexturePaths) {
        textures.push_back(TextureResources::Load(path));
    }
    Init(std::move(cacheID), std::move(gameName), textureCachePreloadResourceDirs, textures);
}

// Gives nullptr both before Init and for an unknown name. The pointer holds only until the entry
// is erased, so it should not be kept.
const TextureCache::CacheEntry* TextureCache::FindEntry(const std::string& textureName) const {
    if (!m_State) {
        return nullptr;
    }
    auto it = m_State->m_TextureCache.find(textureName);
    return it == m_State->m_TextureCache.end() ? nullptr : &it->second;
}

std::shared_ptr<Texture> TextureCache::RequestTextureFetch(const std::string& textureName,
                                                           EFetchLocation fetchLocation) {
    if (!m_State) {
        Log::Warning("TextureCache: a fetch before Init");
        return nullptr;
    }
    // Only a real picture ends the fetch here; a placeholder goes on, so a fetch repeated after a
    // failed download tries again. The cancel matters when a resource load filled the entry while
    // a download of the same name was still pending.
    if (const CacheEntry* entry = FindEntry(textureName); entry != nullptr && !entry->m_Placeholder) {
        CancelDownload(textureName);
        return entry->m_Texture;
    }
    switch (fetchLocation) {
        case EFetchLocation::ePreloaded:
            // Starts no loading: a name that was not preloaded gets a placeholder that stays blank
            // until some other fetch supplies the picture.
            return AddPlaceholder(textureName, CacheEntry::EEntryTypes::eFile).m_Texture;
        case EFetchLocation::eAssetServer: {
            if (!CheckName(textureName, false)) {
                return nullptr;
            }
            // The placeholder must be in the cache before the download ends, since OnDownloadDone
            // discards data for names it does not find there.
            std::shared_ptr<Texture> texture =
                AddPlaceholder(textureName, CacheEntry::EEntryTypes::eFile).m_Texture;
            RequestDownload(textureName);
            return texture;
        }
        case EFetchLocation::eResourcesBlocking: {
            if (!CheckName(textureName, true)) {
                return nullptr;
            }
            if (std::shared_ptr<Texture> texture = TextureResources::Load(textureName)) {
                // Puts a different texture object in the entry, unlike a download, which fills the
                // existing one. Whoever holds an earlier placeholder gets the loaded texture by
                // asking again.
                m_State->m_TextureCache[textureName] =
                    CacheEntry{texture, CacheEntry::EEntryTypes::eResource, false};
                return texture;
            }
            return AddPlaceholder(textureName, CacheEntry::EEntryTypes::eResource).m_Texture;
        }
        case EFetchLocation::eResourcesAsync: {
            // While a load of this name is under way, another asynchronous fetch returns nullptr;
            // GetTexture still gives the placeholder.
            if (!CheckName(textureName, true) || m_State->m_AsyncResourceRequests.contains(textureName)) {
                return nullptr;
            }
            std::shared_ptr<Texture> texture =
                AddPlaceholder(textureName, CacheEntry::EEntryTypes::eResource).m_Texture;
            // Only starts the load. The result enters the cache when IsCacheReady finds it done,
            // so someone has to keep polling.
            m_State->m_AsyncResourceRequests[textureName] = TextureResources::LoadAsync(textureName);
            return texture;
        }
    }
    return nullptr;
}

// Returns placeholders too; use TryGetTexture when only a finished picture will do.
std::shared_ptr<Texture> TextureCache::GetTexture(const std::string& textureName) const {
    const CacheEntry* entry = FindEntry(textureName);
    return entry != nullptr ? entry->m_Texture : nullptr;
}

bool TextureCache::TryGetTexture(const std::string& textureName, std::shared_ptr<Texture>& texture) const {
    const CacheEntry* entry = FindEntry(textureName);
    // The output is overwritten in every case, so a failed call leaves it null and not at its
    // previous value.
    texture = entry != nullptr && !entry->m_Placeholder ? entry->m_Texture : nullptr;
    return texture != nullptr;
}

// More than a query: this is where finished asynchronous loads are put into the cache. Before Init
// there is nothing to wait for, so it answers true.
bool TextureCache::IsCacheReady() {
    if (!m_State) {
        return true;
    }
    for (auto it = m_State->m_AsyncResourceRequests.begin(); it != m_State->m_AsyncResourceRequests.end();) {
        if (!it->second->IsDone()) {
            ++it;
            continue;
        }
        // A load that ended without a texture leaves the placeholder but is still removed from the
        // list, so a failure does not keep the cache unready for ever.
        if (std::shared_ptr<Texture> texture = it->second->GetTexture()) {
            auto entry = m_State->m_TextureCache.find(it->first);
            // The entry may have been cleared while the load ran; its result is then dropped and
            // not added again.
            if (entry != m_State->m_TextureCache.end()) {
                entry->second.m_Texture = std::move(texture);
                entry->second.m_Placeholder = false;
            }
        }
        // Erasing returns the next element, which is why the loop header does not advance the
        // iterator.
        it = m_State->m_AsyncResourceRequests.erase(it);
    }
    return m_State->m_AsyncResourceRequests.empty() && m_State->m_PendingDownloads.empty();
}

void TextureCache::FlushOld(std::string_view startWith, const std::vector<std::string>& texturesToKeep) {
    if (!m_State) {
        return;
    }
    // The names are copied out first because clearing erases from the map, which must not happen
    // while it is being iterated.
    std::vector<std::string> names;
    for (const auto& [name, entry] : m_State->m_TextureCache) {
        names.push_back(name);
    }
    for (const std::string& name :
         ZanthUtils::SelectNamesToFlush(std::move(names), startWith, texturesToKeep)) {
        ClearTextureFromCache(name);
    }
}

// What is removed depends on the entry's type: file entries also lose their file on disk,
// resources only their cache entry.
void TextureCache::ClearTextureFromCache(const std::string& textureName) {
    if (!m_State) {
        return;
    }
    auto it = m_State->m_TextureCache.find(textureName);
    if (it == m_State->m_TextureCache.end()) {
        return;
    }
    switch (it->second.m_EntryType) {
        case CacheEntry::EEntryTypes::eAssetReference:
            return;  // preload-list textures stay for the cache's life
        case CacheEntry::EEntryTypes::eFile: {
            // The path is built from the name, so only a checked name may reach the disk.
            if (IsValidTextureName(textureName) && IsValidTextureName(m_CacheID)) {
                // With cache ID "menu" and texture "flag" the file name is "img_menu_flag" plus
                // the texture extension. The ID keeps files of different caches apart.
                const std::filesystem::path file =
                    std::filesystem::path(FilePaths::GetPersistentDataPath()) /
                    ("img_" + m_CacheID + "_" + textureName + FilePaths::GetTextureExtension());
                std::error_code error;
                std::filesystem::remove(file, error);  // a missing file is no error
            }
            break;
        }
        case CacheEntry::EEntryTypes::eResource:
            break;
    }
    // Takes the name out of the pending set, so IsCacheReady stops waiting for it. An asynchronous
    // resource load is not cancelled; it finishes in IsCacheReady and finds no entry.
    CancelDownload(textureName);
    m_State->m_TextureCache.erase(it);
}

void TextureCache::ReleaseAssetInstances() {
    if (!m_State) {
        return;
    }
    for (auto& [name, entry] : m_State->m_TextureCache) {
        // Only loaded resources are unloaded. Placeholders were created here and are freed with
        // their last reference, and preload-list textures are merely let go.
        if (entry.m_EntryType == CacheEntry::EEntryTypes::eResource && !entry.m_Placeholder) {
            TextureResources::Unload(entry.m_Texture);
        }
        CancelDownload(name);
    }
    // Completions still on their way hold only a weak reference to this state.
    m_State.reset();
}

// Starts neither a load nor a download, and gives nullptr before Init.
std::shared_ptr<Texture> TextureCache::AddBlankTextureToCache(const std::string& textureName,
                                                              CacheEntry::EEntryTypes entryType) {
    if (!m_State) {
        return nullptr;
    }
    return AddPlaceholder(textureName, entryType).m_Texture;
}

void TextureCache::AssetServerTextureLoadedCallback(const std::string& serverPath,
                                                    const std::string& serverFilename,
                                                    const std::optional<std::vector<std::uint8_t>>& imageData,
                                                    const std::string& groupName) {
    (void)serverPath;
    (void)groupName;
    // The file name serves as the cache key. Without a state the weak reference is empty and the
    // data is ignored.
    OnDownloadDone(m_State, serverFilename, imageData);
}

TextureCache::CacheEntry& TextureCache::AddPlaceholder(const std::string& textureName,
                                                       CacheEntry::EEntryTypes entryType) {
    // An existing entry comes back unchanged, even a loaded one, and the given type is then
    // ignored. Repeated requests therefore share one placeholder object.
    auto [it, added] = m_State->m_TextureCache.try_emplace(textureName);
    if (added) {
        it->second.m_Texture = std::make_shared<Texture>(textureName, d_PlaceholderSize, d_PlaceholderSize,
                                                         Texture::ETextureFormat::eARGB32, false);
        it->second.m_EntryType = entryType;
        it->second.m_Placeholder = true;
    }
    return it->second;
}

void TextureCache::RequestDownload(const std::string& textureName) {
    // Keeps it to one request per name, however many widgets ask for the texture.
    if (m_State->m_PendingDownloads.contains(textureName)) {
        return;
    }
    // The callback captures the weak state and the name but not this, so it may run after the
    // cache has been destroyed.
    std::weak_ptr<State> state = m_State;
    const bool queued = Engine::GetServices().AssetServerRequestData(
        m_GameName, std::string(d_AssetServerImagesPath), textureName, EngineServices::EAssetType::eTexture,
        [state, textureName](const std::string&, const std::string&,
                             const std::optional<std::vector<std::uint8_t>>& bytes,
                             const std::string&) { OnDownloadDone(state, textureName, bytes); },
        false, "");
    // A refused request is not recorded, so IsCacheReady does not wait for it and a later fetch
    // can try again.
    if (queued) {
        m_State->m_PendingDownloads.insert(textureName);
    }
}

void TextureCache::CancelDownload(const std::string& textureName) {
    // The erase doubles as the test: only a name that this cache has queued is cancelled at the
    // server.
    if (m_State && m_State->m_PendingDownloads.erase(textureName) > 0) {
        Engine::GetServices().AssetServerCancelDataRequest(m_GameName, std::string(d_AssetServerImagesPath),
                                                           textureName);
    }
}

void TextureCache::OnDownloadDone(const std::weak_ptr<State>& weakState, const std::string& textureName,
                                  const std::optional<std::vector<std::uint8_t>>& imageData) {
    // The lock keeps the state alive until this function returns.
    std::shared_ptr<State> state = weakState.lock();
    if (!state) {
        return;
    }
    // Done before the checks, so a failed download also counts as finished and can be requested
    // again.
    state->m_PendingDownloads.erase(textureName);
    auto it = state->m_TextureCache.find(textureName);
    if (it == state->m_TextureCache.end() || !imageData) {
        return;  // no longer cached, or the download failed: the placeholder stays
    }
    // Into the existing object, so every widget showing the placeholder shows the picture.
    if (it->second.m_Texture->LoadImage(*imageData)) {
        // Data that is not a readable image leaves the flag set, so TryGetTexture keeps refusing
        // the entry and the next fetch starts over.
        it->second.m_Placeholder = false;
    }
}

}  // namespace zp
