// The animation camera: clip lists played in order with unknown names skipped, the wait before
// an end is tested, repeating lists, a list that matches nothing (ending at once even when asked
// to repeat), and End.
#include "presentation/camera/CameraMaxAnimationController.h"
#include "presentation/camera/HeadlessCameraClipPlayer.h"
#include "presentation/venue_fixture.h"

namespace zp::test {
namespace {

// Sets up an animation camera with two clips: one played under the name "Short", and one whose
// empty name makes it go by its clip name. m_Player is a plain pointer into the player that the
// controller owns, kept to read which clips were played.
class CameraAnimationTest : public VenueFixture {
protected:
    void SetUp() override {
        VenueFixture::SetUp();
        m_Animation =
            &GetWorld().CreateObject("CameraMaxAnimation").AddComponent<CameraMaxAnimationController>();
        auto player = std::make_unique<HeadlessCameraClipPlayer>();
        // The pointer is taken before the move, which leaves the unique_ptr empty.
        m_Player = player.get();
        m_Animation->SetClipPlayer(std::move(player));
        m_Animation->Init({{"Short", "Clip_A"}, {"", "Clip_B"}}, Vector3(1.0f, 0.0f, 0.0f), false,
                          Vector3(2.0f, 2.0f, 2.0f));
        // Both clips are shorter than one 0.1 s tick, so they run out on their first tick and just
        // the waiting frames hold back the next one.
        m_Player->SetClipLength("Clip_A", 0.05f);
        m_Player->SetClipLength("Clip_B", 0.05f);
    }

    CameraMaxAnimationController* m_Animation = nullptr;
    HeadlessCameraClipPlayer* m_Player = nullptr;
};

TEST_F(CameraAnimationTest, InitPlacesAndScalesTheObjectAndAddsTheClips) {
    EXPECT_EQ(m_Animation->GetTransform().GetLocalPosition(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_Animation->GetTransform().GetLocalScale(), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(m_Animation->HasAnimation("Short"));
    EXPECT_TRUE(m_Animation->HasAnimation("Clip_B"));
    EXPECT_FALSE(m_Animation->HasAnimation("Clip_C"));
    // A controller that has not been triggered yet counts as finished, with its camera off.
    EXPECT_TRUE(m_Animation->HasFinished());
    EXPECT_FALSE(m_Animation->IsCameraOn());
}

TEST_F(CameraAnimationTest, PlaysTheListInOrderSkippingUnknownNames) {
    m_Animation->Trigger({"Short", "Unknown", "Clip_B"}, false);
    EXPECT_TRUE(m_Animation->IsCameraOn());
    EXPECT_TRUE(m_Animation->IsEnabled());
    // The end of a clip is not tested in the first five frames after it starts.
    for (int i = 0; i < CameraMaxAnimationController::d_WaitFramesAfterClipStart; ++i) {
        m_Animation->Tick(0.1f);
        EXPECT_EQ(m_Player->GetClipsPlayed().size(), 1u) << i;
    }
    // Clip_A ran out on the first tick, but its end is not looked at until this sixth one, which
    // starts Clip_B at once. The player logs clip names, hence "Clip_A" for the entry asked for as
    // "Short".
    m_Animation->Tick(0.1f);
    EXPECT_EQ(m_Player->GetClipsPlayed(), (std::vector<std::string>{"Clip_A", "Clip_B"}));
    // Clip_B needs six ticks in the same way, so ten are enough to reach the end of the list.
    for (int i = 0; i < 10; ++i) {
        m_Animation->Tick(0.1f);
    }
    EXPECT_TRUE(m_Animation->HasFinished());
    // It keeps showing the last frame until it is ended.
    EXPECT_TRUE(m_Animation->IsCameraOn());
    m_Animation->End();
    EXPECT_FALSE(m_Animation->IsCameraOn());
    EXPECT_FALSE(m_Animation->IsEnabled());
}

TEST_F(CameraAnimationTest, ARepeatingListStartsAgain) {
    m_Animation->Trigger({"Clip_B"}, true);
    // At six ticks a clip, thirty leave room for about five restarts; the check asks for three
    // plays in all.
    for (int i = 0; i < 30; ++i) {
        m_Animation->Tick(0.1f);
    }
    EXPECT_GE(m_Player->GetClipsPlayed().size(), 3u);
    EXPECT_FALSE(m_Animation->HasFinished());
}

// A repeating list with no playable clip would never reach an end by itself, so the controller has
// to give up during Trigger, with no tick needed. The empty list is held to the same rule.
TEST_F(CameraAnimationTest, AListThatMatchesNothingEndsAtOnceEvenWhenRepeating) {
    for (const bool repeat : {false, true}) {
        m_Animation->Trigger({"Nope", "Nothing"}, repeat);
        EXPECT_TRUE(m_Animation->HasFinished()) << repeat;
        EXPECT_FALSE(m_Animation->IsCameraOn()) << repeat;
        m_Animation->Trigger({}, repeat);
        EXPECT_TRUE(m_Animation->HasFinished()) << repeat;
    }
    EXPECT_TRUE(m_Player->GetClipsPlayed().empty());
}

// Plays its first clip for a frame, then refuses every clip.
class OnceOnlyPlayer : public ICameraClipPlayer {
public:
    void AddClip(const std::string&) override {}
    bool Play(const std::string&) override {
        // True on the first call alone, since m_Played is still false then; later calls refuse the
        // clip and leave nothing playing.
        m_Playing = !m_Played;
        m_Played = true;
        return m_Playing;
    }
    bool IsPlaying() const override { return m_Playing; }
    void Stop() override { m_Playing = false; }
    void Step(float) override { m_Playing = false; }

private:
    bool m_Played = false;
    bool m_Playing = false;
};

TEST_F(CameraAnimationTest, ARepeatingListThatStopsMatchingEndsAfterOnePass) {
    // m_Player still points at the player replaced here, so this test must not use it.
    m_Animation->SetClipPlayer(std::make_unique<OnceOnlyPlayer>());
    m_Animation->Trigger({"Unknown", "Clip_A"}, true);
    ASSERT_FALSE(m_Animation->HasFinished());
    // The first pass plays Clip_A; the next finds both names refused and must end the list in
    // spite of the repeat. The limit of 20 ticks keeps a controller that never finishes from
    // hanging the test.
    for (int i = 0; i < 20 && !m_Animation->HasFinished(); ++i) {
        m_Animation->Tick(0.1f);
    }
    EXPECT_TRUE(m_Animation->HasFinished());
}

}  // namespace
}  // namespace zp::test
