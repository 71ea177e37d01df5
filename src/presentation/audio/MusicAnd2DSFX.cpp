/*
 * Plays one-shot sound effects by play name, fades out those marked for it, and loads their clips
 * bit by bit. OnceOnlyIntialisation must come first: it creates the audio player and clears the
 * clip register, so clips registered earlier are lost. LoadSFXAudioClips then fills the register
 * that PlaySFXOneShot looks names up in. StopSFX only asks for a fade; Update, called regularly,
 * carries it out and also moves the loading on.
 */
#include "presentation/audio/MusicAnd2DSFX.h"

#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "platform/time/Time.h"
#include "presentation/audio/AudioPlayerPlatform.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

// A fade shorter than this ends at once.
constexpr float d_ShortestFadeInSeconds = 0.001f;

// std::clamp lets a NaN through, since its comparisons are all false, so values are cleaned here
// before they reach it.
float FiniteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

// Only the two settings are copied. The copy has no player and no registered clips, and needs its
// own OnceOnlyIntialisation before it can play.
MusicAnd2DSFX::MusicAnd2DSFX(const MusicAnd2DSFX& other)
    : CloneableComponent<MusicAnd2DSFX>(other),
      m_SFXMasterVolume(other.m_SFXMasterVolume),
      m_SFXEnabledState(other.m_SFXEnabledState) {}

MusicAnd2DSFX::~MusicAnd2DSFX() = default;

void MusicAnd2DSFX::OnceOnlyIntialisation() {
    m_AudioClipPlayNameToPlayInfos.clear();
    m_SFXNameToSFXChannelInfoLookupTable.clear();
    m_SFXFadingFlag = false;
    m_AudioPlayer = std::make_unique<AudioPlayerPlatform>(GetSceneObject(), d_NumSoundSources);
    // A negative handle means a free channel, which is what IsMusicChannelFree tests.
    m_MusicChannelToHandleConversionTable.fill(-1);
    m_ChannelInfos.fill(MusicChannelInfo{});
    m_ListenerOffset = Vector3(0.0f, 0.0f, 10.0f);
    m_UserMusicPlayingFlag = false;
    m_iNumberOfAudioFiles = 0;
    m_iNumberOfAudioFilesLoaded = 0;
    m_bFinishedLoadingAudioFiles = false;
}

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
            // Alternatives are loaded as well, because GetAudioAssetName may pick one of them at
            // any play.
            clipsToLoad.insert(clipsToLoad.end(), info.m_AlternativeClipNames.begin(),
                               info.m_AlternativeClipNames.end());
        }
        // A play name that is already registered gets the new clip and volume.
        m_AudioClipPlayNameToPlayInfos[info.m_PlayName] = std::move(playInfo);
    }
    if (m_AudioPlayer) {
        m_AudioPlayer->PrepareToLoad("mpa", clipsToLoad);
    }
}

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
    // Without alternatives or a generator the main clip is used, and no random number is drawn.
    if (!info.AssetNameAlternatives || info.AssetNameAlternatives->empty() || !Engine::ms_Random) {
        return info.AssetName;
    }
    // The main clip and each alternative have equal chances: i = n is the main clip.
    const auto count = static_cast<std::int32_t>(info.AssetNameAlternatives->size());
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
    // A negative channel means the effects' master volume. A valid one lends the volume its fade
    // is heading for, not the one it has now, and a channel past the last gives 0.
    float base = m_SFXMasterVolume;
    if (musicChannelVolumeToUse >= 0) {
        base = musicChannelVolumeToUse < d_NumMusicChannels
                   ? m_ChannelInfos[static_cast<std::size_t>(musicChannelVolumeToUse)].m_MusicFadeVolumeDest
                   : 0.0f;
    }
    // For example, a base of 0.8, a clip volume of 0.5 and a scaler of 0.5 play at 0.2.
    const float volume =
        std::clamp(FiniteOrZero(base) * FiniteOrZero(found->second.VolumeFrac) * scaler, 0.0f, 1.0f);
    const std::string asset = GetAudioAssetName(found->second);
    const int handle = m_AudioPlayer->Play(asset, volume, false, std::isfinite(pitchFrac) ? pitchFrac : 1.0f);
    // Only effects listed here can be faded by StopSFX; the others play on to their end.
    if (fadeOnStopSFX) {
        m_SFXNameToSFXChannelInfoLookupTable.push_back(SFXChannelInfo{handle, asset, volume, volume});
    }
}

void MusicAnd2DSFX::StopSFX(float fadeTimeInSeconds) {
    m_SFXFadingFlag = true;
    // The step is a share of each effect's own starting volume: a 2 s fade takes 0.5 of it per
    // second. A time that is not finite counts as 0.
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
    // Runs from the back, so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = m_SFXNameToSFXChannelInfoLookupTable.size(); i-- > 0;) {
        SFXChannelInfo& info = m_SFXNameToSFXChannelInfoLookupTable[i];
        if (!m_AudioPlayer->IsPlaying(info.AudioPlayerHandle)) {
            m_SFXNameToSFXChannelInfoLookupTable.erase(m_SFXNameToSFXChannelInfoLookupTable.begin() +
                                                       static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Scaling by the original volume brings effects listed at the start to silence together:
        // in a 2 s fade, 0.8 loses 0.4 per second and 0.4 loses 0.2.
        info.VolumeFrac -= m_SFXFadingFadeStepPerSecond * info.VolumeFracOriginal * deltaTime;
        // Copied because the erase below leaves info referring to a removed entry.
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
    // With nothing left to fade the flag is cleared, so Update stops calling this until the next
    // StopSFX.
    if (!stillFading) {
        m_SFXFadingFlag = false;
    }
}

void MusicAnd2DSFX::Update() {
    if (!m_AudioPlayer) {
        return;
    }
    if (m_SFXFadingFlag) {
        TickSFXFade(Time::GetDeltaTime());
    }
    // One LoadNextFile call per Update spreads the loading over many frames. The flag then ends
    // it, so FinishedLoading is called once per set-up.
    if (!m_bFinishedLoadingAudioFiles) {
        m_bFinishedLoadingAudioFiles = m_AudioPlayer->LoadNextFile();
        ++m_iNumberOfAudioFilesLoaded;
        if (m_bFinishedLoadingAudioFiles) {
            m_AudioPlayer->FinishedLoading();
        }
    }
}

}  // namespace zp
