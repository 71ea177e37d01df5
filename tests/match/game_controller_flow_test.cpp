// The match controller in a game scene: the way from the start record to the first shot, the
// physics step by state and frame time, the shared generator's draws, the strike geometry, the
// peer's strike checks, the scripted break's tables, the sync points and de-sync timing with a
// recording link, and the texts and tables of the start.
#include "match/ReturnFromGameInfo.h"
#include "match/match_fixture.h"
#include "online/link/NetworkBase.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"

#include <cmath>

namespace zp::test {
namespace {

using Spin = GameController::ECueBallSpinLevels;

// Adds nothing to the shared fixture but its own suite name. The unnamed namespace is reopened
// further down; within one source file it is the same namespace, so the later tests can use this
// class too.
class GameControllerFlowTest : public MatchFixture {};

// Follows the start record through the intro, the opening message and the wait to the first shot.
// The message identifier is still the opening one when play begins.
TEST_F(GameControllerFlowTest, StartRecordLeadsToTheHumanBreak) {
    Build(StartInfo(EGameTypes::e8Ball));
    EXPECT_EQ(m_Controller->GetState(), S::eIntroSequence);
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "StartHandToHand");
    EXPECT_EQ(m_Controller->GetPlayerIndexCurrent(), 0);
    EXPECT_TRUE(m_Controller->GetBreakShotFlag());
    EXPECT_EQ(m_Controller->GetBreakShotPhysicsAppliesTimeInBallFrames(), GameController::d_BreakArmedFrames);
    // Ball in hand on the break, and the rack's balls are in the container in play.
    EXPECT_TRUE(m_Controller->IsBallInHandActive());
    // Fifteen object balls and the cue ball.
    EXPECT_EQ(m_Controller->GetBallContainer()->GetNumBallsInContainer(), 16);
    // The final state cannot show which way it was reached. A recorded start time proves that the
    // match passed through this wait state.
    EXPECT_TRUE(m_Controller->GetStateTimeStarted(S::eGameWaitingToStartPlayerPlaying2).has_value());
}

// The break's special physics belong to a racked table. Once the editor scatters the balls, both
// the break flag and the armed frame count have to go, or the next shot would still be treated as
// a break.
TEST_F(GameControllerFlowTest, TheBallEditorsScatterDisarmsTheBreak) {
    Build(StartInfo(EGameTypes::e9Ball));
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    ASSERT_TRUE(m_Controller->GetBreakShotFlag());
    const BallContainer& container = *m_Controller->GetBallContainer();
    // Copied by value before the scatter, since the container itself is changed by it.
    const Vector3 cueBefore = container.GetBallPosition(container.GetBallHandleFromName("CueBall"));
    m_Controller->SetBallsToRandomPositionsForBallEditor();
    EXPECT_NE(container.GetBallPosition(container.GetBallHandleFromName("CueBall")), cueBefore);
    EXPECT_FALSE(m_Controller->GetBreakShotFlag());
    EXPECT_EQ(m_Controller->GetBreakShotPhysicsAppliesTimeInBallFrames(), 0);
}

TEST_F(GameControllerFlowTest, WithoutTheDisplayTheMatchStillReachesTheTable) {
    // The false leaves the display out of the scene.
    Build(StartInfo(EGameTypes::e9Ball), false);
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    EXPECT_EQ(m_Controller->GetHud(), nullptr);
    // No display to read strikes from: the turn waits, nothing breaks.
    Frames(5);
    EXPECT_EQ(m_Controller->GetState(), S::eGamePlayerPlaying);
}

// Measures how much simulated time one ProcessGameState call gives the balls. Balls in motion
// follow the frame time up to 1/12 s, which is 20 physics frames, so a slow frame of 0.2 s does
// not make a huge step. The AI tryout advances 0.5 s whatever the frame time. Waiting states and
// ball in hand advance nothing.
TEST_F(GameControllerFlowTest, PhysicsStepByStateAndFrameTime) {
    Build(StartInfo(EGameTypes::e9Ball));
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    BallContainer& container = *m_Controller->GetBallContainer();
    int frames = 0;
    // The callback is used as a counter of the physics frames that were actually run.
    container.SetPhysicsFrameCallback([&frames](int) {
        ++frames;
        return true;
    });
    // Simulated time a frame advances: physics frames of 1/240 s plus the change of the carried remainder.
    const struct {
        S state;
        float delta;
        bool ballInHand;
        float seconds;
    } rows[] = {
        {S::eGamePlayerPlaying, 1.0f / 60.0f, false, 1.0f / 60.0f},
        {S::eGamePlayerPlayingBallsInMotion, 0.2f, false, 1.0f / 12.0f},
        {S::eGameNetworkOtherPlayerPlaying, 0.2f, false, 1.0f / 12.0f},
        {S::eGame_AITryout_BallsInMotion, 0.2f, false, 0.5f},
        {S::eGame_AITryout_BallsInMotion, 0.01f, false, 0.5f},
        {S::eGamePlayerPlayingBallsInMotion, 0.05f, false, 0.05f},
        {S::eGamePlayerPlayingBallsInMotion, 0.2f, true, 0.0f},
        {S::eGameWaitingToStartPlayerPlaying1, 0.2f, false, 0.0f},
    };
    const int cue = m_Controller->GetCueBallHandle();
    // State and ball in hand are set again for each row, because the step before may have changed
    // them.
    for (const auto& row : rows) {
        m_Controller->SetState(row.state);
        m_Controller->SetBallInHandActive(row.ballInHand);
        // A rolling ball, so that the container runs every frame it is given.
        container.ApplyForceToBall(cue, container.GetBallPosition(cue), Vector3(-0.01f, 0.0f, 0.0f));
        frames = 0;
        // The container keeps the part of a step that does not fill a whole physics frame. Taking
        // the change of that remainder into account makes the sum exact: 0.05 s may run as 12
        // frames, or as 11 with almost a whole frame carried over.
        const float before = container.GetBallMovementTimePassedRemainder();
        m_Controller->ProcessGameState(row.delta);
        const float advanced =
            static_cast<float>(frames) / 240.0f + container.GetBallMovementTimePassedRemainder() - before;
        EXPECT_NEAR(advanced, row.seconds, 1e-5f)
            << GameController::GetStateName(row.state) << " " << row.delta;
    }
    // The callback refers to a local counter, so it is removed before the counter goes out of
    // scope and the fixture shuts the match down.
    container.SetPhysicsFrameCallback(nullptr);
}

// Two peers stay in step by drawing from generators with the same seed in the same order, so one
// draw too many or moved elsewhere would give them different tables. The test repeats the expected
// draws on its own generator and compares seeds, which shows stray draws as well as wrong results.
TEST_F(GameControllerFlowTest, SharedGeneratorDrawsRackThenBreakRandomsThenBreakAim) {
    const RandomSimple::RandomSimpleSeed seed(1234u, 5678u);
    Build(StartInfo(EGameTypes::e8Ball, EMatchModes::eMultiPlayerHandToHand, seed));
    RandomSimple1 replay;
    replay.SetSeed(seed);
    MatchRack rack;
    Table table(Stadium::d_TableCentreInFeet, Stadium::d_TableWidthInFeet, Stadium::d_TableLengthInFeet);
    // The game, the flag and the breaking side have to match what the controller uses for this
    // start record, as the rack is built from them together with the generator.
    rack.BuildStandardRack(EGameTypes::e8Ball, table, replay, false,
                           PoolPlayer::PlayerInfo::EBreakingSide::Right);
    EXPECT_EQ(m_Controller->GetRack().GetMatchBallNames(), rack.GetMatchBallNames());
    EXPECT_EQ(m_Controller->GetRack().GetBreakVelocityRandoms(), rack.GetBreakVelocityRandoms());
    // Nothing else draws before the break's aim, which draws once.
    EXPECT_EQ(m_Controller->GetRandomNetworkSynced()->GetSeed(), replay.GetSeed());
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    // The value is thrown away. The call moves the replay on by the one draw that the break's aim
    // costs.
    replay.GetNextFloat();
    EXPECT_EQ(m_Controller->GetRandomNetworkSynced()->GetSeed(), replay.GetSeed());
}

// Checks how power and tip position become a force and a contact point. The tip position runs from
// 0 to 1, with the centre at 0.5 across and 0.6 up.
TEST_F(GameControllerFlowTest, StrikeGeometry) {
    Build(StartInfo(EGameTypes::e9Ball));
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    const Vector3 c = m_Controller->GetCueBallPosition();
    // Aiming straight along z keeps the expected values simple: the force has no x part, and a
    // sideways tip offset shows up purely in x.
    m_Controller->SetAimPoint(c + Vector3(0.0f, 0.0f, 1.0f));
    constexpr float R = GameController::d_BallRadius;
    const struct {
        float power, x, y;
        Spin spin;
        // Offsets are fractions of the ball radius, (position - centre) x 2 x a limit set by the
        // spin level. At normal spin, y = 1.0 gives 0.4 x 2 x 0.47 = 0.376. At extreme spin the
        // limits differ by direction, 0.57 across and 0.65 up or down, so y = 0.0 gives -0.78.
        float sideFrac, upFrac;
    } rows[] = {
        {0.5f, 0.5f, 0.6f, Spin::eNormal, 0.0f, 0.0f},
        {1.0f, 1.0f, 0.6f, Spin::eNormal, 0.47f, 0.0f},
        {1.0f, 0.0f, 0.6f, Spin::eNormal, -0.47f, 0.0f},
        {0.3f, 0.5f, 1.0f, Spin::eNormal, 0.0f, 0.4f * 2.0f * 0.47f},
        {0.3f, 0.5f, 0.0f, Spin::eExtreme, 0.0f, -0.6f * 2.0f * 0.65f},
        {0.3f, 1.0f, 0.6f, Spin::eExtreme, 0.57f, 0.0f},
    };
    for (const auto& row : rows) {
        const auto strike = m_Controller->CalcStrike(row.power, row.x, row.y, row.spin);
        ASSERT_TRUE(strike);
        // Full power is a force of 0.07 and lower power scales it linearly.
        EXPECT_NEAR(strike->m_Force.z, row.power * 0.07f, 1e-7f);
        EXPECT_EQ(strike->m_Force.x, 0.0f);
        // On the back of the ball, offset by the tip position: the ray's first crossing.
        const float along = std::sqrt(1.0f - row.sideFrac * row.sideFrac - row.upFrac * row.upFrac);
        // The squares of the three fractions add up to 1 on the ball's surface. A side offset of
        // 0.47 therefore leaves about 0.883 of the radius along the aim, and it is subtracted from
        // z because the tip meets the side facing away from the target.
        EXPECT_NEAR(strike->m_ContactPoint.x, c.x + row.sideFrac * R, 1e-5f);
        EXPECT_NEAR(strike->m_ContactPoint.y, c.y + row.upFrac * R, 1e-5f);
        EXPECT_NEAR(strike->m_ContactPoint.z, c.z - along * R, 1e-5f);
    }
    // An aim point on the cue ball gives no direction: no strike at all.
    m_Controller->SetAimPoint(c);
    EXPECT_FALSE(m_Controller->CalcStrike(0.5f, 0.5f, 0.5f, Spin::eNormal));
    // HitCueball has to refuse in the same way as CalcStrike, and the sleeping balls show that no
    // force was applied.
    EXPECT_FALSE(m_Controller->HitCueball(0.5f, 0.5f, 0.5f, false, Spin::eNormal));
    EXPECT_TRUE(m_Controller->GetBallContainer()->AreAllBallsAsleep());
}

// A strike that arrives from the other player must be one the game itself could have made: finite
// numbers, a contact point on the cue ball and a force no greater than full power. The limit
// itself is allowed, so 0.07 is played and 0.0701 is refused.
TEST_F(GameControllerFlowTest, PeerStrikeIsCheckedBeforeItIsPlayed) {
    Build(StartInfo(EGameTypes::e9Ball));
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    const Vector3 c = m_Controller->GetCueBallPosition();
    // NaN needs a row of its own because comparisons such as "greater than the limit" are false
    // for it, so a plain range test would let it through.
    const float nan = std::nanf("");
    const struct {
        Vector3 contact;
        Vector3 force;
        bool played;
    } rows[] = {
        {Vector3(c.x, c.y, c.z - 0.09375f), Vector3(0.0f, 0.0f, 0.07f), true},
        {Vector3(c.x, c.y, c.z - 0.09375f), Vector3(0.0f, 0.0f, 0.0701f), false},
        {Vector3(c.x, c.y, c.z - 0.2f), Vector3(0.0f, 0.0f, 0.03f), false},
        {Vector3(nan, c.y, c.z), Vector3(0.0f, 0.0f, 0.03f), false},
        {Vector3(c.x, c.y, c.z - 0.09375f), Vector3(0.0f, INFINITY, 0.0f), false},
    };
    // The refused strikes go first, all on the same match. A strike that is played wakes the balls
    // and ends ball in hand, after which these checks would prove nothing, so the good row is
    // skipped here and played last.
    for (const auto& row : rows) {
        if (row.played) {
            continue;
        }
        EXPECT_FALSE(m_Controller->PlayShotNetworkPlayer(row.contact, row.force));
        EXPECT_TRUE(m_Controller->GetBallContainer()->AreAllBallsAsleep());
        EXPECT_TRUE(m_Controller->IsBallInHandActive()) << "a refused strike leaves the turn as it was";
    }
    EXPECT_TRUE(m_Controller->PlayShotNetworkPlayer(rows[0].contact, rows[0].force));
    // An accepted strike does use up the ball in hand.
    EXPECT_FALSE(m_Controller->IsBallInHandActive());
}

// A break from the left half uses the right-half table as seen in a mirror: x changes sign, and
// entries that lie opposite each other change places.
TEST_F(GameControllerFlowTest, ScriptedBreakTablesMirrorOnTheLeftHalf) {
    for (EGameTypes game : {EGameTypes::e8Ball, EGameTypes::e9Ball, EGameTypes::e10Ball}) {
        const auto plain = GameController::GetBreakTable(game, false);
        const auto mirrored = GameController::GetBreakTable(game, true);
        ASSERT_EQ(plain, MatchRack::BreakVelocitiesFor(game));
        // The pair search below uses one index range for both tables, so their sizes have to agree
        // first.
        ASSERT_EQ(plain.size(), mirrored.size());
        // Mirroring twice gives the table back; every entry keeps its y and z or swaps with its pair.
        std::vector<Vector3> twice = mirrored;
        for (Vector3& v : twice) {
            v.x = -v.x;
        }
        // Looks for a partner for each mirrored entry: the same y and z with the opposite x. This
        // accepts any order, so the 8-ball checks after the loop pin down actual places.
        for (std::size_t i = 0; i < plain.size(); ++i) {
            bool found = false;
            for (std::size_t j = 0; j < plain.size(); ++j) {
                found = found || (mirrored[i].x == -plain[j].x && mirrored[i].y == plain[j].y &&
                                  mirrored[i].z == plain[j].z);
            }
            EXPECT_TRUE(found) << static_cast<int>(game) << " entry " << i;
        }
    }
    const auto eight = GameController::GetBreakTable(EGameTypes::e8Ball, true);
    const auto eightPlain = GameController::GetBreakTable(EGameTypes::e8Ball, false);
    // Entries 1 and 2 are a left and right pair and swap. Entry 15 further down stays in its own
    // place and only has its x negated.
    EXPECT_EQ(eight[1], Vector3(-eightPlain[2].x, eightPlain[2].y, eightPlain[2].z));
    EXPECT_EQ(eight[2], Vector3(-eightPlain[1].x, eightPlain[1].y, eightPlain[1].z));
    EXPECT_EQ(eight[15], Vector3(-eightPlain[15].x, eightPlain[15].y, eightPlain[15].z));
    const struct {
        EGameTypes game;
        int entry;
        int ball;
        float weight;
    } weights[] = {
        {EGameTypes::e9Ball, 0, 1, 0.17f},  {EGameTypes::e9Ball, 2, 1, 0.17f},
        {EGameTypes::e9Ball, 0, 9, 0.3f},   {EGameTypes::e10Ball, 2, 1, 0.15f},
        {EGameTypes::e10Ball, 3, 7, 0.15f}, {EGameTypes::e10Ball, 0, 2, 0.3f},
        {EGameTypes::e8Ball, 5, 99, 0.2f},
    };
    // The weight depends on the game, the table entry and the ball on it. In 9-ball, entry 0 gives
    // 0.17 to ball 1 but 0.3 to ball 9. The comparison is exact, with no tolerance.
    for (const auto& w : weights) {
        EXPECT_EQ(GameController::GetBreakVariationWeight(w.game, w.entry, w.ball), w.weight);
    }
}

// The scene runs at 0.25 s a frame here, so four frames make a second and the one-minute wait can
// be played through quickly.
TEST_F(GameControllerFlowTest, SyncPointSendsTheSeedAndTimesOutUnlessPaused) {
    RecordingLink link;
    // The first half of the seed starts above 2147483647, the largest signed 32-bit value, so it
    // has to be kept as unsigned.
    const RandomSimple::RandomSimpleSeed seed(4000000000u, 17u);
    Build(StartInfo(EGameTypes::e9Ball, EMatchModes::eOnlineFriendly, seed), true, 0.25, &link);
    ASSERT_TRUE(RunUntil(S::eGameWaitingToStartPlayerPlaying, 200));
    ASSERT_FALSE(link.m_Sent.empty());
    // The message carries the generator's present seed, after the rack has drawn from it, and not
    // the seed of the start record.
    const auto synced = m_Controller->GetRandomNetworkSynced()->GetSeed();
    EXPECT_EQ(link.m_Sent.back(),
              (std::vector<std::string>{"SYNC", std::to_string(synced.seedW), std::to_string(synced.seedZ)}));
    EXPECT_FLOAT_EQ(m_Controller->GetNetworkDeSyncTimeoutTimeLeft(), 60.0f);

    Frames(160);  // 40 s at the sync point
    EXPECT_EQ(m_Controller->GetState(), S::eGameWaitingToStartPlayerPlaying);
    // 160 frames are 40 s, which leaves 20 of the 60. The tolerance of 0.3 covers one frame of
    // 0.25 s either way.
    EXPECT_NEAR(m_Controller->GetNetworkDeSyncTimeoutTimeLeft(), 20.0f, 0.3f);
    m_Controller->PauseGame("Test", true);
    // 100 s is far more than the 20 s left, so the match would end here if the pause did not stop
    // the clock.
    Frames(400);  // 100 s paused
    EXPECT_EQ(m_Controller->GetState(), S::eGameWaitingToStartPlayerPlaying);
    m_Controller->PauseGame("Test", false);
    EXPECT_NEAR(m_Controller->GetNetworkDeSyncTimeoutTimeLeft(), 20.0f, 0.3f);

    // The rest of the minute runs out: the peer is told and the match ends as a de-sync.
    Frames(100);
    // 100 frames are 25 s, more than the 20 s left, so the wait has run out and the last message
    // sent is the notice to the peer.
    EXPECT_EQ(link.m_Sent.back(), std::vector<std::string>{"DESYNC"});
    const auto result = GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_ReturningToFrontReturnCode, GameController::EGameEndedReturnCodes::eDesync);

    // A pause outside the sync states restarts the next wait with the whole minute.
    m_Controller->SetState(S::eGamePlayerPlaying);
    // The pause begins while a player is at the table and ends at a sync point. There is no
    // earlier wait to carry on with, so lifting it must give the full 60 s and not a left-over
    // value.
    m_Controller->PauseGame("Test", true);
    m_Controller->SetState(S::eGameWaitingToStartPlayerPlaying);
    m_Controller->PauseGame("Test", false);
    EXPECT_FLOAT_EQ(m_Controller->GetNetworkDeSyncTimeoutTimeLeft(), 60.0f);
}

// The last argument of the start record asks for a lag before the first break.
TEST_F(GameControllerFlowTest, LagStartsWithTheLagMessageAndTheCueBallAimedUpTheTable) {
    Build(StartInfo(EGameTypes::e10Ball, EMatchModes::eMultiPlayerHandToHand, {9u, 9u}, true));
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    EXPECT_TRUE(m_Controller->IsLaggingInProgress());
    EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "StartLagP1");
    // Both lags have to start from a fixed place, so the cue ball may not be moved by hand.
    EXPECT_FALSE(m_Controller->IsBallInHandActive());
    const Vector3 cue = m_Controller->GetCueBallPosition();
    EXPECT_EQ(cue, MatchRack::LagCueBallPosition(*m_Controller->GetTable()));
    // The same x and a larger z mean that the aim runs straight up the table.
    EXPECT_EQ(m_Controller->GetAimPoint().x, cue.x);
    EXPECT_GT(m_Controller->GetAimPoint().z, cue.z);
}

// These are static functions of plain values, so the test needs no scene and no fixture.
TEST(GameControllerTextTest, StartTextsAndTables) {
    // The local player's score comes first in the pair, and the text puts the larger number first
    // for whoever leads. A negative number of lives leaves the lives line out; with 2 it is added
    // after a "#".
    EXPECT_EQ(GameController::GetScoreTextHumanReadable({2, 1}, -1), "You lead 2 racks to 1");
    EXPECT_EQ(GameController::GetScoreTextHumanReadable({0, 3}, -1), "Opponent leads 3 racks to 0");
    EXPECT_EQ(GameController::GetScoreTextHumanReadable({1, 1}, 2),
              "Match tied at 1 racks all#2 lives remaining");
    // Rounds are counted from 0, so index 3 reads "Round 4". The last three have names, and an
    // index outside 0 to 7 gives an empty text instead of an invented round.
    const std::pair<int, const char*> rounds[] = {
        {0, "First Round"}, {1, "Round 2"}, {3, "Round 4"}, {4, "Round 5"}, {5, "Quarter Final"},
        {6, "Semi Final"},  {7, "Final"},   {8, ""},        {-1, ""}};
    for (const auto& [round, name] : rounds) {
        EXPECT_EQ(GameController::GetChampionshipRoundName(round), name) << round;
    }
    using G = GameAITypes::EGameTypes;
    // Ball groups matter in 8-ball alone, and there only once a group is set; 9-ball keeps the
    // general wording even when a group is passed. The trailing blanks are part of the result, so
    // that the rest of the sentence can be joined on.
    EXPECT_EQ(GameController::GetClearTheTableMessageStart(G::e9Ball, Referee::EBallGroups::eSpots),
              "Clear the table ");
    EXPECT_EQ(GameController::GetClearTheTableMessageStart(G::e8Ball, Referee::EBallGroups::eOpenTable),
              "Clear the table ");
    EXPECT_EQ(GameController::GetClearTheTableMessageStart(G::e8Ball, Referee::EBallGroups::eStripes),
              "Clear the Stripes  ");
    // The count is the most racks a race can last, 2 x n - 1, but not less than 3. A race to 3
    // gives 5 and a race to 5 gives 9, while a race to 1 is raised from 1 to 3.
    const std::pair<int, int> chalks[] = {{1, 3}, {2, 3}, {3, 5}, {4, 7}, {5, 9}};
    for (const auto& [firstTo, expected] : chalks) {
        EXPECT_EQ(GameController::CalcNumChalksStd(G::e8Ball, firstTo), expected) << firstTo;
    }
    EXPECT_EQ(GameController::GetIntroCameraClips("PreStadium_One"),
              (std::vector<std::string>{"Cameras_Stadium_One_1", "Cameras_Stadium_One_2",
                                        "Cameras_Stadium_One_3"}));
    // A stadium name that is not known falls back to the big garage's clips, so the intro has
    // cameras to show in any case.
    EXPECT_EQ(GameController::GetIntroCameraClips("Nowhere").front(), "Cameras_GarageBig_1");
    EXPECT_EQ(GameController::GetIntroCameraClips("PreGarageBigDay").back(), "Cameras_GarageBig_Day4");
    EXPECT_EQ(
        GameController::GetStateName(GameController::EGameControllerStates::eGame_AITryout_BallsInMotion),
        "eGame_AITryout_BallsInMotion");
}

// The built-in start record has to hold a layout that the rack can really parse; a typing mistake
// in it would otherwise show up only when the game is started on its own.
TEST(GameControllerTextTest, StandAloneRecordPlaysItsChallengeLayout) {
    const GlobalsGame::GameStartInfo start = GameController::CreateDummyStandAloneStartInfo();
    // Checked with ASSERT because the challenge info is dereferenced below.
    ASSERT_TRUE(start.m_MatchInfo.GetChallengeInfo());
    EXPECT_EQ(start.m_MatchInfo.GetStadiumTemplateName(), "PreStadium_One");
    MatchRack rack;
    Table table(Stadium::d_TableCentreInFeet, Stadium::d_TableWidthInFeet, Stadium::d_TableLengthInFeet);
    std::string problem;
    EXPECT_TRUE(rack.BuildFromLayout(start.m_MatchInfo.GetChallengeInfo()->GetBallPositionData(), table,
                                     std::nullopt, &problem))
        << problem;
    // Eight object balls and the cue ball, which stands last in the list.
    EXPECT_EQ(rack.GetMatchBallNames().size(), 9u);
    EXPECT_EQ(rack.GetMatchBallNames().back(), "CueBall");
}

}  // namespace
}  // namespace zp::test

namespace zp::test {
namespace {

using Task = GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;

// A challenge record in which the chalks, lives and round can be chosen. The fixed 45 and 3 turn
// up in the opening texts as the seconds on the clock and the bonus multiplier.
GameController::MatchInfo::ChallengeInfoContainer Challenge(Task task, int chalks, int lives, int round = 0) {
    return GameController::MatchInfo::ChallengeInfoContainer("Pack", task, Referee::EBallGroups::eOpenTable,
                                                             0, 0, chalks, lives, lives, 45, round, 8, 3,
                                                             "OneBall:0:1:CueBall:0:-2", -1, {}, false, true);
}

class GameControllerStartTest : public MatchFixture {
protected:
    // Builds the match but does not run it, so a test can stop at the opening message, which would
    // be gone by the time the first shot is due.
    void BuildChallenge(Task task, int firstTo, int chalks, int lives, int round = 0) {
        GlobalsGame::GameStartInfo start = StartInfo(EGameTypes::e9Ball);
        start.m_MatchInfo.SetMatchMode(EMatchModes::eSinglePlayerChallenge);
        start.m_MatchInfo.SetFirstToFrames(firstTo);
        start.m_MatchInfo.SetChallengeInfo(Challenge(task, chalks, lives, round));
        Build(start);
    }
};

// The frames to win and the chalks handed out depend on the task. Tasks played on one table have
// no race and report -1 frames.
TEST_F(GameControllerStartTest, ChalksAndFramesByTask) {
    const struct {
        Task task;
        int firstTo;
        // This is the figure written in the challenge record; the field chalks below is what the
        // match really gives. They differ for the championship opponent, where the record says 1
        // but a race to 4 gives 2 x 4 - 1 = 7.
        int numChalks;
        int frames;
        int chalks;
    } rows[] = {
        {Task::eClearTheTable, 3, 2, -1, 2},          {Task::eBonusRound, 3, 4, -1, 4},
        {Task::eAgainstTheClock, 2, 1, -1, 1},        {Task::eCPUOpponent, 3, 6, 3, 6},
        {Task::eCPUChampionshipOpponent, 4, 1, 4, 7}, {Task::eGhost, 1, 2, 1, 2},
    };
    for (const auto& row : rows) {
        BuildChallenge(row.task, row.firstTo, row.numChalks, 0);
        // Starts at -1 so that the 0 expected below must have been written by the call.
        int bonus = -1;
        EXPECT_EQ(m_Controller->CalcFirstToFrames(), row.frames) << static_cast<int>(row.task);
        EXPECT_EQ(m_Controller->CalcNumChalksForMatch(EGameTypes::e9Ball, row.firstTo, false, bonus),
                  row.chalks)
            << static_cast<int>(row.task);
        EXPECT_EQ(bonus, 0) << "no extra-chalk item owned";
        // With the third argument true the record's own figure comes back for each task, the
        // championship included.
        EXPECT_EQ(m_Controller->CalcNumChalksForMatch(EGameTypes::e9Ball, row.firstTo, true, bonus),
                  row.numChalks);
        TearDown();
    }
    Build(StartInfo(EGameTypes::e8Ball));
    int bonus = -1;
    EXPECT_EQ(m_Controller->CalcFirstToFrames(), 1);
    // The race length is taken from the argument and not from the match, which is a race to 1
    // here: 5 gives 9 chalks.
    EXPECT_EQ(m_Controller->CalcNumChalksForMatch(EGameTypes::e8Ball, 5, false, bonus), 9);
}

TEST_F(GameControllerStartTest, OpeningMessages) {
    // The wording follows the lives: none says "without missing", one uses the singular and two
    // the plural. The round is used by the championship, where index 5 reads "Quarter Final".
    const struct {
        Task task;
        int lives;
        int round;
        const char* text;
    } rows[] = {
        {Task::eClearTheTable, 0, 0, "Test##Clear the table without missing to complete the Challenge Task"},
        {Task::eClearTheTable, 1, 0,
         "Test##Clear the table to complete the Challenge Task##1 extra life available"},
        {Task::eAgainstTheClock, 2, 0,
         "Test##Clear the table in 45 seconds to complete the Challenge Task##2 extra lives available"},
        {Task::eBonusRound, 0, 0, "Test##Pot balls without missing to EARN COINS!##3x Bonus Multiplier"},
        {Task::eCPUOpponent, 0, 0, "Test##Win match to complete this Challenge Task##First to 2 racks"},
        {Task::eCPUChampionshipOpponent, 0, 5, "Test##Quarter Final##First to 2 racks"},
        {Task::eGhost, 0, 0, "Test##Run each rack or the opponent gets awarded the frame.##First to 2 racks"},
        {Task::eSimplePractice, 1, 0,
         "Test##Run each rack with 1 extra life or the opponent gets awarded the frame.##First to 2 racks"},
    };
    for (const auto& row : rows) {
        BuildChallenge(row.task, 2, 3, row.lives, row.round);
        // A challenge opens with a modal message. Stopping while it waits to come on means that
        // nothing has replaced its text yet.
        ASSERT_TRUE(RunUntil(S::eModalGameStateMessageBoxWaitingToComeOn));
        EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "StartChallenge");
        EXPECT_EQ(m_Controller->GetGameStateMessageText(), row.text);
        TearDown();
    }
    const struct {
        EMatchModes mode;
        const char* id;
        const char* text;
    } modes[] = {
        {EMatchModes::eMultiPlayerHandToHand, "StartHandToHand", "Hand To Hand Match##Ann to Break"},
        {EMatchModes::eSinglePlayerAgainstCPU, "SinglePlayerVsCPU", "Single Player Match##Ann to Break"},
        {EMatchModes::eStandAloneTestMode, "StartStandAloneTestMode", "TEST MODE##Ann to Break"},
        {EMatchModes::eBluetoothFriendly, "StartBlueTooth", "BlueTooth Match##Ann to Break"},
    };
    for (const auto& row : modes) {
        Build(StartInfo(EGameTypes::e9Ball, row.mode));
        // A modal opening message starts the first visit without the wait, a non-modal one with it.
        const auto waitingToStart = [this] {
            const S state = m_Controller->GetState();
            return state == S::eGameWaitingToStartPlayerPlaying ||
                   state == S::eGameWaitingToStartPlayerPlaying1 ||
                   state == S::eGameWaitingToStartPlayerPlayingNoDelay;
        };
        // RunUntil waits for one given state, while here any of three ends the wait. The limit of
        // 200 frames turns a match that gets stuck into a failure at the ASSERT instead of an
        // endless loop.
        for (int i = 0; i < 200 && !waitingToStart(); ++i) {
            m_Runtime->RunFrame();
        }
        ASSERT_TRUE(waitingToStart()) << row.id;
        EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), row.id);
        EXPECT_EQ(m_Controller->GetGameStateMessageText(), row.text);
        TearDown();
    }
}

// Calls the choice of breaker directly. The rows are picked so that the two rules disagree: when
// seat 1 breaks and wins, alternate break gives seat 0, whereas winner breaks would keep seat 1.
TEST_F(GameControllerStartTest, BreakerAcrossFrames) {
    const struct {
        bool winnerBreaks;
        int brokeThisFrame;
        int winner;
        int next;
    } rows[] = {{false, 1, 1, 0}, {false, 0, 0, 1}, {true, 1, 0, 0}, {true, 0, 1, 1}};
    for (const auto& row : rows) {
        GlobalsGame::GameStartInfo start = StartInfo(EGameTypes::e8Ball);
        start.m_MatchInfo.SetWinnerBreaks(row.winnerBreaks);
        Build(start);
        ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
        // True stands for the first frame of the match, which goes to seat 0 under either rule.
        m_Controller->SetPlayerToBreak(true);
        EXPECT_EQ(m_Controller->GetPlayerWhoBrokeOffThisFrameIndex(), 0) << "seat 0 breaks the match";
        // Seat 0 opened the match, so one more frame is needed to make seat 1 the breaker. Naming
        // seat 1 as winner works under both rules: it is the other seat, and it is also the
        // winner.
        if (row.brokeThisFrame == 1) {
            // Seat 1 breaks this frame: the other seat, or the winner.
            m_Controller->SetPlayerIndexWinner(1);
            m_Controller->SetPlayerToBreak(false);
            ASSERT_EQ(m_Controller->GetPlayerWhoBrokeOffThisFrameIndex(), 1);
        }
        // The winner has to be set before the breaker is chosen, because the winner-breaks rule
        // reads it.
        m_Controller->SetPlayerIndexWinner(row.winner);
        m_Controller->SetPlayerToBreak(false);
        EXPECT_EQ(m_Controller->GetPlayerWhoBrokeOffThisFrameIndex(), row.next);
        // The seat at the table must move together with the breaker.
        EXPECT_EQ(m_Controller->GetPlayerIndexCurrent(), row.next);
        TearDown();
    }
    // A ghost challenge: the breaker never changes.
    BuildChallenge(Task::eGhost, 2, 3, 0);
    ASSERT_TRUE(RunUntil(S::eModalGameStateMessageBoxWaitingToComeOn));
    // The winner changes from frame to frame to show that it has no influence: in a ghost
    // challenge there is one real player, who opens each rack.
    for (int winner : {1, 0, 1}) {
        m_Controller->SetPlayerIndexWinner(winner);
        m_Controller->SetPlayerToBreak(false);
        EXPECT_EQ(m_Controller->GetPlayerWhoBrokeOffThisFrameIndex(), 0);
    }
}

// Plays the lag shot of the seat at the table and waits for the lag's next step.
class GameControllerLagTest : public MatchFixture {
protected:
    // The optional callback runs after the ball has been struck and before it comes to rest, which
    // lets a test take a ball out of play in the middle of the lag.
    void LagShot(const std::function<void()>& beforeRest = {}) {
        ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
        // The shot is struck directly and not through the display, so the move to the
        // balls-in-motion state is made by hand on the next line.
        m_Controller->PlayShot(0.2f, 0.5f, 0.6f, false, GameController::ECueBallSpinLevels::eNormal);
        m_Controller->SetState(S::eGamePlayerPlayingBallsInMotion);
        // An empty std::function tests as false, so a plain LagShot() skips this step.
        if (beforeRest) {
            beforeRest();
        }
        // The same wait state follows both lags, before seat 1's turn and before the first break.
        // The high limit leaves time for the balls to roll out.
        ASSERT_TRUE(RunUntil(S::eGameWaitingToStartPlayerPlaying2, 6000));
    }
};

TEST_F(GameControllerLagTest, LagWinnerBreaksAndABallOffTheTableLoses) {
    for (bool cueBallLost : {false, true}) {
        Build(StartInfo(EGameTypes::e9Ball, EMatchModes::eMultiPlayerHandToHand, {9u, 9u}, true));
        LagShot();
        // Seat 0's lag has finished, and the message and the seat have moved on to player 2.
        EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "StartLagP2");
        EXPECT_EQ(m_Controller->GetPlayerIndexCurrent(), 1);
        BallContainer& container = *m_Controller->GetBallContainer();
        // Seat 1 lags; one lag ball is lost (potted or off the table) whatever its z.
        LagShot([&] {
            // Each seat lags its own ball: the cue ball is seat 0's and the rack's second lag ball
            // is seat 1's.
            const int lost = container.GetBallHandleFromName(
                cueBallLost ? "CueBall" : m_Controller->GetRack().GetLaggingSecondBallName());
            container.SetBallInPlay(lost, false, true);
        });
        // Losing the ball loses the lag: without the cue ball seat 1 wins, and without the second
        // ball seat 0 does. The winner is at the table and is also recorded as the breaker of the
        // first frame.
        const int expected = cueBallLost ? 1 : 0;
        EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "EndLag");
        EXPECT_FALSE(m_Controller->IsLaggingInProgress());
        EXPECT_EQ(m_Controller->GetPlayerIndexCurrent(), expected);
        EXPECT_EQ(m_Controller->GetPlayerWhoBrokeOffThisFrameIndex(), expected);
        TearDown();
    }
}

// After a remote shot this side waits for the ball positions from the peer before it judges the
// visit. The wait must not last for ever, so silence ends the match.
TEST_F(GameControllerFlowTest, RemoteShotWithoutBallStatesEndsAsADesync) {
    RecordingLink link;
    Build(StartInfo(EGameTypes::e9Ball, EMatchModes::eOnlineFriendly), true, 0.25, &link);
    ASSERT_TRUE(RunUntil(S::eGameWaitingToStartPlayerPlaying, 200));
    // The remote seat's shot has come to rest here; its ball states never come.
    m_Controller->SetPlayerPlaying(1, false);
    m_Controller->SetState(S::eGamePlayerPlayingBallsInMotion);
    // At 0.25 s a frame this is 15 s, still within the time allowed. The 30 frames that follow
    // bring it to 22.5 s, so the limit lies between the two.
    Frames(60);
    EXPECT_EQ(m_Controller->GetState(), S::eGamePlayerPlayingBallsInMotion);
    Frames(30);
    // Which state comes next is left open; what counts is that the match no longer waits, has told
    // the peer and has stored the de-sync result.
    EXPECT_NE(m_Controller->GetState(), S::eGamePlayerPlayingBallsInMotion);
    EXPECT_EQ(link.m_Sent.back(), std::vector<std::string>{"DESYNC"});
    const auto result = GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_ReturningToFrontReturnCode, GameController::EGameEndedReturnCodes::eDesync);
}

}  // namespace
}  // namespace zp::test

namespace zp::test {
namespace {

// When the host is paired with a computer-run client there is no second machine to agree with, so
// the sync point must neither send the seed nor wait for an answer.
TEST_F(GameControllerFlowTest, SyncPointWithAVirtualClientSendsNothing) {
    RecordingLink link;
    link.GetGamePairInfo().SetPairedAsHostUseCPUClient(true);
    Build(StartInfo(EGameTypes::e9Ball, EMatchModes::eOnlineFriendly), true, 0.25, &link);
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying, 200));
    EXPECT_TRUE(link.m_Sent.empty());
    // Enters the sync point once more by hand, so that the silence does not depend on the way the
    // match started.
    m_Controller->SetState(S::eGameWaitingToStartPlayerPlaying, true);
    EXPECT_TRUE(link.m_Sent.empty());
}

TEST_F(GameControllerFlowTest, BallOffTheSurfaceLeavesPlayAfterTwoSeconds) {
    Build(StartInfo(EGameTypes::e9Ball));
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    // Physics time stands still with ball in hand, as the step test above shows for balls in
    // motion, so it is switched off before time is measured.
    m_Controller->SetBallInHandActive(false);
    BallContainer& container = *m_Controller->GetBallContainer();
    const int ball = container.GetBallHandleFromName("FiveBall");
    const Vector3 home = container.GetBallPosition(ball);
    // To the side of the table and a foot above the ball's normal height.
    const Vector3 off(3.5f, home.y + 1.0f, 0.0f);
    // 1.9 s away, then back: not taken off, and a later trip starts a new wait.
    container.SnapBallToPosition(ball, off);
    // 114 frames of 1/60 s are 1.9 s, just short of the limit.
    Frames(114);
    EXPECT_TRUE(container.IsBallInPlay(ball));
    container.SnapBallToPosition(ball, home);
    // Two frames at home let the controller see the ball back on the surface, which ends the first
    // wait.
    Frames(2);
    container.SnapBallToPosition(ball, off);
    Frames(114);
    // The two trips add up to 3.8 s, yet the ball is still in play, so each trip is timed by
    // itself.
    EXPECT_TRUE(container.IsBallInPlay(ball));
    // Twelve more frames bring the second trip to 126, or 2.1 s, and now the ball is taken off.
    Frames(12);
    EXPECT_FALSE(container.IsBallInPlay(ball)) << "more than 2 s off the surface";
    EXPECT_TRUE(container.IsBallInPlay(m_Controller->GetCueBallHandle()));
}

TEST_F(GameControllerFlowTest, BreakPlaysThePackSoundOnceAndSettles) {
    Build(StartInfo(EGameTypes::e9Ball));
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    std::vector<std::pair<std::string, float>> sounds;
    // The listener fills a local vector in the order the sounds are played, which is what lets the
    // test ask for the first one.
    m_Controller->SetSoundListener(
        [&sounds](const std::string& name, float volume) { sounds.emplace_back(name, volume); });
    // The breaking side is Right: the cue ball starts on the right half and the table is not mirrored.
    EXPECT_GT(m_Controller->GetCueBallPosition().x, 0.0f);
    m_Controller->PlayShot(1.0f, 0.5f, 0.6f, false, GameController::ECueBallSpinLevels::eNormal);
    m_Controller->SetState(S::eGamePlayerPlayingBallsInMotion);
    // The fraction tells how far from the middle the cue ball started; its sign follows the side,
    // so a start on the right is positive.
    EXPECT_GT(m_Controller->GetBreakCueBallStartPosFrac(), 0.0f);
    // Reaching the state without the delay means that the break came to rest and its outcome had
    // no message to show.
    ASSERT_TRUE(RunUntil(S::eGameWaitingToStartPlayerPlayingNoDelay, 6000));
    const auto count = [&sounds](const char* name) {
        return std::count_if(sounds.begin(), sounds.end(), [name](const auto& s) { return s.first == name; });
    };
    // The pack sound stands for the whole break and may not be repeated by later contacts; those
    // use the ordinary ball sound.
    EXPECT_EQ(count("Game_BreakPack"), 1);
    EXPECT_GT(count("Game_BallHitBall"), 0);
    EXPECT_EQ(sounds.front().first, "Game_BreakPack") << "the first contact of the break";
    // The armed frames have been counted down, so the scripted break cannot act on the next shot.
    EXPECT_LT(m_Controller->GetBreakShotPhysicsAppliesTimeInBallFrames(), 1);
    ASSERT_TRUE(m_Controller->GetLastJudgement());
}

}  // namespace
}  // namespace zp::test

namespace zp::test {
namespace {

// Pots are paid into the real wallet class, kept on a store in memory, so no saved profile is read
// or changed.
TEST_F(GameControllerStartTest, BonusRoundCoinsAreForObjectBallsOnly) {
    BuildChallenge(Task::eBonusRound, 1, 3, 0);
    MemoryPrefStore store;
    PersistentDataContainer profile(store);
    // The keys and their default values are defined before Init, and the wallet is then built on
    // the finished profile.
    PersistentDataGame::DefineEngineKeys(profile);
    PersistentDataGame::DefineAllKeysAndSetDefaultValues(profile);
    profile.Init();
    auto wallet = std::make_shared<WalletAndInventory>(profile);
    wallet->Init(true, 0, 0, 0, 0);
    Engine::ms_WalletAndInventory = wallet;
    // Bonus level 3: 2 x 3, the cue ball nothing, then 4 x 3, 8 x 3, 16 x 3, and 16 stays the cap.
    const std::pair<int, int> pots[] = {{1, 6}, {99, 6}, {2, 18}, {3, 42}, {4, 90}, {5, 138}};
    // The numbers are running totals: 6, then 6 again for the cue ball, then 18, 42, 90 and 138,
    // which are steps of 12, 24, 48 and 48. The cue ball, number 99, does not raise the level
    // either, as the pot after it pays 4 x 3.
    for (const auto& [ball, coins] : pots) {
        m_Controller->BonusRoundBallPotted(ball);
        EXPECT_EQ(wallet->CoinsGetNumCoins(), coins) << "after ball " << ball;
    }
    // The engine's pointer is global and the wallet uses the profile on this stack, so it is
    // cleared before the profile goes away.
    Engine::ms_WalletAndInventory.reset();
}

}  // namespace
}  // namespace zp::test

namespace zp::test {
namespace {

TEST_F(GameControllerFlowTest, NearestBallIgnoresHeightAndPocketNormalsFollowThePosition) {
    Build(StartInfo(EGameTypes::e9Ball));
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    BallContainer& container = *m_Controller->GetBallContainer();
    const int nine = container.GetBallHandleFromName("NineBall");
    const Vector3 p = container.GetBallPosition(nine);
    // Neither a real handle nor the -1 that means no ball, so a call that leaves it unwritten
    // shows up.
    int handle = -2;
    // The point is 0.1 ft above the nine, yet the distance is 0 because height is left out.
    EXPECT_EQ(m_Controller->GetDistanceOfNearestBall(p + Vector3(0.0f, 0.1f, 0.0f), handle), 0.0f);
    EXPECT_EQ(handle, nine);
    // With all balls out of play there is no nearest one. The call then reports the largest float
    // and handle -1, so a caller has to check the handle before using it.
    for (int h = 0; h < container.GetNumBallsInContainer(); ++h) {
        container.SetBallInPlay(h, false, true);
    }
    EXPECT_EQ(m_Controller->GetDistanceOfNearestBall(p, handle), std::numeric_limits<float>::max());
    EXPECT_EQ(handle, -1);

    const Table& t = *m_Controller->GetTable();
    // A little past the end of the playing surface, where a ball lies when it drops into an end
    // pocket.
    const float beyond = 0.5f * t.lengthInFeet() + 0.1f;
    // The pocket is chosen from the ball's position alone. Positive z is the foot end and negative
    // z the head end, positive x is the right side, and positions half way along belong to the
    // middle pockets. A ball at exactly x = 0 counts as left.
    const struct {
        Vector3 position;
        Vector3 normal;
    } rows[] = {
        {Vector3(1.0f, 0.0f, beyond), t.footPocketRightEntranceNormal()},
        {Vector3(-1.0f, 0.0f, beyond), t.footPocketLeftEntranceNormal()},
        {Vector3(1.0f, 0.0f, -beyond), t.headPocketRightEntranceNormal()},
        {Vector3(0.0f, 0.0f, -beyond), t.headPocketLeftEntranceNormal()},
        {Vector3(2.3f, 0.0f, 0.0f), t.middlePocketRightEntranceNormal()},
        {Vector3(-2.3f, 0.0f, 0.0f), t.middlePocketLeftEntranceNormal()},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(m_Controller->GetPocketNormalFromBallPosition(row.position), row.normal);
    }
}

}  // namespace
}  // namespace zp::test

namespace zp::test {
namespace {

TEST_F(GameControllerFlowTest, RackPressesAndPocketChoiceMoveTheAim) {
    Build(StartInfo(EGameTypes::e8Ball));
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    // Open table: n is ball n and 16 the eight; on stripes n is ball n + 8, and 8 the eight.
    const std::pair<const char*, int> open[] = {{"3", 3}, {"16", 8}, {"7:x", 7}, {"x", 0}};
    // A press may carry more after a colon, and then the number in front counts, as in "7:x". Text
    // without a number gives 0, which is no ball.
    for (const auto& [text, ball] : open) {
        EXPECT_EQ(m_Controller->BallNumberForRackPress(text), ball) << text;
    }
    m_Controller->GetReferee().SetBallGroups(Referee::EBallGroups::eStripes, Referee::EBallGroups::eSpots);
    // With stripes the rack display shows the player's own seven balls first, so press 3 is ball 3
    // + 8 = 11, while press 8 stays the eight and does not become 16.
    EXPECT_EQ(m_Controller->BallNumberForRackPress("3"), 11);
    EXPECT_EQ(m_Controller->BallNumberForRackPress("8"), 8);

    BallContainer& container = *m_Controller->GetBallContainer();
    const int eleven = container.GetBallHandleFromNumber(11);
    // Taken before the choice is made. The automatic aim of the break does cost one draw, so an
    // equal seed afterwards shows that choosing a ball takes another path.
    const auto seed = m_Controller->GetRandomNetworkSynced()->GetSeed();
    m_Controller->SelectNewBallToAimAt(eleven);
    // A ball chosen on the break is aimed at squarely: no draw from the shared generator.
    EXPECT_EQ(m_Controller->GetRandomNetworkSynced()->GetSeed(), seed);
    EXPECT_EQ(m_Controller->GetAimPoint(), container.GetBallPosition(eleven));
}

}  // namespace
}  // namespace zp::test
