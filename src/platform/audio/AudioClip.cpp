#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace zp {

AudioClip::AudioClip(std::string name, float lengthInSeconds)
    : m_Name(std::move(name)), m_Length(std::max(0.0f, lengthInSeconds)) {}

}  // namespace zp
