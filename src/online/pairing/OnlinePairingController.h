// Finds the opponent for one online match. Started with the name to pair under, it has the lobby
// check the display name; when the lobby is busy and chain servers are listed it connects to each,
// asks their load and picks the least loaded; then it asks the game server for a pairing and, once
// paired, moves the pair to the chosen chain server with a host/client handshake. It also draws the
// seed both devices start the match from. Owned by the front-end controller and ticked each frame
// by the screens that wait for a pairing, which act on each tick's result. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/utils/RandomSimple.h"

namespace zp {

class NetworkBase;

class OnlinePairingController {
public:
    enum class EPairingStates {
        WaitingForChainServerConnect = 0,
        WaitingForChainServerInfo = 1,
        WaitingForChainServerPairing = 2,
        WaitingForDisplayNameValidation = 3,
        WaitingForSomeoneToPlay = 4,
        WaitingForClientChainServerInfo = 5,
        AnnouncingOpponentsName = 6,
    };
    enum class EPairingResults {
        eInProgress = 0,
        eUniqueIDInvalid = 1,
        ePasswordMismatch = 2,
        eDisplayNameMismatch = 3,
        eDisplayNameOK = 4,
        eDisplayNameBlocked = 5,
        eDisplayNameRejected = 6,
        ePairingSucceeded = 7,
        ePairingChainServersWaitingForConnect = 8,
        ePairingChainServersWaitingForInfo = 9,
        ePairingFailed = 10,
        ePairingFailedWithErrorMsg = 11,
        ePairingClientWaitingForHostToArrive = 12,
        eAborted = 13,
        eAbortFailed = 14,
    };

    static constexpr float d_ChainServer_TimeoutTimeInSeconds = 20.0f;
    static constexpr float d_UseGameServerInfoTimeoutInSeconds = 6.0f;
    // At this many players connected to the lobby server the pairing goes over a chain server.
    static constexpr int d_PlayersConnectedForChainServers = 100;

    OnlinePairingController() = default;

    void StartPairing(const std::string& competitionName);
    // Starts the game pairing again (a buddy client whose host has not arrived yet).
    void RestartPairing();
    void RequestAbort();
    bool IsAbortRequestInProgress() const { return m_AbortRequestInProgressFlag; }
    EPairingResults Tick();

    RandomSimple::RandomSimpleSeed GetRandomSeedSyncedToBothPeers() const { return m_RandomSeedSyncedToBothPeers; }
    bool GetWeAreTheHost() const { return m_WeAreTheHost; }
    EPairingStates GetState() const { return m_ePairingState; }
    void SetState(EPairingStates state) { m_ePairingState = state; }
    const std::string& GetCompetitionName() const { return m_CompetitionName; }

    static const char* GetResultName(EPairingResults result);

    // How chain-server links are made (when the root object's list is empty) and told to connect.
    // By default a NetworkZanth with key agreement and AES, connected in the dual mode; tests put
    // links of their own in place. An empty function keeps the default.
    using ChainServerLinkMaker = std::function<std::shared_ptr<NetworkBase>()>;
    using ChainServerConnector = std::function<void(NetworkBase& link, const std::string& ip, int port)>;
    void SetChainServerLinks(ChainServerLinkMaker maker, ChainServerConnector connector);

private:
    EPairingResults TickDisplayNameValidation();
    EPairingResults TickChainServerConnect();
    EPairingResults TickChainServerInfo();
    EPairingResults TickWaitingForSomeoneToPlay();
    EPairingResults TickClientChainServerInfo();
    EPairingResults TickChainServerPairing();
    // False when the server information lists no chain server (nothing started).
    bool ChainServer_InitiateConnect();
    void StartGamePairing();
    // Announces the online status and the chain-server pairing on the active chain server's link.
    void SetChainServerPairing(bool weAreTheHost);
    float Now() const;
    // Whether an entry of the root object's list is fully connected.
    static bool IsChainServerFullyConnected(std::size_t index);
    // The index of the lowest score among the fully connected chain servers that answered the load
    // query (the earlier one on equal scores), -1 when none answered; records each answer's player
    // count in its entry and counts the connected and the answered ones.
    int ChooseChainServer(int& numConnected, int& numAnswered) const;
    void EnterState(EPairingStates state);

    EPairingStates m_ePairingState = EPairingStates::WaitingForChainServerConnect;
    std::string m_CompetitionName;
    RandomSimple::RandomSimpleSeed m_RandomSeedSyncedToBothPeers;
    bool m_WeAreTheHost = false;
    bool m_AbortRequestInProgressFlag = false;
    float m_ChainServersTimeoutTime = 0.0f;
    float m_UseGameServerInfoTimeoutTime = 0.0f;
    // How many entries of the root object's chain-server list take part in this pairing: bounded
    // by that list, by the server information's addresses and by the lobby's load-query slots.
    std::size_t m_NumChainServersInPairing = 0;
    // Per entry taking part: it reached a full connection within the deadline.
    std::vector<bool> m_ChainServerConnected;
    ChainServerLinkMaker m_ChainServerLinkMaker;
    ChainServerConnector m_ChainServerConnector;
};

}  // namespace zp
