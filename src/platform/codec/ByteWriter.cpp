/*
 * Appends values to one growing vector, lowest byte first, after turning signed and floating-point
 * values into unsigned patterns of the same width. A length or count too large for its u32 prefix
 * sets the failure flag and appends nothing. Later writes still append after a failure, so the
 * flag must be checked before the bytes are used. PatchU32 overwrites in place and never grows the
 * vector.
 */
#include "platform/codec/ByteWriter.h"

#include <bit>
#include <limits>

namespace zp {

namespace {

template <typename U>
void AppendLittleEndian(std::vector<uint8_t>& bytes, U value) {
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        // 0x1234 as a u16 appends 34, then 12 (hex).
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

void ByteWriter::WriteU8(uint8_t value) {
    m_Bytes.push_back(value);
}

void ByteWriter::WriteU16(uint16_t value) {
    AppendLittleEndian(m_Bytes, value);
}

void ByteWriter::WriteU32(uint32_t value) {
    AppendLittleEndian(m_Bytes, value);
}

void ByteWriter::WriteI32(int32_t value) {
    AppendLittleEndian(m_Bytes, static_cast<uint32_t>(value));
}

void ByteWriter::WriteI64(int64_t value) {
    AppendLittleEndian(m_Bytes, static_cast<uint64_t>(value));
}

void ByteWriter::WriteU64(uint64_t value) {
    AppendLittleEndian(m_Bytes, value);
}

void ByteWriter::WriteF32(float value) {
    AppendLittleEndian(m_Bytes, std::bit_cast<uint32_t>(value));
}

void ByteWriter::WriteF64(double value) {
    AppendLittleEndian(m_Bytes, std::bit_cast<uint64_t>(value));
}

void ByteWriter::WriteBool(bool value) {
    m_Bytes.push_back(value ? 1 : 0);
}

void ByteWriter::WriteCount(std::size_t count) {
    if (count > std::numeric_limits<uint32_t>::max()) {
        Fail();
        return;
    }
    WriteU32(static_cast<uint32_t>(count));
}

void ByteWriter::WriteString(std::string_view text) {
    if (text.size() > std::numeric_limits<uint32_t>::max()) {
        Fail();
        return;
    }
    WriteU32(static_cast<uint32_t>(text.size()));
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
}

void ByteWriter::WriteBytes(std::span<const uint8_t> bytes) {
    m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
}

void ByteWriter::PatchU32(std::size_t offset, uint32_t value) {
    // Testing offset first keeps the subtraction from wrapping: with 16 bytes written, offset 12
    // leaves exactly 4 and passes, while 13 fails and changes nothing.
    if (offset > m_Bytes.size() || m_Bytes.size() - offset < 4) {
        Fail();
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        m_Bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

}  // namespace zp
