// The match records: the constructors' rules, the start and return records through their bytes and
// the root object's slots, and the bytes that must be refused.
#include "app/root/Engine.h"
#include "match/GameStartInfo.h"
#include "match/ReturnFromGameInfo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zp {
namespace {

using MatchInfo = GameController::MatchInfo;
using Challenge = MatchInfo::ChallengeInfoContainer;
using Task = Challenge::ChallengeTaskTypes;
using EMatchModes = GameController::EMatchModes;
using EGameTypes = GameAITypes::EGameTypes;

// Checks the rules the match records apply when built and their passage through bytes and the
// engine's slots. The helpers build a match, a challenge and a full start record with known
// values. Tests encode a record, decode it and compare fields or bytes, or damage the encoded
// bytes and expect a particular refusal status. The slot test uses static engine state, so it
// clears both slots before and after itself.
std::tm At(int hour, int minute) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0. The date is fixed; only the hour and
    // minute vary between tests.
    t.tm_year = 126;
    t.tm_mon = 5;
    t.tm_mday = 1;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

MatchInfo MakeMatch(const std::string& venue, const std::tm& when, std::optional<Challenge> challenge = {}) {
    // The time is passed in rather than read from the machine, so the venue chosen does not depend
    // on when the tests run.
    return MatchInfo(EMatchModes::eSinglePlayerChallenge, EGameTypes::e9Ball, "Title", venue, 3, true, false,
                     true, false, 30, std::move(challenge), when);
}

Challenge MakeChallenge(Task task, int lives, int clock) {
    // The same lives value fills both the per-frame and the current count, so a test can see
    // whether the constructor treats the two alike.
    return Challenge("Pack7", task, Referee::EBallGroups::eStripes, 1, 0, 4, lives, lives, clock, 2, 6, 3,
                     "NineBall:0.06484632:0.13116:CueBall:1.9528:3.956667", 0b101, {2, 1}, true, false);
}

GlobalsGame::GameStartInfo MakeStart(std::optional<Challenge> challenge) {
    PoolPlayer::PlayerInfo p1("Ann", 0, 4, PoolPlayer::EPlayerTypes::eHuman, false, true, 0.85f, false,
                              PoolPlayer::PlayerInfo::EBreakingSide::Right, {});
    PoolPlayer::PlayerInfo p2("Cpu", 1, 7, PoolPlayer::EPlayerTypes::eCPU, false, false, 1.0f, true,
                              PoolPlayer::PlayerInfo::EBreakingSide::Left,
                              PoolPlayer::AbilityInfo(80, 70, 60, 50));
    // The largest 32-bit value as the first seed word shows that the full unsigned range survives
    // the record.
    return GlobalsGame::GameStartInfo(MakeMatch("PrePoolHall", At(12, 0), std::move(challenge)), p1, p2, {},
                                      RandomSimple::RandomSimpleSeed(0xFFFFFFFFu, 12345u));
}

TEST(MatchRecordsTest, GarageVenueFollowsTheLocalClock) {
    // The rows sit on both edges of the day: 8:00 already counts as day and 20:00 no longer does.
    // Only the exact name PreGarageBig is switched; another venue, or a name that already ends in
    // Day, is kept at any hour.
    const struct {
        const char* venue;
        int hour;
        int minute;
        const char* expected;
    } rows[] = {
        {"PreGarageBig", 7, 59, "PreGarageBig"},     {"PreGarageBig", 8, 0, "PreGarageBigDay"},
        {"PreGarageBig", 19, 59, "PreGarageBigDay"}, {"PreGarageBig", 20, 0, "PreGarageBig"},
        {"PrePoolHall", 12, 0, "PrePoolHall"},       {"PreGarageBigDay", 23, 0, "PreGarageBigDay"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(MakeMatch(row.venue, At(row.hour, row.minute)).GetStadiumTemplateName(), row.expected)
            << row.venue << " at " << row.hour << ":" << row.minute;
    }
}

TEST(MatchRecordsTest, ChallengeKeepsTheClockAndLivesOnlyForItsTask) {
    // The 90 seconds passed in are dropped for a task that is not played against the clock, and -1
    // stands for no clock.
    EXPECT_EQ(MakeChallenge(Task::eClearTheTable, 2, 90).GetAgainstTheClockTimeInSeconds(), -1);
    EXPECT_EQ(MakeChallenge(Task::eAgainstTheClock, 2, 90).GetAgainstTheClockTimeInSeconds(), 90);
    // Both opponent tasks discard the three lives they are given, in the per-frame and the current
    // count; the ghost task below keeps them.
    for (Task task : {Task::eCPUOpponent, Task::eCPUChampionshipOpponent}) {
        const Challenge c = MakeChallenge(task, 3, 0);
        EXPECT_EQ(c.GetNumExtraLivesPerFrame(), 0);
        EXPECT_EQ(c.GetNumExtraLivesCurrent(), 0);
    }
    const Challenge ghost = MakeChallenge(Task::eGhost, 3, 0);
    EXPECT_EQ(ghost.GetNumExtraLivesPerFrame(), 3);
    EXPECT_EQ(ghost.GetNumExtraLivesCurrent(), 3);
}

TEST(MatchRecordsTest, StartRecordComesBackWhole) {
    // Runs once with a challenge and once without, so both forms of the optional part of the
    // record are read back.
    for (const std::optional<Challenge>& challenge :
         {std::optional<Challenge>(MakeChallenge(Task::eCPUChampionshipOpponent, 0, 0)),
          std::optional<Challenge>()}) {
        const GlobalsGame::GameStartInfo start = MakeStart(challenge);
        const auto bytes = EncodeRecord(start);
        ASSERT_TRUE(bytes);
        ERecordStatus status{};
        const auto back = DecodeRecord<GlobalsGame::GameStartInfo>(*bytes, &status);
        ASSERT_TRUE(back) << static_cast<int>(status);
        EXPECT_EQ(back->m_MatchInfo, start.m_MatchInfo);
        EXPECT_EQ(back->m_MatchInfo.GetChallengeInfo().has_value(), challenge.has_value());
        EXPECT_EQ(back->m_RandomSeed.seedW, 0xFFFFFFFFu);
        EXPECT_EQ(back->m_RandomSeed.seedZ, 12345u);
        EXPECT_EQ(back->m_PlayerInfoP2.GetPlayerName(), "Cpu");
        // The ability was given as 80 in MakeStart and is read as a fraction, 0.8.
        EXPECT_EQ(back->m_PlayerInfoP2.GetPlayerAbilityPottingFrac(), 0.8f);
        EXPECT_EQ(back->m_PlayerInfoP1.GetBreakingSide(), PoolPlayer::PlayerInfo::EBreakingSide::Right);
        // Every field: the rebuilt record writes the same bytes.
        EXPECT_EQ(EncodeRecord(*back), bytes);
    }
    const auto back = DecodeRecord<GlobalsGame::GameStartInfo>(
        *EncodeRecord(MakeStart(MakeChallenge(Task::eCPUChampionshipOpponent, 0, 0))));
    ASSERT_TRUE(back && back->m_MatchInfo.GetChallengeInfo());
    const Challenge& c = *back->m_MatchInfo.GetChallengeInfo();
    // The layout comes back as the same text, so its coordinates lose no digits on the way through
    // the record.
    EXPECT_EQ(c.GetBallPositionData(), "NineBall:0.06484632:0.13116:CueBall:1.9528:3.956667");
    EXPECT_EQ(c.GetPlayerScores(), (std::vector<int>{2, 1}));
    EXPECT_EQ(c.GetBallsActiveMask(), 0b101);
}

TEST(MatchRecordsTest, ReturnRecordComesBackWhole) {
    // The last two rows differ on purpose: no map at all and an empty map are separate values and
    // must not turn into each other.
    const GlobalsGame::ReturnFromGameInfo rows[] = {
        {GameController::EGameEndedReturnCodes::eNormalEnd,
         std::map<std::string, std::string>{{"ChallengeResult", "Success"}}},
        {GameController::EGameEndedReturnCodes::eNormalEnd,
         std::map<std::string, std::string>{{"WeWon", "True"}, {"BPIFrac1000", "1250"}}},
        {GameController::EGameEndedReturnCodes::eQuitButton, std::nullopt},
        {GameController::EGameEndedReturnCodes::eOpponentDisconnectDueToInactivity,
         std::map<std::string, std::string>{}},
    };
    for (const auto& row : rows) {
        const auto back = DecodeRecord<GlobalsGame::ReturnFromGameInfo>(*EncodeRecord(row));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->m_ReturningToFrontReturnCode, row.m_ReturningToFrontReturnCode);
        EXPECT_EQ(back->m_ReturningToFrontKeyValueData, row.m_ReturningToFrontKeyValueData);
    }
}

// Patches the i32 at a payload offset and expects the reader to refuse the record.
template <typename T>
void ExpectRefusedWith(std::vector<std::uint8_t> bytes, std::size_t payloadOffset, std::int32_t value,
                       const char* what) {
    // The bytes are a by-value copy, so each call damages a fresh record and the caller's stays
    // whole. The offset counts from the end of the header, and memcpy is used because a field
    // after a string need not be aligned for a 32-bit access.
    std::memcpy(bytes.data() + d_RecordHeaderSize + payloadOffset, &value, sizeof value);
    ERecordStatus status{};
    EXPECT_FALSE(DecodeRecord<T>(bytes, &status)) << what;
    // The record's type and length are untouched, so the refusal has to come from the payload
    // value itself.
    EXPECT_EQ(status, ERecordStatus::eBadPayload) << what;
}

TEST(MatchRecordsTest, DamagedRecordsAreRefused) {
    const auto start = *EncodeRecord(MakeStart(std::nullopt));
    // Mode, then game type, open the payload.
    ExpectRefusedWith<GlobalsGame::GameStartInfo>(start, 0, 7, "mode past the last");
    ExpectRefusedWith<GlobalsGame::GameStartInfo>(start, 0, -1, "negative mode");
    // 0 and 6 lie just outside the accepted game types, one on each side.
    ExpectRefusedWith<GlobalsGame::GameStartInfo>(start, 4, 0, "no game type");
    ExpectRefusedWith<GlobalsGame::GameStartInfo>(start, 4, 6, "game type past the last");
    const auto ret =
        *EncodeRecord(GlobalsGame::ReturnFromGameInfo(GameController::EGameEndedReturnCodes::eDesync, {}));
    // The return code is the first field of its payload, hence offset 0.
    ExpectRefusedWith<GlobalsGame::ReturnFromGameInfo>(ret, 0, 12, "return code past the last");

    ERecordStatus status{};
    // One missing byte is enough for the record to count as truncated, even though its header and
    // earlier fields are intact.
    std::vector<std::uint8_t> cut(start.begin(), start.end() - 1);
    EXPECT_FALSE(DecodeRecord<GlobalsGame::GameStartInfo>(cut, &status));
    EXPECT_EQ(status, ERecordStatus::eTruncated);
    // An undamaged return record read as a start record must fail on its type, not on whatever its
    // payload would mean there.
    EXPECT_FALSE(DecodeRecord<GlobalsGame::GameStartInfo>(ret, &status));
    EXPECT_EQ(status, ERecordStatus::eWrongType);

    // A challenge task past the last, right after the pack name inside the container.
    auto withChallenge = *EncodeRecord(MakeStart(MakeChallenge(Task::eGhost, 1, 0)));
    const std::string title = "Title";
    const std::string venue = "PrePoolHall";
    // Adds up the fields written before the challenge, each string being a 4-byte length plus its
    // characters: 9 bytes for "Title" and 15 for "PrePoolHall", 49 in all. The strings must match
    // those in MakeStart, and a change in the field order or sizes must be followed here, or the
    // patch lands on another field.
    const std::size_t containerStart =
        4 + 4 + 4 + title.size() + 4 + venue.size() + 4 + 4 + 1 + 1 + 4 + 1 + 1 + 1;
    // Skips the pack name's length and its five characters: 49 + 4 + 5 = 58.
    const std::size_t taskOffset = containerStart + 4 + std::string("Pack7").size();
    ExpectRefusedWith<GlobalsGame::GameStartInfo>(withChallenge, taskOffset, 9, "task past the last");
}

TEST(MatchRecordsTest, RecordsTravelThroughTheRootObjectsSlots) {
    // The slots are static and outlive a test, so they are emptied first; loading from an empty
    // slot must give no record.
    Engine::ms_GameStartInfoData.reset();
    Engine::ms_ReturnFromGameInfoData.reset();
    EXPECT_FALSE(GlobalsGame::GameStartInfo::LoadFromEngine());
    EXPECT_FALSE(GlobalsGame::ReturnFromGameInfo::LoadFromEngine());

    const GlobalsGame::GameStartInfo start = MakeStart(MakeChallenge(Task::eBonusRound, 1, 0));
    ASSERT_TRUE(start.StoreInEngine());
    const auto loaded = GlobalsGame::GameStartInfo::LoadFromEngine();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_MatchInfo, start.m_MatchInfo);

    const GlobalsGame::ReturnFromGameInfo result(
        GameController::EGameEndedReturnCodes::eNormalEnd,
        std::map<std::string, std::string>{{"ChallengeResult", "Failed"}});
    ASSERT_TRUE(result.StoreInEngine());
    const auto back = GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_ReturningToFrontKeyValueData->size(), 1u);
    // Bytes of another record in the start slot are not a start record.
    Engine::ms_GameStartInfoData = Engine::ms_ReturnFromGameInfoData;
    EXPECT_FALSE(GlobalsGame::GameStartInfo::LoadFromEngine());
    // Leaves the slots empty, so the mismatched bytes do not reach a later test.
    Engine::ms_GameStartInfoData.reset();
    Engine::ms_ReturnFromGameInfoData.reset();
}

}  // namespace
}  // namespace zp
