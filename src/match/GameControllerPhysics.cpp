// The match controller's physics side: the contact callbacks with their sounds, the referee's
// events and the scripted break; balls in motion and the end of a shot (the lag included); balls
// that leave the table.
#include "app/root/Engine.h"
#include "match/GameController.h"
#include "online/link/NetworkBase.h"
#include "platform/log/Log.h"
#include "presentation/camera/CameraController.h"
#include "presentation/hud/Hud.h"
#include "presentation/venue/Stadium.h"
#include "profile/progress/WalletAndInventory.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

// Turns what the physics reports during a shot into referee events, sounds, HUD and camera
// changes, then carries the shot to its end. The contact callbacks tell the referee about balls
// and cushions as they are hit, while BallsInMotionProcess hands over the potted balls and calls
// EndOfShot once the balls sleep. EndOfShot may hold back for the peer's ball states in a network
// match, then ends a lag, an AI tryout or an ordinary turn. Balls that leave the table wait in
// m_BallOffTableTimes until their time is up or the shot ends. Tryout shots run through the same
// code, so much of the presentation is gated by IsTryoutState.
bool SameXZ(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.z == b.z;
}

}  // namespace

// --- The scripted break ---

std::vector<Vector3> GameController::GetBreakTable(GameAITypes::EGameTypes eGameType, bool mirrored) {
    // The game type is first mapped to a scripted-break rack, by the same call as in the scale,
    // the weight and GetScriptedBreakRack, so all four describe the same rack.
    return ScriptedBreak::GetBreakTable(MatchRack::ScriptedBreakRackFor(eGameType), mirrored);
}

float GameController::GetBreakScale(GameAITypes::EGameTypes eGameType) {
    return ScriptedBreak::GetBreakScale(MatchRack::ScriptedBreakRackFor(eGameType));
}

float GameController::GetBreakVariationWeight(GameAITypes::EGameTypes eGameType, int entryIndex,
                                              int ballNumber) {
    return ScriptedBreak::GetBreakVariationWeight(MatchRack::ScriptedBreakRackFor(eGameType), entryIndex,
                                                  ballNumber);
}

ScriptedBreak::Rack GameController::GetScriptedBreakRack() const {
    ScriptedBreak::Rack rack;
    rack.m_Type = MatchRack::ScriptedBreakRackFor(m_MatchInfo.GetGameType());
    // The side the cue ball starts from picks the mirrored break: a fraction of -0.2 mirrors it,
    // while 0 or 0.2 does not.
    rack.m_Mirrored = m_BreakCueBallStartPosFrac < 0.0f;
    // Slot order is the order of the match ball names, so the handles must be pushed in that order
    // and none may be skipped.
    for (const std::string& name : m_Rack.GetMatchBallNames()) {
        rack.m_SlotHandles.push_back(m_BallContainer->GetBallHandleFromName(name));
    }
    rack.m_Randoms = m_Rack.GetBreakVelocityRandoms();
    return rack;
}

// Handles one ball-to-ball contact in a fixed order: sound, scripted break, camera, referee. The
// referee gets either a cue ball hit, with the other ball's number, or a plain contact between two
// object balls.
void GameController::BallCollisionCallback(IBallView& ball1, IBallView& ball2, float impactForce) {
    const bool tryout = IsTryoutState();
    if (!tryout) {
        // The sound is chosen before OnFirstContact below is handed the same flag, so the contact
        // that starts the scripted break gets the pack sound. Other contacts scale with force:
        // 0.04 gives 0.04 * 15 + 0.1 = 0.7.
        if (m_BreakShotApplyStdBreakVelocities) {
            PlaySFX("Game_BreakPack", 1.0f);
        } else {
            PlaySFX("Game_BallHitBall", impactForce * 15.0f + 0.1f);
        }
    }
    if (m_BreakShotApplyStdBreakVelocities) {
        ScriptedBreak::OnFirstContact(m_BreakShotApplyStdBreakVelocities, m_BreakShotPhysicsAppliesTimeInBallFrames,
                                      *m_BallContainer, GetScriptedBreakRack(), m_CueBallHandle, ball1, ball2);
    }
    // The camera hears of contacts only while the break's ball-frame count is below 1.
    if (m_BreakShotPhysicsAppliesTimeInBallFrames < 1 && m_CameraController != nullptr) {
        m_CameraController->BallHitBall({ball1.GetBallNumber(), ball2.GetBallNumber()});
    }
    const auto cueHit = [this](IBallView& other) {
        m_Referee.CueBallHitBall(other.GetBallNumber());
        // rfind with position 0 can match only at the start of the name, so this is a prefix test
        // that accepts any suffix after HandicapBall.
        if (other.GetName().rfind("HandicapBall", 0) == 0) {
            m_Referee.HandicapBallHit();
        }
        BallsRollingCameraCheck(other.GetBallNumber());
    };
    if (ball1.GetBallNumber() == BallContainer::d_CueBallNumber) {
        cueHit(ball2);
    } else if (ball2.GetBallNumber() == BallContainer::d_CueBallNumber) {
        cueHit(ball1);
    } else {
        m_Referee.BallHitBall(ball1.GetBallNumber(), ball2.GetBallNumber());
    }
}

// Starts the pocket camera when the cue ball reaches the ball that was aimed at. Hitting another
// ball first returns without setting the flag, so a later contact with the aimed ball still
// counts; once the flag is set, further contacts are ignored. A negative handle means no ball was
// aimed at.
void GameController::BallsRollingCameraCheck(int ballNumberCueballHit) {
    if (m_StateCurrent == EGameControllerStates::eGame_AITryout_PlayerPlaying || IsTryoutState() ||
        m_AimingObjectBallHitFlag || m_AimingObjectBallHandle < 0) {
        return;
    }
    if (m_BallContainer->GetBallNumAsInt(m_AimingObjectBallHandle) != ballNumberCueballHit) {
        return;
    }
    m_AimingObjectBallHitFlag = true;
    if (m_CameraController != nullptr) {
        const bool shouldGoIn =
            m_AimingAutoAimType == GameAITypes::EAutoAimTypes::eSuccess ||
            m_AimingAutoAimType == GameAITypes::EAutoAimTypes::eSuccessWithAimingErrorForAI;
        m_CameraController->PocketCameraStart(m_CueBallHandle, m_AimingObjectBallHandle, shouldGoIn,
                                              m_BreakFlag, m_LaggingInProgessFlag);
    }
}

void GameController::HitCushionCallback(const std::string& ballName, const Vector3& ballPosition,
                                        ZanthCollisionPool::SurfaceTypes surfaceType, float impactForce,
                                        const BallPhysics::CushionCollisionInfo& cci) {
    // The referee is told during tryouts too, since the judgement of a tried shot depends on
    // cushion contacts; only the sound is left out.
    m_Referee.CushionHit(ballName == MatchRack::d_CueBallName, ballPosition);
    if (!IsTryoutState()) {
        PlayHitCushionSFX(ballPosition, surfaceType, impactForce, cci);
    }
}

void GameController::PlayHitCushionSFX(const Vector3& ballPosition,
                                       ZanthCollisionPool::SurfaceTypes surfaceType, float impactForce,
                                       const BallPhysics::CushionCollisionInfo& cci) {
    // The back-of-pocket sound needs a force above 0.02, a ball at 99% of the table centre's
    // height or more, and a matching segment. A hit that fails any of these can still sound as a
    // cushion if its surface type says so. At force 0.05 the pocket gives 0.7 and the cushion
    // 0.95.
    if (impactForce > 0.02f && ballPosition.y > 0.99f * m_Table->centrePositionInFeetBH().y &&
        HitBackOfPocket(cci)) {
        PlaySFX("Game_BallHitsBackOfPocket", impactForce * 10.0f + 0.2f);
    } else if (surfaceType == ZanthCollisionPool::SurfaceTypes::SurfaceTypeCushion) {
        PlaySFX("Game_BallHitsCushion", impactForce * 15.0f + 0.2f);
    }
}

// Recognises the back of a pocket by comparing the struck segment's start, end and normal with the
// six stored back edges. The comparison is exact, with no tolerance, so the collision info must
// carry the very same x and z values as the table. Height is ignored. Each row is ordered right
// end, left end, normal; swapping the ends would stop that pocket from matching.
bool GameController::HitBackOfPocket(const BallPhysics::CushionCollisionInfo& cci) const {
    const Table& t = *m_Table;
    const Vector3* pockets[][3] = {
        {&t.middlePocketRightRightEdgeEndTH(), &t.middlePocketRightLeftEdgeEndTH(),
         &t.middlePocketRightBackEdgeNormal()},
        {&t.middlePocketLeftRightEdgeEndBH(), &t.middlePocketLeftLeftEdgeEndBH(),
         &t.middlePocketLeftBackEdgeNormal()},
        {&t.footPocketRightRightEdgeEndTH(), &t.footPocketRightLeftEdgeEndTH(),
         &t.footPocketRightBackEdgeNormal()},
        {&t.footPocketLeftRightEdgeEndBH(), &t.footPocketLeftLeftEdgeEndBH(),
         &t.footPocketLeftBackEdgeNormal()},
        {&t.headPocketRightRightEdgeEndTH(), &t.headPocketRightLeftEdgeEndTH(),
         &t.headPocketRightBackEdgeNormal()},
        {&t.headPocketLeftRightEdgeEndBH(), &t.headPocketLeftLeftEdgeEndBH(),
         &t.headPocketLeftBackEdgeNormal()},
    };
    for (const auto& pocket : pockets) {
        if (SameXZ(cci.cushionStart, *pocket[0]) && SameXZ(cci.cushionEnd, *pocket[1]) &&
            SameXZ(cci.cushionNormal, *pocket[2])) {
            return true;
        }
    }
    return false;
}

Vector3 GameController::GetPocketNormalFromBallPosition(const Vector3& ballPosition) const {
    const Table& t = *m_Table;
    // With a centre z of 0 and a length of 9, a is 4.5: z = 4.6 selects a foot pocket, z = -4.6 a
    // head pocket, and anything from -4.5 to 4.5 a middle one. An x of exactly 0 counts as left.
    const float a = t.centrePositionInFeetBH().z + 0.5f * t.lengthInFeet();
    const bool right = ballPosition.x > 0.0f;
    if (ballPosition.z > a) {
        return right ? t.footPocketRightEntranceNormal() : t.footPocketLeftEntranceNormal();
    }
    if (ballPosition.z < -a) {
        return right ? t.headPocketRightEntranceNormal() : t.headPocketLeftEntranceNormal();
    }
    return right ? t.middlePocketRightEntranceNormal() : t.middlePocketLeftEntranceNormal();
}

void GameController::HitTablePlayingSurfaceCallback(const std::string& ballName, const Vector3& ballPosition,
                                                    float intoTheSurfaceMagnitude,
                                                    bool countsAsCushionCollision) {
    const bool cueBall = ballName == MatchRack::d_CueBallName;
    if (countsAsCushionCollision) {
        m_Referee.CushionHit(cueBall, ballPosition);
    }
    if (cueBall && intoTheSurfaceMagnitude > 0.0005f) {
        // Only the cue ball sounds here, and tiny contacts are dropped by the threshold. A
        // magnitude of 0.001 gives 0.001 * 90 + 0.1 = 0.19.
        PlaySFX("Game_BallBouncesOnTable", intoTheSurfaceMagnitude * 90.0f + 0.1f);
    }
}

void GameController::BallInPocketCallback(const std::string& ballName, const Vector3& ballPosition,
                                          const Vector3& /*ballVelocity*/) {
    // Reaching the pocket counts as a cushion contact for the referee. The pot itself is reported
    // separately, from m_BallsPotted in BallsInMotionProcess.
    m_Referee.CushionHit(ballName == MatchRack::d_CueBallName, ballPosition);
    if (!IsTryoutState()) {
        PlaySFX("Game_BallGoesIntoPocketCup", 0.65f);
    }
}

// --- Balls in motion ---

void GameController::BonusRoundBallPotted(int ballNumber) {
    const bool bonusRound = m_MatchInfo.GetMatchMode() == EMatchModes::eSinglePlayerChallenge &&
                            m_MatchInfo.GetChallengeInfo() &&
                            m_MatchInfo.GetChallengeInfo()->GetChallengeTaskType() ==
                                MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes::eBonusRound;
    // Coins are for the balls a player pots, never for the cue ball.
    if (!bonusRound || ballNumber == BallContainer::d_CueBallNumber ||
        Engine::ms_WalletAndInventory == nullptr) {
        return;
    }
    // Pays at the current value first and doubles it afterwards, up to the maximum. Starting at 10
    // with a multiplier of 2 and a maximum of 50, successive pots pay 20, 40, 80 and 100, and then
    // stay at 100.
    Engine::ms_WalletAndInventory->CoinsAddCoins(m_ChallengeBonusCoinsCurrent *
                                                 m_ChallengeBonusCoinsMultiplier);
    if (m_Hud != nullptr) {
        m_Hud->SetNumCoins(Engine::ms_WalletAndInventory->CoinsGetNumCoins());
    }
    m_ChallengeBonusCoinsCurrent = std::min(m_ChallengeBonusCoinsCurrent * 2, m_ChallengeBonusCoinsMax);
}

void GameController::BallsInMotionProcess() {
    const bool tryout = IsTryoutState();
    for (const int number : m_BallsPotted) {
        // The referee must know of the pot before GetDecision is asked below, or the decision
        // would miss this ball. A tryout stops after this step, so it leaves statistics, HUD and
        // coins untouched.
        m_Referee.BallPotted(number);
        if (tryout) {
            continue;
        }
        if (m_StateCurrent == EGameControllerStates::eGamePlayerPlayingBallsInMotion) {
            // The crowd reacts as soon as the frame is decided, while the balls still roll.
            bool cueSpot = false;
            bool winRespot = false;
            int fouls = 0;
            // Asked only to time the crowd's reaction: the two spotting results are discarded and
            // the turn is not ended here. The foul count is used for the sound, where three or
            // more matter only if the three-foul rule is active.
            if (m_Referee.GetDecision(cueSpot, winRespot, fouls, Referee::EDecisionTypes::eBallsRolling,
                                      m_PushShotActiveFlag) == Referee::EJudgments::eFrameWon) {
                const auto& challenge = m_MatchInfo.GetChallengeInfo();
                // In a ghost challenge seat 1 is the ghost, so a frame won on its turn gets a
                // different reaction.
                const bool ghostWon = m_MatchInfo.GetMatchMode() == EMatchModes::eSinglePlayerChallenge &&
                                      challenge &&
                                      challenge->GetChallengeTaskType() ==
                                          MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes::eGhost &&
                                      m_PlayerIndexCurrent == 1;
                PlayFrameEndedAmbientSFX(Referee::EJudgments::eFrameWon,
                                         m_MatchInfo.GetThreeFoulsActive() && fouls > 2, fouls, ghostWon);
            }
        }
        if (number == BallContainer::d_CueBallNumber && m_Stadium != nullptr &&
            m_Stadium->GetAmbienceController() != nullptr) {
            m_Stadium->GetAmbienceController()->GameSpecificEventTrigger("CueBallPotted",
                                                                         m_NearnessToMatchEndFrac);
        }
        m_UserStats_Players[static_cast<std::size_t>(m_PlayerIndexCurrent)].LogBallPotted();
        if (m_Hud != nullptr) {
            m_Hud->SetBallPotted(number);
        }
        BonusRoundBallPotted(number);
    }
    m_Referee.Process();
    if (tryout && m_GameAI) {
        m_GameAI->ProcessBallsInMotion();
        // Returning at once keeps the sleep test at the bottom from ending the same shot a second
        // time.
        if (TryoutMayStopEarly()) {
            EndOfShot();
            return;
        }
    }
    // A negative time means no camera change is pending. Resetting it to -1 makes the switch to
    // the full-table view happen once per armed time.
    if (!tryout && m_ChangeCameraTime >= 0.0f && Now() > m_ChangeCameraTime) {
        m_ChangeCameraTime = -1.0f;
        const PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
        if (m_Hud != nullptr) {
            m_Hud->SetHudMode(seat.IsVirtualNetworkClient() ? Hud::EHudMode::eHud_VirtualRemote_ViewingShot
                              : seat.IsNetwork()            ? Hud::EHudMode::eHud_Remote_ViewingShot
                                                            : Hud::EHudMode::eHud_Common_ViewingShot);
        }
        if (m_CameraController != nullptr) {
            m_CameraController->SetFullTableTVShot();
        }
    }
    if (m_CameraController != nullptr && m_Hud != nullptr) {
        // Start is tested before end, so if both are reported in one call the HUD is left in
        // viewing mode.
        if (m_CameraController->GetCommunicationDataOneShot("CameraAnimStarted")) {
            m_Hud->SetHudMode(Hud::EHudMode::eHud_Common_CameraAnimationSequence);
        }
        if (m_CameraController->GetCommunicationDataOneShot("CameraAnimEnded")) {
            m_Hud->SetHudMode(Hud::EHudMode::eHud_Common_ViewingShot);
        }
    }
    if (m_BallContainer->AreAllBallsAsleep()) {
        EndOfShot();
    }
}

// Ends the shot, or returns early while a remote shooter's result is outstanding. In that case
// nothing has been finished yet, and the method relies on being called again while the balls
// sleep.
void GameController::EndOfShot() {
    const bool tryout = IsTryoutState();
    const PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
    if (m_NetworkMatch && !tryout && seat.IsNetwork()) {
        if (!m_NetworkGameSyncDataRecieved) {
            // The shooter's result decides; wait for it, but not for ever.
            if (m_NetworkBallStatesWaitStart < 0.0f) {
                // The first call without data only starts the clock; later calls compare against
                // it. A negative start means no wait is running, so giving up also resets it.
                m_NetworkBallStatesWaitStart = Now();
            } else if (Now() - m_NetworkBallStatesWaitStart > d_NetworkBallStatesWaitInSeconds) {
                m_NetworkBallStatesWaitStart = -1.0f;
                Log::Warning("GameController: the peer's ball states did not arrive; de-sync");
                HandleDesync();
            }
            return;
        }
        if (m_NetworkGameSyncBallCountMismatch) {
            // The shooter's table has other balls than this one: nothing here can follow it.
            m_NetworkGameSyncBallCountMismatch = false;
            m_NetworkGameSyncDataRecieved = false;
            HandleDesync();
            return;
        }
        if (m_NetworkGameSync && m_NetworkGameSync->HasStoredData()) {
            // The comparison needs this table's own outcome, so it has to run before the shooter's
            // data is applied.
            Network_CompareOwnTableWithStoredBallStates();
            m_NetworkGameSync->ApplyStoredData();
        }
    }
    if (m_CameraController != nullptr) {
        m_CameraController->PocketCameraStop();
    }
    if (m_LaggingInProgessFlag) {
        EndOfLagShot();
        return;
    }
    // Balls still waiting off the table are settled before the states are sent and the turn is
    // judged, so both see them as out of play.
    SetAllBallsCurrentlyWaitingToGoOffTableToOffTable();
    if (tryout) {
        ProcessEndOfGoAITryout();
        return;
    }
    if (m_NetworkMatch && !IsPairedWithVirtualClient() && !seat.IsNetwork()) {
        SendBallStatesToPeer();
    }
    ProcessEndOfGo(false);
}

void GameController::SendBallStatesToPeer() {
    NetworkBase* link = NetworkLink();
    if (m_NetworkGameSync && link != nullptr) {
        m_NetworkGameSync->SendSyncDataToPairedPlayer(*link);
    }
}

void GameController::EndOfLagShot() {
    const PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
    if (m_NetworkMatch && !IsPairedWithVirtualClient() && !seat.IsNetwork()) {
        SendBallStatesToPeer();
    }
    // Seat 1 lags second, so only after its shot can the two balls be compared and the lag closed.
    if (m_PlayerIndexCurrent == 1) {
        if (m_Hud != nullptr) {
            m_Hud->EndOfLag();
        }
        // A lag ball potted or off the table loses the lag; with both out, or level, seat 0 starts.
        const int cue = m_BallContainer->GetBallHandleFromName(MatchRack::d_CueBallName);
        const int second = m_BallContainer->GetBallHandleFromName(m_Rack.GetLaggingSecondBallName());
        const bool cueIn = cue >= 0 && m_BallContainer->IsBallInPlay(cue);
        const bool secondIn = second >= 0 && m_BallContainer->IsBallInPlay(second);
        int winner = 0;
        if (cueIn && secondIn) {
            // The cue ball stands for seat 0 and the second ball for seat 1; the smaller z wins.
            // With the cue ball at -3.9 and the second at -4.1, seat 1 wins.
            winner =
                m_BallContainer->GetBallPosition(cue).z > m_BallContainer->GetBallPosition(second).z ? 1 : 0;
        } else if (secondIn) {
            winner = 1;
        }
        m_LaggingInProgessFlag = false;
        m_PlayerWhoBrokeOffThisFrameIndex = winner;
        // The seat is changed before the message is built, because the name is read without a seat
        // argument.
        SetPlayerPlaying(winner, true);
        NonModalMessageBoxTrigger(GetPlayerNameNatural() + " won the Lag and starts", "EndLag");
    } else {
        // Seat 0's lag ends its turn like any other; seat 1 lags next.
        SwapToOtherPlayer(m_MatchInfo.GetGameType(), true);
        NonModalMessageBoxTrigger(GetPlayerNameNatural() + " to Lag", "StartLagP2");
    }
}

// --- Balls off the table ---

std::optional<std::vector<int>> GameController::GetListOfBallHandlesOfActiveBallsCurrentlyOffTheTable()
    const {
    std::vector<int> off;
    for (int handle = 0; handle < m_BallContainer->GetNumBallsInContainer(); ++handle) {
        if (!m_BallContainer->IsBallInPlay(handle)) {
            continue;
        }
        const IBallView* ball = m_BallContainer->GetBall(handle);
        if (ball != nullptr && ball->GetBallPhysics() != nullptr &&
            !ball->GetBallPhysics()->CheckIfBallIsOnValidPartOfThePlayingSurfaceOrPocket()) {
            off.push_back(handle);
        }
    }
    if (off.empty()) {
        return std::nullopt;
    }
    return off;
}

// Gives each ball off the table a grace time before it is taken out of play. A ball that comes
// back loses its entry, so leaving again starts a new count.
void GameController::ProcessBallsOffTable() {
    const std::optional<std::vector<int>> off = GetListOfBallHandlesOfActiveBallsCurrentlyOffTheTable();
    if (!off) {
        m_BallOffTableTimes.clear();
        return;
    }
    std::erase_if(m_BallOffTableTimes, [&off](const auto& entry) {
        return std::find(off->begin(), off->end(), entry.first) == off->end();
    });
    const float now = Now();
    for (int handle : *off) {
        // emplace leaves an existing entry alone, so the time stays that of the first sighting;
        // overwriting it would keep the wait from ever running out.
        m_BallOffTableTimes.emplace(handle, now);
    }
    // Handles are gathered first because erasing from the map inside the loop over it would
    // invalidate the iteration.
    std::vector<int> goneOff;
    for (const auto& [handle, since] : m_BallOffTableTimes) {
        if (now - since > d_BallOffTableSeconds) {
            goneOff.push_back(handle);
        }
    }
    for (int handle : goneOff) {
        SetBallOffTable(handle);
        m_BallOffTableTimes.erase(handle);
    }
}

// Reports the ball to the referee and takes it out of play. It does not touch m_BallOffTableTimes,
// so callers clear their own entries and may safely loop over the map while calling it.
void GameController::SetBallOffTable(int ballHandle) {
    if (ballHandle == m_CueBallHandle) {
        m_Referee.CueBallOffTable();
    } else {
        m_Referee.BallOffTable();
    }
    m_BallContainer->SetBallInPlay(ballHandle, false, true);
}

// Takes out every waiting ball without regard to its remaining time, since the shot is over.
void GameController::SetAllBallsCurrentlyWaitingToGoOffTableToOffTable() {
    for (const auto& [handle, since] : m_BallOffTableTimes) {
        SetBallOffTable(handle);
    }
    m_BallOffTableTimes.clear();
}

}  // namespace zp
