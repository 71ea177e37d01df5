/*
 * Runs the search for an opponent as a state machine that is polled, not event driven: Tick picks
 * one handler by the current state, and the handler reads what the links and the lobby have
 * answered so far. StartPairing has to come first, because it sends the name check the first wait
 * depends on. An accepted name leads either straight to the game-server request or through
 * connecting to chain servers and comparing them, and both routes meet in WaitingForSomeoneToPlay,
 * where host and client part ways. The chain-server list and the active entry live in static
 * members of Engine, so a choice made in one state is read by later ones and outlives the pairing.
 */
#include "online/pairing/OnlinePairingController.h"

#include <algorithm>

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "online/http/NetworkServerInfo.h"
#include "online/link/NetworkBase.h"
#include "online/link/NetworkZanth.h"
#include "online/lobby/NetworkLobby.h"
#include "platform/log/Log.h"

namespace zp {

namespace {

using EResults = OnlinePairingController::EPairingResults;
using EStates = OnlinePairingController::EPairingStates;
using ERequestStatus = NetworkBase::EServerRequestStatus;

// The address and port the game server is told when no chain server is active.
constexpr const char* d_NoChainServerIP = "None";
constexpr int d_NoChainServerPort = 0;
constexpr const char* d_ChainServerFailedToConnectText = "ChainServer-FailedToConnect";

// The switch has no default, so a compiler can warn when a new state is left out. A value outside
// the enumeration falls through to "Unknown".
const char* GetStateName(EStates state) {
    switch (state) {
        case EStates::WaitingForChainServerConnect:
            return "WaitingForChainServerConnect";
        case EStates::WaitingForChainServerInfo:
            return "WaitingForChainServerInfo";
        case EStates::WaitingForChainServerPairing:
            return "WaitingForChainServerPairing";
        case EStates::WaitingForDisplayNameValidation:
            return "WaitingForDisplayNameValidation";
        case EStates::WaitingForSomeoneToPlay:
            return "WaitingForSomeoneToPlay";
        case EStates::WaitingForClientChainServerInfo:
            return "WaitingForClientChainServerInfo";
        case EStates::AnnouncingOpponentsName:
            return "AnnouncingOpponentsName";
    }
    return "Unknown";
}

NetworkBase* GameServerLink() {
    return Engine::ms_NetworkBase;
}

// Null covers two cases, no active chain server and an active entry without a link, so callers
// need a single test. The pointer is borrowed and stays valid only while the entry keeps its link.
NetworkBase* ActiveChainServerLink() {
    const std::shared_ptr<Engine::ChainServerInfo>& active = Engine::ms_NetworkZanthChainServerActive;
    return active ? active->m_NetworkBase.get() : nullptr;
}

std::shared_ptr<NetworkBase> MakeDefaultChainServerLink() {
    return std::make_shared<NetworkZanth>(NetworkZanth::EEncryptionTypes::eDiffieHellmanAES);
}

void ConnectDefaultChainServerLink(NetworkBase& link, const std::string& ip, int port) {
    // The connect call is made on NetworkZanth, so a link of another type, such as one from a
    // custom maker, cannot be started here. Such links need a connector of their own through
    // SetChainServerLinks.
    auto* zanth = dynamic_cast<NetworkZanth*>(&link);
    if (zanth == nullptr) {
        Log::Warning("OnlinePairingController: a chain-server link that cannot connect was skipped");
        return;
    }
    // A connect that does not start is only logged. The entry still takes part, so
    // TickChainServerConnect goes on waiting for it until the deadline.
    if (!zanth->ConnectToGameServer(ip, port, NetworkBase::EConnectMode::eIPv4ConvertToFFFFDualMode)) {
        Log::Warning("OnlinePairingController: connecting to chain server " + ip + " did not start");
    }
}

}  // namespace

const char* OnlinePairingController::GetResultName(EPairingResults result) {
    switch (result) {
        case EResults::eInProgress:
            return "eInProgress";
        case EResults::eUniqueIDInvalid:
            return "eUniqueIDInvalid";
        case EResults::ePasswordMismatch:
            return "ePasswordMismatch";
        case EResults::eDisplayNameMismatch:
            return "eDisplayNameMismatch";
        case EResults::eDisplayNameOK:
            return "eDisplayNameOK";
        case EResults::eDisplayNameBlocked:
            return "eDisplayNameBlocked";
        case EResults::eDisplayNameRejected:
            return "eDisplayNameRejected";
        case EResults::ePairingSucceeded:
            return "ePairingSucceeded";
        case EResults::ePairingChainServersWaitingForConnect:
            return "ePairingChainServersWaitingForConnect";
        case EResults::ePairingChainServersWaitingForInfo:
            return "ePairingChainServersWaitingForInfo";
        case EResults::ePairingFailed:
            return "ePairingFailed";
        case EResults::ePairingFailedWithErrorMsg:
            return "ePairingFailedWithErrorMsg";
        case EResults::ePairingClientWaitingForHostToArrive:
            return "ePairingClientWaitingForHostToArrive";
        case EResults::eAborted:
            return "eAborted";
        case EResults::eAbortFailed:
            return "eAbortFailed";
    }
    return "Unknown";
}

// Call this before the pairing reaches the chain-server step. The maker is used only while the
// Engine list is empty, so setting it later does not replace links already in that list, whereas
// the connector is used again at every connect.
void OnlinePairingController::SetChainServerLinks(ChainServerLinkMaker maker, ChainServerConnector connector) {
    m_ChainServerLinkMaker = std::move(maker);
    m_ChainServerConnector = std::move(connector);
}

// Deadlines are this value plus a timeout in seconds, and they are compared with this value again,
// so both sides come from one clock.
float OnlinePairingController::Now() const {
    return Engine::ms_TimeUpdateStartTime;
}

// Changes the state and nothing else: a caller entering a state with a time limit must set the
// deadline itself. The line is logged before the assignment because it needs the old state.
// SetState in the header bypasses this log.
void OnlinePairingController::EnterState(EPairingStates state) {
    if (GlobalsGame::d_PrintPairingControllerStateChanges) {
        Log::Info(std::string("OnlinePairingController: ") + GetStateName(m_ePairingState) + " -> " +
                  GetStateName(state));
    }
    m_ePairingState = state;
}

// Sends only the name check; the game pairing itself is asked for later, from a tick, once the
// name has been accepted. The name given here is kept, since StartGamePairing and
// SetChainServerPairing both read it.
void OnlinePairingController::StartPairing(const std::string& competitionName) {
    m_CompetitionName = competitionName;
    if (Engine::ms_Random) {
        // The two draws are separate statements to fix their order. As arguments of one call they
        // could be evaluated in either order, and the same generator state could then give two
        // different seeds.
        const std::uint32_t seedW = Engine::ms_Random->GetNextUint();
        const std::uint32_t seedZ = Engine::ms_Random->GetNextUint();
        m_RandomSeedSyncedToBothPeers = RandomSimple::RandomSimpleSeed(seedW, seedZ);
    } else {
        Log::Warning("OnlinePairingController: no shared generator, the match seed stays as it was");
    }
    if (Engine::ms_NetworkLobby != nullptr) {
        Engine::ms_NetworkLobby->DisplayNameValidRequest(Engine::GetOnlineUniqueID(), Engine::GetPlayerName(),
                                                         Engine::GetPasswordHash());
    } else {
        Log::Warning("OnlinePairingController: no lobby, the display name cannot be checked");
    }
    // An abort still pending from an earlier pairing must not be reported as belonging to this
    // one.
    m_AbortRequestInProgressFlag = false;
    EnterState(EPairingStates::WaitingForDisplayNameValidation);
}

// Skips the name check and the choice of a chain server. The competition name, the seed and
// whichever chain server is active are sent again as they stand.
void OnlinePairingController::RestartPairing() {
    StartGamePairing();
    EnterState(EPairingStates::WaitingForSomeoneToPlay);
}

// This only sends the request. The outcome comes from TickWaitingForSomeoneToPlay as eAborted or
// eAbortFailed, and that is also where the flag is cleared.
void OnlinePairingController::RequestAbort() {
    m_AbortRequestInProgressFlag = true;
    if (NetworkBase* link = GameServerLink()) {
        link->GamePairingAbortRequest();
    }
}

// The request carries the active chain server's address, so callers must choose or reset the
// active entry before calling this. With none active, the game server is told "None" and port 0.
void OnlinePairingController::StartGamePairing() {
    NetworkBase* link = GameServerLink();
    if (link == nullptr) {
        Log::Warning("OnlinePairingController: no game-server link, the pairing was not asked for");
        return;
    }
    const std::shared_ptr<Engine::ChainServerInfo>& active = Engine::ms_NetworkZanthChainServerActive;
    const std::string chainServerIP = active ? active->m_IP : std::string(d_NoChainServerIP);
    const int chainServerPort = active ? active->m_Port : d_NoChainServerPort;
    // Without server information computer opponents count as not allowed; the null test must stay
    // in front of the call.
    const bool cpuOpponentsAllowed =
        Engine::ms_NetworkServerInfo && Engine::ms_NetworkServerInfo->GetVirtualCPUOpponentsEnabled();
    link->GamePairingStart(Engine::GetOnlineUniqueID(), Engine::GetPlayerName(), Engine::GetRank(),
                           GlobalsGame::d_GameNameLowerCase, m_CompetitionName,
                           GlobalsGame::GetPairingGameSpecficBool(), GlobalsGame::GetPairingGameSpecficString(),
                           m_RandomSeedSyncedToBothPeers, chainServerIP, chainServerPort, cpuOpponentsAllowed);
    Log::Info("OnlinePairingController: pairing asked for \"" + m_CompetitionName + "\" with chain server " +
              chainServerIP);
}

// A true result means that entries take part, not that any of them is connected;
// TickChainServerConnect finds that out on later ticks.
bool OnlinePairingController::ChainServer_InitiateConnect() {
    const std::vector<std::string>* addresses =
        Engine::ms_NetworkServerInfo ? Engine::ms_NetworkServerInfo->GetChainServerIPs() : nullptr;
    if (addresses == nullptr || addresses->empty()) {
        Engine::ms_NetworkZanthChainServerActive.reset();
        return false;
    }
    const int chainPort = Engine::ms_NetworkServerInfo->GetChainServerPort();
    std::vector<std::shared_ptr<Engine::ChainServerInfo>>& chainServers = Engine::ms_NetworkZanthChainServers;
    // Links are made only for an empty list; otherwise the existing entries are reused and given
    // new addresses below. With two entries kept and three addresses listed, at most two servers
    // take part and the third address is left out.
    if (chainServers.empty()) {
        for (const std::string& address : *addresses) {
            std::shared_ptr<NetworkBase> link =
                m_ChainServerLinkMaker ? m_ChainServerLinkMaker() : MakeDefaultChainServerLink();
            chainServers.push_back(std::make_shared<Engine::ChainServerInfo>(std::move(link), address, chainPort));
        }
    }
    // A list kept from an earlier pairing may be longer or shorter than today's addresses, and the
    // lobby keeps the load of only so many servers: only the entries all three can speak for take part.
    m_NumChainServersInPairing =
        std::min({chainServers.size(), addresses->size(), NetworkLobby::d_NumChainServerSlots});
    // Clears the marks of an earlier pairing and sizes the vector to the entries taking part, so
    // one index serves the marks, the Engine list and the lobby's slots.
    m_ChainServerConnected.assign(m_NumChainServersInPairing, false);
    for (std::size_t index = 0; index < m_NumChainServersInPairing; ++index) {
        Engine::ChainServerInfo* entry = chainServers[index].get();
        // A skipped entry keeps its index, which holds the others in line with their addresses. It
        // can never count as connected, so the connect step then ends by its deadline instead of
        // by a full count.
        if (entry == nullptr || !entry->m_NetworkBase) {
            continue;
        }
        // The entry names what its link is connected to: the client finds the pair's chain server by it.
        entry->m_IP = (*addresses)[index];
        entry->m_Port = chainPort;
        // Figures from an earlier pairing would otherwise be able to enter this one's score in
        // ChooseChainServer.
        entry->m_NumConnectedOnConnection = 0;
        entry->m_PingInMSOnConnection = -1;
        if (m_ChainServerConnector) {
            m_ChainServerConnector(*entry->m_NetworkBase, entry->m_IP, entry->m_Port);
        } else {
            ConnectDefaultChainServerLink(*entry->m_NetworkBase, entry->m_IP, entry->m_Port);
        }
    }
    Log::Info("OnlinePairingController: connecting to " + std::to_string(m_NumChainServersInPairing) +
              " chain servers");
    return m_NumChainServersInPairing > 0;
}

// The bounds test is needed because the number taking part was fixed when connecting began, while
// the list belongs to Engine. A connection without encryption does not count. Callers rely on a
// true result to dereference the entry and its link without further tests.
bool OnlinePairingController::IsChainServerFullyConnected(std::size_t index) {
    if (index >= Engine::ms_NetworkZanthChainServers.size()) {
        return false;
    }
    const Engine::ChainServerInfo* entry = Engine::ms_NetworkZanthChainServers[index].get();
    return entry != nullptr && entry->m_NetworkBase &&
           entry->m_NetworkBase->IsConnectedToServer() == NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
}

// Runs at most one handler per call; a state entered by a handler is first acted on at the next
// call. Results are not stored, so the caller has to act on each one as it is returned.
OnlinePairingController::EPairingResults OnlinePairingController::Tick() {
    switch (m_ePairingState) {
        case EPairingStates::WaitingForDisplayNameValidation:
            return TickDisplayNameValidation();
        case EPairingStates::WaitingForChainServerConnect:
            return TickChainServerConnect();
        case EPairingStates::WaitingForChainServerInfo:
            return TickChainServerInfo();
        case EPairingStates::WaitingForSomeoneToPlay:
            return TickWaitingForSomeoneToPlay();
        case EPairingStates::WaitingForClientChainServerInfo:
            return TickClientChainServerInfo();
        case EPairingStates::WaitingForChainServerPairing:
            return TickChainServerPairing();
        // EnterState is never called with this state, so it is reached only through SetState. The
        // controller then stays idle until the state is changed again.
        case EPairingStates::AnnouncingOpponentsName:
            return EPairingResults::eInProgress;
    }
    return EPairingResults::eInProgress;
}

OnlinePairingController::EPairingResults OnlinePairingController::TickDisplayNameValidation() {
    const NetworkLobby* lobby = Engine::ms_NetworkLobby;
    if (lobby == nullptr || lobby->DisplayNameValidGetStatus() != ERequestStatus::eSuccess) {
        return EPairingResults::eInProgress;
    }
    using EValid = NetworkLobby::EDisplayNameValidResult;
    // A refused name leaves the state unchanged, so later ticks return the same result for as long
    // as the lobby's answer stands. StartPairing begins a new check.
    switch (lobby->DisplayNameValidGet()) {
        case EValid::eOk:
            break;
        case EValid::eUniqueIDInvalid:
            return EPairingResults::eUniqueIDInvalid;
        case EValid::ePasswordMismatch:
            return EPairingResults::ePasswordMismatch;
        case EValid::eDisplayNameMismatch:
            return EPairingResults::eDisplayNameMismatch;
        case EValid::eDisplayNameRejected:
            return EPairingResults::eDisplayNameRejected;
        case EValid::eDisplayNameBlocked:
            return EPairingResults::eDisplayNameBlocked;
    }
    // The order of the two conditions matters, because the second one starts connections. At 99
    // players nothing is connected and the pairing goes over the game server; at 100, with two
    // addresses listed and usable slots, connecting begins.
    if (lobby->DisplayNameValid_GetNumPeersConnectToServer() >= d_PlayersConnectedForChainServers &&
        ChainServer_InitiateConnect()) {
        EnterState(EPairingStates::WaitingForChainServerConnect);
        m_ChainServersTimeoutTime = Now() + d_ChainServer_TimeoutTimeInSeconds;
        // The name is accepted on this path too: the waiting screen lets the player cancel from here.
        return EPairingResults::eDisplayNameOK;
    }
    // A chain server kept active from an earlier match must not be offered for this pairing.
    Engine::ms_NetworkZanthChainServerActive.reset();
    StartGamePairing();
    EnterState(EPairingStates::WaitingForSomeoneToPlay);
    return EPairingResults::eDisplayNameOK;
}

// Counts afresh on each tick and moves on as soon as every entry is up, or after the deadline with
// those that made it. With three entries of which two are up when the 20 seconds have passed, the
// third is disconnected and two go on. With none up, the pairing falls back to the game server.
OnlinePairingController::EPairingResults OnlinePairingController::TickChainServerConnect() {
    std::size_t numConnected = 0;
    for (std::size_t index = 0; index < m_NumChainServersInPairing; ++index) {
        if (!IsChainServerFullyConnected(index)) {
            continue;
        }
        Engine::ChainServerInfo& entry = *Engine::ms_NetworkZanthChainServers[index];
        const float roundTrip = entry.m_NetworkBase->GetAverageRoundTripTimeInMS();
        // A full connection alone is not enough: the ping is part of the score, so a server counts
        // only once a round trip has been measured. The cast drops the fraction, so 35.8 is kept
        // as 35.
        if (roundTrip > 0.0f) {
            entry.m_PingInMSOnConnection = static_cast<std::int32_t>(roundTrip);
            m_ChainServerConnected[index] = true;
            ++numConnected;
        }
    }
    if (numConnected < m_NumChainServersInPairing) {
        if (Now() <= m_ChainServersTimeoutTime) {
            return EPairingResults::eInProgress;
        }
        bool anyConnected = false;
        for (std::size_t index = 0; index < m_NumChainServersInPairing; ++index) {
            // The marks were set on this tick or on earlier ones, so this asks whether the server
            // ever counted as connected during this wait, not only whether it does now.
            if (m_ChainServerConnected[index]) {
                anyConnected = true;
                continue;
            }
            const Engine::ChainServerInfo* entry = Engine::ms_NetworkZanthChainServers[index].get();
            if (entry != nullptr && entry->m_NetworkBase) {
                Log::Info("OnlinePairingController: chain server " + entry->m_IP + " did not connect");
                entry->m_NetworkBase->Disconnect(NetworkBase::EDisconnectReasons::eNormalDisconnect,
                                                 d_ChainServerFailedToConnectText);
            }
        }
        if (!anyConnected) {
            // The reset comes before the request so that the game server is not given a chain
            // server that did not connect.
            Engine::ms_NetworkZanthChainServerActive.reset();
            StartGamePairing();
            EnterState(EPairingStates::WaitingForSomeoneToPlay);
            return EPairingResults::eInProgress;
        }
    }
    // Nothing is active while the loads are being asked; TickChainServerInfo sets the choice once
    // answers are in.
    Engine::ms_NetworkZanthChainServerActive.reset();
    if (NetworkLobby* lobby = Engine::ms_NetworkLobby) {
        for (std::size_t index = 0; index < m_NumChainServersInPairing; ++index) {
            // Only servers that are up are asked. The index passed along is the slot under which
            // ChooseChainServer later looks up the answer.
            if (IsChainServerFullyConnected(index)) {
                lobby->Get_ChainServer_NumConnected(*Engine::ms_NetworkZanthChainServers[index]->m_NetworkBase,
                                                    static_cast<int>(index));
            }
        }
    }
    EnterState(EPairingStates::WaitingForChainServerInfo);
    // The same member times the connect, the load query and the handshake, so each step must renew
    // it on entry or it would inherit a deadline that may already have passed.
    m_ChainServersTimeoutTime = Now() + d_ChainServer_TimeoutTimeInSeconds;
    return EPairingResults::eInProgress;
}

// The score is the ping in milliseconds plus one point for each player above 100, and the lowest
// wins. A server with ping 40 and 130 players scores 40 + 30 = 70; one with ping 60 and 80 players
// scores 60 + 0 = 60 and is chosen. Having fewer than 100 players earns no bonus.
int OnlinePairingController::ChooseChainServer(int& numConnected, int& numAnswered) const {
    numConnected = 0;
    numAnswered = 0;
    const NetworkLobby* lobby = Engine::ms_NetworkLobby;
    int best = -1;
    std::int64_t bestScore = 0;
    for (std::size_t index = 0; index < m_NumChainServersInPairing; ++index) {
        if (!IsChainServerFullyConnected(index)) {
            continue;
        }
        ++numConnected;
        const int slot = static_cast<int>(index);
        // A server without an answer has already been counted as connected, and the gap between
        // the two counts is what tells TickChainServerInfo to keep waiting.
        if (lobby == nullptr || lobby->Get_ChainServer_NumConnected_Status(slot) != ERequestStatus::eSuccess) {
            continue;
        }
        ++numAnswered;
        Engine::ChainServerInfo& entry = *Engine::ms_NetworkZanthChainServers[index];
        entry.m_NumConnectedOnConnection = lobby->Get_ChainServer_NumConnected_GetNumConnected(slot);
        // Both operands are widened to 64 bits before the arithmetic, so extreme player counts
        // cannot overflow an int.
        const std::int64_t score =
            static_cast<std::int64_t>(entry.m_PingInMSOnConnection) +
            std::max<std::int64_t>(0, static_cast<std::int64_t>(entry.m_NumConnectedOnConnection) -
                                          d_PlayersConnectedForChainServers);
        // The test for a negative index lets the first candidate in whatever its score; without
        // it, the starting bestScore of 0 would shut out every positive score.
        if (best < 0 || score < bestScore) {
            best = slot;
            bestScore = score;
        }
    }
    return best;
}

// Chooses as soon as every connected server has answered, or after the deadline among those that
// did. If two of three have answered by then, the better of the two is taken.
OnlinePairingController::EPairingResults OnlinePairingController::TickChainServerInfo() {
    int numConnected = 0;
    int numAnswered = 0;
    const int best = ChooseChainServer(numConnected, numAnswered);
    // Without the second condition, zero connected and zero answered would pass as complete, and
    // the wait would end at once instead of at the deadline.
    const bool allAnswered = numAnswered == numConnected && numConnected > 0;
    if (!allAnswered && Now() <= m_ChainServersTimeoutTime) {
        return EPairingResults::eInProgress;
    }
    if (best >= 0) {
        // The active pointer shares ownership with the list entry, so the address told to the game
        // server and the link used for the handshake belong to the same object.
        Engine::ms_NetworkZanthChainServerActive = Engine::ms_NetworkZanthChainServers[static_cast<std::size_t>(best)];
        Log::Info("OnlinePairingController: chain server " + Engine::ms_NetworkZanthChainServerActive->m_IP +
                  " chosen");
    } else {
        Log::Info("OnlinePairingController: no chain server answered, pairing over the game server");
        Engine::ms_NetworkZanthChainServerActive.reset();
        Engine::ChainServer_DisconnectAll();
    }
    StartGamePairing();
    EnterState(EPairingStates::WaitingForSomeoneToPlay);
    return EPairingResults::eInProgress;
}

// The opponent's details are read from the game-server link, so this may run only after that link
// reports a pairing. Both requests are merely sent here; TickChainServerPairing waits for their
// answers.
void OnlinePairingController::SetChainServerPairing(bool weAreTheHost) {
    NetworkBase* chainLink = ActiveChainServerLink();
    const NetworkBase* gameLink = GameServerLink();
    if (chainLink == nullptr || gameLink == nullptr) {
        return;
    }
    const std::string uniqueID = Engine::GetOnlineUniqueID();
    const std::string displayName = Engine::GetPlayerName();
    const int rank = Engine::GetRank();
    chainLink->OnlineStatusSet(uniqueID, displayName, rank, m_CompetitionName);
    chainLink->ChainServerPairing_Set(uniqueID, displayName, rank, GlobalsGame::GetPairingGameSpecficBool(),
                                      GlobalsGame::GetPairingGameSpecficString(), gameLink->GetUniqueIDOfPairedPlayer(),
                                      gameLink->GetDisplayNameOfPairedPlayer(), gameLink->GetRankOfPairedPlayer(),
                                      gameLink->GetGameSpecificBoolPairedPlayer(),
                                      gameLink->GetGameSpecificStringPairedPlayer(), weAreTheHost, m_CompetitionName);
    // The link is put into the role the game server assigned, the same one that was just
    // announced. The host branch of the ticks passes true and the client branch false.
    if (weAreTheHost) {
        chainLink->ForcePairingToHostConfirmed();
    } else {
        chainLink->ForcePairingToClientConfirmed();
    }
}

// The order of the checks decides which result wins when several hold at once. Abort answers come
// first, so a confirmed abort is reported even if a pairing has completed meanwhile, and a failure
// is reported ahead of a pairing.
OnlinePairingController::EPairingResults OnlinePairingController::TickWaitingForSomeoneToPlay() {
    NetworkBase* link = GameServerLink();
    if (link == nullptr) {
        return EPairingResults::eInProgress;
    }
    if (link->GamePairingAbortSuccess()) {
        m_AbortRequestInProgressFlag = false;
        return EPairingResults::eAborted;
    }
    if (link->GamePairingAbortFailed()) {
        m_AbortRequestInProgressFlag = false;
        return EPairingResults::eAbortFailed;
    }
    if (link->GamePairingFailedCheck()) {
        return EPairingResults::ePairingFailedWithErrorMsg;
    }
    // The state is kept here, so this result repeats on each tick while the host is missing; the
    // caller may use RestartPairing to ask again.
    if (link->WaitingForHostToArrive()) {
        return EPairingResults::ePairingClientWaitingForHostToArrive;
    }
    if (!link->GamePairingIsPaired()) {
        return EPairingResults::eInProgress;
    }
    m_WeAreTheHost = link->AreWeTheHost();
    // The two roles continue differently: the host waits for the game server's decision on where
    // to play, while the client goes by whether it has an active chain server. The client also
    // keeps the seed it drew, since that is the one the host takes over.
    if (m_WeAreTheHost) {
        // The client drew the seed the match starts from; a computer opponent sends none.
        if (!link->GamePairingToVirtualNetworkClient()) {
            m_RandomSeedSyncedToBothPeers = link->GetRandomSeedOfClientOnPairing();
        }
        EnterState(EPairingStates::WaitingForClientChainServerInfo);
        m_UseGameServerInfoTimeoutTime = Now() + d_UseGameServerInfoTimeoutInSeconds;
        return EPairingResults::eInProgress;
    }
    // With no active chain server there is no second handshake to make, so the client is finished
    // as soon as the game server has paired it.
    if (ActiveChainServerLink() == nullptr) {
        return EPairingResults::ePairingSucceeded;
    }
    SetChainServerPairing(false);
    EnterState(EPairingStates::WaitingForChainServerPairing);
    m_ChainServersTimeoutTime = Now() + d_ChainServer_TimeoutTimeInSeconds;
    return EPairingResults::eInProgress;
}

// Reached only by the host. The game server's decision either ends the pairing on the game-server
// link or starts the handshake on the chain server.
OnlinePairingController::EPairingResults OnlinePairingController::TickClientChainServerInfo() {
    const NetworkBase* link = GameServerLink();
    if (link == nullptr) {
        return EPairingResults::ePairingFailed;
    }
    using EUse = NetworkBase::EGamePairingUseGameServerResults;
    const EUse decision = link->GamePairingUseGameServerToChain();
    // A computer opponent ends the wait without any decision from the server. The active entry is
    // dropped here so that later users of it do not take the match for one on a chain server.
    if (link->GamePairingToVirtualNetworkClient() || decision == EUse::eUseGameServerToChain) {
        Engine::ms_NetworkZanthChainServerActive.reset();
        Engine::ChainServer_DisconnectAll();
        return EPairingResults::ePairingSucceeded;
    }
    if (decision == EUse::eUseChosenChainServer) {
        if (ActiveChainServerLink() == nullptr) {
            // Told to move to a chain server this device never chose: no handshake can be made.
            Log::Warning("OnlinePairingController: the game server chose a chain server, but none is active");
            return EPairingResults::ePairingFailed;
        }
        SetChainServerPairing(true);
        EnterState(EPairingStates::WaitingForChainServerPairing);
        m_ChainServersTimeoutTime = Now() + d_ChainServer_TimeoutTimeInSeconds;
    }
    // While the game server has not decided, the host waits 6 seconds. A wait begun at time 100
    // still reports progress at 106 and fails on the first tick after that.
    return Now() > m_UseGameServerInfoTimeoutTime ? EPairingResults::ePairingFailed : EPairingResults::eInProgress;
}

// Success needs both answers, the online status and the pairing. A failure of either one ends the
// wait at once, and so does losing the active link; an answer still open may take until the
// deadline.
OnlinePairingController::EPairingResults OnlinePairingController::TickChainServerPairing() {
    const NetworkBase* chainLink = ActiveChainServerLink();
    if (chainLink != nullptr) {
        const ERequestStatus onlineStatus = chainLink->OnlineStatusSetGetStatus();
        const ERequestStatus pairingStatus = chainLink->ChainServerPairing_GetStatus();
        // Success is tested before the deadline, so answers that are complete on a late tick still
        // count.
        if (onlineStatus == ERequestStatus::eSuccess && pairingStatus == ERequestStatus::eSuccess) {
            return EPairingResults::ePairingSucceeded;
        }
        if (onlineStatus != ERequestStatus::eFailure && pairingStatus != ERequestStatus::eFailure &&
            Now() <= m_ChainServersTimeoutTime) {
            return EPairingResults::eInProgress;
        }
    }
    Log::Info("OnlinePairingController: the chain-server pairing failed");
    Engine::ChainServer_DisconnectAll();
    return EPairingResults::ePairingFailed;
}

}  // namespace zp
