// The crash-log history, a not-responding report and a downloaded picture travel through the real
// service wiring and the lobby to the project's own web server and back.
#include "online/web_test_support.h"

#include "game/EngineServiceBindings.h"
#include "platform/codec/AssetServerFile.h"
#include "platform/render/PngImage.h"
#include "profile/device/ANRHandler.h"
#include "profile/device/CrashLogger.h"
#include "profile/textures/TextureCache.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

// Runs crash reporting and picture downloads against a local web server, which starts after the
// service bindings are installed. The first test sends logs and a not-responding report, then
// reads them back from the server's record file. The second puts a packed picture under the
// server's root and waits for the texture cache to fill a placeholder with it. Results arrive
// later than the calls that ask for them, so both tests poll with RunUntil before checking.
class PeriphWebTest : public webtest::WebClientFixture {
protected:
    void SetUp() override {
        WebClientFixture::SetUp();
        Engine::InstallServices(std::make_unique<EngineServiceBindings>());
        StartServer();
    }
    // Undoes SetUp in reverse: the services come out before the base fixture is torn down.
    void TearDown() override {
        Engine::InstallServices(nullptr);
        WebClientFixture::TearDown();
    }
    std::vector<std::string> CrashLogs() const {
        return WebServer::ReadRecords(m_Root / WebServer::d_CrashLogRecordFile);
    }
};

TEST_F(PeriphWebTest, CrashLogAndNotRespondingReportReachTheServer) {
    CrashLogger logger;
    const std::string hash = "5f4dcc3b5aa765d61d8327deb882cf99";
    // The parameter list becomes the tail of the record, joined with '$'. The hash must arrive as
    // <redacted>, while the empty list of the next event is written as NONE.
    logger.AddSignificantEvent("NetOut", "Data", std::vector<std::string>{"LOGIN", "1234567", hash}, 4);
    logger.AddSignificantEvent("LobbyTable", "ePending", {}, -1);
    logger.SendCrashLogToServer("1234567", "Disconnect-Timeout2");
    // One send produces two records, one for each event. Waiting for both here keeps the
    // not-responding report in third place, so the sort below can leave it out.
    ASSERT_TRUE(RunUntil([&] { return CrashLogs().size() == 2; }));

    ANRHandler& handler = m_World.CreateObject("ANR").AddComponent<ANRHandler>();
    handler.AddStateChange("eMainMenu");
    // The line break in this text is expected back as '$', which keeps the report in one record.
    handler.ANRWatchDogCallback("frame 12 did not return\nmain thread: in update");
    ASSERT_TRUE(RunUntil([&] { return CrashLogs().size() == 3; }));

    std::vector<std::string> logs = CrashLogs();
    std::sort(logs.begin(), logs.begin() + 2);  // the two uploads may arrive in either order
    EXPECT_NE(logs[0].find(">><<1234567>><<Disconnect-Timeout2>><<LobbyTable>>ePending$"), std::string::npos);
    EXPECT_TRUE(logs[0].ends_with("$Dev:Unknown$NONE")) << logs[0];
    EXPECT_NE(logs[1].find("<<NetOut>>Data$"), std::string::npos);
    EXPECT_TRUE(logs[1].ends_with("$Dev:Unknown$LOGIN$1234567$<redacted>")) << logs[1];
    EXPECT_TRUE(logs[2].starts_with("DateTime: ")) << logs[2];
    EXPECT_NE(
        logs[2].find(
            "frame 12 did not return$main thread: in update$$-- StateChanges --$eMainMenu$$$Time Active:"),
        std::string::npos)
        << logs[2];
    for (const std::string& log : logs) {
        EXPECT_EQ(log.find(hash), std::string::npos);
    }
}

TEST_F(PeriphWebTest, DownloadedPictureFillsThePlaceholder) {
    PngImage image;
    // The width differs from the placeholder's 4, so the later width check shows that the picture
    // was swapped in.
    image.m_Width = 24;
    image.m_Height = 12;
    image.m_Pixels.assign(24 * 12, Color32(10, 20, 30));
    const std::vector<std::uint8_t> png = *image.Encode();
    const WebServerSettings settings = webtest::ShippedServerSettings();
    // The server's folder holds the packed form, not a plain PNG, so the picture is packed with
    // the shipped key, IV and hash key first.
    const auto packed = AssetServerFile::Pack(png, settings.m_AssetEncryptionKey, settings.m_AesDefaultIv,
                                              settings.m_AssetHashKey);
    ASSERT_TRUE(packed);
    webtest::WriteFile(m_Root / "Images" / "Chall_Pack3.bytes", std::string(packed->begin(), packed->end()));

    TextureCache cache;
    cache.Init("s", "pool", {}, std::vector<std::shared_ptr<Texture>>{});
    // The request returns a small texture at once. The download later fills that same object, so
    // whoever holds the pointer sees the picture without asking again.
    std::shared_ptr<Texture> placeholder =
        cache.RequestTextureFetch("Chall_Pack3", TextureCache::EFetchLocation::eAssetServer);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetWidth(), 4);
    EXPECT_EQ(m_Lobby->AssetServerGetNumPending(AssetServerRequestInfo::EAssetType::eTexture), 1);
    ASSERT_TRUE(RunUntil([&] { return cache.IsCacheReady(); }));
    EXPECT_EQ(placeholder->GetWidth(), 24);
    EXPECT_EQ(placeholder->GetPixel(0, 0), Color32(10, 20, 30));
    std::shared_ptr<Texture> texture;
    EXPECT_TRUE(cache.TryGetTexture("Chall_Pack3", texture));

    // A picture still on its way when the scene's cache is released changes nothing.
    cache.RequestTextureFetch("Chall_Pack4", TextureCache::EFetchLocation::eAssetServer);
    // No RunUntil stands between the request and this release, so the zero count comes from the
    // release and not from a finished download.
    cache.ReleaseAssetInstances();
    EXPECT_EQ(m_Lobby->AssetServerGetNumPending(), 0);  // cancelled
}

}  // namespace
}  // namespace zp
