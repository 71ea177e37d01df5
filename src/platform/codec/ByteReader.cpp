/*
 * Decodes little-endian fields through one gate: Take checks the bytes left, advances the position
 * and hands out a pointer, and the typed reads build on it. After a failure Take neither moves nor
 * returns bytes, so callers may chain reads and test the reader once at the end. Signed and
 * floating-point reads fetch the unsigned pattern of the same width and reinterpret it.
 */
#include "platform/codec/ByteReader.h"

#include <algorithm>
#include <bit>

namespace zp {

const uint8_t* ByteReader::Take(std::size_t count) {
    // Comparing with what is left, rather than adding count to the position, cannot wrap for a
    // huge count.
    if (m_Failed || count > Remaining()) {
        m_Failed = true;
        return nullptr;
    }
    const uint8_t* start = m_Bytes.data() + m_Position;
    m_Position += count;
    return start;
}

template <typename U>
U ByteReader::ReadLittleEndian() {
    const uint8_t* bytes = Take(sizeof(U));
    if (bytes == nullptr) {
        return 0;
    }
    U value = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        // Bytes 34 12 (hex) give 0x34, then 0x34 | 0x1200 = 0x1234, whatever the host's byte
        // order.
        value = static_cast<U>(value | (static_cast<U>(bytes[i]) << (8 * i)));
    }
    return value;
}

uint8_t ByteReader::ReadU8() {
    return ReadLittleEndian<uint8_t>();
}

uint16_t ByteReader::ReadU16() {
    return ReadLittleEndian<uint16_t>();
}

uint32_t ByteReader::ReadU32() {
    return ReadLittleEndian<uint32_t>();
}

int32_t ByteReader::ReadI32() {
    return static_cast<int32_t>(ReadLittleEndian<uint32_t>());
}

int64_t ByteReader::ReadI64() {
    return static_cast<int64_t>(ReadLittleEndian<uint64_t>());
}

uint64_t ByteReader::ReadU64() {
    return ReadLittleEndian<uint64_t>();
}

float ByteReader::ReadF32() {
    return std::bit_cast<float>(ReadLittleEndian<uint32_t>());
}

double ByteReader::ReadF64() {
    return std::bit_cast<double>(ReadLittleEndian<uint64_t>());
}

bool ByteReader::ReadBool() {
    const uint8_t value = ReadU8();
    if (value > 1) {
        m_Failed = true;
        return false;
    }
    return value == 1;
}

std::string ByteReader::ReadString() {
    const uint32_t length = ReadU32();
    const uint8_t* bytes = Take(length);
    if (bytes == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

std::size_t ByteReader::ReadCount(std::size_t minBytesPerElement) {
    const uint32_t count = ReadU32();
    if (m_Failed) {
        return 0;
    }
    // An element of no bytes would let any count through; count it as one byte.
    const std::size_t perElement = std::max<std::size_t>(minBytesPerElement, 1);
    // Dividing avoids the overflow a multiplication could hit: 20 bytes left at 8 each allow 2
    // elements, so a count of 3 fails.
    if (count > Remaining() / perElement) {
        m_Failed = true;
        return 0;
    }
    return count;
}

std::span<const uint8_t> ByteReader::ReadBytes(std::size_t count) {
    const uint8_t* bytes = Take(count);
    if (bytes == nullptr) {
        return {};
    }
    // The span points into the reader's input, so it must not outlive that buffer.
    return {bytes, count};
}

}  // namespace zp
