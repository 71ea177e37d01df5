// What the game server hands its lobby: every control message of a lobby type, with the connection
// it came on, and the comings and goings of connections (with their source address). The lobby
// answers with the control messages to send back on that connection, in order. Implemented by
// LobbyService; LinkServerCore holds a pointer to one and never owns it. One thread at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class LinkLobby {
public:
    using ConnectionId = std::uint32_t;
    // Each reply is a control message: its type, then its fields.
    using Replies = std::vector<std::vector<std::string>>;
    // Who a connection is, as the lobby holds it: the bound id with its stored name (in the clear
    // and enciphered with the display-name key) and rank.
    struct Identity {
        std::int64_t m_Id = 0;
        std::string m_Name;
        std::string m_NameEnciphered;
        int m_Rank = 0;
    };

    virtual ~LinkLobby() = default;

    // Whether a control message of this type is the lobby's to answer.
    virtual bool Handles(const std::string& type) const = 0;
    virtual void OnConnected(ConnectionId connection, const std::string& source, double now) = 0;
    // The connection ended, for whatever reason: everything the lobby held for it goes.
    virtual void OnDisconnected(ConnectionId connection) = 0;
    // fields[0] is the type; Handles(fields[0]) is true.
    virtual Replies Handle(ConnectionId connection, const std::vector<std::string>& fields, double now) = 0;
    // The identity the connection is bound to; nothing while it is bound to none.
    virtual std::optional<Identity> GetIdentity(ConnectionId connection) const = 0;
};

}  // namespace zp
