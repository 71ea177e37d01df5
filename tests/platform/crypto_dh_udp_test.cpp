// The key agreement's group arithmetic and the UDP library's AES hook, pinned by values computed
// apart from this code (Python's pow over the published prime, the openssl command line).
#include "platform/crypto/DiffieHellman.h"
#include "platform/udp/UdpAesEncryption.h"
#include "platform/udp/UdpLibrary.h"
#include "platform/base_Hex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zp {
namespace {

using Bytes = std::vector<std::uint8_t>;

using test::FromHex;

// RFC 2409, 6.2: the second Oakley group.
const char* const d_PrimeHex =
    "ffffffffffffffffc90fdaa22168c234c4c6628b80dc1cd129024e088a67cc74020bbea63b139b22514a08798e3404dd"
    "ef9519b3cd3a431b302b0a6df25f14374fe1356d6d51c245e485b576625e7ec6f44c42e9a637ed6b0bff5cb6f406b7ed"
    "ee386bfb5a899fa5ae9f24117c4b1fe649286651ece65381ffffffffffffffff";
// Each exponent is 40 hex digits, so 20 bytes, the longest size this file shows being accepted;
// the 21-byte one further down is refused.
const char* const d_ExponentA = "c3a5f0e1d2b4968778695a4b3c2d1e0f10213243";
const char* const d_ExponentB = "8badf00ddeadbeefcafebabe0123456789abcdef";
// 22 ^ a mod p and 22 ^ b mod p.
const char* const d_PublicA =
    "f415d88e65f5a4442b656d7eb4e45e9a85fc2b03510361aca276e45b97d2453e317e2a7810d334beb3b3fa88928db8fb"
    "5f054afcf6448c5e8182eb5208bde7e3707d90e295ca237e7b6841e513f9c57342b37b2e97bb87cbe0f3f690d2082518"
    "ba34a5350bf04d39b1345a5a6bab58f365500b67829a8b31e87b48cb2b652fb3";
const char* const d_PublicB =
    "4ca25b658269c25bc94b9456899828b68e5690f6fbe0e08f5d10280f0a5f6a6da91a54a74b657ee25af4e01a3426a1c7"
    "ce06c39ddea17a9de814d33977619ad369c4a281696495f25d050c2315ba5a0c0b4bb457ffffbb5c1b8532680cd89e17"
    "bbf93ad9ae87dd9474e6c168fbe0ecae0d9b2f6c9c5e9890a58c762fbcb407bd";

// Fixed exponents make the public values repeatable, so they can be compared with constants. The
// last check needs no constant: raising 22 ^ b to a and 22 ^ a to b both give 22 ^ (a * b) mod p.
TEST(DiffieHellmanTest, GroupAndPublicValuesMatchIndependentArithmetic) {
    EXPECT_EQ(DiffieHellman::Prime(), FromHex(d_PrimeHex));
    const auto a = DiffieHellman::FromPrivateExponent(FromHex(d_ExponentA));
    const auto b = DiffieHellman::FromPrivateExponent(FromHex(d_ExponentB));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetPublicValue(), FromHex(d_PublicA));
    EXPECT_EQ(b->GetPublicValue(), FromHex(d_PublicB));
    // Both sides reach the same value.
    EXPECT_EQ(a->Agree(b->GetPublicValue()), b->Agree(a->GetPublicValue()));
}

// Create yields a different pair on each call, so there is no constant to compare with. The test
// checks relations instead: the two public values differ, the first lies in the accepted range,
// and both sides agree.
TEST(DiffieHellmanTest, FreshKeyPairsAreFullSizeAndAgree) {
    const auto first = DiffieHellman::Create();
    const auto second = DiffieHellman::Create();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->GetPublicValue(), second->GetPublicValue());
    EXPECT_TRUE(DiffieHellman::IsValidPublicValue(first->GetPublicValue()));
    EXPECT_EQ(first->Agree(second->GetPublicValue()), second->Agree(first->GetPublicValue()));
}

TEST(DiffieHellmanTest, RefusesValuesOutsideTheGroup) {
    // The prime ends in 0xff, so lowering the last byte needs no borrow. p - 1 is refused because
    // its powers are only 1 and p - 1, which would leave just two possible agreed values.
    Bytes primeMinusOne = FromHex(d_PrimeHex);
    primeMinusOne.back() -= 1;
    Bytes primeMinusTwo = FromHex(d_PrimeHex);
    primeMinusTwo.back() -= 2;
    // The prime is 128 bytes, so 129 bytes are too long whatever they hold. The last row is the
    // number 5, which is in range; it is refused for its form, as a value must come without
    // leading zeros.
    const std::vector<std::pair<const char*, Bytes>> refused = {
        {"empty", {}},
        {"zero", {0}},
        {"one", {1}},
        {"p - 1", primeMinusOne},
        {"p", FromHex(d_PrimeHex)},
        {"longer than p", Bytes(129, 0x01)},
        {"a leading zero byte", {0, 5}},
    };
    for (const auto& [what, value] : refused) {
        EXPECT_FALSE(DiffieHellman::IsValidPublicValue(value)) << what;
    }
    // These are the two ends of the accepted range, 2 and p - 2, both inclusive.
    EXPECT_TRUE(DiffieHellman::IsValidPublicValue(Bytes{2}));
    EXPECT_TRUE(DiffieHellman::IsValidPublicValue(primeMinusTwo));
    const auto a = DiffieHellman::FromPrivateExponent(FromHex(d_ExponentA));
    ASSERT_TRUE(a);
    // Agree checks the peer's value itself, so a caller that skipped IsValidPublicValue still gets
    // a miss.
    EXPECT_FALSE(a->Agree(primeMinusOne));
    // A zero exponent would give 22 ^ 0 = 1, a public value the peer has to refuse.
    EXPECT_FALSE(DiffieHellman::FromPrivateExponent(Bytes{0}));
    EXPECT_FALSE(DiffieHellman::FromPrivateExponent(Bytes(21, 0xff)));
}

// The body is a four-byte length, low byte first, then the cipher. The 30 plain bytes are 240
// bits, hence f0 00 00 00, and they pad to 32 cipher bytes, making 36 in all.
TEST(UdpAesEncryptionTest, BodyIsTheBitLengthAndTheCipherOfTheKeyText) {
    // The secret text of the agreement above; key = its 32 bytes, vector = its first 16 reversed.
    const auto encryption = UdpAesEncryption::FromKeyText("45eb4a2a1f8d9acffeae3825ad49f552");
    ASSERT_TRUE(encryption);
    // The key text is used as characters, not decoded from hex: its 32 characters are the 256-bit
    // key, and 45eb4a2a1f8d9acf read backwards is the vector.
    const std::string iv(encryption->GetIv().begin(), encryption->GetIv().end());
    EXPECT_EQ(iv, "fca9d8f1a2a4be54");
    const Bytes plain = FromHex("0000000000000839643437326235374765744e756d436f6e6e6563746564");
    // openssl enc -aes-256-cbc -K <hex of the text> -iv <hex of the reversed half>
    const Bytes body = FromHex("f000000007468d7b3ddb151ec83bff2f0508fa2febe02d1e84381277d4bce4b5fdbd6091");
    EXPECT_EQ(encryption->Encrypt(plain), body);
    EXPECT_EQ(encryption->Decrypt(body), plain);
}

TEST(UdpAesEncryptionTest, RefusesBodiesThatAreNotItsOwn) {
    const auto encryption = UdpAesEncryption::FromKeyText("45eb4a2a1f8d9acffeae3825ad49f552");
    const auto other = UdpAesEncryption::FromKeyText("00000000000000000000000000000000");
    ASSERT_TRUE(encryption && other);
    const Bytes body = *encryption->Encrypt(Bytes{1, 2, 3});
    Bytes wrongLength = body;
    // Three plain bytes are stated as 24 bits. Claiming 16 leaves the cipher and its padding
    // intact, so only the comparison of the stated length with the deciphered one can refuse this
    // body.
    wrongLength[0] = 16;
    // The plain frame is 20 bytes, the same as a real body of four length bytes and one block, so
    // its size alone does not give it away.
    const std::vector<std::pair<const char*, Bytes>> refused = {
        {"empty", {}},
        {"length only", Bytes(body.begin(), body.begin() + 4)},
        {"cut inside the cipher", Bytes(body.begin(), body.end() - 1)},
        {"a stated length that differs", wrongLength},
        {"a plain frame",
         Bytes{0, 0, 0, 0, 0, 0, 8, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm'}},
    };
    for (const auto& [what, bytes] : refused) {
        EXPECT_FALSE(encryption->Decrypt(bytes)) << what;
    }
    // A wrong key nearly always spoils the padding; should the padding pass by chance, the length
    // must still come to 24 bits. The inputs are fixed, so the result is the same on each run.
    EXPECT_FALSE(other->Decrypt(body));
    EXPECT_FALSE(UdpAesEncryption::FromKeyText("too short"));
}

// The digest's first three bytes fill the upper 24 bits of the tag and the protocol version sits
// in the low byte, so a different identifier or version gives a different tag.
TEST(UdpLibraryTest, ApplicationTagIsTheIdentifiersDigestAndTheProtocolVersion) {
    // md5("ZanthControlServer") begins a4 f6 5e.
    const std::uint32_t tag = UdpLibrary::ApplicationTag("ZanthControlServer");
    EXPECT_EQ(tag, 0xa4f65e00u | UdpLibrary::d_ProtocolVersion);
    EXPECT_NE(tag, UdpLibrary::ApplicationTag("SomeOtherServer"));
}

}  // namespace
}  // namespace zp
