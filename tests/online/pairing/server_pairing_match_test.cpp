// A confirmed pairing on the game server: relays, the paired player's state, the inactivity policy
// and the recorded match result; the player-count switch of the lobby.
#include "online/pairing/server_pairing_fixture.h"

#include "online/link/NetworkBase.h"

#include <functional>

namespace zp::test {
namespace {

using Fields = std::vector<std::string>;
using Replies = std::vector<Fields>;

// The two players have identities but are not paired; each test pairs them when it needs to.
// Relayed and Heard empty the same queue: Relayed throws away the control messages it meets, while
// Heard returns relayed ones along with the rest. The order in which a test calls them therefore
// decides what it sees.
class ServerPairedTest : public ServerPairingTest {
protected:
    ServerPairedTest() : m_Host(NewPlayer()), m_Guest(NewPlayer()) {}

    // The texts of the relayed messages the client got.
    std::vector<std::string> Relayed(Client& client) {
        std::vector<std::string> texts;
        for (const LinkTestClient::Bytes& message : SentTo(client.m_Connection)) {
            const std::optional<NetworkMessageFrame::Incoming> incoming = client.m_Link.Read(message);
            if (incoming && incoming->m_Relayed) {
                texts.push_back(incoming->m_Text);
            }
        }
        return texts;
    }
    void RelayFrom(Client& client, const Fields& fields) {
        m_Core.OnData(client.m_Connection, client.m_Link.Relay(fields), m_Now);
    }

    Player m_Host;
    Player m_Guest;
};

TEST_F(ServerPairedTest, RelaysFlowOnlyOnceThePairIsConfirmedAndWithinTheLimits) {
    Meet(m_Host, m_Guest, "pool_friendly_e9Ball");
    // The two have met but not acknowledged, so the message is dropped.
    RelayFrom(m_Host.m_Client, {"SYNC", "1", "2"});
    EXPECT_TRUE(Relayed(m_Guest.m_Client).empty());
    Acknowledge(m_Host, m_Guest, "pool_friendly_e9Ball");
    Heard(m_Host.m_Client);
    Heard(m_Guest.m_Client);
    RelayFrom(m_Host.m_Client, {"SYNC", "1", "2"});
    EXPECT_EQ(Relayed(m_Guest.m_Client), (std::vector<std::string>{"SYNC\x01" "1\x01" "2"}));
    RelayFrom(m_Guest.m_Client, {"ShotClockExpired"});
    EXPECT_EQ(Relayed(m_Host.m_Client), (std::vector<std::string>{"ShotClockExpired"}));

    // More than 255 fields is dropped; so is what passes the burst at one moment.
    RelayFrom(m_Host.m_Client, Fields(256, "x"));
    EXPECT_TRUE(Relayed(m_Guest.m_Client).empty());
    // All 100 are sent at the same m_Now, so none of the burst comes back in between and 41 are
    // dropped. That 59 get through also shows that neither the message of 256 fields nor the
    // guest's own relay was taken from the host's 60.
    for (int i = 0; i < 100; ++i) {
        RelayFrom(m_Host.m_Client, {"PushOutCalled"});
    }
    EXPECT_EQ(Relayed(m_Guest.m_Client).size(), 59u);  // the burst of 60 less the one already sent
    m_Now += 1.0;
    RelayFrom(m_Host.m_Client, {"PushOutCalled"});
    EXPECT_EQ(Relayed(m_Guest.m_Client).size(), 1u);
    // Going over the limits costs the messages, not the connection.
    EXPECT_TRUE(m_Core.TakeCloses().empty());
}

TEST_F(ServerPairedTest, TheOtherHearsADisconnectAConnectEndOrAQuit) {
    struct Case {
        const char* m_What;
        std::function<void()> m_Act;
        Replies m_OtherHears;
    };
    // The lambdas capture this, so they look up m_Guest when they run and act on the players made
    // anew for each row.
    const Case cases[] = {
        {"disconnect", [this] { m_Core.OnDisconnected(m_Guest.m_Client.m_Connection); },
         {{"PeerDisconnected", "eOtherSideDisconnected"}}},
        {"swap on disconnect",
         [this] {
             // The reason given with the disconnect is passed on to the host; without one it hears
             // eOtherSideDisconnected.
             m_Core.OnDisconnected(
                 m_Guest.m_Client.m_Connection,
                 static_cast<std::uint32_t>(NetworkBase::EDisconnectReasons::eDisconnectSwappingToChainServer));
         },
         {{"PeerDisconnected", "eDisconnectSwappingToChainServer"}}},
        {"connect end", [this] { Send(m_Guest.m_Client, {"ConnectEnd", "eWeQuit"}); },
         {{"PeerDisconnected", "eOtherSideDisconnected"}}},
        // The quit is told once: the quitter's connect end that follows does not make it a disconnect.
        {"quit",
         [this] {
             Send(m_Guest.m_Client, {"GameOver", "0", "FriendlyQuit"});
             Send(m_Guest.m_Client, {"ConnectEnd", "eWeQuit"});
         },
         {{"PeerQuit"}}},
    };
    for (const Case& test : cases) {
        m_Host = NewPlayer();
        m_Guest = NewPlayer();
        PairFriendly(m_Host, m_Guest);
        test.m_Act();
        EXPECT_EQ(Heard(m_Host.m_Client), test.m_OtherHears) << test.m_What;
        // However the guest left, the pairing is over and the host's relays no longer reach it.
        RelayFrom(m_Host.m_Client, {"SYNC", "1", "2"});
        EXPECT_TRUE(Relayed(m_Guest.m_Client).empty()) << test.m_What;
    }
    // Four rows ran but one result is stored: a bare disconnect or connect end records nothing.
    // m_Host and m_Guest are still the last row's players, and the one who quit is the loser.
    EXPECT_EQ(Results(), (std::vector<std::string>{"FriendlyQuit " + m_Host.Id() + " " + m_Guest.Id()}));
}

TEST_F(ServerPairedTest, ASilentMemberGoesIntoTheBackgroundComesBackAndIsCounted) {
    PairFriendly(m_Host, m_Guest);
    const double start = m_Now;
    // The host keeps sending; the guest is silent for 2.5 s.
    const auto hostTalks = [&](double at) {
        m_Now = at;
        RelayFrom(m_Host.m_Client, {"BallInHandCueBallPos"});
        Tick(at);
    };
    hostTalks(start + 1.0);
    EXPECT_TRUE(Heard(m_Host.m_Client).empty());
    // The figures fit an allowance of 40 s less the silence, rounded to the nearest second: 40 -
    // 2.5 = 37.5 gives 38, and 40 - 3.6 = 36.4 gives 36 in the next step. The "3" is the 2.5 s of
    // silence, rounded likewise.
    hostTalks(start + 2.5);
    EXPECT_EQ(Heard(m_Host.m_Client),
              (Replies{{"PeerWentIntoBackground", "True", "0", "3"}, {"PeerInBackgroundUpdate", "38"}}));
    hostTalks(start + 3.6);
    EXPECT_EQ(Heard(m_Host.m_Client), (Replies{{"PeerInBackgroundUpdate", "36"}}));
    // Back: both hear the count left.
    m_Now = start + 5.0;
    RelayFrom(m_Guest.m_Client, {"SYNC", "1", "2"});
    // This takes the relayed SYNC out of the host's queue, so that Heard below finds only what the
    // tick reports.
    Relayed(m_Host.m_Client);
    Tick(m_Now);
    EXPECT_EQ(Heard(m_Host.m_Client),
              (Replies{{"PeerWentIntoBackground", "False", "0", "5"}, {"InactiveCnt", "Them", "2"}}));
    // One stretch leaves two; the next test uses up the rest.
    EXPECT_EQ(Heard(m_Guest.m_Client).back(), (Fields{"InactiveCnt", "Us", "2"}));
}

TEST_F(ServerPairedTest, TheThirdStretchForfeitsAndPastTheAllowanceTheSilentOneIsDropped) {
    PairFriendly(m_Host, m_Guest);
    // now is where the next stretch starts, while clock is the moment the silence source reads.
    // clock has to be set before each Tick, or the silence would be measured to an old time.
    double now = m_Now;
    double clock = now;
    // Silence judged by the transport: the guest's pings stop while the host's go on.
    bool guestSilent = false;
    double guestSilentSince = 0.0;
    // With a source set, silence is what it returns and not the time since the last message. It
    // compares with the current m_Guest, so assigning another player there moves the silence to
    // that connection.
    m_Core.SetSilenceSource([&](LinkServerCore::ConnectionId connection) {
        return connection == m_Guest.m_Client.m_Connection && guestSilent ? clock - guestSilentSince : 0.1;
    });
    // The guest falls silent and the server ticks every half second, so 4.0 s make eight ticks.
    // The guest then returns, and one more tick at the same moment lets the server notice it.
    const auto stretch = [&](double seconds) {
        guestSilent = true;
        guestSilentSince = now;
        for (double t = 0.5; t <= seconds; t += 0.5) {
            clock = now + t;
            Tick(clock);
        }
        now += seconds;
        clock = now;
        guestSilent = false;
        Tick(now);
    };
    // Nothing sent by either, yet both alive: no one is in the background.
    Tick(now + 10.0);
    // now moves along with the tick, because stretch counts from it and would otherwise start ten
    // seconds in the past.
    now += 10.0;
    EXPECT_TRUE(Heard(m_Host.m_Client).empty());
    stretch(4.0);
    Heard(m_Host.m_Client);
    EXPECT_EQ(Heard(m_Guest.m_Client).back(), (Fields{"InactiveCnt", "Us", "2"}));
    stretch(4.0);
    Heard(m_Host.m_Client);
    EXPECT_EQ(Heard(m_Guest.m_Client), (Replies{{"InactiveCnt", "Us", "1"}}));
    stretch(4.0);
    // The third stretch brings the verdict in place of a count of 0.
    EXPECT_EQ(Heard(m_Guest.m_Client), (Replies{{"InactiveTooManyTimes", "Us"}}));
    const Replies host = Heard(m_Host.m_Client);
    ASSERT_FALSE(host.empty());
    EXPECT_EQ(host.back(), (Fields{"InactiveTooManyTimes", "Them"}));
    // After the verdict the pairing is watched no more.
    stretch(50.0);
    EXPECT_TRUE(Heard(m_Host.m_Client).empty());
    EXPECT_TRUE(m_Core.TakeCloses().empty());

    // A new pairing: the guest stays away past the allowance.
    Player host2 = NewPlayer();
    Player guest2 = NewPlayer();
    m_Now = now;
    PairFriendly(host2, guest2);
    // The silence source now watches guest2; host2 stays at 0.1 s and counts as alive.
    m_Guest = guest2;
    stretch(41.0);
    const Replies told = Heard(host2.m_Client);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), (Fields{"PeerDisconnected", "eOtherSideDisconnected"}));
    // The server does not cut the connection itself but lists it here for the transport to close,
    // and lists only the silent one.
    const std::vector<LinkServerCore::Close> closes = m_Core.TakeCloses();
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].m_Connection, guest2.m_Client.m_Connection);
    // The walk-over the server saw is recorded for the one who stayed.
    Send(host2.m_Client, {"GameOver", "0", "FriendlyOtherSideDisconnected", guest2.Id()});
    EXPECT_EQ(Results(), (std::vector<std::string>{"FriendlyOtherSideDisconnected " + host2.Id() + " " + guest2.Id()}));
}

TEST_F(ServerPairedTest, GameOverIsRecordedOnceAndOnlyFromTheRightMember) {
    PairFriendly(m_Host, m_Guest);
    // The third field from the end is the kind, then come winner and loser. The host reports its
    // own defeat, so the stored order shows that the ids are taken from the message and not from
    // who sent it.
    const Fields normalEnd = {"GameOver", "0", "FriendlyNormalEnd", m_Guest.Id(), m_Host.Id()};
    // Not from the client, not naming a stranger, not a walk-over the server did not see.
    EXPECT_EQ(Send(m_Guest.m_Client, normalEnd), (Replies{{"GameOver", "0"}}));
    Send(m_Host.m_Client, {"GameOver", "0", "FriendlyNormalEnd", m_Host.Id(), "424242"});
    Send(m_Host.m_Client, {"GameOver", "0", "FriendlyOtherSideDisconnected", m_Guest.Id()});
    Send(m_Host.m_Client, {"GameOver", "0", "FriendlyTheyCheated", m_Guest.Id()});
    EXPECT_TRUE(Results().empty());
    // The refused reports did not use up the pairing's one result, so this one is still stored.
    // The quit after it is answered with its own number, "1", but changes nothing.
    EXPECT_EQ(Send(m_Host.m_Client, normalEnd), (Replies{{"GameOver", "0"}}));
    EXPECT_EQ(Send(m_Host.m_Client, {"GameOver", "1", "FriendlyQuit"}), (Replies{{"GameOver", "1"}}));
    EXPECT_EQ(Results(), (std::vector<std::string>{"FriendlyNormalEnd " + m_Guest.Id() + " " + m_Host.Id()}));
    // No pairing: answered, nothing recorded.
    Player lone = NewPlayer();
    EXPECT_EQ(Send(lone.m_Client, {"GameOver", "0", "FriendlyDesync"}), (Replies{{"GameOver", "0"}}));
    EXPECT_EQ(Results().size(), 1u);
}

TEST(ServerPlayerCountTest, TheReportedCountIsTheSettingWhenSet) {
    // These settings never name a count and keep -1, the value for not set, while the parsed ones
    // below carry 100.
    LobbySettings settings = LobbyTestKeysAndMemory();
    std::string problem;
    std::optional<LobbySettings> parsed = LobbySettings::Parse(
        R"({"keys": {"displayNameKey": "TestNameKey16chr", "onlinePINKey": "TestPinKey16char"},
            "lobby": {"pinAtRestKey": "TestRestKey16chr", "reportedPlayersConnected": 100}})",
        problem);
    ASSERT_TRUE(parsed) << problem;
    EXPECT_EQ(parsed->m_ReportedPlayersConnected, 100);
    EXPECT_EQ(settings.m_ReportedPlayersConnected, -1);
}

class ServerPlayerCountLobbyTest : public ServerLobbyTest {
protected:
    // This is static because it runs to make the base class's argument, before any part of the
    // fixture exists. The count must be in the settings from the start, as the lobby is built with
    // them.
    static LobbySettings WithCount() {
        LobbySettings settings = TestSettings();
        settings.m_ReportedPlayersConnected = 100;
        return settings;
    }
    ServerPlayerCountLobbyTest() : ServerLobbyTest(WithCount()) {}
};

TEST_F(ServerPlayerCountLobbyTest, GetDisplayNameValidReportsTheSetCount) {
    Client client = Connect();
    const Identity identity = NewIdentity(client);
    const Fields reply = AskOne(client, {"GetDisplayNameValid", identity.m_Id, EncName("Player " + identity.m_Id),
                                         identity.m_Hash});
    // The last field is the configured 100, although this test connects a single client.
    EXPECT_EQ(reply, (Fields{"GetDisplayNameValid", "0", "100"}));
}

}  // namespace
}  // namespace zp::test
