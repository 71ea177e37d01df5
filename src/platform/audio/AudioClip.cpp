#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace zp {

AudioClip::AudioClip(std::string name, float lengthInSeconds)
    : m_Name(std::move(name)), m_Length(std::max(0.0f, lengthInSeconds)) {}

AudioClip::AudioClip(std::string name, std::shared_ptr<const AudioMixer::Samples> samples)
    : m_Name(std::move(name)), m_Samples(std::move(samples)) {
    if (m_Samples && m_Samples->m_SampleRate > 0) {
        m_Length = static_cast<float>(m_Samples->m_Data.size()) / static_cast<float>(m_Samples->m_SampleRate);
    }
}

}  // namespace zp
