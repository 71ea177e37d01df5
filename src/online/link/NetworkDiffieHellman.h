// One key agreement of the game-server link: makes this device's key pair, combines the server's
// public value into the shared secret (the MD5 of the agreed value as 32 lower-case hex digits) and
// hands the secret to the link through the callback it was made with, whichever of the two values
// is known last. Owned by the link (NetworkZanth), reset on every connect and disconnect; main
// thread only.
#pragma once

#include "platform/crypto/DiffieHellman.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zp {

class NetworkDiffieHellman {
public:
    using Bytes = std::vector<std::uint8_t>;
    using SharedSecretReadyCallback = std::function<void(const std::string& sharedSecret)>;

    enum class EKeyExchangeStates { eReady = 0, eASent = 1, eAReceived = 2, eCompleted = 3 };
    enum class EStatus { eReady = 0, eInProgress = 1, eCompleted = 2 };

    explicit NetworkDiffieHellman(SharedSecretReadyCallback sharedSecretReadyCallback)
        : m_SharedSecretReadyCallback(std::move(sharedSecretReadyCallback)) {}

    void Reset();
    // A new key pair; its public value (empty when the random source failed, and the state stays).
    Bytes CreateA();
    // The server's value: the secret is computed with the current key pair. False, and nothing
    // changed, for a value that cannot be combined (empty, out of range, or no key pair yet).
    bool DHKeyExchange_SetRemoteA(std::span<const std::uint8_t> keyExchangeFromRemoteServer);
    EStatus GetStatus() const;
    EKeyExchangeStates GetState() const { return m_State; }
    const std::optional<std::string>& GetSharedSecret() const { return m_KeyExchange_SharedSecret; }

    // 32 lower-case hex digits of the MD5 of the bytes.
    static std::string Md5Sum(std::span<const std::uint8_t> dataToHash);
    // The secret from an agreed value: used by both ends of the link.
    static std::optional<std::string> SharedSecretOf(const DiffieHellman& keyPair,
                                                     std::span<const std::uint8_t> otherPublicValue);

private:
    EKeyExchangeStates m_State = EKeyExchangeStates::eReady;
    std::optional<DiffieHellman> m_DHKeyExchange_DH;
    Bytes m_KeyExchange_A;
    Bytes m_DHKeyExchange_A_RemotePeer;
    std::optional<std::string> m_KeyExchange_SharedSecret;
    SharedSecretReadyCallback m_SharedSecretReadyCallback;
};

}  // namespace zp
