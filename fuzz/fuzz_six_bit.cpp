// The six-bit text decoder on arbitrary bytes: never crashes, gives floor(8m/6) characters (one fewer
// for the padding byte) of its alphabet, and what it gives packs and unpacks to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "online/link/NetworkMessageFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using Frame = zp::NetworkMessageFrame;
    const std::string text = Frame::DecodeSixBit(std::span<const uint8_t>(data, size));
    const std::size_t most = size * 8 / 6;
    if (text.size() != most && text.size() + 1 != most) {
        std::abort();
    }
    for (const char c : text) {
        const bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '_' || c == Frame::d_SplitChar;
        if (!inAlphabet) {
            std::abort();
        }
    }
    // A trailing '_' is dropped by the packing; every other text comes back as it was.
    std::string kept = text;
    while (!kept.empty() && kept.back() == '_') {
        kept.pop_back();
    }
    if (!kept.empty() && !Frame::SixBitRoundTrips(kept)) {
        std::abort();
    }
    return 0;
}
