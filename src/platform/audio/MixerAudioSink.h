// The audio output that plays: it turns the sources' plays, stops, volume and pitch changes into
// voices of a mixer, one voice per source, with the clip's samples found by the clip's name in a
// sample bank, else the samples the clip bank's clip of that name carries (a clip without samples
// plays silently). Installed for its lifetime, as the
// recording sink is. Owned by the audio backend; main thread.
#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zp {

class MixerAudioSink : public AudioSink {
public:
    explicit MixerAudioSink(AudioMixer& mixer);
    MixerAudioSink(const MixerAudioSink&) = delete;
    MixerAudioSink& operator=(const MixerAudioSink&) = delete;
    ~MixerAudioSink() override;

    // Replaces the samples known under that clip name.
    void AddSamples(const std::string& clipName, std::shared_ptr<const AudioMixer::Samples> samples);
    bool HasSamples(const std::string& clipName) const { return m_Samples.contains(clipName); }

    void OnAudioOutput(const AudioOutputEvent& outputEvent) override;

private:
    AudioMixer& m_Mixer;
    AudioSink* m_Previous = nullptr;
    std::map<std::string, std::shared_ptr<const AudioMixer::Samples>> m_Samples;
    std::map<std::int64_t, AudioMixer::VoiceId> m_VoiceOfSource;
};

}  // namespace zp
