// The game's check and decipher of downloaded asset files on arbitrary bodies. The first byte picks
// what the rest is: the body as downloaded; the cipher bytes, framed here with the header and a good
// digest so the decipher is reached; or a payload, packed here as the server packs it, which must read
// back exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "ShippedSettings.h"
#include "online/http/AssetServerRequestInfo.h"
#include "online/http/ZanthServerLib.h"
#include "platform/codec/AssetServerFile.h"
#include "platform/crypto/Md5.h"

namespace {

using Bytes = std::vector<uint8_t>;
using zp::AssetServerFile;
using zp::AssetServerRequestInfo;

Bytes Framed(std::span<const uint8_t> cipher) {
    const std::string hashKey = AssetServerRequestInfo::GetAssetHashKey();
    Bytes hashed(hashKey.begin(), hashKey.end());
    hashed.insert(hashed.end(), cipher.begin(), cipher.end());
    const auto digest = zp::Md5::Hash(hashed);
    if (!digest) {
        std::abort();
    }
    Bytes body(AssetServerFile::d_AssetServerHeader.begin(), AssetServerFile::d_AssetServerHeader.end());
    body.insert(body.end(), digest->begin(), digest->end());
    body.insert(body.end(), cipher.begin(), cipher.end());
    return body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    zp::fuzz::InstallShippedSettings();
    if (size == 0) {
        return 0;
    }
    const std::span<const uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            (void)AssetServerRequestInfo::ReadBody(rest);
            break;
        case 1: {
            const Bytes body = Framed(rest);
            if (AssetServerFile::Check(body, AssetServerRequestInfo::GetAssetHashKey()) !=
                AssetServerFile::ECheckResult::eOk) {
                std::abort();
            }
            (void)AssetServerRequestInfo::ReadBody(body);
            break;
        }
        default: {
            const auto body = AssetServerFile::Pack(rest, AssetServerRequestInfo::GetAssetEncryptionKey(),
                                                    zp::ZanthServerLib::EncryptDecrypt::DefaultIv(),
                                                    AssetServerRequestInfo::GetAssetHashKey());
            if (!body) {
                std::abort();
            }
            const auto plain = AssetServerRequestInfo::ReadBody(*body);
            if (!plain || !std::equal(plain->begin(), plain->end(), rest.begin(), rest.end())) {
                std::abort();
            }
            break;
        }
    }
    return 0;
}
