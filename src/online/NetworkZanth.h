// The encrypted UDP link to the game server or a chain server. Built so far: an unconnected link
// of the given encryption type, which reports eNotConnected, refuses messages and, disconnected
// or shut down, only resets its state. The online issue completes connecting (the UDP library,
// the Diffie-Hellman key agreement, AES of every message) and the message frame.
#pragma once

#include "online/NetworkBase.h"

namespace zp {

class NetworkZanth : public NetworkBase {
public:
    enum class EEncryptionTypes { eNone = 0, eDiffieHellmanAES = 1 };

    explicit NetworkZanth(EEncryptionTypes eEncryptionType) : m_eEncryptionType(eEncryptionType) {}

    void Disconnect(EDisconnectReasons eDisconnectReason, const std::string& reasonMsg) override;
    // Disconnects with eShutDown and "ShutDown".
    void Shutdown() override;
    bool SendControlMessageToServer(const std::vector<std::string>& asMessage) override;
    EConnectedStates IsConnectedToServer() const override { return EConnectedStates::eNotConnected; }
    bool GetConnectionLostFlag() const override { return m_NetworkConnectionLostFlag; }

    EEncryptionTypes GetEncryptionType() const { return m_eEncryptionType; }

private:
    int m_MessageSendOrderCount = 0;
    int m_MessageReceiveOrderCount = 0;
    bool m_NetworkConnectionLostFlag = false;
    EEncryptionTypes m_eEncryptionType;
};

}  // namespace zp
