// The AES text helper: its text form, the first-line rule, the key sizes, and every bad input giving
// "not available" instead of an error.
#include "online/http/ZanthServerLib.h"

#include "app/globals/GameSettings.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp {
namespace {

using Crypt = ZanthServerLib::EncryptDecrypt;

// 16 bytes select AES-128 and 32 bytes AES-256, the two key lengths the helper takes.
constexpr std::string_view d_Key16 = "0123456789abcdef";
constexpr std::string_view d_Key32 = "0123456789abcdef0123456789ABCDEF";
// Has the same length as d_Key16, so it passes the size check and fails only through the
// deciphered bytes.
constexpr std::string_view d_OtherKey = "fedcba9876543210";

class AesTextTest : public ::testing::Test {
protected:
    // Every case runs on the built-in defaults, whatever file the environment points at.
    void SetUp() override { GameSettings::LoadText("{}"); }
    void TearDown() override { GameSettings::Reset(); }
};

TEST_F(AesTextTest, RoundTripsWithBothKeySizes) {
    for (std::string_view key : {d_Key16, d_Key32}) {
        // The last text fills one block exactly, so padding adds a whole second block; the third
        // has characters of two and three bytes in UTF-8.
        for (std::string_view plain : {"a", "Player 1234", "Zoë \xE2\x82\xAC 100", "exactly sixteen!"}) {
            const auto cipher = Crypt::EncryptBase64(plain, key);
            ASSERT_TRUE(cipher);
            // The separator appears only when a vector was given. Base64 has no colon, so it
            // cannot turn up by chance.
            EXPECT_EQ(cipher->find("::"), std::string::npos);
            EXPECT_EQ(Crypt::DecryptBase64(*cipher, key), std::string(plain));
        }
    }
}

TEST_F(AesTextTest, UsesTheDefaultVectorWhenNoneIsGiven) {
    const auto cipher = Crypt::EncryptBase64("hello", d_Key16);
    // The expected text is built from the plain CBC cipher, so the helper's default form is pinned
    // down as Base64 of the ciphertext and nothing more.
    const auto expected = Aes::EncryptCbc(
        Aes::BytesOf(d_Key16), Aes::BytesOf(GameSettings::d_AesDefaultIvDefault), Aes::BytesOf("hello"));
    ASSERT_TRUE(cipher && expected);
    EXPECT_EQ(*cipher, Base64::Encode(*expected));
}

TEST_F(AesTextTest, EmptyPlainTextIsOneBlockAndDecryptsToNothing) {
    const auto cipher = Crypt::EncryptBase64("", d_Key16);
    ASSERT_TRUE(cipher);
    // Padding turns no bytes into one block of 16, and Base64 writes 16 bytes as 6 groups of 4
    // characters: 24.
    EXPECT_EQ(cipher->size(), 24u);
    // Nothing at all comes back here, unlike the text "\ndef" in the next test, which gives a
    // present but empty string.
    EXPECT_FALSE(Crypt::DecryptBase64(*cipher, d_Key16));
}

TEST_F(AesTextTest, DecryptsToTheFirstLineOnly) {
    struct Case {
        std::string_view m_Plain;
        std::string_view m_FirstLine;
    };
    // Each of \n, \r\n and \r ends the first line, and the break itself is not part of the result.
    const Case cases[] = {{"abc\ndef", "abc"}, {"abc\r\ndef", "abc"}, {"abc\rdef", "abc"}, {"\ndef", ""}};
    for (const auto& testCase : cases) {
        const auto cipher = Crypt::EncryptBase64(testCase.m_Plain, d_Key16);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(Crypt::DecryptBase64(*cipher, d_Key16), std::string(testCase.m_FirstLine));
    }
}

TEST_F(AesTextTest, AGivenVectorTravelsWithTheText) {
    const auto cipher = Crypt::EncryptBase64("query=1&b=2", d_Key16, "AbBsCiHt73330084");
    ASSERT_TRUE(cipher);
    const std::size_t split = cipher->find("::");
    ASSERT_NE(split, std::string::npos);
    // Adding 2 steps over the "::"; what follows is the vector in Base64, not its raw characters.
    EXPECT_EQ(cipher->substr(split + 2), Base64::Encode(std::string_view("AbBsCiHt73330084")));
    // Deciphering does not depend on the default vector.
    GameSettings::LoadText(R"({"AesDefaultIV": "XXXXXXXXXXXXXXXX"})");
    EXPECT_EQ(Crypt::DecryptBase64(*cipher, d_Key16), "query=1&b=2");
}

TEST_F(AesTextTest, TheDefaultVectorIsASetting) {
    const auto withDefault = Crypt::EncryptBase64("hello", d_Key16);
    GameSettings::LoadText(R"({"AesDefaultIV": "XXXXXXXXXXXXXXXX"})");
    const auto withSetting = Crypt::EncryptBase64("hello", d_Key16);
    ASSERT_TRUE(withDefault && withSetting);
    EXPECT_NE(*withDefault, *withSetting);
    // The text carries no vector, so it can be read only while the same default is set.
    EXPECT_EQ(Crypt::DecryptBase64(*withSetting, d_Key16), "hello");
    // A vector setting of the wrong size makes the default-vector operations unavailable.
    GameSettings::LoadText(R"({"AesDefaultIV": "short"})");
    EXPECT_FALSE(Crypt::EncryptBase64("hello", d_Key16));
    // This text was readable with the earlier setting; it depends on the default vector, so a
    // 5-byte one leaves it unreadable.
    EXPECT_FALSE(Crypt::DecryptBase64(*withSetting, d_Key16));
}

TEST_F(AesTextTest, KeysOfOtherLengthsGiveNothingFromEveryOperation) {
    const auto cipher = *Crypt::EncryptBase64("hello", d_Key16);
    const std::vector<uint8_t> bytes = *Base64::Decode(cipher);
    // The lengths are 0, 5, 24 and 33 bytes. AES itself allows a 24-byte key, but the helper
    // refuses it.
    for (std::string_view key :
         {"", "short", "0123456789abcdef01234567", "0123456789abcdef0123456789abcdef!"}) {
        EXPECT_FALSE(Crypt::EncryptBase64("hello", key)) << key;
        EXPECT_FALSE(Crypt::DecryptBase64(cipher, key)) << key;
        EXPECT_FALSE(Crypt::DecryptBytes(bytes, key, 0)) << key;
    }
}

TEST_F(AesTextTest, BadInputGivesNothingInsteadOfAnError) {
    // The name is 21 bytes, so its ciphertext is 32 bytes, or 44 Base64 characters. Cutting off 4
    // leaves 40, which decode to 30 bytes and so not to whole blocks.
    const std::string cipher = *Crypt::EncryptBase64("a secret display name", d_Key16);
    const std::string withIv = *Crypt::EncryptBase64("a secret display name", d_Key16, "AbBsCiHt73330084");
    // A given vector must be exactly 16 bytes: this one has 18 and the next has none. An
    // explicitly empty vector is not taken as a request for the default.
    EXPECT_FALSE(Crypt::EncryptBase64("hello", d_Key16, "a vector too short"));
    EXPECT_FALSE(Crypt::EncryptBase64("hello", d_Key16, ""));

    struct Case {
        const char* m_What;
        std::string m_Text;
    };
    // Most cases break one rule at a time. The partial block has 10 bytes, the short vector 8, and
    // the line break falls after 8 characters, between two whole Base64 groups, so the break alone
    // causes the refusal.
    const Case cases[] = {
        {"empty", ""},
        {"not Base64", "this is not base64!"},
        {"Base64 of a partial block", Base64::Encode(std::string_view("0123456789"))},
        {"cut short", cipher.substr(0, cipher.size() - 4)},
        {"a vector that is not Base64", cipher + "::%%%%"},
        {"a vector of the wrong size", cipher + "::" + Base64::Encode(std::string_view("eight..."))},
        {"line breaks inside", cipher.substr(0, 8) + "\n" + cipher.substr(8)},
    };
    for (const auto& testCase : cases) {
        EXPECT_FALSE(Crypt::DecryptBase64(testCase.m_Text, d_Key16)) << testCase.m_What;
    }
    // Another key, or the default vector in place of the carried one, deciphers to other bytes: either the
    // padding fails or the text differs (CBC with another vector garbles only the first block).
    EXPECT_NE(Crypt::DecryptBase64(cipher, d_OtherKey), "a secret display name");
    EXPECT_NE(Crypt::DecryptBase64(withIv.substr(0, withIv.find("::")), d_Key16), "a secret display name");
}

TEST_F(AesTextTest, DecryptBytesReadsFromTheOffset) {
    const std::vector<uint8_t> payload{0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01, 0x02};
    const auto cipher = Aes::EncryptCbc(Aes::BytesOf(d_Key32), Aes::BytesOf(Crypt::DefaultIv()), payload);
    ASSERT_TRUE(cipher);
    std::vector<uint8_t> withHeader{'H', 'D', 'R'};
    withHeader.insert(withHeader.end(), cipher->begin(), cipher->end());
    // The 7 payload bytes become one block of 16, and offset 3 skips the header, leaving exactly
    // that block. The zero byte inside the payload survives.
    EXPECT_EQ(Crypt::DecryptBytes(withHeader, d_Key32, 3), payload);
    // From offset 0 there are 19 bytes, which is not a whole number of blocks.
    EXPECT_FALSE(Crypt::DecryptBytes(withHeader, d_Key32, 0));
    EXPECT_FALSE(Crypt::DecryptBytes(withHeader, d_Key32, -1));
    // An offset equal to the size leaves nothing to decipher and counts as bad input, like one
    // past the end or below zero.
    EXPECT_FALSE(Crypt::DecryptBytes(withHeader, d_Key32, static_cast<int>(withHeader.size())));
    EXPECT_FALSE(Crypt::DecryptBytes(withHeader, d_Key32, static_cast<int>(withHeader.size()) + 1));
    // Bytes not enciphered with the key give nothing rather than an error.
    const std::vector<uint8_t> plainBytes(32, 'p');
    // 32 bytes are two whole blocks, so the length is accepted and it is the padding check that
    // fails.
    EXPECT_FALSE(Crypt::DecryptBytes(plainBytes, d_Key16, 0));
}

TEST_F(AesTextTest, InvalidUtf8InThePlainTextReadsAsReplacementCharacters) {
    // The byte 0xFF never occurs in UTF-8. The literal is split after it because a following b
    // would be read as another hex digit of the escape.
    const auto cipher = Aes::EncryptToText(Aes::BytesOf(d_Key16), Aes::BytesOf(Crypt::DefaultIv()),
                                           Aes::BytesOf("a\xFF"
                                                        "b"),
                                           false);
    ASSERT_TRUE(cipher);
    // The single bad byte becomes U+FFFD, which is EF BF BD in UTF-8, and the letters on both
    // sides stay.
    EXPECT_EQ(Crypt::DecryptBase64(*cipher, d_Key16),
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
}  // namespace zp
