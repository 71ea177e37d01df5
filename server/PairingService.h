// The game server's pairing: one queue of waiting hosts per pairing name; the first comer hosts
// ("WaitingAsHost"), the next one of another identity becomes its client ("PairedAsClient" to it,
// "PairedAsHost" with the client's seed to the host); both acknowledge, echoing the pairing, and
// only then is the pair confirmed and told how it plays (over the game server or the chain server
// the host chose). Friendly names (`pool_friendly_<game type>`) pair any two; a buddy client
// (`pool_buddy_<id>`) pairs only with the host waiting under a long buddy name whose id is that id,
// and a host's buddy id must be its own. The pairing uses the identity the lobby bound to the
// connection (its stored name and rank), never what the request claims; unbound connections are
// refused. Competition names are answered as not available yet. Also answers "GetBuddyHostForID".
// Pairings that will move to a chain server go into the shared registry. The core that owns it
// sends the notices and makes the confirmed pairs relay. One thread at a time.
#pragma once

#include "LinkLobby.h"
#include "LinkServerSettings.h"
#include "MatchRelay.h"
#include "PairingRegistry.h"
#include "TokenBucket.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class PairingService {
public:
    using ConnectionId = std::uint32_t;
    using AccountId = std::int64_t;
    using Fields = std::vector<std::string>;
    using Notice = MatchRelay::Notice;
    using Identity = LinkLobby::Identity;

    // A pair both of whose members acknowledged: from now on it relays.
    struct Confirmed {
        std::string m_Key;
        ConnectionId m_Host = 0;
        AccountId m_HostId = 0;
        ConnectionId m_Client = 0;
        AccountId m_ClientId = 0;
    };
    // Why a connection's request is refused.
    struct Caller {
        // The identity the lobby bound to the connection; nothing when unbound.
        std::optional<Identity> m_Identity;
        // Whether there is a lobby at all (without one nothing can be paired).
        bool m_HasLobby = false;
        // Already a member of a confirmed pairing.
        bool m_InMatch = false;
    };

    PairingService(LinkServerSettings settings, PairingRegistry& registry);

    static bool Handles(const std::string& type);
    void Handle(ConnectionId connection, const Fields& fields, const Caller& caller, double now);
    // The connection ended: it leaves its queue, and a pair not yet confirmed is given up.
    void OnLeft(ConnectionId connection);
    // Gives up the pairs whose acknowledgements are overdue.
    void Tick(double now);

    std::vector<Notice> TakeNotices();
    std::vector<Confirmed> TakeConfirmed();

private:
    enum class EStage { eHostWaiting, eHostPending, eClientPending };
    struct Request {
        EStage m_Stage = EStage::eHostWaiting;
        Identity m_Who;
        std::string m_Name;
        bool m_Flag = false;
        std::string m_Text;
        std::string m_SeedW;
        std::string m_SeedZ;
        std::string m_ChainAddress;
        int m_ChainPort = 0;
        // For a buddy host, the id its name gives.
        std::optional<std::string> m_BuddyId;
        std::size_t m_Pair = 0;
    };
    struct Pair {
        ConnectionId m_Host = 0;
        ConnectionId m_Client = 0;
        bool m_HostAcked = false;
        bool m_ClientAcked = false;
        bool m_ClientFoundChainServer = false;
        std::string m_ChainAddress;
        int m_ChainPort = 0;
        double m_At = 0.0;
    };

    void WaitForPairing(ConnectionId connection, const Fields& fields, const Caller& caller, double now);
    void MakePair(ConnectionId host, ConnectionId client, double now);
    void Acknowledge(ConnectionId connection, const Fields& fields, bool fromHost, double now);
    void Confirm(std::size_t pairIndex, double now);
    // Gives up a pair not yet confirmed; the member still here hears it failed.
    void GiveUp(std::size_t pairIndex, ConnectionId gone, const char* reason);
    void LeaveQueue(ConnectionId connection);
    // The host off the queue of that pairing name (and the name off the queues once none waits).
    void RemoveFromQueue(const std::string& name, ConnectionId host);
    void BuddyHost(ConnectionId connection, const Fields& fields);
    void Send(ConnectionId to, Fields fields) { m_Notices.push_back({to, std::move(fields)}); }
    void Fail(ConnectionId to, const std::string& reason) {
        Send(to, {"WaitForGamePairing", "Failure", reason});
    }

    LinkServerSettings m_Settings;
    PairingRegistry& m_Registry;
    std::map<ConnectionId, Request> m_Requests;
    std::map<std::size_t, Pair> m_Pairs;
    std::size_t m_NextPair = 1;
    // Waiting hosts per pairing name, oldest first.
    std::map<std::string, std::vector<ConnectionId>> m_Queues;
    // "GetBuddyHostForID" tokens per connection.
    std::map<ConnectionId, TokenBucket> m_LookUpTokens;
    std::vector<Notice> m_Notices;
    std::vector<Confirmed> m_Confirmed;
};

}  // namespace zp
