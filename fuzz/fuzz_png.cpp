// The PNG decoder of downloaded and shipped pictures on arbitrary bytes: it never crashes, leaks or
// reads outside its input, what it decodes has the pixels its size says, and a small decoded image
// encodes to a file that decodes to the same pixels. libpng is not instrumented, so the fuzzer sees
// little of it: when the first byte is odd, the chunk checksums of the rest are put right first, so
// that mutations inside chunks reach libpng's readers instead of its checksum test.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/render/PngImage.h"

namespace {

uint32_t ReadBigEndian(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// Past the 8-byte signature: length, type, data, checksum of type and data.
void FixChunkChecksums(std::vector<uint8_t>& file) {
    std::size_t at = 8;
    while (at + 12 <= file.size()) {
        const uint32_t length = ReadBigEndian(&file[at]);
        if (length > file.size() - at - 12) {
            return;
        }
        const auto checksum = static_cast<uint32_t>(crc32(0, &file[at + 4], static_cast<uInt>(length + 4)));
        uint8_t* out = &file[at + 8 + length];
        out[0] = static_cast<uint8_t>(checksum >> 24);
        out[1] = static_cast<uint8_t>(checksum >> 16);
        out[2] = static_cast<uint8_t>(checksum >> 8);
        out[3] = static_cast<uint8_t>(checksum);
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::vector<uint8_t> file(data + 1, data + size);
    if ((data[0] & 1) != 0) {
        FixChunkChecksums(file);
    }
    const auto image = zp::PngImage::Decode(file);
    if (!image) {
        return 0;
    }
    if (image->m_Width <= 0 || image->m_Height <= 0 || image->m_Width > zp::PngImage::d_MaxDimension ||
        image->m_Height > zp::PngImage::d_MaxDimension ||
        image->m_Pixels.size() !=
            static_cast<std::size_t>(image->m_Width) * static_cast<std::size_t>(image->m_Height)) {
        std::abort();
    }
    if (image->m_Pixels.size() <= 64 * 64) {
        const auto encoded = image->Encode();
        if (!encoded) {
            std::abort();
        }
        const auto again = zp::PngImage::Decode(*encoded);
        if (!again || again->m_Width != image->m_Width || again->m_Height != image->m_Height ||
            again->m_Pixels != image->m_Pixels) {
            std::abort();
        }
    }
    return 0;
}
