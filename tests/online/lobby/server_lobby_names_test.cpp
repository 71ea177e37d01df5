// Display names and the name builder on the lobby: what a name may hold, names from the server's
// lists only, one holder a name, typed names waiting for approval, moderation honoured only for bots
// in test mode, random names nobody holds.
#include "online/lobby/server_lobby_fixture.h"

#include "LobbyNameLists.h"

#include <optional>
#include <set>

namespace zp::test {
namespace {

// The second identity takes a listed name first, so that the cases can tell a name that is held
// from one that is not allowed. The first identity then tries each name in turn.
TEST_F(ServerLobbyTest, DisplayNamesAreCheckedBeforeTheyAreStored) {
    Client client = Connect();
    const Identity identity = NewIdentity(client);
    Client otherClient = Connect("10.0.0.2:1");
    const Identity other = NewIdentity(otherClient);
    TakeName(otherClient, other, "Little", "Blue", "shark");

    struct Case {
        const char* what;
        std::string name;
        bool requiresApproval;
        std::string expected;
    };
    // Approval decides most cases: with it a typed name becomes pending, without it only listed
    // names and the id's own default name pass. Control characters, blanks and excess length are
    // refused even with approval. "Red Big rocket" has only listed words, but in the wrong places.
    // Blanks around a listed name are dropped. The "Player 1" case needs the identity's id to be
    // other than 1. The order matters at the end: the last case puts the default name back, and
    // the checks after the loop rely on it.
    const std::vector<Case> cases = {
        {"a control character", "Big\x02Red", true, "Rejected"},
        {"the field separator", "Big\x01Red", true, "Rejected"},
        {"DEL", "Big\x7fRed", true, "Rejected"},
        {"a C1 control character", "Big\xc2\x85Red", true, "Rejected"},
        // An enciphered empty text deciphers to nothing, as a damaged one does.
        {"empty", "", true, "Failure"},
        {"blanks only", "   ", true, "Rejected"},
        {"33 characters", std::string(33, 'a'), true, "Rejected"},
        {"32 characters", std::string(32, 'b'), true, "DisplayNamePending"},
        {"a typed name without approval", "Shark Hunter", false, "Rejected"},
        {"another id's default name", "Player 1", false, "Rejected"},
        {"three words not from the lists", "Big Red whale", false, "Rejected"},
        {"three words in the wrong lists", "Red Big rocket", false, "Rejected"},
        {"another's name-builder name", "Little Blue shark", false, "Exists"},
        {"another's name typed", "Little Blue shark", true, "Exists"},
        {"a free name-builder name", "  Lucky Green rocket ", false, "DisplayNameSet"},
        {"its own default name", "Player " + identity.m_Id, false, "DisplayNameSet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Fields reply = SetName(client, identity, c.name, false, c.requiresApproval);
        // The reply has five fields, also when the name is refused, and the test stops here if
        // not, before a field is read by its index.
        ASSERT_EQ(reply.size(), 5u);
        EXPECT_EQ(reply[1], c.expected);
    }
    // A pending name leaves the name in use as it is, and the reply carries that one.
    const Fields pending = SetName(client, identity, "Cue Master", false, true);
    EXPECT_EQ(pending[1], "DisplayNamePending");
    EXPECT_EQ(DecName(pending[3]), "Player " + identity.m_Id);
    EXPECT_EQ(NameValid(client, identity, "Player " + identity.m_Id), "0");
    // A wrong hash changes nothing.
    EXPECT_EQ(SetName(client, Identity{identity.m_Id, "", NextHash(), "123456"}, "Big Red rocket")[1],
              "Failure");
    // A PIN that is not six digits is refused.
    EXPECT_EQ(SetName(client, identity, "Big Red rocket", false, false, "12345")[1], "Failure");
    // Read from the store itself, so it shows what was kept and not just what was answered.
    EXPECT_EQ(m_Lobby->GetStore().Find(std::stoll(identity.m_Id))->m_DisplayName, "Player " + identity.m_Id);
}

// The letter takes two bytes in UTF-8, so 32 of them are 64 bytes and still pass, while the 33rd
// is refused. A limit counted in bytes would have turned the first name away too.
TEST_F(ServerLobbyTest, UnicodeNamesAreCountedByCharacter) {
    Client client = Connect();
    const Identity identity = NewIdentity(client);
    std::string thirtyTwo;
    for (int i = 0; i < 32; ++i) {
        thirtyTwo += "\xc3\xa9";  // é
    }
    EXPECT_EQ(SetName(client, identity, thirtyTwo, false, true)[1], "DisplayNamePending");
    EXPECT_EQ(SetName(client, identity, thirtyTwo + "\xc3\xa9", false, true)[1], "Rejected");
}

// NBCN answers "1" when another account holds the name and "0" when it is free or held by the
// asker. Two bound accounts and one unbound connection are needed to tell these apart.
TEST_F(ServerLobbyTest, TheNameBuilderHoldsOneNameAnAccountFromTheListsOnly) {
    Client a = Connect();
    const Identity first = NewIdentity(a);
    Client b = Connect("10.0.0.2:1");
    const Identity second = NewIdentity(b);

    EXPECT_EQ(AskOne(b, {"NBCN", "Big", "Red", "rocket"}), (Fields{"NBCN", "0"}));
    const Fields added = AskOne(a, {"NameBuilderAddName", "Big", "Red", "rocket", "", "", ""});
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[1], "True");
    // The third field is the id of the held name, above zero on success; a refusal gives "False"
    // and "0".
    EXPECT_GT(std::stoll(added[2]), 0);
    EXPECT_EQ(AskOne(b, {"NBCN", "Big", "Red", "rocket"}), (Fields{"NBCN", "1"})) << "held by another";
    EXPECT_EQ(AskOne(a, {"NBCN", "Big", "Red", "rocket"}), (Fields{"NBCN", "0"})) << "held by the asker";
    EXPECT_EQ(AskOne(b, {"NameBuilderAddName", "Big", "Red", "rocket", "", "", ""}),
              (Fields{"NameBuilderAddName", "False", "0"}));
    EXPECT_EQ(AskOne(b, {"NameBuilderAddName", "Big", "Red", "whale", "", "", ""}),
              (Fields{"NameBuilderAddName", "False", "0"}))
        << "not from the lists";
    Client unbound = Connect("10.0.0.3:1");
    // The name is listed and free, so only the lack of an identity on this connection can refuse
    // it.
    EXPECT_EQ(AskOne(unbound, {"NameBuilderAddName", "Lucky", "Red", "shark", "", "", ""}),
              (Fields{"NameBuilderAddName", "False", "0"}))
        << "no bound id";

    // Adding a new name lets the old one go; adding the same again keeps its id.
    EXPECT_EQ(AskOne(a, {"NameBuilderAddName", "Lucky", "Blue", "shark", "Big", "Red", "rocket"})[1], "True");
    EXPECT_EQ(AskOne(b, {"NBCN", "Big", "Red", "rocket"}), (Fields{"NBCN", "0"}));
    const Fields again = AskOne(a, {"NameBuilderAddName", "Lucky", "Blue", "shark", "", "", ""});
    // Whole replies are compared, so the id in the third field has to be the same both times.
    EXPECT_EQ(again, AskOne(a, {"NameBuilderAddName", "Lucky", "Blue", "shark", "", "", ""}));
    // The held name can be set as the display name; another may not set it.
    EXPECT_EQ(SetName(a, first, "Lucky Blue shark", true)[1], "ChangedDisplayName");
    EXPECT_EQ(SetName(b, second, "Lucky Blue shark", true)[1], "Exists");
    EXPECT_EQ(NameValid(a, first, "Lucky Blue shark"), "0");
}

// The lists give 3 x 3 x 2 = 18 names. Seventeen are taken by as many accounts, since an account
// holds one name at a time, which leaves a single name for the draw to find. The asking client has
// no identity and gets names all the same.
TEST_F(ServerLobbyTest, RandomNamesAreFromTheListsAndHeldByNobody) {
    Client client = Connect();
    const Fields random = AskOne(client, {"NameBuilderRandomName"});
    ASSERT_EQ(random.size(), 4u);
    const std::vector<std::vector<std::string>> lists = {
        {"Big", "Little", "Lucky"}, {"Red", "Blue", "Green"}, {"rocket", "shark"}};
    for (std::size_t k = 0; k < 3; ++k) {
        // The reply starts with its type, so part k is in field k + 1.
        EXPECT_NE(std::find(lists[k].begin(), lists[k].end(), random[k + 1]), lists[k].end())
            << random[k + 1];
    }
    // With all names but one held, that one is drawn; with all held, the answer is empty.
    std::vector<Identity> holders;
    std::vector<Client> clients;
    for (const std::string& a : lists[0]) {
        for (const std::string& b : lists[1]) {
            for (const std::string& c : lists[2]) {
                if (a == "Lucky" && b == "Green" && c == "shark") {
                    continue;
                }
                // All these connections share one source, which works only because the test
                // settings raise the hourly limit on new ids to 1000.
                clients.push_back(Connect());
                holders.push_back(NewIdentity(clients.back()));
                EXPECT_EQ(AskOne(clients.back(), {"NameBuilderAddName", a, b, c, "", "", ""})[1], "True");
            }
        }
    }
    // One lucky draw among 18 names would prove little, so the draw is repeated. It also shows
    // that drawing a name does not hold it, as the same one comes back each time.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(AskOne(client, {"NameBuilderRandomName"}),
                  (Fields{"NameBuilderRandomName", "Lucky", "Green", "shark"}));
    }
    clients.push_back(Connect());
    NewIdentity(clients.back());
    EXPECT_EQ(AskOne(clients.back(), {"NameBuilderAddName", "Lucky", "Green", "shark", "", "", ""})[1],
              "True");
    // With nothing left to draw the reply keeps its four fields and leaves the three parts empty.
    EXPECT_EQ(AskOne(client, {"NameBuilderRandomName"}), (Fields{"NameBuilderRandomName", "", "", ""}));
}

// The account is marked as a bot and the hash is right, so test mode being off is the only thing
// that stops the requests. Silence alone proves nothing, because these types are not answered when
// they work either; the flags in the store are what show that nothing happened.
TEST_F(ServerLobbyTest, ModerationIsIgnoredOutsideTestModeAndForPlayers) {
    Client client = Connect();
    const Identity identity = NewIdentity(client);
    const LobbyStore::AccountId id = std::stoll(identity.m_Id);
    m_Lobby->GetStore().SetBot(id, true);
    for (const char* type : {"DisplayNameReject", "DisplayNameBlock", "DisplayNameApprove"}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(Ask(client, {type, identity.m_Id, identity.m_Hash}).empty()) << "no reply";
        EXPECT_EQ(m_Lobby->GetStore().Find(id)->m_NameFlags, 0);
    }
    EXPECT_EQ(NameValid(client, identity, "Player " + identity.m_Id), "0");
}

// Passes its settings to the base constructor, so the lobby is in test mode from its first start
// and needs no Restart. The settings function is static because it runs before the base object
// exists.
class ServerLobbyTestModeTest : public ServerLobbyTest {
protected:
    static LobbySettings TestModeSettings() {
        LobbySettings settings = TestSettings();
        settings.m_TestMode = true;
        return settings;
    }
    ServerLobbyTestModeTest() : ServerLobbyTest(TestModeSettings()) {}
};

// Moderation gets no reply, so each step is followed by GetDisplayNameValid, which shows its
// effect. The two refusals come first, a player with the right hash and a bot with a wrong one,
// while the names still have no flags.
TEST_F(ServerLobbyTestModeTest, BotsModerateTheirOwnNamesInTestMode) {
    Client botClient = Connect();
    const Identity bot = NewIdentity(botClient);
    m_Lobby->GetStore().SetBot(std::stoll(bot.m_Id), true);
    Client playerClient = Connect("10.0.0.2:1");
    const Identity player = NewIdentity(playerClient);
    const std::string botName = "Player " + bot.m_Id;

    EXPECT_TRUE(Ask(playerClient, {"DisplayNameReject", player.m_Id, player.m_Hash}).empty());
    EXPECT_EQ(NameValid(playerClient, player, "Player " + player.m_Id), "0") << "not a bot";
    EXPECT_TRUE(Ask(botClient, {"DisplayNameReject", bot.m_Id, NextHash()}).empty());
    EXPECT_EQ(NameValid(botClient, bot, botName), "0") << "a wrong hash";

    EXPECT_TRUE(Ask(botClient, {"DisplayNameReject", bot.m_Id, bot.m_Hash}).empty());
    // A rejected name reads "4" and a blocked one "5", where "0" means the name may be used.
    EXPECT_EQ(NameValid(botClient, bot, botName), "4");
    EXPECT_EQ(SetName(botClient, bot, botName)[1], "DisplayNameSet") << "a new name clears the flags";
    EXPECT_TRUE(Ask(botClient, {"DisplayNameBlock", bot.m_Id, bot.m_Hash}).empty());
    EXPECT_EQ(NameValid(botClient, bot, botName), "5");
    // The typed name only waits at this point. Approval then makes it the name in use and ends the
    // block, which the final "0" confirms.
    EXPECT_EQ(SetName(botClient, bot, "Bot Typed", false, true)[1], "DisplayNamePending");
    EXPECT_TRUE(Ask(botClient, {"DisplayNameApprove", bot.m_Id, bot.m_Hash}).empty());
    EXPECT_EQ(NameValid(botClient, bot, "Bot Typed"), "0");
}

}  // namespace
}  // namespace zp::test

namespace zp {
namespace {

// The lobby's last resort when random draws miss: every name of the lists, each once.
TEST(ServerLobbyNameListsTest, EveryNameIsNumberedOnce) {
    // The last line ends in a comma, and its empty third part must not count as a word: 3 x 3 x 2
    // gives 18, where counting it would give 27.
    const std::optional<LobbyNameLists> lists = LobbyNameLists::FromText("Big,Red,rocket\nLittle,Blue,shark\nLucky,Green,\n");
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->GetNumNames(), 18u);
    std::set<LobbyNameLists::Parts> names;
    for (std::size_t i = 0; i < lists->GetNumNames(); ++i) {
        const LobbyNameLists::Parts parts = lists->NameAt(i);
        EXPECT_TRUE(lists->AreAllListed(parts)) << parts[0] << " " << parts[1] << " " << parts[2];
        names.insert(parts);
    }
    // The set drops duplicates, so 18 entries from 18 indices mean that none repeats. As each was
    // also found listed, the numbering covers all the names.
    EXPECT_EQ(names.size(), 18u);
    EXPECT_EQ(lists->NameAt(0), (LobbyNameLists::Parts{"Big", "Red", "rocket"}));
    // Index 0 takes the first word of each list and index 17 the last, which fixes both ends of
    // the range.
    EXPECT_EQ(lists->NameAt(17), (LobbyNameLists::Parts{"Lucky", "Green", "shark"}));
}

}  // namespace
}  // namespace zp
