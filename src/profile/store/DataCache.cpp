/*
 * Holds named blocks of bytes in a map and asks the asset server for the ones it lacks.
 * RequestData checks the name, then the connection, then age and force, and starts a download only
 * when no entry is left after that; it returns a status, and the bytes are read with GetData. The
 * server's answer comes through AssetServerDataLoadedCallback, which replaces the entry with the
 * bytes or with a failure. Fetch times are kept in the profile store, apart from the map, so
 * clearing an entry leaves its time behind.
 */
#include "profile/store/DataCache.h"

#include "app/root/Engine.h"
#include "app/root/EngineServices.h"
#include "app/utils/ZanthUtils.h"
#include "platform/log/Log.h"
#include "profile/device/FilePaths.h"
#include "profile/store/PersistentDataContainer.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

namespace zp {

namespace {

// Plain range tests, unlike std::isalnum, do not depend on the locale, and the bytes of a
// non-ASCII letter fail them.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool CheckName(std::string_view dataName) {
    if (DataCache::IsValidDataName(dataName)) {
        return true;
    }
    // A refused name can have any length, so the log shows its first 40 characters at most.
    Log::Warning("DataCache: refused the data name \"" + std::string(dataName.substr(0, 40)) + "\"");
    return false;
}

std::string TimeStampName(std::string_view dataName) {
    return std::string(DataCache::d_TimeStampPrefix) + std::string(dataName);
}

}  // namespace

// m_Self holds the address of this object without owning it. A copied cache would carry the
// address of the first one, which is why copying is deleted.
DataCache::DataCache() : m_Self(std::make_shared<DataCache*>(this)) {
    SetClock({});
}

DataCache::~DataCache() = default;

void DataCache::SetClock(Clock clock) {
    // Now calls m_Clock without a test, and calling an empty std::function throws, so an empty
    // clock is replaced before it is stored.
    if (!clock) {
        clock = [] { return ZanthUtils::CalcTimeEpochSeconds(); };
    }
    m_Clock = std::move(clock);
}

std::int64_t DataCache::Now() const {
    return m_Clock();
}

bool DataCache::IsValidDataName(std::string_view dataName) {
    return !dataName.empty() && dataName.size() <= d_MaxDataNameLength &&
           std::all_of(dataName.begin(), dataName.end(), IsNameChar);
}

std::optional<std::int64_t> DataCache::GetTimeStamp(const std::string& dataName) {
    std::int64_t stamp = 0;
    // A stamp whose stored text is not a number comes back as 0 and still counts as present, so
    // the name then looks very old rather than unstamped.
    if (Engine::ms_PersistentDataContainer && Engine::ms_PersistentDataContainer->TryGetLong(
                                                  d_TimeStampThread, TimeStampName(dataName), -1, stamp)) {
        return stamp;
    }
    return std::nullopt;
}

bool DataCache::RegisterTimeStamp(const std::string& dataName, std::int64_t now) const {
    if (!Engine::ms_PersistentDataContainer) {
        return false;
    }
    const PersistentDataCheckSumEntry entry(std::string(d_TimeStampThread), TimeStampName(dataName),
                                            std::string(PersistentDataCheckSumEntry::d_TypeLong),
                                            std::to_string(now), true);
    // False does not mean that the stamp was lost: a key registered before is rewritten with the
    // new time and still gives false.
    return Engine::ms_PersistentDataContainer->SetPersistentDataFieldPostInit(entry);
}

DataCache::ERequestDataRetVals DataCache::RequestData(const std::string& dataName,
                                                      bool forceDownloadEvenIfInCache,
                                                      int forceReDownloadAfterSeconds, bool checkLockFile,
                                                      const std::string& groupName) {
    if (!CheckName(dataName)) {
        return ERequestDataRetVals::eNameRefused;
    }
    // The connection is tested before age and force, so an offline request clears nothing and an
    // outdated copy stays usable.
    if (!Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eAllowShortInterruptions)) {
        // Only a copy with bytes is a copy at hand; a failed download left none.
        return GetData(dataName) != nullptr ? ERequestDataRetVals::eNoInternetInCache
                                            : ERequestDataRetVals::eNoInternetAndNotInCache;
    }
    if (forceReDownloadAfterSeconds >= 0) {
        const std::int64_t now = Now();
        std::int64_t stamp = 0;
        // A name without a stamp is registered with the present time, but stamp stays 0 for this
        // call, so by the wall clock the name counts as expired. The time is read back only when
        // the registration reports that it added no new key.
        if (std::optional<std::int64_t> stored = GetTimeStamp(dataName)) {
            stamp = *stored;
        } else if (!RegisterTimeStamp(dataName, now)) {
            stamp = GetTimeStamp(dataName).value_or(0);
        }
        // With a stamp of 1000 and a limit of 60 the entry is kept at 1059 and cleared at 1060. A
        // limit of 0 clears it unless the stamp lies in the future. The sum is made in 64 bits, so
        // a large limit cannot overflow it.
        if (now >= stamp + static_cast<std::int64_t>(forceReDownloadAfterSeconds)) {
            ClearData(dataName);
        }
    }
    if (forceDownloadEvenIfInCache) {
        ClearData(dataName);
    }
    if (const CacheEntry* entry = FindEntry(dataName)) {
        // A failed download is kept (so it is not asked for again at once) but is no success.
        return entry->m_Data ? ERequestDataRetVals::eSuccessUsingCachedData
                             : ERequestDataRetVals::eDownloadFailed;
    }
    std::weak_ptr<DataCache*> self = m_Self;
    Engine::GetServices().AssetServerRequestData(
        m_GameName, std::string(d_ServerFolderName), dataName, EngineServices::EAssetType::eData,
        [self](const std::string& serverPath, const std::string& serverFilename,
               const std::optional<std::vector<std::uint8_t>>& bytes, const std::string& group) {
            if (std::shared_ptr<DataCache*> cache = self.lock()) {
                (*cache)->AssetServerDataLoadedCallback(serverPath, serverFilename, bytes, group);
            }
        },
        checkLockFile, groupName);
    return ERequestDataRetVals::eSuccessRequestedNewData;
}

bool DataCache::AddLocalDataToCache(const std::string& dataName, std::vector<std::uint8_t> data) {
    if (!CheckName(dataName)) {
        return false;
    }
    // Local data is stamped like a download, so the age limit of RequestData applies to it as
    // well.
    SetDataAndSave(dataName, std::move(data));
    return true;
}

const std::vector<std::uint8_t>* DataCache::GetData(const std::string& dataName) const {
    const CacheEntry* entry = FindEntry(dataName);
    // The pointer leads into the map entry: it holds while other names are added, but not after
    // this name is cleared or replaced. A block of zero bytes still gives a non-null pointer.
    return entry != nullptr && entry->m_Data ? &*entry->m_Data : nullptr;
}

const DataCache::CacheEntry* DataCache::FindEntry(const std::string& dataName) const {
    auto it = m_DataCache.find(dataName);
    return it != m_DataCache.end() ? &it->second : nullptr;
}

void DataCache::ClearData(const std::string& dataName) {
    auto it = m_DataCache.find(dataName);
    if (it == m_DataCache.end()) {
        return;
    }
    // Nothing writes such a file now; one left by an older build goes with its entry. Entries
    // exist only under checked names, so the path stays inside the data folder.
    const std::filesystem::path file = FilePaths::GetPersistentDataPath() + std::string(d_CacheFilePrefix) +
                                       dataName + FilePaths::GetDataExtension();
    // With an error code, remove does not throw when the file cannot be deleted, and the entry is
    // erased all the same.
    std::error_code error;
    std::filesystem::remove(file, error);
    m_DataCache.erase(it);
}

void DataCache::FlushOld(std::string_view startsWith, const std::vector<std::string>& dataToKeepList) {
    std::vector<std::string> names;
    // The names are copied first because ClearData erases from the map that this loop walks.
    for (const auto& [name, entry] : m_DataCache) {
        names.push_back(name);
    }
    for (const std::string& name :
         ZanthUtils::SelectNamesToFlush(std::move(names), startsWith, dataToKeepList)) {
        // One name that cannot be cleared is logged and does not keep the others from being
        // cleared.
        try {
            ClearData(name);
        } catch (const std::exception& error) {
            Log::Warning("DataCache: could not clear \"" + name + "\": " + error.what());
        }
    }
}

std::string DataCache::GetPendingFailure(const std::string& dataName) {
    return Engine::GetServices().AssetServerGetLastFailure(std::string(d_ServerFolderName), dataName);
}

bool DataCache::IsCacheReady() const {
    // The count covers the data downloads of the asset server as a whole. Zero says nothing about
    // whether a given name arrived or failed.
    return Engine::GetServices().AssetServerGetNumPending(EngineServices::EAssetType::eData) == 0;
}

void DataCache::AssetServerDataLoadedCallback(const std::string& serverPath,
                                              const std::string& serverFilename,
                                              const std::optional<std::vector<std::uint8_t>>& data,
                                              const std::string& cacheID) {
    (void)serverPath;
    (void)cacheID;
    // The name is checked again on the way in, because ClearData later builds a file path from the
    // key of the entry.
    if (!CheckName(serverFilename)) {
        return;
    }
    if (data) {
        SetDataAndSave(serverFilename, *data);
        return;
    }
    // The request is still queued while it calls back, so its reason can be asked for.
    std::string reason = GetPendingFailure(serverFilename);
    Log::Warning("DataCache: the download of \"" + serverFilename + "\" failed" +
                 (reason.empty() ? std::string() : ": " + reason));
    // This replaces any bytes held under the name and leaves the time stamp as it was. The reason
    // is moved only here, after the log line has used it.
    m_DataCache[serverFilename] = CacheEntry{std::nullopt, true, std::move(reason)};
}

void DataCache::SetDataAndSave(const std::string& dataName, std::vector<std::uint8_t> data) {
    // The whole entry is replaced, so the error flag and reason of an earlier failure go too. The
    // bytes stay in the cache even if the stamp cannot be stored.
    m_DataCache[dataName] = CacheEntry{std::move(data), false, {}};
    RegisterTimeStamp(dataName, Now());
}

}  // namespace zp
