// A sound clip: the asset name it is known by, its length in seconds and, for a clip made at
// start-up, its samples (the mixer plays them; a clip without samples plays silently). Clips are
// shared assets; the clip bank hands them out by name. Main thread.
#pragma once

#include "platform/audio/AudioMixer.h"

#include <functional>
#include <memory>
#include <string>

namespace zp {

class AudioClip {
public:
    AudioClip(std::string name, float lengthInSeconds);
    // The length follows the samples.
    AudioClip(std::string name, std::shared_ptr<const AudioMixer::Samples> samples);
    // Samples made when first asked for (only a playing output asks), of the length given.
    using SampleMaker = std::function<std::shared_ptr<const AudioMixer::Samples>()>;
    AudioClip(std::string name, float lengthInSeconds, SampleMaker makeSamples);

    const std::string& GetName() const { return m_Name; }
    float GetLength() const { return m_Length; }
    const std::shared_ptr<const AudioMixer::Samples>& GetSamples() const;

private:
    std::string m_Name;
    float m_Length = 0.0f;
    mutable std::shared_ptr<const AudioMixer::Samples> m_Samples;
    mutable SampleMaker m_MakeSamples;
};

}  // namespace zp
