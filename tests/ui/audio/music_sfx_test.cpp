// One-shot effects: the volume rule, what plays nothing, the seven sources, alternatives picked
// evenly, the StopSFX fade and releasing a clip set.
#include "ui/effects_fixture.h"

#include "ui/audio/AudioPlayerPlatform.h"

#include <cmath>
#include <limits>
#include <map>

namespace zp {
namespace {

using MusicSfxTest = EffectsFixture;

// The expected values follow from a clip volume of 0.7: a scaler of 0.8 gives 0.8 x 0.7 = 0.56,
// and a master of 2 gives 1.4, which is cut to 1. The clamp on the scaler comes before the product
// and the cap on the result after it, so a master above 1 can still make a quiet clip louder.
TEST_F(MusicSfxTest, VolumeIsScalerClampedTimesClipVolumeTimesEffectsVolume) {
    struct Case {
        const char* m_Name;
        float m_Master;
        float m_Scaler;
        int m_Channel;
        float m_Expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"scaled", 1.0f, 0.8f, -1, 0.56f},
        {"scaler above 1 is clamped", 1.0f, 1.5f, -1, 0.7f},
        {"negative scaler is silent", 1.0f, -0.5f, -1, 0.0f},
        {"not a number is silent", 1.0f, nan, -1, 0.0f},
        {"half effects volume", 0.5f, 1.0f, -1, 0.35f},
        {"loud master is capped at 1", 2.0f, 1.0f, -1, 1.0f},
        {"an idle music channel's volume", 1.0f, 1.0f, 0, 0.0f},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.m_Name);
        // Each case must see its own play alone, or the count of one below would include the
        // earlier cases.
        m_Audio.Clear();
        m_Sfx->m_SFXMasterVolume = testCase.m_Master;
        m_Sfx->PlaySFXOneShot("Game_HitCueball", testCase.m_Scaler, testCase.m_Channel, false, 1.0f);
        const std::vector<AudioOutputEvent> plays = m_Audio.GetPlays("Hit");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_NEAR(plays[0].m_Volume, testCase.m_Expected, 1e-6f);
        FramesFor(1.1);  // the source is free again
    }
}

TEST_F(MusicSfxTest, NothingPlaysWhenOffUnknownOrAllSourcesAreBusy) {
    m_Sfx->SetSFXEnabledState(MusicAnd2DSFX::ESFXEnableStates::eSFXCompletelyOff);
    m_Sfx->PlaySFXOneShot("Game_HitCueball");
    // Sound is switched on again first, so the unknown name is silent because of the name and not
    // because of the state.
    m_Sfx->SetSFXEnabledState(MusicAnd2DSFX::ESFXEnableStates::eSFXAlwaysOn);
    m_Sfx->PlaySFXOneShot("NoSuchSound");
    EXPECT_TRUE(m_Audio.GetPlays().empty());

    // Seven sources: the eighth effect is dropped, never cutting one off.
    for (int i = 0; i < 8; ++i) {
        // No frame runs between these calls, so no source can finish and take the eighth effect.
        m_Sfx->PlaySFXOneShot("Crowd");
    }
    EXPECT_EQ(m_Audio.GetPlays("Long").size(), 7u);
    // Counting events of every kind shows that no stop or volume change was sent for the dropped
    // effect either.
    EXPECT_TRUE(m_Audio.GetEvents().size() == 7u);
}

TEST_F(MusicSfxTest, AlternativesAndTheMainClipAreEquallyLikely) {
    std::map<std::string, int> counts;
    for (int i = 0; i < 600; ++i) {
        m_Sfx->PlaySFXOneShot("Ball");
        // The wait outlasts the 1 s Hit clip. Without it the sources would fill up, plays would be
        // dropped and the counts would no longer add up to 600.
        FramesFor(1.1);
    }
    for (const AudioOutputEvent& play : m_Audio.GetPlays()) {
        ++counts[play.m_ClipName];
    }
    // A clip that was never picked has no entry in the map, so the loop alone would not notice it.
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [clip, count] : counts) {
        SCOPED_TRACE(clip);
        // An even pick among three gives 200 each with a standard deviation of about 11.5, so 45
        // leaves almost four deviations for chance.
        EXPECT_NEAR(count, 200, 45);
    }
}

TEST_F(MusicSfxTest, StopSfxFadesOnlyTheEffectsThatAskedForIt) {
    m_Sfx->PlaySFXOneShot("Crowd", 1.0f, -1, true, 1.0f);
    m_Sfx->PlaySFXOneShot("Game_HitCueball", 1.0f, -1, false, 1.0f);
    m_Sfx->StopSFX(0.7f);
    EXPECT_TRUE(m_Sfx->IsSFXFading());
    FramesFor(0.35);
    std::vector<float> volumes;
    for (const AudioOutputEvent& event : m_Audio.GetEvents()) {
        if (event.m_Kind == AudioOutputEvent::EKind::eVolume) {
            EXPECT_EQ(event.m_ClipName, "Long");
            volumes.push_back(event.m_Volume);
        }
    }
    // The clip check in the loop passes when there are no volume events at all, and back() needs
    // at least one.
    ASSERT_FALSE(volumes.empty());
    EXPECT_NEAR(volumes.back(), 0.5f, 0.05f);  // linear, half-way
    FramesFor(0.5);
    EXPECT_FALSE(m_Sfx->IsSFXFading());
    EXPECT_TRUE(m_Sfx->GetSFXFadeList().empty());
}

TEST_F(MusicSfxTest, ReleasingASetStopsEverySoundAndForgetsItsNames) {
    auto* player = static_cast<AudioPlayerPlatform*>(m_Sfx->GetAudioPlayer());
    m_Sfx->LoadSFXAudioClips({{"Game_HitCueball2", "Hit", {}, 1.0f}});
    EXPECT_EQ(player->GetClipRefCount("Hit"), 3);  // two play names and "Ball"'s main clip
    m_Sfx->PlaySFXOneShot("Crowd");
    m_Sfx->Release({{"Game_HitCueball2", "Hit", {}, 1.0f}});
    EXPECT_FALSE(m_Sfx->IsSFXRegistered("Game_HitCueball2"));
    EXPECT_TRUE(m_Sfx->IsSFXRegistered("Game_HitCueball"));
    EXPECT_EQ(player->GetClipRefCount("Hit"), 2);
    ASSERT_FALSE(m_Audio.GetEvents().empty());
    // The last event is a stop although only "Crowd" was playing, whose clip is not in the
    // released set.
    EXPECT_EQ(m_Audio.GetEvents().back().m_Kind, AudioOutputEvent::EKind::eStop);
}

TEST_F(MusicSfxTest, AClipTheBankDoesNotHavePlaysNothing) {
    m_Sfx->LoadSFXAudioClips({{"Missing", "NotInTheBank", {}, 1.0f}});
    // Registration does not depend on the bank, so the silence below is not the unknown-name case.
    EXPECT_TRUE(m_Sfx->IsSFXRegistered("Missing"));
    m_Sfx->PlaySFXOneShot("Missing");
    EXPECT_TRUE(m_Audio.GetPlays().empty());
}

}  // namespace
}  // namespace zp
