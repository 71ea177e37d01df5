/*
 * Checks MD5 against a known digest and against its own byte-vector overload, and checks that the
 * random source gives the requested length and does not repeat itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/crypto/Md5.h"
#include "platform/crypto/SecureRandom.h"

namespace zp {
namespace {

TEST(Md5Test, DigestBytesAndHex) {
    // RFC 1321: MD5("abc").
    const std::optional<Md5::Digest> digest = Md5::Hash(std::string_view("abc"));
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ((*digest)[0], 0x90);
    EXPECT_EQ((*digest)[15], 0x72);
    EXPECT_EQ(Md5::ToHex(*digest), "900150983cd24fb0d6963f7d28e17f72");
    // Bytes are hashed as they are, including NUL and bytes above 0x7F.
    const std::string binary("\x00\xff", 2);
    EXPECT_EQ(Md5::HexDigest(binary), Md5::ToHex(*Md5::Hash(std::vector<uint8_t>{0x00, 0xff})));
    EXPECT_NE(Md5::HexDigest(binary), Md5::HexDigest(""));
}

TEST(SecureRandomTest, FillsAndDiffers) {
    const std::optional<std::vector<uint8_t>> a = SecureRandom::Bytes(32);
    const std::optional<std::vector<uint8_t>> b = SecureRandom::Bytes(32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    // Two honest 32-byte draws match with chance 2^-256, so equality here means repeated output.
    EXPECT_NE(*a, *b);
    // A length of zero counts as success, with a value present, not as a failed read.
    EXPECT_TRUE(SecureRandom::Bytes(0).has_value());
}

}  // namespace
}  // namespace zp
