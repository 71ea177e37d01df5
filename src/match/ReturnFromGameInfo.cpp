/*
 * Carries a match's outcome as encoded bytes through a static slot on Engine, so it can be read
 * back after the record object itself is gone. Storing encodes this record into the slot, and
 * loading decodes a fresh record from it. WriteRecord and ReadRecord define the byte layout and
 * must keep the same field order.
 */
#include "match/ReturnFromGameInfo.h"

#include "app/root/Engine.h"

namespace zp {

bool GlobalsGame::ReturnFromGameInfo::StoreInEngine() const {
    std::optional<std::vector<std::uint8_t>> bytes = EncodeRecord(*this);
    // A failed encode leaves the slot as it was, so bytes from an earlier store stay loadable.
    if (!bytes) {
        return false;
    }
    Engine::ms_ReturnFromGameInfoData = std::move(bytes);
    return true;
}

std::optional<GlobalsGame::ReturnFromGameInfo> GlobalsGame::ReturnFromGameInfo::LoadFromEngine() {
    if (!Engine::ms_ReturnFromGameInfoData) {
        return std::nullopt;
    }
    // The slot is not emptied by loading, so a second call decodes the same bytes again.
    return DecodeRecord<ReturnFromGameInfo>(*Engine::ms_ReturnFromGameInfoData);
}

void WriteRecord(ByteWriter& writer, const GlobalsGame::ReturnFromGameInfo& record) {
    writer.WriteI32(static_cast<std::int32_t>(record.m_ReturningToFrontReturnCode));
    writer.WriteBool(record.m_ReturningToFrontKeyValueData.has_value());
    if (record.m_ReturningToFrontKeyValueData) {
        WriteStringMap(writer, *record.m_ReturningToFrontKeyValueData);
    }
}

void ReadRecord(ByteReader& reader, uint32_t /*version*/, GlobalsGame::ReturnFromGameInfo& record) {
    using Codes = GameController::EGameEndedReturnCodes;
    const std::int32_t code = reader.ReadI32();
    // The number is checked before the cast, with both end codes allowed. A new code beyond the
    // last one needs this bound moved, or its records fail to load.
    if (code < static_cast<std::int32_t>(Codes::eNormalEnd) ||
        code > static_cast<std::int32_t>(Codes::eOpponentDisconnectDueToInactivity)) {
        reader.Fail();
        return;
    }
    record.m_ReturningToFrontReturnCode = static_cast<Codes>(code);
    record.m_ReturningToFrontKeyValueData.reset();
    if (reader.ReadBool()) {
        record.m_ReturningToFrontKeyValueData = ReadStringMap(reader);
    }
}

}  // namespace zp
