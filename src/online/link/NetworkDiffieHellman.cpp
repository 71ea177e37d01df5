/*
 * Runs one key exchange in which the own and the server's public value may become known in either
 * order. CreateA and DHKeyExchange_SetRemoteA each store their half; the one that comes second
 * derives the secret through SharedSecretOf and, if that succeeds, marks the exchange completed
 * and fires the callback. Reset drops both halves and the secret so that another exchange can
 * start.
 */
#include "online/link/NetworkDiffieHellman.h"

#include "platform/crypto/Md5.h"

namespace zp {

// The callback is kept, so the same object serves the next exchange.
void NetworkDiffieHellman::Reset() {
    m_State = EKeyExchangeStates::eReady;
    m_KeyExchange_SharedSecret.reset();
    m_DHKeyExchange_DH.reset();
    m_KeyExchange_A.clear();
    m_DHKeyExchange_A_RemotePeer.clear();
}

NetworkDiffieHellman::Bytes NetworkDiffieHellman::CreateA() {
    std::optional<DiffieHellman> keyPair = DiffieHellman::Create();
    if (!keyPair) {
        return {};
    }
    m_DHKeyExchange_DH = std::move(keyPair);
    m_KeyExchange_A = m_DHKeyExchange_DH->GetPublicValue();
    if (m_State == EKeyExchangeStates::eReady) {
        m_State = EKeyExchangeStates::eASent;
    } else if (m_State == EKeyExchangeStates::eAReceived) {
        // The server's value came first: agree with the new key pair now.
        const std::optional<std::string> secret =
            SharedSecretOf(*m_DHKeyExchange_DH, m_DHKeyExchange_A_RemotePeer);
        // If no secret comes out, the state stays eAReceived and the public value is still
        // returned.
        if (secret) {
            m_KeyExchange_SharedSecret = secret;
            m_State = EKeyExchangeStates::eCompleted;
            m_SharedSecretReadyCallback(*secret);
        }
    }
    return m_KeyExchange_A;
}

bool NetworkDiffieHellman::DHKeyExchange_SetRemoteA(
    std::span<const std::uint8_t> keyExchangeFromRemoteServer) {
    if (!DiffieHellman::IsValidPublicValue(keyExchangeFromRemoteServer)) {
        return false;
    }
    std::optional<std::string> secret;
    if (m_DHKeyExchange_DH) {
        // Derived before any member changes, so a value that yields no secret leaves the object as
        // it was.
        secret = SharedSecretOf(*m_DHKeyExchange_DH, keyExchangeFromRemoteServer);
        if (!secret) {
            return false;
        }
    }
    m_DHKeyExchange_A_RemotePeer.assign(keyExchangeFromRemoteServer.begin(),
                                        keyExchangeFromRemoteServer.end());
    m_KeyExchange_SharedSecret = secret;
    if (m_State == EKeyExchangeStates::eASent && secret) {
        // State and secret are set before the callback runs, so code it calls already sees a
        // completed exchange.
        m_State = EKeyExchangeStates::eCompleted;
        m_SharedSecretReadyCallback(*secret);
    } else {
        // Without a key pair the value waits here until CreateA combines it.
        m_State = EKeyExchangeStates::eAReceived;
    }
    return true;
}

NetworkDiffieHellman::EStatus NetworkDiffieHellman::GetStatus() const {
    switch (m_State) {
        case EKeyExchangeStates::eReady:
            return EStatus::eReady;
        case EKeyExchangeStates::eCompleted:
            return EStatus::eCompleted;
        case EKeyExchangeStates::eASent:
        case EKeyExchangeStates::eAReceived:
            break;
    }
    return EStatus::eInProgress;
}

std::string NetworkDiffieHellman::Md5Sum(std::span<const std::uint8_t> dataToHash) {
    const std::optional<Md5::Digest> digest = Md5::Hash(dataToHash);
    // Without MD5 there is no secret; an empty text keys nothing (the cipher refuses it).
    return digest ? Md5::ToHex(*digest) : std::string();
}

std::optional<std::string> NetworkDiffieHellman::SharedSecretOf(
    const DiffieHellman& keyPair, std::span<const std::uint8_t> otherPublicValue) {
    const std::optional<DiffieHellman::Bytes> agreed = keyPair.Agree(otherPublicValue);
    if (!agreed) {
        return std::nullopt;
    }
    std::string secret = Md5Sum(*agreed);
    // Turns missing MD5 into the same nullopt as a failed agreement, so callers test only once.
    if (secret.empty()) {
        return std::nullopt;
    }
    return secret;
}

}  // namespace zp
