#include "platform/audio/MixerAudioSink.h"

namespace zp {

MixerAudioSink::MixerAudioSink(AudioMixer& mixer) : m_Mixer(mixer), m_Previous(AudioOutput::GetSink()) {
    AudioOutput::SetSink(this);
}

MixerAudioSink::~MixerAudioSink() {
    if (AudioOutput::GetSink() == this) {
        AudioOutput::SetSink(m_Previous);
    }
}

void MixerAudioSink::AddSamples(const std::string& clipName,
                                std::shared_ptr<const AudioMixer::Samples> samples) {
    m_Samples[clipName] = std::move(samples);
}

void MixerAudioSink::OnAudioOutput(const AudioOutputEvent& outputEvent) {
    auto voice = m_VoiceOfSource.find(outputEvent.m_SourceId);
    switch (outputEvent.m_Kind) {
        case AudioOutputEvent::EKind::ePlay: {
            // A source plays one clip at a time: a new play replaces its voice.
            if (voice != m_VoiceOfSource.end()) {
                m_Mixer.Stop(voice->second);
            }
            auto samples = m_Samples.find(outputEvent.m_ClipName);
            if (samples == m_Samples.end()) {
                m_VoiceOfSource.erase(outputEvent.m_SourceId);
                return;
            }
            m_VoiceOfSource[outputEvent.m_SourceId] =
                m_Mixer.Play(samples->second, outputEvent.m_Volume, outputEvent.m_Pitch, outputEvent.m_Loop);
            return;
        }
        case AudioOutputEvent::EKind::eStop:
            if (voice != m_VoiceOfSource.end()) {
                m_Mixer.Stop(voice->second);
                m_VoiceOfSource.erase(voice);
            }
            return;
        case AudioOutputEvent::EKind::eVolume:
            if (voice != m_VoiceOfSource.end()) {
                m_Mixer.SetVolume(voice->second, outputEvent.m_Volume);
            }
            return;
        case AudioOutputEvent::EKind::ePitch:
            if (voice != m_VoiceOfSource.end()) {
                m_Mixer.SetPitch(voice->second, outputEvent.m_Pitch);
            }
            return;
    }
}

}  // namespace zp
