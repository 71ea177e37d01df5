/*
 * Checks how start infos turn game options into a competition name and read them back. A host
 * builds the name from its options, and a client parses that text into an info of its own, which
 * the tests compare through a one-line summary of the options. Buddy names carry the host's ID and
 * the full set of options, friendly names carry only the game type, and the base kind neither
 * makes nor reads a name. A name that breaks the format must be refused with the options left as
 * they were. The host's ID comes from global engine state, so the fixture sets that up before each
 * test and resets it afterwards.
 */
#include "online/lobby/lobby_fixture.h"

#include "app/root/Engine.h"
#include "online/pairing/OnlineStartInfo_Buddy.h"
#include "online/pairing/OnlineStartInfo_Friendly.h"
#include "online/pairing/OnlineStartInfo_Pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zp::test {
namespace {

using EGameTypes = GlobalsGame::EGameTypes;
using EWhoBreaksOff = OnlineStartInfo_Pool::EWhoBreaksOff;

class StartInfoTest : public ::testing::Test {
protected:
    // The ID set here is what a buddy host puts into its name, so the literal 681204 in the
    // expected names must stay in step with it.
    void SetUp() override {
        Engine::ResetClassState();
        Engine::ms_PlayerIdentity.Install(m_Profile);
        Engine::SetUniqueID("681204", "salt");
    }
    // The engine's identity is static and would otherwise keep this test's profile for the next
    // one.
    void TearDown() override {
        Engine::ms_PlayerIdentity.Install({});
        Engine::ResetClassState();
    }

    // Every option a launch reads, for comparing two start infos whole.
    static std::string Options(const OnlineStartInfo_Pool& info) {
        return std::string(OnlineStartInfo_Pool::GetGameTypeEnumName(info.GetGameType())) + "|" +
               info.GetLocationName().value_or("<none>") + "|" + std::to_string(info.GetFirstTo()) + "|" +
               std::to_string(info.GetShotClockTimeInSeconds()) + "|" +
               OnlineStartInfo_Pool::GetWhoBreaksOffName(info.GetWhoBreaksOff()) + "|" +
               (info.GetThreePointsRuleActive() ? "3p" : "-") +
               (info.GetThreeFoulsRuleActive() ? "3f" : "-") + (info.GetLagForBreakActive() ? "lag" : "-");
    }

    std::shared_ptr<LobbyTestProfile> m_Profile = std::make_shared<LobbyTestProfile>();
};

TEST_F(StartInfoTest, DefaultsOfEachKind) {
    OnlineStartInfo_Buddy buddy;
    EXPECT_EQ(Options(buddy), "eNone|<none>|-1|30|eAlternate|-3f-");
    EXPECT_EQ(buddy.GetUniqueIDOpponent(), 0);
    OnlineStartInfo_Friendly friendly;
    // Unlike a buddy info, a friendly is playable from the start: it already has a game type, a
    // location, a race to 3 and a 40 s clock.
    EXPECT_EQ(Options(friendly), "e9Ball|PreGarageBig|3|40|eAlternate|-3f-");
    EXPECT_EQ(friendly.CreateCompetitionNameForGameServer_Host(), "pool_friendly_e9Ball");
    EXPECT_EQ(friendly.CreateCompetitionNameForGameServer_Client(), "");

    // The base kind pairs under no name of its own and reads none.
    OnlineStartInfo_Pool pool;
    // With an opponent set, the empty names below cannot be put down to a missing ID.
    pool.SetUniqueIDOpponent(77);
    EXPECT_EQ(pool.CreateCompetitionNameForGameServer_Host(), "");
    EXPECT_EQ(pool.CreateCompetitionNameForGameServer_Client(), "");
    EXPECT_FALSE(pool.ParseCompetitionNameIntoGameOptions("pool_friendly_e9Ball"));
    pool.SetLocationName("PreGarageBig");
    pool.SetFirstTo(4);
    // Invalidate brings back the defaults: the location is absent again and first-to returns from
    // 4 to -1.
    pool.Invalidate();
    EXPECT_EQ(Options(pool), "eNone|<none>|-1|30|eAlternate|-3f-");
}

// The location contains an underscore, which is also the separator between fields, so this name is
// the hard case for reading back.
TEST_F(StartInfoTest, BuddyHostNameOnTheStadiumReadsBackWhole) {
    OnlineStartInfo_Buddy host;
    host.SetGameType(EGameTypes::e10Ball);
    host.SetLocationName("PreStadium_One");
    host.SetFirstTo(5);
    // The flags, shot clock and break rule are all moved off their defaults, so an option lost on
    // the way would show up when the client is compared with the host.
    host.SetLagForBreakActive(true);
    host.SetThreeFoulsRuleActive(false);
    host.SetThreePointsRuleActive(true);
    host.SetWhoBreaksOff(EWhoBreaksOff::eWinner);
    host.SetShotClockTimeInSeconds(25);
    const std::string name = host.CreateCompetitionNameForGameServer_Host();
    // The three flags stand in the order lag, three fouls, three points, which is not the order of
    // the summary text: True_False_True here reads "3p-lag" there.
    EXPECT_EQ(name, "pool_buddy_681204_e10Ball_PreStadium_One_5_True_False_True_eWinner_25");

    OnlineStartInfo_Buddy client;
    client.SetUniqueIDOpponent(681204);
    ASSERT_TRUE(client.ParseCompetitionNameIntoGameOptions(name));
    EXPECT_EQ(Options(client), Options(host));
    EXPECT_EQ(client.GetLocationName(), "PreStadium_One");
}

TEST_F(StartInfoTest, BuddyClientNameCarriesOnlyTheHostID) {
    OnlineStartInfo_Buddy client;
    client.SetGameType(EGameTypes::e8Ball);
    client.SetLocationName("PreGarageBig");
    client.SetFirstTo(7);
    client.SetUniqueIDOpponent(681204);
    // The game type, location and first-to set above are left out. The ID is the opponent's, which
    // for the client is the host.
    EXPECT_EQ(client.CreateCompetitionNameForGameServer_Client(), "pool_buddy_681204");
    // The options reach the client only through the host's name: its own name has none to read.
    EXPECT_FALSE(
        client.ParseCompetitionNameIntoGameOptions(client.CreateCompetitionNameForGameServer_Client()));
    // The refused parse must leave the client's own 7 in place.
    EXPECT_EQ(client.GetFirstTo(), 7);
}

TEST_F(StartInfoTest, FriendlyReadsOnlyTheGameType) {
    OnlineStartInfo_Friendly friendly;
    ASSERT_TRUE(friendly.ParseCompetitionNameIntoGameOptions(std::string("pool") + "_friendly_" + "e10Ball"));
    // Only the game type moved from e9Ball to e10Ball. First-to 3 and the 40 s clock are still the
    // friendly defaults.
    EXPECT_EQ(Options(friendly), "e10Ball|PreGarageBig|3|40|eAlternate|-3f-");
    ASSERT_TRUE(friendly.ParseCompetitionNameIntoGameOptions("pool_friendly_e8Ball"));
    EXPECT_EQ(friendly.GetGameType(), EGameTypes::e8Ball);
}

TEST_F(StartInfoTest, FieldsKeepTheStadiumWhole) {
    // Cutting at every underscore would give seven fields, with "One" landing where first-to
    // belongs. The stadium's name has to stay in one piece to give six.
    EXPECT_EQ(
        OnlineStartInfo_Pool::GetCompetitionFieldsFromBuddyCompName("pool_buddy_1_e9Ball_PreStadium_One_3"),
        (std::vector<std::string>{"pool", "buddy", "1", "e9Ball", "PreStadium_One", "3"}));
    EXPECT_EQ(
        OnlineStartInfo_Pool::GetCompetitionFieldsFromBuddyCompName("pool_buddy_1_e9Ball_PreGarageBig_3"),
        (std::vector<std::string>{"pool", "buddy", "1", "e9Ball", "PreGarageBig", "3"}));
    // An empty field is kept rather than dropped, so the fields after it do not shift. That is how
    // a name with no location can still be told from one with a field missing.
    EXPECT_EQ(OnlineStartInfo_Pool::GetCompetitionFieldsFromBuddyCompName("pool__x"),
              (std::vector<std::string>{"pool", "", "x"}));
}

// Names from the server that do not follow the format leave every option as it was.
TEST_F(StartInfoTest, MalformedBuddyNamesChangeNothing) {
    // Eleven fields, and the pattern the bad names below depart from: the short one has ten and
    // the long one twelve.
    const std::string good = "pool_buddy_681204_e10Ball_PreGarageSmall_5_True_False_True_eWinner_25";
    // Each name is paired with a label that is shown if its check fails. The huge first-to is all
    // digits but does not fit in 32 bits, so checking for digits alone would not refuse it.
    const struct {
        const char* m_Why;
        std::string m_Name;
    } cases[] = {
        {"empty", ""},
        {"client form", "pool_buddy_681204"},
        {"one field short", "pool_buddy_681204_e10Ball_PreGarageSmall_5_True_False_True_eWinner"},
        {"one field more", good + "_9"},
        {"other product", "snooker_buddy_681204_e10Ball_PreGarageSmall_5_True_False_True_eWinner_25"},
        {"friendly kind", "pool_friendly_681204_e10Ball_PreGarageSmall_5_True_False_True_eWinner_25"},
        {"unknown game type", "pool_buddy_681204_e11Ball_PreGarageSmall_5_True_False_True_eWinner_25"},
        {"no game", "pool_buddy_681204_eNone_PreGarageSmall_5_True_False_True_eWinner_25"},
        {"no location", "pool_buddy_681204_e10Ball__5_True_False_True_eWinner_25"},
        {"first to not a number", "pool_buddy_681204_e10Ball_PreGarageSmall_five_True_False_True_eWinner_25"},
        {"first to signed", "pool_buddy_681204_e10Ball_PreGarageSmall_-5_True_False_True_eWinner_25"},
        {"first to zero", "pool_buddy_681204_e10Ball_PreGarageSmall_0_True_False_True_eWinner_25"},
        {"first to huge", "pool_buddy_681204_e10Ball_PreGarageSmall_99999999999_True_False_True_eWinner_25"},
        {"flag in lower case", "pool_buddy_681204_e10Ball_PreGarageSmall_5_true_False_True_eWinner_25"},
        {"unknown breaks", "pool_buddy_681204_e10Ball_PreGarageSmall_5_True_False_True_eLoser_25"},
        {"clock not a number", "pool_buddy_681204_e10Ball_PreGarageSmall_5_True_False_True_eWinner_2x"},
        {"clock with blank", "pool_buddy_681204_e10Ball_PreGarageSmall_5_True_False_True_eWinner_ 25"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.m_Why);
        // A new info for each name, so that one case cannot affect the next.
        OnlineStartInfo_Buddy client;
        client.SetUniqueIDOpponent(681204);
        const std::string before = Options(client);
        EXPECT_FALSE(client.ParseCompetitionNameIntoGameOptions(testCase.m_Name));
        // Catches a parser that stores fields as it reads them: with a bad clock, the last field,
        // all the options before it are valid and would already have been changed.
        EXPECT_EQ(Options(client), before);
    }
    // The unedited name is accepted, so the refusals above come from the edits. It also parses
    // without an opponent ID having been set.
    OnlineStartInfo_Buddy client;
    ASSERT_TRUE(client.ParseCompetitionNameIntoGameOptions(good));
    EXPECT_EQ(Options(client), "e10Ball|PreGarageSmall|5|25|eWinner|3p-lag");
}

TEST_F(StartInfoTest, MalformedFriendlyNamesChangeNothing) {
    for (const std::string name : {"", "pool_friendly", "pool_friendly_e9Ball_x", "pool_buddy_e10Ball",
                                   "pool_friendly_9Ball", "pool_friendly_eNone", "tennis_friendly_e10Ball"}) {
        SCOPED_TRACE(name);
        OnlineStartInfo_Friendly friendly;
        // Moved off the default e9Ball, since a wrongly accepted "pool_friendly_e9Ball_x" would
        // otherwise leave the same value and go unnoticed.
        friendly.SetGameType(EGameTypes::e8Ball);
        EXPECT_FALSE(friendly.ParseCompetitionNameIntoGameOptions(name));
        EXPECT_EQ(friendly.GetGameType(), EGameTypes::e8Ball);
    }
}

TEST_F(StartInfoTest, EnumNames) {
    for (const EGameTypes gameType : {EGameTypes::e8Ball, EGameTypes::e8Ball_UPA, EGameTypes::e8BallBattle,
                                      EGameTypes::e9Ball, EGameTypes::e10Ball}) {
        // Goes from value to name and back, so two game types sharing a name, or a name the reader
        // does not know, would fail here.
        EXPECT_EQ(OnlineStartInfo_Pool::GetGameTypeFromEnumName(
                      OnlineStartInfo_Pool::GetGameTypeEnumName(gameType)),
                  gameType);
    }
    // Compares the characters, as the function returns a C string and a plain equality check would
    // compare pointers.
    EXPECT_STREQ(OnlineStartInfo_Pool::GetGameTypeEnumName(EGameTypes::e8Ball_UPA), "e8Ball_UPA");
    // Names are matched exactly: the wrong case here, or a missing leading "e" below, gives no
    // value instead of falling back to a default.
    EXPECT_EQ(OnlineStartInfo_Pool::GetGameTypeFromEnumName("e9ball"), std::nullopt);
    EXPECT_EQ(OnlineStartInfo_Pool::GetWhoBreaksOffFromName("eWinner"), EWhoBreaksOff::eWinner);
    EXPECT_EQ(OnlineStartInfo_Pool::GetWhoBreaksOffFromName("Winner"), std::nullopt);
}

}  // namespace
}  // namespace zp::test
