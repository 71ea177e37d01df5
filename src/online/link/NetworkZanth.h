// The encrypted UDP link to the game server or a chain server: connects through the platform's UDP
// client, agrees a key by Diffie-Hellman once the connection is up ("DHKeyExchange", unencrypted,
// both ways) and installs AES for every later message; framing, sends, reading and disconnects are
// NetworkBase's. A link of type eNone never encrypts and never reports more than
// ePartiallyConnected_EstablishingEncrytedLink. Owned by the root object (the game-server link and
// one per chain server); main thread only.
#pragma once

#include "online/link/NetworkBase.h"
#include "online/link/NetworkDiffieHellman.h"

#include <memory>
#include <optional>
#include <string>

namespace zp {

class NetworkZanth : public NetworkBase {
public:
    enum class EEncryptionTypes { eNone = 0, eDiffieHellmanAES = 1 };

    static constexpr const char* d_KeyExchangeMessageType = "DHKeyExchange";

    explicit NetworkZanth(EEncryptionTypes eEncryptionType);

    // Forgets any connection, its counts, its key and its encryptor, and starts connecting. Our UDP
    // library speaks IPv4 only, so the dual mode connects as IPv4 and eIPv6 is refused. False (and
    // no connection) when the address is not a numeric IPv4 address or no socket can be had; the
    // connection itself completes later (poll IsConnectedToServer).
    bool ConnectToGameServer(const std::string& IP, int port, EConnectMode eConnectMode);

    void Disconnect(EDisconnectReasons eDisconnectReason, const std::string& reasonMsg) override;
    // Starts the key agreement once the connection is up, then reads what has arrived.
    void Tick() override;
    // eFullyConnectedWithEncryption once the key is agreed and the encryptor installed.
    EConnectedStates IsConnectedToServer() const override;

    EEncryptionTypes GetEncryptionType() const { return m_eEncryptionType; }
    const NetworkDiffieHellman* GetDiffieHellman() const { return m_DiffieHellman.get(); }

protected:
    void HandleControlMessage(const std::string& type, const std::vector<std::string>& fields,
                              const std::vector<std::uint8_t>& data) override;

private:
    void DiffieHellmanSharedSecretReadyCallback(const std::string& sharedSecret);

    EEncryptionTypes m_eEncryptionType;
    std::unique_ptr<NetworkDiffieHellman> m_DiffieHellman;
};

}  // namespace zp
