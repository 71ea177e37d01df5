// What each lobby request sends over the link, field for field, and the status it leaves pending;
// names and PINs go enciphered with their keys and the default vector, never in the clear.
#include "online/lobby/lobby_fixture.h"

#include "online/link/NetworkBase.h"

#include <functional>

namespace zp::test {
namespace {

using Status = NetworkLobby::EServerRequestStatus;

// The display name "Big Red Rocket", the empty name and the PINs "123456" and "654321", each
// enciphered with the fixture's keys and default vector (AES-128-CBC, PKCS7, Base64).
constexpr const char* d_NameEnc = "b9H+sgjlswT0hhi+r+QV6Q==";
// Each of the four texts is under 16 bytes (the name has 14), so PKCS7 pads it to a single cipher
// block, which Base64 writes as 24 characters. The results can be constants only because the key
// and the vector are fixed: a change to the fixture's keys makes all four stale.
constexpr const char* d_EmptyNameEnc = "0mL0NTpbVdWhFd/NATFBpA==";
constexpr const char* d_PinEnc = "k5oGsKvxb0XKsLj3+3hofw==";
constexpr const char* d_NewPinEnc = "MzhDyFEX5+cMtywwN1ENrw==";

// Adds nothing to LobbyFixture and only gives these tests a suite name. GoogleTest builds a fresh
// fixture for each test, so recorded messages and pending statuses in its members do not pass from
// one test to the next.
class LobbyRequests : public LobbyFixture {};

// Table-driven: each case makes one request on the shared lobby, compares the whole recorded
// message, then reads the matching status. No reply is delivered in this test, so ePending is what
// the request itself left behind.
TEST_F(LobbyRequests, EachRequestSendsItsFieldsInOrderAndIsPending) {
    struct Case {
        const char* what;
        // Wrapped in a function so that requests with quite different argument lists fit in one
        // table.
        std::function<void(NetworkLobby&)> request;
        // The type comes first, then the fields, all as text: integers in decimal, booleans as
        // "True" or "False".
        std::vector<std::string> sent;
        std::function<Status(NetworkLobby&)> status;
    };
    // Arguments within a case mostly differ from each other, so two swapped fields show up as a
    // mismatch. "add name", for instance, passes six different words and expects them in the same
    // order.
    const std::vector<Case> cases = {
        {"create id",
         [](NetworkLobby& l) { l.CreateUniqueIDRequest(); },
         {"CreateUniqueID"},
         [](NetworkLobby& l) { return l.CreateUniqueIDGetStatus(); }},
        {"password hash",
         [](NetworkLobby& l) { l.SetPasswordHash_Request("77", "hash77"); },
         {"SetPasswordHash", "77", "hash77"},
         [](NetworkLobby& l) { return l.SetPasswordHash_GetStatus(); }},
        {"user info",
         [](NetworkLobby& l) { l.SendUserInfo("pool", "77", 5); },
         {"SendUserInfo", "pool", "77", "5"},
         [](NetworkLobby& l) { return l.SendUserInfoGetStatus(); }},
        {"user info and pending trophies",
         [](NetworkLobby& l) {
             // One message asks for two things, and the case watches the trophy half: it reads the
             // same status as the plain pending-trophies request below.
             l.SendUserInfo_DisplayNameAcceptedCheck_Request_AchievementsPending_Request("pool", "77", 3,
                                                                                         "A,B");
         },
         {"SUI_GAP", "pool", "77", "3", "A,B"},
         [](NetworkLobby& l) { return l.AchievementsPending_GetStatus(); }},
        {"pending trophies",
         [](NetworkLobby& l) { l.AchievementsPending_Request("pool", "77"); },
         {"GetAchievementsPending", "pool", "77"},
         [](NetworkLobby& l) { return l.AchievementsPending_GetStatus(); }},
        {"search id",
         [](NetworkLobby& l) { l.SearchForUniqueIDRequest("Big Red Rocket", "h"); },
         {"SearchForUniqueID", d_NameEnc, "h"},
         [](NetworkLobby& l) { return l.SearchForUniqueIDGetStatus(); }},
        {"id info",
         [](NetworkLobby& l) {
             // A list of columns travels as a single field, joined by commas without spaces:
             // {"Rank", "Name"} becomes "Rank,Name".
             l.UniqueIDRequestInfo("77", {"Rank", "Name"});
         },
         {"GetUniqueIDInfo", "77", "Rank,Name"},
         [](NetworkLobby& l) { return l.UniqueIDRequestStatus(); }},
        {"PIN (the name passed as it is)",
         [](NetworkLobby& l) { l.GetPIN_SendRequest("77", "alreadyEnc", "h"); },
         {"GetPIN", "77", "alreadyEnc", "h"},
         [](NetworkLobby& l) { return l.GetPIN_GetStatus(); }},
        {"restore",
         [](NetworkLobby& l) {
             // Argument order and wire order differ: "pool" is passed first but sent last, after
             // the flag. The name and both PINs are enciphered, while the id and the hash go as
             // given.
             l.RestoreUniqueID("pool", "77", "h", "Big Red Rocket", "123456", "654321", true);
         },
         {"RestoreUniqueID", "77", "h", d_NameEnc, d_PinEnc, d_NewPinEnc, "True", "pool"},
         [](NetworkLobby& l) { return l.RestoreUniqueID_GetStatus(); }},
        {"delete (the name passed as it is)",
         [](NetworkLobby& l) { l.DeleteAccount("pool", "77", "h", "Plain Name"); },
         {"DeleteAccount", "pool", "77", "h", "Plain Name"},
         [](NetworkLobby& l) { return l.DeleteAccount_GetStatus(); }},
        {"standard info",
         [](NetworkLobby& l) { l.StandardInfoRequest("pool"); },
         {"GetStandardInfo", "pool"},
         [](NetworkLobby& l) { return l.StandardInfoGetStatus(); }},
        {"name valid",
         [](NetworkLobby& l) { l.DisplayNameValidRequest("77", "Big Red Rocket", "h"); },
         {"GetDisplayNameValid", "77", d_NameEnc, "h"},
         [](NetworkLobby& l) { return l.DisplayNameValidGetStatus(); }},
        {"set name",
         [](NetworkLobby& l) {
             // The two flags have opposite values so that exchanging them would be noticed.
             // "pool", the first argument, is sent between them: "False", "pool", "True".
             l.SetDisplayName("pool", "77", "Big Red Rocket", "h", false, true, "", "123456");
         },
         {"SetDisplayName", "77", d_NameEnc, "h", "False", "pool", "True", d_EmptyNameEnc, d_PinEnc},
         [](NetworkLobby& l) { return l.SetDisplayNameGetStatus(); }},
        {"name check",
         [](NetworkLobby& l) { l.NameBuilder_CheckNameExists("Big", "Red", "Rocket"); },
         {"NBCN", "Big", "Red", "Rocket"},
         [](NetworkLobby& l) { return l.NameBuilder_CheckExists_GetStatus(); }},
        {"random name",
         [](NetworkLobby& l) { l.NameBuilder_RandomName_Request(); },
         {"NameBuilderRandomName"},
         [](NetworkLobby& l) { return l.NameBuilder_RandomName_GetStatus(); }},
        {"add name",
         [](NetworkLobby& l) { l.NameBuilder_Add_Request("Big", "Red", "Rocket", "Old", "Blue", "Cue"); },
         {"NameBuilderAddName", "Big", "Red", "Rocket", "Old", "Blue", "Cue"},
         [](NetworkLobby& l) { return l.NameBuilder_Add_GetStatus(); }},
        {"buddy host",
         [](NetworkLobby& l) { l.Buddy_GetHostName_Request("pool", "1234"); },
         {"GetBuddyHostForID", "pool", "1234"},
         [](NetworkLobby& l) { return l.Buddy_GetHostName_GetRequestStatus_OneShot(); }},
        {"join",
         [](NetworkLobby& l) {
             // The message holds a field the caller does not pass: "pool", placed between the
             // number 4 and the full competition name.
             l.CompetitionAddToSpecifiedCompetition("77", "Big Red Rocket", 4, "pool_comp_3", 64);
         },
         {"AddToCompetition", "77", d_NameEnc, "4", "pool", "pool_comp_3", "64"},
         [](NetworkLobby& l) { return l.CompetitionAddGetStatus(); }},
        {"competition info",
         [](NetworkLobby& l) { l.CompetitionInfoRequest("pool_comp_3", "77"); },
         {"GetCompetitionInfo", "pool_comp_3", "77"},
         [](NetworkLobby& l) { return l.CompetitionInfoRequest_GetStatus(); }},
        {"joined",
         [](NetworkLobby& l) { l.CompetitionsJoinedRequest("pool", "77"); },
         {"GetCompetitionsJoined", "pool", "77"},
         [](NetworkLobby& l) { return l.CompetitionsJoinedRequestStatus(); }},
        {"league update",
         [](NetworkLobby& l) { l.UpdateLeagueTable("pool_comp_3", "77", 3, 81500); },
         {"UpdateLeagueTable", "pool_comp_3", "77", "3", "81500"},
         [](NetworkLobby& l) { return l.UpdateLeagueTableGetStatus(); }},
        {"table (the player's own id first)",
         [](NetworkLobby& l) {
             // The caller gives only the table and its columns; the id in front is supplied by the
             // lobby.
             l.RequestTable("pool_competitions", {"Name", "Cost"});
         },
         {"GetTable", d_UniqueID, "pool_competitions", "Name,Cost"},
         [](NetworkLobby& l) { return l.RequestTableStatus(); }},
        {"capped table",
         [](NetworkLobby& l) {
             // Same start as the uncapped request, with the cap and the flag added after the
             // columns as "50" and "False".
             l.RequestTableCapped("pool_comp_3", {"UniqueID", "Points"}, 50, false);
         },
         {"GetTableCapped", d_UniqueID, "pool_comp_3", "UniqueID,Points", "50", "False"},
         [](NetworkLobby& l) { return l.RequestTableCapped_Status(); }},
        {"table size",
         [](NetworkLobby& l) { l.TableSizeRequest("pool_comp_3"); },
         {"GetTableSize", "pool_comp_3"},
         [](NetworkLobby& l) { return l.TableSizeRequestStatus(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The link keeps everything sent through it. Without this the size check below would count
        // earlier cases, and index 0 would still be the message of the first one.
        m_Link.m_Sent.clear();
        c.request(m_Lobby);
        // Must be an ASSERT: if nothing was sent, reading element 0 on the next line would be out
        // of bounds. A failure here ends the whole test, so the cases after it do not run.
        ASSERT_EQ(m_Link.m_Sent.size(), 1u);
        EXPECT_EQ(m_Link.m_Sent[0], c.sent);
        EXPECT_EQ(c.status(m_Lobby), Status::ePending);
    }
}

// These two have no pending status to read, so the test compares the complete record of the link,
// which also proves that each call sends exactly one message.
TEST_F(LobbyRequests, RequestsWithoutAStatusOnlySend) {
    m_Lobby.OnlineStatusListForAllPlayersInTableRequest("pool_comp_3");
    // The second argument, null here, has no field in the message: only the texture's name is
    // sent.
    m_Lobby.RequestDLCTexture("Venue07", nullptr);
    const std::vector<std::vector<std::string>> expected = {{"GetOnlineStatusListForTable", "pool_comp_3"},
                                                            {"GetPNG", "Venue07"}};
    EXPECT_EQ(m_Link.m_Sent, expected);
    // Sending alone must not count as an arrival; no reply has been delivered.
    EXPECT_FALSE(m_Lobby.OnlineStatusListForAllPlayersInTableHasArrived());
}

// The table above compares with fixed text; this test goes the other way and deciphers what was
// sent, which ties each field to the key a receiver needs for it.
TEST_F(LobbyRequests, EncipheredFieldsDecipherWithTheirKeysOnly) {
    m_Lobby.RestoreUniqueID("pool", "77", "h", "Big Red Rocket", "123456", "654321", false);
    ASSERT_EQ(m_Link.m_Sent.size(), 1u);
    // Element 0 is the message type, so the id is 1, the hash 2, the name 3, the current PIN 4 and
    // the new PIN 5.
    const std::vector<std::string>& sent = m_Link.m_Sent[0];
    using Aes = ZanthServerLib::EncryptDecrypt;
    EXPECT_EQ(Aes::DecryptBase64(sent[3], d_DisplayNameKey), "Big Red Rocket");
    EXPECT_EQ(Aes::DecryptBase64(sent[4], d_PINKey), "123456");
    EXPECT_EQ(Aes::DecryptBase64(sent[5], d_PINKey), "654321");
    EXPECT_NE(Aes::DecryptBase64(sent[4], d_DisplayNameKey), "123456") << "the PIN has a key of its own";
    // Base64 has no colon in its alphabet, so "::" could only come from a separator put in front
    // of the cipher text.
    EXPECT_EQ(sent[3].find("::"), std::string::npos) << "the default vector, so none travels with the text";
}

// Walks through three reasons for a request not to leave: a field that cannot be enciphered, a
// link that refuses, and no link. The status is pending after each one, so it does not tell a
// caller whether the message went out; the log does.
TEST_F(LobbyRequests, ARequestThatCannotLeaveStaysPendingAndIsLoggedByItsTypeOnly) {
    // No key: nothing goes out, least of all the name or PIN in the clear.
    ASSERT_TRUE(GameSettings::LoadText(R"({"keys": {"displayNameKey": "short"}})").Ok());
    // AES-128 takes a key of 16 bytes and "short" has five. The whole request is dropped, not just
    // the name, although the PIN's key was not touched by this test.
    m_Lobby.SetDisplayName("pool", "77", "Big Red Rocket", "secretHash", true, false, "", "123456");
    EXPECT_TRUE(m_Link.m_Sent.empty());
    EXPECT_EQ(m_Lobby.SetDisplayNameGetStatus(), Status::ePending);
    EXPECT_TRUE(Logged("\"SetDisplayName\" not sent"));

    // A link that cannot send, and no link at all.
    m_Link.m_RefuseSends = true;
    // This request has no enciphered field, so the bad key loaded above plays no part and the
    // refusing link is the only thing in its way.
    m_Lobby.SetPasswordHash_Request("77", "secretHash");
    EXPECT_EQ(m_Lobby.SetPasswordHash_GetStatus(), Status::ePending);
    // The lobby looks up the link through this static pointer when a request is made, so clearing
    // it takes effect for the very next call. The random-name request has no fields, which leaves
    // the missing link as its only reason to fail.
    Engine::ms_NetworkBase = nullptr;
    m_Lobby.NameBuilder_RandomName_Request();
    EXPECT_EQ(m_Lobby.NameBuilder_RandomName_GetStatus(), Status::ePending);
    EXPECT_TRUE(Logged("\"NameBuilderRandomName\" not sent: no link"));
    // Runs after all three failures so that it covers every line they logged.
    for (const std::string& line : m_LogLines) {
        EXPECT_EQ(line.find("secretHash"), std::string::npos) << line;
        EXPECT_EQ(line.find("123456"), std::string::npos) << line;
        EXPECT_EQ(line.find("Big Red Rocket"), std::string::npos) << line;
    }
}

// Order matters: old results are delivered first, then shown to be readable, then new requests are
// made without a reply. A caller polling a getter therefore cannot take old rows for the answer to
// its new question.
TEST_F(LobbyRequests, RequestsThatClearTheirResultHideTheOldOneUntilTheReply) {
    // A reply is taken in even though this test has made no request for it, which is how the old
    // results get in place.
    Reply("GetTable", {"a", "b"});
    Reply("GetTableCapped", {"0", "0", "0", "a"});
    Reply("GetUniqueIDInfo", {"x"});
    Reply("GetCompetitionsJoined", {"pool_comp_1"});
    // Guards the checks at the end: if these getters were false already, their being false later
    // would prove nothing.
    ASSERT_TRUE(m_Lobby.RequestTableGet() && m_Lobby.UniqueIDRequestGet() &&
                m_Lobby.CompetitionsJoinedGetList());
    // The clearing happens on the call itself; nothing arrives between here and the checks.
    m_Lobby.RequestTable("t", {"A"});
    m_Lobby.RequestTableCapped("t", {"A"}, 10, true);
    m_Lobby.UniqueIDRequestInfo("77", {"Rank"});
    m_Lobby.CompetitionsJoinedRequest("pool", "77");
    int start = -1;
    int size = -1;
    std::vector<int> numbers;
    EXPECT_FALSE(m_Lobby.RequestTableGet());
    EXPECT_FALSE(m_Lobby.RequestTableCapped_Get(start, size, numbers));
    EXPECT_FALSE(m_Lobby.UniqueIDRequestGet());
    EXPECT_FALSE(m_Lobby.CompetitionsJoinedGetList());
}

// The same fields go out twice, told apart by a marker placed after the type: "1" on the chain
// server's link, "0" on the game server's. Success needs both answers.
TEST_F(LobbyRequests, GameOverGoesToTheChainServerFirstThenToTheGameServer) {
    auto chainLink = std::make_shared<RecordingLink>();
    // Setting this static is what makes a chain server active for the lobby. The address and port
    // lead nowhere, since the recording link opens no connection.
    Engine::ms_NetworkZanthChainServerActive =
        std::make_shared<Engine::ChainServerInfo>(chainLink, "127.0.0.1", 14243);
    m_Lobby.GameOver_Send({"LeagueNormalEnd", "77", "88"});
    const std::vector<std::vector<std::string>> toChain = {{"GameOver", "1", "LeagueNormalEnd", "77", "88"}};
    const std::vector<std::vector<std::string>> toGame = {{"GameOver", "0", "LeagueNormalEnd", "77", "88"}};
    EXPECT_EQ(chainLink->m_Sent, toChain);
    EXPECT_EQ(m_Link.m_Sent, toGame);
    // The argument picks the half: true is the chain server, false the game server, matching the
    // "1" and "0" in the messages.
    EXPECT_EQ(m_Lobby.GameOver_GetStatus(true), Status::ePending);
    EXPECT_EQ(m_Lobby.GameOver_GetStatus(false), Status::ePending);

    // The marker comes back in the reply and decides which half is settled. Here "0" settles the
    // game server's half, and "1" below completes the pair.
    Reply("GameOver", {"0"});
    EXPECT_FALSE(m_Lobby.GameOver_GetSuccess()) << "the chain server has not answered";
    Reply("GameOver", {"1"});
    EXPECT_TRUE(m_Lobby.GameOver_GetSuccess());
}

// With no active chain server, only the "0" message goes out and nothing is left waiting for a "1"
// reply.
TEST_F(LobbyRequests, GameOverWithoutAChainServerSucceedsOnTheGameServersReply) {
    m_Lobby.GameOver_Send({"FriendlyQuit"});
    const std::vector<std::vector<std::string>> expected = {{"GameOver", "0", "FriendlyQuit"}};
    EXPECT_EQ(m_Link.m_Sent, expected);
    // The chain server's half counts as done as soon as the request is made. Otherwise
    // GameOver_GetSuccess could never become true without a chain server.
    EXPECT_EQ(m_Lobby.GameOver_GetStatus(true), Status::eSuccess);
    EXPECT_FALSE(m_Lobby.GameOver_GetSuccess());
    Reply("GameOver", {"0"});
    EXPECT_TRUE(m_Lobby.GameOver_GetSuccess());
}

// With a chain server active, its link is the pairing link. The message goes there and only that
// pairing is ended, while the game server's link is left alone.
TEST_F(LobbyRequests, ConnectEndGoesOverThePairingLinkAndEndsItsPairing) {
    auto chainLink = std::make_shared<RecordingLink>();
    // Both links start out paired, so the checks below can tell which pairing was ended.
    chainLink->ForcePairingToHostConfirmed();
    m_Link.ForcePairingToHostConfirmed();
    Engine::ms_NetworkZanthChainServerActive =
        std::make_shared<Engine::ChainServerInfo>(chainLink, "127.0.0.1", 14243);
    // The reason is sent as the enumerator's name, not its number.
    m_Lobby.ConnectEnd_Send(NetworkBase::EDisconnectReasons::eNormalDisconnect);
    const std::vector<std::vector<std::string>> expected = {{"ConnectEnd", "eNormalDisconnect"}};
    EXPECT_EQ(chainLink->m_Sent, expected);
    EXPECT_TRUE(m_Link.m_Sent.empty());
    // The pairing ends locally on sending and does not wait for the server's reply; the status is
    // still pending further down.
    EXPECT_FALSE(chainLink->GamePairingIsPaired());
    EXPECT_TRUE(chainLink->m_Disconnects.empty()) << "the link itself stays connected";
    // Filled by the getter. The link keeps the reason along with the name of the method that ended
    // the pairing.
    std::string reasonText;
    EXPECT_EQ(chainLink->GetReasonForDisconnect(reasonText), NetworkBase::EDisconnectReasons::eNormalDisconnect);
    EXPECT_EQ(reasonText, "ConnectEnd_Send");
    EXPECT_TRUE(m_Link.GamePairingIsPaired());
    EXPECT_EQ(m_Lobby.ConnectEnd_GetStatus(), Status::ePending);
    Reply("ConnectEnd", {""});
    EXPECT_EQ(m_Lobby.ConnectEnd_GetStatus(), Status::eSuccess);
}

// Here the caller hands over the link, so the lobby's usual one is bypassed. Replies are told
// apart by index, and each index has its own status.
TEST_F(LobbyRequests, TheConnectedCountGoesOverTheGivenLinkForItsOwnIndex) {
    RecordingLink chainLink;
    // The index serves twice: it selects the slot whose status turns pending, and it travels as
    // the field "3".
    m_Lobby.Get_ChainServer_NumConnected(chainLink, 3);
    const std::vector<std::vector<std::string>> expected = {{"GetNumConnected", "3"}};
    EXPECT_EQ(chainLink.m_Sent, expected);
    EXPECT_TRUE(m_Link.m_Sent.empty());
    EXPECT_EQ(m_Lobby.Get_ChainServer_NumConnected_Status(3), Status::ePending);
    EXPECT_EQ(m_Lobby.Get_ChainServer_NumConnected_Status(2), Status::eNotStarted);

    // Indices outside the ten slots are neither sent nor kept.
    m_Lobby.Get_ChainServer_NumConnected(chainLink, 10);
    // Valid indices are 0 to 9, so 10 and -1 are the nearest values outside on either side.
    m_Lobby.Get_ChainServer_NumConnected(chainLink, -1);
    EXPECT_EQ(chainLink.m_Sent.size(), 1u);
    // The getters accept such an index too and answer as for an unused slot: not started, and a
    // count of 0.
    EXPECT_EQ(m_Lobby.Get_ChainServer_NumConnected_Status(10), Status::eNotStarted);
    EXPECT_EQ(m_Lobby.Get_ChainServer_NumConnected_GetNumConnected(-1), 0);
}

}  // namespace
}  // namespace zp::test
