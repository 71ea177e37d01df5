// Named blocks of bytes downloaded from the asset server's "Data" folder (the challenge-pack list,
// the online competition list, challenge-pack data) or handed in by the program, held in memory
// so menus need not fetch them again; the time each name was last fetched is kept in the profile
// store so a caller can ask for a fresh copy after some seconds. The root object makes the one
// instance (Engine::ms_DataCache) and the global settings give it the game's name. Downloads go
// through the root object's services (the lobby's asset-server queue). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class DataCache {
public:
    struct CacheEntry {
        std::optional<std::vector<std::uint8_t>> m_Data;  // nothing when the download failed
        bool m_DownloadErrorFlag = false;
        // Why the download failed, in words (empty when it did not, or no reason was given).
        std::string m_FailureReason;
    };
    enum class ERequestDataRetVals {
        eSuccessUsingCachedData = 0,
        eSuccessRequestedNewData = 1,
        eNoInternetInCache = 2,
        eNoInternetAndNotInCache = 3,
        // The entry holds a failed download and no copy (cleared by age, by force or by a flush).
        eDownloadFailed = 4,
        // The name is not one the cache takes (see IsValidDataName); nothing was asked for.
        eNameRefused = 5,
    };
    // Whole seconds since 1970-01-01 UTC.
    using Clock = std::function<std::int64_t()>;

    static constexpr std::string_view d_ServerFolderName = "Data";
    static constexpr std::string_view d_TimeStampThread = "Engine";
    static constexpr std::string_view d_TimeStampPrefix = "DataCacheTime_";
    static constexpr std::string_view d_CacheFilePrefix = "dat_";
    static constexpr std::size_t d_MaxDataNameLength = 128;

    DataCache();
    DataCache(const DataCache&) = delete;
    DataCache& operator=(const DataCache&) = delete;
    ~DataCache();

    void Init(std::string gameName) { SetGameName(std::move(gameName)); }
    void SetGameName(std::string gameName) { m_GameName = std::move(gameName); }
    const std::string& GetGameName() const { return m_GameName; }
    // Replaces the wall clock (tests); an empty clock restores it.
    void SetClock(Clock clock);

    // maxAgeSeconds < 0: no age limit. Offline requests start nothing.
    ERequestDataRetVals RequestData(const std::string& dataName, bool forceDownloadEvenIfInCache,
                                    int forceReDownloadAfterSeconds, bool checkLockFile,
                                    const std::string& groupName = "");
    // Replaces any entry of that name and stamps its time; false for a refused name.
    bool AddLocalDataToCache(const std::string& dataName, std::vector<std::uint8_t> data);
    // The bytes, or nullptr when the name is absent or its download failed.
    const std::vector<std::uint8_t>* GetData(const std::string& dataName) const;
    // An entry exists (also one whose download failed).
    bool Contains(const std::string& dataName) const { return m_DataCache.contains(dataName); }
    bool IsDataInCache(const std::string& dataName) const { return Contains(dataName); }
    const CacheEntry* FindEntry(const std::string& dataName) const;
    std::size_t GetNumEntriesInCache() const { return m_DataCache.size(); }
    void ClearData(const std::string& dataName);
    // Clears every entry whose name starts with the prefix and is not in the keep list.
    void FlushOld(std::string_view startsWith, const std::vector<std::string>& dataToKeepList);
    // Why the name's download, still pending, last failed (empty when it has not); a finished one
    // keeps its reason in its entry.
    static std::string GetPendingFailure(const std::string& dataName);
    // True when no data download is pending at the asset server.
    bool IsCacheReady() const;
    // The asset server's completion: bytes stored and stamped, or the entry marked failed.
    void AssetServerDataLoadedCallback(const std::string& serverPath, const std::string& serverFilename,
                                       const std::optional<std::vector<std::uint8_t>>& data,
                                       const std::string& cacheID);

    // Names become server addresses, profile keys and file names ("dat_" + name + ".bytes"):
    // 1 to d_MaxDataNameLength letters, digits, '_' and '-'.
    static bool IsValidDataName(std::string_view dataName);
    // The stored fetch time of a name (seconds since 1970), or nothing when never stamped.
    static std::optional<std::int64_t> GetTimeStamp(const std::string& dataName);

private:
    void SetDataAndSave(const std::string& dataName, std::vector<std::uint8_t> data);
    // Registers the name's stamp after start-up with now as its default (force flag set, so a
    // registered key is rewritten too); true when the key was new.
    bool RegisterTimeStamp(const std::string& dataName, std::int64_t now) const;
    std::int64_t Now() const;

    std::map<std::string, CacheEntry, std::less<>> m_DataCache;
    std::string m_GameName;
    Clock m_Clock;
    // Completions reach the cache through a weak reference: one after the cache's end finds nothing.
    std::shared_ptr<DataCache*> m_Self;
};

}  // namespace zp
