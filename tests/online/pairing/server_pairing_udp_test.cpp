// Two real links (NetworkZanth) pair for a friendly through the game server over loopback: they
// prove their identities, pair with the stored names and the client's seed, relay, stay out of the
// background while idle (their transport still speaks), and a quit reaches the other as one.
#include "LinkServer.h"
#include "LobbyService.h"
#include "MatchResultStore.h"
#include "online/lobby/server_lobby_fixture.h"

#include "app/globals/GlobalsGame.h"
#include "online/http/ZanthServerLib.h"
#include "online/link/NetworkZanth.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace zp {
namespace {

using Clock = std::chrono::steady_clock;
using States = NetworkBase::EConnectedStates;
using Reasons = NetworkBase::EDisconnectReasons;

// Ticks the links in turn on the calling thread, then asks done, until it holds or the time runs
// out. A false return means only that time ran out, so a predicate that never holds turns this
// into a plain wait that keeps the links ticking.
bool TickUntil(const std::vector<NetworkZanth*>& links, const std::function<bool()>& done, double seconds = 10.0) {
    // The cast is needed because a count of seconds held as a double does not convert implicitly
    // to the clock's own duration.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < deadline) {
        for (NetworkZanth* link : links) {
            link->Tick();
        }
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST(ServerPairingUdpTest, TwoLinksPairRelayStayActiveWhileIdleAndHearAQuit) {
    LobbySettings settings = test::LobbyTestKeysAndMemory();
    // The game's own display-name key: the links check the names the server sends.
    settings.m_DisplayNameKey = GlobalsGame::GetServerKeys().d_DisplayNameKey;
    std::string problem;
    const std::unique_ptr<LobbyService> lobby = LobbyService::Create(settings, test::d_TestNamePack, nullptr, problem);
    ASSERT_TRUE(lobby) << problem;
    const std::unique_ptr<MatchResultStore> results = MatchResultStore::Open(":memory:", problem);
    ASSERT_TRUE(results) << problem;
    struct Player {
        std::string m_Id;
        std::string m_Name;
        std::string m_Hash;
    };
    // Index 0 is the host and index 1 the client from here on, matching the order of links.
    std::vector<Player> players;
    for (int i = 0; i < 2; ++i) {
        const std::optional<LobbyStore::Account> account = lobby->GetStore().CreateAccount();
        ASSERT_TRUE(account);
        // The hash is 31 letters plus the index, so both are 32 characters long and differ only in
        // the last one. The same text is stored as the account's password here and sent as proof
        // of identity later.
        Player player{std::to_string(account->m_Id), "Player " + std::to_string(account->m_Id),
                      std::string(31, 'b') + std::to_string(i)};
        ASSERT_TRUE(lobby->GetStore().SetFirstPassword(account->m_Id, player.m_Hash));
        ASSERT_TRUE(lobby->GetStore().SetDisplayName(account->m_Id, player.m_Name, LobbyStore::ELoginKind::eDefault));
        players.push_back(player);
    }

    PairingRegistry registry;
    // The server keeps plain pointers to the lobby, registry and results. All three are declared
    // before it and so outlive it, and they are set before Start.
    LinkServer server(LinkServerSettings(), LinkServerCore::ERole::eGameServer, 0, nullptr);
    server.SetLobby(lobby.get());
    server.SetRegistry(&registry);
    server.SetResults(results.get());
    // Port 0 lets the system pick a free port, which the links then get from GetPort.
    ASSERT_TRUE(server.Start("127.0.0.1", 0));

    NetworkZanth host(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
    NetworkZanth client(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
    std::vector<NetworkZanth*> links = {&host, &client};
    for (NetworkZanth* link : links) {
        ASSERT_TRUE(link->ConnectToGameServer("127.0.0.1", server.GetPort(), NetworkBase::EConnectMode::eIPv4));
    }
    // Identity and pairing messages follow only once both links are encrypted, since a connection
    // alone is not the state waited for.
    ASSERT_TRUE(TickUntil(links, [&] {
        return host.IsConnectedToServer() == States::eFullyConnectedWithEncryption &&
               client.IsConnectedToServer() == States::eFullyConnectedWithEncryption;
    }));
    const std::string name = "pool_friendly_e9Ball";
    for (std::size_t i = 0; i < 2; ++i) {
        // Encrypted with the same key that was put into the lobby settings above, so that the
        // server can read the name back.
        const std::string nameEnc = *ZanthServerLib::EncryptDecrypt::EncryptBase64(
            players[i].m_Name, GlobalsGame::GetServerKeys().d_DisplayNameKey);
        // The identity goes out before the pairing request on the same link.
        ASSERT_TRUE(links[i]->SendControlMessageToServer(
            {"GetDisplayNameValid", players[i].m_Id, nameEnc, players[i].m_Hash}));
        // The seeds differ by player, 100 for the host and 101 for the client, so the check after
        // pairing can tell whose seed arrived.
        links[i]->GamePairingStart(players[i].m_Id, players[i].m_Name, 0, "pool", name, i == 0, "Left",
                                   RandomSimple::RandomSimpleSeed(100 + static_cast<std::uint32_t>(i), 7), "None",
                                   0, false);
        // The result is ignored because this predicate never holds. The 0.3 s of ticking gives the
        // first request time to reach the server before the second link asks.
        if (i == 0) {
            // The first to ask hosts.
            TickUntil(links, [] { return false; }, 0.3);
        }
    }
    ASSERT_TRUE(TickUntil(links, [&] { return host.GamePairingIsPaired() && client.GamePairingIsPaired(); }))
        << host.GamePairingGetErrorStr() << " / " << client.GamePairingGetErrorStr();
    EXPECT_TRUE(host.AreWeTheHost());
    EXPECT_TRUE(client.AreWeTheClient());
    EXPECT_EQ(host.GetDisplayNameOfPairedPlayer(), players[1].m_Name);
    EXPECT_EQ(client.GetUniqueIDOfPairedPlayer(), players[0].m_Id);
    // 101 is 100 + 1, the client's seed. The host's own would read 100.
    EXPECT_EQ(host.GetRandomSeedOfClientOnPairing().seedW, 101u);
    EXPECT_EQ(host.GamePairingUseGameServerToChain(), NetworkBase::EGamePairingUseGameServerResults::eUseGameServerToChain);

    ASSERT_TRUE(host.SendSync({"1", "2"}));
    std::optional<std::vector<std::string>> sync;
    // WaitForSync is polled between ticks and fills sync once the host's fields have arrived.
    ASSERT_TRUE(TickUntil(links, [&] { return client.WaitForSync(sync); }));
    EXPECT_EQ(sync, (std::vector<std::string>{"1", "2"}));

    // Neither sends a message for 3.5 s; their links keep the transport alive.
    TickUntil(links, [] { return false; }, 3.5);
    EXPECT_FALSE(host.IsPeerInBackGround());
    EXPECT_FALSE(client.IsPeerInBackGround());

    ASSERT_TRUE(client.SendControlMessageToServer({"GameOver", "0", "FriendlyQuit"}));
    // The host learns of the quit only through its own ticks, so its reason is read after it has
    // stopped being paired.
    ASSERT_TRUE(TickUntil(links, [&] { return !host.GamePairingIsPaired(); }));
    std::string text;
    EXPECT_EQ(host.GetReasonForDisconnect(text), Reasons::eOtherSideQuit);
    // Stopped before the list is read, so that nothing more can be recorded while it is checked.
    server.Stop();
    const std::vector<MatchResultStore::Result> recorded = results->List();
    // One quit makes one record for the pair, not one for each player. The host who stayed is the
    // winner and the client who quit is the loser.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].m_Kind, "FriendlyQuit");
    EXPECT_EQ(std::to_string(recorded[0].m_Winner), players[0].m_Id);
    EXPECT_EQ(std::to_string(recorded[0].m_Loser), players[1].m_Id);
}

}  // namespace
}  // namespace zp
