// The challenge's lives display and the flashing indicator on their shipped templates: the icons
// of the lives left, the life-used effect on the icon that goes out with its sound, nothing for a
// life that was not there; the indicator's start, its stop 0.3 s after going off, and its widgets.
#include "presentation/counters/counters_fixture.h"

#include "platform/scene/Transform.h"
#include "presentation/counters/HudFlashingIcon.h"
#include "presentation/counters/HudLives.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/EffectControllerSimple.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zp::test {
namespace {

// Drives two HUD widgets on placed components and checks what shows and sounds: which textures are
// on, which sounds were recorded, which animator triggers are set and which state is current. The
// lives cases compare the whole row of icons after a change, so a wrong icon anywhere in it fails.
// The indicator case depends on elapsed time, because its widgets go off at once while its
// animation runs on until the delayed stop.
class LivesTest : public CountersFixture {
protected:
    LivesTest() : m_Lives(PlaceComponent<HudLives>("CounterLives")) {}

    // Gives one entry per slot in the order of m_LivesTTs. Lives fill the row from index 0, so two
    // lives read as true, true, false, false, false.
    std::vector<bool> IconsOn() const {
        std::vector<bool> on;
        for (const Handle<TextureText2D3D>& icon : m_Lives.m_LivesTTs) {
            on.push_back(IsOn(icon.Get()));
        }
        return on;
    }
    // Counts over everything recorded so far, so a later check compares against the running total
    // and not against zero.
    int LifeLostSounds() const {
        const std::vector<std::string> played = SoundsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), "LifeLost"));
    }

    HudLives& m_Lives;
};

TEST_F(LivesTest, ALifeUsedPutsOutItsIconWithTheEffectAndTheSound) {
    ASSERT_EQ(m_Lives.m_LivesTTs.size(), 5u);
    EffectControllerSimple* effect = m_Lives.m_LifeUsedEffectController.Get();
    ASSERT_NE(effect, nullptr);
    // The second number is the lives left now, which lights two icons below; the first is the
    // amount that Reset goes back to.
    m_Lives.InitOnLevelLoad(3, 2);
    // No redraw before it is on.
    EXPECT_EQ(IconsOn(), (std::vector<bool>{false, false, false, false, false}));
    m_Lives.TurnOnOffManually(true);
    EXPECT_EQ(IconsOn(), (std::vector<bool>{true, true, false, false, false}));

    EXPECT_EQ(m_Lives.ReduceLives(), 1);
    EXPECT_EQ(IconsOn(), (std::vector<bool>{true, false, false, false, false}));
    // Going from 2 lives to 1 puts out index 1, so the effect has to be moved to that slot before
    // it plays.
    EXPECT_EQ(effect->GetTransform().GetLocalPosition(),
              m_Lives.m_LivesTTs[1]->GetTransform().GetLocalPosition());
    ASSERT_NE(effect->GetAnimatorControllerSimple(), nullptr);
    EXPECT_TRUE(effect->GetAnimatorControllerSimple()->GetTriggersSet().contains("Start"));
    Frame();
    EXPECT_EQ(LifeLostSounds(), 1);

    m_Lives.InitOnLevelLoad(3, 0);
    const Vector3 effectAt = effect->GetTransform().GetLocalPosition();
    // With no life left the result is -1. The sound total stays at the 1 from the earlier loss and
    // the effect keeps its place, even after a frame has run.
    EXPECT_EQ(m_Lives.ReduceLives(), -1);
    Frame();
    EXPECT_EQ(LifeLostSounds(), 1);
    EXPECT_EQ(effect->GetTransform().GetLocalPosition(), effectAt);
    EXPECT_EQ(IconsOn(), (std::vector<bool>{false, false, false, false, false}));

    // A new frame of the task refills them.
    m_Lives.Reset();
    EXPECT_EQ(m_Lives.GetNumExtraLivesCurrent(), 3);
    EXPECT_EQ(IconsOn(), (std::vector<bool>{true, true, true, false, false}));
    m_Lives.TurnOnOffManually(false);
    EXPECT_EQ(IconsOn(), (std::vector<bool>{false, false, false, false, false}));
}

TEST_F(LivesTest, TheScaleSwitchesBetweenNormalAndSmall) {
    m_Lives.SetNormalSmallHudScale();
    EXPECT_EQ(m_Lives.m_ScaleAdjustGO->GetTransform().GetLocalScale(), Vector3(0.7f, 0.7f, 0.7f));
    // Going back gives exactly 1.0, so the scale is set outright and not multiplied onto the 0.7.
    m_Lives.SetNormalScale();
    EXPECT_EQ(m_Lives.m_ScaleAdjustGO->GetTransform().GetLocalScale(), Vector3(1.0f, 1.0f, 1.0f));
}

class FlashingIconTest : public CountersFixture {};

TEST_F(FlashingIconTest, OnStartsAtOnceAndOffStopsThreeTenthsOfASecondLater) {
    HudFlashingIcon& icon = PlaceComponent<HudFlashingIcon>("CounterFlashingIcon");
    ASSERT_NE(icon.GetAnimator(), nullptr);
    ASSERT_FALSE(icon.GetTextureTexts().empty());
    EXPECT_FALSE(icon.IsEnabled());
    icon.TurnOnOffManually(true);
    EXPECT_TRUE(icon.IsEnabled());
    EXPECT_TRUE(IsOn(icon.GetTextureTexts().front()));
    FramesFor(0.5);
    EXPECT_EQ(icon.GetAnimator()->GetCurrentAnimatorStateInfo(0).m_Name, "On");

    icon.TurnOnOff(false, "");
    EXPECT_FALSE(IsOn(icon.GetTextureTexts().front()));
    // 0.25 s is still inside the 0.3 s wait; the next 0.1 s brings it to 0.35 s, past the stop.
    FramesFor(0.25);
    EXPECT_TRUE(icon.IsStopPending());
    EXPECT_EQ(icon.GetAnimator()->GetCurrentAnimatorStateInfo(0).m_Name, "On");
    FramesFor(0.1);
    EXPECT_FALSE(icon.IsStopPending());
    EXPECT_NE(icon.GetAnimator()->GetCurrentAnimatorStateInfo(0).m_Name, "On");
    // The component disables itself only after the animator has left its state, hence the extra
    // frames.
    Frame(2);
    EXPECT_FALSE(icon.IsEnabled());

    // On again before the stop: the stop is dropped.
    icon.TurnOnOffManually(true);
    FramesFor(0.5);
    icon.TurnOnOffManually(false);
    FramesFor(0.1);
    icon.TurnOnOffManually(true);
    // The dropped stop was due 0.3 s after going off. This wait runs well past that moment, so a
    // stop still pending would show as a state other than On.
    FramesFor(0.5);
    EXPECT_EQ(icon.GetAnimator()->GetCurrentAnimatorStateInfo(0).m_Name, "On");
    EXPECT_TRUE(icon.IsEnabled());
}

}  // namespace
}  // namespace zp::test
