// The computer's visit in a game scene: candidates played on the snapshot with the real physics
// and referee, the chosen shot struck from the position before the search, the same seed giving
// the same choice, and the bounds of the aiming error and the strike noise.
#include "match/match_fixture.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zp::test {
namespace {

// The fixture records one computer visit through the controller's two listeners, one for each
// candidate and one for state changes, and the tests compare the recorded ball positions. The
// seeds and the seats are fixed, so a visit can be played again exactly.
class GameControllerTryoutTest : public MatchFixture {
protected:
    // Both seats are computers, so the match runs with no input. Their ranks are far apart, 8 and
    // 2, and each seat's ability is taken from its own rank.
    static GlobalsGame::GameStartInfo CpuStart(RandomSimple::RandomSimpleSeed seed) {
        using Side = PoolPlayer::PlayerInfo::EBreakingSide;
        PoolPlayer::PlayerInfo p1("Ann", 0, 8, PoolPlayer::EPlayerTypes::eCPU, false, true, 1.0f, false,
                                  Side::Right, GameAI::GetCPUOpponentAbilityInfo(8));
        PoolPlayer::PlayerInfo p2("Bob", 1, 2, PoolPlayer::EPlayerTypes::eCPU, false, true, 1.0f, false,
                                  Side::Right, GameAI::GetCPUOpponentAbilityInfo(2));
        GameController::MatchInfo match(EMatchModes::eSinglePlayerAgainstCPU, EGameTypes::e9Ball, "Test",
                                        "PreGermany", 1, false, false, true, false, 0, std::nullopt);
        return GlobalsGame::GameStartInfo(std::move(match), std::move(p1), std::move(p2), {}, seed);
    }

    // The three position lists are indexed by ball handle, so entry h is the same ball in all of
    // them. An empty list means that the moment was not reached, and the recording code relies on
    // this to keep the first one only.
    struct Visit {
        std::vector<GameController::TryoutRecord> tryouts;
        std::vector<Vector3> before;    // every ball when the first candidate was struck
        std::vector<Vector3> atStrike;  // every ball when the chosen shot was struck
        std::vector<Vector3> rest;
    };

    // Takes every handle in the container without asking whether the ball is in play, which keeps
    // the index equal to the handle after balls have been pocketed.
    std::vector<Vector3> Positions() const {
        std::vector<Vector3> out;
        const BallContainer& c = *m_Controller->GetBallContainer();
        for (int h = 0; h < c.GetNumBallsInContainer(); ++h) {
            out.push_back(c.GetBallPosition(h));
        }
        return out;
    }

    // Plays the break, then the computer's first visit with tryouts up to the rest of its shot.
    Visit PlayFirstSearchedVisit(RandomSimple::RandomSimpleSeed seed) {
        Visit visit;
        Build(CpuStart(seed));
        // The computer's random source is seeded apart from the match's own seed. It can be done
        // only after Build, which creates the controller.
        m_Controller->SetAIRandomSeed(seed);
        m_Controller->SetTryoutListener(
            [&visit](const GameController::TryoutRecord& record) { visit.tryouts.push_back(record); });
        // Set when the listener first sees the search state entered, so that the position is taken
        // for a search it has watched from the start.
        bool searching = false;
        m_Controller->SetStateChangeListener([&](S from, S to) {
            // Going from choosing to moving balls inside the search is a candidate being struck.
            // The empty check keeps the first one, when no candidate has yet moved a ball.
            if (to == S::eGame_AITryout_BallsInMotion && from == S::eGame_AITryout_PlayerPlaying &&
                visit.before.empty() && searching) {
                visit.before = Positions();
            }
            // A real strike counts only once a candidate has been recorded. The opening break
            // comes without any, so it goes by and the first searched shot is the one kept.
            if (to == S::eGamePlayerPlayingBallsInMotion && !visit.tryouts.empty() &&
                visit.atStrike.empty()) {
                visit.atStrike = Positions();
            }
            if (to == S::eGame_AITryout_PlayerPlaying) {
                searching = true;
            }
        });
        // The cap ends a match that never gets there: 20000 frames are about 333 s of game time at
        // 60 frames a second. The caller then finds rest empty and fails with a clear message.
        for (int i = 0; i < 20000 && visit.rest.empty(); ++i) {
            m_Runtime->RunFrame();
            // The state is read after the frame has run, so the first frame after the strike in
            // which it is no longer "balls in motion" gives the resting position.
            if (!visit.atStrike.empty() && m_Controller->GetState() != S::eGamePlayerPlayingBallsInMotion) {
                visit.rest = Positions();
            }
        }
        // Both listeners hold references to locals of this method, so they must be gone before it
        // returns; the controller lives on until TearDown.
        m_Controller->SetStateChangeListener(nullptr);
        m_Controller->SetTryoutListener(nullptr);
        return visit;
    }
};

TEST_F(GameControllerTryoutTest, TheComputerSearchesThenPlaysTheChosenShotFromTheSnapshot) {
    // The break passes the table to the weaker seat, whose first search plays its whole list.
    const Visit visit = PlayFirstSearchedVisit({13u, 12u});
    // The poorest pot list has five entries, the poorest safety list one over five contacts.
    ASSERT_GE(visit.tryouts.size(), 5u);
    ASSERT_FALSE(visit.rest.empty()) << "the chosen shot was never played";
    // The candidates left no trace: the real shot starts where the search started.
    ASSERT_EQ(visit.before.size(), visit.atStrike.size());
    for (std::size_t h = 0; h < visit.before.size(); ++h) {
        // Compared exactly and not within a tolerance: the snapshot has to give back the very same
        // values, and a tolerance would let small drift from the candidates pass.
        EXPECT_EQ(visit.before[h].x, visit.atStrike[h].x) << h;
        EXPECT_EQ(visit.before[h].z, visit.atStrike[h].z) << h;
    }
    for (const GameController::TryoutRecord& record : visit.tryouts) {
        EXPECT_TRUE(std::isfinite(record.m_Score));
        EXPECT_GT(record.m_Power, 0.0f);
    }
}

// Two whole matches are played from the same seeds with a TearDown between them. Equal scores and
// judgements show that the search repeats, and equal resting places show that the strike and its
// noise repeat too.
TEST_F(GameControllerTryoutTest, AFixedSeedGivesAFixedChoice) {
    const Visit first = PlayFirstSearchedVisit({21u, 22u});
    TearDown();
    const Visit second = PlayFirstSearchedVisit({21u, 22u});
    // The sizes must agree before the loop, which reads the second list with the first one's
    // index.
    ASSERT_EQ(first.tryouts.size(), second.tryouts.size());
    for (std::size_t i = 0; i < first.tryouts.size(); ++i) {
        EXPECT_EQ(first.tryouts[i].m_Score, second.tryouts[i].m_Score) << i;
        EXPECT_EQ(first.tryouts[i].m_Judgement, second.tryouts[i].m_Judgement) << i;
    }
    ASSERT_EQ(first.rest.size(), second.rest.size());
    for (std::size_t h = 0; h < first.rest.size(); ++h) {
        EXPECT_EQ(first.rest[h].x, second.rest[h].x) << h;
        EXPECT_EQ(first.rest[h].z, second.rest[h].z) << h;
    }
}

TEST_F(GameControllerTryoutTest, AimingErrorStaysWithinItsBoundsOverManySeeds) {
    Build(StartInfo(EGameTypes::e9Ball));
    const Vector3 cue(0.0f, 2.72f, -2.0f);
    const Vector3 aim(0.3f, 2.72f, 1.0f);
    const float length = (aim - cue).Magnitude();
    for (const float ability : {0.0f, 0.5f, 1.0f}) {
        // The allowed error is an angle plus a sideways part, both shrinking as ability grows. The
        // distance is about 3.015, so ability 0 gives 0.13 degrees and 0.0165 aside, about 0.0233
        // in all, and ability 1 gives 0.03 degrees and 0.0045, about 0.0061.
        const float degrees = 0.02f + (1.1f - ability) * 0.1f;
        const float side = (1.1f - 0.8f * ability) * 0.015f;
        const float bound = length * degrees * 3.14159265f / 180.0f + side;
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            // Seeding before each call makes every result depend on its own pair alone, so a
            // failure can be repeated from the ability and seed it prints.
            m_Controller->SetAIRandomSeed({seed, seed * 7u + 1u});
            const Vector3 result = m_Controller->ApplyAIAimingErrorForPot(cue, aim, ability, 0.9f);
            // The extra 0.1 percent is for float rounding only.
            EXPECT_LE((result - aim).Magnitude(), bound * 1.001f) << ability << " " << seed;
        }
    }
}

// Two computer seats (or virtual network clients) of one kind, rank and break strength.
GlobalsGame::GameStartInfo SeatsStart(PoolPlayer::EPlayerTypes type, int rank, float breakStrength,
                                      GameAITypes::EGameTypes game = GameAITypes::EGameTypes::e9Ball) {
    using Side = PoolPlayer::PlayerInfo::EBreakingSide;
    // Both seats get the same rank, ability and break strength, so a test's outcome does not hang
    // on which of them is at the table.
    const auto seat = [&](const char* name, int index) {
        return PoolPlayer::PlayerInfo(name, index, rank, type, false, true, breakStrength, false, Side::Right,
                                      GameAI::GetCPUOpponentAbilityInfo(rank));
    };
    GameController::MatchInfo match(GameController::EMatchModes::eSinglePlayerAgainstCPU, game, "Test",
                                    "PreGermany", 1, false, false, true, false, 0, std::nullopt);
    return GlobalsGame::GameStartInfo(std::move(match), seat("Ann", 0), seat("Bob", 1), {}, {5u, 6u});
}

// The first searched visit of a layout: the rack replaced at the first computer visit, as `zanthpool
// sim cpu` does.
void PlaceLayout(GameController& controller, const std::vector<std::pair<const char*, Vector3>>& balls) {
    BallContainer& container = *controller.GetBallContainer();
    // The height is read from the cue ball before anything is moved and used for every placed
    // ball. The y in a layout is ignored, which is why the callers pass 0.
    const float y = container.GetBallPosition(container.GetBallHandleFromName("CueBall")).y;
    // All the balls are taken out first, so the ones the layout does not name stay off the table.
    for (int h = 0; h < container.GetNumBallsInContainer(); ++h) {
        container.SetBallInPlay(h, false, true);
    }
    for (const auto& [name, at] : balls) {
        const int h = container.GetBallHandleFromName(name);
        container.SnapBallToPosition(h, Vector3(at.x, y, at.z));
        container.SetBallInPlay(h, true, true);
    }
    // The referee and the two flags are brought in line with the new position first and
    // SetupNextShot comes last, so the shot is prepared as an ordinary one, neither a break nor
    // ball in hand. The aim point can be read as soon as this returns.
    controller.GetReferee().PlayerToTheTable(controller.GetPlayerIndexCurrent(), false);
    controller.SetBreakShotFlag(false);
    controller.SetBallInHandActive(false);
    controller.SetupNextShot();
}

TEST_F(GameControllerTryoutTest, ClearingTheBreakFlagDisarmsTheScriptedBreak) {
    Build(SeatsStart(PoolPlayer::EPlayerTypes::eCPU, 5, 1.0f));
    ASSERT_TRUE(RunUntil(S::eGame_AITryout_PlayerPlaying));
    // Checked first so that the zero below is known to come from clearing the flag and not from a
    // break that was never armed.
    ASSERT_EQ(m_Controller->GetBreakShotPhysicsAppliesTimeInBallFrames(), GameController::d_BreakArmedFrames);
    m_Controller->SetBreakShotFlag(false);
    EXPECT_FALSE(m_Controller->GetBreakShotFlag());
    // No hold and nothing scripted: the next first contact is plain physics.
    EXPECT_EQ(m_Controller->GetBreakShotPhysicsAppliesTimeInBallFrames(), 0);
    // Setting the flag again must arm the full count, so the flag and the count move together in
    // both directions.
    m_Controller->SetBreakShotFlag(true);
    EXPECT_EQ(m_Controller->GetBreakShotPhysicsAppliesTimeInBallFrames(), GameController::d_BreakArmedFrames);
}

// The break strength must scale the chosen power exactly once. A chosen 0.9 at strength 0.75 is
// struck at 0.675; scaled twice it would be 0.506. Strength 1.0 cannot show the difference, so the
// other cases stay below it, with and without a HUD.
TEST_F(GameControllerTryoutTest, TheBreakIsStruckOnceAtTheSeatsBreakStrength) {
    struct Case {
        bool withHud;
        float strength;
    };
    for (const Case c : {Case{false, 0.75f}, Case{false, 1.0f}, Case{true, 0.75f}, Case{true, 0.9f}}) {
        SCOPED_TRACE(std::to_string(c.withHud) + " " + std::to_string(c.strength));
        Build(SeatsStart(PoolPlayer::EPlayerTypes::eCPU, 5, c.strength), c.withHud);
        // Minus one means "not struck yet", a value no real power can take; the listener and the
        // loop both test for it.
        float chosen = -1.0f;
        float struck = -1.0f;
        m_Controller->SetStateChangeListener([&](S, S to) {
            // The break flag is still set when the balls start to move, which tells the break from
            // a later shot. Both powers are read at that moment, before another shot can replace
            // them.
            if (to == S::eGamePlayerPlayingBallsInMotion && struck < 0.0f && m_Controller->GetBreakShotFlag()) {
                chosen = m_Controller->GetGameAI()->ShotSelectAI_GetBestPower();
                struck = m_Controller->GetHitCueballPowerFrac();
            }
        });
        for (int i = 0; i < 20000 && struck < 0.0f; ++i) {
            m_Runtime->RunFrame();
        }
        m_Controller->SetStateChangeListener(nullptr);
        ASSERT_GE(struck, 0.0f) << "the break was never struck";
        // The break's strike noise keeps the power; only the strike's limits apply.
        EXPECT_NEAR(struck, std::clamp(chosen * c.strength, 0.15f, 1.0f), 1e-5f);
        TearDown();
    }
}

TEST_F(GameControllerTryoutTest, AKeptPotIsPlayedAtThePotsAimWhateverTheTryoutsAimedAt) {
    // A virtual network client keeps the search's pot aim without an aiming error.
    Build(SeatsStart(PoolPlayer::EPlayerTypes::eVirtualNetworkClient, 9, 1.0f));
    ASSERT_TRUE(RunUntil(S::eGame_AITryout_PlayerPlaying, 5000));
    // Replaces the rack while the controller is in its search state, so the search that follows
    // works on these four balls.
    PlaceLayout(*m_Controller, {{"CueBall", {0.0f, 0.0f, -2.0f}},
                                {"OneBall", {0.5f, 0.0f, 1.0f}},
                                {"TwoBall", {-1.0f, 0.0f, 2.0f}},
                                {"NineBall", {1.2f, 0.0f, -1.0f}}});
    // Must be read between PlaceLayout, which prepares the pot, and the shift below, which
    // overwrites the controller's aim point.
    const Vector3 potAim = m_Controller->GetAimPoint();
    // The candidates aim elsewhere, as a safety search restarted after the pots does.
    m_Controller->SetAimPoint(potAim + Vector3(0.02f, 0.0f, 0.0f));
    std::vector<GameController::TryoutRecord> tryouts;
    m_Controller->SetTryoutListener(
        [&](const GameController::TryoutRecord& record) { tryouts.push_back(record); });
    std::optional<Vector3> struckAt;
    m_Controller->SetStateChangeListener([&](S, S to) {
        // Keeps the aim of the first real strike only; candidates run under the search's own
        // states and do not get here.
        if (to == S::eGamePlayerPlayingBallsInMotion && !struckAt) {
            struckAt = m_Controller->GetAimPoint();
        }
    });
    for (int i = 0; i < 20000 && !struckAt; ++i) {
        m_Runtime->RunFrame();
    }
    m_Controller->SetTryoutListener(nullptr);
    m_Controller->SetStateChangeListener(nullptr);
    ASSERT_TRUE(struckAt.has_value()) << "the chosen shot was never struck";
    ASSERT_FALSE(tryouts.empty());
    for (const GameController::TryoutRecord& record : tryouts) {
        // If the search had gone over to a safety, the shot would rightly have another aim, so the
        // comparison below holds only when every candidate was a pot.
        ASSERT_EQ(record.m_Mode, GameAI::EShotSelectAITypes::ePotAndPosition);
    }
    // Exact equality: the pot's aim has to be put back as it was. Both the 0.02 shift left in
    // place and an added aiming error would show here.
    EXPECT_EQ(struckAt->x, potAim.x);
    EXPECT_EQ(struckAt->z, potAim.z);
}

TEST_F(GameControllerTryoutTest, ATryoutMayStopAtAWrongFirstContactInTheSearchingModes) {
    Build(SeatsStart(PoolPlayer::EPlayerTypes::eCPU, 9, 1.0f, GameAITypes::EGameTypes::e8BallBattle));
    ASSERT_TRUE(RunUntil(S::eGame_AITryout_PlayerPlaying, 5000));
    GameAI& ai = *m_Controller->GetGameAI();
    const PoolPlayer::PlayerInfo info("Ann", 0, 9, PoolPlayer::EPlayerTypes::eCPU, false, true, 1.0f, false,
                                      PoolPlayer::PlayerInfo::EBreakingSide::Right,
                                      GameAI::GetCPUOpponentAbilityInfo(9));
    BallContainer& container = *m_Controller->GetBallContainer();
    const int cue = container.GetBallHandleFromName("CueBall");
    const int one = container.GetBallHandleFromName("OneBall");
    using M = GameAI::EShotSelectAITypes;
    // All the rows get the same wrong first contact, so the shot mode alone decides the answer.
    // The lag and the break must play out in spite of it.
    struct Case {
        M mode;
        bool mayStop;
    };
    const Case cases[] = {{M::ePotAndPosition, true}, {M::eBattlePotToSafety, true},
                          {M::eEscapeFromSnooker, true}, {M::eSafety, true},
                          {M::eSafetyRestarted, true},  {M::eLag, false},
                          {M::eBreak, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The restarted safety is not a mode to begin in: it is set up as a safety and then
        // switched, the way a search gets there.
        ai.ShotSelectAI_Initialise(c.mode == M::eSafetyRestarted ? M::eSafety : c.mode, cue, one, info, false,
                                   false, false);
        if (c.mode == M::eSafetyRestarted) {
            ai.ShotSelectAI_RestartInNewMode(M::eSafetyRestarted);
        }
        // The 8 first on an open table is the wrong ball.
        Referee& referee = m_Controller->GetReferee();
        // The referee is taken through a new turn and a new shot in each pass, so the wrong first
        // contact comes from this pass and not from the one before.
        referee.PlayerToTheTable(0, false);
        referee.SetupNextShot(1, false, false);
        referee.CueBallHitBall(8);
        ASSERT_TRUE(referee.GetWrongBallHitFirst());
        const bool searching = c.mode != M::eLag && c.mode != M::eBreak;
        EXPECT_EQ(m_Controller->TryoutMayStopEarly(), c.mayStop && searching);
    }
}

TEST(StrikeNoise, StaysWithinItsLimits) {
    struct Case {
        bool network;
        bool breakShot;
        bool lagging;
        float power;
        float tipX;
    };
    // The last two rows sit at the edges. Power 0.99 with tip 0.94 can be pushed over the top by
    // noise, while power 0.1 with tip 0.02 starts below the limits and must be raised to at least
    // 0.15 and 0.05.
    const Case cases[] = {
        {false, false, false, 0.5f, 0.5f},  {true, false, false, 0.5f, 0.5f},
        {false, true, false, 0.9f, 0.5f},   {false, false, false, 0.99f, 0.94f},
        {false, false, false, 0.1f, 0.02f},
    };
    for (const Case& c : cases) {
        // The random draws are passed in, so the test can use their extremes and middle instead of
        // hoping to hit them by seed: nine combinations for each row.
        for (const float r : {-1.0f, 0.0f, 1.0f}) {
            for (const float g : {0.0f, 0.5f, 1.0f}) {
                GameController::StrikeNoiseInput in;
                in.m_Power = c.power;
                in.m_TipX = c.tipX;
                in.m_TipY = 0.5f;
                in.m_PottingFrac = 0.2f;
                in.m_PositionalFrac = 0.1f;
                in.m_NetworkSeat = c.network;
                in.m_Break = c.breakShot;
                // The outputs start at 0, which is below every lower limit, so a value the
                // function forgot to write would fail the checks.
                float power = 0.0f;
                float x = 0.0f;
                float y = 0.0f;
                GameController::ApplyStrikeNoise(in, r, r, g, power, x, y);
                EXPECT_GE(power, 0.15f);
                EXPECT_LE(power, 1.0f);
                EXPECT_GE(x, 0.05f);
                EXPECT_LE(x, 0.95f);
                EXPECT_GE(y, 0.05f);
                EXPECT_LE(y, 0.95f);
                // On a break the noise may move the tip but not the power, so 0.9 must come back
                // as exactly 0.9 for every draw.
                if (c.breakShot) {
                    EXPECT_EQ(power, std::min(c.power, 1.0f));
                }
            }
        }
    }
    // A lag is struck as chosen, only limited.
    GameController::StrikeNoiseInput lag;
    lag.m_Power = 0.7f;
    lag.m_TipX = 0.5f;
    lag.m_TipY = 0.99f;
    lag.m_Lagging = true;
    float power = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    // All three draws are at their highest, yet power 0.7 and tip x 0.5 come back untouched. Only
    // tip y changes, cut from 0.99 to the limit of 0.95.
    GameController::ApplyStrikeNoise(lag, 1.0f, 1.0f, 1.0f, power, x, y);
    EXPECT_EQ(power, 0.7f);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.95f);
}

}  // namespace
}  // namespace zp::test
