// Player seats: the seat record, the choice of search mode, the pacing of a computer strike on
// the fixed-step frame clock, the remote strike replay and the chalk button.
#include "simulation/seats/PoolPlayer.h"

#include "platform/codec/ByteReader.h"
#include "platform/codec/ByteWriter.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {
namespace {

using EPlayerTypes = PoolPlayer::EPlayerTypes;
using EShotSelectAITypes = GameAITypes::EShotSelectAITypes;
using EAutoAimTypes = GameAITypes::EAutoAimTypes;
using PlayerInfo = PoolPlayer::PlayerInfo;

// Checks how a player seat behaves, from its stored record to the two taps of a strike. The first
// tests build records through MakeInfo, whose abilities of 50, 40, 30 and 20 percent all differ so
// that a mixed-up order shows. The SeatTest fixture then joins a seat to a scripted shot search, a
// chalk source, a draw source and a clock that moves 1/64 s a frame. A computer visit runs in a
// set order: PlayerToTheTable, SetUpShot with the aim verdict, StartNextBall to start the search,
// then the readiness and tap questions asked frame by frame.
PlayerInfo MakeInfo(EPlayerTypes type, bool networkBot = false, int rank = 5) {
    return PlayerInfo("Seat", 1, rank, type, networkBot, true, 0.9f, true, PlayerInfo::EBreakingSide::Right,
                      PoolPlayer::AbilityInfo(50, 40, 30, 20));
}

// --- The seat record ---

TEST(PlayerInfoTest, HumanAndRemoteSeatsHaveFullAbilitiesWhateverIsGiven) {
    // The given percentages would read 0.5, 0.4, 0.3 and 0.2, so 1.0 in all four shows that the
    // seat kind overrides them.
    for (EPlayerTypes type : {EPlayerTypes::eHuman, EPlayerTypes::eNetwork}) {
        const PlayerInfo info = MakeInfo(type);
        EXPECT_EQ(info.GetPlayerAbilityPottingFrac(), 1.0f);
        EXPECT_EQ(info.GetPlayerAbilityPositionalFrac(), 1.0f);
        EXPECT_EQ(info.GetPlayerAbilitySafetyFrac(), 1.0f);
        EXPECT_EQ(info.GetPlayerAbilitySnookersFrac(), 1.0f);
    }
}

TEST(PlayerInfoTest, ComputerSeatsTakeThePercentagesAsFractionsInOrder) {
    for (EPlayerTypes type : {EPlayerTypes::eCPU, EPlayerTypes::eVirtualNetworkClient}) {
        const PlayerInfo info = MakeInfo(type);
        EXPECT_EQ(info.GetPlayerAbilityPottingFrac(), 0.5f);
        EXPECT_EQ(info.GetPlayerAbilityPositionalFrac(), 0.4f);
        EXPECT_EQ(info.GetPlayerAbilitySafetyFrac(), 0.3f);
        EXPECT_EQ(info.GetPlayerAbilitySnookersFrac(), 0.2f);
    }
}

TEST(PlayerInfoTest, RankIsClampedToTheRankRange) {
    // -3 is raised to 0 and 12 is lowered to 9, while 7 lies inside the range and stays as given.
    EXPECT_EQ(MakeInfo(EPlayerTypes::eCPU, false, -3).GetPlayerRank(), 0);
    EXPECT_EQ(MakeInfo(EPlayerTypes::eCPU, false, 12).GetPlayerRank(), 9);
    EXPECT_EQ(MakeInfo(EPlayerTypes::eCPU, false, 7).GetPlayerRank(), 7);
}

TEST(PlayerInfoTest, NameGoesThroughTheInstalledFormatter) {
    EXPECT_EQ(MakeInfo(EPlayerTypes::eHuman).GetPlayerName(), "Seat");
    // The formatter is installed for the class, not for one record. It must be taken out again
    // below, or later tests that expect the plain name would get "[Seat]".
    PlayerInfo::SetNameFormatter([](const std::string& name) { return "[" + name + "]"; });
    EXPECT_EQ(MakeInfo(EPlayerTypes::eHuman).GetPlayerName(), "[Seat]");
    PlayerInfo::SetNameFormatter(nullptr);
    EXPECT_EQ(MakeInfo(EPlayerTypes::eHuman).GetPlayerName(), "Seat");
}

TEST(PlayerInfoTest, RecordBytesGiveBackTheSameSeat) {
    PlayerInfo original = MakeInfo(EPlayerTypes::eVirtualNetworkClient, true, 8);
    ByteWriter writer;
    WriteRecord(writer, original);
    ByteReader reader(writer.Bytes());
    PlayerInfo copy;
    ReadRecord(reader, 1, copy);
    ASSERT_TRUE(reader.Ok());
    // Success alone would not reveal leftover bytes. Being at the end proves that reading takes
    // exactly what writing produced.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(copy.GetPlayerName(), "Seat");
    EXPECT_EQ(copy.GetPlayerIndex(), 1);
    EXPECT_EQ(copy.GetPlayerRank(), 8);
    EXPECT_EQ(copy.GetPlayerAbilitySnookersFrac(), 0.2f);
    EXPECT_EQ(copy.GetBreakStrengthFrac(), 0.9f);
    EXPECT_TRUE(copy.GetBreakCueAvailable());
    EXPECT_EQ(copy.GetPlayerType(), EPlayerTypes::eVirtualNetworkClient);
    EXPECT_TRUE(copy.GetNetworkBot());
    EXPECT_EQ(copy.GetBreakingSide(), PlayerInfo::EBreakingSide::Right);
}

TEST(PlayerInfoTest, RecordWithAnUnknownSeatKindIsRefused) {
    ByteWriter writer;
    WriteRecord(writer, MakeInfo(EPlayerTypes::eCPU));
    std::vector<std::uint8_t> bytes = writer.Bytes();
    // The seat kind follows the name (4-byte length + 4 bytes), two ints, five floats and a bool.
    const std::size_t playerTypeOffset = 4 + 4 + 2 * 4 + 5 * 4 + 1;
    // The offset adds up to 37. It holds only while the name is four letters long; another length
    // in MakeInfo would make this line overwrite a different field.
    bytes[playerTypeOffset] = 7;
    ByteReader reader(bytes);
    PlayerInfo copy;
    ReadRecord(reader, 1, copy);
    // The refusal shows in the reader's state, so a caller has to ask the reader before using the
    // copy.
    EXPECT_TRUE(reader.Failed());
}

// --- The seat on the frame clock ---

// A shot search that stays active for a set number of steps and records how it was started.
class FakeShotSearch : public PoolPlayer::IShotSearch {
public:
    // One entry per started search, kept in order, so a test can count the starts or look at the
    // latest one.
    struct Start {
        EShotSelectAITypes m_Mode;
        int m_CueBallHandle;
        int m_ObjectBallHandle;
        bool m_QuickSpin;
        bool m_Gold;
        bool m_GiveItBack;
    };

    void ShotSelectAI_Initialise(EShotSelectAITypes mode, int cueBallHandle, int objectBallHandle,
                                 const PlayerInfo& playerInfo, bool quickSpin, bool gold,
                                 bool giveItBack) override {
        (void)playerInfo;
        m_Starts.push_back({mode, cueBallHandle, objectBallHandle, quickSpin, gold, giveItBack});
        m_LastMode = mode;
        // With the default of 0 steps the search is over as soon as it starts, which leaves the
        // seat's own pause as the only wait.
        m_StepsLeft = m_StepsPerSearch;
    }
    bool ShotSelectAI_IsActive() const override { return m_StepsLeft > 0; }
    void ShotSelectAI_Process() override {
        // Nothing stops this at zero, so the caller has to ask whether the search is active before
        // each step. m_StepsRun keeps adding up over several searches, while m_StepsLeft is loaded
        // afresh by each start.
        --m_StepsLeft;
        ++m_StepsRun;
    }
    EShotSelectAITypes ShotSelectAI_GetMode_LastShot() const override { return m_LastMode; }
    float ShotSelectAI_GetBestPower() const override { return m_BestPower; }
    void ShotSelectAI_GetBestCueBallHitPos(float& x, float& y) const override {
        // The values differ in size and sign, so swapped or negated axes would show.
        x = 0.25f;
        y = -0.5f;
    }

    std::vector<Start> m_Starts;
    EShotSelectAITypes m_LastMode = EShotSelectAITypes::eInactive;
    int m_StepsPerSearch = 0;
    int m_StepsLeft = 0;
    int m_StepsRun = 0;
    // This also sets the tap timing: a power of 0.3 puts the second tap about 0.3 s after the
    // first.
    float m_BestPower = 0.3f;
};

// The seat's callbacks capture this fixture, and the seat goes on using m_Info and m_Search, so
// both must outlive it. Members are destroyed in reverse order of declaration, which ends m_Seat
// before those two.
class SeatTest : public ::testing::Test {
protected:
    // 1/64 s is exact in binary, so the moments below are not blurred by rounding.
    static constexpr double d_Step = 1.0 / 64.0;

    void SetUp() override {
        // The clock is global state, so each test installs a new one and begins the first frame
        // before any seat reads the time.
        Time::Reset(std::make_unique<FixedStepClock>(d_Step));
        Time::BeginFrame();
    }
    void TearDown() override { Time::Reset(); }

    // May be called again within a test. The previous seat is replaced, but the list of starts,
    // the counters and the chalk entry carry over.
    void MakeSeat(EPlayerTypes type, bool networkBot = false) {
        m_Info = MakeInfo(type, networkBot);
        m_Seat = std::make_unique<PoolPlayer>(
            &m_Search,
            [this]() {
                ++m_ChalkReads;
                // Taking the text also empties the entry, so a second read gets nullopt until a
                // test sets it again.
                std::optional<std::string> value = m_ChalkEntry;
                m_ChalkEntry.reset();
                return value;
            },
            [this]() {
                ++m_Draws;
                return m_NextDraw;
            });
        m_Seat->InitOnLevelLoad(m_Info);
        m_Seat->StartMatch(1, GameAITypes::EGameTypes::e8Ball);
    }

    // Must run before StartNextBall, which picks the search mode from the verdict given here.
    void SetUpShot(EAutoAimTypes aimType) {
        m_Seat->SetBallAndPocket(0, 5, GameAITypes::EPockets::eFootLeft, Vector3(0.0f, 0.0f, 0.0f), aimType);
    }

    // Runs frames (the current one first) until the condition holds; the game time it then
    // shows, or nullopt when it never held within the limit.
    template <class Condition>
    std::optional<float> RunUntil(Condition condition, float limitSeconds = 30.0f) {
        const float end = Time::GetTime() + limitSeconds;
        while (Time::GetTime() <= end) {
            // The condition is asked before the clock moves, so one that already holds returns the
            // current time. It runs once per frame, which matters because AIReadyToShoot also
            // advances the search.
            if (condition()) {
                return Time::GetTime();
            }
            Time::BeginFrame();
        }
        return std::nullopt;
    }

    FakeShotSearch m_Search;
    PlayerInfo m_Info;
    std::unique_ptr<PoolPlayer> m_Seat;
    std::optional<std::string> m_ChalkEntry;
    int m_ChalkReads = 0;
    int m_Draws = 0;
    float m_NextDraw = 0.5f;
};

TEST_F(SeatTest, ComputerSeatIsReadyAfterItsPauseThenTapsOneSecondAndThePowerLater) {
    MakeSeat(EPlayerTypes::eCPU);
    const float arrival = Time::GetTime();
    m_Seat->PlayerToTheTable();
    SetUpShot(EAutoAimTypes::eSuccess);
    m_Seat->StartNextBall(false, false, false, false, false);

    const std::optional<float> ready = RunUntil([&] { return m_Seat->AIReadyToShoot(); });
    ASSERT_TRUE(ready);
    // 0.6 s is 38.4 steps, so the first frame past it is the 39th, at 0.609375 s. The two bounds
    // leave room for that frame alone.
    EXPECT_GT(*ready - arrival, 0.6f);
    EXPECT_LE(*ready - arrival, 0.6f + d_Step);
    EXPECT_FALSE(m_Seat->AIShotStartedFirstTap());

    const std::optional<float> firstTap = RunUntil([&] { return m_Seat->AIShotStartedFirstTap(); });
    ASSERT_TRUE(firstTap);
    // One second is exactly 64 steps and the tap must come strictly later, so it falls on step 65,
    // 1.015625 s after readiness.
    EXPECT_GT(*firstTap - *ready, 1.0f);
    EXPECT_LE(*firstTap - *ready, 1.0f + d_Step);
    EXPECT_FALSE(m_Seat->AIShotStartedSecondTap());

    const std::optional<float> secondTap = RunUntil([&] { return m_Seat->AIShotStartedSecondTap(); });
    ASSERT_TRUE(secondTap);
    // 0.3 s is 19.2 steps, and both 19 and 20 pass. The lower bound is a step short because the
    // first tap is noticed only at a frame after its due moment, which can shorten the measured
    // gap.
    EXPECT_GT(*secondTap - *firstTap, 0.3f - d_Step);
    EXPECT_LE(*secondTap - *firstTap, 0.3f + d_Step);

    float x = 0.0f;
    float y = 0.0f;
    m_Seat->GetShotToPlayCueBallHitPos(x, y);
    EXPECT_EQ(x, 0.25f);
    EXPECT_EQ(y, -0.5f);
    EXPECT_EQ(m_Seat->GetShotToPlayCueBallHitPowerFrac(), 0.3f);
}

TEST_F(SeatTest, SearchLongerThanThePauseMakesTheSeatReadyWhenItEnds) {
    MakeSeat(EPlayerTypes::eCPU);
    // Has to be set before StartNextBall, as the search copies it into its step count when it
    // starts.
    m_Search.m_StepsPerSearch = 100;  // about 1.6 s of frames
    m_Seat->PlayerToTheTable();
    SetUpShot(EAutoAimTypes::eSuccess);
    m_Seat->StartNextBall(false, false, false, false, false);

    int calls = 0;
    const std::optional<float> ready = RunUntil([&] {
        ++calls;
        return m_Seat->AIReadyToShoot();
    });
    ASSERT_TRUE(ready);
    EXPECT_EQ(m_Search.m_StepsRun, 100);
    // By then 100 frames, or 1.5625 s, have gone by, so the 0.6 s pause is long over and adds no
    // further wait.
    EXPECT_EQ(calls, 101);  // one step per call, then ready in the first call after the search
}

TEST_F(SeatTest, VirtualClientAfterAnEscapeWaitsTenToFourteenSeconds) {
    // The draws cover both ends and the middle: 0 gives 10 s, 0.5 gives 12 s and 1 gives 14 s.
    for (const float draw : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(draw);
        MakeSeat(EPlayerTypes::eVirtualNetworkClient);
        m_NextDraw = draw;
        // The counter belongs to the fixture and would otherwise add up over the three rounds.
        m_Draws = 0;
        const float arrival = Time::GetTime();
        m_Seat->PlayerToTheTable();
        SetUpShot(EAutoAimTypes::eFullBallSnookerOnObjectBall);
        m_Seat->StartNextBall(false, false, false, false, false);
        // The pause depends on the mode, so the times below mean something only if the verdict
        // really led to an escape.
        ASSERT_EQ(m_Search.m_Starts.back().m_Mode, EShotSelectAITypes::eEscapeFromSnooker);

        const std::optional<float> ready = RunUntil([&] { return m_Seat->AIReadyToShoot(); });
        ASSERT_TRUE(ready);
        const float expected = 10.0f + 4.0f * draw;
        // All three pauses are whole numbers of steps, 12 s being 768, so a frame can land exactly
        // on the due moment. The small margin lets that frame pass as well as the next one.
        EXPECT_GT(*ready - arrival, expected - 0.001f);
        EXPECT_LE(*ready - arrival, expected + d_Step);
        EXPECT_GE(*ready - arrival, 10.0f);
        EXPECT_LE(*ready - arrival, 14.0f + d_Step);
        // Drawn once per visit, however often readiness was asked.
        EXPECT_EQ(m_Draws, 1);
        EXPECT_EQ(m_Seat->GetAIReadyToShootDelayInSeconds(), expected);
    }
}

TEST_F(SeatTest, NetworkBotComputerSeatIsPacedLikeAVirtualClient) {
    MakeSeat(EPlayerTypes::eCPU, true);
    m_NextDraw = 0.0f;
    m_Seat->PlayerToTheTable();
    SetUpShot(EAutoAimTypes::eSuccess);
    m_Seat->StartNextBall(false, false, false, false, false);
    // The question itself makes the draw, so it must come before the delay is read.
    EXPECT_FALSE(m_Seat->AIReadyToShoot());
    // A draw of 0 gives the low end of the range, 3 s, where a plain computer seat waits 0.6 s.
    EXPECT_EQ(m_Seat->GetAIReadyToShootDelayInSeconds(), 3.0f);
}

TEST_F(SeatTest, PauseIsDrawnAgainAtTheNextVisit) {
    MakeSeat(EPlayerTypes::eVirtualNetworkClient);
    m_Seat->PlayerToTheTable();
    SetUpShot(EAutoAimTypes::eSuccess);
    m_Seat->StartNextBall(false, false, false, false, false);
    m_Seat->AIReadyToShoot();
    m_Seat->AIReadyToShoot();
    EXPECT_EQ(m_Draws, 1);
    m_Seat->PlayerToTheTable();
    // Arriving at the table puts back -1, which marks the pause as not drawn yet; the next
    // readiness question replaces it.
    EXPECT_EQ(m_Seat->GetAIReadyToShootDelayInSeconds(), -1.0f);
    m_Seat->AIReadyToShoot();
    EXPECT_EQ(m_Draws, 2);
}

TEST_F(SeatTest, MinimumShotTimeOfAVirtualClientByMode) {
    MakeSeat(EPlayerTypes::eVirtualNetworkClient);
    m_NextDraw = 0.5f;
    // The modes fall into three groups: short for pots, lag and break, longer for safeties,
    // longest for escapes. A search that has not run, eInactive, counts with the short group. For
    // the escape, the halfway draw gives 10 + 4 * 0.5 = 12 s.
    const struct {
        EShotSelectAITypes m_Mode;
        float m_Seconds;
    } cases[] = {
        {EShotSelectAITypes::eInactive, 5.0f},
        {EShotSelectAITypes::ePotAndPosition, 5.0f},
        {EShotSelectAITypes::eLag, 5.0f},
        {EShotSelectAITypes::eBreak, 5.0f},
        {EShotSelectAITypes::eBattlePotToSafety, 8.0f},
        {EShotSelectAITypes::eSafety, 8.0f},
        {EShotSelectAITypes::eSafetyRestarted, 8.0f},
        {EShotSelectAITypes::eEscapeFromSnooker, 12.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_Seat->GetVirtualNetworkClientMinShotTime(c.m_Mode), c.m_Seconds)
            << static_cast<int>(c.m_Mode);
    }
}

TEST_F(SeatTest, SearchModeFollowsTheShotAndTheAimVerdict) {
    // Lag and break win over any verdict: the first row has a snookered aim and still gives eLag.
    // After them a successful aim leads to a pot, a snookered one to an escape, and the remaining
    // verdicts here to a safety.
    const struct {
        bool m_Break;
        bool m_Lag;
        EAutoAimTypes m_Aim;
        GameAITypes::EGameTypes m_Game;
        EShotSelectAITypes m_Mode;
        bool m_GoldPassed;
    } cases[] = {
        {false, true, EAutoAimTypes::eJawSnookeredOnObjectBall, GameAITypes::EGameTypes::e8Ball,
         EShotSelectAITypes::eLag, true},
        {true, false, EAutoAimTypes::eNotSet, GameAITypes::EGameTypes::e9Ball, EShotSelectAITypes::eBreak,
         true},
        {false, false, EAutoAimTypes::eSuccess, GameAITypes::EGameTypes::e8Ball,
         EShotSelectAITypes::ePotAndPosition, true},
        {false, false, EAutoAimTypes::eSuccessWithAimingErrorForAI, GameAITypes::EGameTypes::e10Ball,
         EShotSelectAITypes::ePotAndPosition, true},
        {false, false, EAutoAimTypes::eSuccessRequiresChalk, GameAITypes::EGameTypes::e8BallBattle,
         EShotSelectAITypes::eBattlePotToSafety, true},
        {false, false, EAutoAimTypes::eJawSnookeredOnObjectBall, GameAITypes::EGameTypes::e8Ball,
         EShotSelectAITypes::eEscapeFromSnooker, false},
        {false, false, EAutoAimTypes::eFullBallSnookerOnObjectBall, GameAITypes::EGameTypes::e8Ball,
         EShotSelectAITypes::eEscapeFromSnooker, false},
        {false, false, EAutoAimTypes::eNotSet, GameAITypes::EGameTypes::e8Ball, EShotSelectAITypes::eSafety,
         false},
        {false, false, EAutoAimTypes::eSuccessButTooHard, GameAITypes::EGameTypes::e8Ball,
         EShotSelectAITypes::eSafety, false},
        {false, false, EAutoAimTypes::eIllegalBallToAimAt, GameAITypes::EGameTypes::e8Ball,
         EShotSelectAITypes::eSafety, false},
    };
    MakeSeat(EPlayerTypes::eCPU);
    for (const auto& c : cases) {
        // The game type is set for each row because it can change the mode: a successful aim gives
        // ePotAndPosition in 8-ball but eBattlePotToSafety in e8BallBattle.
        m_Seat->StartMatch(1, c.m_Game);
        m_Seat->SetBallAndPocket(3, 9, GameAITypes::EPockets::eHeadRight, Vector3(0.0f, 0.0f, 0.0f), c.m_Aim);
        // The last three flags are true in each row, so a false in the recorded start can come
        // only from the seat's own choice.
        m_Seat->StartNextBall(c.m_Break, c.m_Lag, true, true, true);
        const FakeShotSearch::Start& start = m_Search.m_Starts.back();
        EXPECT_EQ(start.m_Mode, c.m_Mode) << static_cast<int>(c.m_Aim);
        // Gold reaches the search for lag, break and pots, and is held back for escapes and
        // safeties.
        EXPECT_EQ(start.m_Gold, c.m_GoldPassed) << static_cast<int>(c.m_Aim);
        EXPECT_EQ(start.m_CueBallHandle, 3);
        EXPECT_EQ(start.m_ObjectBallHandle, 9);
        EXPECT_TRUE(start.m_QuickSpin);
        EXPECT_TRUE(start.m_GiveItBack);
    }
}

TEST_F(SeatTest, HumanSeatIsNotPacedUnlessAGoldenChalkEscapeRuns) {
    MakeSeat(EPlayerTypes::eHuman);
    m_Seat->PlayerToTheTable();
    SetUpShot(EAutoAimTypes::eFullBallSnookerOnObjectBall);
    m_Seat->StartNextBall(false, false, false, false, false);
    // The same verdict makes a computer seat start an escape; a human seat starts no search on its
    // own.
    EXPECT_TRUE(m_Search.m_Starts.empty());
    EXPECT_FALSE(RunUntil([&] { return m_Seat->AIReadyToShoot() || m_Seat->AIShotStartedFirstTap(); }, 3.0f));

    m_Seat->PlayerToTheTable();
    // The trigger starts the search directly, without a StartNextBall, and from here the seat is
    // paced like a computer seat up to the first tap.
    m_Seat->SnookerEscapeForHumanTrigger(true);
    ASSERT_EQ(m_Search.m_Starts.size(), 1u);
    // The escape runs with the human's own snooker band: the gold flag does not reach the search.
    EXPECT_EQ(m_Search.m_Starts[0].m_Mode, EShotSelectAITypes::eEscapeFromSnooker);
    EXPECT_FALSE(m_Search.m_Starts[0].m_Gold);
    EXPECT_TRUE(m_Search.m_Starts[0].m_QuickSpin);
    EXPECT_FALSE(m_Search.m_Starts[0].m_GiveItBack);

    ASSERT_TRUE(RunUntil([&] { return m_Seat->AIReadyToShoot(); }));
    ASSERT_TRUE(RunUntil([&] { return m_Seat->AIShotStartedFirstTap(); }));
    // The human makes the second tap.
    EXPECT_FALSE(RunUntil([&] { return m_Seat->AIShotStartedSecondTap(); }, 3.0f));

    // The next ball ends the escape, so the first tap that was true a moment ago must read false
    // again.
    m_Seat->StartNextBall(false, false, false, false, false);
    EXPECT_FALSE(m_Seat->AIShotStartedFirstTap());
}

TEST_F(SeatTest, RemoteStrikeReplayTapsOneSecondThenThePowerLater) {
    MakeSeat(EPlayerTypes::eNetwork);
    const float start = Time::GetTime();
    // The replay clock starts with this call, and the argument is the power that sets the gap
    // between the taps.
    m_Seat->NetworkReadyToShoot(0.5f);
    EXPECT_FALSE(m_Seat->NetworkShotStartedFirstTap());
    const std::optional<float> first = RunUntil([&] { return m_Seat->NetworkShotStartedFirstTap(); });
    ASSERT_TRUE(first);
    EXPECT_GT(*first - start, 1.0f);
    EXPECT_LE(*first - start, 1.0f + d_Step);
    EXPECT_FALSE(m_Seat->NetworkShotStartedSecondTap());
    const std::optional<float> second = RunUntil([&] { return m_Seat->NetworkShotStartedSecondTap(); });
    ASSERT_TRUE(second);
    // Both taps are measured from the start, not from each other: 1 s plus the power of 0.5 is 96
    // steps, and the first frame strictly later is step 97.
    EXPECT_GT(*second - start, 1.5f);
    EXPECT_LE(*second - start, 1.5f + d_Step);
}

// A seat given its own clock paces by that clock alone: the engine's frame clock stands still here.
TEST(SeatClockTest, SeatPacesByTheClockItIsGiven) {
    // No frame is begun in this test, so the engine time cannot move and any seat that read it
    // would never tap.
    Time::Reset(std::make_unique<FixedStepClock>(1.0 / 64.0));
    const float engineTime = Time::GetTime();
    float now = 100.0f;
    // The clock captures now by reference, so assigning to now below moves the seat's time.
    PoolPlayer seat(nullptr, nullptr, nullptr, [&now] { return now; });
    // A named record rather than a temporary, since the seat shares it and reads it after the load
    // call.
    PlayerInfo info = MakeInfo(EPlayerTypes::eNetwork);
    seat.InitOnLevelLoad(info);

    seat.NetworkReadyToShoot(0.25f);
    struct Step {
        float time;
        bool firstTap;
        bool secondTap;
    };
    // The start is 100, so the taps are due after 101 and 101.25. At exactly those times the
    // answer is still false, and it turns true at the next entry. Eighths are exact in a float, so
    // the edges are not blurred.
    const Step steps[] = {
        {100.0f, false, false}, {101.0f, false, false}, {101.125f, true, false},
        {101.25f, true, false}, {101.375f, true, true},
    };
    for (const Step& step : steps) {
        now = step.time;
        EXPECT_EQ(seat.NetworkShotStartedFirstTap(), step.firstTap) << step.time;
        EXPECT_EQ(seat.NetworkShotStartedSecondTap(), step.secondTap) << step.time;
    }
    EXPECT_EQ(Time::GetTime(), engineTime);
    // There is no fixture here to put the global clock back, so the test does it itself.
    Time::Reset();
}

TEST_F(SeatTest, ChalkMessageIsReadOnceByAHumanSeatAndLeftAloneByOthers) {
    MakeSeat(EPlayerTypes::eCPU);
    m_ChalkEntry = "Gold";
    EXPECT_EQ(m_Seat->GetChalkMessage(), std::nullopt);
    // The counter proves that the source was not even asked; an unchanged entry alone would not
    // show that.
    EXPECT_EQ(m_ChalkReads, 0);
    EXPECT_EQ(m_ChalkEntry, "Gold");

    // The entry belongs to the fixture, so the text left by the computer seat is still there for
    // the human one.
    MakeSeat(EPlayerTypes::eHuman);
    EXPECT_EQ(m_Seat->GetChalkMessage(), "Gold");
    EXPECT_EQ(m_Seat->GetChalkMessage(), std::nullopt);
}

TEST_F(SeatTest, SeatWithoutLinksStillAnswers) {
    PoolPlayer seat(nullptr, nullptr, nullptr);
    PlayerInfo info = MakeInfo(EPlayerTypes::eVirtualNetworkClient);
    seat.InitOnLevelLoad(info);
    seat.PlayerToTheTable();
    seat.StartNextBall(false, false, false, false, false);
    EXPECT_EQ(seat.GetChalkMessage(), std::nullopt);
    // Without a draw source the result is the low end, the same 3 s that a draw of 0 gives.
    EXPECT_EQ(seat.GetVirtualNetworkClientMinShotTime(EShotSelectAITypes::eInactive), 3.0f);
    // The 4 s limit leaves room for the 3 s pause but would fail a halfway draw, which waits 5 s.
    EXPECT_TRUE(RunUntil([&] { return seat.AIReadyToShoot(); }, 4.0f));
}

TEST_F(SeatTest, SeatSharesItsRecordWithTheStartRecord) {
    MakeSeat(EPlayerTypes::eCPU);
    // Changed after the seat was loaded, so the seat can answer as human only if it reads this
    // very record.
    m_Info.SetPlayerType(EPlayerTypes::eHuman);
    EXPECT_TRUE(m_Seat->IsHuman());
    EXPECT_EQ(m_Seat->Index(), 1);
    EXPECT_EQ(m_Seat->BreakingSide(), PlayerInfo::EBreakingSide::Right);
    // The ability was settled when the record was built for a computer seat: 50 percent leaves 1 -
    // 0.5. Changing the type later does not raise it to the full 1.0 that a record built as human
    // has.
    EXPECT_EQ(m_Seat->AbilityPottingFracInv(), 0.5f);
}

}  // namespace
}  // namespace zp
