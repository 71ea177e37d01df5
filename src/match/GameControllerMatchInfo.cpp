// The match records' construction rules and their byte layouts inside the start record.
#include "app/globals/GlobalsGame.h"
#include "match/GameController.h"
#include "platform/codec/ByteReader.h"
#include "platform/codec/ByteWriter.h"
#include "platform/codec/Record.h"

#include <utility>

namespace zp {

// The clock time is kept only for eAgainstTheClock: 90 seconds given with another task is stored
// as -1. That test reads the taskType parameter, not the member, so it does not depend on the
// order in which members are initialised.
GameController::MatchInfo::ChallengeInfoContainer::ChallengeInfoContainer(
    std::string challengeDataName, ChallengeTaskTypes taskType, Referee::EBallGroups ballGroupForPlayer,
    int playerAtTheTableIndex, int playerWhoBrokeOffThisFrameIndex, int numChalks, int numExtraLivesPerFrame,
    int numExtraLivesCurrent, int againstTheClockTimeInSeconds, int currentRound, int numRounds,
    int bonusLevel, std::string ballPositionData, int ballsActiveMask, std::vector<int> playerScores,
    bool startingFromSavePointData, bool breakFlag)
    : m_ChallengePackDataName(std::move(challengeDataName)),
      m_ChallengeTaskType(taskType),
      m_PlayerAtTheTableIndex(playerAtTheTableIndex),
      m_PlayerWhoBrokeOffThisFrameIndex(playerWhoBrokeOffThisFrameIndex),
      m_NumChalks(numChalks),
      m_NumExtraLivesPerFrame(numExtraLivesPerFrame),
      m_NumExtraLivesCurrent(numExtraLivesCurrent),
      m_BonusLevel(bonusLevel),
      m_AgainstTheClockTimeInSeconds(
          taskType == ChallengeTaskTypes::eAgainstTheClock ? againstTheClockTimeInSeconds : -1),
      m_NumRounds(numRounds),
      m_CurrentRound(currentRound),
      m_BallPositionData(std::move(ballPositionData)),
      m_BallsActiveMask(ballsActiveMask),
      m_BallGroupForPlayer(ballGroupForPlayer),
      m_PlayerScores(std::move(playerScores)),
      m_StartingFromSavePointData(startingFromSavePointData),
      m_BreakFlag(breakFlag) {
    // A match against the computer has no lives to spend.
    if (taskType == ChallengeTaskTypes::eCPUOpponent ||
        taskType == ChallengeTaskTypes::eCPUChampionshipOpponent) {
        // Applies whatever the caller passed: 3 lives per frame with 2 left become 0 and 0.
        // ReadRecord fills the fields directly and does not repeat this rule.
        m_NumExtraLivesPerFrame = 0;
        m_NumExtraLivesCurrent = 0;
    }
}

// Only supplies the current local time and hands everything else to the constructor below, which
// lets a caller choose the time and so get a repeatable stadium.
GameController::MatchInfo::MatchInfo(EMatchModes matchMode, GameAITypes::EGameTypes gameType,
                                     std::string title, const std::string& stadiumName, int firstToFrames,
                                     bool lagRequired, bool winnerBreaks, bool threeFoulsActive,
                                     bool threePointsActive, int shotClockTimeInSeconds,
                                     std::optional<ChallengeInfoContainer> challengeInfo)
    : MatchInfo(matchMode, gameType, std::move(title), stadiumName, firstToFrames, lagRequired, winnerBreaks,
                threeFoulsActive, threePointsActive, shotClockTimeInSeconds, std::move(challengeInfo),
                GlobalsGame::LocalTimeNow()) {}

// Two members are derived, not copied. "PreGarageBig" becomes "PreGarageBigDay" when the given
// time counts as day, and other stadium names pass unchanged. The ball set comes from casting the
// game type to the enum in GlobalsGame, so the two enums must keep matching values.
GameController::MatchInfo::MatchInfo(EMatchModes matchMode, GameAITypes::EGameTypes gameType,
                                     std::string title, const std::string& stadiumName, int firstToFrames,
                                     bool lagRequired, bool winnerBreaks, bool threeFoulsActive,
                                     bool threePointsActive, int shotClockTimeInSeconds,
                                     std::optional<ChallengeInfoContainer> challengeInfo,
                                     const std::tm& localTime)
    : m_MatchMode(matchMode),
      m_GameType(gameType),
      m_Title(std::move(title)),
      m_StadiumTemplateName(stadiumName == "PreGarageBig" && GlobalsGame::IsDayTime(localTime)
                                ? "PreGarageBigDay"
                                : stadiumName),
      m_BallSetIndex(GlobalsGame::GetBallSetIndex(static_cast<GlobalsGame::EGameTypes>(gameType))),
      m_FirstToFrames(firstToFrames),
      m_LagRequired(lagRequired),
      m_WinnerBreaks(winnerBreaks),
      m_ShotClockTimeInSeconds(shotClockTimeInSeconds),
      m_ThreeFoulsActive(threeFoulsActive),
      m_ThreePointsActive(threePointsActive),
      m_ChallengeInfo(std::move(challengeInfo)) {}

// Fields go out bare, without names or tags, so their order is the format. ReadRecord below must
// take them in the same order and with the same types; one field moved on one side only would
// shift everything after it.
void WriteRecord(ByteWriter& writer, const GameController::MatchInfo::ChallengeInfoContainer& info) {
    writer.WriteString(info.m_ChallengePackDataName);
    writer.WriteI32(static_cast<std::int32_t>(info.m_ChallengeTaskType));
    writer.WriteI32(info.m_PlayerAtTheTableIndex);
    writer.WriteI32(info.m_PlayerWhoBrokeOffThisFrameIndex);
    writer.WriteI32(info.m_NumChalks);
    writer.WriteI32(info.m_NumExtraLivesPerFrame);
    writer.WriteI32(info.m_NumExtraLivesCurrent);
    writer.WriteI32(info.m_BonusLevel);
    writer.WriteI32(info.m_AgainstTheClockTimeInSeconds);
    // The total number of rounds goes before the current round, the reverse of the constructor's
    // parameter order. As both are plain integers, a mix-up would not fail to read but would swap
    // the values.
    writer.WriteI32(info.m_NumRounds);
    writer.WriteI32(info.m_CurrentRound);
    writer.WriteString(info.m_BallPositionData);
    writer.WriteI32(info.m_BallsActiveMask);
    writer.WriteI32(static_cast<std::int32_t>(info.m_BallGroupForPlayer));
    WriteSequence(writer, info.m_PlayerScores, [](ByteWriter& w, int score) { w.WriteI32(score); });
    writer.WriteBool(info.m_StartingFromSavePointData);
    writer.WriteBool(info.m_BreakFlag);
}

// Mirrors the matching WriteRecord step by step. The version is ignored, so there is a single
// layout, and a field added here would be expected in older data too. Values are taken as written,
// without the constructor's rules for clock and lives.
void ReadRecord(ByteReader& reader, std::uint32_t /*version*/,
                GameController::MatchInfo::ChallengeInfoContainer& info) {
    using Task = GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;
    info.m_ChallengePackDataName = reader.ReadString();
    // The two enumerators are the ends of the accepted range. A task type added outside them needs
    // a new bound here, or it could be written but not read back.
    ReadEnum(reader, Task::eSimplePractice, Task::eCPUChampionshipOpponent, info.m_ChallengeTaskType);
    info.m_PlayerAtTheTableIndex = reader.ReadI32();
    info.m_PlayerWhoBrokeOffThisFrameIndex = reader.ReadI32();
    info.m_NumChalks = reader.ReadI32();
    info.m_NumExtraLivesPerFrame = reader.ReadI32();
    info.m_NumExtraLivesCurrent = reader.ReadI32();
    info.m_BonusLevel = reader.ReadI32();
    info.m_AgainstTheClockTimeInSeconds = reader.ReadI32();
    info.m_NumRounds = reader.ReadI32();
    info.m_CurrentRound = reader.ReadI32();
    info.m_BallPositionData = reader.ReadString();
    info.m_BallsActiveMask = reader.ReadI32();
    ReadEnum(reader, Referee::EBallGroups::eOpenTable, Referee::EBallGroups::eStripes,
             info.m_BallGroupForPlayer);
    // The scores are the one part of this record with a variable length, so they go through the
    // sequence helper that pairs with WriteSequence.
    info.m_PlayerScores =
        ReadSequence<int>(reader, 4, [](ByteReader& r) { return static_cast<int>(r.ReadI32()); });
    info.m_StartingFromSavePointData = reader.ReadBool();
    info.m_BreakFlag = reader.ReadBool();
}

// Writes the derived stadium name and ball set as they stand, so the reading side gets the values
// chosen at construction instead of working them out from its own clock.
void WriteRecord(ByteWriter& writer, const GameController::MatchInfo& info) {
    writer.WriteI32(static_cast<std::int32_t>(info.m_MatchMode));
    writer.WriteI32(static_cast<std::int32_t>(info.m_GameType));
    writer.WriteString(info.m_Title);
    writer.WriteString(info.m_StadiumTemplateName);
    writer.WriteI32(info.m_BallSetIndex);
    writer.WriteI32(info.m_FirstToFrames);
    writer.WriteBool(info.m_LagRequired);
    writer.WriteBool(info.m_WinnerBreaks);
    writer.WriteI32(info.m_ShotClockTimeInSeconds);
    writer.WriteBool(info.m_ThreeFoulsActive);
    writer.WriteBool(info.m_ThreePointsActive);
    // Absent outside challenge mode: a presence byte, then the container.
    writer.WriteBool(info.m_ChallengeInfo.has_value());
    // This test must agree with the presence flag just written: a flag without its container, or
    // the reverse, would make the reader misread whatever follows.
    if (info.m_ChallengeInfo) {
        WriteRecord(writer, *info.m_ChallengeInfo);
    }
}

// Fills an existing object in the order WriteRecord used. It bypasses the constructors, so the
// stadium name is not switched between day and night again.
void ReadRecord(ByteReader& reader, std::uint32_t version, GameController::MatchInfo& info) {
    using EMatchModes = GameController::EMatchModes;
    using EGameTypes = GameAITypes::EGameTypes;
    // As with the challenge task, the first and last enumerators bound what is accepted, and a
    // mode added beyond either end has to move the bound.
    ReadEnum(reader, EMatchModes::eSinglePlayerChallenge, EMatchModes::eBluetoothFriendly, info.m_MatchMode);
    // eNone is no game to play.
    ReadEnum(reader, EGameTypes::e8Ball, EGameTypes::e10Ball, info.m_GameType);
    info.m_Title = reader.ReadString();
    info.m_StadiumTemplateName = reader.ReadString();
    // Read back although it could be derived from the game type, because the writer put it in the
    // stream and skipping it would misalign the later fields.
    info.m_BallSetIndex = reader.ReadI32();
    info.m_FirstToFrames = reader.ReadI32();
    info.m_LagRequired = reader.ReadBool();
    info.m_WinnerBreaks = reader.ReadBool();
    info.m_ShotClockTimeInSeconds = reader.ReadI32();
    info.m_ThreeFoulsActive = reader.ReadBool();
    info.m_ThreePointsActive = reader.ReadBool();
    // Clears a challenge left from earlier use of the object, which would otherwise survive when
    // the presence flag is false.
    info.m_ChallengeInfo.reset();
    if (reader.ReadBool()) {
        // The container is read into a local and moved in only after all its fields are read, so
        // info does not hold a half-filled challenge if reading is cut short by an exception.
        GameController::MatchInfo::ChallengeInfoContainer challenge;
        ReadRecord(reader, version, challenge);
        info.m_ChallengeInfo = std::move(challenge);
    }
}

// Settings take no bytes in the record. The writer and reader are empty together and have to
// change together, since a field written by one alone would shift the data after it.
void WriteRecord(ByteWriter& /*writer*/, const GameController::SettingsInfo& /*info*/) {}

// Leaves the settings object as the caller passed it, since there is nothing in the stream to
// read.
void ReadRecord(ByteReader& /*reader*/, std::uint32_t /*version*/, GameController::SettingsInfo& /*info*/) {}

}  // namespace zp
