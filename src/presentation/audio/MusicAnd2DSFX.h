// Music and sound effects (Engine::ms_MusicAnd2DSFX, on the engine template's object
// "MusicAnd2DSFX"): one-shot effects by play name (a main clip, alternatives picked at random, a
// volume fraction) played through the audio player's 7 sources, with the effects volume, the
// enable state and the fade of StopSFX. The engine object owns it and its sources.
#pragma once

#include "platform/audio/AudioClipInfo.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "presentation/audio/IAudioPlayer.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class MusicAnd2DSFX : public CloneableComponent<MusicAnd2DSFX> {
public:
    static constexpr int d_NumMusicChannels = 3;
    static constexpr int d_NumSoundSources = 7;

    enum class ESFXEnableStates {
        eSFXCompletelyOff = 0,
        eSFXOnUnlessUsersMusicPlaying = 1,
        eSFXAlwaysOn = 2
    };

    struct AudioClipPlayInfo {
        std::string AssetName;
        std::optional<std::vector<std::string>> AssetNameAlternatives;
        float VolumeFrac = 1.0f;
    };

    // A one-shot that takes part in the next StopSFX fade.
    struct SFXChannelInfo {
        int AudioPlayerHandle = -1;
        std::string ClipName;
        float VolumeFrac = 0.0f;
        float VolumeFracOriginal = 0.0f;
    };

    // The part of a music channel the effects read: the volume it is at or heading for.
    struct MusicChannelInfo {
        std::string m_MusicTrackCurrent;
        float m_MusicFadeVolumeDest = 0.0f;
        float m_MusicFadeVolumeCurr = 0.0f;
    };

    MusicAnd2DSFX() = default;
    MusicAnd2DSFX(const MusicAnd2DSFX& other);
    ~MusicAnd2DSFX() override;

    // Once, right after the root object finds the component: empty tables, the platform audio
    // player with its sources on this object, three free music channels, listener (0, 0, 10).
    void OnceOnlyIntialisation();
    bool IsInitialised() const { return m_AudioPlayer != nullptr; }
    bool IsMusicChannelFree(int channel) const;
    const Vector3& GetListenerOffset() const { return m_ListenerOffset; }

    // Registers each clip set entry under its play name and loads its clips.
    void LoadSFXAudioClips(const std::vector<AudioClipInfo>& audioClipInfos);
    // Releases a set: every sound stops, the clips' counts fall and the play names go.
    void Release(const std::vector<AudioClipInfo>& audioClipsToRelease);
    bool IsSFXRegistered(const std::string& playName) const;

    // Plays the named effect once: volume = base (the effects volume, or the given music
    // channel's) x the clip's fraction x volumeScalerFrac clamped to 0..1, capped at 1. Nothing
    // plays when effects are off, the name is unknown or no source is free; it never fails.
    void PlaySFXOneShot(const std::string& playName, float volumeScalerFrac = 1.0f,
                        int musicChannelVolumeToUse = -1, bool fadeOnStopSFX = false, float pitchFrac = 1.0f);
    // Fades out, over the time, every effect played with fadeOnStopSFX.
    void StopSFX(float fadeTimeInSeconds);
    bool IsSFXFading() const { return m_SFXFadingFlag; }

    void SetSFXEnabledState(ESFXEnableStates state) { m_SFXEnabledState = state; }
    ESFXEnableStates GetSFXEnabledState() const { return m_SFXEnabledState; }
    void SetSFXVolume(float volumeFrac) { m_SFXMasterVolume = volumeFrac; }
    bool IsUserMusicPlaying() const { return m_UserMusicPlayingFlag; }
    float GetFracLoadDone() const { return m_bFinishedLoadingAudioFiles ? 1.0f : 0.0f; }
    IAudioPlayer* GetAudioPlayer() const { return m_AudioPlayer.get(); }
    const std::vector<SFXChannelInfo>& GetSFXFadeList() const { return m_SFXNameToSFXChannelInfoLookupTable; }

    // The effects volume setting, 0 to 1.
    float m_SFXMasterVolume = 1.0f;

protected:
    void Update() override;

private:
    std::string GetAudioAssetName(const AudioClipPlayInfo& info) const;
    void TickSFXFade(float deltaTime);

    std::vector<SFXChannelInfo> m_SFXNameToSFXChannelInfoLookupTable;
    bool m_SFXFadingFlag = false;
    float m_SFXFadingFadeStepPerSecond = 0.0f;
    std::array<MusicChannelInfo, d_NumMusicChannels> m_ChannelInfos{};
    std::unique_ptr<IAudioPlayer> m_AudioPlayer;
    ESFXEnableStates m_SFXEnabledState = ESFXEnableStates::eSFXAlwaysOn;
    bool m_bFinishedLoadingAudioFiles = false;
    int m_iNumberOfAudioFiles = 0;
    int m_iNumberOfAudioFilesLoaded = 0;
    bool m_UserMusicPlayingFlag = false;
    std::array<int, d_NumMusicChannels> m_MusicChannelToHandleConversionTable{-1, -1, -1};
    std::map<std::string, AudioClipPlayInfo> m_AudioClipPlayNameToPlayInfos;
    Vector3 m_ListenerOffset;
};

}  // namespace zp
