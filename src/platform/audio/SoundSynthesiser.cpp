/*
 * Builds a sound by adding each repeat of each layer into one zeroed buffer, then blends the ends
 * of a loop, and last applies gain and clamping. One seeded NoiseSource runs through the whole
 * render, supplying both jitter and noise samples, so the order of draws is part of the result:
 * reordering layers or adding a draw changes the noise that follows. RenderedSampleCount shares
 * the length helpers with Render so that the two agree.
 */
#include "platform/audio/SoundSynthesiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zp {

namespace {

// A small deterministic generator (xorshift32): noise and jitter must repeat exactly.
class NoiseSource {
public:
    // Xorshift never leaves a state of zero, so a zero seed is swapped for a fixed non-zero one.
    explicit NoiseSource(std::uint32_t seed) : m_State(seed == 0 ? 0x9E3779B9u : seed) {}
    std::uint32_t NextBits() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    // In [0, 1).
    float NextUnit() { return static_cast<float>(NextBits() >> 8) / 16777216.0f; }
    float NextSigned() { return NextUnit() * 2.0f - 1.0f; }

private:
    std::uint32_t m_State;
};

// Expects phase in [0, 1). The triangle runs from -1 at 0 up to 1 at 0.5 and back. Any name not
// matched here gives noise, which ignores the phase and draws one number per sample.
float Oscillator(const std::string& kind, float phase, NoiseSource& noise) {
    constexpr float d_TwoPi = 2.0f * std::numbers::pi_v<float>;
    if (kind == "sine") {
        return std::sin(d_TwoPi * phase);
    }
    if (kind == "square") {
        return phase < 0.5f ? 1.0f : -1.0f;
    }
    if (kind == "saw") {
        return 2.0f * phase - 1.0f;
    }
    if (kind == "triangle") {
        return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    }
    return noise.NextSigned();
}

float Envelope(float t, float duration, float attack, float release) {
    float level = 1.0f;
    if (attack > 0.0f && t < attack) {
        level = t / attack;
    }
    const float untilEnd = duration - t;
    if (release > 0.0f && untilEnd < release) {
        // Where attack and release overlap, the lower level wins: with duration 0.1, attack 0.08
        // and release 0.05, t = 0.07 gives min(0.875, 0.6) = 0.6.
        level = std::min(level, std::max(untilEnd, 0.0f) / release);
    }
    return level;
}

// One-pole filter coefficient for a cut-off at the rate.
float PoleCoefficient(float cutoff, float rate) {
    // Nears 1, which passes the input through, as the cut-off rises; 1000 Hz at a rate of 22050
    // gives about 0.25.
    return 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / rate);
}

void RenderRepeat(const SynthSound::Layer& layer, float startSeconds, float pitchFactor, int rate,
                  NoiseSource& noise, std::vector<float>& out) {
    const auto first = static_cast<std::int64_t>(std::lround(startSeconds * static_cast<float>(rate)));
    const auto count = static_cast<std::int64_t>(std::lround(layer.m_Dur * static_cast<float>(rate)));
    const float f0 = layer.m_Freq.empty() ? 440.0f : layer.m_Freq.front() * pitchFactor;
    const float f1 = layer.m_Freq.size() > 1 ? layer.m_Freq[1] * pitchFactor : f0;
    const float attack = layer.m_Env.empty() ? 0.0f : layer.m_Env[0];
    const float release = layer.m_Env.size() > 1 ? layer.m_Env[1] : 0.0f;
    // A coefficient of 1 makes the filter follow its input exactly, so no low-pass needs no
    // separate branch.
    const float lowpass =
        layer.m_Lowpass > 0.0f ? PoleCoefficient(layer.m_Lowpass, static_cast<float>(rate)) : 1.0f;
    const float highpass =
        layer.m_Highpass > 0.0f ? PoleCoefficient(layer.m_Highpass, static_cast<float>(rate)) : 0.0f;
    float phase = 0.0f;
    float low = 0.0f;
    float slow = 0.0f;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t index = first + i;
        // A repeat starting before the buffer loses its early samples, but its envelope and sweep
        // still count from its true start.
        if (index < 0) {
            continue;
        }
        if (index >= static_cast<std::int64_t>(out.size())) {
            break;
        }
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float u = layer.m_Dur > 0.0f ? t / layer.m_Dur : 0.0f;
        // The sweep moves by equal ratios: 440 to 880 Hz passes about 622 Hz halfway. The ratio
        // needs both ends above zero, otherwise the first frequency is held.
        const float frequency = f0 > 0.0f && f1 > 0.0f ? f0 * std::pow(f1 / f0, u) : f0;
        float value = Oscillator(layer.m_Osc, phase, noise);
        // Phase is accumulated instead of computed from t, so the wave stays continuous while the
        // frequency changes; the next line wraps it into [0, 1).
        phase += frequency / static_cast<float>(rate);
        phase -= std::floor(phase);
        low += lowpass * (value - low);
        value = low;
        if (highpass > 0.0f) {
            // Tracks a slow average of the signal; subtracting it leaves the high frequencies.
            slow += highpass * (value - slow);
            value -= slow;
        }
        float level = Envelope(t, layer.m_Dur, attack, release) * layer.m_Gain;
        // Applies only with exactly two values. The wobble runs from 0 to 1, so a depth of 0.4
        // moves the level between 1 and 0.6 of itself.
        if (layer.m_Tremolo.size() == 2) {
            const float wobble =
                0.5f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * layer.m_Tremolo[0] * t);
            level *= 1.0f - layer.m_Tremolo[1] * wobble;
        }
        out[static_cast<std::size_t>(index)] += value * level;
    }
}

}  // namespace

namespace {

std::size_t TotalSamples(const SynthSound& sound, int rate) {
    return static_cast<std::size_t>(std::max(0L, std::lround(sound.m_Length * static_cast<float>(rate))));
}

// The span a loop's tail is blended into its head over.
std::size_t LoopBlend(std::size_t total, int rate) {
    // At most a quarter of the sound, so head and tail cannot overlap. One second at 22050 Hz
    // blends min(5512, 1102) = 1102 samples.
    return std::min<std::size_t>(total / 4, static_cast<std::size_t>(rate / 20));
}

}  // namespace

std::size_t SoundSynthesiser::RenderedSampleCount(const SynthSound& sound) {
    const int rate = std::max(sound.m_Rate, 1);
    const std::size_t total = TotalSamples(sound, rate);
    // Must use the same loop condition as Render; one looped second at 22050 Hz gives 22050 - 1102
    // = 20948 samples.
    return sound.m_Loop && total > 4 ? total - LoopBlend(total, rate) : total;
}

std::shared_ptr<const AudioMixer::Samples> SoundSynthesiser::Render(const SynthSound& sound) {
    auto samples = std::make_shared<AudioMixer::Samples>();
    const int rate = std::max(sound.m_Rate, 1);
    samples->m_SampleRate = rate;
    samples->m_Data.assign(TotalSamples(sound, rate), 0.0f);
    NoiseSource noise(static_cast<std::uint32_t>(sound.m_Seed));
    for (const SynthSound::Layer& layer : sound.m_Layers) {
        for (int repeat = 0; repeat < std::max(layer.m_Repeat, 1); ++repeat) {
            // Drawn even when the jitter is 0. Only the gap is spread, so repeat 0 starts exactly
            // at m_Start; at full jitter, repeat 2 with a gap of 0.2 s starts 0.2 to 0.6 s after
            // it.
            const float spread = layer.m_Jitter * noise.NextSigned();
            const float start =
                layer.m_Start + static_cast<float>(repeat) * layer.m_Every * (1.0f + 0.5f * spread);
            RenderRepeat(layer, start, 1.0f + 0.1f * layer.m_Jitter * noise.NextSigned(), rate, noise,
                         samples->m_Data);
        }
    }
    std::vector<float>& data = samples->m_Data;
    if (sound.m_Loop && data.size() > 4) {
        // Blend the tail into the head over a short span, then drop the tail: the seam is smooth.
        const std::size_t blend = LoopBlend(data.size(), rate);
        const std::size_t tail = data.size() - blend;
        for (std::size_t i = 0; i < blend; ++i) {
            // Weight 0 at the start takes the tail sample alone, which follows on from the last
            // sample kept, so the jump back to the beginning is continuous. The weight then shifts
            // towards the head's own samples.
            const float w = static_cast<float>(i) / static_cast<float>(blend);
            data[i] = data[i] * w + data[tail + i] * (1.0f - w);
        }
        data.resize(tail);
    }
    for (float& value : data) {
        value = std::clamp(value * sound.m_Gain, -1.0f, 1.0f);
    }
    return samples;
}

}  // namespace zp
