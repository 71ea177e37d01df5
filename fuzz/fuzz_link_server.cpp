// The game server's handling of whatever its connections send. The input is a run of messages, each
// one byte (connection number in the low two bits; the top bit asks the harness to encrypt it for
// connection 0, which has agreed a key, so that the handling after the agreement is reached), two
// length bytes and the message. Never crashes; whatever it sends is a frame a client can read; a
// connection it has closed is never sent anything again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>

#include "LinkServerCore.h"
#include "online/link/NetworkDiffieHellman.h"
#include "online/link/NetworkMessageFrame.h"

namespace {

using Frame = zp::NetworkMessageFrame;
using Core = zp::LinkServerCore;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Core core(zp::LinkServerSettings(), Core::ERole::eChainServer, 0);
    for (Core::ConnectionId connection = 0; connection < 4; ++connection) {
        core.OnConnected(connection, 0.0);
    }
    // Connection 0 agrees a key as a client does.
    static const uint8_t d_Exponent[] = {0x5a, 0x17, 0x33};
    const auto keys = zp::DiffieHellman::FromPrivateExponent(d_Exponent);
    const auto exchange = Frame::MakeCommandPayload("DHKeyExchange", keys->GetPublicValue());
    core.OnData(0, Frame::BuildOutgoing(Frame::ERoute::eControl, 0, *exchange), 0.0);
    std::optional<zp::UdpAesEncryption> cipher;
    for (const Core::Send& send : core.TakeSends()) {
        const auto answer = Frame::ReadIncoming(send.m_Message);
        const auto secret =
            answer ? zp::NetworkDiffieHellman::SharedSecretOf(*keys, answer->m_Data) : std::nullopt;
        if (secret) {
            cipher = zp::UdpAesEncryption::FromKeyText(*secret);
        }
    }
    if (!cipher) {
        std::abort();
    }
    core.PairAllWaiting();

    std::set<Core::ConnectionId> closed;
    std::size_t at = 0;
    double now = 0.0;
    while (at + 3 <= size) {
        const uint8_t head = data[at];
        const std::size_t length = std::min<std::size_t>(size - at - 3, data[at + 1] | (data[at + 2] << 8));
        const std::span<const uint8_t> message(data + at + 3, length);
        at += 3 + length;
        const Core::ConnectionId connection = head & 3;
        if ((head & 0x80) != 0 && connection == 0) {
            core.OnData(0, *cipher->Encrypt(message), now);
        } else {
            core.OnData(connection, message, now);
        }
        now += 1.0;
        core.Tick(now);
        for (const Core::Close& close : core.TakeCloses()) {
            closed.insert(close.m_Connection);
        }
        for (const Core::Send& send : core.TakeSends()) {
            if (closed.count(send.m_To) != 0) {
                std::abort();
            }
            if (send.m_To == 0) {
                const auto plain = cipher->Decrypt(send.m_Message);
                if (!plain || !Frame::ReadIncoming(*plain)) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
