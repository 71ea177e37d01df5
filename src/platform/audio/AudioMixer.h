// Our own small mixer: a table of voices, each a mono clip of float samples playing at a volume
// and a pitch (the rate it steps through the clip, read with linear interpolation), optionally
// looping, with linear volume fades; Mix adds every voice into an interleaved output buffer with
// the same signal on each channel and drops the voices that have ended. The audio device's thread
// calls Mix while the main thread starts and changes voices, so every call takes the mixer's lock.
// Owned by the audio backend (or a test).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zp {

class AudioMixer {
public:
    struct Samples {
        int m_SampleRate = 44100;
        std::vector<float> m_Data;
    };
    using VoiceId = std::uint64_t;

    explicit AudioMixer(int outputSampleRate);

    // A voice from the clip's start; 0 (nothing plays) for an empty clip.
    VoiceId Play(std::shared_ptr<const Samples> samples, float volume, float pitch, bool loop);
    void Stop(VoiceId voice);
    void StopAll();
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    // Moves the volume linearly to target over the seconds; a fade to 0 can end the voice.
    void FadeTo(VoiceId voice, float targetVolume, float seconds, bool stopAtEnd);
    bool IsPlaying(VoiceId voice) const;
    std::size_t GetVoiceCount() const;

    // Scales every voice's output.
    void SetMasterVolume(float volume);
    // Adds the voices into frames × channels samples (which it clears first), each sample clamped
    // to [-1, 1].
    void Mix(float* output, std::size_t frames, int channels);
    int GetOutputSampleRate() const { return m_OutputSampleRate; }

private:
    struct Voice {
        VoiceId m_Id = 0;
        std::shared_ptr<const Samples> m_Samples;
        double m_Position = 0.0;  // in clip samples
        float m_Volume = 1.0f;
        float m_Pitch = 1.0f;
        bool m_Loop = false;
        float m_FadeStep = 0.0f;  // volume change per output frame
        std::int64_t m_FadeFramesLeft = 0;
        bool m_StopAtFadeEnd = false;
        bool m_Ended = false;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    mutable std::mutex m_Mutex;
    int m_OutputSampleRate = 44100;
    float m_MasterVolume = 1.0f;
    std::vector<Voice> m_Voices;
    VoiceId m_NextId = 1;
};

}  // namespace zp
