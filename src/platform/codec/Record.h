// The record format for in-process hand-off records and stored save points: a 16-byte header (magic "ZPRC",
// a four-character type tag, a version, the payload length, all u32 little-endian) and a fixed-schema
// payload. No type names are stored. A record that fails to encode gives no bytes; bytes that fail any check
// give no record, so callers never see truncated bytes or a half-filled record.
//
// A record type T takes part by declaring, next to T (found by argument-dependent lookup):
//   constexpr RecordFormat RecordFormatOf(std::type_identity<T>);        // tag and versions
//   void WriteRecord(ByteWriter& writer, const T& record);               // the payload
//   void ReadRecord(ByteReader& reader, uint32_t version, T& record);    // fills a default-made T
// A record nested inside another is written by calling its WriteRecord/ReadRecord without a header. The outer
// reader passes on the version of the nested layout that its own version implies, so changing a nested layout
// means raising the version of every record that holds it.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/codec/ByteReader.h"
#include "platform/codec/ByteWriter.h"

namespace zp {

struct RecordFormat {
    uint32_t m_TypeTag = 0;
    // The version that WriteRecord writes.
    uint32_t m_Version = 1;
    // The oldest version that ReadRecord still reads; older or newer stored versions are refused.
    uint32_t m_OldestReadableVersion = 1;
};

// A type tag of four ASCII characters, stored so that the bytes read as the characters in order.
consteval uint32_t RecordTag(const char (&name)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(name[3])) << 24);
}

enum class ERecordStatus {
    eOk,
    eEncodeFailed,        // a field could not be encoded; no bytes are given
    eTruncated,           // fewer bytes than a header, or than the header's payload length
    eNotARecord,          // the magic is missing
    eWrongType,           // a record of another type
    eUnsupportedVersion,  // a version this program does not read
    eLengthMismatch,      // bytes after the payload, or a payload that ends before its stated length
    eBadPayload,          // the payload does not match the type's schema
};

constexpr uint32_t d_RecordMagic = RecordTag("ZPRC");
constexpr std::size_t d_RecordHeaderSize = 16;

template <typename T>
concept SerialisableRecord = std::default_initializable<T> &&
    requires(const T& in, T& out, ByteWriter& writer, ByteReader& reader, uint32_t version) {
    { RecordFormatOf(std::type_identity<T>{}) } -> std::same_as<RecordFormat>;
    WriteRecord(writer, in);
    ReadRecord(reader, version, out);
};

template <SerialisableRecord T>
[[nodiscard]] std::optional<std::vector<uint8_t>> EncodeRecord(const T& record,
                                                               ERecordStatus* status = nullptr) {
    constexpr RecordFormat format = RecordFormatOf(std::type_identity<T>{});
    static_assert(format.m_OldestReadableVersion <= format.m_Version, "a record must read what it writes");
    ByteWriter writer;
    writer.WriteU32(d_RecordMagic);
    writer.WriteU32(format.m_TypeTag);
    writer.WriteU32(format.m_Version);
    writer.WriteU32(0);  // payload length, patched below
    WriteRecord(writer, record);
    const std::size_t payloadLength = writer.Size() - d_RecordHeaderSize;
    if (payloadLength > std::numeric_limits<uint32_t>::max()) {
        writer.Fail();
    }
    writer.PatchU32(12, static_cast<uint32_t>(payloadLength));
    if (writer.Failed()) {
        if (status != nullptr) {
            *status = ERecordStatus::eEncodeFailed;
        }
        return std::nullopt;
    }
    if (status != nullptr) {
        *status = ERecordStatus::eOk;
    }
    return writer.TakeBytes();
}

template <SerialisableRecord T>
[[nodiscard]] std::optional<T> DecodeRecord(std::span<const uint8_t> bytes, ERecordStatus* status = nullptr) {
    constexpr RecordFormat format = RecordFormatOf(std::type_identity<T>{});
    auto refuse = [status](ERecordStatus why) -> std::optional<T> {
        if (status != nullptr) {
            *status = why;
        }
        return std::nullopt;
    };
    if (bytes.size() < d_RecordHeaderSize) {
        return refuse(ERecordStatus::eTruncated);
    }
    ByteReader header(bytes.first(d_RecordHeaderSize));
    if (header.ReadU32() != d_RecordMagic) {
        return refuse(ERecordStatus::eNotARecord);
    }
    if (header.ReadU32() != format.m_TypeTag) {
        return refuse(ERecordStatus::eWrongType);
    }
    const uint32_t version = header.ReadU32();
    if (version < format.m_OldestReadableVersion || version > format.m_Version) {
        return refuse(ERecordStatus::eUnsupportedVersion);
    }
    const uint32_t payloadLength = header.ReadU32();
    const std::span<const uint8_t> payload = bytes.subspan(d_RecordHeaderSize);
    if (payload.size() < payloadLength) {
        return refuse(ERecordStatus::eTruncated);
    }
    if (payload.size() > payloadLength) {
        return refuse(ERecordStatus::eLengthMismatch);
    }
    ByteReader reader(payload);
    T record{};
    ReadRecord(reader, version, record);
    if (reader.Failed()) {
        return refuse(ERecordStatus::eBadPayload);
    }
    if (!reader.AtEnd()) {
        return refuse(ERecordStatus::eLengthMismatch);
    }
    if (status != nullptr) {
        *status = ERecordStatus::eOk;
    }
    return record;
}

// Sequences inside a payload: a u32 count, then each element as writeOne writes it.
template <typename Item, typename WriteOne>
void WriteSequence(ByteWriter& writer, const std::vector<Item>& items, WriteOne writeOne) {
    writer.WriteCount(items.size());
    for (const Item& item : items) {
        writeOne(writer, item);
    }
}

// readOne(reader) returns one element; minBytesPerElement bounds the count by the bytes left.
template <typename Item, typename ReadOne>
std::vector<Item> ReadSequence(ByteReader& reader, std::size_t minBytesPerElement, ReadOne readOne) {
    const std::size_t count = reader.ReadCount(minBytesPerElement);
    std::vector<Item> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count && reader.Ok(); ++i) {
        items.push_back(readOne(reader));
    }
    return items;
}

// An enumeration inside a payload: its value as an i32. A stored value outside [low, high] fails the
// reader and leaves out as it was.
template <typename E>
    requires std::is_enum_v<E>
void WriteEnum(ByteWriter& writer, E value) {
    writer.WriteI32(static_cast<int32_t>(value));
}

template <typename E>
    requires std::is_enum_v<E>
bool ReadEnum(ByteReader& reader, E low, E high, E& out) {
    const int32_t value = reader.ReadI32();
    if (value < static_cast<int32_t>(low) || value > static_cast<int32_t>(high)) {
        reader.Fail();
        return false;
    }
    out = static_cast<E>(value);
    return true;
}

// A text dictionary: a u32 count, then key and value strings in key order. A repeated key fails the reader.
inline void WriteStringMap(ByteWriter& writer, const std::map<std::string, std::string>& map) {
    writer.WriteCount(map.size());
    for (const auto& [key, value] : map) {
        writer.WriteString(key);
        writer.WriteString(value);
    }
}

inline std::map<std::string, std::string> ReadStringMap(ByteReader& reader) {
    constexpr std::size_t d_MinBytesPerEntry = 8;  // two empty strings
    const std::size_t count = reader.ReadCount(d_MinBytesPerEntry);
    std::map<std::string, std::string> map;
    for (std::size_t i = 0; i < count && reader.Ok(); ++i) {
        std::string key = reader.ReadString();
        std::string value = reader.ReadString();
        if (!map.emplace(std::move(key), std::move(value)).second) {
            reader.Fail();
        }
    }
    return map;
}

}  // namespace zp
