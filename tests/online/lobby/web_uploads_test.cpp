/*
 * Checks the client's small web exchanges: statistics events, crash logs and the server's date.
 * Uploads go to a local server that writes them to record files, which the tests read back and
 * compare with what was sent, while callbacks or a fetch status tell how each exchange ended.
 * Closed ports stand in for a failing server, and a reachability override for a device without
 * internet. The date parser is also tested alone, without a server.
 */
#include "online/http/ZanthServerLib.h"
#include "online/web_test_support.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

using EDateStatus = NetworkLobby::EGetDateFromServer_FetchStatus;

class UploadsTest : public webtest::WebClientFixture {
protected:
    std::vector<std::string> Records(const char* file) const { return WebServer::ReadRecords(m_Root / file); }
};

TEST_F(UploadsTest, AStatisticsEventArrivesAsSent) {
    StartServer();
    std::vector<bool> results;
    // The second value holds the characters that separate fields in the record, along with some
    // that have a meaning in web forms. They must arrive literally.
    const std::vector<StatEventParameter> parameters{{"Screen", "Main Menu"}, {"Odd", "a$b:c/+=&?"}};
    m_Lobby->StatsSendHttp("MenuOpened", &parameters, [&results](bool sent) { results.push_back(sent); });
    m_Lobby->StatsSendHttp("Start", nullptr, [&results](bool sent) { results.push_back(sent); });
    ASSERT_TRUE(RunUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    std::vector<std::string> records = Records(WebServer::d_StatsRecordFile);
    // The two uploads may be recorded in either order, so they are sorted before the comparison.
    std::sort(records.begin(), records.end());
    EXPECT_EQ(records, (std::vector<std::string>{"MenuOpened$Screen:Main Menu$Odd:a$b:c/+=&?$Ver:27",
                                                 "Start$Ver:27"}));
}

TEST_F(UploadsTest, AStatisticsUploadThatFailsIsReportedAsFailed) {
    PointClientAt(ClosedPort(), ClosedPort());
    std::vector<bool> results;
    m_Lobby->StatsSendHttp("Lost", nullptr, [&results](bool sent) { results.push_back(sent); });
    // The limit is just above the client's own waiting time, so the failure has to be reported
    // within it.
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, NetworkLobby::d_StatsWaitFrames + 5));
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(UploadsTest, WithoutInternetNothingIsSent) {
    StartServer();
    // The server is running, so only the override can be the reason that nothing is sent.
    NetworkReachability::SetOverride(NetworkReachability::EReachability::eNotReachable);
    for (int i = 0; i < 40; ++i) {  // past the first-connection grace
        Frame();
        Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eInstantaneous);
    }
    bool called = false;
    // Offline, the callback is not called at all, unlike a failed upload, which reports false.
    m_Lobby->StatsSendHttp("Offline", nullptr, [&called](bool) { called = true; });
    EXPECT_EQ(m_Lobby->CrashLogSendHttp("log", {}), NetworkLobby::ECrashLogErrors::eNoInternet);
    m_Lobby->GetDateFromWebServer_Request();
    EXPECT_EQ(m_Lobby->GetDateFromWebServer_GetFetchStatus(), EDateStatus::eNoInternet);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(m_Lobby->GetNumStatsUploadsStarted(), 0);
}

TEST_F(UploadsTest, ACrashLogArrivesWholeAndTheReplyIsReturned) {
    StartServer();
    // Holds line breaks, a tab, a backslash and a control character, which a format of one record
    // per line has to escape and restore.
    const std::string log = "Crash in frame 12\nstack:\r\n\tmain\\loop\x01";
    // The outer optional tells whether the callback has run, the inner one whether there was a
    // reply. A failure is therefore an outer value holding nothing.
    std::optional<std::optional<std::string>> returned;
    EXPECT_EQ(m_Lobby->CrashLogSendHttp(
                  log, [&returned](const std::optional<std::string>& text) { returned = text; }),
              NetworkLobby::ECrashLogErrors::eOk);
    ASSERT_TRUE(RunUntil([&] { return returned.has_value(); }));
    EXPECT_EQ(*returned, std::optional<std::string>("OK"));
    EXPECT_EQ(Records(WebServer::d_CrashLogRecordFile), std::vector<std::string>{log});
    // One record is one line, whatever the log holds.
    const std::string file = webtest::ReadFile(m_Root / WebServer::d_CrashLogRecordFile);
    // The log itself has two newlines, so writing it raw with a line end would give three.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1);
}

TEST_F(UploadsTest, ACrashLogThatFailsReturnsNothing) {
    PointClientAt(ClosedPort(), ClosedPort());
    std::optional<std::optional<std::string>> returned;
    m_Lobby->CrashLogSendHttp("log",
                              [&returned](const std::optional<std::string>& text) { returned = text; });
    ASSERT_TRUE(RunUntil([&] { return returned.has_value(); }, NetworkLobby::d_CrashLogWaitFrames + 5));
    EXPECT_EQ(*returned, std::nullopt);
}

TEST_F(UploadsTest, TheServerDateIsFetched) {
    WebServerSettings settings = webtest::ShippedServerSettings();
    // Month and day are given without leading zeros, and the client must accept that form.
    settings.m_FixedDate = "2025-6-3";
    StartServer(settings);
    m_Lobby->GetDateFromWebServer_Request();
    EXPECT_EQ(m_Lobby->GetDateFromWebServer_GetFetchStatus(), EDateStatus::eInProgress);
    ASSERT_TRUE(
        RunUntil([&] { return m_Lobby->GetDateFromWebServer_GetFetchStatus() != EDateStatus::eInProgress; }));
    EXPECT_EQ(m_Lobby->GetDateFromWebServer_GetFetchStatus(), EDateStatus::eSuccess);
    EXPECT_EQ(m_Lobby->GetDateFromServer_GetDate(), (NetworkLobby::Date{2025, 6, 3}));
}

TEST_F(UploadsTest, TodayIsServedWithoutAFixedDate) {
    StartServer();
    m_Lobby->GetDateFromWebServer_Request();
    ASSERT_TRUE(
        RunUntil([&] { return m_Lobby->GetDateFromWebServer_GetFetchStatus() != EDateStatus::eInProgress; }));
    // Must stop the test on failure, because the next check dereferences the date.
    ASSERT_EQ(m_Lobby->GetDateFromWebServer_GetFetchStatus(), EDateStatus::eSuccess);
    // The real date changes from day to day, so only a lower bound on the year can be checked.
    EXPECT_GE(m_Lobby->GetDateFromServer_GetDate()->m_Year, 2024);
}

TEST(ServerDateTest, OnlyThreePartsOfARealDateAreADate) {
    const std::string key = "zpDateKeyLocal16";
    // 2024 is a leap year and 2025 is not, so 29 February is accepted for one and refused for the
    // other. The last row still splits into three parts, but its year is empty.
    const struct {
        const char* m_Plain;
        std::optional<NetworkLobby::Date> m_Date;
    } cases[] = {
        {"2025-6-3", NetworkLobby::Date{2025, 6, 3}},
        {"2024-02-29", NetworkLobby::Date{2024, 2, 29}},
        {"2025-6", std::nullopt},
        {"2025-6-3-1", std::nullopt},
        {"2025-2-29", std::nullopt},
        {"2025-13-1", std::nullopt},
        {"2025-x-1", std::nullopt},
        {"-6-3", std::nullopt},
    };
    for (const auto& c : cases) {
        // The text is encrypted with the same key that the parser gets, so a refusal comes from
        // the date itself and not from the decoding.
        const std::optional<std::string> body = ZanthServerLib::EncryptDecrypt::EncryptBase64(c.m_Plain, key);
        ASSERT_TRUE(body);
        EXPECT_EQ(NetworkLobby::ParseServerDate(*body, key), c.m_Date) << c.m_Plain;
    }
    // A body that cannot be decoded gives no date either, just like a malformed one.
    EXPECT_EQ(NetworkLobby::ParseServerDate("not base64!", key), std::nullopt);
}

}  // namespace
}  // namespace zp
