/*
 * Keeps a venue's ambience going from Tick: a loop on music channel 0 with randomly drawn one-shot
 * effects over it. Starting and stopping turn on one flag, which Tick compares with what the
 * channel is doing before it starts or fades the loop. An effect is drawn from the class's table,
 * held back by a time limit of its own, and sounds only if the ambience is on and the user's own
 * music is not playing. OnceOnlyInitialisation clears those limits and sets the time of the first
 * try.
 */
#include "presentation/audio/AmbienceController_Base.h"

#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "platform/time/Time.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "profile/store/PersistentDataContainer.h"

#include <utility>

namespace zp {

namespace {

constexpr int d_AmbienceChannel = 0;
constexpr float d_LoopFadeUpInSeconds = 2.0f;
constexpr float d_LoopFadeOutInSeconds = 1.0f;

// "Engine"/"SFXOnMediaOff": 0 the loop always plays, 1 not while the user's music plays, 2 never.
int ReadSFXOnMediaOff() {
    // Without a store or a saved value the answer is 0, so the loop plays.
    int32_t value = 0;
    if (const PersistentDataContainer* store = Engine::ms_PersistentDataContainer.get()) {
        if (!store->TryGetInt("Engine", "SFXOnMediaOff", -1, value)) {
            value = 0;
        }
    }
    return value;
}

}  // namespace

// The table is looked up by the member, as the parameter has been moved from by then;
// m_AmbienceClassName must therefore stay declared before m_SpotEffects.
AmbienceController_Base::AmbienceController_Base(std::string ambienceClassName)
    : m_AmbienceClassName(std::move(ambienceClassName)),
      m_SpotEffects(AmbienceSpotEffectTable::ForClass(m_AmbienceClassName)) {}

MusicAnd2DSFX* AmbienceController_Base::Sfx() {
    return Engine::ms_MusicAnd2DSFX;
}

bool AmbienceController_Base::IsUserMusicPlaying() {
    return Sfx() != nullptr && Sfx()->IsUserMusicPlaying();
}

// Without a generator each draw is 1, so the first row with a threshold below 1 is picked, at the
// top of its volume and gap ranges.
float AmbienceController_Base::Draw() {
    return Engine::ms_Random ? Engine::ms_Random->GetNextFloat() : 1.0f;
}

void AmbienceController_Base::OnceOnlyInitialisation() {
    Record("OnceOnlyInitialisation");
    m_SFXNextAllowableTriggerTimes.clear();
    m_CrowdSpotEffect_NextTryTime = Time::GetTime() + d_FirstSpotEffectDelayInSeconds;
}

void AmbienceController_Base::SetBGAmbience(const std::string& ambienceName, float masterVolumeFrac) {
    m_Ambience_Name = ambienceName;
    m_MasterVolumeFrac = masterVolumeFrac;
    // Any modifier set earlier is lost, so one that should last must be set after this call.
    m_VolumeModifierFrac = 1.0f;
}

void AmbienceController_Base::SetMasterVolumeFrac(float masterVolumeFrac) {
    m_MasterVolumeFrac = masterVolumeFrac;
    // Applied to the channel without a fade: modifier 0.5 and master 0.8 give 0.4.
    if (MusicAnd2DSFX* sfx = Sfx()) {
        sfx->SetNewMusicVolume(m_VolumeModifierFrac * masterVolumeFrac, d_AmbienceChannel, 0.0f);
    }
}

void AmbienceController_Base::StartAmbience() {
    // Only the flag changes here; the loop itself starts from a Tick that finds channel 0 silent.
    m_AmbienceShouldBePlaying = true;
    Record("StartAmbience");
}

void AmbienceController_Base::PrepareForAmbienceStop() {
    // With the flag down, Tick does not bring the loop back once the fade has ended.
    m_AmbienceShouldBePlaying = false;
    StopAmbienceHW(d_LoopFadeOutInSeconds);
    Record("PrepareForAmbienceStop");
}

void AmbienceController_Base::StopAmbience() {
    StopAmbienceHW(0.0f);
    m_AmbienceShouldBePlaying = false;
    Record("StopAmbience");
}

bool AmbienceController_Base::GetNextSpotEffect(std::string& sfxName, float& volumeFrac,
                                                float& minDelayToAnotherOfTheseInSeconds) {
    sfxName.clear();
    volumeFrac = 0.0f;
    minDelayToAnotherOfTheseInSeconds = 1.0f;
    if (m_SpotEffects.empty()) {
        return false;
    }
    const float p = Draw();
    // The first row whose threshold lies below the draw wins, so rows need to run from the highest
    // threshold to the lowest. With thresholds 0.9 and 0.6, a draw of 0.95 takes the first, 0.7
    // the second, and 0.5 neither, which returns false with an empty name.
    for (const AmbienceSpotEffectTable::Row& row : m_SpotEffects) {
        if (p > row.m_DrawAbove) {
            sfxName = row.m_PlayName;
            // Rows without a range draw no number, so the generator's sequence stays as the table says.
            volumeFrac = row.m_VolumeBase + (row.m_VolumeRange > 0.0f ? Draw() * row.m_VolumeRange : 0.0f);
            // Drawn after the volume; swapping the two would change which random number each gets.
            // Base 10, range 5 and a draw of 0.4 give a gap of 12 seconds.
            minDelayToAnotherOfTheseInSeconds =
                row.m_GapBase + (row.m_GapRange > 0.0f ? Draw() * row.m_GapRange : 0.0f);
            return true;
        }
    }
    return false;
}

// The match notices from here to GameSpecificEventTrigger are only recorded; they change neither
// loop nor effects.
void AmbienceController_Base::PreMatchStart() {
    Record("PreMatchStart");
}
void AmbienceController_Base::MatchStart() {
    Record("MatchStart");
}
void AmbienceController_Base::PlayerStartTurn(float nearnessToMatchEndFrac) {
    (void)nearnessToMatchEndFrac;
    Record("PlayerStartTurn");
}
void AmbienceController_Base::PlayerEndTurn() {
    Record("PlayerEndTurn");
}
void AmbienceController_Base::GameSpecificEventTrigger(const std::string& eventName,
                                                       float nearnessToMatchEndFrac,
                                                       const std::vector<std::string>& parameters) {
    (void)nearnessToMatchEndFrac;
    (void)parameters;
    Record("GameSpecificEventTrigger:" + eventName);
}

void AmbienceController_Base::ProcessSpotEffects() {
    const float now = Time::GetTime();
    if (m_CrowdSpotEffect_NextTryTime >= now) {
        return;
    }
    // Set before the draw, so a try that picks nothing also waits its turn. A draw of 0.5 puts the
    // next try 1.5 seconds away.
    m_CrowdSpotEffect_NextTryTime = now + 1.0f + Draw();
    std::string name;
    float volume = 0.0f;
    float gap = 1.0f;
    if (GetNextSpotEffect(name, volume, gap) && !name.empty()) {
        TriggerSfx(name, volume, gap);
    }
}

void AmbienceController_Base::TriggerSfx(const std::string& sfxName, float volumeFrac,
                                         float minDelayInSeconds) {
    const float now = Time::GetTime();
    const auto found = m_SFXNextAllowableTriggerTimes.find(sfxName);
    if (found == m_SFXNextAllowableTriggerTimes.end()) {
        // The first pick of an effect only sets when it may first sound, so a venue starts quietly.
        m_SFXNextAllowableTriggerTimes[sfxName] = now + (0.5f + Draw() * 0.25f) * minDelayInSeconds;
        return;
    }
    if (found->second >= now) {
        return;  // too soon: dropped
    }
    // The gap starts even if PlayOneShotSFX then keeps silent, so effects muted by the user's
    // music do not pile up for later.
    found->second = now + minDelayInSeconds;
    PlayOneShotSFX(sfxName, volumeFrac);
}

void AmbienceController_Base::PlayOneShotSFX(const std::string& sfxName, float volumeFrac) {
    if (m_AmbienceShouldBePlaying && !IsUserMusicPlaying()) {
        if (MusicAnd2DSFX* sfx = Sfx()) {
            sfx->PlaySFXOneShot(sfxName, volumeFrac, d_AmbienceChannel, true, 1.0f);
        }
    }
}

void AmbienceController_Base::StartAmbienceHW() {
    MusicAnd2DSFX* sfx = Sfx();
    const int mediaOff = ReadSFXOnMediaOff();
    if (sfx == nullptr || mediaOff == 2 || (mediaOff == 1 && IsUserMusicPlaying())) {
        return;
    }
    // A silent channel still named after the loop (its sources were stopped by a clip-set
    // release) starts it again too: the loop must come back whenever channel 0 is silent.
    if (sfx->GetCurrentMusicClipName(d_AmbienceChannel) != m_Ambience_Name ||
        !sfx->IsMusicPlaying(d_AmbienceChannel)) {
        // Uses the same product as SetMasterVolumeFrac, so both paths agree on the loop's level.
        sfx->PlayMusic(m_Ambience_Name, m_MasterVolumeFrac * m_VolumeModifierFrac, d_LoopFadeUpInSeconds,
                       true, std::string(), d_AmbienceChannel, 0.0f, 0.0f);
    }
}

void AmbienceController_Base::StopAmbienceHW(float fadeTimeInSeconds) {
    if (MusicAnd2DSFX* sfx = Sfx()) {
        sfx->StopMusic(fadeTimeInSeconds, d_AmbienceChannel);
    }
}

void AmbienceController_Base::Tick() {
    // Runs ahead of the flag check, so tries and their draws go on while the ambience is off;
    // PlayOneShotSFX keeps those silent.
    ProcessSpotEffects();
    if (!m_AmbienceShouldBePlaying || Sfx() == nullptr) {
        return;
    }
    const bool playing = Sfx()->IsMusicPlaying(d_AmbienceChannel);
    // The loop gives way to the user's music and returns once that stops; in the other two cases
    // the channel is already as it should be.
    if (playing && IsUserMusicPlaying()) {
        StopAmbienceHW(d_LoopFadeOutInSeconds);
    } else if (!playing && !IsUserMusicPlaying()) {
        StartAmbienceHW();
    }
}

}  // namespace zp
