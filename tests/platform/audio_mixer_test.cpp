// The mixer: voices with volume, pitch, looping and fades mixed into a buffer, checked against
// samples worked out by hand; and the sink that turns the sources' output events into voices,
// with the samples it knows or those the clip bank's clip makes.
#include "platform/audio/AudioClipBank.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioSink.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zp {
namespace {

// Mixes short hand-made clips at 100 output frames a second and compares the buffer with samples
// worked out on paper. The first tests talk to the mixer directly: play a voice, perhaps fade it,
// then mix a few frames. The later ones go through an audio source, whose requests the sink turns
// into mixer voices, using samples registered under the clip's name or made by the clip itself.
// Nothing sounds in real time; voices advance when a test mixes.
std::shared_ptr<const AudioMixer::Samples> Clip(std::vector<float> data, int rate = 100) {
    auto samples = std::make_shared<AudioMixer::Samples>();
    samples->m_SampleRate = rate;
    samples->m_Data = std::move(data);
    return samples;
}

TEST(AudioMixerTest, VoicesMixToComputedSamples) {
    struct VoiceSpec {
        std::vector<float> m_Data;
        int m_Rate;
        float m_Volume;
        float m_Pitch;
        bool m_Loop;
    };
    struct Case {
        const char* m_What;
        std::vector<VoiceSpec> m_Voices;
        std::vector<float> m_Expected;
    };
    const std::vector<float> ramp = {0.1f, 0.2f, 0.3f, 0.4f};
    // A voice steps through its clip by pitch x clip rate / output rate. Half pitch and a 50 Hz
    // clip both step by 0.5 and read between samples, so after 0.4 comes (0.4 + 0) / 2 = 0.2. Two
    // voices at 0.5 and 0.7 sum to 1.2, clamped to 1; -1.8 becomes -1.
    const Case cases[] = {
        {"volume scales", {{ramp, 100, 0.5f, 1.0f, false}}, {0.05f, 0.1f, 0.15f, 0.2f, 0.0f, 0.0f}},
        {"half pitch interpolates, the last step fades to silence",
         {{ramp, 100, 1.0f, 0.5f, false}},
         {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.2f, 0.0f}},
        {"double pitch skips", {{ramp, 100, 1.0f, 2.0f, false}}, {0.1f, 0.3f, 0.0f, 0.0f}},
        {"a clip at half the output rate plays at its own speed",
         {{ramp, 50, 1.0f, 1.0f, false}},
         {0.1f, 0.15f, 0.2f, 0.25f}},
        {"loops wrap", {{{0.1f, 0.2f}, 100, 1.0f, 1.0f, true}}, {0.1f, 0.2f, 0.1f, 0.2f, 0.1f}},
        {"voices add and the sum is clamped",
         {{{0.5f, 0.5f, -0.9f}, 100, 1.0f, 1.0f, false}, {{0.7f, 0.1f, -0.9f}, 100, 1.0f, 1.0f, false}},
         {1.0f, 0.6f, -1.0f}},
        {"volume above 1 is capped", {{{0.5f}, 100, 3.0f, 1.0f, false}}, {0.5f}},
    };
    for (const Case& c : cases) {
        AudioMixer mixer(100);
        for (const VoiceSpec& v : c.m_Voices) {
            // Play returns 0 when it starts no voice, so any other value is a usable voice id.
            ASSERT_NE(mixer.Play(Clip(v.m_Data, v.m_Rate), v.m_Volume, v.m_Pitch, v.m_Loop), 0u);
        }
        // Two channels for each expected frame. The 9.0 filling would show through if mixing added
        // to the buffer or left the silent tail unwritten.
        std::vector<float> stereo(c.m_Expected.size() * 2, 9.0f);
        mixer.Mix(stereo.data(), c.m_Expected.size(), 2);
        for (std::size_t i = 0; i < c.m_Expected.size(); ++i) {
            EXPECT_NEAR(stereo[2 * i], c.m_Expected[i], 1e-6f) << c.m_What << ", frame " << i;
            EXPECT_EQ(stereo[2 * i], stereo[2 * i + 1]) << "both channels";
        }
    }
}

TEST(AudioMixerTest, FadesRampAndCanEndTheVoice) {
    AudioMixer mixer(100);
    const auto voice = mixer.Play(Clip(std::vector<float>(100, 1.0f)), 1.0f, 1.0f, false);
    // 0.04 s at 100 frames a second is four frames, dropping by 0.25 each. The clip has 100
    // samples, so it is the fade's last argument, not the clip's end, that removes the voice.
    mixer.FadeTo(voice, 0.0f, 0.04f, true);  // 4 frames
    std::vector<float> out(6);
    mixer.Mix(out.data(), out.size(), 1);
    const std::vector<float> expected = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
    }
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.GetVoiceCount(), 0u);

    const auto up = mixer.Play(Clip(std::vector<float>(100, 1.0f)), 0.0f, 1.0f, false);
    // The fade starts from the voice's current volume, here 0, and reaches 0.5 on the third
    // sample. Without the end flag the voice stays alive at that level.
    mixer.FadeTo(up, 0.5f, 0.02f, false);  // 2 frames, then holds
    mixer.Mix(out.data(), 4, 1);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    EXPECT_NEAR(out[1], 0.25f, 1e-6f);
    EXPECT_NEAR(out[2], 0.5f, 1e-6f);
    EXPECT_NEAR(out[3], 0.5f, 1e-6f);
    EXPECT_TRUE(mixer.IsPlaying(up));
    // Master volume multiplies the finished voice level: 0.5 x 0.5 = 0.25.
    mixer.SetMasterVolume(0.5f);
    mixer.Mix(out.data(), 1, 1);
    EXPECT_NEAR(out[0], 0.25f, 1e-6f);
    mixer.Stop(up);
    EXPECT_EQ(mixer.Play(Clip({}), 1.0f, 1.0f, false), 0u) << "an empty clip plays nothing";
}

TEST(AudioMixerTest, TheSinkPlaysWhatTheSourcesAsk) {
    AudioMixer mixer(100);
    MixerAudioSink sink(mixer);
    // The name is the link: the source's clip below carries no samples, only the same name.
    sink.AddSamples("BallHit", Clip({0.5f, 0.5f, 0.5f, 0.5f}));
    World world;
    AudioSource& source = world.CreateObject("Sfx").AddComponent<AudioSource>();
    source.SetClip(std::make_shared<AudioClip>("BallHit", 0.04f));
    source.SetVolume(0.5f);
    source.SetPitch(2.0f);
    source.Play();
    ASSERT_EQ(mixer.GetVoiceCount(), 1u);
    std::vector<float> out(3);
    mixer.Mix(out.data(), out.size(), 1);
    // Sample 0.5 times source volume 0.5 is 0.25. At pitch 2 the four samples last two frames.
    EXPECT_NEAR(out[0], 0.25f, 1e-6f);
    EXPECT_NEAR(out[1], 0.25f, 1e-6f);
    EXPECT_NEAR(out[2], 0.0f, 1e-6f) << "double pitch ends after two frames";

    source.Play();
    // Playing again replaces the source's earlier voice instead of adding a second one.
    source.Play();
    EXPECT_EQ(mixer.GetVoiceCount(), 1u) << "a source has one voice";
    source.Stop();
    EXPECT_EQ(mixer.GetVoiceCount(), 0u);
    // Neither the sink nor the clip has samples under this name, so no voice starts.
    source.SetClip(std::make_shared<AudioClip>("Unknown", 1.0f));
    source.Play();
    EXPECT_EQ(mixer.GetVoiceCount(), 0u) << "no samples: silence";
}

TEST(AudioMixerTest, AClipOfTheBankBringsItsOwnSamplesMadeOnFirstPlay) {
    AudioMixer mixer(100);
    MixerAudioSink sink(mixer);
    int made = 0;
    // The third argument makes the samples on demand; the counter shows how often it runs.
    AudioClipBank::Register(std::make_shared<AudioClip>("Synth", 0.02f, [&made] {
        ++made;
        return Clip({0.25f, 0.25f});
    }));
    World world;
    AudioSource& source = world.CreateObject("Sfx").AddComponent<AudioSource>();
    source.SetClip(AudioClipBank::Find("Synth"));
    EXPECT_EQ(made, 0) << "nothing is rendered until something plays";
    source.Play();
    source.Play();
    // The second play reuses the samples made for the first.
    EXPECT_EQ(made, 1);
    std::vector<float> out(1);
    mixer.Mix(out.data(), out.size(), 1);
    EXPECT_NEAR(out[0], 0.25f, 1e-6f);
    // The bank outlives the test and the registered maker refers to the local counter, so the clip
    // is taken out before that counter goes away.
    AudioClipBank::Clear();
}

}  // namespace
}  // namespace zp
