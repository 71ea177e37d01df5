// Renders a SynthSound into mono float samples: every layer's repeats summed, each an oscillator
// (or seeded noise) under its envelope, filters and tremolo, scaled by the sound's gain and
// clamped to [-1, 1]. Deterministic: the same description gives the same samples on every run and
// machine, so nothing recorded has to ship. Stateless.
#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/audio/SynthSound.h"

#include <memory>

namespace zp {

class SoundSynthesiser {
public:
    static std::shared_ptr<const AudioMixer::Samples> Render(const SynthSound& sound);
    // How many samples Render gives, without rendering (a loop drops its blended tail).
    static std::size_t RenderedSampleCount(const SynthSound& sound);
};

}  // namespace zp
