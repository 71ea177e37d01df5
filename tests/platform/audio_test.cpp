// The audio model: a source plays for its clip's length over the pitch (or until stopped when
// looping), volumes stay within 0..1, and the recording sink sees it all and restores the sink
// before it.
#include "platform/audio/AudioClipBank.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioSink.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace zp {
namespace {

// Checks how long a source counts as playing and what it sends to the audio output. The recording
// sink takes the place of real sound: source calls become events in it, and a runtime with 0.25 s
// frames lets a 1 s clip run out. Two further tests cover nested sinks and the clip bank without
// this fixture.
struct AudioFixture : public ::testing::Test {
    AudioFixture() : m_Runtime(std::make_unique<FixedStepClock>(0.25)) {
        m_Source = &m_Runtime.GetWorld().CreateObject("Speaker").AddComponent<AudioSource>();
        m_Source->SetClip(std::make_shared<AudioClip>("Knock", 1.0f));
    }

    // Declared before the runtime, so it is in place before the source exists and is destroyed
    // after it.
    RecordingAudioSink m_Sink;
    Runtime m_Runtime;
    AudioSource* m_Source = nullptr;
};

TEST_F(AudioFixture, PlaysForTheClipLengthOverThePitch) {
    struct Case {
        const char* m_Name;
        float m_Pitch;
        bool m_Loop;
        int m_FramesPlaying;  // of 0.25 s; -1: still playing after 20
    };
    // Playing time is length over pitch: 1 s / 2 = 0.5 s, two frames; 1 s / 0.5 = 2 s, eight
    // frames.
    const Case cases[] = {
        {"normal", 1.0f, false, 4},
        {"double speed", 2.0f, false, 2},
        {"half speed", 0.5f, false, 8},
        {"looping", 1.0f, true, -1},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.m_Name);
        m_Source->SetPitch(testCase.m_Pitch);
        m_Source->SetLoop(testCase.m_Loop);
        m_Source->Play();
        int frames = 0;
        // The limit of 20 ends the looping case and lies well above the eight frames of the
        // longest other case.
        while (m_Source->IsPlaying() && frames < 20) {
            m_Runtime.RunFrame();
            ++frames;
        }
        EXPECT_EQ(m_Source->IsPlaying() ? -1 : frames, testCase.m_FramesPlaying);
        // The source is shared by all the cases, so the looping one must not be left playing.
        m_Source->Stop();
    }
}

TEST_F(AudioFixture, RecordsPlaysStopsAndVolumesWithinRange) {
    m_Source->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(m_Source->GetVolume(), 1.0f);
    // NaN has no place in the 0..1 range and becomes silence.
    m_Source->SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(m_Source->GetVolume(), 0.0f);
    m_Source->SetVolume(0.4f);
    m_Source->Play();
    m_Source->SetVolume(0.2f);
    m_Source->Stop();
    m_Source->Stop();  // not playing: nothing more to record
    // Play, one volume change and one stop. The volumes set before playing are not events of their
    // own; the last of them travels with the play event.
    ASSERT_EQ(m_Sink.GetEvents().size(), 3u);
    EXPECT_EQ(m_Sink.GetEvents()[0].m_Kind, AudioOutputEvent::EKind::ePlay);
    EXPECT_FLOAT_EQ(m_Sink.GetEvents()[0].m_Volume, 0.4f);
    EXPECT_EQ(m_Sink.GetEvents()[1].m_Kind, AudioOutputEvent::EKind::eVolume);
    EXPECT_EQ(m_Sink.GetEvents()[2].m_Kind, AudioOutputEvent::EKind::eStop);

    // Without a clip, Play starts nothing and records nothing, so the count stays at the one
    // earlier play.
    m_Source->SetClip(nullptr);
    m_Source->Play();
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_EQ(m_Sink.GetPlays().size(), 1u);
}

TEST(RecordingAudioSinkTest, RestoresTheSinkBeforeIt) {
    RecordingAudioSink outer;
    {
        RecordingAudioSink inner;
        EXPECT_EQ(AudioOutput::GetSink(), &inner);
    }
    // The inner sink's destructor has put the outer one back.
    EXPECT_EQ(AudioOutput::GetSink(), &outer);
}

TEST(AudioClipBankTest, FindsOnlyWhatWasRegistered) {
    // The bank is shared across tests, so it is emptied before and after use.
    AudioClipBank::Clear();
    AudioClipBank::Register(std::make_shared<AudioClip>("Chalk", 0.5f));
    ASSERT_NE(AudioClipBank::Find("Chalk"), nullptr);
    EXPECT_FLOAT_EQ(AudioClipBank::Find("Chalk")->GetLength(), 0.5f);
    EXPECT_EQ(AudioClipBank::Find("Cue"), nullptr);
    AudioClipBank::Clear();
}

}  // namespace
}  // namespace zp
