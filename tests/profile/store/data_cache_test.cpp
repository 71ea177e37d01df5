// The data cache over a spy of the lobby's download queue and a real profile: copies kept or
// dropped by the age of their stored fetch time (on a test clock), downloads that fail, names that
// are refused, offline requests, flushing, and the fetch times surviving a restart.
#include "app/root/Engine.h"
#include "platform/files/StoragePaths.h"
#include "platform/net/NetworkReachability.h"
#include "profile/device/FilePaths.h"
#include "profile/profile_Fixture.h"
#include "profile/store/DataCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace zp {
namespace {

using Ret = DataCache::ERequestDataRetVals;
using Bytes = std::vector<std::uint8_t>;

// The lobby's download queue as the cache sees it: requests are kept and completed by the test.
class DataDownloadSpy : public EngineServices {
public:
    // One recorded download with everything the cache passed in, so a test can check the arguments
    // and later run the callback itself. The group name is kept because Complete has to hand it
    // back to the callback.
    struct Request {
        std::string m_GameName, m_Path, m_File, m_Group;
        bool m_CheckLockFile = false;
        AssetDataCallback m_Callback;
    };
    // Accepts the request and returns at once without running the callback. Nothing arrives until
    // a test calls Complete, which lets it look at the cache while a download is still under way.
    bool AssetServerRequestData(const std::string& gameName, const std::string& serverPath,
                                const std::string& serverFilename, EAssetType assetType,
                                AssetDataCallback callback, bool checkLockFile,
                                const std::string& groupName) override {
        EXPECT_EQ(assetType, EAssetType::eData);
        m_Requests.push_back(
            Request{gameName, serverPath, serverFilename, groupName, checkLockFile, std::move(callback)});
        ++m_Pending;
        return true;
    }
    // Reports pending downloads for the data type alone; other asset types get 0 because the spy
    // does not count them.
    int AssetServerGetNumPending(EAssetType assetType) override {
        return assetType == EAssetType::eData ? m_Pending : 0;
    }
    std::vector<Request> m_Requests;
    // Counted apart from m_Requests, whose entries stay after completion so that tests can compare
    // how many downloads were ever started.
    int m_Pending = 0;
};

class DataCacheTest : public ::testing::Test {
protected:
    // The order matters: the engine state is reset before the spy is installed, and the storage
    // root, connection state and profile are in place before the cache is built on top of them.
    void SetUp() override {
        Engine::ResetClassState();
        auto spy = std::make_unique<DataDownloadSpy>();
        // Taken before the move, since ownership passes to the engine. The fixture merely borrows
        // the spy, so this pointer must not be used once TearDown has replaced the services.
        m_Spy = spy.get();
        Engine::InstallServices(std::move(spy));
        StoragePaths::SetRootOverride(m_File.File().parent_path() / "storage");
        SetOnline(true);
        StartProfile();
        m_Cache = std::make_unique<DataCache>();
        m_Cache->Init("pool");
        // The lambda reads m_Now at each call, so a test ages its copies by adding to m_Now. It
        // captures the fixture, so the cache must not outlive it.
        m_Cache->SetClock([this] { return m_Now; });
    }
    // The cache goes first, while the services and profile it was built on are still there. The
    // remaining steps undo process-wide settings that would otherwise leak into the next test.
    void TearDown() override {
        m_Cache.reset();
        Engine::ResetClassState();
        Engine::InstallServices(nullptr);
        NetworkReachability::SetOverride(std::nullopt);
        StoragePaths::ClearRootOverride();
    }
    // Also serves as a restart in the middle of a test. The slot is emptied before the file
    // fixture starts again and then filled from a fresh Profile() call, so it does not keep a
    // pointer from the earlier start.
    void StartProfile() {
        Engine::ms_PersistentDataContainer.reset();
        m_File.Start();
        // The file fixture owns the profile; the root object's slot only borrows it.
        Engine::ms_PersistentDataContainer =
            std::shared_ptr<PersistentDataContainer>(&m_File.Profile(), [](PersistentDataContainer*) {});
    }
    static void SetOnline(bool online) {
        NetworkReachability::SetOverride(
            online ? NetworkReachability::EReachability::eReachableViaLocalAreaNetwork
                   : NetworkReachability::EReachability::eNotReachable);
    }
    // Completes the last request (bytes, or nothing for a failure).
    void Complete(std::optional<Bytes> bytes) {
        // A failed ASSERT leaves this helper but not the calling test, which carries on with its
        // next line.
        ASSERT_FALSE(m_Spy->m_Requests.empty());
        // A copy, not a reference: a callback that queued another request could make the vector
        // grow and move its elements.
        const DataDownloadSpy::Request r = m_Spy->m_Requests.back();
        // Lowered before the callback runs, so code reached from it no longer counts this download
        // as pending. The request stays in the vector, so each one should be completed once.
        --m_Spy->m_Pending;
        r.m_Callback(r.m_Path, r.m_File, bytes, r.m_Group);
    }
    // Fetches a name with an age limit and lets the download arrive with the given bytes.
    void Fetch(const std::string& name, const Bytes& bytes) {
        // The name must have no entry, or one at least 60 seconds old; a fresher copy would be
        // answered from the cache and fail this assertion.
        ASSERT_EQ(m_Cache->RequestData(name, false, 60, false), Ret::eSuccessRequestedNewData);
        Complete(bytes);
    }

    test::ProfileOnFile m_File;
    DataDownloadSpy* m_Spy = nullptr;
    std::unique_ptr<DataCache> m_Cache;
    // Test time in seconds. It stands still unless a test adds to it, so stamps can be compared
    // for exact equality.
    std::int64_t m_Now = 1'800'000'000;
};

TEST_F(DataCacheTest, DownloadIsAskedForInTheDataFolderAndStoredWithItsTime) {
    EXPECT_FALSE(m_Cache->Contains("ChallPacksList"));
    // With nothing cached, a download starts whatever the other arguments say; -1 means no age
    // limit.
    EXPECT_EQ(m_Cache->RequestData("ChallPacksList", true, -1, true, "packs"), Ret::eSuccessRequestedNewData);
    ASSERT_EQ(m_Spy->m_Requests.size(), 1u);
    const DataDownloadSpy::Request& r = m_Spy->m_Requests[0];
    EXPECT_EQ(r.m_GameName, "pool");
    EXPECT_EQ(r.m_Path, "Data");
    EXPECT_EQ(r.m_File, "ChallPacksList");
    EXPECT_TRUE(r.m_CheckLockFile);
    EXPECT_EQ(r.m_Group, "packs");
    EXPECT_FALSE(m_Cache->IsCacheReady());

    Complete(Bytes{'a', 'b'});
    EXPECT_TRUE(m_Cache->IsCacheReady());
    // Stops the test here on a null result, because the next line dereferences it.
    ASSERT_NE(m_Cache->GetData("ChallPacksList"), nullptr);
    EXPECT_EQ(*m_Cache->GetData("ChallPacksList"), (Bytes{'a', 'b'}));
    EXPECT_EQ(DataCache::GetTimeStamp("ChallPacksList"), m_Now);
    EXPECT_EQ(m_Cache->RequestData("ChallPacksList", false, -1, false), Ret::eSuccessUsingCachedData);
    EXPECT_EQ(m_Spy->m_Requests.size(), 1u);
}

// A copy is dropped once its age reaches the limit, not just when it passes it: with a limit of
// 60, an age of 59 keeps it and 60 drops it. By the same rule a limit of 0 drops a copy of age 0.
TEST_F(DataCacheTest, CopyIsKeptOrDroppedByTheAgeOfItsFetchTime) {
    struct Case {
        const char* m_What;
        std::int64_t m_AgeSeconds;
        int m_MaxAge;
        bool m_Force;
        Ret m_Expected;
    };
    const Case cases[] = {
        {"fresh, 30 s of 60", 30, 60, false, Ret::eSuccessUsingCachedData},
        {"one second short of the limit", 59, 60, false, Ret::eSuccessUsingCachedData},
        {"exactly at the limit", 60, 60, false, Ret::eSuccessRequestedNewData},
        {"stale, 61 s of 60", 61, 60, false, Ret::eSuccessRequestedNewData},
        {"age limit 0 drops every copy", 0, 0, false, Ret::eSuccessRequestedNewData},
        {"no age limit keeps an old copy", 1'000'000, -1, false, Ret::eSuccessUsingCachedData},
        {"force drops a fresh copy", 1, 60, true, Ret::eSuccessRequestedNewData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        Fetch("OnlineCompsList", Bytes{'1'});
        // Taken after Fetch, so the comparison below counts just the request under test.
        const std::size_t requests = m_Spy->m_Requests.size();
        m_Now += c.m_AgeSeconds;
        EXPECT_EQ(m_Cache->RequestData("OnlineCompsList", c.m_Force, c.m_MaxAge, false), c.m_Expected);
        const bool downloads = c.m_Expected == Ret::eSuccessRequestedNewData;
        // A dropped copy is gone as soon as the new download is asked for, not when it arrives, so
        // callers have no old data to fall back on meanwhile.
        EXPECT_EQ(m_Cache->Contains("OnlineCompsList"), !downloads);
        EXPECT_EQ(m_Spy->m_Requests.size(), requests + (downloads ? 1 : 0));
        if (downloads) {
            Complete(Bytes{'2'});
            EXPECT_EQ(DataCache::GetTimeStamp("OnlineCompsList"), m_Now);
        }
        // Without this the next case could not begin: after the first one the copy is 30 seconds
        // old, and Fetch with its limit of 60 would be served from the cache.
        m_Cache->ClearData("OnlineCompsList");
    }
}

TEST_F(DataCacheTest, FirstRequestWithAnAgeLimitForANameNeverStampedDownloads) {
    // Handed in locally, then the stamp is lost (as a reset profile would lose it).
    ASSERT_TRUE(m_Cache->AddLocalDataToCache("Chall_Local", Bytes{'x'}));
    // Data handed in locally is stamped with the current time just like a download.
    EXPECT_EQ(DataCache::GetTimeStamp("Chall_Local"), m_Now);
    StartProfile();
    // Both the value and the stored list that records its key are removed, then the profile is
    // started again to read the changed store. The cache object is left alone, so the entry is
    // still there without a time.
    ASSERT_TRUE(m_File.Store().DeleteKey(
        PersistentDataContainer::MakeValueKey("Engine", "DataCacheTime_Chall_Local", -1)));
    ASSERT_TRUE(m_File.Store().DeleteKey("PDC_PostInit"));
    StartProfile();
    ASSERT_EQ(DataCache::GetTimeStamp("Chall_Local"), std::nullopt);

    // A missing time counts as too old. The data was handed in at this very m_Now, well within
    // 3600 seconds, yet it is dropped and fetched again.
    EXPECT_EQ(m_Cache->RequestData("Chall_Local", false, 3600, false), Ret::eSuccessRequestedNewData);
    EXPECT_FALSE(m_Cache->Contains("Chall_Local"));
}

TEST_F(DataCacheTest, FetchTimesSurviveARestartAndTheirKeyIsRegisteredOnce) {
    Fetch("OnlineCompsList", Bytes{'1'});
    // Each step moves 100 seconds, past the limit of 60 in Fetch, so every pass downloads and
    // stamps again. That makes six stamps of one name, which must still leave a single key record.
    for (int i = 0; i < 5; ++i) {
        m_Now += 100;
        Fetch("OnlineCompsList", Bytes{'1'});
    }
    const std::int64_t fetched = m_Now;

    // A restart: the cache is empty, the profile keeps the time and one record of its key.
    m_Cache = std::make_unique<DataCache>();
    m_Cache->SetClock([this] { return m_Now; });
    StartProfile();
    EXPECT_EQ(DataCache::GetTimeStamp("OnlineCompsList"), fetched);
    const auto listed = PersistentDataContainer::ParsePostInitList(m_File.Store().GetString("PDC_PostInit"));
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [](const auto& e) { return e.m_Name == "DataCacheTime_OnlineCompsList"; }),
              1);
    m_Now += 10;
    // The time is just 10 seconds old, but the bytes lived in the old cache object, so a surviving
    // stamp alone does not count as a copy.
    EXPECT_EQ(m_Cache->RequestData("OnlineCompsList", false, 60, false), Ret::eSuccessRequestedNewData);
}

TEST_F(DataCacheTest, FailedDownloadIsKeptWithoutDataAndAnsweredAsAFailure) {
    ASSERT_EQ(m_Cache->RequestData("Chall_Missing", false, -1, false), Ret::eSuccessRequestedNewData);
    Complete(std::nullopt);
    // A failed name still has an entry, so Contains alone does not prove there is data; GetData
    // returns null for it.
    EXPECT_TRUE(m_Cache->Contains("Chall_Missing"));
    EXPECT_EQ(m_Cache->GetData("Chall_Missing"), nullptr);
    ASSERT_NE(m_Cache->FindEntry("Chall_Missing"), nullptr);
    EXPECT_TRUE(m_Cache->FindEntry("Chall_Missing")->m_DownloadErrorFlag);
    EXPECT_EQ(DataCache::GetTimeStamp("Chall_Missing"), std::nullopt);

    // Not asked for again at once, and never reported as a cached success.
    EXPECT_EQ(m_Cache->RequestData("Chall_Missing", false, -1, false), Ret::eDownloadFailed);
    EXPECT_EQ(m_Spy->m_Requests.size(), 1u);
    // Force clears it and asks again; this time it arrives.
    EXPECT_EQ(m_Cache->RequestData("Chall_Missing", true, -1, false), Ret::eSuccessRequestedNewData);
    Complete(Bytes{'o', 'k'});
    EXPECT_EQ(m_Cache->RequestData("Chall_Missing", false, -1, false), Ret::eSuccessUsingCachedData);
    // The successful download replaced the failed entry, error flag included.
    EXPECT_FALSE(m_Cache->FindEntry("Chall_Missing")->m_DownloadErrorFlag);
}

TEST_F(DataCacheTest, OfflineRequestsStartNothingAndTellWhetherACopyIsAtHand) {
    Fetch("ChallPacksList", Bytes{'p'});
    ASSERT_EQ(m_Cache->RequestData("Chall_Failed", false, -1, false), Ret::eSuccessRequestedNewData);
    Complete(std::nullopt);
    const std::size_t requests = m_Spy->m_Requests.size();

    Engine::ResetClassState();  // the connection state starts again, with no grace period
    // Points the slot at the profile that is already running; StartProfile would start it anew.
    Engine::ms_PersistentDataContainer =
        std::shared_ptr<PersistentDataContainer>(&m_File.Profile(), [](PersistentDataContainer*) {});
    SetOnline(false);
    m_Now += 1'000'000;  // even a stale copy is kept while offline
    // Force and a limit of 0 would each drop the copy when online. Offline neither does, because
    // no replacement could be fetched.
    EXPECT_EQ(m_Cache->RequestData("ChallPacksList", true, 0, false), Ret::eNoInternetInCache);
    EXPECT_EQ(m_Cache->RequestData("OnlineCompsList", false, 60, false), Ret::eNoInternetAndNotInCache);
    // The failed entry exists but holds no data, so it is answered as not in the cache.
    EXPECT_EQ(m_Cache->RequestData("Chall_Failed", false, -1, false), Ret::eNoInternetAndNotInCache);
    EXPECT_EQ(m_Spy->m_Requests.size(), requests);
    EXPECT_NE(m_Cache->GetData("ChallPacksList"), nullptr);
}

TEST_F(DataCacheTest, NamesThatCouldLeaveTheDataFolderAreRefused) {
    // The explicit length of 3 keeps the zero byte inside the name; without it the string would
    // end at "a", a harmless name. The 129 characters are one more than the longest accepted name
    // below.
    const std::string refused[] = {
        "",           "../Prefs",       "Chall/Pack",          "Chall_Pack.bytes",
        "Chall Pack", "Chall_\xc3\xa9", std::string(129, 'a'), std::string("a\0b", 3),
        "..",         "Chall%2F"};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DataCache::IsValidDataName(name));
        // Refusal comes before any work: the checks after the loop find no queued request and no
        // entry.
        EXPECT_EQ(m_Cache->RequestData(name, false, 60, false), Ret::eNameRefused);
        EXPECT_FALSE(m_Cache->AddLocalDataToCache(name, Bytes{'x'}));
    }
    EXPECT_TRUE(m_Spy->m_Requests.empty());
    EXPECT_EQ(m_Cache->GetNumEntriesInCache(), 0u);
    // A completion under a refused name (never asked for) is ignored.
    m_Cache->AssetServerDataLoadedCallback("Data", "../Prefs", Bytes{'x'}, "");
    EXPECT_EQ(m_Cache->GetNumEntriesInCache(), 0u);
    const std::string accepted[] = {"ChallPacksList", "OnlineCompsList", "Chall_8Ball-Starter_2",
                                    std::string(128, 'z')};
    for (const std::string& name : accepted) {
        EXPECT_TRUE(DataCache::IsValidDataName(name)) << name;
    }
}

TEST_F(DataCacheTest, ClearingDeletesAnOldCacheFileAndKeepsTheFetchTime) {
    ASSERT_TRUE(m_Cache->AddLocalDataToCache("Chall_Old", Bytes{'x'}));
    const std::filesystem::path file = FilePaths::GetPersistentDataPath() + "dat_Chall_Old.bytes";
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before ClearData looks for it.
    std::ofstream(file) << "left by an older build";
    m_Cache->ClearData("Chall_Old");
    EXPECT_FALSE(m_Cache->Contains("Chall_Old"));
    EXPECT_FALSE(std::filesystem::exists(file));
    // The time outlives the entry, so a stamp on its own does not mean that data is cached.
    EXPECT_EQ(DataCache::GetTimeStamp("Chall_Old"), m_Now);
    m_Cache->ClearData("Chall_Old");  // absent: nothing happens
}

TEST_F(DataCacheTest, FlushOldKeepsTheListedAndOtherPrefixes) {
    for (const char* name : {"Chall_A", "Chall_B", "Chall_C", "ChallPacksList", "OnlineCompsList"}) {
        ASSERT_TRUE(m_Cache->AddLocalDataToCache(name, Bytes{'x'}));
    }
    // The underscore is part of the prefix, so ChallPacksList does not match. A repeated name and
    // one that is not cached do no harm in the keep list. Of five entries, Chall_A and Chall_C go
    // and three stay.
    m_Cache->FlushOld("Chall_", {"Chall_B", "Chall_B", "Chall_Z"});
    EXPECT_FALSE(m_Cache->Contains("Chall_A"));
    EXPECT_TRUE(m_Cache->Contains("Chall_B"));
    EXPECT_FALSE(m_Cache->Contains("Chall_C"));
    EXPECT_TRUE(m_Cache->Contains("ChallPacksList"));
    EXPECT_TRUE(m_Cache->Contains("OnlineCompsList"));
    EXPECT_EQ(m_Cache->GetNumEntriesInCache(), 3u);
}

TEST_F(DataCacheTest, LocalDataReplacesAnEntryAndACompletionReplacesLocalData) {
    ASSERT_EQ(m_Cache->RequestData("OnlineCompsList", false, -1, false), Ret::eSuccessRequestedNewData);
    // Handing data in does not cancel the pending download; its completion below still overwrites
    // the local bytes under the same name.
    ASSERT_TRUE(m_Cache->AddLocalDataToCache("OnlineCompsList", Bytes{'l'}));
    EXPECT_EQ(*m_Cache->GetData("OnlineCompsList"), Bytes{'l'});
    Complete(Bytes{'d'});
    EXPECT_EQ(*m_Cache->GetData("OnlineCompsList"), Bytes{'d'});
    EXPECT_EQ(m_Cache->GetNumEntriesInCache(), 1u);
}

TEST_F(DataCacheTest, CompletionAfterTheCacheIsGoneIsIgnored) {
    ASSERT_EQ(m_Cache->RequestData("ChallPacksList", false, -1, false), Ret::eSuccessRequestedNewData);
    // The spy still holds the callback made by this cache, so running it now must not reach the
    // destroyed object.
    m_Cache.reset();
    Complete(Bytes{'x'});
    // The late completion leaves no time in the profile either. The lookup is static, so it works
    // without a cache object.
    EXPECT_EQ(DataCache::GetTimeStamp("ChallPacksList"), std::nullopt);
}

}  // namespace
}  // namespace zp
