/*
 * Plays sound effects and several channels of music through one audio player, looking clips up by
 * play name. OnceOnlyIntialisation must run first, as it creates the player; LoadSFXAudioClips
 * then fills the play name table. Effects start at once, while music goes through a per-channel
 * record holding the fade, a queued track, a chained track and an automatic stop. The public calls
 * mostly set up that record, and Update carries it out step by step through TickMusicChannel. A
 * channel's handle is the link between its record and the sound in the player.
 */
#include "ui/audio/MusicAnd2DSFX.h"

#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "platform/time/Time.h"
#include "ui/audio/AudioPlayerPlatform.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

// A fade shorter than this ends at once.
constexpr float d_ShortestFadeInSeconds = 0.001f;
// A new track on a playing channel waits for the old one to fade out this long.
constexpr float d_QueuedTrackFadeOutInSeconds = 0.75f;
// A chained track never starts earlier than this after the one before it.
constexpr float d_ChainedTrackEarliestStartInSeconds = 0.25f;
// An automatic stop with a fade this short or shorter is not armed.
constexpr float d_ShortestAutoStopFadeInSeconds = 0.01f;
// The step of a stop without a fade: the channel is silent at its next step.
constexpr float d_InstantFadeStepPerSecond = -999.0f;

// NaN passes through std::clamp unchanged and makes comparisons false, so a fade computed with it
// would not end. Such values, and infinities, count as 0.
float FiniteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

// Takes over the two effect settings besides the base part. A copy shares neither player nor
// registered clips nor channel state; it needs its own OnceOnlyIntialisation before it can play.
MusicAnd2DSFX::MusicAnd2DSFX(const MusicAnd2DSFX& other)
    : CloneableComponent<MusicAnd2DSFX>(other),
      m_SFXMasterVolume(other.m_SFXMasterVolume),
      m_SFXEnabledState(other.m_SFXEnabledState) {}

MusicAnd2DSFX::~MusicAnd2DSFX() = default;

// Must run once per component: each call builds a new player, whose constructor adds another
// d_NumSoundSources sources to the scene object.
void MusicAnd2DSFX::OnceOnlyIntialisation() {
    m_AudioClipPlayNameToPlayInfos.clear();
    m_SFXNameToSFXChannelInfoLookupTable.clear();
    m_SFXFadingFlag = false;
    m_AudioPlayer = std::make_unique<AudioPlayerPlatform>(GetSceneObject(), d_NumSoundSources);
    m_MusicChannelToHandleConversionTable.fill(-1);
    m_ChannelInfos.fill(MusicChannelInfo{});
    m_ListenerOffset = Vector3(0.0f, 0.0f, 10.0f);
    m_UserMusicPlayingFlag = false;
    m_iNumberOfAudioFiles = 0;
    m_iNumberOfAudioFilesLoaded = 0;
    m_bFinishedLoadingAudioFiles = false;
}

// Free means that no handle is held, which is stricter than silent: a track that ran to its end
// keeps its handle until a stop or a new track replaces it. Use IsMusicPlaying to ask about sound.
bool MusicAnd2DSFX::IsMusicChannelFree(int channel) const {
    return channel >= 0 && channel < d_NumMusicChannels &&
           m_MusicChannelToHandleConversionTable[static_cast<std::size_t>(channel)] < 0;
}

void MusicAnd2DSFX::LoadSFXAudioClips(const std::vector<AudioClipInfo>& audioClipInfos) {
    std::vector<std::string> clipsToLoad;
    for (const AudioClipInfo& info : audioClipInfos) {
        clipsToLoad.push_back(info.m_ClipName);
        AudioClipPlayInfo playInfo{info.m_ClipName, std::nullopt, info.m_VolumeFrac};
        if (!info.m_AlternativeClipNames.empty()) {
            playInfo.AssetNameAlternatives = info.m_AlternativeClipNames;
            clipsToLoad.insert(clipsToLoad.end(), info.m_AlternativeClipNames.begin(),
                               info.m_AlternativeClipNames.end());
        }
        // A play name registered again takes the later entry.
        m_AudioClipPlayNameToPlayInfos[info.m_PlayName] = std::move(playInfo);
    }
    if (m_AudioPlayer) {
        m_AudioPlayer->PrepareToLoad("mpa", clipsToLoad);
    }
}

// The player works by clip name and stops every source, while the table here is cleared by play
// name. Channel records are not touched, so a channel whose music was stopped this way still holds
// its old handle.
void MusicAnd2DSFX::Release(const std::vector<AudioClipInfo>& audioClipsToRelease) {
    if (m_AudioPlayer) {
        m_AudioPlayer->Release(audioClipsToRelease);
    }
    for (const AudioClipInfo& info : audioClipsToRelease) {
        m_AudioClipPlayNameToPlayInfos.erase(info.m_PlayName);
    }
}

bool MusicAnd2DSFX::IsSFXRegistered(const std::string& playName) const {
    return m_AudioClipPlayNameToPlayInfos.find(playName) != m_AudioClipPlayNameToPlayInfos.end();
}

std::string MusicAnd2DSFX::GetAudioAssetName(const AudioClipPlayInfo& info) const {
    if (!info.AssetNameAlternatives || info.AssetNameAlternatives->empty() || !Engine::ms_Random) {
        return info.AssetName;
    }
    // The main clip and each alternative have equal chances: i = n is the main clip.
    const auto count = static_cast<std::int32_t>(info.AssetNameAlternatives->size());
    // With 3 alternatives, picks 0 to 2 index the list and 3 falls through to the main clip, so
    // each has one chance in four.
    const std::int32_t pick = Engine::ms_Random->GetNextIntInRange(0, count);
    return pick < count ? (*info.AssetNameAlternatives)[static_cast<std::size_t>(pick)] : info.AssetName;
}

void MusicAnd2DSFX::PlaySFXOneShot(const std::string& playName, float volumeScalerFrac,
                                   int musicChannelVolumeToUse, bool fadeOnStopSFX, float pitchFrac) {
    const float scaler = std::clamp(FiniteOrZero(volumeScalerFrac), 0.0f, 1.0f);
    if (m_SFXEnabledState == ESFXEnableStates::eSFXCompletelyOff ||
        (m_SFXEnabledState == ESFXEnableStates::eSFXOnUnlessUsersMusicPlaying && m_UserMusicPlayingFlag) ||
        !m_AudioPlayer) {
        return;
    }
    const auto found = m_AudioClipPlayNameToPlayInfos.find(playName);
    if (found == m_AudioClipPlayNameToPlayInfos.end()) {
        return;
    }
    // An effect can follow a music channel instead of the master volume. It takes the volume the
    // channel is fading to, not the present one, so an effect started early in a fade-in is not
    // too quiet. A channel number past the last one gives silence.
    float base = m_SFXMasterVolume;
    if (musicChannelVolumeToUse >= 0) {
        base = musicChannelVolumeToUse < d_NumMusicChannels
                   ? m_ChannelInfos[static_cast<std::size_t>(musicChannelVolumeToUse)].m_MusicFadeVolumeDest
                   : 0.0f;
    }
    // For example, master 0.8, clip 0.5 and scaler 0.5 give 0.2.
    const float volume =
        std::clamp(FiniteOrZero(base) * FiniteOrZero(found->second.VolumeFrac) * scaler, 0.0f, 1.0f);
    const std::string asset = GetAudioAssetName(found->second);
    const int handle = m_AudioPlayer->Play(asset, volume, false, std::isfinite(pitchFrac) ? pitchFrac : 1.0f);
    // Only effects recorded here can be faded by StopSFX; the others play to their end. A handle
    // of -1 does no harm in the list, since TickSFXFade drops entries that are not playing.
    if (fadeOnStopSFX) {
        m_SFXNameToSFXChannelInfoLookupTable.push_back(SFXChannelInfo{handle, asset, volume, volume});
    }
}

// Only sets the rate; Update does the fading through TickSFXFade. The rate is a share of each
// effect's original volume per second, so a fade of 0.5 seconds gives 2.
void MusicAnd2DSFX::StopSFX(float fadeTimeInSeconds) {
    m_SFXFadingFlag = true;
    const float fadeTime = FiniteOrZero(fadeTimeInSeconds);
    // A fade of no time silences them at the next step.
    m_SFXFadingFadeStepPerSecond =
        fadeTime > d_ShortestFadeInSeconds ? 1.0f / fadeTime : 1.0f / d_ShortestFadeInSeconds;
}

void MusicAnd2DSFX::TickSFXFade(float deltaTime) {
    if (m_SFXNameToSFXChannelInfoLookupTable.empty()) {
        m_SFXFadingFlag = false;
        return;
    }
    bool stillFading = false;
    // Runs from the back so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = m_SFXNameToSFXChannelInfoLookupTable.size(); i-- > 0;) {
        SFXChannelInfo& info = m_SFXNameToSFXChannelInfoLookupTable[i];
        if (!m_AudioPlayer->IsPlaying(info.AudioPlayerHandle)) {
            m_SFXNameToSFXChannelInfoLookupTable.erase(m_SFXNameToSFXChannelInfoLookupTable.begin() +
                                                       static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Scaling by the original volume lets loud and quiet effects fall silent together. With a
        // rate of 2, an effect started at 0.4 loses 0.8 per second and one at 0.1 loses 0.2, and
        // both take 0.5 seconds.
        info.VolumeFrac -= m_SFXFadingFadeStepPerSecond * info.VolumeFracOriginal * deltaTime;
        // Copied because the erase below invalidates the reference to the entry.
        const int handle = info.AudioPlayerHandle;
        if (info.VolumeFrac <= 0.0f) {
            m_SFXNameToSFXChannelInfoLookupTable.erase(m_SFXNameToSFXChannelInfoLookupTable.begin() +
                                                       static_cast<std::ptrdiff_t>(i));
            m_AudioPlayer->SetVolume(handle, 0.0f);
        } else {
            stillFading = true;
            m_AudioPlayer->SetVolume(handle, info.VolumeFrac);
        }
    }
    if (!stillFading) {
        m_SFXFadingFlag = false;
    }
}

void MusicAnd2DSFX::PlayMusic(const std::string& playName, float volumeScalerFrac, float fadeTimeInSeconds,
                              bool bLoop, const std::string& chainPlayName, int musicChannel,
                              float autoStop_TimeFromStartInSeconds, float autoStop_FadeTimeInSeconds) {
    if (!IsChannel(musicChannel)) {
        return;
    }
    // Set before the track starts, so GetCurrentMusicClipName already gives the new name while the
    // old track is still fading out.
    m_ChannelInfos[static_cast<std::size_t>(musicChannel)].m_MusicTrackCurrent = playName;
    PlayTrack(playName, volumeScalerFrac, fadeTimeInSeconds, bLoop, chainPlayName, musicChannel,
              autoStop_TimeFromStartInSeconds, autoStop_FadeTimeInSeconds);
}

void MusicAnd2DSFX::PlayMusicAsSFX(const std::string& playName, float volumeScalerFrac,
                                   float fadeTimeInSeconds, bool bLoop, int musicChannel,
                                   float autoStop_TimeFromStartInSeconds, float autoStop_FadeTimeInSeconds) {
    // The master volume is multiplied in once, at this call; changing it later does not alter a
    // track that is already playing. The empty chain name means nothing follows.
    PlayMusic(playName, FiniteOrZero(volumeScalerFrac) * FiniteOrZero(m_SFXMasterVolume), fadeTimeInSeconds,
              bLoop, std::string(), musicChannel, autoStop_TimeFromStartInSeconds,
              autoStop_FadeTimeInSeconds);
}

// Either starts the track now or, if the channel is still sounding, stores the whole request and
// fades the old track out. In the second case TickMusicChannel ends the fade and StartQueuedTrack
// comes back here with the stored values. An unregistered name returns before the channel's fade
// or queue is changed.
void MusicAnd2DSFX::PlayTrack(const std::string& playName, float volumeScalerFrac, float fadeTimeInSeconds,
                              bool bLoop, const std::string& chainPlayName, int musicChannel,
                              float autoStop_TimeFromStartInSeconds, float autoStop_FadeTimeInSeconds) {
    const auto found = m_AudioClipPlayNameToPlayInfos.find(playName);
    if (found == m_AudioClipPlayNameToPlayInfos.end() || !m_AudioPlayer || !IsChannel(musicChannel)) {
        return;
    }
    const auto index = static_cast<std::size_t>(musicChannel);
    MusicChannelInfo& channel = m_ChannelInfos[index];
    const float now = Time::GetTime();
    channel.m_MusicFadeFlag = true;
    // A stop still in progress must be cleared, or SetNewMusicVolume below would return early and
    // the new track would keep the old fade.
    channel.m_StopAtFadeEnd = false;
    channel.m_MusicStartNew = false;
    if (IsMusicPlaying(musicChannel)) {
        // The old track fades out first; this one waits in the queue (a later call replaces it).
        channel.m_AutoStop_TimeToStop = -1.0f;
        channel.m_MusicFadeVolumeDest = 0.0f;
        // The step depends on the present volume, so the fade-out takes the same time from any
        // level: from 0.6 it is -0.8 per second, over 0.75 seconds. From 0 the step is 0, and the
        // next tick ends the fade at once.
        channel.m_MusicFadeVolumeStep = -channel.m_MusicFadeVolumeCurr / d_QueuedTrackFadeOutInSeconds;
        channel.m_StopAtFadeEnd = true;
        channel.m_MusicStartNew = true;
        channel.m_MusicStartNew_PlayName = playName;
        channel.m_MusicStartNew_AudioClipPlayInfo = found->second;
        channel.m_MusicStartNew_VolumeScalerFrac = volumeScalerFrac;
        channel.m_MusicStartNew_FadeUpTimeInSeconds = fadeTimeInSeconds;
        channel.m_MusicStartNew_LoopFlag = bLoop;
        channel.m_MusicStartNew_ChainingClipName = chainPlayName;
        channel.m_MusicStartNew_AutoStop_TimeFromStartInSeconds = autoStop_TimeFromStartInSeconds;
        channel.m_MusicStartNew_AutoStop_FadeTimeInSeconds = autoStop_FadeTimeInSeconds;
        return;
    }
    // The fade time alone decides whether the stop is armed. Started at time 100 with a stop after
    // 30 seconds and a fade of 2, the track begins to fade just after 130 and is silent near 132.
    if (FiniteOrZero(autoStop_FadeTimeInSeconds) > d_ShortestAutoStopFadeInSeconds) {
        channel.m_AutoStop_TimeToStop = now + FiniteOrZero(autoStop_TimeFromStartInSeconds);
        channel.m_AutoStop_FadeOutTimeInSeconds = autoStop_FadeTimeInSeconds;
    } else {
        channel.m_AutoStop_TimeToStop = -1.0f;
    }
    // A chain name that is not registered counts as no chain, so the track keeps its loop setting.
    const auto chained = chainPlayName.empty() ? m_AudioClipPlayNameToPlayInfos.end()
                                               : m_AudioClipPlayNameToPlayInfos.find(chainPlayName);
    channel.m_Chaining_Channels_PendingFlag = chained != m_AudioClipPlayNameToPlayInfos.end();
    if (channel.m_Chaining_Channels_PendingFlag) {
        channel.m_Chaining_Channels_PlayName = chainPlayName;
        channel.m_Chaining_Channels_AudioClipPlayInfo = chained->second;
        channel.m_Chaining_Channels_LoopFlag = bLoop;
        // Before this time TickMusicChannel does not ask whether the first track has ended.
        channel.m_Chaining_Channels_StartTimeMin = now + d_ChainedTrackEarliestStartInSeconds;
    }
    channel.m_MusicClipVolumeFrac = FiniteOrZero(found->second.VolumeFrac);
    // Has to come before Play, which uses the current volume it sets. With a fade time the volume
    // climbs from where the channel stands, which is 0 after a completed stop; without one it
    // jumps to the target.
    SetNewMusicVolume(volumeScalerFrac, musicChannel, fadeTimeInSeconds);
    // Music takes no alternatives; a chained track means this one plays once.
    m_MusicChannelToHandleConversionTable[index] = m_AudioPlayer->Play(
        found->second.AssetName, channel.m_MusicFadeVolumeCurr * channel.m_MusicClipVolumeFrac,
        bLoop && !channel.m_Chaining_Channels_PendingFlag, 1.0f);
}

void MusicAnd2DSFX::StopMusic(float fFadeDownTimeInSeconds, int musicChannel) {
    if (!IsChannel(musicChannel)) {
        return;
    }
    MusicChannelInfo& channel = m_ChannelInfos[static_cast<std::size_t>(musicChannel)];
    const float fadeTime = FiniteOrZero(fFadeDownTimeInSeconds);
    channel.m_MusicFadeFlag = true;
    channel.m_MusicFadeVolumeDest = 0.0f;
    channel.m_MusicFadeVolumeStep = fadeTime > d_ShortestFadeInSeconds
                                        ? -channel.m_MusicFadeVolumeCurr / fadeTime
                                        : d_InstantFadeStepPerSecond;
    channel.m_StopAtFadeEnd = true;
    // Queued and chained tracks are cancelled too; otherwise the end of this fade would start the
    // next one.
    channel.m_MusicStartNew = false;
    channel.m_Chaining_Channels_PendingFlag = false;
    channel.m_MusicTrackCurrent.clear();
}

// Sets the channel volume, at once or as a linear fade that TickMusicChannel carries on. The
// clip's own volume is kept apart and multiplied in only when the player is told, so fades work on
// the channel volume alone.
void MusicAnd2DSFX::SetNewMusicVolume(float fVolumeFrac, int musicChannel, float fFadeTimeInSeconds) {
    if (!IsChannel(musicChannel)) {
        return;
    }
    const auto index = static_cast<std::size_t>(musicChannel);
    MusicChannelInfo& channel = m_ChannelInfos[index];
    if (channel.m_MusicFadeFlag && channel.m_StopAtFadeEnd) {
        return;  // a stop, or the fade-out before a queued track, keeps its course
    }
    const float volume = FiniteOrZero(fVolumeFrac);
    const float fadeTime = FiniteOrZero(fFadeTimeInSeconds);
    if (fadeTime < d_ShortestFadeInSeconds) {
        channel.m_MusicFadeVolumeCurr = volume;
        channel.m_MusicFadeFlag = false;
    } else {
        channel.m_MusicFadeFlag = true;
        // The step carries the direction in its sign: from 0.2 to 0.8 in 3 seconds it is 0.2 per
        // second, and back again it is -0.2.
        channel.m_MusicFadeVolumeStep = (volume - channel.m_MusicFadeVolumeCurr) / fadeTime;
    }
    channel.m_MusicFadeVolumeDest = volume;
    const int handle = m_MusicChannelToHandleConversionTable[index];
    if (handle >= 0 && m_AudioPlayer) {
        m_AudioPlayer->SetVolume(handle, channel.m_MusicFadeVolumeCurr * channel.m_MusicClipVolumeFrac);
    }
}

bool MusicAnd2DSFX::IsMusicPlaying(int musicChannel) const {
    if (!IsChannel(musicChannel) || !m_AudioPlayer) {
        return false;
    }
    const int handle = m_MusicChannelToHandleConversionTable[static_cast<std::size_t>(musicChannel)];
    // The handle alone is not enough, because it stays set after a track has run out.
    return handle >= 0 && m_AudioPlayer->IsPlaying(handle);
}

bool MusicAnd2DSFX::IsMusicFading(int musicChannel) const {
    return IsChannel(musicChannel) && m_ChannelInfos[static_cast<std::size_t>(musicChannel)].m_MusicFadeFlag;
}

std::string MusicAnd2DSFX::GetCurrentMusicClipName(int musicChannel) const {
    return IsChannel(musicChannel)
               ? m_ChannelInfos[static_cast<std::size_t>(musicChannel)].m_MusicTrackCurrent
               : std::string();
}

// Points at the live record, so the values seen through it change as the channel is played and
// ticked; nullptr for a channel number out of range.
const MusicAnd2DSFX::MusicChannelInfo* MusicAnd2DSFX::GetChannelInfo(int musicChannel) const {
    return IsChannel(musicChannel) ? &m_ChannelInfos[static_cast<std::size_t>(musicChannel)] : nullptr;
}

int MusicAnd2DSFX::GetMusicChannelHandle(int musicChannel) const {
    return IsChannel(musicChannel)
               ? m_MusicChannelToHandleConversionTable[static_cast<std::size_t>(musicChannel)]
               : -1;
}

void MusicAnd2DSFX::StartQueuedTrack(int musicChannel) {
    MusicChannelInfo& channel = m_ChannelInfos[static_cast<std::size_t>(musicChannel)];
    if (!channel.m_MusicStartNew) {
        return;
    }
    // Cleared before the call because PlayTrack returns early if the name was released while it
    // waited, and the request would then stay set.
    channel.m_MusicStartNew = false;
    // Goes through PlayMusic with the name alone, so the clip is looked up afresh. The channel's
    // handle must already be -1 or silent here, or the track would be queued again.
    PlayMusic(channel.m_MusicStartNew_PlayName, channel.m_MusicStartNew_VolumeScalerFrac,
              channel.m_MusicStartNew_FadeUpTimeInSeconds, channel.m_MusicStartNew_LoopFlag,
              channel.m_MusicStartNew_ChainingClipName, musicChannel,
              channel.m_MusicStartNew_AutoStop_TimeFromStartInSeconds,
              channel.m_MusicStartNew_AutoStop_FadeTimeInSeconds);
}

// One step of a channel: first the automatic stop, then the fade, then the chained track. Update
// calls it with a valid channel number and only when there is a player, so neither is checked
// here.
void MusicAnd2DSFX::TickMusicChannel(int musicChannel, float now, float deltaTime) {
    const auto index = static_cast<std::size_t>(musicChannel);
    MusicChannelInfo& channel = m_ChannelInfos[index];
    const int handle = m_MusicChannelToHandleConversionTable[index];
    if (handle >= 0) {
        if (channel.m_AutoStop_TimeToStop > 0.0f && channel.m_AutoStop_TimeToStop < now) {
            channel.m_AutoStop_TimeToStop = -1.0f;
            // StopMusic sets the fade flag, so the first step of the fade-out is taken below in
            // this same tick. It also drops a pending chained track.
            StopMusic(channel.m_AutoStop_FadeOutTimeInSeconds, musicChannel);
        }
        if (channel.m_MusicFadeFlag) {
            channel.m_MusicFadeVolumeCurr += channel.m_MusicFadeVolumeStep * deltaTime;
            // The sign of the step tells which side the target is reached from. A step of 0 goes
            // to the other branch, which ends the fade when the volume is already at its target.
            if (channel.m_MusicFadeVolumeStep > 0.0f) {
                if (channel.m_MusicFadeVolumeCurr >= channel.m_MusicFadeVolumeDest) {
                    channel.m_MusicFadeVolumeCurr = channel.m_MusicFadeVolumeDest;
                    channel.m_MusicFadeFlag = false;
                }
            } else if (channel.m_MusicFadeVolumeCurr <= channel.m_MusicFadeVolumeDest) {
                // Takes back any overshoot of a long frame, so the volume does not go below its
                // target.
                channel.m_MusicFadeVolumeCurr = channel.m_MusicFadeVolumeDest;
                channel.m_MusicFadeFlag = false;
                if (channel.m_StopAtFadeEnd) {
                    m_AudioPlayer->Stop(handle);
                    channel.m_StopAtFadeEnd = false;
                    // Must happen before StartQueuedTrack: with the old handle gone the channel
                    // counts as not playing, and the waiting track starts instead of being queued
                    // once more.
                    m_MusicChannelToHandleConversionTable[index] = -1;
                }
                StartQueuedTrack(musicChannel);
            }
            // This is the handle read at the start of the tick. If a queued track has just started
            // it belongs to the stopped sound, and the new track has already had its volume from
            // Play.
            m_AudioPlayer->SetVolume(handle, channel.m_MusicFadeVolumeCurr * channel.m_MusicClipVolumeFrac);
        }
    } else if (channel.m_MusicFadeFlag) {
        // Nothing plays on the channel (no source was free, or it was stopped): the fade has
        // nothing to move, so it ends where it was heading instead of staying set until the next
        // play, which kept IsMusicFading true and SetNewMusicVolume ignored.
        channel.m_MusicFadeVolumeCurr = channel.m_MusicFadeVolumeDest;
        channel.m_MusicFadeFlag = false;
        channel.m_StopAtFadeEnd = false;
        // A track queued behind the sound that is gone still gets its turn.
        StartQueuedTrack(musicChannel);
    }
    if (channel.m_Chaining_Channels_PendingFlag && channel.m_Chaining_Channels_StartTimeMin < now) {
        // Read again, since the fade above may have freed the channel or put a new track on it.
        const int current = m_MusicChannelToHandleConversionTable[index];
        if (current < 0 || !m_AudioPlayer->IsPlaying(current)) {
            channel.m_Chaining_Channels_PendingFlag = false;
            // Starts at the channel's present volume without a new fade. Unlike a track started by
            // PlayTrack, a chained one may pick one of its alternatives.
            m_MusicChannelToHandleConversionTable[index] = m_AudioPlayer->Play(
                GetAudioAssetName(channel.m_Chaining_Channels_AudioClipPlayInfo),
                channel.m_MusicFadeVolumeCurr, channel.m_Chaining_Channels_LoopFlag, 1.0f);
        }
    }
}

void MusicAnd2DSFX::Update() {
    if (!m_AudioPlayer) {
        return;
    }
    if (m_SFXFadingFlag) {
        TickSFXFade(Time::GetDeltaTime());
    }
    if (!m_bFinishedLoadingAudioFiles) {
        // One load step per update until the player reports the end, after which FinishedLoading
        // is called once. AudioPlayerPlatform reports it on the first call.
        m_bFinishedLoadingAudioFiles = m_AudioPlayer->LoadNextFile();
        ++m_iNumberOfAudioFilesLoaded;
        if (m_bFinishedLoadingAudioFiles) {
            m_AudioPlayer->FinishedLoading();
        }
    }
    const float now = Time::GetTime();
    const float deltaTime = Time::GetDeltaTime();
    for (int channel = 0; channel < d_NumMusicChannels; ++channel) {
        TickMusicChannel(channel, now, deltaTime);
    }
}

// The player object stays after Close, but its clip table is empty, so a later Play finds no clip
// and returns -1.
void MusicAnd2DSFX::OnApplicationQuit() {
    if (m_AudioPlayer) {
        m_AudioPlayer->Close();
    }
}

}  // namespace zp
