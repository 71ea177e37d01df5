// Pairing on the game server: the friendly and buddy handshakes, what is refused, aborts and the
// buddy look-up.
#include "online/pairing/server_pairing_fixture.h"

namespace zp::test {
namespace {

using Fields = std::vector<std::string>;
using Replies = std::vector<Fields>;

// The whole friendly handshake: the first comer waits as host, the second is paired at once, and
// the host is told without asking. Each side must then acknowledge by echoing the other's id and
// name and the host's pairing name.
TEST_F(ServerPairingTest, FriendlyPairsTwoPlayersWithTheirStoredNamesAndTheClientsSeed) {
    Player host = NewPlayer();
    Player client = NewPlayer();
    const std::string name = "pool_friendly_e9Ball";
    EXPECT_EQ(Send(host.m_Client, PairingRequest(name)),
              (Replies{{"WaitForGamePairing", "WaitingAsHost", host.Id(), EncName(host.Name()), name}}));
    // The request's rank (5) is not taken: the stored one (0) is.
    EXPECT_EQ(Send(client.m_Client, {"WaitForGamePairing", "pool", name, "False", "Right", "777", "888", "None",
                                     "0", "False", "9"}),
              (Replies{{"WaitForGamePairing", "PairedAsClient", client.Id(), EncName(client.Name()), host.Id(),
                        EncName(host.Name()), "0", "True", "Left", name, name, "None", "0"}}));
    // The host gets the client's side and seed, "777" and "888"; its own "11" and "22" from
    // PairingRequest do not come back.
    EXPECT_EQ(Heard(host.m_Client),
              (Replies{{"PairedAsHost", host.Id(), EncName(host.Name()), client.Id(), EncName(client.Name()), "0",
                        "False", "Right", name, "777", "888"}}));

    // Acknowledgements that do not echo this pairing are ignored.
    Send(host.m_Client, {"WaitForGamePairingHostAck", host.Id(), EncName(client.Name()), name});
    // The host's wrong acknowledgement named its own id instead of the client's; this one has the
    // right player but another pairing name.
    Send(client.m_Client, {"WaitForGamePairingClientAck", host.Id(), EncName(host.Name()), "pool_friendly_e8Ball",
                           "True"});
    EXPECT_TRUE(Heard(host.m_Client).empty());
    EXPECT_TRUE(Heard(client.m_Client).empty());

    // The wrong acknowledgements did not spoil the pairing: the right ones still confirm it.
    Acknowledge(host, client, name);
    // The second message repeats the client's choice, "True" by default in Acknowledge. The host
    // alone is told, since the client made the choice.
    EXPECT_EQ(Heard(host.m_Client), (Replies{{"WaitForGamePairingHostAckAck", "Success"},
                                             {"WaitForGamePairingHostUseGameServer", "True"}}));
    EXPECT_EQ(Heard(client.m_Client), (Replies{{"WaitForGamePairingClientAckAck", "Success"}}));
    // One pairing per connection.
    EXPECT_EQ(Send(host.m_Client, PairingRequest(name)),
              (Replies{{"WaitForGamePairing", "Failure", "AlreadyPairing"}}));
}

TEST_F(ServerPairingTest, TheHostsChainServerIsTheClientsWhenBothNamedIt) {
    struct Case {
        const char* m_ClientChain;
        bool m_ClientFoundIt;
        const char* m_PairChain;
        const char* m_UseGameServer;
    };
    // In the first row both named the same chain server and the client found it, so they play
    // there. In the second the name stays in the pairing, but the client did not find it and the
    // game server is used. In the third the names differ: the pairing gets "None" and the host
    // hears "True", although the client's acknowledgement said "False".
    const Case cases[] = {
        {"127.0.0.2", true, "127.0.0.2", "False"},
        {"127.0.0.2", false, "127.0.0.2", "True"},
        {"127.0.0.3", true, "None", "True"},
    };
    for (const Case& test : cases) {
        Player host = NewPlayer();
        Player client = NewPlayer();
        const std::string name = "pool_friendly_e8Ball";
        Send(host.m_Client, PairingRequest(name, "127.0.0.2", "14243"));
        const Replies paired = Send(client.m_Client, PairingRequest(name, test.m_ClientChain, "14243"));
        ASSERT_EQ(paired.size(), 1u);
        // The size is asserted first because the next line reads index 11, the chain server; index
        // 12 holds its port.
        ASSERT_EQ(paired[0].size(), 13u);
        EXPECT_EQ(paired[0][11], test.m_PairChain) << test.m_ClientChain;
        // PairedAsHost has to be read away here, or it would shift the message looked for at index
        // 1 below.
        Heard(host.m_Client);
        // The flag is turned round: a client that found the chain server answers that it does not
        // use the game server.
        Acknowledge(host, client, name, !test.m_ClientFoundIt);
        EXPECT_EQ(Heard(host.m_Client).at(1), (Fields{"WaitForGamePairingHostUseGameServer", test.m_UseGameServer}));
        Send(host.m_Client, {"ConnectEnd", "eNormalDisconnect"});
        Send(client.m_Client, {"ConnectEnd", "eNormalDisconnect"});
    }
}

TEST_F(ServerPairingTest, RefusesWhatItCannotOrMustNotPair) {
    Player player = NewPlayer();
    Client stranger = Connect();
    // The two buddy names differ only in the id, so the refusal of the other one can come from
    // nothing but whose id it is.
    const std::string own = "pool_buddy_" + player.Id() + "_e9Ball_PreGarageBig_3_False_True_False_eAlternate_40";
    const std::string other = "pool_buddy_99999_e9Ball_PreGarageBig_3_False_True_False_eAlternate_40";
    struct Case {
        const char* m_What;
        Client* m_Who;
        Fields m_Request;
        const char* m_Reason;
    };
    // The stranger is connected but never made an identity. The other rows come from a player who
    // has one, so each is refused for its request and not for its sender.
    const Case cases[] = {
        {"unbound", &stranger, PairingRequest("pool_friendly_e9Ball"), "NotLoggedIn"},
        {"game type", &player.m_Client, PairingRequest("pool_friendly_e11Ball"), "UnknownGameType"},
        {"competition", &player.m_Client, PairingRequest("pool_comp_4"), "NotAvailable"},
        {"another's buddy id", &player.m_Client, PairingRequest(other), "NotYourBuddyId"},
        {"unknown name", &player.m_Client, PairingRequest("snooker_friendly_e9Ball"), "UnknownPairingName"},
        {"bad seed", &player.m_Client,
         {"WaitForGamePairing", "pool", "pool_friendly_e9Ball", "True", "Left", "-1", "2", "None", "0", "False", "1"},
         "BadRequest"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Send(*test.m_Who, test.m_Request), (Replies{{"WaitForGamePairing", "Failure", test.m_Reason}}))
            << test.m_What;
    }
    // Five refusals went to this same player. Had one of them left it in the queue, the answer
    // here would be AlreadyPairing.
    EXPECT_EQ(Send(player.m_Client, PairingRequest(own)).at(0).at(1), "WaitingAsHost");
}

// The second connection is bound to the same identity by NameValid. Were it matched by pairing
// name alone, it would hear PairedAsClient; instead both connections wait as hosts.
TEST_F(ServerPairingTest, OneIdentityOnTwoConnectionsIsNotPairedWithItself) {
    Player player = NewPlayer();
    Client second = Connect();
    EXPECT_EQ(NameValid(second, player.m_Identity, player.Name()), "0");
    Send(player.m_Client, PairingRequest("pool_friendly_e9Ball"));
    EXPECT_EQ(Send(second, PairingRequest("pool_friendly_e9Ball")).at(0).at(1), "WaitingAsHost");
}

TEST_F(ServerPairingTest, BuddyClientPairsOnlyWithTheHostOfThatIdAndCanLookItUp) {
    Player host = NewPlayer();
    Player client = NewPlayer();
    // The client knows only the host's id, so its name stops there, while the host's name goes on
    // with the game's settings. The two are matched on the id and not as equal strings.
    const std::string clientName = "pool_buddy_" + host.Id();
    const std::string hostName = clientName + "_e10Ball_PreStadium_One_5_True_True_False_eWinner_0";
    EXPECT_EQ(Send(client.m_Client, {"GetBuddyHostForID", "pool", host.Id()}),
              (Replies{{"GetBuddyHostForID", "NotFound"}}));
    // Unlike a friendly request, this one is not left waiting: the same client asks again below
    // and is paired instead of hearing AlreadyPairing.
    EXPECT_EQ(Send(client.m_Client, PairingRequest(clientName)),
              (Replies{{"WaitForGamePairing", "NoBuddyHostForClient"}}));
    Send(host.m_Client, PairingRequest(hostName));
    // A friendly waiting under another name is no buddy host.
    EXPECT_EQ(Send(client.m_Client, {"GetBuddyHostForID", "pool", client.Id()}),
              (Replies{{"GetBuddyHostForID", "NotFound"}}));
    EXPECT_EQ(Send(client.m_Client, {"GetBuddyHostForID", "pool", host.Id()}),
              (Replies{{"GetBuddyHostForID", EncName(host.Name())}}));

    const Replies paired = Send(client.m_Client, PairingRequest(clientName));
    ASSERT_EQ(paired.size(), 1u);
    EXPECT_EQ(paired[0].at(1), "PairedAsClient");
    // Index 9 holds the client's own short name and index 10 the host's full one. The
    // acknowledgements must carry the full one.
    EXPECT_EQ(paired[0].at(9), clientName);
    EXPECT_EQ(paired[0].at(10), hostName);
    Heard(host.m_Client);
    Acknowledge(host, client, hostName);
    EXPECT_EQ(Heard(client.m_Client), (Replies{{"WaitForGamePairingClientAckAck", "Success"}}));
    // Paired, the host is no longer found.
    EXPECT_EQ(Send(client.m_Client, {"GetBuddyHostForID", "pool", host.Id()}),
              (Replies{{"GetBuddyHostForID", "NotFound"}}));
}

TEST_F(ServerPairingTest, BuddyLookUpIsRateLimited) {
    Player player = NewPlayer();
    std::size_t answered = 0;
    for (int i = 0; i < 8; ++i) {
        // Send returns the replies, so the sum counts answers. All eight look-ups fall at the same
        // m_Now: five are answered NotFound and three get no reply at all.
        answered += Send(player.m_Client, {"GetBuddyHostForID", "pool", "12345"}).size();
    }
    EXPECT_EQ(answered, 5u);
    // One second frees at least one more look-up; how many is not fixed here.
    m_Now += 1.0;
    EXPECT_EQ(Send(player.m_Client, {"GetBuddyHostForID", "pool", "12345"}).size(), 1u);
}

TEST_F(ServerPairingTest, AbortSucceedsOnlyBeforeThePairIsMade) {
    Player host = NewPlayer();
    Player client = NewPlayer();
    Send(host.m_Client, PairingRequest("pool_friendly_e9Ball"));
    EXPECT_EQ(Send(host.m_Client, {"GamePairingAbortRequest"}), (Replies{{"GamePairingAbortRequestAck", "Success"}}));
    // The host left the queue: the next comer hosts.
    EXPECT_EQ(Send(client.m_Client, PairingRequest("pool_friendly_e9Ball")).at(0).at(1), "WaitingAsHost");
    // The roles are now swapped: the one who aborted comes back second and becomes the client. The
    // pair counts as made at this point, before any acknowledgement, so the abort below fails.
    EXPECT_EQ(Send(host.m_Client, PairingRequest("pool_friendly_e9Ball")).at(0).at(1), "PairedAsClient");
    EXPECT_EQ(Send(host.m_Client, {"GamePairingAbortRequest"}), (Replies{{"GamePairingAbortRequestAck", "Failure"}}));
}

TEST_F(ServerPairingTest, APairThatIsNotAcknowledgedInTimeOrLosesAMemberFails) {
    Player host = NewPlayer();
    Player client = NewPlayer();
    Meet(host, client, "pool_friendly_e9Ball");
    Heard(client.m_Client);
    // Eleven seconds without an acknowledgement end the pair for both. Tick also moves m_Now on,
    // so the second Meet runs at the later time and shows that both are free to pair again.
    Tick(m_Now + 11.0);
    EXPECT_EQ(Heard(host.m_Client), (Replies{{"WaitForGamePairing", "Failure", "AcknowledgementTimeout"}}));
    EXPECT_EQ(Heard(client.m_Client), (Replies{{"WaitForGamePairing", "Failure", "AcknowledgementTimeout"}}));

    Meet(host, client, "pool_friendly_e9Ball");
    Heard(client.m_Client);
    m_Core.OnDisconnected(client.m_Client.m_Connection);
    // As the pair was not yet acknowledged, the one left behind hears a failed pairing and not
    // PeerDisconnected.
    EXPECT_EQ(Heard(host.m_Client), (Replies{{"WaitForGamePairing", "Failure", "OpponentLeft"}}));
}

}  // namespace
}  // namespace zp::test
