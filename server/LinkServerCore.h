// What the game server and each chain server do with the messages of their connections, apart from
// the network: every message must carry the next send order and a good hash; a connection's first
// message is its one key agreement ("DHKeyExchange" with a public value in range), answered in the
// clear, and from then on only encrypted bodies are taken and everything sent is encrypted; sizes
// are bounded; a connection that has not agreed a key within the time-out is closed. Relayed
// messages go on, in order, to the confirmed partner (PairingService pairs the game server's
// players, ChainPairingService takes them over on a chain server, MatchRelay relays, watches the
// pair and records its result); control messages of the lobby go to the lobby it is given
// (LinkLobby), and are answered as not available without one (the chain servers) or for the
// lobby's later requests. Any refusal closes that connection only, with a disconnect reason. It is fed events and times and leaves what to send and whom to close for its
// owner to carry out (LinkServer, tests, the fuzz target). One thread at a time.
#pragma once

#include "ChainPairingService.h"
#include "LinkLobby.h"
#include "LinkServerSettings.h"
#include "MatchRelay.h"
#include "MatchResultStore.h"
#include "PairingRegistry.h"
#include "PairingService.h"

#include "platform/crypto/DiffieHellman.h"
#include "platform/udp/UdpAesEncryption.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zp {

class LinkServerCore {
public:
    using Bytes = std::vector<std::uint8_t>;
    using ConnectionId = std::uint32_t;

    enum class ERole { eGameServer, eChainServer };
    // Why a connection was closed by the server.
    enum class ERefusal {
        eMalformedFrame,
        eOversizedMessage,
        eUnknownKind,
        eWrongOrder,
        eBadHash,
        eKeyAgreementFirst,
        eBadPublicValue,
        eSecondKeyAgreement,
        eNotEncrypted,
        eRelayRefused,
        eKeyAgreementTimeout,
        eInactive,
        eServerError,
    };
    struct Send {
        ConnectionId m_To = 0;
        Bytes m_Message;
    };
    struct Close {
        ConnectionId m_Connection = 0;
        // The link's disconnect reason (NetworkBase::EDisconnectReasons) the client hears.
        std::uint32_t m_ReasonCode = 0;
        ERefusal m_Refusal = ERefusal::eMalformedFrame;
    };

    static const char* RefusalName(ERefusal refusal);
    // A bad hash is eNetworkHashmismatch, a time-out eTimeout, everything else eNetworkError.
    static std::uint32_t ReasonCodeOf(ERefusal refusal);

    LinkServerCore(LinkServerSettings settings, ERole role, int chainIndex);

    // The lobby that answers lobby requests (not owned; it must outlive the core); none by default.
    void SetLobby(LinkLobby* lobby) { m_Lobby = lobby; }
    // The registry of pairings the game server makes for the chain servers, shared by the cores of
    // one process (not owned; it must outlive the core); set before any traffic. Without one the
    // core keeps its own.
    void SetRegistry(PairingRegistry* registry);
    // Where match results are recorded (not owned); none by default.
    void SetResults(MatchResultStore* results) { m_Matches.SetResults(results); }
    // Seconds since the transport last heard from a connection (negative when unknown), so that a
    // client that only keeps its link alive is not taken for one in the background.
    // One line per pairing that starts to relay (who, never what they send).
    void SetLog(std::function<void(const std::string&)> log) { m_LogLine = std::move(log); }
    void SetSilenceSource(std::function<double(ConnectionId)> source) { m_SilenceSource = std::move(source); }

    // source is the client's address as the network gives it ("" when unknown).
    void OnConnected(ConnectionId connection, double now, const std::string& source = {});
    void OnData(ConnectionId connection, std::span<const std::uint8_t> message, double now);
    // The client left (or the network dropped it), with the reason code it gave: its partner hears
    // "PeerDisconnected".
    void OnDisconnected(ConnectionId connection, std::uint32_t reasonCode = 0);
    // Closes the connections whose key agreement is overdue, gives up overdue pairings and applies
    // the inactivity policy.
    void Tick(double now);

    // Pairs two connections that have agreed a key and are not paired, as a confirmed pairing
    // without identities; false otherwise. For tests and benchmarks of the relay alone.
    bool Pair(ConnectionId first, ConnectionId second);
    // Pairs the unpaired encrypted connections two by two, oldest first; the number of pairs made.
    std::size_t PairAllWaiting();

    std::vector<Send> TakeSends();
    std::vector<Close> TakeCloses();

    std::size_t GetNumConnections() const { return m_Connections.size(); }
    std::size_t GetNumEncrypted() const;
    // The round trip of a connection in milliseconds, for "GetNumConnected"; -1 when unknown.
    void SetRoundTripSource(std::function<double(ConnectionId)> source) {
        m_RoundTripSource = std::move(source);
    }

private:
    struct Connection {
        double m_ConnectedAt = 0.0;
        std::uint32_t m_ExpectedSendOrder = 0;
        std::uint32_t m_NextSequence = 0;
        std::optional<UdpAesEncryption> m_Cipher;
    };

    void Refuse(ConnectionId connection, ERefusal refusal);
    void Remove(ConnectionId connection, bool swapping = false);
    // Sends what the pairing services and the relay have to say, and makes the pairs they
    // confirmed relay.
    void Flush(double now);
    void AgreeKey(ConnectionId connection, Connection& state, const Bytes& publicValue);
    void HandleControl(ConnectionId connection, const std::string& text, double now);
    void Relay(ConnectionId from, std::int32_t sendOrder, std::uint8_t kind, const std::string& hash,
               const std::string& text, const Bytes& payload, std::size_t frameBytes, double now);
    void SendControl(ConnectionId connection, Connection& state, const std::vector<std::string>& fields);
    void SendFrame(ConnectionId connection, const Connection& state, Bytes frame);

    LinkServerSettings m_Settings;
    ERole m_Role;
    int m_ChainIndex;
    std::map<ConnectionId, Connection> m_Connections;
    std::vector<Send> m_Sends;
    std::vector<Close> m_Closes;
    std::function<double(ConnectionId)> m_RoundTripSource;
    LinkLobby* m_Lobby = nullptr;
    std::unique_ptr<PairingRegistry> m_OwnRegistry;
    PairingRegistry* m_Registry = nullptr;
    MatchRelay m_Matches;
    std::unique_ptr<PairingService> m_Pairing;
    std::unique_ptr<ChainPairingService> m_Chain;
    std::function<double(ConnectionId)> m_SilenceSource;
    std::function<void(const std::string&)> m_LogLine;
    // Relayed messages waiting for each receiver since the last TakeSends.
    std::map<ConnectionId, std::size_t> m_QueuedRelays;
    double m_LastNow = 0.0;
    std::uint64_t m_TestPairs = 0;
};

}  // namespace zp
