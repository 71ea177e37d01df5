/*
 * Builds the contact sounds as sample buffers from decaying tones mixed with noise. Tone makes one
 * such buffer, the three sound methods choose its length, pitch and decay, and AddTo registers the
 * results with the sink.
 */
#include "presentation/content/ContactSounds.h"

#include "platform/audio/MixerAudioSink.h"
#include "platform/math/Mathf.h"

#include <cmath>
#include <cstdint>

namespace zp {

namespace {

// A decaying sine with a little noise from a fixed-seed generator (so every run sounds the same).
std::shared_ptr<const AudioMixer::Samples> Tone(int sampleRate, float seconds, float frequency,
                                                float decayPerSecond, float noise, float gain) {
    auto samples = std::make_shared<AudioMixer::Samples>();
    samples->m_SampleRate = sampleRate;
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(sampleRate));
    samples->m_Data.resize(count);
    // The seed is set afresh on each call and the unsigned arithmetic wraps by definition, so the
    // noise repeats exactly.
    std::uint32_t state = 0x9E3779B9u;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; the result runs from -1
        // up to just under 1.
        const float random = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        const float envelope = std::exp(-decayPerSecond * t);
        // The sine and noise weights add up to 1, so no sample exceeds the gain in size. For the
        // ball click the envelope has fallen to about 0.008 by the end, exp(-4.8), so the cut is
        // hardly heard.
        samples->m_Data[i] =
            gain * envelope * (std::sin(2.0f * Mathf::PI * frequency * t) * (1.0f - noise) + random * noise);
    }
    return samples;
}

}  // namespace

std::shared_ptr<const AudioMixer::Samples> ContactSounds::BallHitBall(int sampleRate) {
    return Tone(sampleRate, 0.08f, 2600.0f, 60.0f, 0.35f, 0.8f);
}

std::shared_ptr<const AudioMixer::Samples> ContactSounds::BallHitCushion(int sampleRate) {
    return Tone(sampleRate, 0.15f, 140.0f, 30.0f, 0.15f, 0.7f);
}

std::shared_ptr<const AudioMixer::Samples> ContactSounds::BallInPocket(int sampleRate) {
    auto knock = Tone(sampleRate, 0.35f, 220.0f, 12.0f, 0.5f, 0.6f);
    auto rattle = Tone(sampleRate, 0.35f, 900.0f, 9.0f, 0.7f, 0.3f);
    // Tone returns read-only samples, so the knock is copied before the rattle is mixed in. Their
    // gains of 0.6 and 0.3 keep the sum within 0.9.
    auto samples = std::make_shared<AudioMixer::Samples>(*knock);
    // The rattle comes in a little after the knock.
    const auto delay = static_cast<std::size_t>(0.06f * static_cast<float>(sampleRate));
    // Both buffers have the same length, so the shifted index stays in range; the rattle's last
    // 0.06 seconds are dropped.
    for (std::size_t i = delay; i < samples->m_Data.size(); ++i) {
        samples->m_Data[i] += rattle->m_Data[i - delay];
    }
    return samples;
}

void ContactSounds::AddTo(MixerAudioSink& sink, int sampleRate) {
    sink.AddSamples(d_BallHitBall, BallHitBall(sampleRate));
    sink.AddSamples(d_BallHitCushion, BallHitCushion(sampleRate));
    sink.AddSamples(d_BallInPocket, BallInPocket(sampleRate));
}

}  // namespace zp
