// Appends fixed-schema little-endian fields to a growing byte buffer for stored and handed-off records.
// Owned by whoever encodes one record; a write that cannot be represented marks the writer failed, and a
// failed writer's bytes must never be used (see Record.h, which refuses them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zp {

class ByteWriter {
public:
    ByteWriter() = default;

    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteI32(int32_t value);
    void WriteI64(int64_t value);
    void WriteU64(uint64_t value);
    // Floats are stored as their IEEE 754 bit patterns, so every value (NaN payloads included) survives.
    void WriteF32(float value);
    void WriteF64(double value);
    // One byte, 0 or 1.
    void WriteBool(bool value);
    // A u32 byte count followed by the text's bytes (UTF-8), stored exactly as given.
    void WriteString(std::string_view text);
    // A u32 element count written before a sequence; fails when the count does not fit.
    void WriteCount(std::size_t count);
    void WriteBytes(std::span<const uint8_t> bytes);
    // Overwrites four already written bytes at offset (used to patch a length written ahead).
    void PatchU32(std::size_t offset, uint32_t value);

    // Marks the output unusable; record writers call it for a value they cannot encode.
    void Fail() { m_Failed = true; }
    bool Failed() const { return m_Failed; }

    std::size_t Size() const { return m_Bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_Bytes); }

private:
    std::vector<uint8_t> m_Bytes;
    bool m_Failed = false;
};

}  // namespace zp
