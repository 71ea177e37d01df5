// Strict Base64 and AES-CBC with PKCS7: published test vectors, the canonical-form rules of the decoder,
// and every way a cipher text can fail to decipher ending in a miss rather than garbage.
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/base_Hex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp {
namespace {

using Bytes = std::vector<uint8_t>;

using test::FromHex;

Bytes FromText(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

struct Base64Vector {
    const char* m_Plain;
    const char* m_Encoded;
};

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    const Base64Vector vectors[] = {{"", ""},
                                    {"f", "Zg=="},
                                    {"fo", "Zm8="},
                                    {"foo", "Zm9v"},
                                    {"foob", "Zm9vYg=="},
                                    {"fooba", "Zm9vYmE="},
                                    {"foobar", "Zm9vYmFy"}};
    for (const auto& vector : vectors) {
        EXPECT_EQ(Base64::Encode(std::string_view(vector.m_Plain)), vector.m_Encoded);
        const auto decoded = Base64::Decode(vector.m_Encoded);
        ASSERT_TRUE(decoded) << vector.m_Encoded;
        EXPECT_EQ(*decoded, FromText(vector.m_Plain));
    }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
    Bytes all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<uint8_t>(i));
    }
    for (std::size_t length = 0; length <= all.size(); length += 37) {
        const Bytes part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        const std::string text = Base64::Encode(part);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(Base64::Decode(text), part);
    }
}

TEST(Base64Test, RefusesAnythingButTheCanonicalForm) {
    const char* bad[] = {
        "Zg",      // missing padding
        "Zg=",     // length not a multiple of four
        "Zg===",   // too much padding
        "Z===",    // three padding characters
        "====",    // padding only
        "Zh==",    // non-zero bits after the last byte
        "Zm9=",    // the same with one padding character
        "Zm=v",    // padding in the middle
        "=Zm9",    // padding at the start
        "Zm9v\n",  // a line break
        "Zm9v\r\nZm9v",
        "Zm 9v",           // white space
        "-_==",            // the URL alphabet
        "Zm9v\xC3\xA9Zg",  // a non-ASCII character
    };
    for (const char* text : bad) {
        EXPECT_FALSE(Base64::Decode(text)) << text;
    }
    EXPECT_FALSE(Base64::Decode(std::string_view("Zm\0v", 4)));
}

TEST(AesTest, MatchesTheCbcTestVectorsForBothKeySizes) {
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    struct Case {
        const char* m_Key;
        const char* m_FirstBlock;
    };
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd6"},
    };
    for (const auto& testCase : cases) {
        const Bytes key = FromHex(testCase.m_Key);
        const auto cipher = Aes::EncryptCbc(key, iv, plain);
        ASSERT_TRUE(cipher);
        // A whole block of plain text gains a whole block of padding.
        ASSERT_EQ(cipher->size(), 32u);
        EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + 16), FromHex(testCase.m_FirstBlock));
        EXPECT_EQ(Aes::DecryptCbc(key, iv, *cipher), plain);
    }
}

TEST(AesTest, PadsEveryLengthToWholeBlocksAndBack) {
    const Bytes key = FromText("0123456789abcdef");
    const Bytes iv = FromText("fedcba9876543210");
    for (std::size_t length = 0; length <= 33; ++length) {
        const Bytes plain(length, static_cast<uint8_t>('a' + length % 26));
        const auto cipher = Aes::EncryptCbc(key, iv, plain);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16);
        EXPECT_EQ(Aes::DecryptCbc(key, iv, *cipher), plain);
    }
}

TEST(AesTest, RefusesBadKeysVectorsAndCipherTexts) {
    const Bytes key = FromText("0123456789abcdef");
    const Bytes iv = FromText("fedcba9876543210");
    const Bytes plain = FromText("a plain text of some length");
    const Bytes cipher = *Aes::EncryptCbc(key, iv, plain);

    for (std::size_t keySize : {0u, 15u, 17u, 24u, 31u, 33u}) {
        const Bytes badKey(keySize, 'k');
        EXPECT_FALSE(Aes::EncryptCbc(badKey, iv, plain)) << keySize;
        EXPECT_FALSE(Aes::DecryptCbc(badKey, iv, cipher)) << keySize;
    }
    for (std::size_t ivSize : {0u, 8u, 15u, 17u, 32u}) {
        const Bytes badIv(ivSize, 'v');
        EXPECT_FALSE(Aes::EncryptCbc(key, badIv, plain)) << ivSize;
        EXPECT_FALSE(Aes::DecryptCbc(key, badIv, cipher)) << ivSize;
    }
    EXPECT_FALSE(Aes::DecryptCbc(key, iv, Bytes{}));
    EXPECT_FALSE(Aes::DecryptCbc(key, iv, Bytes(cipher.begin(), cipher.end() - 1)));  // not whole blocks

    // Two blocks whose second deciphers to sixteen zero bytes: never valid padding.
    const Bytes zeroTail = [&] {
        Bytes twoBlocks = FromText("sixteen bytes...");
        twoBlocks.resize(32, 0);
        Bytes withPadding = *Aes::EncryptCbc(key, iv, twoBlocks);
        withPadding.resize(32);  // drop the padding block
        return withPadding;
    }();
    EXPECT_FALSE(Aes::DecryptCbc(key, iv, zeroTail));
}

TEST(AesTest, TextFormCarriesTheVectorOnlyWhenAsked) {
    const Bytes key = FromText("0123456789abcdef0123456789abcdef");
    const Bytes iv = FromText("fedcba9876543210");
    const Bytes otherIv = FromText("0000000000000000");
    const Bytes plain = FromText("hello");

    const auto bare = Aes::EncryptToText(key, iv, plain, false);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->find("::"), std::string::npos);
    EXPECT_EQ(Aes::DecryptFromText(key, iv, *bare), plain);

    const auto carried = Aes::EncryptToText(key, iv, plain, true);
    ASSERT_TRUE(carried);
    EXPECT_EQ(*carried, *bare + "::" + Base64::Encode(iv));
    // The carried vector wins over the default one; a further "::" part is ignored.
    EXPECT_EQ(Aes::DecryptFromText(key, otherIv, *carried), plain);
    EXPECT_EQ(Aes::DecryptFromText(key, otherIv, *carried + "::ignored"), plain);

    EXPECT_FALSE(Aes::DecryptFromText(key, iv, *bare + "::not base64"));
    EXPECT_FALSE(Aes::DecryptFromText(key, iv, *bare + "::" + Base64::Encode(std::string_view("short"))));
    EXPECT_FALSE(Aes::DecryptFromText(key, iv, "not base64"));
    EXPECT_FALSE(Aes::DecryptFromText(key, iv, ""));
}

}  // namespace
}  // namespace zp
