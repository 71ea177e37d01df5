/*
 * Pack enciphers a payload and puts a header and digest in front; Check tests the same layout in
 * reverse without deciphering. Both go through one Digest helper, so they hash the same bytes in
 * the same order.
 */
#include "platform/codec/AssetServerFile.h"

#include "platform/crypto/Aes.h"
#include "platform/crypto/Md5.h"

#include <algorithm>

namespace zp {
namespace {

// Joins the constant and the cipher bytes into one buffer, constant first; a different order would
// give another digest and refuse existing files.
std::optional<Md5::Digest> Digest(std::string_view hashKey, std::span<const uint8_t> cipher) {
    std::vector<uint8_t> hashed(hashKey.begin(), hashKey.end());
    hashed.insert(hashed.end(), cipher.begin(), cipher.end());
    return Md5::Hash(hashed);
}

}  // namespace

std::optional<std::vector<uint8_t>> AssetServerFile::Pack(std::span<const uint8_t> payload,
                                                          std::string_view key, std::string_view iv,
                                                          std::string_view hashKey) {
    if (hashKey.size() != d_HashKeyLength) {
        return std::nullopt;
    }
    // Enciphering comes first because the digest covers the cipher bytes, not the payload.
    std::optional<Aes::Bytes> cipher = Aes::EncryptCbc(Aes::BytesOf(key), Aes::BytesOf(iv), payload);
    if (!cipher) {
        return std::nullopt;
    }
    std::optional<Md5::Digest> digest = Digest(hashKey, *cipher);
    if (!digest) {
        return std::nullopt;
    }
    std::vector<uint8_t> file(d_AssetServerHeader.begin(), d_AssetServerHeader.end());
    file.insert(file.end(), digest->begin(), digest->end());
    file.insert(file.end(), cipher->begin(), cipher->end());
    return file;
}

AssetServerFile::ECheckResult AssetServerFile::Check(std::span<const uint8_t> body,
                                                     std::string_view hashKey) {
    if (hashKey.size() != d_HashKeyLength) {
        return ECheckResult::eBadHashKey;
    }
    // The size test must precede the comparisons, which read the first 24 bytes (8 of header, 16
    // of digest) without checking bounds. A body of exactly 24 bytes passes it with an empty
    // cipher part.
    if (body.size() < d_PayloadOffset) {
        return ECheckResult::eTooShort;
    }
    if (!std::equal(d_AssetServerHeader.begin(), d_AssetServerHeader.end(), body.begin())) {
        return ECheckResult::eBadHeader;
    }
    std::optional<Md5::Digest> digest = Digest(hashKey, body.subspan(d_PayloadOffset));
    // The stored digest sits in bytes 8 to 23. A digest that could not be computed is reported the
    // same way as one that differs.
    if (!digest || !std::equal(digest->begin(), digest->end(), body.begin() + d_AssetServerHeader.size())) {
        return ECheckResult::eBadDigest;
    }
    return ECheckResult::eOk;
}

}  // namespace zp
