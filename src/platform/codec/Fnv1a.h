// The 64-bit FNV-1a hash, fed byte by byte: the fingerprint that determinism checks, pinned results
// and tools compare. Stateless and constexpr; a running hash is a plain value that callers carry.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace zp {

class Fnv1a {
public:
    static constexpr std::uint64_t d_OffsetBasis = 0xcbf29ce484222325ULL;
    static constexpr std::uint64_t d_Prime = 0x100000001b3ULL;

    static constexpr std::uint64_t AddByte(std::uint64_t hash, std::uint8_t byte) {
        return (hash ^ byte) * d_Prime;
    }
    // The low byteCount bytes of value, least significant first.
    static constexpr std::uint64_t AddLittleEndian(std::uint64_t hash, std::uint64_t value, int byteCount) {
        for (int i = 0; i < byteCount; ++i) {
            hash = AddByte(hash, static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return hash;
    }
    // The four bytes of the float's bits, least significant first.
    static constexpr std::uint64_t AddFloat(std::uint64_t hash, float value) {
        return AddLittleEndian(hash, std::bit_cast<std::uint32_t>(value), 4);
    }
    static constexpr std::uint64_t AddBytes(std::uint64_t hash, std::string_view bytes) {
        for (const char byte : bytes) {
            hash = AddByte(hash, static_cast<std::uint8_t>(byte));
        }
        return hash;
    }
    // Sixteen lower-case hex digits.
    static std::string ToText(std::uint64_t hash);
};

}  // namespace zp
