// The game server's pairing driven as the network would drive it: the lobby fixture's core with a
// pairing registry and a results store in memory, players that made their identity, and helpers
// that read what the server sent each of them. Times are the test's.
#pragma once

#include "MatchResultStore.h"
#include "PairingRegistry.h"
#include "online/lobby/server_lobby_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace zp::test {

class ServerPairingTest : public ServerLobbyTest {
protected:
    struct Player {
        Client m_Client;
        Identity m_Identity;
        std::string Id() const { return m_Identity.m_Id; }
        std::string Name() const { return "Player " + m_Identity.m_Id; }
    };

    ServerPairingTest() {
        std::string problem;
        m_Results = MatchResultStore::Open(":memory:", problem);
        EXPECT_TRUE(m_Results) << problem;
        m_Core.SetRegistry(&m_Registry);
        m_Core.SetResults(m_Results.get());
    }

    Player NewPlayer() {
        Player player{Connect(), {}};
        player.m_Identity = NewIdentity(player.m_Client);
        return player;
    }

    // Everything the server sent the connection since the last look, as type + fields.
    Replies Heard(Client& client) {
        Replies replies;
        for (const LinkTestClient::Bytes& message : SentTo(client.m_Connection)) {
            const std::optional<NetworkMessageFrame::Incoming> reply = client.m_Link.Read(message);
            EXPECT_TRUE(reply);
            if (reply) {
                replies.push_back(NetworkMessageFrame::SplitFields(reply->m_Text));
            }
        }
        return replies;
    }
    Replies Send(Client& client, const Fields& fields) { return Ask(client, fields); }
    void Tick(double now) {
        m_Now = now;
        m_Core.Tick(now);
    }

    static Fields PairingRequest(const std::string& name, const std::string& chain = "None",
                                 const std::string& port = "0") {
        return {"WaitForGamePairing", "pool", name, "True", "Left", "11", "22", chain, port, "False", "5"};
    }

    // Both players ask for the name; the first hosts. Returns what the second heard.
    void Meet(Player& host, Player& client, const std::string& name, const std::string& chain = "None",
              const std::string& port = "0") {
        EXPECT_EQ(Send(host.m_Client, PairingRequest(name, chain, port)),
                  (Replies{{"WaitForGamePairing", "WaitingAsHost", host.Id(), EncName(host.Name()), name}}));
        Send(client.m_Client, PairingRequest(name, chain, port));
        Heard(host.m_Client);
    }
    // A control message whose answers are left for Heard.
    void Post(Client& client, const Fields& fields) {
        m_Core.OnData(client.m_Connection, client.m_Link.Control(fields), m_Now);
    }
    // The two acknowledgements as the game sends them; what they bring is left for Heard.
    void Acknowledge(Player& host, Player& client, const std::string& hostName, bool clientUsesGameServer = true) {
        Post(host.m_Client, {"WaitForGamePairingHostAck", client.Id(), EncName(client.Name()), hostName});
        Post(client.m_Client, {"WaitForGamePairingClientAck", host.Id(), EncName(host.Name()), hostName,
                               clientUsesGameServer ? "True" : "False"});
    }
    // A confirmed friendly pairing, everything heard so far read away.
    void PairFriendly(Player& host, Player& client, const std::string& name = "pool_friendly_e9Ball") {
        Meet(host, client, name);
        Acknowledge(host, client, name);
        Heard(host.m_Client);
        Heard(client.m_Client);
    }
    std::vector<std::string> Results() {
        std::vector<std::string> lines;
        for (const MatchResultStore::Result& result : m_Results->List()) {
            lines.push_back(result.m_Kind + " " + std::to_string(result.m_Winner) + " " +
                            std::to_string(result.m_Loser));
        }
        return lines;
    }

    PairingRegistry m_Registry;
    std::unique_ptr<MatchResultStore> m_Results;
};

}  // namespace zp::test
