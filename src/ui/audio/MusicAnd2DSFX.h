// Music and sound effects (Engine::ms_MusicAnd2DSFX, on the engine template's object
// "MusicAnd2DSFX"): one-shot effects by play name (a main clip, alternatives picked at random, a
// volume fraction) played through the audio player's 7 sources, with the effects volume, the
// enable state and the fade of StopSFX; and three music channels (0 the ambience loop, 1 the
// stadium crowd, 2 looped HUD effects), each with a volume fade, a track queued behind a
// fade-out, a chained follow-up track and an automatic stop. The engine object owns it and its
// sources.
#pragma once

#include "platform/audio/AudioClipInfo.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "ui/audio/IAudioPlayer.h"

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

    // One music channel: its track, its fade, the track queued behind a fade-out, the chained
    // follow-up and the automatic stop. The source plays at m_MusicFadeVolumeCurr x
    // m_MusicClipVolumeFrac.
    struct MusicChannelInfo {
        std::string m_MusicTrackCurrent;
        bool m_MusicFadeFlag = false;
        float m_MusicFadeVolumeStep = 0.0f;  // per second
        float m_MusicFadeVolumeDest = 0.0f;
        float m_MusicFadeVolumeCurr = 0.0f;
        float m_MusicClipVolumeFrac = 0.0f;
        bool m_StopAtFadeEnd = false;

        bool m_MusicStartNew = false;
        std::string m_MusicStartNew_PlayName;
        AudioClipPlayInfo m_MusicStartNew_AudioClipPlayInfo;
        float m_MusicStartNew_VolumeScalerFrac = 0.0f;
        float m_MusicStartNew_FadeUpTimeInSeconds = 0.0f;
        bool m_MusicStartNew_LoopFlag = false;
        std::string m_MusicStartNew_ChainingClipName;
        float m_MusicStartNew_AutoStop_TimeFromStartInSeconds = 0.0f;
        float m_MusicStartNew_AutoStop_FadeTimeInSeconds = 0.0f;

        bool m_Chaining_Channels_PendingFlag = false;
        std::string m_Chaining_Channels_PlayName;
        AudioClipPlayInfo m_Chaining_Channels_AudioClipPlayInfo;
        bool m_Chaining_Channels_LoopFlag = false;
        float m_Chaining_Channels_StartTimeMin = 0.0f;

        float m_AutoStop_TimeToStop = -1.0f;  // seconds; -1 for none
        float m_AutoStop_FadeOutTimeInSeconds = 0.0f;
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

    // Music on a channel (0 to 2; others do nothing): the channel's track becomes playName at
    // once, also when it is not registered. A playing channel first fades out over 0.75 s and
    // then starts the new track; a chained play name starts when this track has ended (not before
    // 0.25 s), looping when bLoop asks; an automatic stop with a fade above 0.01 s fades the
    // track out that long after it started.
    void PlayMusic(const std::string& playName, float volumeScalerFrac, float fadeTimeInSeconds, bool bLoop,
                   const std::string& chainPlayName, int musicChannel,
                   float autoStop_TimeFromStartInSeconds = 0.0f, float autoStop_FadeTimeInSeconds = 0.0f);
    // As PlayMusic without a chained track, at the effects volume.
    void PlayMusicAsSFX(const std::string& playName, float volumeScalerFrac, float fadeTimeInSeconds,
                        bool bLoop, int musicChannel, float autoStop_TimeFromStartInSeconds = 0.0f,
                        float autoStop_FadeTimeInSeconds = 0.0f);
    // Fades the channel to silence and stops it; no fade stops it at its next step.
    void StopMusic(float fFadeDownTimeInSeconds, int musicChannel);
    // Fades the channel to the volume; ignored while it fades to a stop.
    void SetNewMusicVolume(float fVolumeFrac, int musicChannel, float fFadeTimeInSeconds);
    bool IsMusicPlaying(int musicChannel) const;
    bool IsMusicFading(int musicChannel) const;
    std::string GetCurrentMusicClipName(int musicChannel) const;
    const MusicChannelInfo* GetChannelInfo(int musicChannel) const;
    int GetMusicChannelHandle(int musicChannel) const;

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
    // The application quits: the audio player closes.
    void OnApplicationQuit() override;

private:
    std::string GetAudioAssetName(const AudioClipPlayInfo& info) const;
    void TickSFXFade(float deltaTime);
    void PlayTrack(const std::string& playName, float volumeScalerFrac, float fadeTimeInSeconds, bool bLoop,
                   const std::string& chainPlayName, int musicChannel, float autoStop_TimeFromStartInSeconds,
                   float autoStop_FadeTimeInSeconds);
    void TickMusicChannel(int musicChannel, float now, float deltaTime);
    void StartQueuedTrack(int musicChannel);
    static bool IsChannel(int musicChannel) { return musicChannel >= 0 && musicChannel < d_NumMusicChannels; }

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
