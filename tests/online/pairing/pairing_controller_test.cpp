/*
 * Drives the pairing controller from the lobby's name check to a paired game, an abort or a
 * failure, with no network behind it. A test starts the pairing, feeds replies to the lobby or a
 * fake link, moves the clock, and calls Tick, which returns a result and may move the controller
 * to its next state. A quiet lobby leads straight to the game pairing request; a busy one first
 * connects to the chain servers and asks their loads. The chain-server list and the active chain
 * server are static members of Engine, so tests that take the chain path in a loop clear both at
 * the start of each round.
 */
#include "online/pairing/pairing_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp::test {
namespace {

// Fields of "WaitForGamePairing" as the link sends them, counted after the type.
constexpr std::size_t d_SeedWField = 5;
// A recorded message keeps its type at element 0, so these numbers index it directly: element 2 is
// the competition and element 6 the second half of the seed.
constexpr std::size_t d_SeedZField = 6;
constexpr std::size_t d_ChainIPField = 7;
constexpr std::size_t d_ChainPortField = 8;
constexpr std::size_t d_CPUAllowedField = 9;

// The helpers below that use ASSERT return void, as gtest requires. A failed ASSERT leaves the
// helper but not the test that called it, so the first failure reported is the one to look at.
class PairingControllerTest : public PairingFixture {
protected:
    // The chain servers the test made connect, each with its round trip.
    void ConnectChainServers(const std::vector<float>& roundTripsInMS) {
        // Needs one round trip for each entry in the list, in list order. Call it after the
        // controller has filled the list, which happens in the Tick that accepts the name.
        ASSERT_EQ(Engine::ms_NetworkZanthChainServers.size(), roundTripsInMS.size());
        for (std::size_t index = 0; index < roundTripsInMS.size(); ++index) {
            // The downcast holds because the entries come from the fixture's link factory or from
            // ListChainServers, and both make a PairingLink.
            auto* link =
                static_cast<PairingLink*>(Engine::ms_NetworkZanthChainServers[index]->m_NetworkBase.get());
            link->m_State = ELinkState::eFullyConnectedWithEncryption;
            link->m_RoundTripInMS = roundTripsInMS[index];
        }
    }
    PairingLink& ChainLink(std::size_t index) {
        return *static_cast<PairingLink*>(Engine::ms_NetworkZanthChainServers.at(index)->m_NetworkBase.get());
    }
    void LoadAnswered(int index, int players) {
        // The answer goes to the lobby and not to the chain link, so the first field has to say
        // which server it is about: it is the same list index that the query sent to that server
        // carried.
        m_Lobby.MessageInFromNetwork("GetNumConnected", {std::to_string(index), std::to_string(players), "0"},
                                     {});
    }
    // The chain server the game server was told of ("None:0" without one).
    std::string ChainServerAskedFor() const {
        // LastSent takes the newest request, so after a restart or in a later loop round this
        // reads the current request and not an earlier one.
        const std::vector<std::string>* request = m_GameLink.LastSent("WaitForGamePairing");
        if (request == nullptr) {
            return "<not asked>";
        }
        return (*request)[d_ChainIPField] + ":" + (*request)[d_ChainPortField];
    }

    // The name check passes with a busy lobby, both listed chain servers connect (30 ms and 60 ms)
    // and answer their loads: the first is chosen and the game pairing asked for.
    void PairingAskedWithFirstChainServer() {
        ServerInfoLists("10.0.0.1:10.0.0.2");
        ASSERT_EQ(StartAndValidate(0, 150), EResults::eDisplayNameOK);
        // With 100 players on each server the loads are equal and the shorter round trip decides,
        // so the first server wins. The first Tick sees both connected and sends the load queries;
        // the second sees both answers, chooses, and sends the request.
        ConnectChainServers({30.0f, 60.0f});
        ASSERT_EQ(m_Controller.Tick(), EResults::eInProgress);
        LoadAnswered(0, 100);
        LoadAnswered(1, 100);
        ASSERT_EQ(m_Controller.Tick(), EResults::eInProgress);
        ASSERT_EQ(ChainServerAskedFor(), "10.0.0.1:" + std::to_string(d_ChainPort));
        ASSERT_EQ(m_Controller.GetState(), EStates::WaitingForSomeoneToPlay);
    }
};

TEST_F(PairingControllerTest, StartAsksTheNameCheckWithAFreshSeed) {
    // SetUp gives Engine::ms_Random this same seed, so a second generator foretells what the
    // controller draws: the first number becomes seedW and the second seedZ. An extra draw before
    // them, or the two taken in the other order, would fail the comparison.
    RandomSimple expected;
    expected.SetSeed(RandomSimple::RandomSimpleSeed(1234u, 5678u));
    const std::uint32_t seedW = expected.GetNextUint();
    const std::uint32_t seedZ = expected.GetNextUint();

    m_Controller.StartPairing(d_CompName);
    EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForDisplayNameValidation);
    EXPECT_EQ(m_Controller.GetRandomSeedSyncedToBothPeers(), RandomSimple::RandomSimpleSeed(seedW, seedZ));
    const std::vector<std::string>* check = m_GameLink.LastSent("GetDisplayNameValid");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ((*check)[1], d_UniqueID);
    // No deadline of its own while the lobby answers.
    Advance(600.0f);
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    EXPECT_EQ(m_GameLink.CountSent("WaitForGamePairing"), 0);
}

TEST_F(PairingControllerTest, NameCheckResults) {
    const struct {
        int m_LobbyResult;
        EResults m_Expected;
    } cases[] = {
        {1, EResults::eUniqueIDInvalid},     {2, EResults::ePasswordMismatch},
        {3, EResults::eDisplayNameMismatch}, {4, EResults::eDisplayNameRejected},
        {5, EResults::eDisplayNameBlocked},
    };
    // Each round starts again on the same controller, so the cases also show that a refused name
    // does not block the next start. Ten players would take the direct path if the name passed,
    // which is why no request at all may appear.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.m_LobbyResult);
        EXPECT_EQ(StartAndValidate(testCase.m_LobbyResult, 10), testCase.m_Expected);
        EXPECT_EQ(m_GameLink.CountSent("WaitForGamePairing"), 0);
    }
}

TEST_F(PairingControllerTest, QuietLobbyPairsOverTheGameServer) {
    // Chain servers are listed here and must still be left alone. The player count decides: 99
    // pairs over the game server, while 100 in the tests below takes the chain path.
    ServerInfoLists("10.0.0.1:10.0.0.2", true);
    EXPECT_EQ(StartAndValidate(0, 99), EResults::eDisplayNameOK);
    EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForSomeoneToPlay);
    EXPECT_TRUE(m_Connects.empty());
    EXPECT_EQ(ChainServerAskedFor(), "None:0");
    const std::vector<std::string>& request = *m_GameLink.LastSent("WaitForGamePairing");
    EXPECT_EQ(request[1], "pool");
    EXPECT_EQ(request[2], d_CompName);
    EXPECT_EQ(request[d_CPUAllowedField], "True");
    // The seed in the request must be the one the controller reports, since a host later takes
    // over the seed its client sent and both ends then play from the same numbers.
    const RandomSimple::RandomSimpleSeed seed = m_Controller.GetRandomSeedSyncedToBothPeers();
    EXPECT_EQ(request[d_SeedWField], std::to_string(seed.seedW));
    EXPECT_EQ(request[d_SeedZField], std::to_string(seed.seedZ));
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
}

TEST_F(PairingControllerTest, BusyLobbyWithoutChainServersPairsOverTheGameServer) {
    // A chain server kept active from an earlier match is not offered for this one.
    ListChainServers({"10.0.0.9"});
    // The old entry sits both in the list and as the active server. With no address in the server
    // information it must not be connected to, and the active pointer must be cleared, or the
    // request would name a server from the earlier match.
    Engine::ms_NetworkZanthChainServerActive = Engine::ms_NetworkZanthChainServers[0];
    ServerInfoLists("");
    EXPECT_EQ(StartAndValidate(0, 100), EResults::eDisplayNameOK);
    EXPECT_TRUE(m_Connects.empty());
    EXPECT_EQ(Engine::ms_NetworkZanthChainServerActive, nullptr);
    EXPECT_EQ(ChainServerAskedFor(), "None:0");
    EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForSomeoneToPlay);
}

TEST_F(PairingControllerTest, BusyLobbyConnectsToEveryChainServerAndStillAcceptsTheName) {
    ServerInfoLists("10.0.0.1:10.0.0.2");
    // The screen's Cancel turns clickable on eDisplayNameOK, so the chain path reports it too.
    EXPECT_EQ(StartAndValidate(0, 100), EResults::eDisplayNameOK);
    EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForChainServerConnect);
    ASSERT_EQ(m_MadeLinks.size(), 2u);
    ASSERT_EQ(Engine::ms_NetworkZanthChainServers.size(), 2u);
    ASSERT_EQ(m_Connects.size(), 2u);
    // Compares link pointers to show that the controller connects the very links it had made, in
    // the order of the address list.
    EXPECT_EQ(m_Connects[0].m_Link, m_MadeLinks[0].get());
    EXPECT_EQ(m_Connects[0].m_Address, "10.0.0.1:14243");
    EXPECT_EQ(m_Connects[1].m_Address, "10.0.0.2:14243");
    EXPECT_EQ(Engine::ms_NetworkZanthChainServers[1]->m_IP, "10.0.0.2");
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    EXPECT_EQ(m_GameLink.CountSent("WaitForGamePairing"), 0);

    // Connected without a measured round trip does not count yet.
    ConnectChainServers({0.0f, 25.0f});
    // The first server is connected but has a round trip of 0, so the controller goes on waiting
    // even though the second is ready.
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForChainServerConnect);
    ConnectChainServers({41.7f, 25.0f});
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForChainServerInfo);
    // The round trip is cut to a whole number, not rounded: 41.7 ms is kept as 41.
    EXPECT_EQ(Engine::ms_NetworkZanthChainServers[0]->m_PingInMSOnConnection, 41);
    const std::vector<std::string>* query = ChainLink(1).LastSent("GetNumConnected");
    ASSERT_NE(query, nullptr);
    // The query carries the server's list index, which comes back in the answer and ties the load
    // to the right entry.
    EXPECT_EQ((*query)[1], "1");
}

// The cases fit a score of round trip plus the players above 100, lowest wins. First case: 40 + 50
// = 90 against 50 + 0 = 50, so the second server. Second case: 40 + 10 = 50 against 50, and the
// tie goes to the earlier entry. Third case: 40 against 50; without the floor at 100 players the
// scores would be 60 and 50 and the second server would win.
TEST_F(PairingControllerTest, LeastLoadedChainServerWins) {
    const struct {
        const char* m_Why;
        float m_Ping[2];
        int m_Players[2];
        const char* m_Expected;
    } cases[] = {
        {"scores 90 and 50", {40.0f, 50.0f}, {150, 100}, "10.0.0.2:14243"},
        {"equal scores", {40.0f, 50.0f}, {110, 100}, "10.0.0.1:14243"},
        {"few players cost nothing", {40.0f, 50.0f}, {20, 0}, "10.0.0.1:14243"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.m_Why);
        // An entry left in the list would be used again instead of a new link being made, so its
        // connected state and round trip would carry over from the round before.
        Engine::ms_NetworkZanthChainServers.clear();
        Engine::ms_NetworkZanthChainServerActive.reset();
        ServerInfoLists("10.0.0.1:10.0.0.2");
        ASSERT_EQ(StartAndValidate(0, 500), EResults::eDisplayNameOK);
        ConnectChainServers({testCase.m_Ping[0], testCase.m_Ping[1]});
        ASSERT_EQ(m_Controller.Tick(), EResults::eInProgress);
        // The second server answers first, so the result cannot depend on the order in which the
        // answers arrive.
        LoadAnswered(1, testCase.m_Players[1]);
        // Waits for every connected server's answer before the deadline.
        EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
        EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForChainServerInfo);
        LoadAnswered(0, testCase.m_Players[0]);
        EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
        EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForSomeoneToPlay);
        EXPECT_EQ(ChainServerAskedFor(), testCase.m_Expected);
        ASSERT_NE(Engine::ms_NetworkZanthChainServerActive, nullptr);
        EXPECT_EQ(Engine::ms_NetworkZanthChainServerActive->m_IP + ":14243", testCase.m_Expected);
        EXPECT_EQ(Engine::ms_NetworkZanthChainServers[0]->m_NumConnectedOnConnection, testCase.m_Players[0]);
    }
}

TEST_F(PairingControllerTest, ChainServerThatNeverConnectsIsDroppedAfterTwentySeconds) {
    ServerInfoLists("10.0.0.1:10.0.0.2");
    ASSERT_EQ(StartAndValidate(0, 100), EResults::eDisplayNameOK);
    ConnectChainServers({30.0f, 0.0f});
    // Partly connected counts the same as not connected: the link has to reach the encrypted state
    // before the deadline.
    ChainLink(1).m_State = ELinkState::ePartiallyConnected;
    Advance(19.9f);
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForChainServerConnect);
    // The two steps add up to 20.1 seconds and so straddle the limit. Stopping at exactly 20 would
    // leave the result to float rounding.
    Advance(0.2f);
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    EXPECT_EQ(ChainLink(1).m_Disconnects,
              (std::vector<std::string>{"eNormalDisconnect: ChainServer-FailedToConnect"}));
    EXPECT_TRUE(ChainLink(0).m_Disconnects.empty());
    // The Tick that drops the late server also queries the connected one, so the load query does
    // not need a further Tick.
    EXPECT_EQ(ChainLink(0).CountSent("GetNumConnected"), 1);
    EXPECT_EQ(ChainLink(1).CountSent("GetNumConnected"), 0);
    // The one that connected answers and is chosen.
    LoadAnswered(0, 120);
    // One answer is enough to choose here, because the dropped server was not asked and is not
    // waited for.
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    EXPECT_EQ(ChainServerAskedFor(), "10.0.0.1:14243");
}

TEST_F(PairingControllerTest, NoChainServerConnectsSoThePairingGoesOverTheGameServer) {
    ServerInfoLists("10.0.0.1:10.0.0.2");
    ASSERT_EQ(StartAndValidate(0, 100), EResults::eDisplayNameOK);
    Advance(20.1f);
    // A single Tick after the deadline drops both links and sends the request over the game
    // server, passing over the load query since there is nobody to ask.
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForSomeoneToPlay);
    EXPECT_EQ(m_MadeLinks[0]->m_Disconnects.size(), 1u);
    EXPECT_EQ(m_MadeLinks[1]->m_Disconnects.size(), 1u);
    EXPECT_EQ(ChainServerAskedFor(), "None:0");
}

TEST_F(PairingControllerTest, LoadQueryAnsweredByNoneOrSome) {
    for (const bool oneAnswers : {false, true}) {
        SCOPED_TRACE(oneAnswers ? "one answers" : "none answers");
        Engine::ms_NetworkZanthChainServers.clear();
        Engine::ms_NetworkZanthChainServerActive.reset();
        // Without this, m_MadeLinks[0] and [1] would still be the links of the first round, and
        // the disconnect checks below would look at the wrong objects.
        m_MadeLinks.clear();
        ServerInfoLists("10.0.0.1:10.0.0.2");
        ASSERT_EQ(StartAndValidate(0, 100), EResults::eDisplayNameOK);
        ConnectChainServers({30.0f, 40.0f});
        ASSERT_EQ(m_Controller.Tick(), EResults::eInProgress);
        if (oneAnswers) {
            // The server that answers is the worse one on paper, with 40 ms and 300 players. It is
            // still chosen after the deadline, because a server whose load is unknown does not
            // compete.
            LoadAnswered(1, 300);
        }
        Advance(19.9f);
        EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
        EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForChainServerInfo);
        Advance(0.2f);
        EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
        EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForSomeoneToPlay);
        if (oneAnswers) {
            EXPECT_EQ(ChainServerAskedFor(), "10.0.0.2:14243");
            EXPECT_TRUE(m_MadeLinks[1]->m_Disconnects.empty());
        } else {
            EXPECT_EQ(ChainServerAskedFor(), "None:0");
            // With no load known there is no active server either, and the connected links are
            // closed once each, so none stays open beside a game played over the game server.
            EXPECT_EQ(Engine::ms_NetworkZanthChainServerActive, nullptr);
            EXPECT_EQ(m_MadeLinks[0]->m_Disconnects,
                      (std::vector<std::string>{"eNormalDisconnect: ChainServerDisconnectAll"}));
        }
    }
}

// A list kept from an earlier pairing is used by index only as far as both lists reach.
TEST_F(PairingControllerTest, ChainServerListAndAddressesOfDifferentLengths) {
    const auto longer = ListChainServers({"10.0.0.7", "10.0.0.8", "10.0.0.9"});
    ServerInfoLists("10.0.0.1:10.0.0.2");
    ASSERT_EQ(StartAndValidate(0, 100), EResults::eDisplayNameOK);
    // Entries already in the list are used again, so the link factory is not called. Their
    // addresses are overwritten from the server information, as the check of the second entry's
    // m_IP shows.
    EXPECT_TRUE(m_MadeLinks.empty());
    ASSERT_EQ(m_Connects.size(), 2u);
    EXPECT_EQ(m_Connects[1].m_Link, longer[1].get());
    EXPECT_EQ(m_Connects[1].m_Address, "10.0.0.2:14243");
    EXPECT_EQ(Engine::ms_NetworkZanthChainServers[1]->m_IP, "10.0.0.2");
    longer[0]->m_State = longer[1]->m_State = ELinkState::eFullyConnectedWithEncryption;
    longer[0]->m_RoundTripInMS = longer[1]->m_RoundTripInMS = 30.0f;
    // The third entry takes no part: the two listed ones connected is all connected.
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForChainServerInfo);
    EXPECT_EQ(longer[2]->CountSent("GetNumConnected"), 0);

    Engine::ms_NetworkZanthChainServers.clear();
    m_Connects.clear();
    const auto shorter = ListChainServers({"10.0.0.7"});
    // The server information read above still lists two addresses, now against a list of one. The
    // controller connects one server and adds no entry for the second address.
    ASSERT_EQ(StartAndValidate(0, 100), EResults::eDisplayNameOK);
    ASSERT_EQ(m_Connects.size(), 1u);
    EXPECT_EQ(m_Connects[0].m_Address, "10.0.0.1:14243");
    shorter[0]->m_State = ELinkState::eFullyConnectedWithEncryption;
    shorter[0]->m_RoundTripInMS = 30.0f;
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    LoadAnswered(0, 10);
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    EXPECT_EQ(ChainServerAskedFor(), "10.0.0.1:14243");
}

TEST_F(PairingControllerTest, HostTakesTheClientsSeedAndPlaysOverTheGameServerWhenTold) {
    PairingAskedWithFirstChainServer();
    const RandomSimple::RandomSimpleSeed clientSeed(111u, 222u);
    // All the game server's messages for the host arrive before the next Tick, which then sets the
    // host role and replaces the controller's own seed with the client's 111 and 222.
    PairAsHost(clientSeed);
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    EXPECT_TRUE(m_Controller.GetWeAreTheHost());
    EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForClientChainServerInfo);
    EXPECT_EQ(m_Controller.GetRandomSeedSyncedToBothPeers(), clientSeed);
    Advance(5.9f);
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    // "True" means the game stays on the game server. The chain server chosen earlier is then
    // disconnected and no longer active, and the pair is not announced there.
    m_GameLink.Feed("WaitForGamePairingHostUseGameServer", {"True"});
    EXPECT_EQ(m_Controller.Tick(), EResults::ePairingSucceeded);
    EXPECT_EQ(Engine::ms_NetworkZanthChainServerActive, nullptr);
    EXPECT_FALSE(ChainLink(0).m_Disconnects.empty());
    EXPECT_EQ(ChainLink(0).CountSent("SetChainServerPairing"), 0);
}

TEST_F(PairingControllerTest, HostGivesUpWithoutTheGameServersDecisionAfterSixSeconds) {
    PairingAskedWithFirstChainServer();
    PairAsHost(RandomSimple::RandomSimpleSeed(1u, 2u));
    ASSERT_EQ(m_Controller.Tick(), EResults::eInProgress);
    Advance(5.9f);
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    // The wait is measured from the Tick that took the pairing: 5.9 seconds is still in time, 6.1
    // is not. This limit is shorter than the 20 seconds used in the chain-server states.
    Advance(0.2f);
    EXPECT_EQ(m_Controller.Tick(), EResults::ePairingFailed);
}

TEST_F(PairingControllerTest, HostToldToMoveToAChainServerItNeverChoseFails) {
    // Ten players means no chain server was connected or chosen, so "False" sends the host to a
    // server it does not have. The result is a failure and not a quiet fall back to the game
    // server.
    ASSERT_EQ(StartAndValidate(0, 10), EResults::eDisplayNameOK);
    PairAsHost(RandomSimple::RandomSimpleSeed(1u, 2u));
    ASSERT_EQ(m_Controller.Tick(), EResults::eInProgress);
    m_GameLink.Feed("WaitForGamePairingHostUseGameServer", {"False"});
    EXPECT_EQ(m_Controller.Tick(), EResults::ePairingFailed);
}

// The pair moves to the chain server: both announce themselves there and wait for its answers.
TEST_F(PairingControllerTest, ChainServerHandshake) {
    enum class EAnswer { eSuccess, ePairingRefused, eNone };
    const struct {
        const char* m_Why;
        bool m_Host;
        EAnswer m_Answer;
        EResults m_Expected;
    } cases[] = {
        {"host, success", true, EAnswer::eSuccess, EResults::ePairingSucceeded},
        {"client, success", false, EAnswer::eSuccess, EResults::ePairingSucceeded},
        {"host, refused", true, EAnswer::ePairingRefused, EResults::ePairingFailed},
        {"client, refused", false, EAnswer::ePairingRefused, EResults::ePairingFailed},
        {"client, no answer", false, EAnswer::eNone, EResults::ePairingFailed},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.m_Why);
        Engine::ms_NetworkZanthChainServers.clear();
        Engine::ms_NetworkZanthChainServerActive.reset();
        PairingAskedWithFirstChainServer();
        // The host takes two Ticks to get here, one for the pairing and one for the game server's
        // decision. The client's pairing reply already names the chain server, so a single Tick is
        // enough.
        if (testCase.m_Host) {
            PairAsHost(RandomSimple::RandomSimpleSeed(1u, 2u));
            ASSERT_EQ(m_Controller.Tick(), EResults::eInProgress);
            m_GameLink.Feed("WaitForGamePairingHostUseGameServer", {"False"});
        } else {
            PairAsClient("10.0.0.1", d_ChainPort);
        }
        ASSERT_EQ(m_Controller.Tick(), EResults::eInProgress);
        ASSERT_EQ(m_Controller.GetState(), EStates::WaitingForChainServerPairing);
        EXPECT_EQ(m_Controller.GetWeAreTheHost(), testCase.m_Host);

        PairingLink& chain = ChainLink(0);
        // Both messages go out in the Tick that enters this state, before the chain server has
        // answered either.
        const std::vector<std::string>* status = chain.LastSent("OnlineStatusSet");
        ASSERT_NE(status, nullptr);
        EXPECT_EQ((*status)[1], d_UniqueID);
        EXPECT_EQ((*status)[4], d_CompName);
        const std::vector<std::string>* pairing = chain.LastSent("SetChainServerPairing");
        ASSERT_NE(pairing, nullptr);
        EXPECT_EQ((*pairing)[1], d_UniqueID);
        EXPECT_EQ((*pairing)[2], d_PlayerName);
        EXPECT_EQ((*pairing)[6], d_OpponentID);
        // The opponent's name came in enciphered and is sent on in plain form, so this also shows
        // that the link deciphered it with the key from the settings.
        EXPECT_EQ((*pairing)[7], d_OpponentName);
        EXPECT_EQ((*pairing)[8], "5");
        EXPECT_EQ((*pairing)[10], "Right");
        // These two values are the ones the pairing reply carried, passed on unchanged. The flag
        // at element 11 is the part that tells the host's message from the client's.
        EXPECT_EQ((*pairing)[11], testCase.m_Host ? "True" : "False");
        EXPECT_EQ(testCase.m_Host ? chain.AreWeTheHost() : chain.AreWeTheClient(), true);

        // The answer to the status message alone does not finish the handshake; the pairing answer
        // decides it.
        chain.Feed("OnlineStatusSet", {""});
        EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
        if (testCase.m_Answer == EAnswer::eSuccess) {
            chain.Feed("SetChainServerPairing", {"Success", ""});
        } else if (testCase.m_Answer == EAnswer::ePairingRefused) {
            chain.Feed("SetChainServerPairing", {"Failure", "Unknown pair"});
        } else {
            // The status was answered but the pairing was not, so the 20 seconds run out and the
            // pairing fails.
            Advance(19.9f);
            EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
            Advance(0.2f);
        }
        EXPECT_EQ(m_Controller.Tick(), testCase.m_Expected);
        if (testCase.m_Expected == EResults::ePairingSucceeded) {
            // The match and its result go over the chain server.
            EXPECT_EQ(Engine::GetChainServer(), &chain);
            EXPECT_TRUE(chain.m_Disconnects.empty());
        } else {
            EXPECT_FALSE(chain.m_Disconnects.empty());
        }
    }
}

TEST_F(PairingControllerTest, ClientWithoutAChainServerSucceedsAtOnce) {
    EXPECT_EQ(StartAndValidate(0, 10), EResults::eDisplayNameOK);
    // "None" with port 0 is how the reply says that the game stays on the game server. There is
    // nothing to wait for, so the first Tick already succeeds.
    PairAsClient("None", 0);
    EXPECT_EQ(m_Controller.Tick(), EResults::ePairingSucceeded);
    EXPECT_FALSE(m_Controller.GetWeAreTheHost());
}

TEST_F(PairingControllerTest, HostAgainstAVirtualClientKeepsItsSeedAndSucceeds) {
    PairingAskedWithFirstChainServer();
    const RandomSimple::RandomSimpleSeed ownSeed = m_Controller.GetRandomSeedSyncedToBothPeers();
    // This reply has no seed fields, unlike the one for a human client, so the controller's own
    // seed has to survive.
    PairAsHostAgainstCPU();
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    EXPECT_EQ(m_Controller.GetRandomSeedSyncedToBothPeers(), ownSeed);
    // No decision from the game server was fed and no time has passed: against a virtual client
    // the second Tick succeeds by itself and drops the chosen chain server.
    EXPECT_EQ(m_Controller.Tick(), EResults::ePairingSucceeded);
    EXPECT_EQ(Engine::ms_NetworkZanthChainServerActive, nullptr);
}

TEST_F(PairingControllerTest, AbortIsReportedOnce) {
    for (const bool confirmed : {true, false}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "refused");
        ASSERT_EQ(StartAndValidate(0, 10), EResults::eDisplayNameOK);
        m_Controller.RequestAbort();
        EXPECT_TRUE(m_Controller.IsAbortRequestInProgress());
        EXPECT_NE(m_GameLink.LastSent("GamePairingAbortRequest"), nullptr);
        EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
        m_GameLink.Feed("GamePairingAbortRequestAck", {confirmed ? "Success" : "Failure"});
        EXPECT_EQ(m_Controller.Tick(), confirmed ? EResults::eAborted : EResults::eAbortFailed);
        EXPECT_FALSE(m_Controller.IsAbortRequestInProgress());
        // The answer is used up by the Tick that reports it. Were it kept, a caller that polls
        // each frame would handle the same abort again and again.
        EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    }
}

TEST_F(PairingControllerTest, PairingErrorIsReportedWithTheLinksText) {
    ASSERT_EQ(StartAndValidate(0, 10), EResults::eDisplayNameOK);
    m_GameLink.Feed("WaitForGamePairing", {"Failure", "Competition closed"});
    EXPECT_EQ(m_Controller.Tick(), EResults::ePairingFailedWithErrorMsg);
    // The result only says that there is a message; the text stays in the link, where the caller
    // fetches it.
    EXPECT_EQ(m_GameLink.GamePairingGetErrorStr(), "Competition closed");
}

TEST_F(PairingControllerTest, BuddyClientWaitsForItsHostAndPairsAgain) {
    ASSERT_EQ(StartAndValidate(0, 10, "pool_buddy_681204"), EResults::eDisplayNameOK);
    m_GameLink.Feed("WaitForGamePairing", {"NoBuddyHostForClient"});
    EXPECT_EQ(m_Controller.Tick(), EResults::ePairingClientWaitingForHostToArrive);
    m_Controller.RestartPairing();
    // One request came from the first start and one from the restart. The restart goes straight to
    // waiting for an opponent and does not ask for the name check again.
    EXPECT_EQ(m_GameLink.CountSent("WaitForGamePairing"), 2);
    EXPECT_EQ(m_Controller.GetState(), EStates::WaitingForSomeoneToPlay);
    // The reply that no host was there must not be reported a second time after the restart.
    EXPECT_EQ(m_Controller.Tick(), EResults::eInProgress);
    PairAsClient("None", 0);
    EXPECT_EQ(m_Controller.Tick(), EResults::ePairingSucceeded);
}

TEST_F(PairingControllerTest, ResultNames) {
    // EXPECT_STREQ compares the characters; EXPECT_EQ would compare the two pointers.
    EXPECT_STREQ(OnlinePairingController::GetResultName(EResults::eDisplayNameOK), "eDisplayNameOK");
    EXPECT_STREQ(OnlinePairingController::GetResultName(EResults::eAbortFailed), "eAbortFailed");
}

}  // namespace
}  // namespace zp::test
