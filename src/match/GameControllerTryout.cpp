// The match controller's side of the computer's visit: each frame it steps the search through the
// seat, aims and strikes the candidates it posts as tryouts on the snapshot, scores each one when
// it ends, and finally strikes the chosen shot for real with the aiming error and strike noise.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/root/Engine.h"
#include "match/GameController.h"
#include "online/link/NetworkBase.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/log/Log.h"
#include "presentation/camera/CameraController.h"
#include "presentation/hud/Hud.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/Table.h"
#include "simulation/physics/Vector3Extensions.h"

namespace zp {

namespace {

using Mode = GameAITypes::EShotSelectAITypes;
constexpr float d_DegreesToRadians = 3.14159265358979f / 180.0f;

// "Key:a:b..." split into its numbers; nullopt when a field is not a finite number.
std::optional<std::vector<float>> ParseNumbers(const std::string& text, std::size_t count) {
    const std::vector<std::string_view> fields = TextSplit::Split(text, ':');
    // The leading key counts as a field too, so "TryOut:1.5:-2" asked for 2 numbers must split
    // into 3 fields. Missing and surplus fields are both rejected.
    if (fields.size() != count + 1) {
        return std::nullopt;
    }
    std::vector<float> out;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::optional<float> value = NumberText::ParseFloat(fields[i]);
        // Infinity and NaN are refused even if they parse, so neither can reach an aim point or a
        // strike.
        if (!value || !std::isfinite(*value)) {
            return std::nullopt;
        }
        out.push_back(*value);
    }
    return out;
}

}  // namespace

// Creates the generator on the first call and only reseeds it after that. The aiming and strike
// methods dereference m_RandomAI without a check, so a generator has to exist before the computer
// aims or shoots.
void GameController::SetAIRandomSeed(const RandomSimple::RandomSimpleSeed& seed) {
    if (!m_RandomAI) {
        m_RandomAI = std::make_unique<RandomSimple>();
    }
    m_RandomAI->SetSeed(seed);
}

// The two draws are separate statements so that their order is fixed. Written as call arguments
// they could be evaluated in either order, and the same seed could then give different errors. The
// difficulty argument is accepted but has no effect on the result.
Vector3 GameController::ApplyAIAimingErrorForPot(const Vector3& currentCueballPosition,
                                                 const Vector3& currentAimingPointBH, float playerAbilityFrac,
                                                 float /*shotDifficultyFrac*/) {
    const float q1 = m_RandomAI->GetNextFloat_FastRiseCurve();
    const float q2 = m_RandomAI->GetNextFloat_FastRiseCurve();
    return GameAI::CalcAimPointWithPotError(currentCueballPosition, currentAimingPointBH, playerAbilityFrac,
                                            q1, q2);
}

void GameController::ApplyStrikeNoise(const StrikeNoiseInput& in, float r1, float r2, float g, float& power,
                                      float& tipX, float& tipY) {
    StrikeNoise::Apply(in, r1, r2, g, power, tipX, tipY);
}

// Only a break is scaled: a power of 0.9 with a break strength of 0.8 becomes 0.72, while later
// shots keep their power as given.
float GameController::GetBreakStrikePowerFrac(float powerFrac, const PoolPlayer& seat) const {
    return m_BreakFlag ? powerFrac * seat.BreakStrengthFrac() : powerFrac;
}

// Runs one frame by draining the messages posted by the search and the HUD. Aims are handled
// before strikes because PlayShot takes no aim argument, so an aim and a strike posted in the same
// frame must be applied in that order. A push shot given back or a tryout strike ends the frame
// early, leaving any HUD strike unread.
void GameController::ProcessPlayer_AITryout() {
    using M = Hud::EHudMode;
    GameAI& ai = *m_GameAI;
    PoolPlayer& seat = Seat(m_PlayerIndexCurrent);

    // The frame carries on after the abort, so an aim or strike already posted is still handled
    // below.
    if (m_Hud != nullptr && m_Hud->GetCommunicationDataOneShot("ShotClockNearlyExpired")) {
        ai.ShotSelectAI_Abort();
    }

    const std::optional<std::string> push = ai.GetCommunicationDataOneShot("PushShotStatus");
    if (push && *push == "GiveItBack" && m_PushShotCanGiveItBackAvailable) {
        // Cleared before the swap so that the same push shot cannot be handed back a second time.
        m_PushShotCanGiveItBackAvailable = false;
        SwapToOtherPlayer(m_MatchInfo.GetGameType(), false);
        if (m_Hud != nullptr) {
            m_Hud->SetCPUProgressActive(false);
        }
        if (m_NetworkMatch) {
            if (NetworkBase* link = NetworkLink()) {
                link->SendToPairedPlayerWithErrorReturn({"PushOutGivenBack"});
            }
        }
        // Looks the seat up again because the local reference was bound before the swap.
        NonModalMessageBoxTrigger(
            "Shot Given Back##" + Seat(m_PlayerIndexCurrent).GetPlayerName() + " to play", "EndOfVisit");
        // Going on would aim and strike with the abilities of the seat bound before the swap.
        return;
    }

    // Without a display (a headless run) readiness is polled every frame and the chosen shot is
    // taken from the seat directly.
    bool readyToShoot = false;
    if (m_Hud == nullptr) {
        // The search must also have stopped, since a headless run has no HUD mode to hold the shot
        // back. With a HUD this flag stays false and the strike arrives as the HUD's own message.
        readyToShoot = seat.AIReadyToShoot() && !ai.ShotSelectAI_IsActive();
    } else {
        const M mode = m_Hud->GetHudMode();
        const bool preShot = mode == M::eHud_VirtualRemote_PreShot ||
                             mode == M::eHud_VirtualRemote_PreShot_PlanView ||
                             mode == M::eHud_User_AISnookerEscape_PreShot || mode == M::eHud_AI_PreShot;
        // Moving from a pre-shot mode to its matching shooting mode also stops this block from
        // running again until a pre-shot mode returns. The last branch serves both the normal and
        // the plan view.
        if (preShot && seat.AIReadyToShoot()) {
            m_Hud->SetHudMode(mode == M::eHud_User_AISnookerEscape_PreShot
                                  ? M::eHud_User_AISnookerEscape_Shooting
                              : mode == M::eHud_AI_PreShot ? M::eHud_AI_Shooting
                                                           : M::eHud_VirtualRemote_Shooting);
            if (m_CameraController != nullptr) {
                m_CameraController->SetBehindShot(m_CueBallPositionBH, m_AimingAimPointBH);
            }
            m_Hud->SetCPUProgressActive(false);
        }
    }

    // The message is fetched before the HUD is tested, so it is taken even in a headless run.
    if (const auto progress = ai.GetCommunicationDataOneShot("CPUProgressFrac");
        progress && m_Hud != nullptr) {
        if (const std::optional<float> frac = NumberText::ParseFloat(*progress)) {
            m_Hud->SetCPUProgress(*frac);
        }
    }

    if (const auto aim = ai.GetCommunicationDataOneShot("SetAimPoint")) {
        // Posted aims carry only x and z, so the height is taken from the table centre.
        const float centreY = m_Table->centrePositionInFeetBH().y;
        if (*aim == "PlayItPot") {
            // The pot's own aim: a safety search restarted after it may have aimed elsewhere.
            if (!seat.IsVirtualNetworkClient() && !seat.IsNetworkBot()) {
                // For the auto-aim type that includes an aiming error, ability is cut by a fifth
                // before the error is worked out: 0.9 is passed on as 0.72.
                const float ability =
                    seat.AbilityPottingFrac() *
                    (m_AimingAutoAimType == GameAITypes::EAutoAimTypes::eSuccessWithAimingErrorForAI ? 0.8f
                                                                                                     : 1.0f);
                SetAimPoint(ApplyAIAimingErrorForPot(m_CueBallPositionBH, m_ShotSelectPotAimPointBH, ability,
                                                     m_AimingShotDifficultyFrac));
            } else if (m_AimingAimPointBH != m_ShotSelectPotAimPointBH) {
                // Network seats get the pot aim without added error, and it is set only when the
                // current aim differs from it.
                SetAimPoint(m_ShotSelectPotAimPointBH);
            }
        } else if (const std::optional<std::vector<float>> xz = ParseNumbers(*aim, 2)) {
            const Vector3 target((*xz)[0], centreY, (*xz)[1]);
            // Tryouts are aimed exactly, otherwise the score would belong to a different shot from
            // the one the search posted. Seats that are neither CPU nor virtual network client
            // also keep the exact point.
            if (aim->rfind("TryOut:", 0) == 0 || !seat.IsCPUOrVirtualNetworkClient()) {
                SetAimPoint(target);
            } else {
                const bool escape = aim->rfind("PlayItEscapeFromSnooker:", 0) == 0;
                const float f = escape ? seat.AbilitySnookersFrac() : seat.AbilitySafetyFrac();
                const float a = escape ? 0.1f : 0.01f;
                const float b = escape ? 0.3f : 0.2f;
                // The error shrinks as ability rises. A safety at ability 0.5 has a spread of 0.01
                // + 0.5 * 0.2 = 0.11 degrees, so a draw of 0.75 turns the aim by 0.055 degrees and
                // a draw of 0.5 leaves it alone. An escape at the same ability has a spread of
                // 0.25.
                const float degrees = (a + (1.0f - f) * b) * 2.0f * (m_RandomAI->GetNextFloat() - 0.5f);
                // Turning the line about the cue ball changes its direction but keeps the distance
                // to the target.
                SetAimPoint(m_CueBallPositionBH +
                            Vector3Extensions::RotateAroundY(target - m_CueBallPositionBH,
                                                             degrees * d_DegreesToRadians));
            }
        } else {
            Log::Warning("GameController: \"SetAimPoint\" is not an aim: " + *aim);
        }
    }

    if (const auto hit = ai.GetCommunicationDataOneShot("CueBallHit")) {
        const std::optional<std::vector<float>> fields = ParseNumbers(*hit, 3);
        if (!fields) {
            Log::Warning("GameController: the search's \"CueBallHit\" is not a strike: " + *hit);
            return;
        }
        // Tryout strikes are stored as posted, without noise, and ProcessEndOfGoAITryout later
        // reads these members as the facts to score.
        m_HitCueballPowerFrac = (*fields)[0];
        m_HitCueballXFrac = (*fields)[1];
        m_HitCueballYFrac = (*fields)[2];
        PlayShot(m_HitCueballPowerFrac, m_HitCueballXFrac, m_HitCueballYFrac, true,
                 GetCueBallSpinLevelForPlayer(seat));
        SetState(EGameControllerStates::eGame_AITryout_BallsInMotion);
        return;
    }

    if (m_Hud != nullptr) {
        if (const auto hit = m_Hud->GetCommunicationDataOneShot("CueBallHit")) {
            PlayChosenAIShot(*hit);
        }
    } else if (readyToShoot) {
        float x = 0.5f;
        float y = 0.5f;
        seat.GetShotToPlayCueBallHitPos(x, y);
        // Packs the strike in the text form PlayChosenAIShot expects, so headless and HUD shots
        // share one route. "True" merely fills the key field, which ParseNumbers skips.
        PlayChosenAIShot("True:" + NumberText::FormatShortest(seat.GetShotToPlayCueBallHitPowerFrac()) + ":" +
                         NumberText::FormatShortest(x) + ":" + NumberText::FormatShortest(y));
    }
}

void GameController::PlayChosenAIShot(const std::string& hit) {
    const std::optional<std::vector<float>> fields = ParseNumbers(hit, 3);
    // A malformed strike leaves the state and the stored strike untouched, so no shot is played.
    if (!fields) {
        Log::Warning("GameController: \"CueBallHit\" is not a strike: " + hit);
        return;
    }
    const PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
    StrikeNoiseInput in;
    // Break scaling comes first, so the noise is applied to the power the seat can really deliver.
    in.m_Power = GetBreakStrikePowerFrac((*fields)[0], seat);
    in.m_TipX = (*fields)[1];
    in.m_TipY = (*fields)[2];
    in.m_PottingFrac = seat.AbilityPottingFrac();
    in.m_PositionalFrac = 1.0f - seat.AbilityPositionFracInv();
    in.m_NetworkSeat = seat.IsVirtualNetworkClient() || seat.IsNetworkBot();
    in.m_Break = m_BreakFlag;
    in.m_Lagging = m_LaggingInProgessFlag;
    // The draw order matters for repeatable runs. A break takes two numbers from the generator and
    // other shots take three, which shifts every later draw.
    const float r1 = m_RandomAI->GetNextFloat_Minus1To1();
    const float r2 = m_RandomAI->GetNextFloat_Minus1To1();
    const float g = m_BreakFlag ? 0.0f : m_RandomAI->GetNextFloat();
    // The noisy values are written straight into the members, so the sound and the shot below use
    // the same power.
    ApplyStrikeNoise(in, r1, r2, g, m_HitCueballPowerFrac, m_HitCueballXFrac, m_HitCueballYFrac);
    PlayCueHitsCueballSfx(m_HitCueballPowerFrac);
    PlayShot(m_HitCueballPowerFrac, m_HitCueballXFrac, m_HitCueballYFrac, false,
             GetCueBallSpinLevelForPlayer(seat));
    // Shots other than the two pot aim types schedule a camera change 0.2 after the current time.
    if (m_AimingAutoAimType != GameAITypes::EAutoAimTypes::eSuccess &&
        m_AimingAutoAimType != GameAITypes::EAutoAimTypes::eSuccessWithAimingErrorForAI) {
        m_ChangeCameraTime = Now() + 0.2f;
    }
    SetState(EGameControllerStates::eGamePlayerPlayingBallsInMotion);
}

// Picks the early-abort check that fits the search mode. A restarted safety shares the ordinary
// safety check, and a mode without a check is played out in full.
bool GameController::TryoutMayStopEarly() const {
    switch (m_GameAI->ShotSelectAI_GetMode()) {
        case Mode::ePotAndPosition:
        case Mode::eBattlePotToSafety:
            return CheckPotAndPositionEarlyAbort();
        case Mode::eEscapeFromSnooker:
            return CheckSnookerEarlyAbort();
        case Mode::eSafety:
        case Mode::eSafetyRestarted:
            return CheckSafetyEarlyAbort();
        default:
            return false;
    }
}

float GameController::CalcDislikeOfTheBestShotAvailable(GameAITypes::EGameTypes eGameType) const {
    // With two seats, 1 minus the current index gives the opponent: 0 becomes 1 and 1 becomes 0.
    return m_GameAI->CalcDislikeOfTheBestShotAvailable(eGameType, m_CueBallHandle,
                                                       Seat(1 - m_PlayerIndexCurrent));
}

float GameController::GetDislikeFromPocketCloseness(float closenessFrac) const {
    return GameAI::GetDislikeFromPocketCloseness(closenessFrac, Seat(m_PlayerIndexCurrent));
}

// Closes one tryout: the referee judges it, the AI scores it, and the search receives the score.
// The state then returns to playing so that the next candidate can be struck.
Referee::EJudgments GameController::ProcessEndOfGoAITryout() {
    bool cueballNeedsSpotting = false;
    bool winningBallNeedsRespotting = false;
    int consecutiveFouls = 0;
    const Referee::EJudgments judgement =
        m_Referee.GetDecision(cueballNeedsSpotting, winningBallNeedsRespotting, consecutiveFouls,
                              Referee::EDecisionTypes::eEndOfShot, m_PushShotActiveFlag);
    const PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
    GameAI::TryoutFacts facts;
    facts.m_Judgement = static_cast<std::int32_t>(judgement);
    facts.m_ConsecutiveFouls = consecutiveFouls;
    facts.m_ThreeFoulsActive = m_MatchInfo.GetThreeFoulsActive();
    facts.m_CueBallHandle = m_CueBallHandle;
    facts.m_ObjectBallHandle = m_AimingObjectBallHandle;
    facts.m_PowerFrac = m_HitCueballPowerFrac;
    facts.m_TipXFrac = m_HitCueballXFrac;
    const GameAI::TryoutScore score = m_GameAI->ScoreTryout(facts, seat, Seat(1 - m_PlayerIndexCurrent));
    if (m_TryoutListener) {
        TryoutRecord record;
        // A negative handle means there is no object ball, which is recorded as number 0 instead
        // of being looked up.
        record.m_ObjectBallNumber =
            m_AimingObjectBallHandle >= 0 ? m_BallContainer->GetBallNumAsInt(m_AimingObjectBallHandle) : 0;
        record.m_Pocket = m_AimingEPocket;
        // Read before the search is told the score, so the record holds the mode as it stood
        // before that call.
        record.m_Mode = m_GameAI->ShotSelectAI_GetMode();
        record.m_AimPoint = m_AimingAimPointBH;
        record.m_Power = m_HitCueballPowerFrac;
        record.m_TipX = m_HitCueballXFrac;
        record.m_TipY = m_HitCueballYFrac;
        record.m_Judgement = judgement;
        record.m_Score = score.m_Score;
        m_TryoutListener(record);
    }
    m_GameAI->ShotSelectAI_CandidateScored(score, m_ShotSelectBestDifficulty,
                                           m_ShotSelectFoundANonFoulShotFlag);
    const int ballOn =
        m_AimingObjectBallHandle >= 0 ? m_BallContainer->GetBallNumAsInt(m_AimingObjectBallHandle) : 0;
    // The referee is prepared before the state changes, so the setup is in place when the next
    // strike is handled.
    m_Referee.SetupNextShot(ballOn, false, seat.IsNetwork());
    SetState(EGameControllerStates::eGame_AITryout_PlayerPlaying);
    return judgement;
}

}  // namespace zp
