/*
 * Runs a link that agrees a key with the server and then encrypts. ConnectToGameServer clears the
 * old connection and attaches a new transport, Tick sends our public value once that transport is
 * up, and HandleControlMessage feeds in the server's answer. The agreed secret comes back through
 * a callback that installs the encryptor, and only then does IsConnectedToServer report full
 * encryption. Without a Diffie-Hellman object, none of the key steps run.
 */
#include "online/link/NetworkZanth.h"

#include "online/link/NetworkUdpTransport.h"

namespace zp {

NetworkZanth::NetworkZanth(EEncryptionTypes eEncryptionType) : m_eEncryptionType(eEncryptionType) {
    if (eEncryptionType == EEncryptionTypes::eDiffieHellmanAES) {
        // The callback captures this, which works because the link owns the agreement object.
        m_DiffieHellman = std::make_unique<NetworkDiffieHellman>([this](const std::string& sharedSecret) {
            DiffieHellmanSharedSecretReadyCallback(sharedSecret);
        });
    }
}

bool NetworkZanth::ConnectToGameServer(const std::string& IP, int port, EConnectMode eConnectMode) {
    if (HasTransport()) {
        // The old connection is closed before anything is reset, so the reason fields set below
        // replace whatever this disconnect leaves in them.
        NetworkBase::Disconnect(EDisconnectReasons::eNormalDisconnect, "Reconnect");
    }
    if (m_DiffieHellman) {
        m_DiffieHellman->Reset();
    }
    AttachTransport(nullptr);
    m_DisconnectReasonStr = "Reset-ConnectToGameServer";
    m_EDisconnectReason = EDisconnectReasons::eNotSet;
    m_PeerGoingIntoBackgroundFlag = false;
    m_PeerInactiveTooManyTimesState = EInactiveTooManyTimesStates::eNone;
    // Refused only after the teardown above, so a false return also means that any earlier
    // connection is gone.
    if (eConnectMode == EConnectMode::eIPv6) {
        return false;
    }
    auto transport = std::make_shared<NetworkUdpTransport>();
    if (!transport->Connect(IP, port)) {
        return false;
    }
    // Attached only once the connect has started; after a failed start the link has no transport.
    AttachTransport(std::move(transport));
    return true;
}

void NetworkZanth::Disconnect(EDisconnectReasons eDisconnectReason, const std::string& reasonMsg) {
    NetworkBase::Disconnect(eDisconnectReason, reasonMsg);
    // The key belongs to one connection, so the next one must agree its own.
    if (m_DiffieHellman) {
        m_DiffieHellman->Reset();
    }
}

void NetworkZanth::Tick() {
    if (m_DiffieHellman && IsTransportConnected() &&
        m_DiffieHellman->GetStatus() == NetworkDiffieHellman::EStatus::eReady) {
        const NetworkDiffieHellman::Bytes publicValue = m_DiffieHellman->CreateA();
        // An empty value means there is nothing to send, so no key message goes out in this tick.
        if (!publicValue.empty()) {
            SendControlMessageToServer(d_KeyExchangeMessageType, publicValue);
        }
    }
    NetworkBase::Tick();
}

NetworkZanth::EConnectedStates NetworkZanth::IsConnectedToServer() const {
    const EConnectedStates state = NetworkBase::IsConnectedToServer();
    // Both checks are needed: the agreement can complete while the secret yields no encryptor, and
    // the link then stays partially connected.
    if (state == EConnectedStates::ePartiallyConnected_EstablishingEncrytedLink && m_DiffieHellman &&
        m_DiffieHellman->GetStatus() == NetworkDiffieHellman::EStatus::eCompleted && HasEncryptor()) {
        return EConnectedStates::eFullyConnectedWithEncryption;
    }
    return state;
}

void NetworkZanth::HandleControlMessage(const std::string& type, const std::vector<std::string>& fields,
                                        const std::vector<std::uint8_t>& data) {
    if (type == d_KeyExchangeMessageType) {
        // One agreement per connection: a second answer, or one to a link without encryption, is
        // dropped, as is a value that cannot be combined.
        if (m_DiffieHellman && m_DiffieHellman->GetStatus() != NetworkDiffieHellman::EStatus::eCompleted) {
            m_DiffieHellman->DHKeyExchange_SetRemoteA(data);
        }
        // Key messages end here even when dropped, so the base handler does not see them.
        return;
    }
    NetworkBase::HandleControlMessage(type, fields, data);
}

void NetworkZanth::DiffieHellmanSharedSecretReadyCallback(const std::string& sharedSecret) {
    std::optional<UdpAesEncryption> encryptor = UdpAesEncryption::FromKeyText(sharedSecret);
    if (encryptor) {
        InstallEncryptor(std::move(*encryptor));
    }
}

}  // namespace zp
