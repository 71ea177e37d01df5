/*
 * Implements a link that holds no connection: disconnecting and shutting down only reset stored
 * state, and sending refuses the message.
 */
#include "online/NetworkZanth.h"

namespace zp {

void NetworkZanth::Disconnect(EDisconnectReasons eDisconnectReason, const std::string& reasonMsg) {
    // Not connected: only the state is reset.
    NetworkBase::Disconnect(eDisconnectReason, reasonMsg);
    m_MessageSendOrderCount = 0;
    m_MessageReceiveOrderCount = 0;
    // After a disconnect, GetConnectionLostFlag reports false whatever it said before.
    m_NetworkConnectionLostFlag = false;
}

void NetworkZanth::Shutdown() {
    Disconnect(EDisconnectReasons::eShutDown, "ShutDown");
}

bool NetworkZanth::SendControlMessageToServer(const std::vector<std::string>& asMessage) {
    (void)asMessage;
    // The message is dropped, not queued for later.
    return false;
}

}  // namespace zp
