// What the game and chain servers run with: where they listen (the same addresses and ports the
// server-information page gives the game), the limits on what a connection may send and how long
// it may stay without agreeing a key, the relay's limits, the
// inactivity policy of paired players. Read from the settings file (the "webServer" group's
// addresses and ports, the "linkServer" group's limits) by zanthpool-server, or filled in by tests.
// A plain value owned by the servers that use it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class LinkServerSettings {
public:
    std::string m_GameServerAddress = "127.0.0.1";
    int m_GameServerPort = 14242;
    std::vector<std::string> m_ChainServerAddresses = {"127.0.0.2", "127.0.0.3"};
    int m_ChainServerPort = 14243;

    // A connection that has not agreed a key by then is closed.
    double m_UnauthenticatedTimeoutSeconds = 30.0;
    // Every message to the server, before decryption.
    std::size_t m_MaxMessageBytes = 16 * 1024;
    // A relayed message's plain frame.
    std::size_t m_MaxRelayBytes = 4 * 1024;
    std::size_t m_MaxConnections = 1024;
    // Relayed messages a second per sender, the burst allowed above that rate, the fields of one,
    // and the relayed messages that may wait for one receiver.
    double m_RelayPerSecond = 30.0;
    double m_RelayBurst = 60.0;
    std::size_t m_MaxRelayFields = 255;
    std::size_t m_MaxQueuedRelays = 128;

    // A paired member heard from neither by a frame nor by the transport for longer than this is
    // in the background; past the allowance it is dropped; the stretch that reaches the limit
    // forfeits the match ("InactiveTooManyTimes").
    double m_BackgroundAfterSeconds = 2.0;
    double m_InactivityAllowanceSeconds = 40.0;
    int m_InactiveStretchesAllowed = 3;
    // A pair whose two acknowledgements have not come by then is given up.
    double m_PairingAckTimeoutSeconds = 10.0;

    // The settings file's values; nothing (and the reason in problem) when it cannot be read or a
    // value has the wrong type or lies out of range. Absent values keep their defaults.
    static std::optional<LinkServerSettings> Parse(const std::string& jsonText, std::string& problem);
};

}  // namespace zp
