// Short contact sounds made by code for the mixer: a ball striking a ball (a bright click), a ball
// against a cushion (a dull thump) and a ball dropping into a pocket (a knock and a rattle), under
// the clip names d_BallHitBall, d_BallHitCushion and d_BallInPocket. Deterministic: the same
// sample rate gives the same samples. Stateless.
#pragma once

#include "platform/audio/AudioMixer.h"

#include <memory>

namespace zp {

class MixerAudioSink;

class ContactSounds {
public:
    static constexpr const char* d_BallHitBall = "BallHitBall";
    static constexpr const char* d_BallHitCushion = "BallHitCushion";
    static constexpr const char* d_BallInPocket = "BallInPocket";

    static std::shared_ptr<const AudioMixer::Samples> BallHitBall(int sampleRate);
    static std::shared_ptr<const AudioMixer::Samples> BallHitCushion(int sampleRate);
    static std::shared_ptr<const AudioMixer::Samples> BallInPocket(int sampleRate);
    // Gives the sink all three under their names.
    static void AddTo(MixerAudioSink& sink, int sampleRate);
};

}  // namespace zp
