// The return record of a match (GlobalsGame::ReturnFromGameInfo): how it ended and its named
// results ("WeWon", "ChallengeResult", "BPIFrac1000"). The match controller parks its bytes in the
// root object's slot before loading the front end, which applies it. Plain data, copied.
#pragma once

#include "app/globals/GlobalsGame.h"
#include "match/GameController.h"
#include "platform/codec/Record.h"

#include <map>
#include <optional>
#include <string>

namespace zp {

struct GlobalsGame::ReturnFromGameInfo {
    ReturnFromGameInfo() = default;
    ReturnFromGameInfo(GameController::EGameEndedReturnCodes returnCode,
                       std::optional<std::map<std::string, std::string>> keyValueData)
        : m_ReturningToFrontReturnCode(returnCode), m_ReturningToFrontKeyValueData(std::move(keyValueData)) {}

    // Replaces the root object's return-record bytes; false when the record cannot be encoded.
    bool StoreInEngine() const;
    static std::optional<ReturnFromGameInfo> LoadFromEngine();

    GameController::EGameEndedReturnCodes m_ReturningToFrontReturnCode =
        GameController::EGameEndedReturnCodes::eNormalEnd;
    // Absent when the match ended without results.
    std::optional<std::map<std::string, std::string>> m_ReturningToFrontKeyValueData;
};

// Tag "ZPRG"; version 1 is the field order above.
constexpr RecordFormat RecordFormatOf(std::type_identity<GlobalsGame::ReturnFromGameInfo>) {
    return RecordFormat{RecordTag("ZPRG"), 1, 1};
}
void WriteRecord(ByteWriter& writer, const GlobalsGame::ReturnFromGameInfo& record);
void ReadRecord(ByteReader& reader, uint32_t version, GlobalsGame::ReturnFromGameInfo& record);

}  // namespace zp
