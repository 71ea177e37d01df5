// A chain server's side of a pairing the game server made: "OnlineStatusSet" and the two halves of
// "SetChainServerPairing" (each player's own values, the other's, whether it is the host, the
// pairing name). A chain-server connection has no lobby login; a half is taken only when it names a
// pairing in the shared registry made within its window for this chain server, with the same ids,
// names, ranks, flags, texts and the role it claims, and that role is not taken; both halves then
// hear "Success" together and the pair relays. A half whose partner does not come within the window
// hears "Failure". The core that owns it sends the notices. One thread at a time.
#pragma once

#include "MatchRelay.h"
#include "PairingRegistry.h"
#include "PairingService.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zp {

class ChainPairingService {
public:
    using ConnectionId = std::uint32_t;
    using AccountId = std::int64_t;
    using Fields = std::vector<std::string>;
    using Notice = MatchRelay::Notice;
    using Confirmed = PairingService::Confirmed;

    // The address and port this chain server is reached at, as the pairings name them.
    ChainPairingService(std::string address, int port, PairingRegistry& registry);

    static bool Handles(const std::string& type);
    void Handle(ConnectionId connection, const Fields& fields, bool inMatch, double now);
    void OnLeft(ConnectionId connection) { m_Halves.erase(connection); }
    // Refuses the halves whose partner did not come in time.
    void Tick(double now);

    std::vector<Notice> TakeNotices();
    std::vector<Confirmed> TakeConfirmed();

private:
    struct Half {
        std::string m_Key;
        bool m_Host = false;
        AccountId m_Id = 0;
        double m_MadeAt = 0.0;
    };

    void SetPairing(ConnectionId connection, const Fields& fields, bool inMatch, double now);
    void Send(ConnectionId to, Fields fields) { m_Notices.push_back({to, std::move(fields)}); }

    std::string m_Address;
    int m_Port;
    PairingRegistry& m_Registry;
    std::map<ConnectionId, Half> m_Halves;
    std::vector<Notice> m_Notices;
    std::vector<Confirmed> m_Confirmed;
};

}  // namespace zp
