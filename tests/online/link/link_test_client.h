// A client end of the link made by hand for server tests: it frames with its own order count,
// agrees a key from its own key pair, and can be told to send what a real link never would.
#pragma once

#include "online/link/NetworkDiffieHellman.h"
#include "online/link/NetworkMessageFrame.h"
#include "platform/crypto/DiffieHellman.h"
#include "platform/udp/UdpAesEncryption.h"

#include <optional>
#include <string>
#include <vector>

namespace zp::test {

class LinkTestClient {
public:
    using Frame = NetworkMessageFrame;
    using Bytes = std::vector<std::uint8_t>;

    LinkTestClient() : m_Keys(*DiffieHellman::Create()) {}

    // The next frame in order, encrypted once a key is agreed.
    Bytes Next(Frame::ERoute route, const Frame::Payload& payload) {
        return Seal(Frame::BuildOutgoing(route, m_Order++, payload));
    }
    Bytes Control(const std::vector<std::string>& fields) {
        return Next(Frame::ERoute::eControl, *Frame::MakeTextPayload(fields));
    }
    Bytes Relay(const std::vector<std::string>& fields) {
        return Next(Frame::ERoute::eRelay, *Frame::MakeTextPayload(fields));
    }
    Bytes KeyExchange() {
        return Next(Frame::ERoute::eControl,
                    *Frame::MakeCommandPayload("DHKeyExchange", m_Keys.GetPublicValue()));
    }
    Bytes Seal(Bytes frame) const { return m_Cipher ? *m_Cipher->Encrypt(frame) : frame; }

    // The server's answer to the key exchange, in the clear: agrees the key.
    bool TakeKeyAnswer(const Bytes& message) {
        const std::optional<Frame::Incoming> answer = Frame::ReadIncoming(message);
        if (!answer || answer->m_Text != "DHKeyExchange" ||
            answer->m_Hash != Frame::Hash(answer->m_HashCount, answer->m_Text)) {
            return false;
        }
        const std::optional<std::string> secret =
            NetworkDiffieHellman::SharedSecretOf(m_Keys, answer->m_Data);
        if (!secret) {
            return false;
        }
        m_Cipher = UdpAesEncryption::FromKeyText(*secret);
        return m_Cipher.has_value();
    }
    // A message from the server after the agreement.
    std::optional<Frame::Incoming> Read(const Bytes& message) const {
        if (!m_Cipher) {
            return Frame::ReadIncoming(message);
        }
        const std::optional<Bytes> plain = m_Cipher->Decrypt(message);
        return plain ? Frame::ReadIncoming(*plain) : std::nullopt;
    }

    std::int32_t m_Order = 0;
    DiffieHellman m_Keys;
    std::optional<UdpAesEncryption> m_Cipher;
};

}  // namespace zp::test
