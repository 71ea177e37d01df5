// The three music channels: fades by frame, the track queued behind a 0.75 s fade-out, the
// chained follow-up, the automatic stop, stops with and without a fade, and a channel without a
// source that no longer stays "fading" for good.
#include "ui/effects_fixture.h"

#include "platform/time/Time.h"

#include <optional>

namespace zp {
namespace {

class MusicChannelsTest : public EffectsFixture {
protected:
    MusicChannelsTest() {
        m_Sfx->LoadSFXAudioClips({
            {"Music_A", "Long", {}, 0.5f},
            {"Music_B", "Long", {}, 1.0f},
            {"Music_Once", "Hit", {}, 1.0f},  // 1 s
            {"Music_Next", "Whoosh", {"HitAlt1"}, 1.0f},
        });
        Frame();  // loading finishes on the first step
        m_Audio.Clear();
    }

    // The volume last sent to the channel's source.
    std::optional<float> LastVolume() const {
        for (auto it = m_Audio.GetEvents().rbegin(); it != m_Audio.GetEvents().rend(); ++it) {
            if (it->m_Kind != AudioOutputEvent::EKind::eStop) {
                return it->m_Volume;
            }
        }
        return std::nullopt;
    }
    float Current(int channel) const { return m_Sfx->GetChannelInfo(channel)->m_MusicFadeVolumeCurr; }
};

TEST_F(MusicChannelsTest, AFadeUpThenAQueuedTrackBehindAFadeOutByFrame) {
    // Frames of 1/32 s: Music_A fades up to 0.8 over 1 s (its source at 0.8 x 0.5), then Music_B
    // replaces it: A falls from 0.8 to 0 in 0.75 s (24 frames), stops, and B fades up from 0.
    m_Sfx->PlayMusic("Music_A", 0.8f, 1.0f, true, std::string(), 0);
    EXPECT_EQ(m_Sfx->GetCurrentMusicClipName(0), "Music_A");
    ASSERT_EQ(m_Audio.GetPlays("Long").size(), 1u);
    EXPECT_FLOAT_EQ(m_Audio.GetPlays("Long")[0].m_Volume, 0.0f);
    EXPECT_TRUE(m_Audio.GetPlays("Long")[0].m_Loop);
    struct Check {
        int m_Frames;  // run this many frames, then look
        float m_Current;
        float m_SourceVolume;
        bool m_Fading;
    };
    const Check fadeUp[] = {
        {8, 0.2f, 0.1f, true}, {8, 0.4f, 0.2f, true}, {17, 0.8f, 0.4f, false}, {4, 0.8f, 0.4f, false}};
    for (const Check& check : fadeUp) {
        Frame(check.m_Frames);
        EXPECT_NEAR(Current(0), check.m_Current, 1e-4f);
        EXPECT_NEAR(LastVolume().value_or(-1.0f), check.m_SourceVolume, 1e-4f);
        EXPECT_EQ(m_Sfx->IsMusicFading(0), check.m_Fading);
    }

    m_Audio.Clear();
    m_Sfx->PlayMusic("Music_Once", 1.0f, 0.5f, false, std::string(), 0);  // replaced below
    m_Sfx->PlayMusic("Music_B", 0.6f, 0.5f, true, std::string(), 0);
    EXPECT_EQ(m_Sfx->GetCurrentMusicClipName(0), "Music_B");
    m_Sfx->SetNewMusicVolume(1.0f, 0, 0.0f);  // ignored during the fade-out
    Frame(12);
    EXPECT_NEAR(Current(0), 0.4f, 1e-4f);
    EXPECT_TRUE(m_Sfx->IsMusicPlaying(0));
    Frame(12);
    // The old track is stopped and the queued one started from silence, in the same frame.
    const std::vector<AudioOutputEvent> plays = m_Audio.GetPlays("Long");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].m_Volume, 0.0f);
    EXPECT_TRUE(m_Audio.GetPlays("Hit").empty());
    EXPECT_TRUE(m_Sfx->IsMusicPlaying(0));
    Frame(16);
    EXPECT_NEAR(Current(0), 0.6f, 1e-4f);
    EXPECT_NEAR(LastVolume().value_or(-1.0f), 0.6f, 1e-4f);
}

TEST_F(MusicChannelsTest, StopsWithAndWithoutAFade) {
    struct Case {
        const char* m_Name;
        float m_Fade;
        int m_FramesUntilStopped;
    };
    const Case cases[] = {{"no fade: silent at the next step", 0.0f, 1}, {"half a second", 0.5f, 16}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.m_Name);
        m_Sfx->PlayMusic("Music_B", 1.0f, 0.0f, true, std::string(), 1);
        Frame();
        m_Audio.Clear();
        m_Sfx->StopMusic(testCase.m_Fade, 1);
        EXPECT_EQ(m_Sfx->GetCurrentMusicClipName(1), "");
        int frames = 0;
        while (m_Sfx->IsMusicPlaying(1) && frames < 100) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, testCase.m_FramesUntilStopped);
        EXPECT_EQ(m_Sfx->GetMusicChannelHandle(1), -1);
        EXPECT_FLOAT_EQ(Current(1), 0.0f);
        EXPECT_FALSE(m_Sfx->IsMusicFading(1));
        ASSERT_FALSE(m_Audio.GetEvents().empty());
        EXPECT_EQ(m_Audio.GetEvents().back().m_Kind, AudioOutputEvent::EKind::eStop);
    }
}

TEST_F(MusicChannelsTest, AChainedTrackFollowsWhenTheFirstEndsAndLoopsIfAsked) {
    // Music_Once (1 s) plays once although looping was asked; Music_Next follows it, looping.
    m_Sfx->PlayMusic("Music_Once", 1.0f, 0.0f, true, "Music_Next", 2);
    const int start = Time::GetFrameCount();
    ASSERT_EQ(m_Audio.GetPlays("Hit").size(), 1u);
    EXPECT_FALSE(m_Audio.GetPlays("Hit")[0].m_Loop);
    FramesFor(1.5);
    std::vector<AudioOutputEvent> plays = m_Audio.GetPlays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[1].m_Loop);
    EXPECT_TRUE(plays[1].m_ClipName == "Whoosh" || plays[1].m_ClipName == "HitAlt1");
    EXPECT_NEAR(plays[1].m_Frame - start, 33, 1);  // right after the 32 frames of the first
    EXPECT_TRUE(m_Sfx->IsMusicPlaying(2));

    // A chained track never starts before 0.25 s, even when the first found no source.
    m_Sfx->StopMusic(0.0f, 2);
    Frame();
    for (int i = 0; i < 7; ++i) {
        m_Sfx->PlaySFXOneShot("Crowd");  // every source busy
    }
    m_Audio.Clear();
    m_Sfx->PlayMusic("Music_Once", 1.0f, 0.0f, false, "Music_Next", 2);
    EXPECT_EQ(m_Sfx->GetMusicChannelHandle(2), -1);
    FramesFor(0.5);
    EXPECT_TRUE(m_Audio.GetPlays().empty());  // still no free source: the chain waits
}

TEST_F(MusicChannelsTest, TheAutomaticStopFadesOutOnlyWithAFadeAboveAHundredth) {
    struct Case {
        const char* m_Name;
        float m_AutoStopFade;
        bool m_PlayingAfterTwoSeconds;
    };
    const Case cases[] = {{"0.7 s fade: armed", 0.7f, false}, {"0.01 s: not armed", 0.01f, true}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.m_Name);
        m_Sfx->PlayMusicAsSFX("Music_B", 1.0f, 0.5f, true, 2, 1.0f, testCase.m_AutoStopFade);
        FramesFor(1.0);
        EXPECT_TRUE(m_Sfx->IsMusicPlaying(2));
        FramesFor(1.0);
        EXPECT_EQ(m_Sfx->IsMusicPlaying(2), testCase.m_PlayingAfterTwoSeconds);
        m_Sfx->StopMusic(0.0f, 2);
        Frame(2);
    }
    // As an effect, the music follows the effects volume.
    m_Sfx->SetSFXVolume(0.5f);
    m_Sfx->PlayMusicAsSFX("Music_B", 1.0f, 0.0f, true, 2);
    EXPECT_FLOAT_EQ(m_Sfx->GetChannelInfo(2)->m_MusicFadeVolumeDest, 0.5f);
}

TEST_F(MusicChannelsTest, AFadeOnAChannelWithoutASourceEndsInsteadOfStayingSet) {
    // Stopping or fading an idle channel used to leave it "fading" until its next play, so the
    // ambience's volume changes were ignored meanwhile.
    m_Sfx->StopMusic(1.0f, 0);
    EXPECT_TRUE(m_Sfx->IsMusicFading(0));
    Frame();
    EXPECT_FALSE(m_Sfx->IsMusicFading(0));
    m_Sfx->SetNewMusicVolume(0.7f, 0, 2.0f);
    Frame();
    EXPECT_FALSE(m_Sfx->IsMusicFading(0));
    EXPECT_FLOAT_EQ(m_Sfx->GetChannelInfo(0)->m_MusicFadeVolumeDest, 0.7f);

    // Channels out of range and unknown names do nothing.
    m_Sfx->PlayMusic("Music_B", 1.0f, 0.0f, true, std::string(), 3);
    m_Sfx->PlayMusic("NoSuchTrack", 1.0f, 0.0f, true, std::string(), 1);
    EXPECT_EQ(m_Sfx->GetCurrentMusicClipName(1), "NoSuchTrack");
    EXPECT_FALSE(m_Sfx->IsMusicPlaying(1));
    EXPECT_FALSE(m_Sfx->IsMusicPlaying(3));
    EXPECT_TRUE(m_Audio.GetPlays().empty());
}

TEST_F(MusicChannelsTest, EffectsOnAChannelFollowItsDestinationAndAReleaseStopsTheMusic) {
    m_Sfx->PlayMusic("Music_B", 0.5f, 2.0f, true, std::string(), 0);
    m_Audio.Clear();
    m_Sfx->PlaySFXOneShot("ScreenFadeWhoosh", 1.0f, 0, false, 1.0f);
    ASSERT_EQ(m_Audio.GetPlays("Whoosh").size(), 1u);
    EXPECT_FLOAT_EQ(m_Audio.GetPlays("Whoosh")[0].m_Volume, 0.5f);  // where the channel is heading

    // Releasing any clip set stops every sound, music included (kept: callers rely on it).
    m_Sfx->Release({{"Music_Once", "Hit", {}, 1.0f}});
    EXPECT_FALSE(m_Sfx->IsMusicPlaying(0));
    EXPECT_EQ(m_Sfx->GetCurrentMusicClipName(0), "Music_B");
}

}  // namespace
}  // namespace zp
