// The network link to a game or chain server (Engine::ms_NetworkBase, the chain-server links):
// its connected states and disconnect record, the pairing it holds, the framed sends to the server
// and to the paired player, the per-frame reading of what arrives, and the match's sync points.
// The frames go through a NetworkTransport that the link is given; without one (no connection yet)
// every send reports failure. Main thread only.
//
// Once a key has been agreed (NetworkZanth), every frame sent is encrypted and every frame read is
// decrypted with the installed encryptor. Still to come with the pairing work: the lobby's and
// pairing's control-message dispatch, the pairing steps and the browse operations.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/root/EngineServices.h"
#include "online/link/GamePairInfo.h"
#include "online/link/NetworkMessageFrame.h"
#include "online/link/NetworkTransport.h"
#include "platform/udp/UdpAesEncryption.h"

namespace zp {

class NetworkBase {
public:
    // The root object acts on these states as they are.
    using EConnectedStates = EngineServices::ELinkState;
    enum class EDisconnectReasons {
        eNotSet = 0,
        eNetworkError = 1,
        eFailedToGetServerInfo = 2,
        eServerVersionMismatch = 3,
        eNetworkHashmismatch = 4,
        eNormalDisconnect = 5,
        eOtherSideDisconnected = 6,
        eOtherSideQuit = 7,
        eWeQuit = 8,
        eDesync = 9,
        eFailedToConnectToExisting = 10,
        eTimeout = 11,
        eAntiCheat = 12,
        eDisconnectSwappingToChainServer = 13,
        eShutDown = 14,
    };
    enum class EConnectMode { eIPv4 = 0, eIPv4ConvertToFFFFDualMode = 1, eIPv6 = 2 };
    // The server's verdict on repeated inactivity: against this device or the paired player.
    enum class EInactiveTooManyTimesStates { eNone = 0, eTooMany_Us = 1, eTooMany_Them = 2 };

    // The state of one request to the server, polled by its caller (the lobby's requests and the
    // link's own online-status and chain-pairing requests).
    enum class EServerRequestStatus {
        eNotStarted = 0,
        ePending = 1,
        eSuccess = 2,
        eFailure = 3,
        eNotFound = 4,
        eExists = 5,
        eRejected = 6,
        eFull = 7,
    };
    // Receives every control message that a link does not handle itself (the lobby registers it).
    using LobbyMessageSink = std::function<void(const std::string& type, const std::vector<std::string>& fields,
                                                const std::vector<std::uint8_t>& data)>;

    static constexpr const char* d_SyncMessageType = GamePairInfo::d_SyncMessageType;

    // One receiver for all links; an empty sink drops such messages.
    static void SetLobbyMessageSink(LobbyMessageSink sink);

    static const char* GetDisconnectReasonName(EDisconnectReasons reason);

    NetworkBase(const NetworkBase&) = delete;
    NetworkBase& operator=(const NetworkBase&) = delete;
    virtual ~NetworkBase() = default;

    // The connection this link sends and reads through, replacing any other: both order counts and
    // the lost flag start again. Null leaves the link unconnected.
    void AttachTransport(std::shared_ptr<NetworkTransport> transport);

    // Stores the reason and its text, clears the peer's background flag and ends the pairing;
    // with a connection, closes it with the bye text "<reason name> - <text>". Both order counts
    // go back to 0.
    virtual void Disconnect(EDisconnectReasons eDisconnectReason, const std::string& reasonMsg);
    // Disconnect with eShutDown and "ShutDown".
    virtual void Shutdown();
    // A connection exists whose socket is no longer usable.
    virtual bool IsConnectionInvalid() const;
    // Reads every frame and notice the connection has queued (once per frame).
    virtual void Tick();
    // No connection: eNotConnected; connecting: ePartiallyConnected; connected without an agreed
    // key: ePartiallyConnected_EstablishingEncrytedLink.
    virtual EConnectedStates IsConnectedToServer() const;
    // The server has gone quiet and not been heard again.
    virtual bool GetConnectionLostFlag() const { return m_NetworkConnectionLostFlag; }
    // The connection's average round trip in milliseconds; -1 without a connection.
    virtual float GetAverageRoundTripTimeInMS() const;

    // Sends. Each answers false, sending and counting nothing, when the link is not connected or
    // the message cannot be framed (see NetworkMessageFrame); the paired-player sends also when no
    // pairing is confirmed.
    // A control message for the server: the fields as text.
    virtual bool SendControlMessageToServer(const std::vector<std::string>& asMessage);
    // A control message for the server: a command and raw bytes.
    virtual bool SendControlMessageToServer(const std::string& controlCommand,
                                            const std::vector<std::uint8_t>& dataMessage);
    // A message relayed to the paired player: the fields as text.
    virtual bool SendToPairedPlayerWithErrorReturn(const std::vector<std::string>& asMessage);
    // The same as typed fields, one format letter per field ('6' six-bit text, 'b' flag, 'f' float,
    // 'i' integer, 't' text).
    virtual bool SendToPairedPlayerFormattedWithErrorReturn(const std::vector<std::string>& asMessage,
                                                            const std::string& formatString);

    // Sync points. SendSync sends "SYNC" followed by the given fields.
    bool SendSync(const std::vector<std::string>& extraParametersToSend);
    // True when the oldest queued message is a "SYNC": it is taken, and extraParameters gets the
    // fields after "SYNC" (nothing when there are none). Any other message stays queued for the
    // match's message reader, so nothing that arrives ahead of the peer's sync point is lost.
    bool WaitForSync(std::optional<std::vector<std::string>>& extraParameters);
    // The oldest queued peer message split into its fields, unless it is a "SYNC" (which waits for
    // the sync point). False when not paired or nothing can be taken.
    bool GetMessageFromPairedPlayerWithErrorReturn(std::vector<std::string>& messageAsFields);

    // The last disconnect reason and its text.
    EDisconnectReasons GetReasonForDisconnect(std::string& reason) const {
        reason = m_DisconnectReasonStr;
        return m_EDisconnectReason;
    }
    bool IsPeerInBackGround() const { return m_PeerGoingIntoBackgroundFlag; }
    EInactiveTooManyTimesStates GetPeerInactiveTooManyTimesState() const {
        return m_PeerInactiveTooManyTimesState;
    }

    // The online status of this player ("OnlineStatusSet"): a non-empty display name travels
    // enciphered with the display-name key. The status becomes ePending; the reply gives eSuccess
    // and, when it carries one, the display name the server holds (enciphered).
    void OnlineStatusSet(const std::string& uniqueID, const std::string& displayName, int rank,
                         const std::string& compName);
    EServerRequestStatus OnlineStatusSetGetStatus() const { return m_OnlineStatusSetStatus; }
    const std::optional<std::string>& OnlineStatusSetGetDisplayNameEncryptedReturned() const {
        return m_OnlineStatusSetDisplayNameReturned;
    }

    // Pairing.
    bool GamePairingIsPaired() const { return m_GamePairInfo.IsPaired(); }
    bool AreWeTheHost() const { return m_GamePairInfo.IsHostConfirmed(); }
    bool AreWeTheClient() const { return m_GamePairInfo.IsClientConfirmed(); }
    // The server paired this device, as host, with a computer opponent shown as an online player.
    bool GamePairingToVirtualNetworkClient() const { return m_GamePairInfo.isPlayingVirtualNetworkClient(); }
    void ForcePairingToHostConfirmed() { m_GamePairInfo.SetPairedAsHostConfirmed(); }
    void ForcePairingToClientConfirmed() { m_GamePairInfo.SetPairedAsClientConfirmed(); }
    GamePairInfo& GetGamePairInfo() { return m_GamePairInfo; }
    const GamePairInfo& GetGamePairInfo() const { return m_GamePairInfo; }

    // Messages sent and accepted since the connection was made.
    std::int32_t GetMessageSendOrderCount() const { return m_MessageSendOrderCount; }
    std::int32_t GetMessageReceiveOrderCount() const { return m_MessageReceiveOrderCount; }

protected:
    NetworkBase() = default;

    // A control message in order from the server, split into its type and fields (a command
    // message has one empty field and its bytes). The pairing and lobby replies are handled here;
    // until they are built, the message is only counted.
    virtual void HandleControlMessage(const std::string& type, const std::vector<std::string>& fields,
                                      const std::vector<std::uint8_t>& data);

    bool HasTransport() const { return m_Transport != nullptr; }
    bool IsTransportConnected() const { return m_Transport && m_Transport->IsConnected(); }
    // From the next frame on, sends are encrypted and reads decrypted with it.
    void InstallEncryptor(UdpAesEncryption encryptor) { m_Encryptor = std::move(encryptor); }
    bool HasEncryptor() const { return m_Encryptor.has_value(); }

    EDisconnectReasons m_EDisconnectReason = EDisconnectReasons::eNotSet;
    std::string m_DisconnectReasonStr;
    GamePairInfo m_GamePairInfo;
    bool m_PeerGoingIntoBackgroundFlag = false;
    EInactiveTooManyTimesStates m_PeerInactiveTooManyTimesState = EInactiveTooManyTimesStates::eNone;
    EServerRequestStatus m_OnlineStatusSetStatus = EServerRequestStatus::eNotStarted;
    std::optional<std::string> m_OnlineStatusSetDisplayNameReturned;

    // Hands a control message to the registered lobby sink.
    static void PassToLobby(const std::string& type, const std::vector<std::string>& fields,
                            const std::vector<std::uint8_t>& data);

private:
    bool Send(NetworkMessageFrame::ERoute route, const std::optional<NetworkMessageFrame::Payload>& payload);
    bool CanSendToPairedPlayer() const;
    // One frame from the server; an error that must end the link after this tick sets errorText.
    void HandleIncomingFrame(const std::vector<std::uint8_t>& frame, std::string& errorText);

    std::shared_ptr<NetworkTransport> m_Transport;
    std::int32_t m_MessageSendOrderCount = 0;
    std::int32_t m_MessageReceiveOrderCount = 0;
    bool m_NetworkConnectionLostFlag = false;
    std::optional<UdpAesEncryption> m_Encryptor;
};

}  // namespace zp
