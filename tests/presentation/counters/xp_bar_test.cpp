// The experience bar on its shipped template, over the profile: turning on reads the stored
// points, an award waits its delay and 1.2 s, counts, calls back once per full bar and stores the
// points; awards to a bar that is disabled, inactive, off or left mid-count keep their points.
#include "presentation/counters/counters_fixture.h"

#include "platform/render/Material.h"
#include "presentation/counters/HudXP.h"
#include "ui/effects/AnimatorControllerSimple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace zp::test {
namespace {

// Follows awarded points along two routes: the profile, which holds them as soon as AddXPPoints
// returns, and the count on the bar, which catches up over later frames. The tests write the
// profile with Store before turning the bar on, because turning on is what loads those values.
// Time is then stepped to just before and just after a expected change, so the waits in the tests
// add up and depend on one another.
class XPBarTest : public CountersFixture {
protected:
    XPBarTest() : m_Object(Place("CounterXP")), m_Bar(*m_Object.GetComponent<HudXP>()) {}

    int Stored(const char* name) { return Profile().GetInt("Engine", name); }
    // An ASSERT that fails here leaves only this helper; the calling test carries on.
    void Store(int current, int required, int total) {
        ASSERT_TRUE(Profile().SetInt("Engine", "XPCurrent", current));
        ASSERT_TRUE(Profile().SetInt("Engine", "XPRequired", required));
        ASSERT_TRUE(Profile().SetInt("Engine", "XPTotal", total));
    }
    std::string Number() const { return Text(m_Bar.m_TextXPNumber.Get()); }
    // Reads the fraction from the fill's material, so it checks what is drawn and not the bar's
    // own counters.
    float Fill() const { return m_Bar.m_BarFillTT->GetMaterial()->GetFloat(HudXP::d_FillFracName); }

    // Must stay declared before m_Bar: members are initialised in declaration order, and m_Bar is
    // looked up on this object.
    SceneObject& m_Object;
    HudXP& m_Bar;
    int m_Callbacks = 0;
};

TEST_F(XPBarTest, ItsValuesAreRegisteredAndTurningOnShowsTheStoredPoints) {
    EXPECT_TRUE(Profile().DoesPreferenceKeyExist("Engine", "XPRequired", -1));
    // Read before any Store, so these are the registered defaults.
    EXPECT_EQ(Stored("XPRequired"), 500);
    EXPECT_EQ(Stored("XPCurrent"), 0);
    Store(125, 500, 900);
    m_Bar.TurnOnOff(true, "ignored");
    EXPECT_EQ(m_Bar.GetPointsCurrent(), 125);
    EXPECT_EQ(m_Bar.GetPointsRequired(), 500);
    EXPECT_EQ(m_Bar.GetPointsTotal(), 900);
    // The number is the points within the current bar, not the total of 900.
    EXPECT_EQ(Number(), "125");
    // 125 of 500 points is a quarter of the bar.
    EXPECT_FLOAT_EQ(Fill(), 0.25f);
    EXPECT_TRUE(IsOn(m_Bar.m_BarTT.Get()));
    EXPECT_TRUE(IsOn(m_Bar.m_TextXP.Get()));
    // The player does not own the double-experience item.
    EXPECT_FALSE(IsOn(m_Bar.m_XPTextureTT.Get()));
    m_Bar.TurnOnOffManually(false);
    EXPECT_FALSE(IsOn(m_Bar.m_BarFillTT.Get()));
}

TEST_F(XPBarTest, AnAwardPastTheRequiredPointsCallsBackOnceAndEndsOnTheRestStored) {
    Store(400, 500, 1000);
    m_Bar.TurnOnOffManually(true);
    m_Bar.AddXPPoints(
        600, [this] { ++m_Callbacks; }, false, 0.0f);
    // The profile has the points at once.
    EXPECT_EQ(Stored("XPTotal"), 1600);
    // 400 + 600 is stored whole, above the 500 required; the full bar is taken off only when the
    // count passes it.
    EXPECT_EQ(Stored("XPCurrent"), 1000);
    EXPECT_TRUE(IsOn(m_Bar.m_XPHighlightRing.Get()));
    EXPECT_TRUE(m_Bar.GetAnimatorController()->GetTriggersSet().contains("Flash"));
    // Still inside the 1.2 s wait, so the shown points have not moved from 400.
    FramesFor(1.15);
    EXPECT_EQ(m_Bar.GetPointsShown(), 400.0f);
    // 600 points at 240 a second: the bar fills about 0.42 s into the count.
    FramesFor(0.05 + 0.35);
    EXPECT_EQ(m_Callbacks, 0);
    // The last check was 0.35 s into the count, at about 400 + 84 = 484. This step reaches 0.5 s,
    // about 520, so the bar has filled once and 1000 - 500 = 500 is stored.
    FramesFor(0.15);
    EXPECT_EQ(m_Callbacks, 1);
    EXPECT_EQ(m_Bar.GetPointsCurrent(), 500);
    EXPECT_EQ(Stored("XPCurrent"), 500);
    FramesFor(2.5);
    // The rest ends exactly on the 500 required. That leaves the bar full with no second callback.
    EXPECT_EQ(m_Callbacks, 1);
    EXPECT_FALSE(m_Bar.IsXPChangeActive());
    EXPECT_EQ(m_Bar.GetPointsShown(), 500.0f);
    EXPECT_EQ(Number(), "500");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Stored("XPCurrent"), 500);
    EXPECT_EQ(m_Bar.GetPointsTotal(), 1600);
}

TEST_F(XPBarTest, TheDelayComesBeforeTheAwardAndTheCountWaitsAnother1_2Seconds) {
    // m_CountTime is how long the count lasts, whatever the award: 600 points above and 100 here
    // both take 2.5 s, and the short form takes 1.5 s.
    struct Case {
        float m_Delay;
        bool m_Short;
        float m_CountTime;
    };
    for (const Case& c : {Case{0.0f, false, 2.5f}, Case{2.0f, false, 2.5f}, Case{0.0f, true, 1.5f}}) {
        Store(0, 500, 0);
        // Off and on again makes the bar load the fresh zero instead of keeping the 100 points of
        // the previous case.
        m_Bar.TurnOnOffManually(false);
        m_Bar.TurnOnOffManually(true);
        m_Bar.AddXPPoints(100, {}, c.m_Short, c.m_Delay);
        EXPECT_EQ(m_Bar.IsAwardDelayPending(), c.m_Delay > 0.0f) << c.m_Delay;
        EXPECT_EQ(m_Bar.IsXPChangeActive(), c.m_Delay == 0.0f) << c.m_Delay;
        if (c.m_Delay > 0.0f) {
            // Stops 0.05 s short of the delay; the step after it ends 0.05 s past it.
            FramesFor(c.m_Delay - 0.05);
            EXPECT_FALSE(m_Bar.IsXPChangeActive());
            EXPECT_FALSE(IsOn(m_Bar.m_XPHighlightRing.Get()));
            FramesFor(0.1);
            EXPECT_TRUE(m_Bar.IsXPChangeActive());
        }
        EXPECT_TRUE(
            m_Bar.GetAnimatorController()->GetTriggersSet().contains(c.m_Short ? "ShortFlash" : "Flash"));
        // A delayed award is already 0.05 s into its wait here, so this reaches at most 1.15 s of
        // the 1.2 s.
        FramesFor(1.1);
        EXPECT_EQ(m_Bar.GetPointsShown(), 0.0f) << c.m_Delay;
        FramesFor(0.1 + c.m_CountTime * 0.5);
        // Half the count time gives half of 100 points. The tolerance covers the 0.05 s lead of
        // the delayed case, about 2 points at 40 a second.
        EXPECT_NEAR(m_Bar.GetPointsShown(), 50.0f, 6.0f) << c.m_Delay << c.m_Short;
        FramesFor(c.m_CountTime * 0.5 + 0.1);
        EXPECT_FALSE(m_Bar.IsXPChangeActive()) << c.m_Delay;
        EXPECT_EQ(Stored("XPCurrent"), 100);
        FramesFor(2.0);
    }
}

TEST_F(XPBarTest, TheAwardsEventsPlayItsSoundsAndSwitchTheHighlights) {
    Store(0, 500, 0);
    m_Bar.TurnOnOffManually(true);
    m_Bar.AddXPPoints(50, {}, false, 0.0f);
    // Just past the 1.2 s wait, when the count has begun and its looping sound should be running.
    FramesFor(1.25);
    EXPECT_TRUE(IsOn(m_Bar.m_XPHighlightBar.Get()));
    const std::vector<std::string> played = SoundsPlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "XPAddPart1"), played.end());
    EXPECT_TRUE(m_Sfx->IsMusicPlaying(HudXP::d_SoundLoopMusicChannel));
    FramesFor(3.0);
    EXPECT_FALSE(IsOn(m_Bar.m_XPHighlightRing.Get()));
    FramesFor(1.0);
    EXPECT_FALSE(IsOn(m_Bar.m_XPHighlightBar.Get()));
}

// --- Awards nobody sees keep their points ---

TEST_F(XPBarTest, AnAwardToADisabledInactiveOrOffBarGoesToTheProfileAtOnce) {
    // m_Hide puts the bar into the state under test just before the award.
    struct Case {
        const char* m_Name;
        std::function<void(HudXP&, SceneObject&)> m_Hide;
    };
    for (const Case& c : {
             Case{"disabled",
                  [](HudXP&bar, SceneObject&) {
                      // Turned on first, so that being disabled is the only thing that keeps the
                      // bar from counting.
                      bar.TurnOnOffManually(true);
                      bar.SetEnable(false);
                  }},
             Case{"inactive",
                  [](HudXP&bar, SceneObject&object) {
                      bar.TurnOnOffManually(true);
                      object.SetActive(false);
                  }},
             Case{"off", [](HudXP&bar, SceneObject&) { bar.TurnOnOffManually(false); }},
         }) {
        Store(400, 500, 1000);
        // Undoes what the previous case did to the bar and its object, so that each case starts
        // enabled, active and off.
        m_Bar.SetEnable(true);
        m_Object.SetActive(true);
        m_Bar.TurnOnOffManually(false);
        m_Callbacks = 0;
        c.m_Hide(m_Bar, m_Object);
        // No frame runs before the checks, so the callbacks must come from within this call: 400 +
        // 700 = 1100, less two bars of 500, leaves 100.
        m_Bar.AddXPPoints(
            700, [this] { ++m_Callbacks; }, false, 0.0f);
        EXPECT_EQ(Stored("XPTotal"), 1700) << c.m_Name;
        // Two full bars: the rank goes up at each, and the rest stays.
        EXPECT_EQ(m_Callbacks, 2) << c.m_Name;
        EXPECT_EQ(Stored("XPCurrent"), 100) << c.m_Name;
        EXPECT_FALSE(m_Bar.IsXPChangeActive()) << c.m_Name;
    }
}

TEST_F(XPBarTest, ABarTurnedOffDuringTheDelayAppliesTheAwardWhenItComes) {
    Store(100, 500, 100);
    m_Bar.TurnOnOffManually(true);
    m_Bar.AddXPPoints(50, {}, false, 1.0f);
    EXPECT_EQ(Stored("XPCurrent"), 150);
    m_Bar.TurnOnOffManually(false);
    FramesFor(1.1);
    EXPECT_FALSE(m_Bar.IsXPChangeActive());
    // Still 150 and not 200: the award was stored when it was made and must not be added again
    // when the delay ends.
    EXPECT_EQ(Stored("XPCurrent"), 150);
    m_Bar.TurnOnOffManually(true);
    EXPECT_EQ(m_Bar.GetPointsCurrent(), 150);
}

TEST_F(XPBarTest, LeavingTheSceneMidCountKeepsThePoints) {
    Store(100, 500, 100);
    m_Bar.TurnOnOffManually(true);
    m_Bar.AddXPPoints(200, {}, false, 0.5f);
    // Delay, wait and 1.0 s of the 2.5 s count: about 80 of the 200 points are shown when the
    // object goes.
    FramesFor(0.5 + 1.2 + 1.0);
    ASSERT_TRUE(m_Bar.IsXPChangeActive());
    // m_Object and m_Bar are not used after this; the rest works on a new bar.
    m_Object.Destroy();
    Frame();
    OpenProfile();
    // The whole 100 + 200, not the roughly 180 that the count had reached.
    EXPECT_EQ(Stored("XPCurrent"), 300);
    EXPECT_EQ(Stored("XPTotal"), 300);
    // A new bar shows them.
    HudXP& again = PlaceComponent<HudXP>("CounterXP");
    again.TurnOnOffManually(true);
    EXPECT_EQ(again.GetPointsCurrent(), 300);
}

TEST_F(XPBarTest, TheDoubleExperienceMarkFollowsTheItem) {
    Store(0, 500, 0);
    m_Bar.TurnOnOffManually(true);
    EXPECT_FALSE(IsOn(m_Bar.m_XPTextTT.Get()));
    m_Bar.XPMultiplierSetActive(true);
    EXPECT_TRUE(IsOn(m_Bar.m_XPTextureTT.Get()));
    EXPECT_TRUE(IsOn(m_Bar.m_XPTextTT.Get()));
    EXPECT_TRUE(m_Bar.GetAnimatorController()->GetTriggersSet().contains("XPMultiplierBought"));
    FramesFor(1.0);
    m_Bar.XPMultiplierSetActive(false);
    // Ending only starts an animation, so the mark is checked after it has had time to play.
    EXPECT_TRUE(m_Bar.GetAnimatorController()->GetTriggersSet().contains("XPMultiplierEnd"));
    // The end animation's last event switches the mark off.
    FramesFor(1.0);
    EXPECT_FALSE(IsOn(m_Bar.m_XPTextureTT.Get()));
    EXPECT_FALSE(IsOn(m_Bar.m_XPTextTT.Get()));
    // Owned: the mark shows whenever the bar turns on.
    m_Bar.TurnOnOffManually(false);
    // Set while the bar is off, so the mark can appear only if the bar remembers the item until it
    // is turned on.
    m_Bar.XPMultiplierSetActive(true);
    m_Bar.TurnOnOffManually(true);
    EXPECT_TRUE(IsOn(m_Bar.m_XPTextTT.Get()));
}

}  // namespace
}  // namespace zp::test
