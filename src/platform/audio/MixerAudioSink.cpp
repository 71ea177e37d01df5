/*
 * Receives each source event, looks up the voice last started for that source and passes the
 * change to the mixer. m_VoiceOfSource links the two sides. An entry stays after its voice ends by
 * itself, which does no harm because the mixer ignores ids it no longer holds. The mixer is held
 * by reference and must outlive this sink.
 */
#include "platform/audio/MixerAudioSink.h"

#include "platform/audio/AudioClipBank.h"

namespace zp {

MixerAudioSink::MixerAudioSink(AudioMixer& mixer) : m_Mixer(mixer), m_Previous(AudioOutput::GetSink()) {
    AudioOutput::SetSink(this);
}

MixerAudioSink::~MixerAudioSink() {
    // Puts the earlier sink back only if this one is still installed, so a sink installed later is
    // not displaced.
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
            std::shared_ptr<const AudioMixer::Samples> samples;
            // An entry here wins over the clip bank even when its pointer is null, and the source
            // is then silent.
            if (const auto own = m_Samples.find(outputEvent.m_ClipName); own != m_Samples.end()) {
                samples = own->second;
            } else if (const std::shared_ptr<AudioClip> clip = AudioClipBank::Find(outputEvent.m_ClipName)) {
                samples = clip->GetSamples();  // a clip synthesised at start-up carries its own
            }
            // The old voice is already stopped, so the source's entry goes too; erasing by key
            // also works when there was none.
            if (!samples) {
                m_VoiceOfSource.erase(outputEvent.m_SourceId);
                return;
            }
            // The mixer returns 0 for an empty clip. Storing it is harmless, as no voice has that
            // id and later events for the source change nothing.
            m_VoiceOfSource[outputEvent.m_SourceId] =
                m_Mixer.Play(samples, outputEvent.m_Volume, outputEvent.m_Pitch, outputEvent.m_Loop);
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
