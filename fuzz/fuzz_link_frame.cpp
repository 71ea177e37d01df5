// The message frame's readers on arbitrary bytes, both ways: never crash or read out of bounds, and a
// frame a link would send that is read back whole, with a good hash, is built again byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "online/link/NetworkMessageFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using Frame = zp::NetworkMessageFrame;
    const std::span<const uint8_t> bytes(data, size);
    (void)Frame::ReadIncoming(bytes);
    const auto outgoing = Frame::ReadOutgoing(bytes);
    if (outgoing && outgoing->m_Hash == Frame::Hash(static_cast<uint32_t>(outgoing->m_SendOrder),
                                                    outgoing->m_Payload.m_Text)) {
        const Frame::Bytes again =
            Frame::BuildOutgoing(outgoing->m_Route, outgoing->m_SendOrder, outgoing->m_Payload);
        // A long hash count is accepted on reading but never written; only canonical frames compare.
        if (size > 6 && data[6] == Frame::d_HashLength && again != Frame::Bytes(bytes.begin(), bytes.end())) {
            std::abort();
        }
    }
    return 0;
}
