// The like counters (tickets, chalk boosts, golden chalks) and the coin counter on their shipped
// templates: the capped texts, switching once, the coin count's timing, colours and animation
// delay, a total equal to the shown count, and the earned coins pulled towards the stack.
#include "presentation/counters/counters_fixture.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "presentation/counters/HudChalkBoosts.h"
#include "presentation/counters/HudCoins.h"
#include "presentation/counters/HudGoldenChalks.h"
#include "presentation/counters/HudTickets.h"
#include "ui/effects/AnimatorControllerSimple.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace zp::test {
namespace {

// Drives the HUD counters on their shipped templates and reads back what their widgets show. The
// ticket, chalk boost and golden chalk counters take their numbers from the fixture's wallet, so a
// test sets the wallet first and then calls the counter's refresh or turns it on. The coin counter
// is handed its totals directly: InitOnLevelLoad sets a starting count and SetNumCoins changes it,
// with a timed count if the counter is on. Time moves in frames of 1/100 s, so the timing checks
// count frames and don't depend on the machine's speed.
class LikeCountersTest : public CountersFixture {};

TEST_F(LikeCountersTest, TheCountIsCappedInTheTextOnly) {
    struct Counter {
        const char* m_Template;
        std::function<void(WalletAndInventory&, int)> m_Set;
        // Redraws the placed counter; returns its text and shadow.
        std::function<std::pair<std::string, std::string>(SceneObject&)> m_Shown;
    };
    const auto shown = [](TextureText2D3D* text, TextureText2D3D* shadow) {
        return std::make_pair(Text(text), Text(shadow));
    };
    const Counter counters[] = {
        {"CounterTickets", [](WalletAndInventory& w, int n) { w.RestoreTickets(n); },
         [&](SceneObject& o) {
             HudTickets& c = *o.GetComponent<HudTickets>();
             c.UpdateDisplayFromInventoryIncrease();
             return shown(c.m_NumTicketsTextTT.Get(), c.m_NumTicketsTextTTShadow.Get());
         }},
        {"CounterChalkBoosts", [](WalletAndInventory& w, int n) { w.RestoreChalkBoosts(n); },
         [&](SceneObject& o) {
             HudChalkBoosts& c = *o.GetComponent<HudChalkBoosts>();
             c.SetNumberOfChalkBoostsInDisplay();
             return shown(c.m_NumChalkBoostsTextTT.Get(), c.m_NumChalkBoostsTextTTShadow.Get());
         }},
        {"CounterGoldenChalks", [](WalletAndInventory& w, int n) { w.RestoreGoldenChalks(n); },
         [&](SceneObject& o) {
             HudGoldenChalks& c = *o.GetComponent<HudGoldenChalks>();
             c.UpdateFromInventory();
             return shown(c.m_NumChalksTextTT.Get(), c.m_NumChalksTextTTShadow.Get());
         }},
    };
    struct Case {
        int m_Count;
        const char* m_Text;
    };
    for (const Counter& counter : counters) {
        // One placed object serves all four counts, so each refresh has to replace the text left
        // by the one before.
        SceneObject& object = Place(counter.m_Template);
        // 99 and 100 are the two sides of the cap: 99 is still shown exactly, while 100 and 250
        // both read "99+".
        for (const Case& c : {Case{0, "0"}, Case{99, "99"}, Case{100, "99+"}, Case{250, "99+"}}) {
            counter.m_Set(Wallet(), c.m_Count);
            const auto [text, shadow] = counter.m_Shown(object);
            EXPECT_EQ(text, c.m_Text) << counter.m_Template << " " << c.m_Count;
            EXPECT_EQ(shadow, c.m_Text) << counter.m_Template << " " << c.m_Count;
        }
    }
    // The wallet is only read.
    EXPECT_EQ(Wallet().TicketsGetNumTickets(), 250);
}

TEST_F(LikeCountersTest, TheTicketCounterSwitchesOnceAndAFirstTurnOffSwitchesItsPartsOff) {
    HudTickets& tickets = PlaceComponent<HudTickets>("CounterTickets");
    // The loops below would pass without checking anything on an empty list, and front() needs an
    // element.
    ASSERT_FALSE(tickets.GetTTs().empty());
    EXPECT_EQ(tickets.GetOnFlag(), Engine::EOnOff::eUnset);
    // Parts left on by someone else: a turn-off from the never-switched state still takes them off.
    for (TextureText2D3D* tt : tickets.GetTTs()) {
        // Switches the part directly, behind the counter's back, so the counter's own flag is
        // still eUnset when it is told to turn off.
        tt->TurnOnOffManually(true);
    }
    tickets.TurnOnOffManually(false);
    EXPECT_EQ(tickets.GetOnFlag(), Engine::EOnOff::eOff);
    for (TextureText2D3D* tt : tickets.GetTTs()) {
        EXPECT_FALSE(tt->IsTurnedOn()) << tt->GetName();
    }
    // A second turn-off does nothing.
    tickets.GetTTs().front()->TurnOnOffManually(true);
    tickets.TurnOnOffManually(false);
    // The part lit by hand stays lit because the flag was already eOff. The counter goes by its
    // flag and doesn't look at the real state of its parts.
    EXPECT_TRUE(tickets.GetTTs().front()->IsTurnedOn());

    Wallet().RestoreTickets(5);
    tickets.TurnOnOffManually(true);
    // The wallet changed while the counter was off; turning it on is what brings the 5 into the
    // text.
    EXPECT_EQ(Text(tickets.m_NumTicketsTextTT.Get()), "5");
    for (TextureText2D3D* tt : tickets.GetTTs()) {
        EXPECT_TRUE(tt->IsTurnedOn()) << tt->GetName();
    }
    // On again: no second redraw.
    Wallet().RestoreTickets(7);
    tickets.TurnOnOff(true, "ignored,parameters");
    // The wallet holds 7 by now, but turning on a counter that is already on leaves the old 5. A
    // change made while it is on needs one of the UpdateDisplay calls.
    EXPECT_EQ(Text(tickets.m_NumTicketsTextTT.Get()), "5");

    // A disabled counter refuses to turn on.
    tickets.TurnOnOffManually(false);
    tickets.SetEnable(false);
    tickets.TurnOnOffManually(true);
    // The refused turn-on must leave the flag at eOff as well; a flag set to eOn with dark parts
    // would make the next real turn-on look like a repeat and do nothing.
    EXPECT_EQ(tickets.GetOnFlag(), Engine::EOnOff::eOff);
    EXPECT_FALSE(IsOn(tickets.m_NumTicketsTextTT.Get()));
}

TEST_F(LikeCountersTest, AddedAndUsedPlayTheirAnimations) {
    HudChalkBoosts& boosts = PlaceComponent<HudChalkBoosts>("CounterChalkBoosts");
    ASSERT_NE(boosts.GetAnimatorController(), nullptr);
    boosts.TurnOnOffManually(true);
    Wallet().RestoreChalkBoosts(2);
    // The decrease call takes the new total from the wallet and does no subtraction of its own, so
    // the wallet has to be updated before it.
    boosts.UpdateDisplayFromInventoryDecrease();
    EXPECT_EQ(Text(boosts.m_NumChalkBoostsTextTT.Get()), "2");
    EXPECT_TRUE(boosts.GetAnimatorController()->GetTriggersSet().contains("ChalkBoostsUsed"));
    EXPECT_EQ(boosts.GetNumberOfChalkBoosts(), 2);
    EXPECT_EQ(boosts.GetTransformPivot(), &boosts.m_MainPivotGO->GetTransform());

    HudTickets& tickets = PlaceComponent<HudTickets>("CounterTickets");
    // This counter was never turned on, yet the call still sets its trigger: the added animation
    // doesn't depend on the on flag.
    tickets.UpdateDisplayFromInventoryIncrease();
    EXPECT_TRUE(tickets.GetAnimatorController()->GetTriggersSet().contains("TicketsAdded"));
    EXPECT_EQ(tickets.GetPosition(), tickets.m_MainPivotTT->GetTransform().GetPosition());
}

// --- The coin counter ---

class CoinsTest : public CountersFixture {
protected:
    // The base class is built first, so the world, the wallet and the sounds exist before the
    // template is placed. PlaceComponent throws when the component is missing, so the reference is
    // bound to a real one.
    CoinsTest() : m_Coins(PlaceComponent<HudCoins>("CounterCoins")) {}

    std::string Shown() const { return Text(m_Coins.m_MainTextTT.Get()); }
    TextureText2D3D* Floating() const { return m_Coins.m_FloatingTextTT.Get(); }

    // Owned by the world inside the fixture's runtime, which outlives this derived part of the
    // test object.
    HudCoins& m_Coins;
};

TEST_F(CoinsTest, TheCountShowsThousandsAndIsCappedAbove99999) {
    struct Case {
        int m_Coins;
        const char* m_Text;
    };
    // The cases sit on the edges of the format: 999 to 1000 brings in the comma, 99999 to 100000
    // the cap, and a negative total keeps its sign in front of the grouped digits.
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{99999, "99,999"},
                          Case{100000, "99,999+"}, Case{-1234, "-1,234"}}) {
        m_Coins.InitOnLevelLoad(c.m_Coins);
        EXPECT_EQ(Shown(), c.m_Text) << c.m_Coins;
        EXPECT_EQ(Text(m_Coins.m_MainTextShadowTT.Get()), c.m_Text) << c.m_Coins;
        // The cap belongs to the text alone: at 100000 the widget reads "99,999+" while the
        // counter still returns 100000.
        EXPECT_EQ(m_Coins.GetNumCoins(), c.m_Coins);
    }
}

TEST_F(CoinsTest, ANewTotalWhileOffShowsAtOnceWithNothingElse) {
    m_Coins.InitOnLevelLoad(100);
    // Going from 100 to 40 is a loss that would start the count, the floating text and the
    // particles if the counter were on.
    m_Coins.SetNumCoins(40);
    EXPECT_EQ(Shown(), "40");
    EXPECT_FALSE(m_Coins.IsCoinsChangingActive());
    EXPECT_FALSE(IsOn(Floating()));
    EXPECT_FALSE(m_Coins.m_CoinsUsedParticleSystem->IsPlaying());
    EXPECT_FALSE(m_Coins.GetAnimatorController()->IsPlaying());
    m_Coins.TurnOnOffManually(true);
    EXPECT_EQ(Shown(), "40");
    EXPECT_TRUE(IsOn(m_Coins.m_MainTextTT.Get()));
    EXPECT_TRUE(IsOn(m_Coins.m_CoinStackTT.Get()));
    // Turning on afterwards doesn't replay the change that was missed: the floating "-60" stays
    // hidden.
    EXPECT_FALSE(IsOn(Floating()));
}

TEST_F(CoinsTest, AGainCountsUpAtOnceAndALossStartsItsAnimationLate) {
    struct Case {
        const char* m_Name;
        int m_From;
        int m_To;
        const char* m_FloatingText;
        Color m_Colour;
        // True for the loss row; it also picks which of the two particle systems is expected to
        // play.
        bool m_AnimationDelayed;
        const char* m_TextTrigger;
    };
    for (const Case& c :
         {Case{"gain", 100, 350, "+250", Color(1.0f, 0.92156863f, 0.015686275f, 1.0f), false, "StartTextUp"},
          Case{"loss", 300, 200, "-100", Color(1.0f, 0.0f, 0.0f, 1.0f), true, "StartTextDown"}}) {
        // The second row reuses the counter, so it is switched off first. Its starting count is
        // then set while off, and the later turn-on begins from a resting state.
        m_Coins.TurnOnOffManually(false);
        m_Coins.InitOnLevelLoad(c.m_From);
        m_Coins.TurnOnOffManually(true);
        Frame();
        m_Coins.SetNumCoins(c.m_To);
        EXPECT_EQ(Text(Floating()), c.m_FloatingText) << c.m_Name;
        EXPECT_EQ(Floating()->GetColour(), c.m_Colour) << c.m_Name;
        EXPECT_TRUE(IsOn(Floating())) << c.m_Name;
        EXPECT_TRUE(m_Coins.IsCoinsChangingActive()) << c.m_Name;
        // The real total jumps to the target at once; the number on show is what takes time to
        // follow.
        EXPECT_EQ(m_Coins.GetNumCoins(), c.m_To) << c.m_Name;
        // The step is signed coins per second, chosen so that any change takes 1.666 s: +250 gives
        // about 150 a second and -100 about -60.
        EXPECT_FLOAT_EQ(m_Coins.GetNumCoinsStep(), static_cast<float>(c.m_To - c.m_From) / 1.666f)
            << c.m_Name;
        ParticleSystem* particles =
            (c.m_AnimationDelayed ? m_Coins.m_CoinsUsedParticleSystem : m_Coins.m_CoinsEarnedParticleSystem)
                .Get();
        EXPECT_TRUE(particles->IsPlaying()) << c.m_Name;
        AnimatorControllerSimple* animator = m_Coins.GetAnimatorController();
        EXPECT_EQ(animator->IsStartDelayPending(), c.m_AnimationDelayed) << c.m_Name;

        FramesFor(0.6);
        // The count moves from the start either way.
        const float shown = m_Coins.GetNumCoinsShown();
        // After 60 frames the gain has moved by about 90 coins and the loss by about 36, so a
        // margin of 10 proves movement in both without fixing the exact value.
        EXPECT_GT(std::abs(shown - static_cast<float>(c.m_From)), 10.0f) << c.m_Name;
        // At 0.6 s the loss animation is still waiting while its number already falls. With the
        // check at 0.75 s below, this places the end of the delay between the two.
        EXPECT_EQ(animator->IsStartDelayPending(), c.m_AnimationDelayed) << c.m_Name;
        FramesFor(0.15);
        EXPECT_FALSE(animator->IsStartDelayPending()) << c.m_Name;
        EXPECT_TRUE(animator->GetTriggersSet().contains(c.m_TextTrigger)) << c.m_Name;

        // On the target after 1.666 s, and still there until the animation ends the change.
        FramesFor(1.666 - 0.75 - 0.05);
        // 60 + 15 + 87 frames have run, which is 1.62 s, just short of 1.666 s. The 7 frames that
        // follow reach 1.69 s, so the arrival is caught from both sides.
        EXPECT_NE(m_Coins.GetNumCoinsShown(), static_cast<float>(c.m_To)) << c.m_Name;
        FramesFor(0.07);
        // Exact equality is meant: the count has to land on the target and not stop a fraction
        // beside it or run past it.
        EXPECT_EQ(m_Coins.GetNumCoinsShown(), static_cast<float>(c.m_To)) << c.m_Name;
        // Plain to_string matches because both targets, 350 and 200, are below 1000 and so have no
        // comma.
        EXPECT_EQ(Shown(), std::to_string(c.m_To)) << c.m_Name;
        EXPECT_TRUE(m_Coins.IsCoinsChangingActive()) << c.m_Name;
        // Arrival alone doesn't end the change. These 300 frames give the animation time to
        // finish, which clears the active state and hides the floating text.
        FramesFor(3.0);
        EXPECT_FALSE(m_Coins.IsCoinsChangingActive()) << c.m_Name;
        EXPECT_FALSE(IsOn(Floating())) << c.m_Name;
        EXPECT_EQ(Shown(), std::to_string(c.m_To)) << c.m_Name;
    }
}

TEST_F(CoinsTest, ATotalEqualToTheShownCountShowsAndStartsNothing) {
    m_Coins.InitOnLevelLoad(120);
    m_Coins.TurnOnOffManually(true);
    Frame();
    // The difference is zero, so there is no "+0" to float and neither the gain nor the loss
    // particles have a reason to start.
    m_Coins.SetNumCoins(120);
    EXPECT_FALSE(IsOn(Floating()));
    EXPECT_FALSE(m_Coins.IsCoinsChangingActive());
    EXPECT_FALSE(m_Coins.GetAnimatorController()->IsPlaying());
    EXPECT_FALSE(m_Coins.m_CoinsEarnedParticleSystem->IsPlaying());
    EXPECT_FALSE(m_Coins.m_CoinsUsedParticleSystem->IsPlaying());
    EXPECT_EQ(Shown(), "120");
}

TEST_F(CoinsTest, ADisabledCounterStaysOffAndTurningOffHidesEveryPart) {
    m_Coins.SetEnable(false);
    m_Coins.TurnOnOffManually(true);
    // Compared with eOn and not with eOff because a counter that was never switched may still be
    // eUnset after a refused turn-on.
    EXPECT_NE(m_Coins.GetOnFlag(), Engine::EOnOff::eOn);
    EXPECT_FALSE(IsOn(m_Coins.m_MainTextTT.Get()));
    m_Coins.SetEnable(true);
    m_Coins.TurnOnOff(true, "");
    // The total is taken relative to the current one, since this test sets no starting count. The
    // change puts the floating text up, so the turn-off below has to hide it in the middle of a
    // count.
    m_Coins.SetNumCoins(m_Coins.GetNumCoins() + 10);
    EXPECT_TRUE(IsOn(Floating()));
    m_Coins.TurnOnOff(false, "");
    for (TextureText2D3D* tt : {m_Coins.m_MainTextTT.Get(), m_Coins.m_MainTextShadowTT.Get(),
                                m_Coins.m_CoinStackTT.Get(), Floating()}) {
        EXPECT_FALSE(IsOn(tt)) << tt->GetName();
    }
}

TEST_F(CoinsTest, EarnedCoinsArePulledTowardsTheStackWhileCountingUp) {
    m_Coins.InitOnLevelLoad(0);
    m_Coins.TurnOnOffManually(true);
    Frame();
    m_Coins.SetNumCoins(500);
    // Gives the burst time to put particles in the list; the ASSERT below stops the test if there
    // are none to compare.
    Frame(2);
    ParticleSystem& particles = *m_Coins.m_CoinsEarnedParticleSystem.Get();
    // A copy, because the next frame changes the system's particles and the old positions and
    // velocities are needed afterwards.
    const std::vector<ParticleSystem::Particle> before = particles.GetParticles();
    ASSERT_FALSE(before.empty());
    // The stack's world position is brought into the particle system's local space, the space in
    // which the particle positions are compared.
    const Vector3 stack =
        particles.GetTransform().InverseTransformPoint(m_Coins.m_CoinStackTT->GetTransform().GetPosition());
    Frame();
    const std::vector<ParticleSystem::Particle>& after = particles.GetParticles();
    // New particles may join during the frame. The loop pairs old and new by index, so the earlier
    // ones must keep their places.
    ASSERT_GE(after.size(), before.size());
    const float dt = static_cast<float>(d_Step);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The frame's pull; the particle's own move within the frame shifts it a little.
        const Vector3 pull = (stack - before[i].m_Position) * (dt * HudCoins::d_ParticlePullPerSecond);
        // The pull grows with distance: a particle 2 units from the stack gains 2 x 0.01 x
        // d_ParticlePullPerSecond in one frame, and one already at the stack gains nothing.
        const Vector3 gained = after[i].m_Velocity - before[i].m_Velocity;
        EXPECT_NEAR(gained.x, pull.x, 2e-4f) << i;
        EXPECT_NEAR(gained.y, pull.y, 2e-4f) << i;
        EXPECT_NEAR(gained.z, pull.z, 2e-4f) << i;
    }
}

}  // namespace
}  // namespace zp::test
