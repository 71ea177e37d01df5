// What the main menu's online entry says of the servers, driven by the real server-information
// page of our web server: available, maintenance (with the unique-id exemption), a game version
// too old, and no usable server.
#include "online/http/NetworkServerInfo.h"
#include "profile/device/Stats.h"
#include "online/web_test_support.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

using EMenu = NetworkServerInfo::EMainMenuServerStates;

class ServerInfoMenuTest : public webtest::WebClientFixture {
protected:
    void SetUp() override {
        WebClientFixture::SetUp();
        Engine::ms_Stats = std::make_shared<Stats>();
        m_ServerInfo = std::make_unique<NetworkServerInfo>();
    }

    // Starts a request and runs frames until it is over. True means only that the request ended,
    // not that a server answered: the test with closed ports gets true as well. The eFetching
    // check comes straight after the trigger, before another frame can finish the request.
    bool Fetch() {
        Frame();
        m_ServerInfo->TriggerRequest();
        EXPECT_EQ(m_ServerInfo->GetMainMenuServerState("", ""), EMenu::eFetching);
        return RunUntil([this] { return !m_ServerInfo->RequestInProgress(); });
    }
};

TEST_F(ServerInfoMenuTest, ThePageDecidesWhatTheMainMenuSays) {
    struct Case {
        const char* what;
        bool online;
        int version;
        std::string admins;
        std::string displayName;
        std::string uniqueId;
        EMenu expected;
    };
    // The exemption from maintenance needs an id from the admin list and also a display name: id
    // 123456 without a name stays shut out, and so does the name Admin with id 99. Among versions,
    // 20 is still accepted, 21 asks for a game update, and 8 counts as no usable server.
    const std::vector<Case> cases = {
        {"online", true, 18, "", "", "", EMenu::eAvailable},
        {"maintenance", false, 18, "", "Player 7", "7", EMenu::eMaintenance},
        {"maintenance, an admin's id", false, 18, "123456", "Admin", "123456", EMenu::eAvailable},
        {"maintenance, an admin's id without a name", false, 18, "123456", "", "123456", EMenu::eMaintenance},
        {"maintenance, a taken admin's name only", false, 18, "123456:Admin", "Admin", "99",
         EMenu::eMaintenance},
        {"the newest version this game takes", true, 20, "", "", "", EMenu::eAvailable},
        {"a server newer than this game takes", true, 21, "", "", "", EMenu::eGameVersionTooOld},
        {"a server older than this game takes", true, 8, "", "", "", EMenu::eNoServer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebServerSettings settings = webtest::ShippedServerSettings();
        settings.m_Online = c.online;
        settings.m_ProtocolVersion = c.version;
        settings.m_MaintenanceAdmins = c.admins;
        StartServer(settings);
        // A new object per case starts at eNotFetched, so an answer from the case before cannot
        // pass for this one's.
        m_ServerInfo = std::make_unique<NetworkServerInfo>();
        EXPECT_EQ(m_ServerInfo->GetMainMenuServerState("", ""), EMenu::eNotFetched);
        ASSERT_TRUE(Fetch());
        // The name and id are given only now, after the fetch, so the exemption is worked out from
        // the stored page on each query.
        const EMenu state = m_ServerInfo->GetMainMenuServerState(c.displayName, c.uniqueId);
        EXPECT_EQ(state, c.expected) << NetworkServerInfo::GetMainMenuServerStateName(state);
    }
    EXPECT_STREQ(NetworkServerInfo::GetMainMenuMessage(EMenu::eGameVersionTooOld),
                 "Game version too old##Please update to latest version");
    // An available server has an empty message, not a null pointer.
    EXPECT_STREQ(NetworkServerInfo::GetMainMenuMessage(EMenu::eAvailable), "");
}

TEST_F(ServerInfoMenuTest, NoAnswerMeansNoServer) {
    PointClientAt(ClosedPort(), ClosedPort());
    // A refused connection also ends the request, so Fetch succeeds and the failure shows only in
    // the menu state.
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(m_ServerInfo->GetMainMenuServerState("", ""), EMenu::eNoServer);
    EXPECT_STREQ(NetworkServerInfo::GetMainMenuMessage(EMenu::eNoServer),
                 "Error fetching info from server##Check Internet connection");
}

}  // namespace
}  // namespace zp
