// One side of a Diffie-Hellman key agreement over the 1024-bit MODP group of RFC 2409 (its second
// Oakley group) with the generator 22 and a 160-bit private exponent, on OpenSSL's big numbers.
// Values travel as unsigned big-endian bytes without leading zeros. A plain value owned by whoever
// agrees a key; stateless apart from its key pair, callable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zp {

class DiffieHellman {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr unsigned d_Generator = 22;
    static constexpr std::size_t d_PrivateExponentBits = 160;

    // The group's prime, big-endian (128 bytes).
    static const Bytes& Prime();

    // A fresh key pair with a random private exponent; nothing when the random source fails.
    static std::optional<DiffieHellman> Create();
    // A key pair with the given private exponent (big-endian), for tests with known values;
    // nothing for an exponent of 0 or of more than 160 bits.
    static std::optional<DiffieHellman> FromPrivateExponent(std::span<const std::uint8_t> exponent);

    // 1 < value < p - 1: anything else (0, 1, p - 1 or beyond the prime, or bytes with leading
    // zeros) would give a secret the other side can predict or is not a value at all.
    static bool IsValidPublicValue(std::span<const std::uint8_t> value);

    const Bytes& GetPublicValue() const { return m_PublicValue; }
    // The agreed value with the other side's public value; nothing when that value is not valid.
    std::optional<Bytes> Agree(std::span<const std::uint8_t> otherPublicValue) const;

private:
    DiffieHellman() = default;

    Bytes m_PrivateExponent;
    Bytes m_PublicValue;
};

}  // namespace zp
