// The encrypted UDP link to the game server or a chain server. Built so far: a link of the given
// encryption type with the framing, sends, reading and disconnects of NetworkBase; it stays
// unconnected (its sends report failure) until it is given a connection. Still to come with the
// connection work: the UDP client as its transport, the Diffie-Hellman key agreement and AES of
// every message.
#pragma once

#include "online/link/NetworkBase.h"

namespace zp {

class NetworkZanth : public NetworkBase {
public:
    enum class EEncryptionTypes { eNone = 0, eDiffieHellmanAES = 1 };

    explicit NetworkZanth(EEncryptionTypes eEncryptionType) : m_eEncryptionType(eEncryptionType) {}

    EEncryptionTypes GetEncryptionType() const { return m_eEncryptionType; }

private:
    EEncryptionTypes m_eEncryptionType;
};

}  // namespace zp
