#include "match/GameStartInfo.h"

#include "app/root/Engine.h"

namespace zp {

bool GlobalsGame::GameStartInfo::StoreInEngine() const {
    std::optional<std::vector<std::uint8_t>> bytes = EncodeRecord(*this);
    if (!bytes) {
        return false;
    }
    Engine::ms_GameStartInfoData = std::move(bytes);
    return true;
}

std::optional<GlobalsGame::GameStartInfo> GlobalsGame::GameStartInfo::LoadFromEngine() {
    if (!Engine::ms_GameStartInfoData) {
        return std::nullopt;
    }
    return DecodeRecord<GameStartInfo>(*Engine::ms_GameStartInfoData);
}

void WriteRecord(ByteWriter& writer, const GlobalsGame::GameStartInfo& record) {
    WriteRecord(writer, record.m_MatchInfo);
    WriteRecord(writer, record.m_PlayerInfoP1);
    WriteRecord(writer, record.m_PlayerInfoP2);
    WriteRecord(writer, record.m_SettingsInfo);
    WriteRecord(writer, record.m_RandomSeed);
}

void ReadRecord(ByteReader& reader, uint32_t version, GlobalsGame::GameStartInfo& record) {
    ReadRecord(reader, version, record.m_MatchInfo);
    ReadRecord(reader, version, record.m_PlayerInfoP1);
    ReadRecord(reader, version, record.m_PlayerInfoP2);
    ReadRecord(reader, version, record.m_SettingsInfo);
    ReadRecord(reader, version, record.m_RandomSeed);
}

}  // namespace zp
