// A clip set placed with a scene registers its play names when it is created and releases them when
// it goes with its object; at quit the audio player closes and every sound stops.
#include "../effects_fixture.h"

#include "platform/scene/World.h"
#include "ui/audio/AudioClipsToLoad.h"
#include "ui/audio/AudioPlayerPlatform.h"

namespace zp {
namespace {

// Adds nothing to the fixture but a suite name; gtest builds a new fixture object for each test.
class ClipsToLoadTest : public EffectsFixture {};

TEST_F(ClipsToLoadTest, TheSetComesWithItsObjectAndGoesWithIt) {
    // The cast is unchecked, so the fixture's player must really be an AudioPlayerPlatform.
    auto* player = static_cast<AudioPlayerPlatform*>(m_Sfx->GetAudioPlayer());
    World& world = m_Runtime.GetWorld();
    SceneObject& venue = world.CreateObject("Venue");
    // Inactive first, so the list can be filled before the component is created. On an active
    // object, creation would meet an empty list and register nothing, as the next test shows.
    venue.SetActive(false);
    AudioClipsToLoad& clips = venue.AddComponent<AudioClipsToLoad>();
    clips.m_AudioClips = {{"VenueLoop", "Long", {}, 0.5f}, {"VenueClink", "Hit", {"HitAlt1"}, 1.0f}};
    EXPECT_FALSE(m_Sfx->IsSFXRegistered("VenueLoop")) << "nothing before it is created";
    venue.SetActive(true);
    EXPECT_TRUE(clips.IsLoaded());
    EXPECT_TRUE(m_Sfx->IsSFXRegistered("VenueLoop"));
    EXPECT_TRUE(m_Sfx->IsSFXRegistered("VenueClink"));
    EXPECT_EQ(player->GetClipRefCount("HitAlt1"), 2);  // "Ball"'s alternative and the venue's
    EXPECT_FALSE(clips.IsEnabled()) << "no per-frame calls";

    world.Destroy(venue);
    // The names are checked only after a frame has run, so release need not happen inside Destroy
    // itself.
    Frame();
    EXPECT_FALSE(m_Sfx->IsSFXRegistered("VenueLoop"));
    EXPECT_FALSE(m_Sfx->IsSFXRegistered("VenueClink"));
    EXPECT_EQ(player->GetClipRefCount("HitAlt1"), 1);
    EXPECT_TRUE(m_Sfx->IsSFXRegistered("Game_HitCueball")) << "the other sets stay";
}

TEST_F(ClipsToLoadTest, ReleasedOnceWhetherByHandOrWithItsObject) {
    auto* player = static_cast<AudioPlayerPlatform*>(m_Sfx->GetAudioPlayer());
    SceneObject& venue = m_Runtime.GetWorld().CreateObject("Venue");
    AudioClipsToLoad& clips = venue.AddComponent<AudioClipsToLoad>();
    EXPECT_FALSE(clips.IsLoaded()) << "an empty list registers nothing";
    // Too late for the original, which was created with an empty list; only the copy made next is
    // created with this entry and registers it.
    clips.m_AudioClips = {{"VenueClink", "Hit", {}, 1.0f}};
    SceneObject& copy = m_Runtime.GetWorld().Instantiate(venue);
    auto* copied = copy.GetComponent<AudioClipsToLoad>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->IsLoaded());
    // Two holds from elsewhere plus the copy's one. Release takes it from 3 to 2, and destroying
    // the copy must then leave 2, not 1.
    EXPECT_EQ(player->GetClipRefCount("Hit"), 3);
    copied->Release();
    EXPECT_EQ(player->GetClipRefCount("Hit"), 2);
    m_Runtime.GetWorld().Destroy(copy);
    Frame();
    EXPECT_EQ(player->GetClipRefCount("Hit"), 2) << "a second release would take another set's count";
}

TEST_F(ClipsToLoadTest, AtQuitThePlayerClosesAndEverySoundStops) {
    m_Sfx->PlayMusic("Crowd", 1.0f, 0.0f, true, "", 0);
    m_Sfx->PlaySFXOneShot("Game_HitCueball");
    Frame();
    // Without this, the check after quit could pass on music that never started.
    ASSERT_TRUE(m_Sfx->IsMusicPlaying(0));
    // Drops the events recorded so far, so the count below takes in only the stops sent at quit.
    m_Audio.Clear();
    // The quit step every component gets before the world goes.
    m_Runtime.GetWorld().SendApplicationQuit();
    EXPECT_FALSE(m_Sfx->IsMusicPlaying(0));
    int stops = 0;
    for (const AudioOutputEvent& event : m_Audio.GetEvents()) {
        stops += event.m_Kind == AudioOutputEvent::EKind::eStop ? 1 : 0;
    }
    EXPECT_EQ(stops, 2) << "the music and the effect";
    auto* player = static_cast<AudioPlayerPlatform*>(m_Sfx->GetAudioPlayer());
    // No set was released by hand and no object destroyed here, so quitting alone must bring the
    // count to 0.
    EXPECT_EQ(player->GetClipRefCount("Hit"), 0) << "the clips are let go";
}

}  // namespace
}  // namespace zp
