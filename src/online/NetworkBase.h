// The abstract network link to a game or chain server (Engine::ms_NetworkBase, the chain-server
// links). Built so far: the states and reasons, the disconnect record and the operations the root
// object calls (Tick, IsConnectedToServer, GetConnectionLostFlag, IsConnectionInvalid,
// Disconnect, Shutdown, SendControlMessageToServer). The online issue completes the pairing,
// browse and peer operations. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "app/root/EngineServices.h"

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

    static const char* GetDisconnectReasonName(EDisconnectReasons reason);

    NetworkBase() = default;
    NetworkBase(const NetworkBase&) = delete;
    NetworkBase& operator=(const NetworkBase&) = delete;
    virtual ~NetworkBase() = default;

    // Stores the reason and its text and clears the peer's background flag.
    virtual void Disconnect(EDisconnectReasons eDisconnectReason, const std::string& reasonMsg);
    virtual void Shutdown() {}
    virtual bool IsConnectionInvalid() const { return false; }
    virtual void Tick() {}
    // False when the link could not take the message (not connected).
    virtual bool SendControlMessageToServer(const std::vector<std::string>& asMessage) = 0;
    virtual EConnectedStates IsConnectedToServer() const = 0;
    virtual bool GetConnectionLostFlag() const { return false; }

    // The last disconnect reason and its text.
    EDisconnectReasons GetReasonForDisconnect(std::string& reason) const {
        reason = m_DisconnectReasonStr;
        return m_EDisconnectReason;
    }
    bool IsPeerInBackGround() const { return m_PeerGoingIntoBackgroundFlag; }

protected:
    EDisconnectReasons m_EDisconnectReason = EDisconnectReasons::eNotSet;
    std::string m_DisconnectReasonStr;
    bool m_PeerGoingIntoBackgroundFlag = false;
};

}  // namespace zp
