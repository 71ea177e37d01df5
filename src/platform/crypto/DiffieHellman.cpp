/*
 * Builds a key pair and combines it with the other side's public value, both by modular
 * exponentiation in one helper. Creation draws random bytes and sends them down the same path as a
 * given exponent, which computes the public value once and stores it beside the exponent. Big
 * numbers live inside a single call under owning pointers; between calls the object keeps plain
 * byte vectors.
 */
#include "platform/crypto/DiffieHellman.h"

#include "platform/crypto/SecureRandom.h"

#include <openssl/bn.h>

#include <memory>

namespace zp {
namespace {

// BN_clear_free wipes the number's memory before freeing it, which matters because some of these
// numbers hold the private exponent or the agreed secret.
struct BnFree {
    void operator()(BIGNUM* bn) const { BN_clear_free(bn); }
};
struct BnCtxFree {
    void operator()(BN_CTX* context) const { BN_CTX_free(context); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
using BnCtx = std::unique_ptr<BN_CTX, BnCtxFree>;

Bn FromBytes(std::span<const std::uint8_t> bytes) {
    return Bn(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
}

// BN_num_bytes counts from the highest non-zero byte, so the length varies with the value: a
// result below 2^1016 takes fewer than 128 bytes, and zero gives an empty vector.
DiffieHellman::Bytes ToBytes(const BIGNUM& bn) {
    DiffieHellman::Bytes bytes(static_cast<std::size_t>(BN_num_bytes(&bn)));
    BN_bn2bin(&bn, bytes.data());
    return bytes;
}

Bn PrimeBn() {
    return Bn(BN_get_rfc2409_prime_1024(nullptr));
}

// base ^ exponent mod p, as bytes; nothing when OpenSSL fails.
std::optional<DiffieHellman::Bytes> ModExp(const BIGNUM& base, std::span<const std::uint8_t> exponent) {
    const Bn prime = PrimeBn();
    const Bn power = FromBytes(exponent);
    Bn result(BN_new());
    const BnCtx context(BN_CTX_new());
    if (!prime || !power || !result || !context ||
        BN_mod_exp(result.get(), &base, power.get(), prime.get(), context.get()) != 1) {
        return std::nullopt;
    }
    return ToBytes(*result);
}

}  // namespace

// Built on first use and then shared; C++ makes this initialisation thread-safe. If OpenSSL fails
// here the vector is empty, and IsValidPublicValue then refuses every value.
const DiffieHellman::Bytes& DiffieHellman::Prime() {
    static const Bytes d_Prime = [] {
        const Bn prime = PrimeBn();
        return prime ? ToBytes(*prime) : Bytes();
    }();
    return d_Prime;
}

std::optional<DiffieHellman> DiffieHellman::Create() {
    std::optional<Bytes> exponent = SecureRandom::Bytes(d_PrivateExponentBits / 8);
    if (!exponent) {
        return std::nullopt;
    }
    // The top bit set keeps the exponent a full 160 bits; a zero exponent cannot occur.
    (*exponent)[0] |= 0x80;
    return FromPrivateExponent(*exponent);
}

std::optional<DiffieHellman> DiffieHellman::FromPrivateExponent(std::span<const std::uint8_t> exponent) {
    const Bn power = FromBytes(exponent);
    // The limit applies to the number, not the span's length, so leading zero bytes are accepted
    // here and dropped when ToBytes stores the exponent.
    if (!power || BN_is_zero(power.get()) ||
        BN_num_bits(power.get()) > static_cast<int>(d_PrivateExponentBits)) {
        return std::nullopt;
    }
    Bn generator(BN_new());
    if (!generator || BN_set_word(generator.get(), d_Generator) != 1) {
        return std::nullopt;
    }
    DiffieHellman agreement;
    agreement.m_PrivateExponent = ToBytes(*power);
    std::optional<Bytes> publicValue = ModExp(*generator, agreement.m_PrivateExponent);
    if (!publicValue) {
        return std::nullopt;
    }
    agreement.m_PublicValue = std::move(*publicValue);
    return agreement;
}

bool DiffieHellman::IsValidPublicValue(std::span<const std::uint8_t> value) {
    // With a leading zero ruled out, a span longer than the prime must be a larger number, so it
    // is refused before a big number is built from it.
    if (value.empty() || value.front() == 0 || value.size() > Prime().size()) {
        return false;
    }
    const Bn number = FromBytes(value);
    const Bn prime = PrimeBn();
    Bn one(BN_new());
    Bn primeMinusOne(BN_new());
    if (!number || !prime || !one || !primeMinusOne || BN_one(one.get()) != 1 ||
        BN_sub(primeMinusOne.get(), prime.get(), one.get()) != 1) {
        return false;
    }
    return BN_cmp(number.get(), one.get()) > 0 && BN_cmp(number.get(), primeMinusOne.get()) < 0;
}

std::optional<DiffieHellman::Bytes> DiffieHellman::Agree(
    std::span<const std::uint8_t> otherPublicValue) const {
    if (!IsValidPublicValue(otherPublicValue)) {
        return std::nullopt;
    }
    const Bn other = FromBytes(otherPublicValue);
    if (!other) {
        return std::nullopt;
    }
    return ModExp(*other, m_PrivateExponent);
}

}  // namespace zp
