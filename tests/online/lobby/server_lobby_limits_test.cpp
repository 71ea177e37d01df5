// The lobby's bounds: requests per source, per connection and per account within their windows,
// the request budget of a connection, field counts and sizes (each refused request answered as a
// failure of its type, or not at all where the type has none), and the link's own refusals (a
// replayed or forged frame) still closing the connection, whose lobby state then goes.
#include "online/lobby/server_lobby_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zp::test {
namespace {

// Restart comes before any client connects, since it replaces the server and forgets its
// connections. Three connections use up the limit of three, a fourth from the same address is
// refused and one from another address is served, so the count belongs to the source and not to
// the connection.
TEST_F(ServerLobbyTest, CreatingIdsIsLimitedPerSourceAnHour) {
    LobbySettings settings = TestSettings();
    settings.m_CreateUniqueIdPerSourcePerHour = 3;
    Restart(settings);
    for (int i = 0; i < 3; ++i) {
        // Each connection has its own port, 5000 to 5002 and then 6000, so the refusal below comes
        // about only if the port is left out of what counts as one source.
        Client client = Connect("10.0.0.1:" + std::to_string(5000 + i));
        EXPECT_EQ(AskOne(client, {"CreateUniqueID"})[1], "Success");
    }
    Client fourth = Connect("10.0.0.1:6000");
    EXPECT_EQ(AskOne(fourth, {"CreateUniqueID"}), (Fields{"CreateUniqueID", "Error", "", ""}));
    EXPECT_FALSE(m_Lobby->GetBoundId(fourth.m_Connection));
    Client elsewhere = Connect("10.0.0.2:5000");
    EXPECT_EQ(AskOne(elsewhere, {"CreateUniqueID"})[1], "Success");
    // Exactly 3600 seconds after the first requests they no longer count, and the connection
    // refused before succeeds without reconnecting.
    m_Now += 3600.0;
    EXPECT_EQ(AskOne(fourth, {"CreateUniqueID"})[1], "Success");
    // Three at first, one from the other address and one after the hour make 5, so the refused
    // request left no account behind.
    EXPECT_EQ(m_Lobby->GetStore().CountAccounts(), 5);
}

// NBCN has no failure reply, so a check over the limit shows as an empty list. Ask is used because
// AskOne itself expects exactly one reply. The clock stands still through the loop, which puts all
// eleven checks in the same second.
TEST_F(ServerLobbyTest, NameChecksAreLimitedPerConnectionASecond) {
    LobbySettings settings = TestSettings();
    settings.m_NameCheckPerSecond = 10;
    Restart(settings);
    Client client = Connect();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Ask(client, {"NBCN", "Big", "Red", "rocket"}).size(), 1u) << i;
    }
    EXPECT_TRUE(Ask(client, {"NBCN", "Big", "Red", "rocket"}).empty()) << "the eleventh in the second";
    // This connection has the same default source as the first, so its answer shows that the limit
    // is not shared by an address.
    Client other = Connect();
    EXPECT_EQ(Ask(other, {"NBCN", "Big", "Red", "rocket"}).size(), 1u);
    m_Now += 1.0;
    EXPECT_EQ(Ask(client, {"NBCN", "Big", "Red", "rocket"}).size(), 1u);
}

// NewIdentity already sets the default name once, so only two more settings fit within the limit
// of three. Setting the same name again counts too, and because that name was accepted just
// before, the fourth answer can only be a refusal by count.
TEST_F(ServerLobbyTest, NamesAndPinsAreLimitedPerAccountAnHour) {
    LobbySettings settings = TestSettings();
    settings.m_SetDisplayNamePerHour = 3;
    settings.m_GetPinPerHour = 2;
    Restart(settings);
    Client client = Connect();
    const Identity identity = NewIdentity(client);  // one name set
    EXPECT_EQ(SetName(client, identity, "Player " + identity.m_Id)[1], "DisplayNameSet");
    EXPECT_EQ(SetName(client, identity, "Player " + identity.m_Id)[1], "DisplayNameSet");
    EXPECT_EQ(SetName(client, identity, "Player " + identity.m_Id)[1], "Failure");
    const Fields getPin = {"GetPIN", identity.m_Id, "", identity.m_Hash};
    EXPECT_EQ(AskOne(client, getPin)[1], "Success");
    EXPECT_EQ(AskOne(client, getPin)[1], "Success");
    EXPECT_EQ(AskOne(client, getPin), (Fields{"GetPIN", "Failure", ""}));
    // The limits follow the account, not the connection.
    Client again = Connect();
    // The new connection never created the id; it names the account by id and hash in the request,
    // and meets the count the first connection used up.
    EXPECT_EQ(AskOne(again, getPin)[1], "Failure");
    m_Now += 3600.0;
    EXPECT_EQ(AskOne(again, getPin)[1], "Success");
    EXPECT_EQ(SetName(again, identity, "Player " + identity.m_Id)[1], "DisplayNameSet");
}

// The budget is a burst that refills with time. The clock does not move in the first loop, so of
// 70 requests exactly the burst of 60 is answered, and the key exchange made by Connect takes
// nothing from it.
TEST_F(ServerLobbyTest, AConnectionOverItsBudgetIsNotAnswered) {
    LobbySettings settings = TestSettings();
    settings.m_ControlPerSecond = 20.0;
    settings.m_ControlBurst = 60.0;
    Restart(settings);
    Client client = Connect();
    int answered = 0;
    for (int i = 0; i < 70; ++i) {
        answered += static_cast<int>(Ask(client, {"GetStandardInfo", "pool"}).size());
    }
    EXPECT_EQ(answered, 60);
    // Half a second at 20 a second gives 10. The ten requests dropped before leave no debt, or
    // fewer than 10 of the next 15 would be answered.
    m_Now += 0.5;  // ten more a half second
    answered = 0;
    for (int i = 0; i < 15; ++i) {
        answered += static_cast<int>(Ask(client, {"GetStandardInfo", "pool"}).size());
    }
    EXPECT_EQ(answered, 10);
    EXPECT_TRUE(m_Core.TakeCloses().empty()) << "a flood is not answered, and the connection stays";
    Client other = Connect();
    EXPECT_EQ(Ask(other, {"GetStandardInfo", "pool"}).size(), 1u);
}

// Each case compares the whole list of replies, so a missing reply or an extra one fails as well
// as a wrong one. All cases share one connection and one identity, which must still work after
// them.
TEST_F(ServerLobbyTest, ShortOrOversizedRequestsAreAnsweredAsFailuresOfTheirType) {
    Client client = Connect();
    const Identity identity = NewIdentity(client);
    struct Case {
        Fields request;
        Replies expected;
    };
    const std::string longField(257, 'x');
    // SUI_GAP is answered by two messages, and a failure of the first still leaves the second to
    // be sent. Numbers must be plain digits within range: "four", "-1" and "1e3" are refused, and
    // so is an id of twenty nines, which no 64-bit integer holds. The long last field of SUI_GAP
    // has its own bound, with 2048 characters accepted and 2049 refused, while 257 is already too
    // much for the fields of CreateUniqueID and NBCN.
    const std::vector<Case> cases = {
        {{"SetPasswordHash", identity.m_Id}, {{"SetPasswordHash", "Failure"}}},
        {{"SendUserInfo", "pool", identity.m_Id}, {{"SendUserInfo", "Failure"}}},
        {{"SendUserInfo", "pool", identity.m_Id, "four"}, {{"SendUserInfo", "Failure"}}},
        {{"SendUserInfo", "pool", identity.m_Id, "-1"}, {{"SendUserInfo", "Failure"}}},
        {{"SendUserInfo", "pool", "1e3", "1"}, {{"SendUserInfo", "Failure"}}},
        {{"SUI_GAP", "pool"}, {{"SendUserInfo", "Failure"}, {"GetAchievementsPending", ""}}},
        {{"GetUniqueIDInfo", identity.m_Id}, {{"GetUniqueIDInfo", ""}}},
        {{"GetPIN", identity.m_Id, ""}, {{"GetPIN", "Failure", ""}}},
        {{"RestoreUniqueID", "1", "2"}, {{"RestoreUniqueID", "WrongPassword"}}},
        {{"DeleteAccount", "pool", identity.m_Id}, {{"DeleteAccount", "WrongPassword"}}},
        {{"GetDisplayNameValid", identity.m_Id}, {{"GetDisplayNameValid", "1", "1"}}},
        {{"GetDisplayNameValid", "99999999999999999999", "", identity.m_Hash},
         {{"GetDisplayNameValid", "1", "1"}}},
        {{"SetDisplayName", identity.m_Id, "", identity.m_Hash},
         {{"SetDisplayName", "Failure", "", "", "0"}}},
        {{"SetDisplayName", identity.m_Id, "not base64!", identity.m_Hash, "False", "pool", "False", "",
          EncPin("123456")},
         {{"SetDisplayName", "Failure", "", "", "0"}}},
        {{"NBCN", "Big", "Red"}, {}},
        {{"NameBuilderAddName", "Big", "Red", "rocket"}, {{"NameBuilderAddName", "False", "0"}}},
        {{"OnlineStatusSet", identity.m_Id}, {{"OnlineStatusSet", "Failure"}}},
        {{"DisplayNameBlock", identity.m_Id}, {}},
        {{"CreateUniqueID", longField}, {{"CreateUniqueID", "Error", "", ""}}},
        {{"NBCN", longField, "Red", "rocket"}, {}},
        {{"SendUserInfo", "pool", identity.m_Id, "1", std::string(300, 'T')}, {{"SendUserInfo", "Failure"}}},
        {{"SUI_GAP", "pool", identity.m_Id, "1", std::string(2049, 'T')},
         {{"SendUserInfo", "Failure"}, {"GetAchievementsPending", ""}}},
        {{"SUI_GAP", "pool", identity.m_Id, "1", std::string(2048, 'T')},
         {{"SendUserInfo", "Success"}, {"GetAchievementsPending", ""}}},
        // A type alone, as a text without the separator arrives.
        {{"GetAchievementsPending"}, {{"GetAchievementsPending", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.front() + " with " + std::to_string(c.request.size() - 1) + " fields");
        EXPECT_EQ(Ask(client, c.request), c.expected);
    }
    // A malformed request is a matter for the lobby alone; the link does not close the connection
    // over it.
    EXPECT_TRUE(m_Core.TakeCloses().empty());
    EXPECT_EQ(NameValid(client, identity, "Player " + identity.m_Id), "0") << "the identity is untouched";
}

// Both cases end with a frame the link must refuse, but for different reasons, so the refusal code
// is checked too. Every case makes its own connection and identity, because the one before has
// been closed.
TEST_F(ServerLobbyTest, AReplayedOrForgedFrameStillClosesTheConnectionAndItsLobbyStateGoes) {
    struct Case {
        const char* what;
        bool forge;
        LinkServerCore::ERefusal refusal;
    };
    for (const Case& c : std::vector<Case>{{"replayed", false, LinkServerCore::ERefusal::eWrongOrder},
                                           {"forged", true, LinkServerCore::ERefusal::eBadHash}}) {
        SCOPED_TRACE(c.what);
        Client client = Connect();
        const Identity identity = NewIdentity(client);
        // Checked first, so that the missing binding at the end means it was removed and not that
        // it never existed.
        ASSERT_TRUE(m_Lobby->GetBoundId(client.m_Connection));
        LinkTestClient::Bytes frame;
        // The forged request carries the account's real hash and would delete the account if it
        // were carried out, which gives the last check its weight. The order number is taken and
        // advanced by hand, so that the frame is not refused for its order first.
        if (c.forge) {
            // A request in order whose hash was made for other text.
            LinkTestClient::Bytes plain = NetworkMessageFrame::BuildOutgoing(
                NetworkMessageFrame::ERoute::eControl, client.m_Link.m_Order++,
                *NetworkMessageFrame::MakeTextPayload(
                    {"DeleteAccount", "pool", identity.m_Id, identity.m_Hash, ""}));
            // Choosing between two letters makes the byte differ from what it was, whatever it
            // held.
            plain[7] = plain[7] == 'a' ? 'b' : 'a';
            // Sealed after the change, so the frame deciphers as usual and fails only at the hash.
            frame = client.m_Link.Seal(plain);
        } else {
            // A wrong password hash keeps this first, valid delivery from deleting the account.
            // Its one reply is taken out here, so the later check for silence sees only what the
            // second delivery caused.
            frame = client.m_Link.Control({"DeleteAccount", "pool", identity.m_Id, NextHash(), ""});
            m_Core.OnData(client.m_Connection, frame, m_Now);
            ASSERT_EQ(SentTo(client.m_Connection).size(), 1u);
        }
        m_Core.OnData(client.m_Connection, frame, m_Now);
        const std::vector<LinkServerCore::Close> closes = m_Core.TakeCloses();
        ASSERT_EQ(closes.size(), 1u);
        EXPECT_EQ(closes[0].m_Refusal, c.refusal);
        EXPECT_TRUE(SentTo(client.m_Connection).empty());
        EXPECT_FALSE(m_Lobby->GetBoundId(client.m_Connection)) << "forgotten with the connection";
        EXPECT_TRUE(m_Lobby->GetStore().Find(std::stoll(identity.m_Id))) << "nothing was deleted";
    }
}

// The competition is set first because the disconnect has to clear two things, the bound id and
// the online status. AskOne checks that the status request had its one reply, so the reply's
// contents are not needed.
TEST_F(ServerLobbyTest, AClientsDisconnectForgetsItsBinding) {
    Client client = Connect();
    const Identity identity = NewIdentity(client);
    AskOne(client, {"OnlineStatusSet", identity.m_Id, "", "0", "NoComp"});
    ASSERT_TRUE(m_Lobby->GetOnlineCompetition(client.m_Connection));
    m_Core.OnDisconnected(client.m_Connection);
    EXPECT_FALSE(m_Lobby->GetBoundId(client.m_Connection));
    EXPECT_FALSE(m_Lobby->GetOnlineCompetition(client.m_Connection));
}

// A plain TEST, as parsing needs no server. It reads the settings file from the source tree, so a
// change to the values checked below has to be made here as well.
TEST(ServerLobbySettingsTest, TheShippedLobbyGroupParsesAndBadValuesAreNamed) {
    std::string problem;
    std::ifstream file(std::filesystem::path(ZP_SOURCE_DIR) / "data/settings.json");
    std::stringstream text;
    text << file.rdbuf();
    const std::string shipped = text.str();
    const std::optional<LobbySettings> settings = LobbySettings::Parse(shipped, problem);
    ASSERT_TRUE(settings) << problem;
    EXPECT_EQ(settings->m_HashIterations, 100000);
    EXPECT_EQ(settings->m_CreateUniqueIdPerSourcePerHour, 3);
    EXPECT_FALSE(settings->m_TestMode);
    EXPECT_EQ(settings->m_DisplayNameKey.size(), 16u);

    struct Case {
        const char* json;
        const char* problem;
    };
    const std::vector<Case> bad = {
        {R"({"keys":{"displayNameKey":"short","onlinePINKey":"zpPinKeyLocal016"},"lobby":{"pinAtRestKey":"zpPinRestLocal16"}})",
         "keys.displayNameKey"},
        {R"({"keys":{"displayNameKey":"zpNameKeyLocal16","onlinePINKey":"zpPinKeyLocal016"}})",
         "lobby.pinAtRestKey"},
        {R"({"lobby":{"hashIterations":0}})", "lobby.hashIterations"},
        {R"({"lobby":{"testMode":"yes"}})", "lobby.testMode"},
        {R"({"lobby":{"disclaimerText":"caf\u00e9"}})", "lobby.disclaimerText"},
        {R"([1])", "not a JSON object"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.json);
        EXPECT_FALSE(LobbySettings::Parse(c.json, problem));
        // The same string is passed to each call, so Parse has to replace what the previous case
        // left in it.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace zp::test
