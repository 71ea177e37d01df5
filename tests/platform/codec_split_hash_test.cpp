// Text splitting and the FNV-1a hash: the field and line rules every record and CSV reader relies
// on, and the hash values that pinned results and printed fingerprints are made of.
#include "platform/codec/Fnv1a.h"
#include "platform/codec/TextSplit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zp {
namespace {

using Pieces = std::vector<std::string_view>;

struct SplitCase {
    std::string_view m_Text;
    Pieces m_Split;  // at ','
    Pieces m_Lines;  // at '\n'
};

TEST(TextSplitTest, KeepsEmptyFieldsAndDropsOnlyTheLineAfterAFinalNewline) {
    const SplitCase cases[] = {
        {"", {""}, {}},
        {"a", {"a"}, {"a"}},
        {",", {"", ""}, {","}},
        {"a,,b", {"a", "", "b"}, {"a,,b"}},
        {",a,", {"", "a", ""}, {",a,"}},
        {"\n", {"\n"}, {""}},
        {"a\nb", {"a\nb"}, {"a", "b"}},
        {"a\n\nb\n", {"a\n\nb\n"}, {"a", "", "b"}},
        {"a\n\n", {"a\n\n"}, {"a", ""}},
        {"a,b\nc", {"a", "b\nc"}, {"a,b", "c"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(TextSplit::Split(c.m_Text, ','), c.m_Split) << '"' << c.m_Text << '"';
        EXPECT_EQ(TextSplit::Lines(c.m_Text), c.m_Lines) << '"' << c.m_Text << '"';
    }
}

TEST(TextSplitTest, PiecesAreViewsIntoTheCallersText) {
    const std::string text = "x\x03y";
    const Pieces pieces = TextSplit::Split(text, '\x03');
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].data(), text.data());
    EXPECT_EQ(pieces[1].data(), text.data() + 2);
}

TEST(Fnv1aTest, MatchesTheReferenceValues) {
    EXPECT_EQ(Fnv1a::AddBytes(Fnv1a::d_OffsetBasis, ""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(Fnv1a::AddBytes(Fnv1a::d_OffsetBasis, "a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(Fnv1a::AddBytes(Fnv1a::d_OffsetBasis, "foobar"), 0x85944171f73967e8ULL);
    static_assert(Fnv1a::AddByte(Fnv1a::d_OffsetBasis, 'a') == 0xaf63dc4c8601ec8cULL);
}

TEST(Fnv1aTest, NumbersGoInLeastSignificantByteFirst) {
    const std::uint64_t h = Fnv1a::d_OffsetBasis;
    EXPECT_EQ(Fnv1a::AddLittleEndian(h, 0x0201u, 2), Fnv1a::AddBytes(h, std::string_view("\x01\x02", 2)));
    // Widened values add their zero bytes too: a 32-bit value as eight bytes is not the same hash.
    EXPECT_EQ(Fnv1a::AddLittleEndian(h, 0x04030201u, 8),
              Fnv1a::AddBytes(h, std::string_view("\x01\x02\x03\x04\0\0\0\0", 8)));
    EXPECT_NE(Fnv1a::AddLittleEndian(h, 0x04030201u, 8), Fnv1a::AddLittleEndian(h, 0x04030201u, 4));
    EXPECT_EQ(Fnv1a::AddLittleEndian(h, 0xffu, 0), h);
    // A float is its bits: -0 and +0 differ.
    EXPECT_EQ(Fnv1a::AddFloat(h, 1.0f), Fnv1a::AddLittleEndian(h, 0x3f800000u, 4));
    EXPECT_NE(Fnv1a::AddFloat(h, -0.0f), Fnv1a::AddFloat(h, 0.0f));
}

TEST(Fnv1aTest, TextIsSixteenLowerCaseHexDigits) {
    EXPECT_EQ(Fnv1a::ToText(0), "0000000000000000");
    EXPECT_EQ(Fnv1a::ToText(0xcbf29ce484222325ULL), "cbf29ce484222325");
    EXPECT_EQ(Fnv1a::ToText(0xABCULL), "0000000000000abc");
}

}  // namespace
}  // namespace zp
