// The description of one synthesised sound, as the content files under data/audio/synth/ write
// it: an asset name, a length, a sample rate, a seed and layers, each an oscillator or noise with a
// pitch sweep, an attack and release envelope, optional filters and tremolo, repeated at a gap.
// Plain data; SoundSynthesiser renders it and AudioContent reads it.
#pragma once

#include <string>
#include <vector>

namespace zp {

struct SynthSound {
    struct Layer {
        std::string m_Osc;                        // "sine", "square", "saw", "triangle", "noise"
        std::vector<float> m_Freq{440.0f};        // Hz: one value, or start and end of an exponential sweep
        float m_Start = 0.0f;                     // seconds from the sound's start
        float m_Dur = 0.1f;                       // seconds of one repeat
        std::vector<float> m_Env{0.005f, 0.05f};  // attack and release in seconds
        float m_Gain = 1.0f;
        float m_Lowpass = 0.0f;        // Hz of a one-pole low-pass, 0 for none
        float m_Highpass = 0.0f;       // Hz of a one-pole high-pass, 0 for none
        std::vector<float> m_Tremolo;  // none, or rate in Hz and depth 0..1
        int m_Repeat = 1;
        float m_Every = 0.0f;   // seconds between repeats
        float m_Jitter = 0.0f;  // 0..1: seeded spread of each repeat's start and pitch
    };

    std::string m_Asset;  // "snd:" and the clip name
    float m_Length = 1.0f;
    int m_Rate = 22050;
    int m_Seed = 1;
    float m_Gain = 1.0f;
    bool m_Loop = false;  // a loop: its last samples blend into its first so it repeats without a click
    std::vector<Layer> m_Layers;
};

}  // namespace zp
