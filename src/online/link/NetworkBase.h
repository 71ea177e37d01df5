// The network link to a game or chain server (Engine::ms_NetworkBase, the chain-server links):
// its connected states and disconnect record, the pairing it holds, the framed sends to the server
// and to the paired player, the per-frame reading of what arrives, and the match's sync points.
// The frames go through a NetworkTransport that the link is given; without one (no connection yet)
// every send reports failure. Main thread only.
//
// Once a key has been agreed (NetworkZanth), every frame sent is encrypted and every frame read is
// decrypted with the installed encryptor. The link answers the server's pairing replies and its
// reports on the paired player itself; every other control message goes to the lobby's sink.
// A message whose fields cannot be read (missing, not a number, an undecipherable name) is dropped
// with a log line. Still to come: the browse operations.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/root/EngineServices.h"
#include "app/utils/RandomSimple.h"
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
    // Whether the paired devices play over the game server or the chain server the client chose.
    enum class EGamePairingUseGameServerResults { eUnSet = 0, eUseChosenChainServer = 1, eUseGameServerToChain = 2 };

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
    // The reason whose enum name this is; nothing for any other text.
    static std::optional<EDisconnectReasons> GetDisconnectReasonFromName(std::string_view name);

    // The pairing errors the link raises on the server's replies.
    static constexpr const char* d_PairingErrorUnknown = "Unknown Error";
    static constexpr const char* d_PairingErrorValidation = "Validation Error";
    static constexpr const char* d_PairingErrorHostingFailed = "Game Hosting Failed";
    static constexpr const char* d_PairingErrorIDMismatch = "ID Mismatch";
    static constexpr const char* d_PairingErrorTooManyGames = "Too many games already in progress";
    static constexpr const char* d_PairingErrorFailedToHost = "Failed To Host Game";
    static constexpr const char* d_PairingErrorValidationFailed = "Validation Failed";
    static constexpr const char* d_PairingErrorClientFailedToRespond = "Client failed to respond";
    static constexpr const char* d_PairingErrorHostFailedToRespond = "Host failed to respond";
    // Servers of this version and later report inactivity counts and send the remaining time of a
    // peer in the background themselves; older ones leave the 40 s count to the client.
    static constexpr int d_ServerVersionWithInactivityReports = 18;
    static constexpr int d_PeerInBackgroundTimeoutSeconds = 40;

    // Whether incoming control messages and outgoing text messages are recorded as crash-log
    // significant events (when a crash logger exists). Off unless the global switch is on; tests
    // and debug sessions turn it on.
    static void SetMessageTrackingActive(bool active) { ms_MessageTrackingActive = active; }
    static bool GetMessageTrackingActive() { return ms_MessageTrackingActive; }
    // The fields of a message as tracking may keep them: every field of a message that carries a
    // password hash, PIN, salt or enciphered name of this player is masked.
    static std::vector<std::string> FieldsForTracking(const std::string& type, std::span<const std::string> fields);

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
    // Stores the reason and its text, tells the server the pairing is over ("ConnectEnd" with the
    // reason's name) and ends the pairing; the link stays connected.
    virtual void DisconnectFromPeer(EDisconnectReasons eDisconnectReason, const std::string& reasonMsg);

    // The paired player's state, as the server reports it.
    bool IsPeerInBackGround() const { return m_PeerGoingIntoBackgroundFlag; }
    // Real time since start-up when the peer went into the background.
    float GetPeerInactiveStartTime() const { return m_PeerInactiveStartTime; }
    // How long the peer's last time in the background lasted.
    float GetPeerInactiveTimeInSeconds() const { return m_PeerInactiveTimeInSeconds; }
    bool GetPeerInactiveTimeRemainingInSecondsPendingFlag() const { return m_PeerInactiveTimeRemainingPendingFlag; }
    // The seconds the peer has left to come back (-1 when unknown); clears the pending flag.
    float GetPeerInactiveTimeRemainingInSeconds() {
        m_PeerInactiveTimeRemainingPendingFlag = false;
        return m_PeerInactiveTimeRemainingInSeconds;
    }
    EInactiveTooManyTimesStates GetPeerInactiveTooManyTimesState() const {
        return m_PeerInactiveTooManyTimesState;
    }
    bool GetPeerInactiveCntPendingFlag() const { return m_PeerInactiveCntPendingFlag; }
    // "Us" when this player went inactive, else the server's text for the peer.
    const std::string& GetPeerInactiveWhoWentInactiveStr() const { return m_PeerInactiveWhoWentInactiveStr; }
    // The inactive spells left before the server ends the match; clears the count's pending flag.
    int GetPeerInactiveRemainingCount() {
        m_PeerInactiveCntPendingFlag = false;
        return m_PeerInactiveRemainingCount;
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

    // The pairing of this device and another by the server ("SetChainServerPairing") on a chain
    // server; the status becomes ePending, the reply gives eSuccess or eFailure.
    void ChainServerPairing_Set(const std::string& uniqueIDHost, const std::string& displayNameHost, int rankHost,
                                bool gameSpecificBoolHost, const std::string& gameSpecificStringHost,
                                const std::string& uniqueIDClient, const std::string& displayNameClient,
                                int rankClient, bool gameSpecificBoolClient,
                                const std::string& gameSpecificStringClient, bool hostFlag,
                                const std::string& compName);
    EServerRequestStatus ChainServerPairing_GetStatus() const { return m_ChainServerPairingStatus; }

    // Pairing. GamePairingStart resets the pairing and the paired player's state and asks the
    // server for an opponent ("WaitForGamePairing"; the unique id and name stay on this device,
    // for checking the server's replies).
    void GamePairingStart(const std::string& uniqueID, const std::string& displayName, int rank,
                          const std::string& productName, const std::string& compName, bool gameSpecificBool,
                          const std::string& gameSpecficString, RandomSimple::RandomSimpleSeed randomSeed,
                          const std::string& chainServerIP, int chainServerPort, bool cpuOpponentsAllowed);
    void GamePairingAbortRequest();
    void GamePairingEnd();
    // The server's answer to the abort request; each flag is cleared by its read.
    bool GamePairingAbortSuccess();
    bool GamePairingAbortFailed();
    bool GamePairingFailedCheck() const { return m_GamePairingErrorFlag; }
    const std::string& GamePairingGetErrorStr() const { return m_GamePairingErrorStr; }
    EGamePairingUseGameServerResults GamePairingUseGameServerToChain() const { return m_eGamePairingUseGameServer; }
    bool WaitingForHostToArrive() const {
        return m_GamePairInfo.GetGamePairStatus() == GamePairInfo::EGamePairStatus::eHumanClientWaitingForHostToArrive;
    }
    bool GamePairingIsPaired() const { return m_GamePairInfo.IsPaired(); }
    bool AreWeTheHost() const { return m_GamePairInfo.IsHostConfirmed(); }
    bool AreWeTheClient() const { return m_GamePairInfo.IsClientConfirmed(); }
    // The server paired this device, as host, with a computer opponent shown as an online player.
    bool GamePairingToVirtualNetworkClient() const { return m_GamePairInfo.isPlayingVirtualNetworkClient(); }
    // On a chain-server link once the chain server holds the pairing.
    void ForcePairingToHostConfirmed() { m_GamePairInfo.SetPairedAsHostConfirmed(true); }
    void ForcePairingToClientConfirmed() { m_GamePairInfo.SetPairedAsClientConfirmed(true); }
    RandomSimple::RandomSimpleSeed GetRandomSeedOfClientOnPairing() const {
        return m_GamePairInfo.GetRandomSeedOnClientOnInitialPairing();
    }
    // The opponent while paired; when not paired: "", "", 1, false, "Left" and nothing.
    std::string GetUniqueIDOfPairedPlayer() const;
    std::string GetDisplayNameOfPairedPlayer() const;
    int GetRankOfPairedPlayer() const;
    bool GetGameSpecificBoolPairedPlayer() const;
    std::string GetGameSpecificStringPairedPlayer() const;
    std::optional<std::string> GetPairedCompetitionName() const;
    // The queue's next text under its sync rule (see GamePairInfo).
    bool GetReceivedDataInternalWithErrorReturn(bool canTakeSyncFlag, std::optional<std::string>& message) {
        return m_GamePairInfo.GetNextMessageFromQueueWithErrorReturn(canTakeSyncFlag, message);
    }
    GamePairInfo& GetGamePairInfo() { return m_GamePairInfo; }
    const GamePairInfo& GetGamePairInfo() const { return m_GamePairInfo; }

    // Messages sent and accepted since the connection was made.
    std::int32_t GetMessageSendOrderCount() const { return m_MessageSendOrderCount; }
    std::int32_t GetMessageReceiveOrderCount() const { return m_MessageReceiveOrderCount; }

protected:
    NetworkBase() = default;

    // A control message in order from the server, split into its type and fields (a command
    // message has one empty field and its bytes): the pairing replies and the paired player's
    // state are handled here, everything else goes to the lobby's sink.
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
    EServerRequestStatus m_ChainServerPairingStatus = EServerRequestStatus::eNotStarted;
    bool m_GamePairingErrorFlag = false;
    std::string m_GamePairingErrorStr = d_PairingErrorUnknown;
    bool m_GamePairingAbortSuccessFlag = false;
    bool m_GamePairingAbortFailedFlag = false;
    EGamePairingUseGameServerResults m_eGamePairingUseGameServer = EGamePairingUseGameServerResults::eUnSet;
    float m_PeerInactiveStartTime = 0.0f;
    float m_PeerInactiveTimeInSeconds = 0.0f;
    float m_PeerInactiveTimeRemainingInSeconds = -1.0f;
    bool m_PeerInactiveTimeRemainingPendingFlag = false;
    std::string m_PeerInactiveWhoWentInactiveStr;
    int m_PeerInactiveRemainingCount = 0;
    bool m_PeerInactiveCntPendingFlag = false;

    // Hands a control message to the registered lobby sink.
    static void PassToLobby(const std::string& type, const std::vector<std::string>& fields,
                            const std::vector<std::uint8_t>& data);

private:
    class ControlFields;
    using ControlHandler = bool (NetworkBase::*)(const ControlFields& fields);
    struct ControlHandlerEntry {
        const char* m_Type;
        ControlHandler m_Handler;
    };
    static const ControlHandlerEntry ms_ControlHandlers[];
    static bool ms_MessageTrackingActive;

    // Each handler answers false when the message cannot be read; it is then dropped, and a
    // handler changes nothing before it has read every field it needs.
    bool HandleWaitForGamePairing(const ControlFields& fields);
    bool HandleWaitingAsHost(const ControlFields& fields);
    bool HandlePairedAsClient(const ControlFields& fields);
    bool HandlePairedAsHost(const ControlFields& fields);
    bool HandlePairedAsHostAgainstCPU(const ControlFields& fields);
    bool HandleHostAckAck(const ControlFields& fields);
    bool HandleClientAckAck(const ControlFields& fields);
    bool HandleHostUseGameServer(const ControlFields& fields);
    bool HandleAbortRequestAck(const ControlFields& fields);
    bool HandleOnlineStatusSet(const ControlFields& fields);
    bool HandleSetChainServerPairing(const ControlFields& fields);
    bool HandlePeerQuit(const ControlFields& fields);
    bool HandlePeerDisconnected(const ControlFields& fields);
    bool HandlePeerWentIntoBackground(const ControlFields& fields);
    bool HandlePeerInBackgroundUpdate(const ControlFields& fields);
    bool HandleInactiveCnt(const ControlFields& fields);
    bool HandleInactiveTooManyTimes(const ControlFields& fields);

    // The echoed id, name and competition are this pairing's.
    bool MatchesThisPairing(const std::string& uniqueIDUs, const std::string& displayNameUs,
                            const std::string& competitionName) const;
    void SetPairingError(const std::string& errorText);
    static void TrackMessage(const char* kind, const std::string& informationText, const std::string& type,
                             std::span<const std::string> fields);
    static void TrackOutgoingText(NetworkMessageFrame::ERoute route, const std::vector<std::string>& asMessage);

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
