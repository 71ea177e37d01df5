/*
 * Tests how the client fetches, checks and keeps the server-information page. Replies come either
 * from the fixture's local server or from a scripted one that enciphers any chosen text. Each test
 * points the client at a server, triggers a request, steps frames until it is no longer in
 * progress, and then reads the status, error and fields. Time is the engine's frame clock, and a
 * trigger within sixty seconds of the last fetch is ignored, so tests that fetch twice with one
 * client object first step 61 seconds of frames.
 */
#include "online/http/ZanthServerLib.h"
#include "online/web_test_support.h"
#include "profile/device/Stats.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace zp {
namespace {

// Answers the server-information page with a chosen text, enciphered as the page is, so that
// replies our own server never writes can be tried.
class ScriptedInfoServer {
public:
    explicit ScriptedInfoServer(std::string text) : m_Text(std::move(text)) {
        // The handler runs on a thread of the server. It only reads m_Text, which is set before
        // that thread starts, and the counter it changes is atomic.
        m_Server.Get("/ZanthLobbyPool/lobbyserver_info.php", [this](const httplib::Request& request,
                                                                    httplib::Response& response) {
            ++m_Requests;
            // The key is the request's own rstr followed by the shared key, so a reply can be read
            // only with the rstr it answers.
            const std::string key =
                request.get_param_value("rstr") + webtest::ShippedServerSettings().m_ServerInfoKey;
            response.set_content(ZanthServerLib::EncryptDecrypt::EncryptBase64(m_Text, key).value_or(""),
                                 "text/plain");
        });
        // One request per connection, so no worker is left waiting on an idle connection when the
        // server is stopped.
        m_Server.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is known to the caller as soon as
        // the constructor returns.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        // stop() passes over a server that has not begun listening.
        for (int i = 0; i < 10000 && !m_Server.is_running(); ++i) {
            // At most 10000 sleeps of a millisecond, so a server that fails to start delays the
            // test by some ten seconds instead of hanging it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~ScriptedInfoServer() {
        // The order matters: stop makes the listening call return, and join must finish before the
        // members go, because destroying a running std::thread ends the program.
        m_Server.stop();
        m_Thread.join();
    }
    int GetPort() const { return m_Port; }
    int GetRequests() const { return m_Requests; }

private:
    std::string m_Text;
    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    std::atomic<int> m_Requests{0};
};

class ServerInfoTest : public webtest::WebClientFixture {
protected:
    using EState = NetworkServerInfo::EServerInfoRequestState;
    using EError = NetworkServerInfo::EServerInfoErrorCodes;

    void SetUp() override {
        WebClientFixture::SetUp();
        // Fresh statistics for each test, so a disable bit set by one server reply cannot show up
        // in the next test.
        Engine::ms_Stats = std::make_shared<Stats>();
        m_ServerInfo = std::make_unique<NetworkServerInfo>();
    }

    // A true result means only that no request is running any more. A failed fetch gives true as
    // well, and so does an ignored trigger, which leaves the earlier result in place, so callers
    // must check the status and error too.
    bool Fetch() {
        Frame();
        m_ServerInfo->TriggerRequest();
        return RunUntil([this] { return !m_ServerInfo->RequestInProgress(); });
    }
};

TEST_F(ServerInfoTest, TheLocalServersPageIsReadIntoItsFields) {
    WebServerSettings settings = webtest::ShippedServerSettings();
    settings.m_VirtualCpuOpponents = true;
    settings.m_StatisticsEnabled = false;
    StartServer(settings);
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(m_ServerInfo->GetRequestStatus(), EState::eSuccess);
    EXPECT_EQ(m_ServerInfo->GetError(), EError::eNone);
    EXPECT_EQ(m_ServerInfo->GetVersion(), 18);
    EXPECT_TRUE(m_ServerInfo->IsServerOnline("", ""));
    EXPECT_EQ(m_ServerInfo->GetGameServerIP(), "127.0.0.1");
    EXPECT_EQ(m_ServerInfo->GetGameServerPort(), 14242);
    // Must be an assertion that stops the test, since the next line dereferences the pointer.
    ASSERT_NE(m_ServerInfo->GetChainServerIPs(), nullptr);
    EXPECT_EQ(*m_ServerInfo->GetChainServerIPs(), (std::vector<std::string>{"127.0.0.2", "127.0.0.3"}));
    EXPECT_EQ(m_ServerInfo->GetChainServerPort(), 14243);
    EXPECT_TRUE(m_ServerInfo->GetVirtualCPUOpponentsEnabled());
    // Turning statistics off on the server reaches the client as this one bit; masking leaves
    // other reasons for disabling out of the check.
    EXPECT_NE(Engine::ms_Stats->GetDisableOverrideBits() & Stats::eDisabledByLobbyServer, 0);
}

TEST_F(ServerInfoTest, MaintenanceLetsInOnlyListedUniqueIds) {
    WebServerSettings settings = webtest::ShippedServerSettings();
    settings.m_Online = false;
    // An entry is a unique id, a colon and a name. Only the id counts: "123456" gets in under the
    // name Player, while AdminName with id 654321 does not.
    settings.m_MaintenanceAdmins = "123456:AdminName";
    StartServer(settings);
    ASSERT_TRUE(Fetch());
    ASSERT_EQ(m_ServerInfo->GetRequestStatus(), EState::eSuccess);
    EXPECT_FALSE(m_ServerInfo->IsServerOnline("Player", "654321"));
    EXPECT_TRUE(m_ServerInfo->IsServerOnline("Player", "123456"));
    EXPECT_FALSE(m_ServerInfo->IsServerOnline("", "123456"));  // no display name yet
    // A display name proves nothing: anybody may choose an admin's.
    EXPECT_FALSE(m_ServerInfo->IsServerOnline("AdminName", "654321"));
}

TEST_F(ServerInfoTest, VersionsOutsideNineToTwentyFailAtOnce) {
    const struct {
        int m_Version;
        EState m_State;
        EError m_Error;
    } cases[] = {
        {8, EState::eFailed, EError::eServerVersionNumberTooOld},
        {9, EState::eSuccess, EError::eNone},
        {20, EState::eSuccess, EError::eNone},
        {21, EState::eFailed, EError::eServerVersionNumberTooNew},
    };
    for (const auto& c : cases) {
        // A new client for each version, because the old one would ignore a trigger so soon after
        // its last fetch.
        m_ServerInfo = std::make_unique<NetworkServerInfo>();
        WebServerSettings settings = webtest::ShippedServerSettings();
        settings.m_ProtocolVersion = c.m_Version;
        StartServer(settings);
        ASSERT_TRUE(Fetch());
        EXPECT_EQ(m_ServerInfo->GetRequestStatus(), c.m_State) << c.m_Version;
        EXPECT_EQ(m_ServerInfo->GetError(), c.m_Error) << c.m_Version;
        // A version out of range is a valid answer, not a damaged one, so the count stays at 1 or
        // below instead of climbing to the 9 reached when every attempt fails.
        EXPECT_EQ(m_ServerInfo->GetFetchRetryCnt() <= 1, true) << "no retry for " << c.m_Version;
    }
}

TEST_F(ServerInfoTest, DamagedRepliesAreRetriedAndNeverHalfApplied) {
    // First a good reply, so that a later bad one can be seen to change nothing.
    StartServer();
    ASSERT_TRUE(Fetch());
    ASSERT_EQ(m_ServerInfo->GetRequestStatus(), EState::eSuccess);

    const char* const replies[] = {
        "poolinfo,online,18,1,10.0.0.9,notaport,127.0.0.2,14243",   // port is not a number
        "poolinfo,online,18,1,10.0.0.9,99999,127.0.0.2,14243",      // port out of range
        "poolinfo,online,eighteen,1,10.0.0.9,1,127.0.0.2,14243",    // version is not a number
        "poolinfo,online,18,1,10.0.0.9,1,127.0.0.2",                // seven fields
        "poolinfo,online,18,1,10.0.0.9,1,127.0.0.2,1,extra",        // nine fields
        "poolinfo,online,18,1,10.0.0.9/evil,1,127.0.0.2,14243",     // not an address
        "gameinfo,online,18,1,10.0.0.9,1,127.0.0.2,14243 nothing",  // no marker
    };
    for (const char* reply : replies) {
        ScriptedInfoServer scripted(reply);
        // Both server ports lead to the same listener, so attempts on either one are counted
        // together.
        PointClientAt(scripted.GetPort(), scripted.GetPort());
        const float started = Engine::ms_TimeUpdateStartTime;
        // The client object is kept to preserve its good values, so the sixty-second limit has to
        // pass before it will fetch again.
        while (Engine::ms_TimeUpdateStartTime < started + 61.0f) {
            Frame();
        }
        ASSERT_TRUE(Fetch()) << reply;
        EXPECT_EQ(m_ServerInfo->GetRequestStatus(), EState::eFailed) << reply;
        EXPECT_EQ(m_ServerInfo->GetError(), EError::eCantGetValidServerInfo) << reply;
        EXPECT_GE(scripted.GetRequests(), 8) << reply;
        // In the first reply the address is well formed and only the port after it is bad, so this
        // fails if fields are stored before the whole reply has been checked.
        EXPECT_EQ(m_ServerInfo->GetGameServerIP(), "127.0.0.1") << reply;
        EXPECT_EQ(m_ServerInfo->GetGameServerPort(), 14242) << reply;
        EXPECT_TRUE(m_ServerInfo->IsServerOnline("", "")) << reply;
    }
}

TEST_F(ServerInfoTest, ComputerOpponentFlagKeepsItsValueWithoutASecondPart) {
    {
        // The "1" after the colon in the first field switches the flag on. The second reply has no
        // such part, and the same client must then keep the flag as it was.
        ScriptedInfoServer scripted("poolinfo:1,online,18,1,127.0.0.1,14242,127.0.0.2,14243");
        PointClientAt(scripted.GetPort(), scripted.GetPort());
        ASSERT_TRUE(Fetch());
        EXPECT_TRUE(m_ServerInfo->GetVirtualCPUOpponentsEnabled());
    }
    {
        ScriptedInfoServer scripted("poolinfo,online:99,18,1,127.0.0.1,14242,,14243");
        PointClientAt(scripted.GetPort(), scripted.GetPort());
        for (int i = 0; i < static_cast<int>(61.0 / d_FrameSeconds); ++i) {
            Frame();
        }
        ASSERT_TRUE(Fetch());
        ASSERT_EQ(m_ServerInfo->GetRequestStatus(), EState::eSuccess);
        EXPECT_TRUE(m_ServerInfo->GetVirtualCPUOpponentsEnabled());
        EXPECT_TRUE(m_ServerInfo->IsServerOnline("Name", "99"));  // "online:99" is offline with one admin
        EXPECT_EQ(m_ServerInfo->GetOnlineStatus(), NetworkServerInfo::EGameServerOnlineStatus::OffLine);
        // An empty seventh field still counts as a field, so the reply succeeds, but the list is
        // null and not an empty vector; callers must test the pointer.
        EXPECT_EQ(m_ServerInfo->GetChainServerIPs(), nullptr);
    }
}

TEST_F(ServerInfoTest, UnreachableServersAlternateAndFailAfterTheLastAttempt) {
    PointClientAt(ClosedPort(), ClosedPort());
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(m_ServerInfo->GetRequestStatus(), EState::eFailed);
    EXPECT_EQ(m_ServerInfo->GetError(), EError::eCantGetValidServerInfo);
    EXPECT_EQ(m_ServerInfo->GetErrorText(), "Server info status fetch failed");
    // The counter stands at 9 once the client has given up.
    EXPECT_EQ(m_ServerInfo->GetFetchRetryCnt(), 9);
}

TEST_F(ServerInfoTest, ASecondTriggerWithinSixtySecondsDoesNothing) {
    StartServer();
    ASSERT_TRUE(Fetch());
    // Read after the fetch has ended, so the gap since the trigger itself is slightly longer than
    // the 59 and 61 seconds counted from here.
    const float started = Engine::ms_TimeUpdateStartTime;
    while (Engine::ms_TimeUpdateStartTime < started + 59.0f) {
        Frame();
    }
    m_ServerInfo->TriggerRequest();
    // No frame runs between the trigger and this check, so a trigger that was accepted would
    // already show as in progress, as it does at 61 seconds below.
    EXPECT_FALSE(m_ServerInfo->RequestInProgress());
    while (Engine::ms_TimeUpdateStartTime < started + 61.0f) {
        Frame();
    }
    m_ServerInfo->TriggerRequest();
    EXPECT_TRUE(m_ServerInfo->RequestInProgress());
}

}  // namespace
}  // namespace zp
