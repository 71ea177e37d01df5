// Reads the fields that ByteWriter wrote, from a borrowed byte span, checking every length against what is
// left. Owned by whoever decodes one record. The first read that runs past the end or meets a malformed
// value marks the reader failed; from then on every read returns a zero value and the caller discards the
// whole record (see Record.h), so a half-read record is never used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zp {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    int32_t ReadI32();
    int64_t ReadI64();
    uint64_t ReadU64();
    float ReadF32();
    double ReadF64();
    // Only the bytes 0 and 1 are booleans; anything else fails the reader.
    bool ReadBool();
    // A u32 byte count and that many bytes, returned exactly as stored.
    std::string ReadString();
    // A u32 element count of a sequence whose elements take at least minBytesPerElement bytes each; a count
    // that the remaining bytes cannot hold fails the reader, so a corrupt count never drives a huge
    // allocation.
    std::size_t ReadCount(std::size_t minBytesPerElement);
    // The next count bytes, or an empty span (and a failed reader) when fewer are left.
    std::span<const uint8_t> ReadBytes(std::size_t count);

    // Marks the input unusable; record readers call it for a value outside the record's schema.
    void Fail() { m_Failed = true; }
    bool Failed() const { return m_Failed; }
    bool Ok() const { return !m_Failed; }

    std::size_t Position() const { return m_Position; }
    std::size_t Remaining() const { return m_Bytes.size() - m_Position; }
    bool AtEnd() const { return m_Position == m_Bytes.size(); }

private:
    // Moves past count bytes and returns where they start, or nullptr (failing the reader) when too few are
    // left.
    const uint8_t* Take(std::size_t count);

    template <typename U>
    U ReadLittleEndian();

    std::span<const uint8_t> m_Bytes;
    std::size_t m_Position = 0;
    bool m_Failed = false;
};

}  // namespace zp
