/*
 * Adds a crowd to the base ambience: a loop on a second music channel whose volume follows the
 * match, with cheers and applause on top. The match hooks pick a level, the level gives a ramp of
 * one or two targets, and Tick moves the volume factor along it and writes the channel at master
 * volume x factor. A level can also wait for a delay, which Tick checks before stepping the ramp.
 * PreMatchStart starts the loop, so until then the ramp has nothing to sound.
 */
#include "presentation/audio/AmbienceController_Stadium.h"

#include "platform/time/Time.h"
#include "ui/audio/MusicAnd2DSFX.h"

#include <cmath>

namespace zp {

namespace {

using ELevel = AmbienceController_Stadium::EBetweenFramesLevels;

constexpr int d_CrowdChannel = 1;
constexpr const char* d_CrowdLoopName = "Crowd_BetweenFrames";
// The crowd's volume reaches the channel only in steps larger than this.
constexpr float d_CrowdWriteThreshold = 0.05f;
// After the match is won or lost, the crowd's level changes this much later.
constexpr float d_AfterMatchDelayInSeconds = 8.0f;

// Steps are factor per second and stay positive in this table. The sign is put on later: the first
// when the level is set, the second when the first target is reached.
struct Ramp {
    float m_Dest1;
    float m_Step1;
    float m_Dest2;  // -1: none
    float m_Step2;
};

bool RampOf(ELevel level, Ramp& ramp) {
    switch (level) {
        case ELevel::eBetweenFramesLevel_BeforeMatchStart:
            ramp = {1.0f, 0.5f, -1.0f, 0.0f};
            return true;
        case ELevel::eBetweenFramesLevel_LagStart:
            ramp = {0.15f, 0.2f, -1.0f, 0.0f};
            return true;
        case ELevel::eBetweenFramesLevel_MatchStart:
            ramp = {0.0f, 0.2f, -1.0f, 0.0f};
            return true;
        case ELevel::eBetweenFramesLevel_PlayerChange:
            ramp = {0.2f, 0.5f, 0.0f, 1.0f / 6.0f};
            return true;
        case ELevel::eBetweenFramesLevel_BetweenRacks:
            // From silence it rises to 0.6 in 0.9 s, then takes 0.6 / 0.0625 = 9.6 s to fall to 0.
            ramp = {0.6f, 2.0f / 3.0f, 0.0f, 0.0625f};
            return true;
        case ELevel::eBetweenFramesLevel_AfterMatchFinished:
            ramp = {0.8f, 2.0f / 3.0f, 0.0f, 1.0f / 30.0f};
            return true;
        case ELevel::eBetweenFramesLevel_ReturningToFrontEnd:
            ramp = {0.0f, 1.0f / 0.7f, -1.0f, 0.0f};
            return true;
        default:
            return false;
    }
}

}  // namespace

AmbienceController_Stadium::AmbienceController_Stadium()
    : AmbienceController_Base("AmbienceController_Stadium") {}

void AmbienceController_Stadium::OnceOnlyInitialisation() {
    AmbienceController_Base::OnceOnlyInitialisation();
    m_CrowdBetweenFrames_Level_Current = ELevel::eBetweenFramesLevel_None;
    m_CrowdBetweenFrames_Volume_ModifierFrac = 0.0f;
    m_CrowdBetweenFrames_Volume_ModifierFrac_WrittenValue = 0.0f;
    // -1 marks no target and no delay, because 0 is a real target: the ramp down to silence.
    m_CrowdBetweenFrames_Volume_ModifierDest1 = -1.0f;
    m_CrowdBetweenFrames_Volume_ModifierDest2 = -1.0f;
    m_CrowdBetweenFrames_Volume_Modifier_DelayTriggerTime = -1.0f;
}

// Holds one delayed level at a time: a second delayed call replaces the first. A delay of 0 still
// waits for a Tick in which the clock has passed the stored time.
void AmbienceController_Stadium::SetCrowdBetweenFramesLevel(EBetweenFramesLevels betweenFramesLevel,
                                                            float delayInSeconds) {
    if (delayInSeconds < 0.0f) {
        m_CrowdBetweenFrames_Volume_Modifier_DelayTriggerTime = -1.0f;
        SetCrowdBetweenFramesLevel_Now(betweenFramesLevel);
        return;
    }
    m_CrowdBetweenFrames_Volume_Modifier_DelayIdleLevel = betweenFramesLevel;
    m_CrowdBetweenFrames_Volume_Modifier_DelayTriggerTime = Time::GetTime() + delayInSeconds;
}

void AmbienceController_Stadium::SetCrowdBetweenFramesLevel_Now(EBetweenFramesLevels betweenFramesLevel) {
    // A target of 0 does not count as running. BetweenRacks counts while it rises to 0.6, but not
    // while it falls, when the targets are -1 and 0.
    const bool rampRunning =
        m_CrowdBetweenFrames_Volume_ModifierDest1 > 0.0f || m_CrowdBetweenFrames_Volume_ModifierDest2 > 0.0f;
    // This also protects a kept racks ramp: the level is PlayerChange by then, and a second
    // PlayerChange would otherwise replace the ramp with its own lower one.
    if (betweenFramesLevel == m_CrowdBetweenFrames_Level_Current && rampRunning) {
        return;
    }
    Ramp ramp{};
    // Without this, a turn starting right after a won rack would cut the rise to 0.6 short at 0.2.
    // Once the fall has begun, PlayerChange does take over: from 0.4 it goes to 0.2, then to 0.
    const bool keepsRacksRamp =
        betweenFramesLevel == ELevel::eBetweenFramesLevel_PlayerChange &&
        m_CrowdBetweenFrames_Level_Current == ELevel::eBetweenFramesLevel_BetweenRacks && rampRunning;
    m_CrowdBetweenFrames_Level_Current = betweenFramesLevel;
    if (keepsRacksRamp || !RampOf(betweenFramesLevel, ramp)) {
        return;  // the ramp in progress continues unchanged
    }
    m_CrowdBetweenFrames_Volume_ModifierDest1 = ramp.m_Dest1;
    m_CrowdBetweenFrames_Volume_ModifierDest1_StepPerSecond = ramp.m_Step1;
    m_CrowdBetweenFrames_Volume_ModifierDest2 = ramp.m_Dest2;
    m_CrowdBetweenFrames_Volume_ModifierDest2_StepPerSecond = ramp.m_Step2;
    // A target below the factor needs a negative step: from 1, LagStart moves at -0.2 per second
    // and reaches 0.15 after 4.25 s.
    if (ramp.m_Dest1 < m_CrowdBetweenFrames_Volume_ModifierFrac) {
        m_CrowdBetweenFrames_Volume_ModifierDest1_StepPerSecond = -ramp.m_Step1;
    }
}

bool AmbienceController_Stadium::IsCrowdBetweenFramesLevelSet(EBetweenFramesLevels betweenFramesLevel) const {
    return m_CrowdBetweenFrames_Level_Current == betweenFramesLevel &&
           (m_CrowdBetweenFrames_Volume_ModifierDest1 > 0.0f ||
            m_CrowdBetweenFrames_Volume_ModifierDest2 > 0.0f);
}

void AmbienceController_Stadium::TickCrowdRamp(float deltaTime) {
    float& factor = m_CrowdBetweenFrames_Volume_ModifierFrac;
    // One step towards a target; true once it is passed (the factor then rests on it).
    const auto stepTowards = [&factor, deltaTime](float dest, float step) {
        factor += step * deltaTime;
        // The sign of the step decides which side counts as passed. An overshoot is pulled back:
        // 0.19 + 0.5 x 0.1 = 0.24 rests on 0.2.
        if (step > 0.0f ? factor >= dest : factor <= dest) {
            factor = dest;
            return true;
        }
        return false;
    };
    bool forceWrite = false;
    if (m_CrowdBetweenFrames_Volume_ModifierDest1 >= 0.0f) {
        const float dest = m_CrowdBetweenFrames_Volume_ModifierDest1;
        if (stepTowards(dest, m_CrowdBetweenFrames_Volume_ModifierDest1_StepPerSecond)) {
            m_CrowdBetweenFrames_Volume_ModifierDest1 = -1.0f;
            forceWrite = true;
            // The second step gets its direction here, where the factor rests on the first target.
            // For PlayerChange 0 lies below 0.2, so 1/6 becomes -1/6 from the next call on.
            if (m_CrowdBetweenFrames_Volume_ModifierDest2 >= 0.0f &&
                m_CrowdBetweenFrames_Volume_ModifierDest2 < dest) {
                m_CrowdBetweenFrames_Volume_ModifierDest2_StepPerSecond =
                    -m_CrowdBetweenFrames_Volume_ModifierDest2_StepPerSecond;
            }
        }
    } else if (m_CrowdBetweenFrames_Volume_ModifierDest2 >= 0.0f) {
        if (stepTowards(m_CrowdBetweenFrames_Volume_ModifierDest2,
                        m_CrowdBetweenFrames_Volume_ModifierDest2_StepPerSecond)) {
            m_CrowdBetweenFrames_Volume_ModifierDest2 = -1.0f;
            forceWrite = true;
        }
    }
    // Reaching a target is written however small the last change was. Otherwise a fade to 0 could
    // leave the channel at up to 0.05 of the master volume.
    if (forceWrite ||
        std::fabs(factor - m_CrowdBetweenFrames_Volume_ModifierFrac_WrittenValue) > d_CrowdWriteThreshold) {
        if (MusicAnd2DSFX* sfx = Sfx()) {
            sfx->SetNewMusicVolume(m_MasterVolumeFrac * factor, d_CrowdChannel, 0.0f);
        }
        m_CrowdBetweenFrames_Volume_ModifierFrac_WrittenValue = factor;
    }
}

void AmbienceController_Stadium::Tick() {
    // The time is cleared so that the level is applied once, and this comes before the ramp step
    // so that the new ramp starts in the same frame.
    if (m_CrowdBetweenFrames_Volume_Modifier_DelayTriggerTime >= 0.0f &&
        m_CrowdBetweenFrames_Volume_Modifier_DelayTriggerTime < Time::GetTime()) {
        m_CrowdBetweenFrames_Volume_Modifier_DelayTriggerTime = -1.0f;
        SetCrowdBetweenFramesLevel_Now(m_CrowdBetweenFrames_Volume_Modifier_DelayIdleLevel);
    }
    TickCrowdRamp(Time::GetDeltaTime());
    AmbienceController_Base::Tick();
}

void AmbienceController_Stadium::SetMasterVolumeFrac(float masterVolumeFrac) {
    AmbienceController_Base::SetMasterVolumeFrac(masterVolumeFrac);
    // A ramp at rest writes nothing, so without this the crowd would keep the old master volume.
    if (MusicAnd2DSFX* sfx = Sfx()) {
        sfx->SetNewMusicVolume(m_CrowdBetweenFrames_Volume_ModifierFrac * masterVolumeFrac, d_CrowdChannel,
                               0.0f);
    }
}

// Takes the place of the base's table pick. About one draw in five gives a cough, at a volume from
// 0.5 to 0.9. Without a generator Draw() is 1, so once a level is set each pick is a cough at 0.9.
bool AmbienceController_Stadium::GetNextSpotEffect(std::string& sfxName, float& volumeFrac,
                                                   float& minDelayToAnotherOfTheseInSeconds) {
    sfxName.clear();
    volumeFrac = 0.0f;
    minDelayToAnotherOfTheseInSeconds = 1.0f;
    if (Draw() > 0.8f && m_CrowdBetweenFrames_Level_Current != ELevel::eBetweenFramesLevel_None) {
        sfxName = "Crowd_Cough";
        volumeFrac = 0.5f + Draw() * 0.4f;
        minDelayToAnotherOfTheseInSeconds = 4.0f;
        return true;
    }
    return false;
}

void AmbienceController_Stadium::PreMatchStart() {
    AmbienceController_Base::PreMatchStart();
    SetCrowdBetweenFramesLevel_Now(ELevel::eBetweenFramesLevel_BeforeMatchStart);
    MusicAnd2DSFX* sfx = Sfx();
    // The loop starts at the factor reached so far, 0 after the set-up, and the ramp set above
    // lifts it to 1 in 2 s. A crowd loop already on the channel is not restarted.
    if (sfx != nullptr && sfx->GetCurrentMusicClipName(d_CrowdChannel) != d_CrowdLoopName) {
        sfx->PlayMusic(d_CrowdLoopName, m_MasterVolumeFrac * m_CrowdBetweenFrames_Volume_ModifierFrac, 0.5f,
                       true, std::string(), d_CrowdChannel, 0.0f, 0.0f);
    }
}

void AmbienceController_Stadium::MatchStart() {
    AmbienceController_Base::MatchStart();
    SetCrowdBetweenFramesLevel_Now(ELevel::eBetweenFramesLevel_MatchStart);
    PlayOneShotSFX("Cheer_Small", 0.8f);
}

void AmbienceController_Stadium::PlayerStartTurn(float nearnessToMatchEndFrac) {
    AmbienceController_Base::PlayerStartTurn(nearnessToMatchEndFrac);
    SetCrowdBetweenFramesLevel_Now(ELevel::eBetweenFramesLevel_PlayerChange);
}

void AmbienceController_Stadium::PlayerEndTurn() {
    AmbienceController_Base::PlayerEndTurn();
}

void AmbienceController_Stadium::GameSpecificEventTrigger(const std::string& eventName,
                                                          float nearnessToMatchEndFrac,
                                                          const std::vector<std::string>& parameters) {
    AmbienceController_Base::GameSpecificEventTrigger(eventName, nearnessToMatchEndFrac, parameters);
    if (eventName == "LagStart") {
        SetCrowdBetweenFramesLevel_Now(ELevel::eBetweenFramesLevel_LagStart);
    } else if (eventName == "PlayerWonRack") {
        SetCrowdBetweenFramesLevel_Now(ELevel::eBetweenFramesLevel_BetweenRacks);
        PlayOneShotSFX("Crowd_Applause", 1.0f);
    } else if (eventName == "PlayerWonMatch") {
        // The applause sounds now, while the level waits for a Tick 8 s later; until then the
        // current ramp goes on.
        SetCrowdBetweenFramesLevel(ELevel::eBetweenFramesLevel_AfterMatchFinished,
                                   d_AfterMatchDelayInSeconds);
        PlayOneShotSFX("Crowd_Applause_Large", 1.0f);
    } else if (eventName == "ChallengeFailed") {
        SetCrowdBetweenFramesLevel(ELevel::eBetweenFramesLevel_AfterMatchFinished,
                                   d_AfterMatchDelayInSeconds);
    } else if (eventName == "CueBallPotted") {
        SetCrowdBetweenFramesLevel_Now(ELevel::eBetweenFramesLevel_PlayerChange);
        // About seven draws in ten give the small ohh. The volume is 0.3 at a nearness of 0, 0.55
        // at 0.5 and 0.8 at 1.
        PlayOneShotSFX(Draw() < 0.7f ? "Crowd_Ohh_Small" : "Cheer_MixedReaction",
                       0.3f + nearnessToMatchEndFrac * 0.5f);
    }
}

void AmbienceController_Stadium::PrepareForAmbienceStop() {
    AmbienceController_Base::PrepareForAmbienceStop();
    // Only sets the ramp: Tick must go on running for the crowd to fade out.
    SetCrowdBetweenFramesLevel_Now(ELevel::eBetweenFramesLevel_ReturningToFrontEnd);
}

void AmbienceController_Stadium::StopAmbience() {
    AmbienceController_Base::StopAmbience();
    if (MusicAnd2DSFX* sfx = Sfx()) {
        // Stops the channel alone; the level, factor and ramp keep their values.
        sfx->StopMusic(0.0f, d_CrowdChannel);
    }
}

}  // namespace zp
