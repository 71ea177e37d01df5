/*
 * Exercises the client's download of packed asset files from local web servers, from the request
 * to the callback that receives the deciphered bytes or nothing. Files are packed with the shipped
 * settings and written below m_Root, which the servers serve. Some tests go through the lobby,
 * which tracks pending requests, and collect the callbacks in m_Deliveries. Others step an
 * AssetServerRequestInfo by hand to watch its address, state and retry count between frames.
 * Nothing advances by itself: frames have to run before a result can be expected.
 */
#include "online/web_test_support.h"
#include "platform/codec/AssetServerFile.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

using EAssetType = AssetServerRequestInfo::EAssetType;

// One recorded callback. Missing bytes mean that the download was given up, which is different
// from an empty vector.
struct Delivery {
    std::string m_Path;
    std::string m_File;
    std::optional<std::vector<uint8_t>> m_Bytes;
    std::string m_Group;
};

class AssetsTest : public webtest::WebClientFixture {
protected:
    static std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

    // Builds what the server would hold on disk, using the keys of the shipped settings. If
    // packing fails, the test is marked as failed and an empty string is returned, so the missing
    // value is never dereferenced.
    std::string Packed(std::string_view plain) const {
        const WebServerSettings settings = webtest::ShippedServerSettings();
        const std::optional<std::vector<uint8_t>> file = AssetServerFile::Pack(
            Bytes(plain), settings.m_AssetEncryptionKey, settings.m_AesDefaultIv, settings.m_AssetHashKey);
        EXPECT_TRUE(file);
        return file ? std::string(file->begin(), file->end()) : std::string();
    }

    // Adds the .bytes ending itself, so tests pass the same bare name here and to Request.
    void Put(const std::string& folder, const std::string& name, const std::string& bytes) const {
        webtest::WriteFile(m_Root / folder / (name + ".bytes"), bytes);
    }

    void Request(const std::string& path, const std::string& file, bool lockedFetch = false,
                 EAssetType type = EAssetType::eData) {
        m_Lobby->AssetServerRequestData(
            "pool", path, file, type,
            [this](const std::string& p, const std::string& f,
                   const std::optional<std::vector<uint8_t>>& bytes, const std::string& g) {
                m_Deliveries.push_back({p, f, bytes, g});
            },
            lockedFetch, "Group");
    }

    // Waits for the deliveries and also for the pending count to reach zero, so a request still
    // under way keeps it waiting.
    bool RunUntilDelivered(std::size_t count = 1) {
        return RunUntil(
            [&] { return m_Deliveries.size() >= count && m_Lobby->AssetServerGetNumPending() == 0; });
    }

    std::vector<Delivery> m_Deliveries;
};

TEST_F(AssetsTest, ADataFileAndATextureAreFetchedAndDeciphered) {
    StartServer();
    Put("Data", "OnlineCompsList", Packed("pool_comp_1,0,01-01-2030,8Ball\n"));
    // The PNG signature of eight bytes followed by 300 filler bytes, binary content that must come
    // back unchanged.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\x07');
    Put("Images", "Chall_Pack3", Packed(png));
    Request("Data", "OnlineCompsList");
    Request("Images", "Chall_Pack3", false, EAssetType::eTexture);
    // No frame has run since the two requests, so both must still be counted, and only one of them
    // is a texture.
    EXPECT_EQ(m_Lobby->AssetServerGetNumPending(), 2);
    EXPECT_EQ(m_Lobby->AssetServerGetNumPending(EAssetType::eTexture), 1);
    ASSERT_TRUE(RunUntilDelivered(2));
    ASSERT_EQ(m_Deliveries.size(), 2u);
    // The two downloads may finish in either order. Sorting by path puts Data before Images.
    std::sort(m_Deliveries.begin(), m_Deliveries.end(),
              [](const Delivery& a, const Delivery& b) { return a.m_Path < b.m_Path; });
    EXPECT_EQ(m_Deliveries[0].m_Path, "Data");
    EXPECT_EQ(m_Deliveries[0].m_File, "OnlineCompsList");
    EXPECT_EQ(m_Deliveries[0].m_Group, "Group");
    EXPECT_EQ(m_Deliveries[0].m_Bytes, Bytes("pool_comp_1,0,01-01-2030,8Ball\n"));
    EXPECT_EQ(m_Deliveries[1].m_Bytes, Bytes(png));
}

TEST_F(AssetsTest, TwoRequestsForOneFileMakeOneDownload) {
    StartServer();
    Put("Data", "ChallPacksList", Packed("list"));
    Request("Data", "ChallPacksList");
    Request("Data", "ChallPacksList");
    EXPECT_EQ(m_Lobby->AssetServerGetNumPending(), 1);
    ASSERT_TRUE(RunUntilDelivered());
    // A second delivery could arrive late, so a few more frames run before the count is checked.
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(m_Deliveries.size(), 1u);
}

TEST_F(AssetsTest, ADamagedFileIsTriedOnBothServersAndThenGivenUp) {
    StartServer();
    const std::string good = Packed("payload that is long enough to fill a few blocks");
    std::string badDigest = good;
    // Flips a single bit, the smallest damage there can be, and leaves the length as it was.
    badDigest[10] = static_cast<char>(badDigest[10] ^ 0x01);
    std::string badHeader = good;
    badHeader[0] = 'X';
    const struct {
        const char* m_Name;
        std::string m_Bytes;
    } cases[] = {
        {"BadDigest", badDigest},
        {"BadHeader", badHeader},
        {"Truncated", good.substr(0, 20)},
        {"TruncatedCipher", good.substr(0, good.size() - 5)},
        {"Empty", ""},
    };
    for (const auto& c : cases) {
        Put("Data", c.m_Name, c.m_Bytes);
    }
    // Each server gets its own port, so the alternation shows in the addresses fetched.
    WebServer second(m_Root, webtest::ShippedServerSettings());
    ASSERT_TRUE(second.Start("127.0.0.1", 0));
    // Both servers serve the same folder, so changing server finds the same damaged file and no
    // retry can succeed.
    PointClientAt(m_Server->GetPort(), second.GetPort());
    for (const auto& c : cases) {
        // Each case starts from an empty list, so the count of one and the entry at index 0 belong
        // to this file.
        m_Deliveries.clear();
        Request("Data", c.m_Name);
        ASSERT_TRUE(RunUntil([&] { return !m_Deliveries.empty(); })) << c.m_Name;
        ASSERT_EQ(m_Deliveries.size(), 1u) << c.m_Name;
        // The empty file must also give no value, not an empty vector.
        EXPECT_EQ(m_Deliveries[0].m_Bytes, std::nullopt) << c.m_Name;
        EXPECT_EQ(m_Lobby->AssetServerGetNumPending(), 0) << c.m_Name;
    }
}

TEST_F(AssetsTest, RetriesAlternateServersAndStopAfterNineFetches) {
    StartServer();
    Put("Data", "Damaged", "not an asset file at all, but long enough");
    // Compared below with a slash added, so that an address on port 50001 is not taken for one on
    // port 5000.
    const std::string firstBase = Base(m_Server->GetPort());
    WebServer second(m_Root, webtest::ShippedServerSettings());
    ASSERT_TRUE(second.Start("127.0.0.1", 0));
    PointClientAt(m_Server->GetPort(), second.GetPort());
    // Built directly instead of through the lobby, so that the address can be read after each
    // step.
    AssetServerRequestInfo info(
        "pool", "Data", "Damaged", EAssetType::eData,
        [this](const std::string& p, const std::string& f, const std::optional<std::vector<uint8_t>>& bytes,
               const std::string& g) {
            m_Deliveries.push_back({p, f, bytes, g});
        },
        false, "");
    // The constructor has already chosen the first address. Each later change is one retry, so
    // nine entries stand for one fetch and eight retries.
    std::vector<std::string> urls{info.GetUrl()};
    bool finished = false;
    ASSERT_TRUE(RunUntil([&] {
        // RunUntil may call this again after the end, and the flag keeps Process from running on a
        // finished request.
        if (!finished) {
            finished = info.Process();
            if (info.GetUrl() != urls.back()) {
                urls.push_back(info.GetUrl());
            }
        }
        return finished;
    }));
    ASSERT_EQ(urls.size(), 9u);
    for (std::size_t i = 0; i < urls.size(); ++i) {
        // The first request of a run goes to the second server, each retry to the other one.
        const bool onFirst = urls[i].rfind(firstBase + "/", 0) == 0;
        // Even positions are on the second server and odd ones on the first: of the nine fetches,
        // 0, 2, 4, 6 and 8 make five on the second, and four are left for the first.
        EXPECT_EQ(onFirst, i % 2 == 1) << urls[i];
        EXPECT_NE(urls[i].find("/ZanthLobbyPool/Data/Damaged.bytes?rstr="), std::string::npos) << urls[i];
    }
    ASSERT_EQ(m_Deliveries.size(), 1u);
    EXPECT_EQ(m_Deliveries[0].m_Bytes, std::nullopt);
}

TEST_F(AssetsTest, ALockedFileIsFetchedAgainTenSecondsLater) {
    StartServer();
    Put("Data", "ChallPacksList", Packed("the list"));
    // This marker beside the asset makes the locked fetch answer that the file is locked, although
    // the asset itself is complete.
    webtest::WriteFile(m_Root / "Data" / "ChallPacksList.bytes.locked", "");
    AssetServerRequestInfo info(
        "pool", "Data", "ChallPacksList", EAssetType::eData,
        [this](const std::string& p, const std::string& f, const std::optional<std::vector<uint8_t>>& bytes,
               const std::string& g) {
            m_Deliveries.push_back({p, f, bytes, g});
        },
        true, "");
    // A locked fetch asks a script and passes the file name as a parameter, instead of addressing
    // the file directly.
    EXPECT_NE(info.GetUrl().find("/ZanthLobbyPool/Data/lockedfetch.php?filename=ChallPacksList.bytes&rstr="),
              std::string::npos);
    using EState = AssetServerRequestInfo::ERequestStates;
    ASSERT_TRUE(RunUntil([&] {
        info.Process();
        return info.GetRequestState() == EState::eWaitingForRetry;
    }));
    EXPECT_EQ(info.GetFetchRetryCnt(), 1);
    const float retryStarted = Engine::ms_TimeUpdateStartTime;
    while (info.GetRequestState() == EState::eWaitingForRetry) {
        Frame();
        info.Process();
        // The marker goes after about five seconds, halfway through the wait. The request must
        // still wait the full ten, which shows that it does not look at the file in between.
        // Removing it again in later frames does nothing.
        if (Engine::ms_TimeUpdateStartTime > retryStarted + 5.0f) {
            std::filesystem::remove(m_Root / "Data" / "ChallPacksList.bytes.locked");
        }
        // Ends the loop with a failure if the request never leaves the waiting state.
        ASSERT_LT(Engine::ms_TimeUpdateStartTime, retryStarted + 11.0f);
    }
    EXPECT_GE(Engine::ms_TimeUpdateStartTime, retryStarted + 10.0f);
    bool finished = false;
    ASSERT_TRUE(RunUntil([&] { return finished = finished || info.Process(); }));
    ASSERT_EQ(m_Deliveries.size(), 1u);
    EXPECT_EQ(m_Deliveries[0].m_Bytes, Bytes("the list"));
}

TEST_F(AssetsTest, TheLockedAnswerWithoutTheLockedFetchIsDamage) {
    StartServer();
    Put("Data", "Locked", "LOCKED");
    // The callback can be left empty because the test ends after the first retry wait, long before
    // the request is given up.
    AssetServerRequestInfo info("pool", "Data", "Locked", EAssetType::eData, {}, false, "");
    using EState = AssetServerRequestInfo::ERequestStates;
    ASSERT_TRUE(RunUntil([&] {
        info.Process();
        return info.GetRequestState() == EState::eWaitingForRetry;
    }));
    const float retryStarted = Engine::ms_TimeUpdateStartTime;
    while (info.GetRequestState() == EState::eWaitingForRetry) {
        Frame();
        info.Process();
    }
    // An ordinary damage retry comes within two seconds, where a locked fetch would wait ten.
    EXPECT_LT(Engine::ms_TimeUpdateStartTime, retryStarted + 2.0f);
}

TEST_F(AssetsTest, NamesAndAddressesOutsideTheAllowedOnesAreRefusedWithoutAFetch) {
    StartServer();
    // The file exists, so the refusals of odd paths below cannot be put down to a missing file.
    Put("Data", "Good", Packed("fine"));
    const std::string base = Base(m_Server->GetPort());
    // The rows cover file names with separators or nothing in them, paths that climb, start or end
    // with a slash or hold a space, and full addresses. The last row begins with the configured
    // base, but what stands before the @ is user information in a URL, so its host is another one.
    const struct {
        std::string m_Path;
        std::string m_File;
    } refused[] = {
        {"Data", "../settings"},
        {"Data", "a/b"},
        {"Data", ""},
        {"../Data", "Good"},
        {"/etc", "passwd"},
        {"Data/", "Good"},
        {"Da ta", "Good"},
        {"http://127.0.0.9:1/ZanthLobbyPool/Data/Good.bytes", "Good"},
        {"https://example.invalid/x", "Good"},
        {base + "/ZanthLobbyPool/../Data/Good.bytes", "Good"},
        {base + "@evil.invalid/Good.bytes", "Good"},
    };
    for (const auto& c : refused) {
        m_Deliveries.clear();
        Request(c.m_Path, c.m_File);
        // A refusal is still reported through the callback, without bytes, so the caller is not
        // left waiting.
        ASSERT_TRUE(RunUntilDelivered()) << c.m_Path << " " << c.m_File;
        EXPECT_EQ(m_Deliveries[0].m_Bytes, std::nullopt) << c.m_Path << " " << c.m_File;
    }
    // A full address on a configured server is fetched as it stands.
    m_Deliveries.clear();
    // The path is the whole address here, including the ending, and the file name is not appended
    // to it.
    Request(base + "/ZanthLobbyPool/Data/Good.bytes", "Good");
    ASSERT_TRUE(RunUntilDelivered());
    EXPECT_EQ(m_Deliveries[0].m_Bytes, Bytes("fine"));
}

TEST_F(AssetsTest, ACancelledDownloadNeverCallsBack) {
    webtest::StalledListener silent(false);
    PointClientAt(silent.GetPort(), silent.GetPort());
    Request("Data", "Slow");
    Frame();
    m_Lobby->AssetServerCancelDataRequest("pool", "Data", "Slow");
    // The cancelled request leaves the count at once, without another frame.
    EXPECT_EQ(m_Lobby->AssetServerGetNumPending(), 0);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_TRUE(m_Deliveries.empty());
}

}  // namespace
}  // namespace zp
