/*
 * Holds a clip's name and length, with samples that are given, made on demand or absent. The
 * length is fixed at construction, so asking for it never runs the sample maker.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace zp {

AudioClip::AudioClip(std::string name, float lengthInSeconds)
    : m_Name(std::move(name)), m_Length(std::max(0.0f, lengthInSeconds)) {}

AudioClip::AudioClip(std::string name, std::shared_ptr<const AudioMixer::Samples> samples)
    : m_Name(std::move(name)), m_Samples(std::move(samples)) {
    // Null samples or a rate of 0 leave the length at 0; 22050 values at rate 44100 give 0.5
    // seconds.
    if (m_Samples && m_Samples->m_SampleRate > 0) {
        m_Length = static_cast<float>(m_Samples->m_Data.size()) / static_cast<float>(m_Samples->m_SampleRate);
    }
}

AudioClip::AudioClip(std::string name, float lengthInSeconds, SampleMaker makeSamples)
    : m_Name(std::move(name)),
      m_Length(std::max(0.0f, lengthInSeconds)),
      m_MakeSamples(std::move(makeSamples)) {}

const std::shared_ptr<const AudioMixer::Samples>& AudioClip::GetSamples() const {
    // The maker is dropped after its first return, even a null one, so it is not run again and
    // whatever it captured is released.
    if (!m_Samples && m_MakeSamples) {
        m_Samples = m_MakeSamples();
        m_MakeSamples = nullptr;
    }
    return m_Samples;
}

}  // namespace zp
