// The texture cache's life cycle, name by name: shipped in a resource folder, in the preload list,
// loaded late (at once and in the background), downloaded, and missing; and what a download that
// completes after the release may do (nothing).
#include "app/root/Engine.h"
#include "platform/base_TempDir.h"
#include "platform/files/StoragePaths.h"
#include "platform/render/PngImage.h"
#include "platform/render/TextureResources.h"
#include "platform/resources/ResourceFolders.h"
#include "profile/device/FilePaths.h"
#include "profile/textures/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace zp {
namespace {

// The lobby's download queue as the cache sees it: requests are kept and completed by the test.
class DownloadSpy : public EngineServices {
public:
    // Owns a copy of the callback, so a test can still run it after the cache that made the
    // request has been released or destroyed.
    struct Request {
        std::string m_GameName, m_Path, m_File;
        AssetDataCallback m_Callback;
    };
    // Accepts each request but never answers it; a test does that later through Complete. The
    // checks on the fixed arguments therefore run for every download any test starts.
    bool AssetServerRequestData(const std::string& gameName, const std::string& serverPath,
                                const std::string& serverFilename, EAssetType assetType,
                                AssetDataCallback callback, bool checkLockFile,
                                const std::string& groupName) override {
        EXPECT_EQ(assetType, EAssetType::eTexture);
        EXPECT_FALSE(checkLockFile);
        EXPECT_EQ(groupName, "");
        m_Requests.push_back(Request{gameName, serverPath, serverFilename, std::move(callback)});
        return true;
    }
    // Only notes the cancellation. The request stays in m_Requests, so a test can still complete a
    // cancelled download, as may happen when the answer is already on its way.
    void AssetServerCancelDataRequest(const std::string&, const std::string& serverPath,
                                      const std::string& serverFilename) override {
        m_Cancelled.push_back(serverPath + "/" + serverFilename);
    }
    // In the order of asking and never shortened, so a request keeps its index for the whole test.
    std::vector<Request> m_Requests;
    std::vector<std::string> m_Cancelled;
};

// Makes a picture of one colour. The encoded result is used without a check, so width and height
// must be positive.
std::vector<std::uint8_t> MakePng(int width, int height, Color32 color) {
    PngImage image;
    image.m_Width = width;
    image.m_Height = height;
    image.m_Pixels.assign(static_cast<std::size_t>(width * height), color);
    return *image.Encode();
}

void WritePng(const std::filesystem::path& file, int width, int height, Color32 color) {
    // Creates the missing parent folders and accepts those that already exist, so two badges can
    // share one.
    std::filesystem::create_directories(file.parent_path());
    const auto bytes = MakePng(width, height, color);
    // The stream is a temporary that is flushed and closed at the end of the statement, so the
    // file is complete when the next line runs.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Sets up a cache over a temporary resource folder, with a spy in place of the download queue.
// Mounts, textures, the storage root and the engine's services are shared by the process, so
// TearDown has to undo each of them.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto spy = std::make_unique<DownloadSpy>();
        // The raw pointer is taken before ownership moves to the engine. It is good only until
        // TearDown installs no services.
        m_Spy = spy.get();
        Engine::InstallServices(std::move(spy));
        // Keeps files the cache stores under the temporary directory and out of the real profile.
        StoragePaths::SetRootOverride(m_Dir.Path() / "profile");
        const std::filesystem::path resources = m_Dir.Path() / "resources";
        WritePng(resources / "Textures" / "FE" / "Badge_8Ball.png", 32, 16, Color32(255, 0, 0));
        WritePng(resources / "Textures" / "FE" / "Badge_9Ball.png", 32, 16, Color32(0, 255, 0));
        // Late and Background lie outside the folder given to Init, so they enter the cache only
        // when a test asks for them. The badges are in that folder and are there from the start.
        WritePng(resources / "Late.png", 8, 8, Color32(0, 0, 255));
        WritePng(resources / "Background.png", 64, 32, Color32(9, 9, 9));
        ResourceFolders::Mount("", resources);
        m_Preloaded = std::make_shared<Texture>("Chall_Preloaded", 16, 16);
        // The files must be written and mounted by now, since Init picks up the badges. The null
        // in the preload list checks that an empty slot is tolerated. "g" returns in the names of
        // stored files, and "pool" is the game name sent with downloads.
        m_Cache.Init("g", "pool", {"Textures/FE"},
                     std::vector<std::shared_ptr<Texture>>{m_Preloaded, nullptr});
    }
    void TearDown() override {
        ResourceFolders::UnmountAll();
        TextureResources::Clear();
        StoragePaths::ClearRootOverride();
        // The cache is a member and is destroyed after TearDown, so its destructor has to manage
        // with no services installed, even with a download still open.
        Engine::InstallServices(nullptr);
    }
    // Plays the download queue's answer to one request, by its index. No bytes means that the
    // download failed. An index that was never requested throws, because of at().
    void Complete(std::size_t request, std::optional<std::vector<std::uint8_t>> bytes) {
        const DownloadSpy::Request& r = m_Spy->m_Requests.at(request);
        r.m_Callback(r.m_Path, r.m_File, bytes, "");
    }

    test::ScopedTempDir m_Dir;
    DownloadSpy* m_Spy = nullptr;
    std::shared_ptr<Texture> m_Preloaded;
    TextureCache m_Cache;
};

using Location = TextureCache::EFetchLocation;
using EntryType = TextureCache::CacheEntry::EEntryTypes;

TEST_F(TextureCacheTest, LifeCycleByName) {
    // Download "Chall_Pack1" (arrives), "Chall_Pack2" (fails); late loads of "Late" (at once),
    // "Background" (in the background) and "Missing".
    m_Cache.RequestTextureFetch("Chall_Pack1", Location::eAssetServer);
    m_Cache.RequestTextureFetch("Chall_Pack2", Location::eAssetServer);
    m_Cache.RequestTextureFetch("Late", Location::eResourcesBlocking);
    m_Cache.RequestTextureFetch("Background", Location::eResourcesAsync);
    m_Cache.RequestTextureFetch("Missing", Location::eResourcesBlocking);
    // Two downloads have no answer yet, so the cache can't be ready, whatever the background load
    // has done.
    EXPECT_FALSE(m_Cache.IsCacheReady());
    // Only downloads reach the spy, so the indices are 0 for Chall_Pack1 and 1 for Chall_Pack2,
    // whatever resource loads come after them.
    Complete(0, MakePng(4, 4, Color32(1, 2, 3)));  // a real 4-pixel picture
    // A failed download counts as finished; otherwise the cache would never become ready.
    Complete(1, std::nullopt);
    // Waits for the background load in up to 1000 steps of a millisecond. The limit turns a load
    // that never ends into a failed check instead of a hanging test.
    for (int i = 0; i < 1000 && !m_Cache.IsCacheReady(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(m_Cache.IsCacheReady());

    struct Row {
        const char* name;
        bool present;
        EntryType type;
        bool ready;  // TryGetTexture
        int width, height;
    };
    // Placeholders are 4 by 4, and so is the picture downloaded for Chall_Pack1. Size alone can't
    // tell them apart, so that row rests on the ready flag and on the pixel check after the loop.
    const Row rows[] = {
        {"Badge_8Ball", true, EntryType::eResource, true, 32, 16},            // shipped
        {"Badge_9Ball", true, EntryType::eResource, true, 32, 16},            // shipped
        {"Chall_Preloaded", true, EntryType::eAssetReference, true, 16, 16},  // preload list
        {"Late", true, EntryType::eResource, true, 8, 8},                     // loaded late, at once
        {"Background", true, EntryType::eResource, true, 64, 32},             // loaded late, background
        {"Chall_Pack1", true, EntryType::eFile, true, 4, 4},                  // downloaded
        {"Chall_Pack2", true, EntryType::eFile, false, 4, 4},                 // download failed: placeholder
        {"Missing", true, EntryType::eResource, false, 4, 4},                 // missing: placeholder
        {"Never", false, EntryType::eResource, false, 0, 0},                  // never asked for
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TextureCache::CacheEntry* entry = m_Cache.FindEntry(row.name);
        ASSERT_EQ(entry != nullptr, row.present);
        std::shared_ptr<Texture> texture;
        // TryGetTexture gives out only real pictures: for a placeholder it returns false and
        // leaves the pointer null. GetTexture below does return the placeholder.
        EXPECT_EQ(m_Cache.TryGetTexture(row.name, texture), row.ready);
        EXPECT_EQ(texture != nullptr, row.ready);
        // A name never asked for has no entry, so the checks that dereference the entry have to be
        // skipped.
        if (!row.present) {
            EXPECT_EQ(m_Cache.GetTexture(row.name), nullptr);
            continue;
        }
        EXPECT_EQ(entry->m_EntryType, row.type);
        EXPECT_EQ(entry->m_Placeholder, !row.ready);
        EXPECT_EQ(m_Cache.GetTexture(row.name)->GetWidth(), row.width);
        EXPECT_EQ(m_Cache.GetTexture(row.name)->GetHeight(), row.height);
    }
    EXPECT_EQ(m_Cache.GetTexture("Chall_Pack1")->GetPixel(0, 0), Color32(1, 2, 3));
}

TEST_F(TextureCacheTest, DownloadFillsThePlaceholderWidgetsAlreadyHold) {
    std::shared_ptr<Texture> first = m_Cache.RequestTextureFetch("Chall_Pack1", Location::eAssetServer);
    // Asking again while the download runs gives the same object and starts no second download, so
    // any number of widgets can share one placeholder.
    std::shared_ptr<Texture> second = m_Cache.RequestTextureFetch("Chall_Pack1", Location::eAssetServer);
    EXPECT_EQ(first, second);
    ASSERT_EQ(m_Spy->m_Requests.size(), 1u);  // one download
    EXPECT_EQ(m_Spy->m_Requests[0].m_GameName, "pool");
    EXPECT_EQ(m_Spy->m_Requests[0].m_Path, "Images");
    EXPECT_EQ(m_Spy->m_Requests[0].m_File, "Chall_Pack1");
    EXPECT_EQ(first->GetWidth(), 4);
    EXPECT_EQ(first->GetFormat(), Texture::ETextureFormat::eARGB32);

    Complete(0, MakePng(20, 10, Color32(7, 7, 7)));
    // The width goes from 4 to 20 in the object handed out earlier: the picture is decoded into
    // the placeholder itself, so whoever holds it needs no notice.
    EXPECT_EQ(first->GetWidth(), 20);
    EXPECT_EQ(m_Cache.RequestTextureFetch("Chall_Pack1", Location::eAssetServer), first);
    EXPECT_TRUE(m_Cache.IsCacheReady());
}

TEST_F(TextureCacheTest, BytesThatAreNoImageLeaveThePlaceholder) {
    m_Cache.RequestTextureFetch("Chall_Pack1", Location::eAssetServer);
    // The download succeeds but its bytes don't decode. The outcome is that of a failed download:
    // no real texture, yet the cache becomes ready, so one bad picture doesn't hold up the rest.
    Complete(0, std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    std::shared_ptr<Texture> texture;
    EXPECT_FALSE(m_Cache.TryGetTexture("Chall_Pack1", texture));
    EXPECT_TRUE(m_Cache.IsCacheReady());
}

TEST_F(TextureCacheTest, SecondBackgroundRequestWhileLoadingGetsNothing) {
    std::shared_ptr<Texture> placeholder =
        m_Cache.RequestTextureFetch("Background", Location::eResourcesAsync);
    ASSERT_NE(placeholder, nullptr);
    // Unlike a repeated download request, this returns null while the first load is running, so
    // callers must be ready for null.
    EXPECT_EQ(m_Cache.RequestTextureFetch("Background", Location::eResourcesAsync), nullptr);
    while (!m_Cache.IsCacheReady()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::shared_ptr<Texture> loaded = m_Cache.RequestTextureFetch("Background", Location::eResourcesAsync);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, placeholder);  // the loaded object replaces the placeholder in the entry
    EXPECT_EQ(loaded->GetWidth(), 64);
    // The old placeholder is not filled in, which is the difference from a download. A holder has
    // to ask again to get the 64-pixel picture.
    EXPECT_EQ(placeholder->GetWidth(), 4);
}

TEST_F(TextureCacheTest, ARealTextureAlreadyHeldCancelsItsDownload) {
    // Leaves a placeholder in the entry and one open download, which is what the next two requests
    // work on.
    m_Cache.RequestTextureFetch("Late", Location::eAssetServer);
    ASSERT_EQ(m_Spy->m_Requests.size(), 1u);
    m_Cache.RequestTextureFetch("Late", Location::eResourcesBlocking);  // the placeholder is replaced
    // The entry now holds the real picture, so asking the server again cancels the open download
    // instead of starting another.
    m_Cache.RequestTextureFetch("Late", Location::eAssetServer);
    EXPECT_EQ(m_Spy->m_Cancelled, std::vector<std::string>({"Images/Late"}));
    EXPECT_EQ(m_Spy->m_Requests.size(), 1u);
    // The cancelled download was never completed, so the cache must have stopped counting it.
    EXPECT_TRUE(m_Cache.IsCacheReady());
}

TEST_F(TextureCacheTest, FlushKeepsListedAndPreloadedPictures) {
    for (const char* name : {"Chall_A", "Chall_B", "Chall_C", "OnlineComp_A"}) {
        // Adds entries without any request, which leaves only the rules of FlushOld to decide what
        // stays.
        m_Cache.AddBlankTextureToCache(name, EntryType::eFile);
    }
    // The name follows the cache's own pattern for stored files: the "g" given to Init, then the
    // texture name. It stands for a copy left by an earlier run.
    const std::filesystem::path stale =
        std::filesystem::path(FilePaths::GetPersistentDataPath()) / "img_g_Chall_B.bytes";
    std::ofstream(stale) << "old";
    // Removes what starts with the prefix and isn't listed. Chall_B goes together with its stored
    // file, Chall_C goes although it has none, and OnlineComp_A stays because its prefix differs.
    m_Cache.FlushOld("Chall_", {"Chall_A", "Chall_Preloaded"});
    EXPECT_NE(m_Cache.FindEntry("Chall_A"), nullptr);
    EXPECT_EQ(m_Cache.FindEntry("Chall_B"), nullptr);
    EXPECT_EQ(m_Cache.FindEntry("Chall_C"), nullptr);
    EXPECT_NE(m_Cache.FindEntry("OnlineComp_A"), nullptr);
    EXPECT_NE(m_Cache.FindEntry("Chall_Preloaded"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(stale));
    // The first call listed Chall_Preloaded by name. With an empty list, only its being preloaded
    // can keep it.
    m_Cache.FlushOld("Chall_", {});
    EXPECT_NE(m_Cache.FindEntry("Chall_Preloaded"), nullptr);  // never removed
}

// A download that completes after the scene's cache was released (or destroyed) must not touch it.
TEST_F(TextureCacheTest, CompletionAfterReleaseDoesNothing) {
    // Holding both pointers keeps the objects alive past the release, so their state can be
    // checked afterwards.
    std::shared_ptr<Texture> placeholder = m_Cache.RequestTextureFetch("Chall_Pack1", Location::eAssetServer);
    std::shared_ptr<Texture> shipped = m_Cache.GetTexture("Badge_8Ball");
    m_Cache.ReleaseAssetInstances();
    EXPECT_FALSE(m_Cache.IsInitialised());
    EXPECT_EQ(m_Cache.GetNumTexturesHeld(), 0u);
    EXPECT_EQ(m_Spy->m_Cancelled, std::vector<std::string>({"Images/Chall_Pack1"}));
    // The shipped picture is unloaded even though the test still holds it: a release doesn't wait
    // for other owners.
    EXPECT_TRUE(shipped->IsUnloaded());
    // The spy kept the request in spite of the cancellation, so this is the late answer. The
    // placeholder must keep its width of 4.
    Complete(0, MakePng(8, 8, Color32(1, 1, 1)));
    EXPECT_EQ(placeholder->GetWidth(), 4);
    // Calls the cache's own method directly, so the stored callback can't be the only thing that
    // holds the late bytes back.
    m_Cache.AssetServerTextureLoadedCallback("Images", "Chall_Pack1", MakePng(8, 8, Color32(1, 1, 1)), "");
    EXPECT_EQ(m_Cache.GetTexture("Chall_Pack1"), nullptr);

    {
        TextureCache sceneCache;
        sceneCache.Init("s", "pool", {}, std::vector<std::shared_ptr<Texture>>{});
        // The cache is destroyed at the end of this block with its download open. The request has
        // index 1, because the first one is still in the spy's list.
        sceneCache.RequestTextureFetch("Chall_Pack3", Location::eAssetServer);
    }
    Complete(1, MakePng(8, 8, Color32(1, 1, 1)));  // the cache is gone; ASan would see a use after free

    // Initialised again, the cache works as new.
    m_Cache.Init("g", "pool", {}, std::vector<std::shared_ptr<Texture>>{});
    EXPECT_NE(m_Cache.RequestTextureFetch("Chall_Pack1", Location::eAssetServer), nullptr);
}

// A downloaded picture's name must be a plain name, while a resource name may also contain
// subfolders. Both forms refuse steps to a parent folder, absolute paths, leading dots, spaces,
// control characters and the empty name.
TEST_F(TextureCacheTest, NamesThatWouldLeaveTheirFoldersAreRefused) {
    struct Case {
        const char* name;
        bool asPicture, asResource;
    };
    // Only "FE/Badge_8Ball" differs between the two columns. "Comp-2024.v2" shows that a dot
    // inside a name is accepted, unlike one at its start.
    const Case cases[] = {
        {"Chall_Pack1", true, true},        {"Comp-2024.v2", true, true}, {"FE/Badge_8Ball", false, true},
        {"../../etc/passwd", false, false}, {"..", false, false},         {".hidden", false, false},
        {"a/../b", false, false},           {"/abs", false, false},       {"sp ace", false, false},
        {"ctl\x01", false, false},          {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextureCache::IsValidTextureName(c.name), c.asPicture) << c.name;
        EXPECT_EQ(TextureCache::IsValidTextureName(c.name, true), c.asResource) << c.name;
    }
    // Every character is an allowed letter, so only the length of 101 can be the reason for the
    // refusal.
    EXPECT_EQ(TextureCache::IsValidTextureName(std::string(101, 'a')), false);
    EXPECT_EQ(m_Cache.RequestTextureFetch("../x", Location::eAssetServer), nullptr);
    // This path would lead back to a file that exists, so the null can't come from a missing
    // picture; a missing one would give a placeholder instead.
    EXPECT_EQ(m_Cache.RequestTextureFetch("../resources/Late", Location::eResourcesBlocking), nullptr);
    // Refused names are stopped before the download queue hears of them.
    EXPECT_TRUE(m_Spy->m_Requests.empty());
}

}  // namespace
}  // namespace zp
