// How each lobby reply is read: the status it sets and the results it stores, tables cut into lines,
// and replies outside the format (short, not numbers, broken tables, unknown types) refused without
// reading past their end.
#include "online/lobby/lobby_fixture.h"

#include <functional>

namespace zp::test {
namespace {

using Status = NetworkLobby::EServerRequestStatus;
// The character expected between the cells of one table line: cells "a" and "1" become "a", this
// byte, "1".
constexpr char d_Sep = '\x01';

// Adds nothing to the fixture but a suite name of its own. Each test below gets a new lobby, while
// the cases inside one test share it.
class LobbyReplies : public LobbyFixture {};

// Runs the replies one after another through the same lobby, so each one must also replace the
// status that the previous reply of its type left behind. The words are matched with their case:
// "success" counts as a failure.
TEST_F(LobbyReplies, TheFirstFieldDecidesTheStatus) {
    struct Case {
        const char* type;
        std::vector<std::string> fields;
        std::function<Status(NetworkLobby&)> status;
        Status expected;
    };
    const auto passwordHash = [](NetworkLobby& l) { return l.SetPasswordHash_GetStatus(); };
    const auto userInfo = [](NetworkLobby& l) { return l.SendUserInfoGetStatus(); };
    const auto deleteAccount = [](NetworkLobby& l) { return l.DeleteAccount_GetStatus(); };
    const auto league = [](NetworkLobby& l) { return l.UpdateLeagueTableGetStatus(); };
    const auto join = [](NetworkLobby& l) { return l.CompetitionAddGetStatus(); };
    // Here the digit answers whether the name exists, so "1" gives eExists and "0", a name not
    // found, is the success.
    const auto nbcn = [](NetworkLobby& l) { return l.NameBuilder_CheckExists_GetStatus(); };
    const auto restore = [](NetworkLobby& l) { return l.RestoreUniqueID_GetStatus(); };
    // For AddToCompetition four words have a status of their own, and another word such as
    // "Closed" falls back to eFailure. An empty first field, as in the second UpdateLeagueTable
    // case, is a failure too.
    const std::vector<Case> cases = {
        {"SetPasswordHash", {"Success"}, passwordHash, Status::eSuccess},
        {"SetPasswordHash", {"Failure"}, passwordHash, Status::eFailure},
        {"SendUserInfo", {"Success"}, userInfo, Status::eSuccess},
        {"SendUserInfo", {"success"}, userInfo, Status::eFailure},
        {"DeleteAccount", {"Success"}, deleteAccount, Status::eSuccess},
        {"DeleteAccount", {"WrongPassword"}, deleteAccount, Status::eFailure},
        {"UpdateLeagueTable", {"Success"}, league, Status::eSuccess},
        {"UpdateLeagueTable", {""}, league, Status::eFailure},
        {"AddToCompetition", {"Success"}, join, Status::eSuccess},
        {"AddToCompetition", {"Full"}, join, Status::eFull},
        {"AddToCompetition", {"Exists"}, join, Status::eExists},
        {"AddToCompetition", {"Rejected"}, join, Status::eRejected},
        {"AddToCompetition", {"Closed"}, join, Status::eFailure},
        {"NBCN", {"1"}, nbcn, Status::eExists},
        {"NBCN", {"0"}, nbcn, Status::eSuccess},
        {"RestoreUniqueID", {"WrongPassword"}, restore, Status::eFailure},
    };
    for (const Case& c : cases) {
        // Reads the first field for the trace, so each case needs at least one. Replies with no
        // fields are covered in ShortRepliesFailWithoutReadingPastTheirEnd.
        SCOPED_TRACE(std::string(c.type) + " " + c.fields[0]);
        Reply(c.type, c.fields);
        EXPECT_EQ(c.status(m_Lobby), c.expected);
    }
}

TEST_F(LobbyReplies, AccountRepliesStoreTheirResults) {
    // This reply reports success with "Created", followed by the new id and its salt.
    Reply("CreateUniqueID", {"Created", "123456", "saltA"});
    EXPECT_EQ(m_Lobby.CreateUniqueIDGetStatus(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.CreateUniqueIDGetUniqueIDReturned(), "123456");
    EXPECT_EQ(m_Lobby.CreateUniqueIDGetSaltReturned(), "saltA");
    // The failing reply has all three fields, so its empty id overwrites "123456". A caller must
    // take the id before another reply arrives, and only after checking the status.
    Reply("CreateUniqueID", {"Error", "", ""});
    EXPECT_EQ(m_Lobby.CreateUniqueIDGetStatus(), Status::eFailure);
    EXPECT_EQ(m_Lobby.CreateUniqueIDGetUniqueIDReturned(), "") << "stored in both cases";

    // There is no status word in this reply: the first field is the found id itself and the second
    // its salt. A lone "Unknown" fails and clears both results, so the earlier "555" cannot be
    // taken for a new find.
    Reply("SearchForUniqueID", {"555", "saltB"});
    EXPECT_EQ(m_Lobby.SearchForUniqueIDGetStatus(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.SearchForUniqueIDFoundID(), "555");
    EXPECT_EQ(m_Lobby.SearchForUniqueIDFoundSalt(), "saltB");
    Reply("SearchForUniqueID", {"Unknown"});
    EXPECT_EQ(m_Lobby.SearchForUniqueIDGetStatus(), Status::eFailure);
    EXPECT_EQ(m_Lobby.SearchForUniqueIDFoundID(), "");
    EXPECT_EQ(m_Lobby.SearchForUniqueIDFoundSalt(), "");

    // The PIN is stored even when the first field says failure, so the status has to be checked
    // before the PIN is used.
    Reply("GetPIN", {"Failure", "000000"});
    EXPECT_EQ(m_Lobby.GetPIN_GetStatus(), Status::eFailure);
    EXPECT_EQ(m_Lobby.GetPIN_GetPIN(), "000000");
    Reply("GetPIN", {"Success", "314159"});
    EXPECT_EQ(m_Lobby.GetPIN_GetStatus(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.GetPIN_GetPIN(), "314159");

    // After the status word come the id, the password hash, the salt, the rank and the trophies.
    // The rank must be a number, while the trophies stay one uncut text, "T1,T2".
    Reply("RestoreUniqueID", {"Success", "777", "hashR", "saltR", "6", "T1,T2"});
    EXPECT_EQ(m_Lobby.RestoreUniqueID_GetStatus(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.RestoreUniqueID_GetUniqueIDReturned(), "777");
    EXPECT_EQ(m_Lobby.RestoreUniqueID_GetPasswordHashReturned(), "hashR");
    EXPECT_EQ(m_Lobby.RestoreUniqueID_GetPasswordSaltReturned(), "saltR");
    // The rank is the return value and the trophies come back through the reference argument of
    // the same call.
    std::string trophies;
    EXPECT_EQ(m_Lobby.RestoreUniqueID_GetRankReturned(trophies), 6);
    EXPECT_EQ(trophies, "T1,T2");

    // No field is a status word here: the reply succeeds and its fields are kept as they came, in
    // order.
    Reply("GetUniqueIDInfo", {"5", "Big Red Rocket"});
    EXPECT_EQ(m_Lobby.UniqueIDRequestStatus(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.UniqueIDRequestGet(), (std::vector<std::string>{"5", "Big Red Rocket"}));

    Reply("GetStandardInfo", {"Play fair.", "help@example.org"});
    EXPECT_EQ(m_Lobby.StandardInfoGetStatus(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.StandardInfoGetDisclaimerText(), "Play fair.");
    EXPECT_EQ(m_Lobby.StandardInfoGetDisclaimerEMail(), "help@example.org");

    Reply("GetAchievementsPending", {"C:x:3", "A:pool_T_BreakAndRun_9Ball:1"});
    EXPECT_EQ(m_Lobby.AchievementsPending_GetStatus(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.AchievementsPending_GetResults(),
              (std::vector<std::string>{"C:x:3", "A:pool_T_BreakAndRun_9Ball:1"}));
    // One empty field is how an empty list arrives. The request still succeeds, but the result
    // holds no value, so a caller must test the optional before reading it, even after eSuccess.
    Reply("GetAchievementsPending", {""});
    EXPECT_EQ(m_Lobby.AchievementsPending_GetStatus(), Status::eSuccess);
    EXPECT_FALSE(m_Lobby.AchievementsPending_GetResults()) << "one empty field is no list";
}

TEST_F(LobbyReplies, DisplayNameReplies) {
    // The first field is the number of the result, here 4 for eDisplayNameRejected, and the second
    // is the count of peers. The status says only that the reply was read, so a rejected name
    // still gives eSuccess.
    Reply("GetDisplayNameValid", {"4", "17"});
    EXPECT_EQ(m_Lobby.DisplayNameValidGetStatus(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.DisplayNameValidGet(), NetworkLobby::EDisplayNameValidResult::eDisplayNameRejected);
    EXPECT_EQ(m_Lobby.DisplayNameValid_GetNumPeersConnectToServer(), 17);

    struct Case {
        std::string result;
        std::string suffix;
        Status status;
        std::string name;
    };
    // A suffix above 0 is added to the name after a space, so "3" gives "Big Red Rocket 3", while
    // "0" and "-1" leave the name bare. Three words count as success, "Exists" and "Rejected" have
    // their own statuses, and "Busy" stands for a word the lobby does not know. The name is stored
    // in each case, the refused ones included.
    const std::vector<Case> cases = {
        {"DisplayNameSet", "0", Status::eSuccess, "Big Red Rocket"},
        {"DisplayNamePending", "3", Status::eSuccess, "Big Red Rocket 3"},
        {"ChangedDisplayName", "12", Status::eSuccess, "Big Red Rocket 12"},
        {"Exists", "0", Status::eExists, "Big Red Rocket"},
        {"Rejected", "-1", Status::eRejected, "Big Red Rocket"},
        {"Busy", "0", Status::eFailure, "Big Red Rocket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result + " " + c.suffix);
        // The second field plays no part in the expected results. The third is the name,
        // enciphered with the key that SetUp loaded, and the fourth is the suffix.
        Reply("SetDisplayName", {c.result, "unread", EncipherName("Big Red Rocket"), c.suffix});
        EXPECT_EQ(m_Lobby.SetDisplayNameGetStatus(), c.status);
        EXPECT_EQ(m_Lobby.SetDisplayNameGetDisplayNameReturned(), c.name);
    }
    Reply("SetDisplayName", {"DisplayNameSet", "", "not a cipher", "0"});
    EXPECT_EQ(m_Lobby.SetDisplayNameGetDisplayNameReturned(), "") << "a name that does not decipher is no name";
}

TEST_F(LobbyReplies, NameBuilderReplies) {
    Reply("NameBuilderRandomName", {"Big", "Red", "Rocket"});
    EXPECT_EQ(m_Lobby.NameBuilder_RandomName_GetStatus(), Status::eSuccess);
    // The parts are optionals in a fixed array of three, so a part that never arrived can be told
    // from one that arrived empty.
    const std::array<std::optional<std::string>, 3> expected = {"Big", "Red", "Rocket"};
    EXPECT_EQ(m_Lobby.NameBuilder_RandomName_GetName(), expected);
    // An empty first part marks the failure, yet the reply has its three fields and so replaces
    // the stored parts. The first one then reads as an empty string, not as no value.
    Reply("NameBuilderRandomName", {"", "Blue", "Cue"});
    EXPECT_EQ(m_Lobby.NameBuilder_RandomName_GetStatus(), Status::eFailure);
    const std::array<std::optional<std::string>, 3> stored = {"", "Blue", "Cue"};
    EXPECT_EQ(m_Lobby.NameBuilder_RandomName_GetName(), stored) << "the parts are stored all the same";

    // Starts at a value the server does not send here, so that 908 can only have come from the
    // reply.
    int id = -1;
    Reply("NameBuilderAddName", {"True", "908"});
    EXPECT_EQ(m_Lobby.NameBuilder_Add_GetStatus(), Status::eSuccess);
    EXPECT_TRUE(m_Lobby.NameBuilder_Add_WasAddSuccessful());
    EXPECT_TRUE(m_Lobby.NameBuilder_Add_GetID(id));
    EXPECT_EQ(id, 908);
    // "False" means the request was answered but the name was not added. The status is therefore
    // still eSuccess, and a caller has to ask for the id, or for WasAddSuccessful, to learn the
    // outcome.
    Reply("NameBuilderAddName", {"False", "0"});
    EXPECT_EQ(m_Lobby.NameBuilder_Add_GetStatus(), Status::eSuccess);
    EXPECT_FALSE(m_Lobby.NameBuilder_Add_GetID(id));
}

// Reading the status also sets it back to eNotStarted, for a failure as well as for a success.
// Code that needs the value twice must keep it. The host name is read separately and does not use
// up the status.
TEST_F(LobbyReplies, TheBuddyHostStatusIsReadOnce) {
    Reply("GetBuddyHostForID", {EncipherName("Host Player")});
    EXPECT_EQ(m_Lobby.Buddy_GetHostName_NameReturned(), "Host Player");
    EXPECT_EQ(m_Lobby.Buddy_GetHostName_GetRequestStatus_OneShot(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.Buddy_GetHostName_GetRequestStatus_OneShot(), Status::eNotStarted);
    // The single field is either an enciphered name or something that does not decipher, and the
    // latter is the failure.
    Reply("GetBuddyHostForID", {"NotFound"});
    EXPECT_EQ(m_Lobby.Buddy_GetHostName_GetRequestStatus_OneShot(), Status::eFailure);
    EXPECT_EQ(m_Lobby.Buddy_GetHostName_GetRequestStatus_OneShot(), Status::eNotStarted);
}

TEST_F(LobbyReplies, CompetitionReplies) {
    // The fields after the status word are points, position, entrants, games played and the server
    // time. 536870912000 is exactly 125 times 2 to the power 32, so a time cut to 32 bits would
    // read 0 and fail the check below.
    Reply("GetCompetitionInfo", {"Success", "9", "2", "40", "5", "536870912000"});
    EXPECT_EQ(m_Lobby.CompetitionInfoRequest_GetStatus(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.CompetitionInfoRequest_GetPoints(), 9);
    EXPECT_EQ(m_Lobby.CompetitionInfoRequest_GetPosition(), 2);
    EXPECT_EQ(m_Lobby.CompetitionInfoRequest_GetNumEntrants(), 40);
    EXPECT_EQ(m_Lobby.CompetitionInfoRequest_GetNumPlayed(), 5);
    EXPECT_EQ(m_Lobby.CompetitionInfoRequest_GetServerTimeEpochInSeconds(), 536870912000u) << "beyond 32 bits";
    // The moment of reading comes from a running clock, so only its lower bound can be checked.
    EXPECT_GE(m_Lobby.CompetitionInfoRequest_GetTimeSinceStartWhenServerTimeRead(), 0.0f);
    // A refusal of one field sets the numbers back to 0, so the 9 points and 40 entrants of the
    // earlier reply do not linger.
    Reply("GetCompetitionInfo", {"NotEntered"});
    EXPECT_EQ(m_Lobby.CompetitionInfoRequest_GetStatus(), Status::eFailure);
    EXPECT_EQ(m_Lobby.CompetitionInfoRequest_GetPoints(), 0);
    EXPECT_EQ(m_Lobby.CompetitionInfoRequest_GetNumEntrants(), 0);
    EXPECT_EQ(m_Lobby.CompetitionInfoRequest_GetServerTimeEpochInSeconds(), 0u);

    // The plus and minus signs stay part of the names. The lobby passes them on, and whoever reads
    // the list has to deal with them.
    Reply("GetCompetitionsJoined", {"pool_comp_1", "+pool_comp_2", "-pool_comp_3"});
    EXPECT_EQ(m_Lobby.CompetitionsJoinedRequestStatus(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.CompetitionsJoinedGetList(),
              (std::vector<std::string>{"pool_comp_1", "+pool_comp_2", "-pool_comp_3"}));

    Reply("GetTableSize", {"118"});
    EXPECT_EQ(m_Lobby.TableSizeRequestStatus(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.TableSizeRequestGet(), 118);
}

// The reply carries only cells, and the number of field names in the request gives the line width.
// With three names, six cells make two lines, and four cells leave one over, so the whole table is
// refused. A table without lines is an empty vector with eSuccess, while a refused one has no
// value.
TEST_F(LobbyReplies, TableCellsAreCutIntoLinesOfTheRequestedFields) {
    struct Case {
        const char* what;
        std::vector<std::string> cells;
        Status status;
        std::optional<std::vector<std::string>> lines;
    };
    // The separator is added as a string of its own, because a hex escape inside a literal would
    // take in a following "1" or "b" as more hex digits.
    const std::string sep(1, d_Sep);
    // The lone empty field is one cell, which is no multiple of three. It still succeeds, so the
    // empty table has to be recognised before the width is checked.
    const std::vector<Case> cases = {
        {"two lines", {"a", "1", "x", "b", "2", "y"}, Status::eSuccess,
         std::vector<std::string>{"a" + sep + "1" + sep + "x", "b" + sep + "2" + sep + "y"}},
        {"no fields", {}, Status::eSuccess, std::vector<std::string>{}},
        {"an empty first field", {""}, Status::eSuccess, std::vector<std::string>{}},
        {"a short last line is refused", {"a", "1", "x", "b"}, Status::eFailure, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case asks again, because the request is what sets the width for the reply that
        // follows.
        m_Lobby.RequestTable("pool_competitions", {"Name", "Cost", "FirstTo"});
        Reply("GetTable", c.cells);
        EXPECT_EQ(m_Lobby.RequestTableStatus(), c.status);
        EXPECT_EQ(m_Lobby.RequestTableGet(), c.lines);
    }
    // No field names still makes lines of one cell.
    m_Lobby.RequestTable("t", {});
    // An empty list of names counts as a width of one, which also keeps a width of 0 out of the
    // division into lines.
    Reply("GetTable", {"a", "b"});
    EXPECT_EQ(m_Lobby.RequestTableGet(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(LobbyReplies, TwoTableRequestsThenOneReply) {
    // The reply names no table: it completes the latest request, whose field count cuts it.
    m_Lobby.RequestTable("pool_comp_1", {"UniqueID", "Points"});
    m_Lobby.RequestTable("pool_comp_2", {"UniqueID", "Points"});
    // Both requests ask for two fields, so the four cells make two lines of two.
    Reply("GetTable", {"77", "9", "88", "3"});
    EXPECT_EQ(m_Lobby.RequestTableStatus(), Status::eSuccess);
    const std::string sep(1, d_Sep);
    EXPECT_EQ(m_Lobby.RequestTableGet(), (std::vector<std::string>{"77" + sep + "9", "88" + sep + "3"}));

    // A reply that cannot be cut into the latest request's lines belongs to another request.
    m_Lobby.RequestTable("pool_competitions", {"Name", "Cost", "FirstTo"});
    // The latest request has a width of two, and the three cells that follow fit only the earlier
    // one. Three cells leave one over, so the status is eFailure and no lines are kept.
    m_Lobby.RequestTable("pool_comp_2", {"UniqueID", "Points"});
    Reply("GetTable", {"pool_comp_1", "1", "5"});
    EXPECT_EQ(m_Lobby.RequestTableStatus(), Status::eFailure);
    EXPECT_FALSE(m_Lobby.RequestTableGet());
}

// A capped reply begins with the start, the size and a count of line numbers. That many line
// numbers follow, then the cells.
TEST_F(LobbyReplies, CappedTables) {
    const std::string sep(1, d_Sep);
    struct Case {
        const char* what;
        std::vector<std::string> fields;
        Status status;
        int start;
        int size;
        std::vector<int> numbers;
        std::optional<std::vector<std::string>> lines;
    };
    // In the first case the count of 2 takes fields 3 and 4, counted from 0, as line numbers 10
    // and 11. The cells start at field 5, and four cells at width two make two lines. A count of 0
    // or below takes no line numbers. A count of 5 with only two fields left is refused instead of
    // read past the end.
    const std::vector<Case> cases = {
        {"line numbers then cells", {"4", "2", "2", "10", "11", "a", "1", "b", "2"}, Status::eSuccess, 4, 2, {10, 11},
         std::vector<std::string>{"a" + sep + "1", "b" + sep + "2"}},
        {"a count of 0: cells from field 3", {"0", "0", "0", "a", "1"}, Status::eSuccess, 0, 0, {},
         std::vector<std::string>{"a" + sep + "1"}},
        {"a negative count: cells from field 3", {"0", "0", "-2", "a", "1"}, Status::eSuccess, 0, 0, {},
         std::vector<std::string>{"a" + sep + "1"}},
        {"no cells", {"0", "0", "0"}, Status::eSuccess, 0, 0, {}, std::vector<std::string>{}},
        {"an empty first cell", {"1", "0", "1", "7", ""}, Status::eSuccess, 1, 0, {7}, std::vector<std::string>{}},
        {"fewer line numbers than counted", {"0", "0", "5", "1", "2"}, Status::eFailure, 0, 0, {}, std::nullopt},
        {"a short last line", {"0", "0", "0", "a", "1", "b"}, Status::eFailure, 0, 0, {}, std::nullopt},
        {"a count that is not a number", {"0", "0", "two", "a", "1"}, Status::eFailure, 0, 0, {}, std::nullopt},
        {"three fields short", {"0", "0"}, Status::eFailure, 0, 0, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two field names set the width of the cells, just as for a plain table.
        m_Lobby.RequestTableCapped("pool_comp_3", {"UniqueID", "Points"}, 50, true);
        Reply("GetTableCapped", c.fields);
        EXPECT_EQ(m_Lobby.RequestTableCapped_Status(), c.status);
        // Set to -1, which no case expects, so that a start or size of 0 is known to have been
        // written by the call.
        int start = -1;
        int size = -1;
        std::vector<int> numbers;
        EXPECT_EQ(m_Lobby.RequestTableCapped_Get(start, size, numbers), c.lines);
        // After a refused reply only the missing lines and the status are checked. The three
        // output arguments promise nothing then.
        if (c.status == Status::eSuccess) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(size, c.size);
            EXPECT_EQ(numbers, c.numbers);
        }
    }
}

// The list is flat, with five fields to a player: the id, the competition, the status number, the
// other player's id and the time the status changed. Ten fields are therefore two players. Status
// 4 reads as InGame and 2 as WaitingForCompetitionAnyone.
TEST_F(LobbyReplies, TheOnlineStatusListReplacesTheLastOne) {
    // Before a first reply there is no list at all, which differs from the empty list that a
    // dropped reply leaves.
    EXPECT_FALSE(m_Lobby.OnlineStatusListForAllPlayersInTableGet());
    m_Lobby.OnlineStatusListForAllPlayersInTableRequest("pool_comp_3");
    Reply("GetOnlineStatusListForTable",
          {"77", "pool_comp_3", "4", "88", "9000000000", "99", "pool_friendly_e9Ball", "2", "", "12"});
    EXPECT_TRUE(m_Lobby.OnlineStatusListForAllPlayersInTableHasArrived());
    ASSERT_TRUE(m_Lobby.OnlineStatusListForAllPlayersInTableGet());
    EXPECT_EQ(m_Lobby.OnlineStatusListForAllPlayersInTableGet()->size(), 2u);
    EXPECT_EQ(m_Lobby.OnlineStatusForAllPlayersInTableGetForUniqueID("77"), NetworkLobby::EClientOnlineStatus::InGame);
    // 9000000000 does not fit in 32 bits, so the time has to be held in a wider type all the way.
    EXPECT_EQ(m_Lobby.OnlineStatusForAllPlayersInTableGetStatusChangedTimeEpoch("77"), 9000000000);
    EXPECT_EQ(m_Lobby.OnlineStatusForAllPlayersInTableGetUniqueIDOther("77"), "88");
    EXPECT_EQ(m_Lobby.OnlineStatusForAllPlayersInTableGetCompetitionNameCurrentlyPlaying("99"), "pool_friendly_e9Ball");
    EXPECT_EQ(m_Lobby.OnlineStatusForAllPlayersInTableGetForUniqueID("99"),
              NetworkLobby::EClientOnlineStatus::WaitingForCompetitionAnyone);

    // An id the list does not hold.
    EXPECT_EQ(m_Lobby.OnlineStatusForAllPlayersInTableGetForUniqueID("5"), NetworkLobby::EClientOnlineStatus::OffLine);
    EXPECT_EQ(m_Lobby.OnlineStatusForAllPlayersInTableGetStatusChangedTimeEpoch("5"), 0);
    EXPECT_EQ(m_Lobby.OnlineStatusForAllPlayersInTableGetUniqueIDOther("5"), std::nullopt);
    EXPECT_EQ(m_Lobby.OnlineStatusForAllPlayersInTableGetCompetitionNameCurrentlyPlaying("5"), std::nullopt);

    // A single empty field empties it; a list that is not whole records, or misreads, is dropped whole.
    const std::vector<std::vector<std::string>> emptying = {
        {""}, {"77", "pool_comp_3", "4", "88"}, {"77", "pool_comp_3", "InGame", "88", "1"}};
    for (const std::vector<std::string>& fields : emptying) {
        // Fills the list with one player first, so that its being empty afterwards is the work of
        // the reply under test.
        Reply("GetOnlineStatusListForTable",
              {"77", "pool_comp_3", "4", "88", "1"});
        ASSERT_EQ(m_Lobby.OnlineStatusListForAllPlayersInTableGet()->size(), 1u);
        m_Lobby.OnlineStatusListForAllPlayersInTableRequest("pool_comp_3");
        Reply("GetOnlineStatusListForTable", fields);
        // A dropped list still counts as arrived. Code that waits for the list is let go and then
        // finds it empty, not missing.
        EXPECT_TRUE(m_Lobby.OnlineStatusListForAllPlayersInTableHasArrived());
        ASSERT_TRUE(m_Lobby.OnlineStatusListForAllPlayersInTableGet());
        EXPECT_TRUE(m_Lobby.OnlineStatusListForAllPlayersInTableGet()->empty());
        EXPECT_EQ(m_Lobby.OnlineStatusForAllPlayersInTableGetForUniqueID("77"),
                  NetworkLobby::EClientOnlineStatus::OffLine);
    }
}

TEST_F(LobbyReplies, ConnectedCountsByChainServerIndex) {
    // The fields are the slot index, the number connected and the round trip time, so this reply
    // fills slot 3 only.
    Reply("GetNumConnected", {"3", "41", "87"});
    EXPECT_EQ(m_Lobby.Get_ChainServer_NumConnected_Status(3), NetworkLobby::EServerRequestStatus::eSuccess);
    EXPECT_EQ(m_Lobby.Get_ChainServer_NumConnected_GetNumConnected(3), 41);
    EXPECT_EQ(m_Lobby.Get_ChainServer_NumConnected_GetRoundTripTime(3), 87);
    // An index outside the ten slots is ignored.
    for (const char* index : {"10", "-1", "x"}) {
        Reply("GetNumConnected", {index, "5", "5"});
    }
    for (int index = 0; index < 10; ++index) {
        EXPECT_EQ(m_Lobby.Get_ChainServer_NumConnected_GetNumConnected(index), index == 3 ? 41 : 0);
    }
}

TEST_F(LobbyReplies, TexturesOverTheLobby) {
    // The callback writes to this local list, which goes away before the fixture's lobby does. No
    // reply may therefore reach the callback after the test body ends.
    std::vector<std::pair<std::optional<std::string>, std::optional<std::vector<std::uint8_t>>>> calls;
    const auto callback = [&calls](const std::optional<std::string>& name,
                                   const std::optional<std::vector<std::uint8_t>>& bytes) {
        calls.emplace_back(name, bytes);
    };
    // The test moves this time by hand, so the 40 s limit can be checked without waiting.
    Engine::ms_TimeUpdateStartTime = 100.0f;
    m_Lobby.RequestDLCTexture("Venue07", callback);
    m_Lobby.RequestDLCTexture("Venue08", callback);
    EXPECT_FALSE(m_Lobby.RequestDLCTextureLoadFinished());
    // The picture arrives in the data argument beside the fields. The byte 0x89 lies outside ASCII
    // and has to come through unchanged.
    Reply("GetPNG", {"Venue07", "Success"}, {0x89, 'P', 'N', 'G'});
    // On failure the callback gets neither name nor bytes. The answer still takes the name off the
    // queue, so loading counts as finished after one success and one failure.
    Reply("GetPNG", {"Venue08", "NotFound"});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, "Venue07");
    EXPECT_EQ(calls[0].second, (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(calls[1].first, std::nullopt);
    EXPECT_EQ(calls[1].second, std::nullopt);
    EXPECT_TRUE(m_Lobby.RequestDLCTextureLoadFinished());

    // 40 s on, a name still missing is a time-out.
    m_Lobby.RequestDLCTexture("Venue09", callback);
    // Requested at 100, the texture has waited 39 s here, which is within the limit. At 140.5 it
    // has waited 40.5 s, and the next poll raises the error.
    Engine::ms_TimeUpdateStartTime = 139.0f;
    EXPECT_FALSE(m_Lobby.RequestDLCTextureLoadFinished());
    EXPECT_EQ(m_Lobby.GetErrorOneShot(), NetworkLobby::ELobbyErrorCodes::eNone);
    Engine::ms_TimeUpdateStartTime = 140.5f;
    EXPECT_FALSE(m_Lobby.RequestDLCTextureLoadFinished());
    // The text is read before GetErrorOneShot, because that call clears the error, as the second
    // eNone shows.
    EXPECT_EQ(m_Lobby.GetErrorText(), "Timeout on DLC download");
    EXPECT_EQ(m_Lobby.GetErrorOneShot(), NetworkLobby::ELobbyErrorCodes::eTimeout);
    EXPECT_EQ(m_Lobby.GetErrorOneShot(), NetworkLobby::ELobbyErrorCodes::eNone);
    // The time-out leaves the name in the queue and loading stays unfinished. The caller has to
    // remove the name itself before the queue counts as done.
    m_Lobby.RequestDLCRemoveFromQueue("Venue09");
    EXPECT_TRUE(m_Lobby.RequestDLCTextureLoadFinished());
}

TEST_F(LobbyReplies, PlayerWaitingIsKeptThroughTheDispatch) {
    Reply("PlayerWaiting", {"pool_comp_9Ball_Bots", "222333", "h", "s", "enc", "7"});
    EXPECT_EQ(m_Lobby.PlayerWaiting_GetCompName(), "pool_comp_9Ball_Bots");
    // One field is too few for this message, so it is dropped and the competition name from the
    // full one stays.
    Reply("PlayerWaiting", {"short"});
    EXPECT_EQ(m_Lobby.PlayerWaiting_GetCompName(), "pool_comp_9Ball_Bots");
}

TEST_F(LobbyReplies, ARepliedStatusStandsWhateverWasPending) {
    // After a reset, and with no request at all, a reply still sets its final status.
    m_Lobby.DisplayNameValidRequest("77", "Big Red Rocket", "h");
    // The reset only puts the status back and does not withdraw the request. A reply that arrives
    // later is read as usual and sets eSuccess again.
    m_Lobby.ResetRequests();
    EXPECT_EQ(m_Lobby.DisplayNameValidGetStatus(), Status::eNotStarted);
    Reply("GetDisplayNameValid", {"0", "3"});
    EXPECT_EQ(m_Lobby.DisplayNameValidGetStatus(), Status::eSuccess);
    // No league table request was made in this test, so the reply alone decides the status.
    Reply("UpdateLeagueTable", {"Success"});
    EXPECT_EQ(m_Lobby.UpdateLeagueTableGetStatus(), Status::eSuccess);
}

// The replies first move the statuses away from eNotStarted, since otherwise the checks after the
// reset would prove nothing.
TEST_F(LobbyReplies, ResetRequestsCoversItsTenStatusesOnly) {
    Reply("UpdateLeagueTable", {"Success"});
    Reply("GetUniqueIDInfo", {"x"});
    Reply("GetTable", {""});
    Reply("AddToCompetition", {"Success"});
    Reply("GetCompetitionsJoined", {"c"});
    // GameOver has two statuses, chosen by the argument of GameOver_GetStatus, so it is both sent
    // and answered before the reset.
    m_Lobby.GameOver_Send({"FriendlyQuit"});
    Reply("GameOver", {"0"});
    Reply("SetDisplayName", {"DisplayNameSet", "", "", "0"});
    Reply("GetStandardInfo", {"d", "e"});
    Reply("GetDisplayNameValid", {"0", "1"});
    Reply("SetPasswordHash", {"Success"});
    Reply("GetTableSize", {"1"});
    m_Lobby.ResetRequests();
    for (const Status status :
         {m_Lobby.UpdateLeagueTableGetStatus(), m_Lobby.UniqueIDRequestStatus(), m_Lobby.RequestTableStatus(),
          m_Lobby.CompetitionAddGetStatus(), m_Lobby.CompetitionsJoinedRequestStatus(), m_Lobby.GameOver_GetStatus(true),
          m_Lobby.GameOver_GetStatus(false), m_Lobby.SetDisplayNameGetStatus(), m_Lobby.StandardInfoGetStatus(),
          m_Lobby.DisplayNameValidGetStatus()}) {
        EXPECT_EQ(status, Status::eNotStarted);
    }
    // These two statuses lie outside the reset and must keep their success. A status newly added
    // to ResetRequests has to be moved into the list above.
    EXPECT_EQ(m_Lobby.SetPasswordHash_GetStatus(), Status::eSuccess);
    EXPECT_EQ(m_Lobby.TableSizeRequestStatus(), Status::eSuccess);
}

// The type must match in full: other case, a trailing space, an added letter and an empty type are
// all ignored. The two pending requests are the witnesses, because a looser match would turn the
// password status into eSuccess through the "Success" field.
TEST_F(LobbyReplies, UnknownTypesChangeNothing) {
    m_Lobby.SetPasswordHash_Request("77", "h");
    m_Lobby.RequestTable("t", {"A"});
    for (const char* type : {"setpasswordhash", "SetPasswordHash ", "GetTables", "", "OnlineStatusSet"}) {
        Reply(type, {"Success"});
    }
    EXPECT_EQ(m_Lobby.SetPasswordHash_GetStatus(), Status::ePending);
    EXPECT_EQ(m_Lobby.RequestTableStatus(), Status::ePending);
    EXPECT_FALSE(m_Lobby.RequestTableGet());
}

// A reply is refused when it has too few fields and also when a field that must be a number is
// none.
TEST_F(LobbyReplies, ShortRepliesFailWithoutReadingPastTheirEnd) {
    struct Case {
        const char* type;
        std::vector<std::string> fields;
        std::function<Status(NetworkLobby&)> status;
    };
    // Some rows have enough fields but a bad value: the rank "six", the result number 6, which is
    // out of range, and a server time of "-1", which an unsigned number cannot hold.
    const std::vector<Case> cases = {
        {"CreateUniqueID", {"Created", "123"}, [](NetworkLobby& l) { return l.CreateUniqueIDGetStatus(); }},
        {"SetPasswordHash", {}, [](NetworkLobby& l) { return l.SetPasswordHash_GetStatus(); }},
        {"SearchForUniqueID", {"555"}, [](NetworkLobby& l) { return l.SearchForUniqueIDGetStatus(); }},
        {"GetPIN", {"Success"}, [](NetworkLobby& l) { return l.GetPIN_GetStatus(); }},
        {"RestoreUniqueID", {"Success", "777", "h", "s", "6"}, [](NetworkLobby& l) { return l.RestoreUniqueID_GetStatus(); }},
        {"RestoreUniqueID", {"Success", "777", "h", "s", "six", ""},
         [](NetworkLobby& l) { return l.RestoreUniqueID_GetStatus(); }},
        {"GetStandardInfo", {"d"}, [](NetworkLobby& l) { return l.StandardInfoGetStatus(); }},
        {"GetDisplayNameValid", {"0"}, [](NetworkLobby& l) { return l.DisplayNameValidGetStatus(); }},
        {"GetDisplayNameValid", {"6", "1"}, [](NetworkLobby& l) { return l.DisplayNameValidGetStatus(); }},
        {"GetDisplayNameValid", {"ok", "1"}, [](NetworkLobby& l) { return l.DisplayNameValidGetStatus(); }},
        {"SetDisplayName", {"DisplayNameSet", "", "enc"}, [](NetworkLobby& l) { return l.SetDisplayNameGetStatus(); }},
        {"SetDisplayName", {"DisplayNameSet", "", "enc", "n"},
         [](NetworkLobby& l) { return l.SetDisplayNameGetStatus(); }},
        {"NBCN", {}, [](NetworkLobby& l) { return l.NameBuilder_CheckExists_GetStatus(); }},
        {"NameBuilderRandomName", {"Big", "Red"}, [](NetworkLobby& l) { return l.NameBuilder_RandomName_GetStatus(); }},
        {"NameBuilderAddName", {"True"}, [](NetworkLobby& l) { return l.NameBuilder_Add_GetStatus(); }},
        {"NameBuilderAddName", {"True", "id"}, [](NetworkLobby& l) { return l.NameBuilder_Add_GetStatus(); }},
        {"GetBuddyHostForID", {}, [](NetworkLobby& l) { return l.Buddy_GetHostName_GetRequestStatus_OneShot(); }},
        {"AddToCompetition", {}, [](NetworkLobby& l) { return l.CompetitionAddGetStatus(); }},
        {"GetCompetitionInfo", {"Success", "9", "2"}, [](NetworkLobby& l) { return l.CompetitionInfoRequest_GetStatus(); }},
        {"GetCompetitionInfo", {"Success", "9", "2", "40", "5", "-1"},
         [](NetworkLobby& l) { return l.CompetitionInfoRequest_GetStatus(); }},
        {"GetTableSize", {"many"}, [](NetworkLobby& l) { return l.TableSizeRequestStatus(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " with " + std::to_string(c.fields.size()) + " fields");
        // Several rows share one status, so an eFailure may be left over from the row before.
        // Clearing the log makes the check for the line naming this type speak for this reply
        // alone.
        m_LogLines.clear();
        Reply(c.type, c.fields);
        EXPECT_EQ(c.status(m_Lobby), Status::eFailure);
        EXPECT_TRUE(Logged(std::string("\"") + c.type + "\" reply"));
    }
    // What a short reply would have overwritten stays as it was.
    Reply("RestoreUniqueID", {"Success", "777", "hashR", "saltR", "6", "T"});
    // The number of fields is checked before anything is stored, so the id stays "777" and does
    // not become "888".
    Reply("RestoreUniqueID", {"Success", "888"});
    EXPECT_EQ(m_Lobby.RestoreUniqueID_GetUniqueIDReturned(), "777");
    Reply("NameBuilderRandomName", {"Big", "Red", "Rocket"});
    // A single part is too short and leaves the stored name alone, unlike a full reply with an
    // empty first part, which overwrites it.
    Reply("NameBuilderRandomName", {"Old"});
    EXPECT_EQ(m_Lobby.NameBuilder_RandomName_GetName()[0], "Big");
    // Replies without a status of their own are dropped the same way.
    for (const char* type : {"GameOver", "GetNumConnected", "GetPNG"}) {
        // These are sent with no fields at all, so even reading the first one would go past the
        // end.
        Reply(type, {});
    }
    EXPECT_EQ(m_Lobby.GameOver_GetStatus(false), Status::eNotStarted);
}

// Each of the three replies is too short: three fields of six, one of two and two of three. The
// refusal that gets logged may name the type but must not quote a field, because the fields can
// hold ids, PINs and password hashes.
TEST_F(LobbyReplies, NoReplyIsLoggedWithItsSecrets) {
    Reply("RestoreUniqueID", {"Success", "777", "secretHash"});
    Reply("GetPIN", {"secretPin"});
    Reply("CreateUniqueID", {"Created", "secretId"});
    for (const std::string& line : m_LogLines) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
    // One line for each refused reply. Without this count the loop above would also pass on an
    // empty log.
    EXPECT_EQ(m_LogLines.size(), 3u);
}

}  // namespace
}  // namespace zp::test
