// What the game and chain servers run with: where they listen (the same addresses and ports the
// server-information page gives the game), the limits on what a connection may send and how long
// it may stay without agreeing a key. Read from the settings file (the "webServer" group's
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

    // The settings file's values; nothing (and the reason in problem) when it cannot be read or a
    // value has the wrong type or lies out of range. Absent values keep their defaults.
    static std::optional<LinkServerSettings> Parse(const std::string& jsonText, std::string& problem);
};

}  // namespace zp
