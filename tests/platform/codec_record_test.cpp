/*
 * Encodes small test types as tagged, versioned byte records and decodes them again, checking
 * exact bytes and the status reported for damaged input. EncodeRecord and DecodeRecord rely on the
 * RecordFormatOf, WriteRecord and ReadRecord overloads of a type, so a write and read pair must
 * handle the same fields in the same order. Most tests start from MakeFullRecord, encode it
 * through Encode, then cut, extend or patch the bytes before decoding. The patched offsets are
 * sums of the field sizes in WriteRecord, so reordering fields there moves them. Failure is a flag
 * kept in the writer or reader, not a result of each call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/codec/ByteReader.h"
#include "platform/codec/ByteWriter.h"
#include "platform/codec/Record.h"

namespace zp {
namespace {

// Nested data with no RecordFormatOf of its own: it is written inline and read with the version of
// the record around it.
struct Inner {
    int32_t m_Number = 0;
    std::string m_Name;
    bool operator==(const Inner&) const = default;
};

void WriteRecord(ByteWriter& writer, const Inner& inner) {
    writer.WriteI32(inner.m_Number);
    writer.WriteString(inner.m_Name);
}

void ReadRecord(ByteReader& reader, uint32_t /*version*/, Inner& inner) {
    inner.m_Number = reader.ReadI32();
    inner.m_Name = reader.ReadString();
}

// Version 2 added m_Extra; version 1 records are still read, with m_Extra left at its default.
struct TestRecord {
    enum class EKind : uint8_t { eNone, eSome, eMany };

    uint8_t m_Byte = 0;
    int32_t m_Int = 0;
    uint32_t m_Uint = 0;
    int64_t m_Long = 0;
    float m_Float = 0.0f;
    double m_Double = 0.0;
    bool m_Flag = false;
    EKind m_Kind = EKind::eNone;
    std::string m_Text;
    Inner m_Inner;
    std::vector<Inner> m_List;
    std::map<std::string, std::string> m_Map;
    int32_t m_Extra = -1;
    // Set by a test to make the writer meet a value it cannot encode.
    bool m_Unencodable = false;

    // m_Unencodable is left out because it is never written, so a decoded copy could not match it.
    // Floats are compared by value, which makes -0.0f equal to 0.0f; the sign needs a separate
    // check.
    bool operator==(const TestRecord& other) const {
        return m_Byte == other.m_Byte && m_Int == other.m_Int && m_Uint == other.m_Uint &&
               m_Long == other.m_Long && m_Float == other.m_Float && m_Double == other.m_Double &&
               m_Flag == other.m_Flag && m_Kind == other.m_Kind && m_Text == other.m_Text &&
               m_Inner == other.m_Inner && m_List == other.m_List && m_Map == other.m_Map &&
               m_Extra == other.m_Extra;
    }
};

// The type_identity argument selects the overload for a type without needing an instance of it.
// Version 2 is written and versions down to 1 are still read.
constexpr RecordFormat RecordFormatOf(std::type_identity<TestRecord>) {
    return {RecordTag("TREC"), 2, 1};
}

// The order of these calls is the payload layout. m_Extra stays last so that a version 1 payload
// is exactly a version 2 payload without its final four bytes.
void WriteRecord(ByteWriter& writer, const TestRecord& record) {
    writer.WriteU8(record.m_Byte);
    writer.WriteI32(record.m_Int);
    writer.WriteU32(record.m_Uint);
    writer.WriteI64(record.m_Long);
    writer.WriteF32(record.m_Float);
    writer.WriteF64(record.m_Double);
    writer.WriteBool(record.m_Flag);
    // Failing halfway does not stop the later writes; the flag alone must make EncodeRecord give
    // no bytes.
    if (record.m_Unencodable) {
        writer.Fail();
    }
    writer.WriteU8(static_cast<uint8_t>(record.m_Kind));
    writer.WriteString(record.m_Text);
    WriteRecord(writer, record.m_Inner);
    WriteSequence(writer, record.m_List, [](ByteWriter& w, const Inner& inner) { WriteRecord(w, inner); });
    WriteStringMap(writer, record.m_Map);
    writer.WriteI32(record.m_Extra);
}

void ReadRecord(ByteReader& reader, uint32_t version, TestRecord& record) {
    record.m_Byte = reader.ReadU8();
    record.m_Int = reader.ReadI32();
    record.m_Uint = reader.ReadU32();
    record.m_Long = reader.ReadI64();
    record.m_Float = reader.ReadF32();
    record.m_Double = reader.ReadF64();
    record.m_Flag = reader.ReadBool();
    const uint8_t kind = reader.ReadU8();
    // The range is checked on the raw byte because the cast below accepts 7 as readily as 2.
    // Execution continues after Fail, and DecodeRecord then discards the half-filled record.
    if (kind > static_cast<uint8_t>(TestRecord::EKind::eMany)) {
        reader.Fail();
    }
    record.m_Kind = static_cast<TestRecord::EKind>(kind);
    record.m_Text = reader.ReadString();
    ReadRecord(reader, version, record.m_Inner);
    // 8 is the smallest encoding of an Inner: four bytes of number and four of length for an empty
    // name. It bounds how many elements the remaining bytes could hold.
    record.m_List = ReadSequence<Inner>(reader, 8, [version](ByteReader& r) {
        Inner inner;
        ReadRecord(r, version, inner);
        return inner;
    });
    record.m_Map = ReadStringMap(reader);
    if (version >= 2) {
        record.m_Extra = reader.ReadI32();
    }
}

// A second type whose bytes must never pass for a TestRecord.
struct OtherRecord {
    int32_t m_Value = 0;
};
constexpr RecordFormat RecordFormatOf(std::type_identity<OtherRecord>) {
    return {RecordTag("OREC"), 1, 1};
}
void WriteRecord(ByteWriter& writer, const OtherRecord& record) {
    writer.WriteI32(record.m_Value);
}
void ReadRecord(ByteReader& reader, uint32_t, OtherRecord& record) {
    record.m_Value = reader.ReadI32();
}

// Values are picked to expose narrow mistakes: 4000000000 does not fit a signed 32-bit integer,
// -0.0f loses its sign if handled as a plain zero, and the text mixes multi-byte characters,
// separators and control bytes. Empty strings appear in both containers.
TestRecord MakeFullRecord() {
    TestRecord record;
    record.m_Byte = 0xAB;
    record.m_Int = -123456789;
    record.m_Uint = 4000000000u;
    record.m_Long = std::numeric_limits<int64_t>::min() + 7;
    record.m_Float = -0.0f;
    record.m_Double = 1.0 / 3.0;
    record.m_Flag = true;
    record.m_Kind = TestRecord::EKind::eMany;
    record.m_Text = "Zo\u00eb \xf0\x9f\x8e\xb1 ,=\x01\x02";
    record.m_Inner = {99, "CueBall"};
    record.m_List = {{1, "OneBall"}, {15, "FifteenBall"}, {0, ""}};
    record.m_Map = {{"WeWon", "True"}, {"ChallengeResult", ""}, {"BPIFrac1000", "734"}};
    record.m_Extra = 42;
    return record;
}

// A failed encode is recorded without stopping the test, since a function returning a value cannot
// use ASSERT. The caller then gets an empty vector.
std::vector<uint8_t> Encode(const TestRecord& record) {
    std::optional<std::vector<uint8_t>> bytes = EncodeRecord(record);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(std::vector<uint8_t>{});
}

// Overwrites four bytes in little-endian order, so 0x7FFFFFFF becomes FF FF FF 7F. The offset is
// not checked; all four bytes must already exist.
void PatchU32(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

TEST(RecordCodecTest, RoundTripKeepsEveryField) {
    const TestRecord record = MakeFullRecord();
    // Starts at a failure value so that eOk proves the decoder wrote the status.
    ERecordStatus status = ERecordStatus::eBadPayload;
    const std::optional<TestRecord> decoded = DecodeRecord<TestRecord>(Encode(record), &status);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(status, ERecordStatus::eOk);
    EXPECT_EQ(*decoded, record);
    EXPECT_TRUE(std::signbit(decoded->m_Float));

    const std::optional<TestRecord> empty = DecodeRecord<TestRecord>(Encode(TestRecord{}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, TestRecord{});
}

TEST(RecordCodecTest, LittleEndianLayout) {
    ByteWriter writer;
    writer.WriteU32(0x04030201u);
    writer.WriteI32(-2);
    writer.WriteF32(1.0f);
    writer.WriteBool(true);
    writer.WriteString("ab");
    // -2 is FE FF FF FF in two's complement and 1.0f is 0x3F800000, stored as 00 00 80 3F. The
    // string is a four-byte length followed by its bytes, with no terminator.
    const std::vector<uint8_t> expected{0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
                                        0x80, 0x3F, 0x01, 0x02, 0x00, 0x00, 0x00, 'a',  'b'};
    EXPECT_EQ(writer.Bytes(), expected);

    const std::vector<uint8_t> record = Encode(TestRecord{});
    const std::vector<uint8_t> header(record.begin(), record.begin() + 8);
    EXPECT_EQ(header, (std::vector<uint8_t>{'Z', 'P', 'R', 'C', 'T', 'R', 'E', 'C'}));
}

// Covers every proper prefix, from no bytes at all through cuts inside the header to one byte
// short. The stated payload length still names the full size, so the answer is eTruncated and not
// eBadPayload.
TEST(RecordCodecTest, EveryTruncationIsRefused) {
    const std::vector<uint8_t> bytes = Encode(MakeFullRecord());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        ERecordStatus status = ERecordStatus::eOk;
        const std::span<const uint8_t> cut(bytes.data(), length);
        EXPECT_FALSE(DecodeRecord<TestRecord>(cut, &status).has_value()) << length;
        EXPECT_EQ(status, ERecordStatus::eTruncated) << length;
    }
}

TEST(RecordCodecTest, ForeignBytesAreRefused) {
    const std::vector<uint8_t> good = Encode(MakeFullRecord());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        ERecordStatus expected;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b = good;
        b[0] = 'X';
        cases.push_back({"magic", b, ERecordStatus::eNotARecord});
    }
    // OtherRecord is a valid record of version 1, a version TestRecord also accepts, so the type
    // tag is what must reject it.
    cases.push_back({"other type", *EncodeRecord(OtherRecord{5}), ERecordStatus::eWrongType});
    // One below and one above the accepted range of 1 to 2.
    for (uint32_t version : {0u, 3u}) {
        std::vector<uint8_t> b = good;
        PatchU32(b, 8, version);
        cases.push_back({"version", b, ERecordStatus::eUnsupportedVersion});
    }
    {
        std::vector<uint8_t> b = good;
        b.push_back(0);
        cases.push_back({"trailing byte", b, ERecordStatus::eLengthMismatch});
    }
    {
        // A stated length shorter than the payload, with the payload cut to match: the fields run out.
        std::vector<uint8_t> b = good;
        // The version stays 2, so the read of m_Extra finds no bytes although the header is
        // consistent.
        b.resize(b.size() - 4);
        PatchU32(b, 12, static_cast<uint32_t>(b.size() - d_RecordHeaderSize));
        cases.push_back({"short payload", b, ERecordStatus::eBadPayload});
    }
    {
        // Version 1 bytes of a version 2 record leave m_Extra's four bytes unread.
        std::vector<uint8_t> b = good;
        PatchU32(b, 8, 1);
        cases.push_back({"unread bytes", b, ERecordStatus::eLengthMismatch});
    }
    {
        std::vector<uint8_t> b = good;
        // The fixed-size fields before the bool take 1 + 4 + 4 + 8 + 4 + 8 = 29 bytes.
        b[d_RecordHeaderSize + 1 + 4 + 4 + 8 + 4 + 8] = 2;  // the bool
        cases.push_back({"bool", b, ERecordStatus::eBadPayload});
    }
    {
        std::vector<uint8_t> b = good;
        b[d_RecordHeaderSize + 1 + 4 + 4 + 8 + 4 + 8 + 1] = 7;  // the enumeration
        cases.push_back({"enum", b, ERecordStatus::eBadPayload});
    }
    {
        // A huge string length must not be believed.
        std::vector<uint8_t> b = good;
        // The length field of m_Text is at payload offset 31. The value is close to the 32-bit
        // maximum, so adding it to a position in 32 bits would wrap.
        PatchU32(b, d_RecordHeaderSize + 1 + 4 + 4 + 8 + 4 + 8 + 1 + 1, 0xFFFFFFF0u);
        cases.push_back({"string length", b, ERecordStatus::eBadPayload});
    }
    {
        // A list count far beyond the bytes left must not drive an allocation.
        std::vector<uint8_t> b = Encode(TestRecord{});
        // A default record has empty strings, which puts the list count at the fixed payload
        // offset 43.
        const std::size_t listCount = d_RecordHeaderSize + 1 + 4 + 4 + 8 + 4 + 8 + 1 + 1 + 4 + 4 + 4;
        PatchU32(b, listCount, 0x7FFFFFFFu);
        cases.push_back({"list count", b, ERecordStatus::eBadPayload});
    }
    for (const Case& c : cases) {
        ERecordStatus status = ERecordStatus::eOk;
        EXPECT_FALSE(DecodeRecord<TestRecord>(c.bytes, &status).has_value()) << c.what;
        EXPECT_EQ(status, c.expected) << c.what;
    }
}

// All three edits are needed: with version 2 left in place m_Extra would run out of bytes, and
// with the old length the record would count as truncated.
TEST(RecordCodecTest, OlderVersionIsReadWithDefaults) {
    // Hand-build a version 1 record: the version 2 writer minus m_Extra.
    TestRecord record = MakeFullRecord();
    std::vector<uint8_t> bytes = Encode(record);
    bytes.resize(bytes.size() - 4);
    PatchU32(bytes, 8, 1);
    PatchU32(bytes, 12, static_cast<uint32_t>(bytes.size() - d_RecordHeaderSize));
    const std::optional<TestRecord> decoded = DecodeRecord<TestRecord>(bytes);
    ASSERT_TRUE(decoded.has_value());
    record.m_Extra = -1;
    EXPECT_EQ(*decoded, record);
}

TEST(RecordCodecTest, FailedEncodeGivesNoBytes) {
    TestRecord record = MakeFullRecord();
    record.m_Unencodable = true;
    ERecordStatus status = ERecordStatus::eOk;
    EXPECT_FALSE(EncodeRecord(record, &status).has_value());
    EXPECT_EQ(status, ERecordStatus::eEncodeFailed);
}

// The bytes are written by hand because a std::map cannot hold the same key twice. The values are
// equal too, so even a harmless repeat is refused.
TEST(RecordCodecTest, RepeatedMapKeyIsRefused) {
    ByteWriter writer;
    writer.WriteCount(2);
    for (int i = 0; i < 2; ++i) {
        writer.WriteString("WeWon");
        writer.WriteString("True");
    }
    ByteReader reader(writer.Bytes());
    ReadStringMap(reader);
    EXPECT_TRUE(reader.Failed());
}

// Four bytes are asked for and three exist. The failed read consumes nothing, which is why the
// position is still 0 at the end.
TEST(ByteReaderTest, FailureIsStickyAndReadsGiveZero) {
    const std::vector<uint8_t> bytes{0x01, 0x02, 0x03};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.ReadU32(), 0u);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.ReadU8(), 0u);  // the byte is there, but the reader has already failed
    EXPECT_EQ(reader.ReadString(), "");
    EXPECT_EQ(reader.Position(), 0u);
}

}  // namespace
}  // namespace zp
