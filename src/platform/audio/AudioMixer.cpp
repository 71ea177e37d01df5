/*
 * Keeps a table of voices that control calls edit and Mix consumes, with m_Mutex guarding both
 * sides. Play appends a voice and returns its id; the other controls look that id up again on
 * every call, so an id whose voice has gone simply finds nothing. Mix advances each voice's
 * position and fade, flags those that finish and erases them once all voices have been summed. A
 * voice can therefore be ended yet still in the table until the next Mix.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace zp {

AudioMixer::AudioMixer(int outputSampleRate) : m_OutputSampleRate(std::max(outputSampleRate, 1)) {}

// The caller must already hold m_Mutex, and may use the pointer only while holding it: adding or
// erasing a voice moves the vector's elements.
AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
    auto found =
        std::find_if(m_Voices.begin(), m_Voices.end(), [voice](const Voice& v) { return v.m_Id == voice; });
    return found == m_Voices.end() ? nullptr : &*found;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
    auto found =
        std::find_if(m_Voices.begin(), m_Voices.end(), [voice](const Voice& v) { return v.m_Id == voice; });
    return found == m_Voices.end() ? nullptr : &*found;
}

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const Samples> samples, float volume, float pitch,
                                     bool loop) {
    // Mix relies on these checks: it dereferences the samples, reads data[0] and takes a remainder
    // by the clip's length, which must not be zero.
    if (!samples || samples->m_Data.empty() || samples->m_SampleRate <= 0) {
        return 0;
    }
    std::lock_guard lock(m_Mutex);
    Voice voice;
    // Ids count up from 1 and are not handed out again, which leaves 0 free to mean that nothing
    // plays.
    voice.m_Id = m_NextId++;
    voice.m_Samples = std::move(samples);
    voice.m_Volume = std::clamp(volume, 0.0f, 1.0f);
    // A pitch of at least 0 keeps the position from running backwards below index 0. At exactly 0
    // the voice holds one sample and does not reach its end.
    voice.m_Pitch = std::max(pitch, 0.0f);
    voice.m_Loop = loop;
    m_Voices.push_back(std::move(voice));
    return m_Voices.back().m_Id;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(m_Mutex);
    std::erase_if(m_Voices, [voice](const Voice& v) { return v.m_Id == voice; });
}

void AudioMixer::StopAll() {
    std::lock_guard lock(m_Mutex);
    m_Voices.clear();
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(voice)) {
        v->m_Volume = std::clamp(volume, 0.0f, 1.0f);
        // Setting the volume directly cancels a running fade, and with it the stop at its end,
        // since Mix looks at that flag only while fade frames remain.
        v->m_FadeFramesLeft = 0;
    }
}

void AudioMixer::SetPitch(VoiceId voice, float pitch) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = Find(voice)) {
        v->m_Pitch = std::max(pitch, 0.0f);
    }
}

void AudioMixer::FadeTo(VoiceId voice, float targetVolume, float seconds, bool stopAtEnd) {
    std::lock_guard lock(m_Mutex);
    Voice* v = Find(voice);
    if (v == nullptr) {
        return;
    }
    targetVolume = std::clamp(targetVolume, 0.0f, 1.0f);
    const auto frames = static_cast<std::int64_t>(
        std::llround(std::max(seconds, 0.0f) * static_cast<float>(m_OutputSampleRate)));
    // A fade that rounds to no frames would divide by zero below, so it takes effect at once. The
    // voice is only flagged here; the next Mix skips and erases it.
    if (frames == 0) {
        v->m_Volume = targetVolume;
        v->m_FadeFramesLeft = 0;
        v->m_Ended = stopAtEnd;
        return;
    }
    // The step starts from the current volume, so a fade replacing another continues without a
    // jump. From 1 to 0 over 0.5 s at 44100 Hz is 22050 frames of -1/22050 each.
    v->m_FadeStep = (targetVolume - v->m_Volume) / static_cast<float>(frames);
    v->m_FadeFramesLeft = frames;
    v->m_StopAtFadeEnd = stopAtEnd;
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(m_Mutex);
    const Voice* v = Find(voice);
    return v != nullptr && !v->m_Ended;
}

std::size_t AudioMixer::GetVoiceCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Voices.size();
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(m_Mutex);
    m_MasterVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::Mix(float* output, std::size_t frames, int channels) {
    const auto channelCount = static_cast<std::size_t>(std::max(channels, 1));
    std::fill(output, output + frames * channelCount, 0.0f);
    std::lock_guard lock(m_Mutex);
    for (Voice& voice : m_Voices) {
        const std::vector<float>& data = voice.m_Samples->m_Data;
        const double length = static_cast<double>(data.size());
        // Clip samples to advance per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz
        // output steps 0.5, so each clip sample spans two frames.
        const double step =
            static_cast<double>(voice.m_Pitch) * voice.m_Samples->m_SampleRate / m_OutputSampleRate;
        for (std::size_t frame = 0; frame < frames && !voice.m_Ended; ++frame) {
            if (voice.m_Position >= length) {
                if (!voice.m_Loop) {
                    voice.m_Ended = true;
                    break;
                }
                // The remainder keeps the fractional position, so the loop stays in time, and
                // copes with a step longer than the clip: 250.5 in a clip of 100 becomes 50.5.
                voice.m_Position = std::fmod(voice.m_Position, length);
            }
            const auto index = static_cast<std::size_t>(voice.m_Position);
            const float fraction = static_cast<float>(voice.m_Position - static_cast<double>(index));
            // The sample after the last is the first again when looping, else silence.
            const float next = index + 1 < data.size() ? data[index + 1] : voice.m_Loop ? data[0] : 0.0f;
            // At position 3.25 this gives three quarters of sample 3 and one quarter of sample 4.
            const float sample = data[index] + (next - data[index]) * fraction;
            const float value = sample * voice.m_Volume * m_MasterVolume;
            for (std::size_t channel = 0; channel < channelCount; ++channel) {
                output[frame * channelCount + channel] += value;
            }
            voice.m_Position += step;
            if (voice.m_FadeFramesLeft > 0) {
                voice.m_Volume = std::clamp(voice.m_Volume + voice.m_FadeStep, 0.0f, 1.0f);
                if (--voice.m_FadeFramesLeft == 0 && voice.m_StopAtFadeEnd) {
                    voice.m_Ended = true;
                }
            }
        }
    }
    // Erasing waits until here because the loop above holds references into the vector.
    std::erase_if(m_Voices, [](const Voice& v) { return v.m_Ended; });
    // Clamping comes after the sum, so voices that cancel out are not clipped: 0.8 + 0.8 - 0.7
    // stays 0.9, while 0.8 + 0.8 becomes 1.
    for (std::size_t i = 0; i < frames * channelCount; ++i) {
        output[i] = std::clamp(output[i], -1.0f, 1.0f);
    }
}

}  // namespace zp
