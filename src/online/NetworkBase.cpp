/*
 * Names the disconnect reasons and keeps the part of a disconnect that links share, the record of
 * why it happened. A derived link's Disconnect can call this one and then reset its own state;
 * GetReasonForDisconnect later hands out the stored pair.
 */
#include "online/NetworkBase.h"

namespace zp {

const char* NetworkBase::GetDisconnectReasonName(EDisconnectReasons reason) {
    // With no default case, a compiler can warn when a new enumerator is missing here.
    switch (reason) {
        case EDisconnectReasons::eNotSet:
            return "eNotSet";
        case EDisconnectReasons::eNetworkError:
            return "eNetworkError";
        case EDisconnectReasons::eFailedToGetServerInfo:
            return "eFailedToGetServerInfo";
        case EDisconnectReasons::eServerVersionMismatch:
            return "eServerVersionMismatch";
        case EDisconnectReasons::eNetworkHashmismatch:
            return "eNetworkHashmismatch";
        case EDisconnectReasons::eNormalDisconnect:
            return "eNormalDisconnect";
        case EDisconnectReasons::eOtherSideDisconnected:
            return "eOtherSideDisconnected";
        case EDisconnectReasons::eOtherSideQuit:
            return "eOtherSideQuit";
        case EDisconnectReasons::eWeQuit:
            return "eWeQuit";
        case EDisconnectReasons::eDesync:
            return "eDesync";
        case EDisconnectReasons::eFailedToConnectToExisting:
            return "eFailedToConnectToExisting";
        case EDisconnectReasons::eTimeout:
            return "eTimeout";
        case EDisconnectReasons::eAntiCheat:
            return "eAntiCheat";
        case EDisconnectReasons::eDisconnectSwappingToChainServer:
            return "eDisconnectSwappingToChainServer";
        case EDisconnectReasons::eShutDown:
            return "eShutDown";
    }
    // Only a value outside the enumerators gets here, for example 15 cast to the type, and it then
    // reads the same as eNotSet.
    return "eNotSet";
}

void NetworkBase::Disconnect(EDisconnectReasons eDisconnectReason, const std::string& reasonMsg) {
    // A later call overwrites the earlier reason, so shutting down after an error leaves only the
    // shutdown reason to read.
    m_EDisconnectReason = eDisconnectReason;
    m_DisconnectReasonStr = reasonMsg;
    m_PeerGoingIntoBackgroundFlag = false;
}

}  // namespace zp
