// The lobby's accounts as the game meets them: a new identity (id, first hash, default name, user
// info, name check, online status), a known identity logging in again, and the refusals that bind a
// connection to the identity it created or proved: another id, a wrong hash, a second hash.
#include "online/lobby/server_lobby_fixture.h"

#include <sqlite3.h>

#include <filesystem>

namespace zp::test {
namespace {

// Follows one connection through the full sequence: create the id, set its first hash, name it,
// send user info, check the name, go online. The later steps rely on the connection being bound to
// the id by the earlier ones.
TEST_F(ServerLobbyTest, ANewIdentityIsMadeNamedCheckedAndAnnounced) {
    Client client = Connect();
    const Fields created = AskOne(client, {"CreateUniqueID"});
    // Stops the test before the fields are indexed; a refusal might be shorter.
    ASSERT_EQ(created.size(), 4u);
    EXPECT_EQ(created[1], "Success");
    const long long id = std::stoll(created[2]);
    EXPECT_GE(id, 1);
    // Ids stay between 1 and 2147483647, so they fit a signed 32-bit integer.
    EXPECT_LT(id, 1LL << 31);
    // Converting back catches padding: "007" would parse as 7 and print as "7", which differs.
    EXPECT_EQ(created[2], std::to_string(id)) << "decimal without padding";
    EXPECT_FALSE(created[3].empty());
    Identity identity{created[2], created[3], NextHash(), "246810"};

    EXPECT_EQ(AskOne(client, {"SetPasswordHash", identity.m_Id, identity.m_Hash}),
              (Fields{"SetPasswordHash", "Success"}));
    // The display name is built from the id, so it differs for every identity the tests create.
    const Fields named = SetName(client, identity, "Player " + identity.m_Id);
    ASSERT_EQ(named.size(), 5u);
    EXPECT_EQ(named[1], "DisplayNameSet");
    // Names come back enciphered, so the reply is deciphered before comparing.
    EXPECT_EQ(DecName(named[3]), "Player " + identity.m_Id);
    EXPECT_EQ(named[4], "0");

    // One request brings two replies, in this order, under the types of the two separate requests.
    // Ask collects them all, where AskOne is for requests with a single reply.
    const Replies info = Ask(client, {"SUI_GAP", "pool", identity.m_Id, "1", "Trophy_Rank1"});
    EXPECT_EQ(info, (Replies{{"SendUserInfo", "Success"}, {"GetAchievementsPending", ""}}));
    // The "0" means the name is good; the "1" is the number of connections, here just this client.
    EXPECT_EQ(AskOne(client, {"GetDisplayNameValid", identity.m_Id, EncName("Player " + identity.m_Id),
                              identity.m_Hash}),
              (Fields{"GetDisplayNameValid", "0", "1"}));
    const Fields status =
        AskOne(client, {"OnlineStatusSet", identity.m_Id, EncName("Player " + identity.m_Id), "1", "NoComp"});
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(status[1], "Success");
    EXPECT_EQ(DecName(status[2]), "Player " + identity.m_Id);
    // The competition is kept for the connection, not for the account, so it is looked up by
    // connection.
    EXPECT_EQ(m_Lobby->GetOnlineCompetition(client.m_Connection), "NoComp");
    // The rank rises from 0 to the claimed 1 at once because this connection has already set the
    // id's hash.
    EXPECT_EQ(m_Lobby->GetStore().Find(std::stoll(identity.m_Id))->m_Rank, 1);
    EXPECT_EQ(m_Lobby->GetStore().Find(std::stoll(identity.m_Id))->m_Trophies, "Trophy_Rank1");

    // The log names ids but never the hash or the PIN.
    for (const std::string& line : m_Log) {
        EXPECT_EQ(line.find(identity.m_Hash), std::string::npos) << line;
        EXPECT_EQ(line.find(identity.m_Pin), std::string::npos) << line;
    }
}

// A refused attempt must not use up the single chance to set a hash: three refusals come first,
// and the rightful connection still succeeds afterwards.
TEST_F(ServerLobbyTest, APasswordHashIsSetOnceAndOnlyForTheIdMadeOnThatConnection) {
    Client maker = Connect();
    const Fields created = AskOne(maker, {"CreateUniqueID"});
    ASSERT_EQ(created.size(), 4u);
    const std::string id = created[2];
    // The second connection creates an id of its own. Its refusal below is thus due to naming the
    // wrong id, not to having none.
    Client other = Connect("10.0.0.2:40000");
    const Fields otherCreated = AskOne(other, {"CreateUniqueID"});
    ASSERT_EQ(otherCreated.size(), 4u);

    struct Case {
        const char* what;
        Client* client;
        std::string id;
    };
    const std::vector<Case> refused = {
        {"from another connection", &other, id},
        {"a malformed id", &maker, "12x"},
        {"an id that does not exist", &maker, "7"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AskOne(*c.client, {"SetPasswordHash", c.id, NextHash()}),
                  (Fields{"SetPasswordHash", "Failure"}));
    }
    const std::string hash = NextHash();
    EXPECT_EQ(AskOne(maker, {"SetPasswordHash", id, hash}), (Fields{"SetPasswordHash", "Success"}));
    // Even the connection that made the id cannot replace the hash once it is set.
    EXPECT_EQ(AskOne(maker, {"SetPasswordHash", id, NextHash()}), (Fields{"SetPasswordHash", "Failure"}))
        << "a second hash";
    // The first hash still proves the id; the refused ones never did.
    Identity identity{id, created[3], hash, "111111"};
    // Setting a name needs the right hash, so success here shows that the first one is still in
    // force.
    EXPECT_EQ(SetName(maker, identity, "Player " + id)[1], "DisplayNameSet");
    EXPECT_EQ(NameValid(maker, identity, "Player " + id), "0");
}

// A claimed rank is treated as a request: it is applied only once the connection has proven the
// id, and then by one step at most.
TEST_F(ServerLobbyTest, AKnownIdentityLogsInAndItsRankRisesOnlyOnceProvenAndOneStepACall) {
    Client first = Connect();
    const Identity identity = NewIdentity(first);
    const LobbyStore::AccountId id = std::stoll(identity.m_Id);
    // Ends the first connection, and its binding with it, so the next one has to prove the
    // identity again.
    m_Core.OnDisconnected(first.m_Connection);

    Client again = Connect();
    // User info comes before any proof: answered, but its rank waits for the proof.
    EXPECT_EQ(Ask(again, {"SUI_GAP", "pool", identity.m_Id, "5", "Trophy_A,Trophy_B"}),
              (Replies{{"SendUserInfo", "Success"}, {"GetAchievementsPending", ""}}));
    // The reply said "Success", yet the stored rank is unchanged: the claim of 5 is only held for
    // now.
    EXPECT_EQ(m_Lobby->GetStore().Find(id)->m_Rank, 0);
    // The matching hash in the name check is the proof. It also applies the user info held since
    // before, so rank and trophies change without being sent again.
    EXPECT_EQ(NameValid(again, identity, "Player " + identity.m_Id), "0");
    EXPECT_EQ(m_Lobby->GetStore().Find(id)->m_Rank, 1) << "one step, not five";
    EXPECT_EQ(m_Lobby->GetStore().Find(id)->m_Trophies, "Trophy_A,Trophy_B");

    struct Case {
        std::string rank;
        int expected;
    };
    // Starting from 1: a claim of 9 gives 2, an equal claim of 2 and a lower claim of 0 change
    // nothing, and 40 gives 3. A rank never falls through user info.
    for (const Case& c : std::vector<Case>{{"9", 2}, {"2", 2}, {"0", 2}, {"40", 3}}) {
        SCOPED_TRACE(c.rank);
        // The reply is "Success" whether or not the rank moved, so a client cannot read the new
        // rank from it.
        EXPECT_EQ(AskOne(again, {"SendUserInfo", "pool", identity.m_Id, c.rank}),
                  (Fields{"SendUserInfo", "Success"}));
        EXPECT_EQ(m_Lobby->GetStore().Find(id)->m_Rank, c.expected);
    }
    // Written straight to the store, which skips climbing from 3 one call at a time.
    m_Lobby->GetStore().SetRank(id, 9);
    AskOne(again, {"SendUserInfo", "pool", identity.m_Id, "9"});
    EXPECT_EQ(m_Lobby->GetStore().Find(id)->m_Rank, 9) << "never above 9";
}

// Both identities are genuine and bound to their own connections. Each request from the second
// names the first one's id, and afterwards the stored account is read back to show that nothing
// was applied.
TEST_F(ServerLobbyTest, RequestsForAnotherIdThanTheBoundOneAreRefusedAndApplyNothing) {
    Client victimClient = Connect();
    const Identity victim = NewIdentity(victimClient);
    Client attacker = Connect("10.0.0.9:1");
    // Binds this connection to its own id, so the refusals below come from the mismatch and not
    // from a missing proof.
    const Identity own = NewIdentity(attacker);
    const LobbyStore::AccountId victimId = std::stoll(victim.m_Id);

    // Both replies still come, so a client waiting for either one is answered.
    EXPECT_EQ(Ask(attacker, {"SUI_GAP", "pool", victim.m_Id, "9", "Trophy_Stolen"}),
              (Replies{{"SendUserInfo", "Failure"}, {"GetAchievementsPending", ""}}));
    EXPECT_EQ(AskOne(attacker, {"SendUserInfo", "pool", victim.m_Id, "9"}),
              (Fields{"SendUserInfo", "Failure"}));
    EXPECT_EQ(AskOne(attacker, {"OnlineStatusSet", victim.m_Id, "", "9", "NoComp"}),
              (Fields{"OnlineStatusSet", "Failure"}));
    // A refusal gives one empty field, although two columns were asked for; a granted request
    // gives one field per column.
    EXPECT_EQ(AskOne(attacker, {"GetUniqueIDInfo", victim.m_Id, "Rank,DisplayName"}),
              (Fields{"GetUniqueIDInfo", ""}));
    // The hash is valid for the sender's own id but not for the id named. The reply keeps its
    // usual length, with the PIN left empty.
    EXPECT_EQ(AskOne(attacker, {"GetPIN", victim.m_Id, EncName("Player " + victim.m_Id), own.m_Hash}),
              (Fields{"GetPIN", "Failure", ""}));
    EXPECT_EQ(AskOne(attacker, {"DeleteAccount", "pool", victim.m_Id, own.m_Hash, "x"}),
              (Fields{"DeleteAccount", "WrongPassword"}));
    EXPECT_EQ(
        SetName(attacker, Identity{victim.m_Id, "", own.m_Hash, "123456"}, "Player " + victim.m_Id, true)[1],
        "Failure");
    // Read after all the refused requests, so one look covers them together.
    const std::optional<LobbyStore::Account> after = m_Lobby->GetStore().Find(victimId);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->m_Rank, 0);
    EXPECT_EQ(after->m_Trophies, "");
    // Naming another id neither moves the binding nor removes it.
    EXPECT_EQ(m_Lobby->GetBoundId(attacker.m_Connection), std::stoll(own.m_Id));

    // A connection that never proved anything is bound to nothing and sets no status.
    Client stranger = Connect("10.0.0.8:1");
    EXPECT_EQ(AskOne(stranger, {"OnlineStatusSet", victim.m_Id, "", "0", "NoComp"}),
              (Fields{"OnlineStatusSet", "Failure"}));
    // The result is empty because the refused request stored no status for this connection.
    EXPECT_FALSE(m_Lobby->GetOnlineCompetition(stranger.m_Connection));
}

// Each case asks from a new connection and checks both the answer code and whether the connection
// became bound. Binding depends on the id and hash alone: a wrong, rejected or blocked name still
// binds.
TEST_F(ServerLobbyTest, TheNameCheckAnswersEachCaseAndBindsOnceTheHashMatches) {
    Client client = Connect();
    const Identity identity = NewIdentity(client);
    const std::string name = "Player " + identity.m_Id;
    const LobbyStore::AccountId id = std::stoll(identity.m_Id);
    // Makes no request and only stays connected. With the first client and the fresh one, the
    // reported count is 3 in each case.
    Client checker = Connect("10.0.0.3:1");
    struct Case {
        const char* what;
        std::string id;
        std::string name;
        std::string hash;
        int flags;
        std::string expected;
        bool binds;
    };
    const std::vector<Case> cases = {
        {"unknown id", "99", name, identity.m_Hash, 0, "1", false},
        {"malformed id", "x1", name, identity.m_Hash, 0, "1", false},
        {"wrong hash", identity.m_Id, name, NextHash(), 0, "2", false},
        {"empty hash", identity.m_Id, name, "", 0, "2", false},
        {"another name", identity.m_Id, "Player 1", identity.m_Hash, 0, "3", true},
        {"rejected", identity.m_Id, name, identity.m_Hash, LobbyStore::d_FlagRejected, "4", true},
        {"blocked", identity.m_Id, name, identity.m_Hash, LobbyStore::d_FlagBlocked, "5", true},
        {"good", identity.m_Id, name, identity.m_Hash, 0, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for every case, also when 0, so the "good" case does not inherit the blocked flag
        // from the one before it.
        m_Lobby->GetStore().SetNameFlags(id, c.flags);
        // A binding lasts as long as its connection, so reusing one would let an earlier case
        // decide the result of a later one.
        Client fresh = Connect("10.0.0.4:1");
        const Fields reply = AskOne(fresh, {"GetDisplayNameValid", c.id, EncName(c.name), c.hash});
        EXPECT_EQ(reply,
                  (Fields{"GetDisplayNameValid", c.expected, std::to_string(m_Core.GetNumConnections())}));
        // The first four cases stay unbound; from "another name" on, the hash matches and the
        // connection is bound.
        EXPECT_EQ(m_Lobby->GetBoundId(fresh.m_Connection).has_value(), c.binds);
        // Keeps the number of connections the same for the next case.
        m_Core.OnDisconnected(fresh.m_Connection);
    }
    (void)checker;
}

TEST_F(ServerLobbyTest, PinInfoAndStandardRequestsAnswerTheBoundIdOnly) {
    Client client = Connect();
    const Identity identity = NewIdentity(client, "314159");
    EXPECT_EQ(AskOne(client, {"GetPIN", identity.m_Id, EncName("Player " + identity.m_Id), identity.m_Hash}),
              (Fields{"GetPIN", "Success", "314159"}));
    // Being bound is not enough for the PIN: the hash is checked again on each request, even on a
    // connection that has just been answered.
    EXPECT_EQ(AskOne(client, {"GetPIN", identity.m_Id, "", NextHash()}), (Fields{"GetPIN", "Failure", ""}));
    // The answer has one field per requested column, in the same order: the id, rank "0", then two
    // empty fields. A client can therefore match answers to columns by position.
    EXPECT_EQ(AskOne(client, {"GetUniqueIDInfo", identity.m_Id, "UniqueID,Rank,PassHash,pin"}),
              (Fields{"GetUniqueIDInfo", identity.m_Id, "0", "", ""}))
        << "fields outside the list are empty";
    const Fields info = AskOne(client, {"GetUniqueIDInfo", identity.m_Id, "DisplayName"});
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(DecName(info[1]), "Player " + identity.m_Id);
    // Name and hash are both right here, and the answer is still "Unknown".
    EXPECT_EQ(AskOne(client, {"SearchForUniqueID", EncName("Player " + identity.m_Id), identity.m_Hash}),
              (Fields{"SearchForUniqueID", "Unknown"}))
        << "no look-up of ids by name";
    EXPECT_EQ(AskOne(client, {"GetAchievementsPending", "pool", identity.m_Id}),
              (Fields{"GetAchievementsPending", ""}));
    // The expected texts are read from the same test settings, so changing their wording does not
    // break this check.
    const LobbySettings settings = TestSettings();
    EXPECT_EQ(AskOne(client, {"GetStandardInfo", "pool"}),
              (Fields{"GetStandardInfo", settings.m_DisclaimerText, settings.m_DisclaimerContact}));
    // Later requests keep their answer.
    EXPECT_EQ(AskOne(client, {"GetTable", identity.m_Id, "pool_competitions", "Name"}),
              (Fields{"GetTable", "NotAvailable"}));
}

// A wrong hash leaves the account as it was, which the successful deletion right after it shows.
// The rest looks at what is gone afterwards, from a second connection.
TEST_F(ServerLobbyTest, DeletingAnAccountNeedsItsHashAndTakesItsNamesAndPin) {
    Client client = Connect();
    const Identity identity = NewIdentity(client);
    // The three parts joined by spaces form the display name used below, "Big Red rocket".
    TakeName(client, identity, "Big", "Red", "rocket");
    EXPECT_EQ(AskOne(client, {"DeleteAccount", "pool", identity.m_Id, NextHash(), "Big Red rocket"}),
              (Fields{"DeleteAccount", "WrongPassword"}));
    EXPECT_EQ(AskOne(client, {"DeleteAccount", "pool", identity.m_Id, identity.m_Hash, "Big Red rocket"}),
              (Fields{"DeleteAccount", "Success"}));
    // The connection stays open but no longer belongs to any id.
    EXPECT_FALSE(m_Lobby->GetBoundId(client.m_Connection));
    Client other = Connect("10.0.0.5:1");
    // A deleted id gets the same answer as one that never existed.
    EXPECT_EQ(NameValid(other, identity, "Big Red rocket"), "1");
    EXPECT_EQ(AskOne(other, {"NBCN", "Big", "Red", "rocket"}), (Fields{"NBCN", "0"}))
        << "the name is free again";
    // Deleting again is answered like a wrong hash, even though the hash was right while the
    // account existed.
    EXPECT_EQ(AskOne(other, {"DeleteAccount", "pool", identity.m_Id, identity.m_Hash, ""}),
              (Fields{"DeleteAccount", "WrongPassword"}));
}

// The database holds neither the game's password hash nor the PIN as sent.
TEST(ServerLobbyStoreTest, SecretsAreNotStoredInTheClear) {
    // The process id in the file name keeps test processes running at the same time from sharing a
    // database.
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / ("zp_lobby_" + std::to_string(::getpid()) + ".sqlite3");
    // Removes what an aborted run with the same process id may have left; a missing file is not an
    // error.
    std::filesystem::remove(path);
    const std::string clientHash = "0123456789abcdef0123456789abcdef";
    LobbyStore::AccountId id = 0;
    {
        std::string error;
        // Lives only inside this block, so the store is closed before the file is opened directly
        // below.
        std::unique_ptr<LobbyStore> store = LobbyStore::Open(path.string(), 3, "TestRestKey16chr", error);
        ASSERT_TRUE(store) << error;
        id = store->CreateAccount()->m_Id;
        ASSERT_TRUE(store->SetFirstPassword(id, clientHash));
        ASSERT_TRUE(store->SetPin(id, "987654"));
        EXPECT_TRUE(store->CheckPassword(id, clientHash));
        // Differs from the real hash in the last digit only, "e" for "f", so a comparison that
        // stopped early would be caught.
        EXPECT_FALSE(store->CheckPassword(id, "0123456789abcdef0123456789abcdee"));
        // Unlike the hash, which is only ever checked here, the PIN must be readable again, so it
        // is stored in a form that can be turned back.
        EXPECT_EQ(store->GetPin(id), "987654");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // hex() turns the stored hash bytes into upper-case text, so it can be read as a C string and
    // searched for upper-case digits below.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT hex(pass_hash), pin FROM accounts WHERE id = ?", -1, &statement,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_int64(statement, 1, id);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // Copied into a string because SQLite's pointer is no longer valid once the statement is
    // finalized.
    const std::string storedHash = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const std::string storedPin = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // 64 hex digits are 32 bytes.
    EXPECT_EQ(storedHash.size(), 64u);
    EXPECT_EQ(storedHash.find("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(storedPin.find("987654"), std::string::npos);
    // The store reopened finds the same account.
    std::string error;
    // Opened with the same arguments as before. The password check now depends entirely on what
    // was written to disk.
    std::unique_ptr<LobbyStore> reopened = LobbyStore::Open(path.string(), 3, "TestRestKey16chr", error);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->CheckPassword(id, clientHash));
    // Closes the database before its file is removed.
    reopened.reset();
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace zp::test
