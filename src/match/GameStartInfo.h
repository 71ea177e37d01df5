// The start record of a match (GlobalsGame::GameStartInfo): what is played, the two seats, the
// in-game settings and the shared random seed. The front end builds it and parks its bytes in the
// root object's slot; the match controller rebuilds it in its first state. Plain data, copied.
#pragma once

#include "app/globals/GlobalsGame.h"
#include "app/utils/RandomSimple.h"
#include "match/GameController.h"
#include "platform/codec/Record.h"
#include "simulation/seats/PoolPlayer.h"

#include <optional>

namespace zp {

struct GlobalsGame::GameStartInfo {
    GameStartInfo() = default;
    GameStartInfo(GameController::MatchInfo matchInfo, PoolPlayer::PlayerInfo playerInfoP1,
                  PoolPlayer::PlayerInfo playerInfoP2, GameController::SettingsInfo settingsInfo,
                  RandomSimple::RandomSimpleSeed randomSeed)
        : m_MatchInfo(std::move(matchInfo)),
          m_PlayerInfoP1(std::move(playerInfoP1)),
          m_PlayerInfoP2(std::move(playerInfoP2)),
          m_SettingsInfo(settingsInfo),
          m_RandomSeed(randomSeed) {}

    // Replaces the root object's start-record bytes; false (and the slot untouched) when the
    // record cannot be encoded.
    bool StoreInEngine() const;
    // The record in the root object's slot; nullopt when the slot is empty or its bytes are not
    // a start record of this program.
    static std::optional<GameStartInfo> LoadFromEngine();

    GameController::MatchInfo m_MatchInfo;
    PoolPlayer::PlayerInfo m_PlayerInfoP1;
    PoolPlayer::PlayerInfo m_PlayerInfoP2;
    GameController::SettingsInfo m_SettingsInfo;
    RandomSimple::RandomSimpleSeed m_RandomSeed;
};

// Tag "ZPGS"; version 1 is the field order above.
constexpr RecordFormat RecordFormatOf(std::type_identity<GlobalsGame::GameStartInfo>) {
    return RecordFormat{RecordTag("ZPGS"), 1, 1};
}
void WriteRecord(ByteWriter& writer, const GlobalsGame::GameStartInfo& record);
void ReadRecord(ByteReader& reader, uint32_t version, GlobalsGame::GameStartInfo& record);

}  // namespace zp
