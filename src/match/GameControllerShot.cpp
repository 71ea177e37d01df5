// The match controller's shot: the set-up before each shot, the aim at an object ball and pocket (with the
// break's scripted offset), spin levels and the strike itself, and the remote player's strike with its
// checks.
#include "app/root/Engine.h"
#include "match/GameController.h"
#include "online/link/NetworkBase.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/log/Log.h"
#include "presentation/camera/CameraController.h"
#include "presentation/hud/Hud.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/SavePointManager.h"
#include "simulation/physics/ZanthCollision.h"
#include "ui/help/HelpSystemPool.h"

#include <cmath>
#include <limits>

namespace zp {

namespace {

// Turns the state of the table into a strike on the cue ball. SetupNextShot clears the last shot's
// choices, finds the ball to strike, lets GameAI pick object ball and pocket, and sets the aim
// point through SetPocketAndCalcAimPoint; a ball picked by hand goes through that same method.
// PlayShot later reads the stored aim and has CalcStrike work out force and contact point. A
// peer's strike arrives with both values ready and is checked in PlayShotNetworkPlayer instead.
// m_CueBallHandle and m_CueBallPositionBH must be current before any aiming, since directions are
// measured from them. The asserts back the enum cast in SaveChampionshipSavePoint.
static_assert(static_cast<int>(ChampionshipSaveDataForm::EBallGroups::eSpots) ==
              static_cast<int>(Referee::EBallGroups::eSpots));
static_assert(static_cast<int>(ChampionshipSaveDataForm::EBallGroups::eStripes) ==
              static_cast<int>(Referee::EBallGroups::eStripes));

// Has to run before any range test on peer values: a NaN makes every "greater than" comparison
// false and would slip through the limits in PlayShotNetworkPlayer.
bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The order matters: flags are cleared, the struck ball and its position are found, the aim is
// set, then referee, camera, display and seat are told. m_BallContainer and m_GameAI are used
// without a test, so InitOnLevelLoad must have built the match; display and camera may be missing.
void GameController::SetupNextShot() {
    m_ShotSelectFoundANonFoulShotFlag = false;
    // Starting from the largest float means that any real difficulty compared with it is lower.
    m_ShotSelectBestDifficulty = std::numeric_limits<float>::max();
    m_AimingObjectBallHitFlag = false;
    m_ChalkAppliedFlag = false;
    m_AimingPocketSelectedManually = false;
    m_ManualAimActiveFlag = false;

    PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
    if (m_Hud != nullptr) {
        // The tests run from the most special seat to the plainest and the first match wins; a
        // seat that is none of the three counts as human.
        m_Hud->SetHudType(seat.IsNetwork()                ? Hud::EHudType::eNetworkPlayer
                          : seat.IsVirtualNetworkClient() ? Hud::EHudType::eVirtualNetworkPlayer
                          : seat.IsCPU()                  ? Hud::EHudType::eCPUPlayer
                                                          : Hud::EHudType::eHumanPlayer);
        m_Hud->StartNextBall();
    }

    if (m_LaggingInProgessFlag) {
        // In a lag the first player strikes the cue ball and the second player the other lag ball,
        // so m_CueBallHandle means the ball being struck, not necessarily the cue ball.
        const std::string struck =
            m_PlayerIndexCurrent == 0 ? MatchRack::d_CueBallName : m_Rack.GetLaggingSecondBallName();
        m_CueBallHandle = m_BallContainer->GetBallHandleFromName(struck);
        m_CueBallPositionBH = m_BallContainer->GetBallPosition(m_CueBallHandle);
        // Only z differs from the ball's own position, so the lag shot runs straight along the
        // table.
        SetAimPoint(Vector3(m_CueBallPositionBH.x, m_CueBallPositionBH.y,
                            m_CueBallPositionBH.z + m_Table->footCushionZ()));
        m_Referee.SetupNextShot(2, false, seat.IsNetwork());
    } else {
        m_CueBallHandle = m_BallContainer->GetBallHandleFromName(MatchRack::d_CueBallName);
        // On a break the cue ball keeps its racked place, and a remote player's ball is not moved
        // from here.
        if (m_BallInHandActiveFlag && !m_BreakFlag && !seat.IsNetwork()) {
            BallInHandPlaceCueBallAtBestSpot();
            if (m_NetworkMatch && !IsPairedWithVirtualClient()) {
                SendCueballPosToPeer(true);
            }
            if (seat.IsHuman() && GlobalsGame::ms_HelpSystem) {
                const Vector3 p = m_BallContainer->GetBallPosition(m_CueBallHandle);
                GlobalsGame::ms_HelpSystem->Trigger("ID_BallInHand",
                                                    NumberText::FormatGeneral(p.x) + ":" +
                                                        NumberText::FormatGeneral(p.y) + ":" +
                                                        NumberText::FormatGeneral(p.z),
                                                    false);
            }
        }
        // Read after the ball-in-hand placement, which may have moved the ball. The aim, the
        // strike and the camera all work from this copy.
        m_CueBallPositionBH = m_BallContainer->GetBallPosition(m_CueBallHandle);
        m_AimingObjectBallHandle = m_GameAI->GetHandleOfBestBallToAimAt(m_CueBallHandle, m_BreakFlag, seat);
        m_AimingObjectBallSelectedManually = false;
        // A negative handle means that no ball was found to aim at. Pocket and aim point are then
        // not calculated, and the referee is given ball number 0.
        if (m_AimingObjectBallHandle >= 0) {
            const GameAITypes::EPockets pocket =
                m_GameAI->GetBestPocketForPot(m_CueBallHandle, m_AimingObjectBallHandle, seat);
            SetPocketAndCalcAimPoint(
                pocket, m_BreakFlag ? ESetBallAndPocketTypes::eBreakshot : ESetBallAndPocketTypes::eNextBall);
        }
        const int ballOn =
            m_AimingObjectBallHandle >= 0 ? m_BallContainer->GetBallNumAsInt(m_AimingObjectBallHandle) : 0;
        m_Referee.SetupNextShot(ballOn, false, seat.IsNetwork());
    }

    if (seat.IsHuman()) {
        if (m_Hud != nullptr) {
            m_Hud->SetBallInHandActive(m_BallInHandActiveFlag);
        }
        // A break also has ball in hand switched on by SetBallsToStartPosition, so the break flag
        // is tested too; otherwise the break would open in plan view instead of behind the shot.
        const bool planView = m_BallInHandActiveFlag && !m_BreakFlag;
        if (m_CameraController != nullptr) {
            planView ? m_CameraController->SetTablePlanView()
                     : m_CameraController->SetBehindShot(m_CueBallPositionBH, m_AimingAimPointBH);
        }
        if (m_Hud != nullptr) {
            m_Hud->SetHudMode(planView ? Hud::EHudMode::eHud_User_PlanView
                                       : Hud::EHudMode::eHud_User_Shooting);
        }
    } else if (seat.IsCPU()) {
        if (m_CameraController != nullptr) {
            m_CameraController->SetFullTableTVShot();
        }
        if (m_Hud != nullptr) {
            m_Hud->SetHudMode(Hud::EHudMode::eHud_AI_PreShot);
            m_Hud->SetCPUProgressActive(true);
        }
    } else {
        if (m_CameraController != nullptr) {
            m_CameraController->SetSpectatorView(true);
        }
        if (m_Hud != nullptr) {
            m_Hud->SetHudMode(seat.IsVirtualNetworkClient() ? Hud::EHudMode::eHud_VirtualRemote_PreShot
                                                            : Hud::EHudMode::eHud_Remote_PreShot);
        }
    }
    m_ShotSelectPotAimPointBH = m_AimingAimPointBH;
    seat.StartNextBall(m_BreakFlag, m_LaggingInProgessFlag, IsQuickSpinRequired(), false,
                       m_HandControlBackAvailableFlag);
    // Comes last, so the saved position includes a cue ball that was placed by hand above.
    SaveChampionshipSavePoint();
}

// A challenge against a computer or a ghost can be left and taken up again at the start of a visit.
void GameController::SaveChampionshipSavePoint() {
    using Task = MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;
    const auto& challenge = m_MatchInfo.GetChallengeInfo();
    // Everything dereferenced further down is tested here once. A lag is left out because nothing
    // passed to the save call tells that a lag was under way.
    if (m_MatchInfo.GetMatchMode() != EMatchModes::eSinglePlayerChallenge || !challenge ||
        m_LaggingInProgessFlag || m_Hud == nullptr || m_Table == nullptr || !m_BallContainer ||
        !Engine::ms_PersistentDataContainer) {
        return;
    }
    const Task task = challenge->GetChallengeTaskType();
    // These are the same three tasks that InitOnLevelLoad accepts for resuming, so a task added in
    // one place is needed in the other as well.
    if (task != Task::eCPUChampionshipOpponent && task != Task::eGhost && task != Task::eCPUOpponent) {
        return;
    }
    // Adapter that lets SavePointManager read the balls through its own interface. It keeps a
    // reference to the container, which is fine for a local object used within this call but not
    // for one kept longer.
    class ContainerBalls : public SavePointManager::BallSource {
    public:
        explicit ContainerBalls(const BallContainer& balls) : m_Balls(balls) {}
        std::vector<SavePointManager::BallState> GetBallStates() const override {
            std::vector<SavePointManager::BallState> states;
            for (int handle = 0; handle < m_Balls.GetNumBallsInContainer(); ++handle) {
                const IBallView* ball = m_Balls.GetBall(handle);
                const Vector3 p = m_Balls.GetBallPosition(handle);
                // Height is left out, only x and z are stored. Potted balls are listed too, marked
                // as not in play, so the list has an entry for every handle.
                states.push_back({ball != nullptr ? ball->GetName() : std::string(), p.x, p.z,
                                  m_Balls.IsBallInPlay(handle)});
            }
            return states;
        }

    private:
        const BallContainer& m_Balls;
    };
    const ContainerBalls balls(*m_BallContainer);
    SavePointManager manager(balls,
                             {m_Table->widthDiamondDistanceInFeet(), m_Table->lengthDiamondDistanceInFeet()},
                             *Engine::ms_PersistentDataContainer);
    // The group saved is that of player 0. On resuming, StartMatch gives it back to player 0 and
    // the opposite group to the other player.
    const auto group = static_cast<ChampionshipSaveDataForm::EBallGroups>(m_Referee.GetBallGroupForPlayer(0));
    // The break flag saved here decides how the match resumes: true gives a fresh rack, false
    // rebuilds the saved ball positions.
    const bool saved = manager.SaveChampionShipSavePointData(
        challenge->GetChallengePackDataName(), {m_Hud->m_ScoreBar.GetScore(0), m_Hud->m_ScoreBar.GetScore(1)},
        m_PlayerIndexCurrent, m_PlayerWhoBrokeOffThisFrameIndex, m_Hud->GetNumSilverChalks(), group,
        CalcFirstToFrames(), Seat(1).GetPlayerRank(), m_BreakFlag, m_Hud->GetNumExtraLivesPerFrame(),
        m_Hud->GetNumExtraLivesCurrent());
    if (!saved) {
        Log::Warning("GameController: the championship save point was not written");
    }
}

// Quick spin goes with a shot clock; a clock time of zero means there is none.
bool GameController::IsQuickSpinRequired() const {
    return m_MatchInfo.GetShotClockTimeInSeconds() > 0;
}

// Needs m_AimingObjectBallHandle to be a valid ball. It rates the pot first, then settles the
// point really aimed at, and passes that to the display and the seat, so both follow the same
// choice.
void GameController::SetPocketAndCalcAimPoint(GameAITypes::EPockets pocketToPotBallIn,
                                              ESetBallAndPocketTypes eKind) {
    m_AimingEPocket = pocketToPotBallIn;
    const Vector3 objectPos = m_BallContainer->GetBallPosition(m_AimingObjectBallHandle);
    m_AimingPocketPositionBH = m_GameAI->GetPocketAimingPositionBH(pocketToPotBallIn, objectPos);
    // This is the point that would pot the ball, and the difficulty below is worked out for it. A
    // break or a failed pot replaces it afterwards.
    Vector3 aimPoint = GameAI::CalcPotBallAimPoint(objectPos, m_AimingPocketPositionBH);
    CalcCueBallGreyout(m_CueBallHandle, aimPoint);
    const PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
    std::vector<LineCollisionInfo> inTheWay;
    m_AimingAutoAimType =
        m_GameAI->CalcShotDifficultyFrac(m_CueBallHandle, m_AimingObjectBallHandle, aimPoint,
                                         pocketToPotBallIn, seat, m_AimingShotDifficultyFrac, inTheWay, true);
    // With chalk applied, a pot that needs chalk counts as a success and keeps its potting aim
    // instead of falling back to the straight hit below.
    if (m_AimingAutoAimType == GameAITypes::EAutoAimTypes::eSuccessRequiresChalk && m_ChalkAppliedFlag) {
        m_AimingAutoAimType = GameAITypes::EAutoAimTypes::eSuccess;
    }
    const Vector3 d = (objectPos - m_CueBallPositionBH).Normalized();
    if (m_BreakFlag) {
        float side = 0.0f;
        // Only a break set-up draws from the shared generator, so both devices stay in step.
        if (eKind == ESetBallAndPocketTypes::eBreakshot) {
            const bool nineBall = m_MatchInfo.GetGameType() == GameAITypes::EGameTypes::e9Ball;
            const float base = nineBall ? 0.33f : 0.1f;
            // The spread is in ball radii. A computer with potting ability 0.8 gets 0.2 * 0.3 =
            // 0.06, so with r between 0 and 1 a nine-ball break lies 0.27 to 0.39 radii off
            // centre. A human gets 0.1, which gives 0.23 to 0.43.
            const float spread = seat.IsCPUOrVirtualNetworkClient()
                                     ? (1.0f - seat.GetPlayerInfo().GetPlayerAbilityPottingFrac()) * 0.3f
                                     : 0.1f;
            // Drawn for every kind of seat, even though the spread differs, so the number of draws
            // does not depend on who is breaking.
            const float r = m_RandomNetworkSynced->GetNextFloat();
            side = (base + spread * (2.0f * r - 1.0f)) * d_BallRadius;
            // The offset goes to the side on which the cue ball stands. With the object ball
            // straight ahead along +z, p below is +x: a cue ball at x = 0.4 gives a positive side,
            // one at x = -0.4 or exactly 0 a negative one.
            if (nineBall && !(m_CueBallPositionBH.x > 0.0f)) {
                side = -side;
            }
        }
        // The shot direction turned a quarter turn in the table plane: (0, 0, 1) becomes (1, 0,
        // 0). When the break is aimed again the side is still zero, so the aim is the centre of
        // the object ball.
        const Vector3 p(d.z, 0.0f, -d.x);
        aimPoint = objectPos + side * p;
    } else if (m_AimingAutoAimType != GameAITypes::EAutoAimTypes::eSuccess &&
               m_AimingAutoAimType != GameAITypes::EAutoAimTypes::eSuccessWithAimingErrorForAI) {
        // No pot is possible, so the aim is the point of the object ball nearest the cue ball, one
        // radius short of its centre: a straight, full hit.
        aimPoint = objectPos - d_BallRadius * d;
    }
    SetAimPoint(aimPoint);
    if (m_Hud != nullptr) {
        m_Hud->SetBallAndPocket(m_BallContainer->GetBallNumAsInt(m_AimingObjectBallHandle),
                                m_CueBallPositionBH, objectPos, inTheWay, pocketToPotBallIn,
                                m_AimingAutoAimType, eKind);
    }
    Seat(m_PlayerIndexCurrent)
        .SetBallAndPocket(m_CueBallHandle, m_AimingObjectBallHandle, pocketToPotBallIn, aimPoint,
                          m_AimingAutoAimType);
    if (!m_LaggingInProgessFlag) {
        SetupHudBallRings(m_ChalkAppliedFlag);
    }
}

// A pocket the player chose by hand is kept for the new ball; otherwise the best pocket is looked
// up again.
void GameController::SelectNewBallToAimAt(int ballHandle) {
    m_AimingObjectBallHandle = ballHandle;
    m_AimingObjectBallSelectedManually = true;
    if (!m_AimingPocketSelectedManually) {
        m_AimingEPocket =
            m_GameAI->GetBestPocketForPot(m_CueBallHandle, ballHandle, Seat(m_PlayerIndexCurrent));
    }
    // This kind is not eBreakshot, so picking another ball during a break takes nothing from the
    // synced generator.
    SetPocketAndCalcAimPoint(m_AimingEPocket, ESetBallAndPocketTypes::eNewBallSelected);
    if (m_Hud != nullptr) {
        m_Hud->TriggerBallHighlight(m_Hud->GetHudMode() != Hud::EHudMode::eHud_User_PlanView);
    }
}

// Point and unit direction are stored together so they cannot drift apart. The direction uses
// m_CueBallPositionBH, which has to be set first.
void GameController::SetAimPoint(const Vector3& aimPointBH) {
    m_AimingAimPointBH = aimPointBH;
    m_AimingCueBallToAimPointNormalised = (aimPointBH - m_CueBallPositionBH).Normalized();
    if (m_Hud != nullptr && m_BallContainer && m_CueBallHandle >= 0) {
        m_Hud->SetAimPoint(m_BallContainer->GetBallPosition(m_CueBallHandle), aimPointBH,
                           m_AimingCueBallToAimPointNormalised, d_CueElevationInDegrees);
    }
}

// Largest tip offset across and up, as fractions of the ball radius. CalcStrike scales the
// player's spin position by them.
Vector2 GameController::GetCueBallMaxOffCentreCueBallFrac(ECueBallSpinLevels eCueBallSpinLevel) {
    return eCueBallSpinLevel == ECueBallSpinLevels::eExtreme ? Vector2(0.57f, 0.65f) : Vector2(0.47f, 0.47f);
}

// Extreme spin needs all three: a human seat, a shot that is not the break, and the purchase.
// Without a wallet object the purchase counts as missing.
GameController::ECueBallSpinLevels GameController::GetCueBallSpinLevelForPlayer(
    const PoolPlayer& poolPlayer) const {
    const bool owned = Engine::ms_WalletAndInventory != nullptr &&
                       Engine::ms_WalletAndInventory->NonConsumableCheckForPurchaseType(
                           "kelvara.extremecuetip") != WalletAndInventory::EPurchaseTypes::eNotPurchased;
    return poolPlayer.IsHuman() && !m_BreakFlag && owned ? ECueBallSpinLevels::eExtreme
                                                         : ECueBallSpinLevels::eNormal;
}

// Even the softest hit is heard: the volume runs from 0.3 at no power through 0.65 at half power
// to 1.0 at full.
void GameController::PlayCueHitsCueballSfx(float hitPowerFrac) {
    PlaySFX("Game_HitCueball", 0.3f + 0.7f * hitPowerFrac);
}

// Ball in hand ends with the shot, and the camera change is set half a second ahead.
// PlayShotNetworkPlayer does the same for a peer's shot.
void GameController::PlayShot(float powerFrac, float cueBallHitXPosFrac, float cueBallHitYPosFrac,
                              bool aiTryout, ECueBallSpinLevels eCueBallSpinLevel) {
    HitCueball(powerFrac, cueBallHitXPosFrac, cueBallHitYPosFrac, aiTryout, eCueBallSpinLevel);
    SetBallInHandActive(false);
    m_ChangeCameraTime = Now() + 0.5f;
}

// Works out force and contact point without moving the ball or changing the controller, so the
// caller can still send the values or drop them.
std::optional<GameController::StrikeGeometry> GameController::CalcStrike(
    float powerFrac, float cueBallHitXPosFrac, float cueBallHitYPosFrac,
    ECueBallSpinLevels eCueBallSpinLevel) const {
    const Vector3 d = (m_AimingAimPointBH - m_CueBallPositionBH).Normalized();
    if (d.SqrMagnitude() == 0.0f) {
        // No direction: no ray to strike along.
        return std::nullopt;
    }
    StrikeGeometry strike;
    // Power scales the force in a straight line, and spin does not change its direction; spin
    // comes from the contact point alone.
    strike.m_Force = d * powerFrac * d_StrikeForcePerUnitPower;
    const Vector3 up(0.0f, 1.0f, 0.0f);
    // Builds two axes across the shot. For d = (0, 0, 1), side is (1, 0, 0) and vertical is (0, 1,
    // 0).
    const Vector3 side = Vector3::Cross(up, d).Normalized();
    const Vector3 vertical = Vector3::Cross(d, side).Normalized();
    const Vector2 max = GetCueBallMaxOffCentreCueBallFrac(eCueBallSpinLevel);
    const float sx = (cueBallHitXPosFrac - 0.5f) * 2.0f * max.x;
    // The middle of the ball is at 0.6 here, not 0.5 as across. With normal spin, 1.0 gives 0.8 *
    // 0.47 = 0.376 radii above centre and 0.0 gives 0.564 below. The worst extreme corner, 0.57
    // across and 0.78 down, is about 0.97 radii out, so the ray still meets the ball.
    const float sy = (cueBallHitYPosFrac - 0.6f) * 2.0f * max.y;
    // The ray starts two units behind the ball's centre, shifted by the spin offset, and runs
    // parallel to the shot.
    const Vector3 origin =
        m_CueBallPositionBH - 2.0f * d + sx * d_BallRadius * side + sy * d_BallRadius * vertical;
    Vector3 nearest;
    ZanthCollision::RayToShereIntersectionPoint(m_CueBallPositionBH, d_BallRadiusSquared, origin, d,
                                                strike.m_ContactPoint, nearest);
    return strike;
}

// Returns false with nothing sent and no force applied when there is no direction to strike in.
bool GameController::HitCueball(float powerFrac, float cueBallHitXPosFrac, float cueBallHitYPosFrac,
                                bool aiTryout, ECueBallSpinLevels eCueBallSpinLevel) {
    std::optional<StrikeGeometry> strike =
        CalcStrike(powerFrac, cueBallHitXPosFrac, cueBallHitYPosFrac, eCueBallSpinLevel);
    if (!strike) {
        Log::Warning("GameController: the aim point is on the cue ball; no strike");
        return false;
    }
    // A computer's trial strike stays on this device, and so does one in a match against a virtual
    // client.
    if (m_NetworkMatch && !aiTryout && !IsPairedWithVirtualClient()) {
        // Both devices use exactly the values sent.
        const Vector3 values[] = {strike->m_Force, strike->m_ContactPoint};
        // Order of the message: the tag at index 0, force at 1 to 3, contact point at 4 to 6,
        // power at 7 and the aim point at 8 to 10. The read-back below counts on these positions.
        std::vector<std::string> message = {"CUEBALLHIT"};
        for (const Vector3& v : values) {
            for (float f : {v.x, v.y, v.z}) {
                message.push_back(NumberText::FormatG9(f));
            }
        }
        message.push_back(NumberText::FormatG9(powerFrac));
        for (float f : {m_AimingAimPointBH.x, m_AimingAimPointBH.y, m_AimingAimPointBH.z}) {
            message.push_back(NumberText::FormatG9(f));
        }
        auto back = [&message](std::size_t i) { return NumberText::ParseFloat(message[i]).value_or(0.0f); };
        strike->m_Force = Vector3(back(1), back(2), back(3));
        strike->m_ContactPoint = Vector3(back(4), back(5), back(6));
        if (NetworkBase* link = NetworkLink()) {
            link->SendToPairedPlayerFormattedWithErrorReturn(message, "6ffffffffff");
        }
    }
    m_BallContainer->ApplyForceToBall(m_CueBallHandle, strike->m_ContactPoint, strike->m_Force);
    return true;
}

// Takes the contact point before the force, the reverse of their order in the CUEBALLHIT message,
// so a caller has to swap them.
bool GameController::PlayShotNetworkPlayer(const Vector3& intersectionPoint, const Vector3& force) {
    // Values from the peer: a strike this program could not have sent is refused, not played.
    constexpr float d_ForceTolerance = 1.0001f;
    // An absolute slack for rounding, whereas the force limit above is relative and lets a full
    // strike exceed the maximum by 0.01 per cent.
    constexpr float d_ContactTolerance = 1e-4f;
    if (!IsFinite(intersectionPoint) || !IsFinite(force) || !m_BallContainer || m_CueBallHandle < 0) {
        Log::Warning("GameController: peer strike refused (not finite)");
        return false;
    }
    if (force.Magnitude() > d_StrikeForceMax * d_ForceTolerance) {
        Log::Warning("GameController: peer strike refused (force above a full strike)");
        return false;
    }
    // The centre is read from the container at this moment, not taken from the copy kept for
    // aiming.
    const Vector3 centre = m_BallContainer->GetBallPosition(m_CueBallHandle);
    if ((intersectionPoint - centre).Magnitude() > d_BallRadius + d_ContactTolerance) {
        Log::Warning("GameController: peer strike refused (contact point off the cue ball)");
        return false;
    }
    // Nothing changes until every check has passed, so a refused strike leaves ball in hand and
    // the camera time as they were.
    SetBallInHandActive(false);
    m_ChangeCameraTime = Now() + 0.5f;
    m_BallContainer->ApplyForceToBall(m_CueBallHandle, intersectionPoint, force);
    return true;
}

}  // namespace zp
