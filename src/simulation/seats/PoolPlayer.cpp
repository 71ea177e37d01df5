/*
 * Runs one seat's side of a shot: it picks a search mode from the prepared aim, steps the search
 * and times the two taps of the strike. The order of calls matters: SetBallAndPocket stores the
 * balls and aim type, StartNextBall reads them to start the search, and AIReadyToShoot steps it
 * and sets the time that both computer tap checks measure from. A remote strike has its own pair
 * of times, set by NetworkReadyToShoot. Pacing compares absolute times from the frame clock, so
 * nothing here blocks or counts down. The rest builds the seat's record and moves it to and from
 * bytes.
 */
#include "simulation/seats/PoolPlayer.h"

#include "platform/codec/ByteReader.h"
#include "platform/codec/ByteWriter.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <utility>

namespace zp {

namespace {

// One formatter shared by every record. As a local static it is constructed on first use, so
// installing it does not depend on the initialisation order of globals.
PoolPlayer::PlayerInfo::NameFormatter& NameFormatterSlot() {
    static PoolPlayer::PlayerInfo::NameFormatter formatter;
    return formatter;
}

// Outside a lag or break, these results lead PlayShotAI_Initialise to a pot; a result in neither
// this group nor the snookered one becomes a safety.
bool IsSuccessAimType(GameAITypes::EAutoAimTypes type) {
    return type == GameAITypes::EAutoAimTypes::eSuccess ||
           type == GameAITypes::EAutoAimTypes::eSuccessWithAimingErrorForAI ||
           type == GameAITypes::EAutoAimTypes::eSuccessRequiresChalk;
}

bool IsSnookeredAimType(GameAITypes::EAutoAimTypes type) {
    return type == GameAITypes::EAutoAimTypes::eJawSnookeredOnObjectBall ||
           type == GameAITypes::EAutoAimTypes::eFullBallSnookerOnObjectBall;
}

}  // namespace

// --- PlayerInfo ---

void PoolPlayer::PlayerInfo::SetNameFormatter(NameFormatter formatter) {
    NameFormatterSlot() = std::move(formatter);
}

PoolPlayer::PlayerInfo::PlayerInfo(const std::string& playerName, int playerIndex, int playerRank,
                                   EPlayerTypes playerType, bool networkBot, bool allowAchievements,
                                   float breakStrengthFrac, bool breakCueAvailable,
                                   EBreakingSide eBreakingSide, const AbilityInfo& abilityInfo)
    : m_PlayerIndex(playerIndex),
      m_PlayerRank(std::clamp(playerRank, d_MinRank, d_MaxRank)),
      m_BreakStrengthFrac(breakStrengthFrac),
      m_BreakCueAvailable(breakCueAvailable),
      m_PlayerType(playerType),
      m_NetworkBot(networkBot),
      m_AchievementsAllowed(allowAchievements),
      m_BreakingSide(eBreakingSide) {
    const NameFormatter& formatter = NameFormatterSlot();
    // Only this constructor formats the name; SetPlayerName and ReadRecord store it as given.
    m_PlayerName = formatter ? formatter(playerName) : playerName;
    // The seat type alone decides this, not the network bot flag. A potting percentage of 85
    // becomes 0.85; other seats keep the field defaults of 1.
    if (playerType == EPlayerTypes::eCPU || playerType == EPlayerTypes::eVirtualNetworkClient) {
        m_PlayerAbilityPottingFrac = static_cast<float>(abilityInfo.GetPottingPercentage()) / 100.0f;
        m_PlayerAbilityPositionalFrac = static_cast<float>(abilityInfo.GetPositionPercentage()) / 100.0f;
        m_PlayerAbilitySafetyFrac = static_cast<float>(abilityInfo.GetSafetyPercentage()) / 100.0f;
        m_PlayerAbilitySnookersFrac = static_cast<float>(abilityInfo.GetSnookerPercentage()) / 100.0f;
    }
}

// ReadRecord must read the same fields with the same widths in the same order, so a change here
// needs the matching change there.
void WriteRecord(ByteWriter& writer, const PoolPlayer::PlayerInfo& info) {
    writer.WriteString(info.m_PlayerName);
    writer.WriteI32(info.m_PlayerIndex);
    writer.WriteI32(info.m_PlayerRank);
    writer.WriteF32(info.m_PlayerAbilityPottingFrac);
    writer.WriteF32(info.m_PlayerAbilityPositionalFrac);
    writer.WriteF32(info.m_PlayerAbilitySafetyFrac);
    writer.WriteF32(info.m_PlayerAbilitySnookersFrac);
    writer.WriteF32(info.m_BreakStrengthFrac);
    writer.WriteBool(info.m_BreakCueAvailable);
    writer.WriteI32(static_cast<std::int32_t>(info.m_PlayerType));
    writer.WriteBool(info.m_NetworkBot);
    writer.WriteBool(info.m_AchievementsAllowed);
    writer.WriteI32(static_cast<std::int32_t>(info.m_BreakingSide));
}

void ReadRecord(ByteReader& reader, std::uint32_t /*version*/, PoolPlayer::PlayerInfo& info) {
    using PlayerInfo = PoolPlayer::PlayerInfo;
    info.m_PlayerName = reader.ReadString();
    info.m_PlayerIndex = reader.ReadI32();
    info.m_PlayerRank = reader.ReadI32();
    info.m_PlayerAbilityPottingFrac = reader.ReadF32();
    info.m_PlayerAbilityPositionalFrac = reader.ReadF32();
    info.m_PlayerAbilitySafetyFrac = reader.ReadF32();
    info.m_PlayerAbilitySnookersFrac = reader.ReadF32();
    info.m_BreakStrengthFrac = reader.ReadF32();
    info.m_BreakCueAvailable = reader.ReadBool();
    // Both enumerations stay raw integers until they are range-checked, so an unknown value never
    // reaches the record.
    const std::int32_t playerType = reader.ReadI32();
    info.m_NetworkBot = reader.ReadBool();
    info.m_AchievementsAllowed = reader.ReadBool();
    const std::int32_t breakingSide = reader.ReadI32();
    // A seat kind or side outside the enumerations is a damaged record, not a new kind of seat.
    if (playerType < static_cast<std::int32_t>(PoolPlayer::EPlayerTypes::eHuman) ||
        playerType > static_cast<std::int32_t>(PoolPlayer::EPlayerTypes::eVirtualNetworkClient) ||
        breakingSide < static_cast<std::int32_t>(PlayerInfo::EBreakingSide::Left) ||
        breakingSide > static_cast<std::int32_t>(PlayerInfo::EBreakingSide::Right)) {
        // By now the other fields are already overwritten, while the seat type and breaking side
        // keep their old values. The caller has to look at the reader's state before using the
        // record.
        reader.Fail();
        return;
    }
    info.m_PlayerType = static_cast<PoolPlayer::EPlayerTypes>(playerType);
    info.m_BreakingSide = static_cast<PlayerInfo::EBreakingSide>(breakingSide);
}

// --- PoolPlayer ---

PoolPlayer::PoolPlayer(IShotSearch* poolAI, ChalkCommandReader readChalkCommand,
                       SharedRandomDraw sharedRandomDraw, FrameClock frameClock)
    : m_PoolAI(poolAI),
      m_ReadChalkCommand(std::move(readChalkCommand)),
      m_SharedRandomDraw(std::move(sharedRandomDraw)),
      m_FrameClock(frameClock ? std::move(frameClock) : FrameClock([] { return Time::GetTime(); })) {}

void PoolPlayer::InitOnLevelLoad(PlayerInfo& playerInfo) {
    m_PlayerInfo = &playerInfo;
}

void PoolPlayer::StartMatch(int playerIndex, GameAITypes::EGameTypes eGameType) {
    (void)playerIndex;
    m_eGameType = eGameType;
}

void PoolPlayer::PlayerToTheTable() {
    m_AIPlayerToTheTableTime = FrameTime();
    // The negative value marks the pause as not drawn. Without this reset the new visit would
    // reuse the last visit's pause.
    m_AIReadyToShootDelayInSeconds = -1.0f;
}

void PoolPlayer::SetBallAndPocket(int cueBallHandle, int objectBallHandle,
                                  GameAITypes::EPockets pocketToPotBallIn, const Vector3& aimPointBH,
                                  GameAITypes::EAutoAimTypes eAutoAimType) {
    (void)pocketToPotBallIn;
    (void)aimPointBH;
    m_AimingCueBallHandle = cueBallHandle;
    m_AimingObjectBallHandle = objectBallHandle;
    m_AimingAutoAimType = eAutoAimType;
}

void PoolPlayer::StartNextBall(bool breakShot, bool lagging, bool quickSpinFirstFlag, bool goldChalkShot,
                               bool giveItBackAvailable) {
    // The search uses the balls and aim type stored by the last SetBallAndPocket, so that call
    // must come first.
    if (IsCPUOrVirtualNetworkClient()) {
        PlayShotAI_Initialise(m_AimingCueBallHandle, breakShot, lagging, quickSpinFirstFlag, goldChalkShot,
                              giveItBackAvailable);
    }
    // An escape bought for an earlier shot ends here; otherwise a human seat would go on being
    // played by the computer.
    m_SnookerEscapeActive = false;
}

void PoolPlayer::SnookerEscapeForHumanTrigger(bool quickSpinFirstFlag) {
    PlayShotAI_Initialise(m_AimingCueBallHandle, false, false, quickSpinFirstFlag, true, false);
    // Lets a seat the computer does not play pass the checks in AIReadyToShoot and
    // AIShotStartedFirstTap until the next StartNextBall.
    m_SnookerEscapeActive = true;
}

void PoolPlayer::PlayShotAI_Initialise(int cueBallHandle, bool breakShot, bool lagging,
                                       bool quickSpinFirstFlag, bool goldChalkShot,
                                       bool giveItBackAvailable) {
    using EShotSelectAITypes = GameAITypes::EShotSelectAITypes;
    // Safety is the fallback. A lag wins over a break, and a break over the aim type, so the
    // stored aim matters only for ordinary shots.
    EShotSelectAITypes mode = EShotSelectAITypes::eSafety;
    bool goldFlag = false;
    if (lagging) {
        mode = EShotSelectAITypes::eLag;
        goldFlag = goldChalkShot;
    } else if (breakShot) {
        mode = EShotSelectAITypes::eBreak;
        goldFlag = goldChalkShot;
    } else if (IsSuccessAimType(m_AimingAutoAimType)) {
        // In this game type a successful aim selects the battle mode, which
        // GetVirtualNetworkClientMinShotTime later puts with the safeties at 6 s rather than 3 s.
        mode = m_eGameType == GameAITypes::EGameTypes::e8BallBattle ? EShotSelectAITypes::eBattlePotToSafety
                                                                    : EShotSelectAITypes::ePotAndPosition;
        goldFlag = goldChalkShot;
    } else if (IsSnookeredAimType(m_AimingAutoAimType)) {
        // Escapes and safeties run with the seat's own snooker ability, golden chalk or not.
        mode = EShotSelectAITypes::eEscapeFromSnooker;
    }
    if (m_PoolAI != nullptr) {
        m_PoolAI->ShotSelectAI_Initialise(mode, cueBallHandle, m_AimingObjectBallHandle, *m_PlayerInfo,
                                          quickSpinFirstFlag, goldFlag, giveItBackAvailable);
    }
}

std::optional<std::string> PoolPlayer::GetChalkMessage() {
    // Checked before reading because reading clears the entry: a computer seat polling first would
    // swallow the human's press.
    if (!IsHuman() || !m_ReadChalkCommand) {
        return std::nullopt;
    }
    return m_ReadChalkCommand();
}

bool PoolPlayer::AIReadyToShoot() {
    if (!IsCPUOrVirtualNetworkClient() && !m_SnookerEscapeActive) {
        return false;
    }
    // While the search runs, each call advances it one step and answers false, even on the step
    // that finishes it, so readiness comes on a later call at the earliest.
    if (m_PoolAI != nullptr && m_PoolAI->ShotSelectAI_IsActive()) {
        m_PoolAI->ShotSelectAI_Process();
        return false;
    }
    // Drawn once per visit. Drawing on each poll would keep changing the pause and use up values
    // of the shared generator.
    if (m_AIReadyToShootDelayInSeconds < 0.0f) {
        if (IsVirtualNetworkClient() || IsNetworkBot()) {
            const GameAITypes::EShotSelectAITypes lastMode = m_PoolAI != nullptr
                                                                 ? m_PoolAI->ShotSelectAI_GetMode_LastShot()
                                                                 : GameAITypes::EShotSelectAITypes::eInactive;
            m_AIReadyToShootDelayInSeconds = GetVirtualNetworkClientMinShotTime(lastMode);
        } else {
            m_AIReadyToShootDelayInSeconds = d_AIReadyToShootDelayInSeconds;
        }
    }
    const float now = FrameTime();
    // The pause counts from arrival, so search time is part of it. With arrival at 10 s and a 0.6
    // s pause, a search ending at 10.2 s still waits until past 10.6 s, while one ending at 12 s
    // waits no further.
    if (now > m_AIPlayerToTheTableTime + m_AIReadyToShootDelayInSeconds) {
        // Each true answer sets the first tap to one second from now, so polling on after
        // readiness would keep postponing it.
        m_AIReadyToShootTime = now + d_FirstTapDelayInSeconds;
        return true;
    }
    return false;
}

bool PoolPlayer::AIShotStartedFirstTap() const {
    if (!IsCPUOrVirtualNetworkClient() && !m_SnookerEscapeActive) {
        return false;
    }
    // Meaningful only once AIReadyToShoot has answered true for this shot; until then the time is
    // 0 or left from an earlier shot.
    return m_AIReadyToShootTime < FrameTime();
}

bool PoolPlayer::AIShotStartedSecondTap() const {
    if (!IsCPUOrVirtualNetworkClient()) {
        return false;
    }
    // The power fraction doubles as seconds between the taps: a best power of 0.7 puts the second
    // tap 0.7 s after the first.
    return FrameTime() > m_AIReadyToShootTime + GetShotToPlayCueBallHitPowerFrac();
}

float PoolPlayer::GetShotToPlayCueBallHitPowerFrac() const {
    return m_PoolAI != nullptr ? m_PoolAI->ShotSelectAI_GetBestPower() : 0.0f;
}

void PoolPlayer::GetShotToPlayCueBallHitPos(float& cueBallHitPosXFrac, float& cueBallHitPosYFrac) const {
    // Zeroed first so that the caller gets defined values when the seat has no search.
    cueBallHitPosXFrac = 0.0f;
    cueBallHitPosYFrac = 0.0f;
    if (m_PoolAI != nullptr) {
        m_PoolAI->ShotSelectAI_GetBestCueBallHitPos(cueBallHitPosXFrac, cueBallHitPosYFrac);
    }
}

float PoolPlayer::GetVirtualNetworkClientMinShotTime(
    GameAITypes::EShotSelectAITypes eShotSelectAIType) const {
    using EShotSelectAITypes = GameAITypes::EShotSelectAITypes;
    float baseSeconds = 3.0f;
    switch (eShotSelectAIType) {
        case EShotSelectAITypes::eBattlePotToSafety:
        case EShotSelectAITypes::eSafety:
        case EShotSelectAITypes::eSafetyRestarted:
            baseSeconds = 6.0f;
            break;
        case EShotSelectAITypes::eEscapeFromSnooker:
            baseSeconds = 10.0f;
            break;
        // Pots, breaks, lags and the inactive mode keep the 3 s base.
        default:
            break;
    }
    const float draw = m_SharedRandomDraw ? m_SharedRandomDraw() : 0.0f;
    // With draws from 0 to 1 the ranges are 3 to 7, 6 to 10 and 10 to 14 s; a safety with a draw
    // of 0.5 waits 6 + 2 = 8 s.
    return baseSeconds + 4.0f * draw;
}

void PoolPlayer::NetworkReadyToShoot(float powerBarFrac) {
    // A strike arriving at 20 s with a fraction of 0.4 has its taps at 21 s and 21.4 s. Call this
    // before polling the two checks below, since times left from an earlier strike would read as
    // taps already made.
    m_NetworkFirstTapTime = FrameTime() + d_FirstTapDelayInSeconds;
    m_NetworkSecondTapTime = m_NetworkFirstTapTime + powerBarFrac;
}

bool PoolPlayer::NetworkShotStartedFirstTap() const {
    return m_NetworkFirstTapTime < FrameTime();
}

bool PoolPlayer::NetworkShotStartedSecondTap() const {
    return m_NetworkSecondTapTime < FrameTime();
}

}  // namespace zp
