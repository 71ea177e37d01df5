// The small ball widgets made from their shipped templates: the ghost ball's flashes, delay and
// time limit; the activity marker's mesh cycle 1, 2, 3, 2 and its busy ring, the sync-wait
// marker's 0, 1, 2, 3; the computer's progress bar's fill; the auto-aim marker following its
// ball and going out after its stop delay.
#include "presentation/hud/hud_balls_fixture.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "presentation/balls/Ball.h"
#include "presentation/hud/HudAutoAimer.h"
#include "presentation/hud/HudCPUProgressBar.h"
#include "presentation/hud/HudGhostBall.h"
#include "presentation/hud/HudOnlineActiveMarker.h"
#include "presentation/hud/HudOnlineSyncWaitMarker.h"
#include "ui/text/TextureText2D3D.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zp {
namespace {

class HudMarkers : public test::HudBallsFixture {
protected:
    // The meshes a marker shows over two 2 s cycles, sampled in the middle of each quarter.
    template <class Marker>
    std::vector<int> MeshCycle(Marker& marker) {
        std::vector<int> meshes;
        FramesFor(0.25);
        for (int quarter = 0; quarter < 8; ++quarter) {
            meshes.push_back(marker.GetMeshIndex());
            FramesFor(0.5);
        }
        return meshes;
    }
};

// Whether a widget's elements are on and shown.
bool Shown(const HudTextureTexts& texts) {
    bool shown = !texts.IsEmpty();
    for (TextureText2D3D* element : texts.Get()) {
        shown = shown && element->IsTurnedOn() && element->GetVisible();
    }
    return shown;
}

TEST_F(HudMarkers, GhostBallFlashesShowsAndStops) {
    struct Case {
        const char* m_Name;
        float m_Duration;
        int m_Flashes;
        float m_Delay;
        // Shown at these times after the trigger (s), hidden at the others listed.
        std::vector<double> m_ShownAt;
        std::vector<double> m_HiddenAt;
    };
    const Case cases[] = {
        // No time limit, no flashing: at once, and it stays.
        {"steady", -1.0f, 0, 0.0f, {0.02, 1.0, 3.0}, {}},
        // Six flashes of 0.2 s on and 0.2 s off, the last one starting at 2.0 s and staying.
        {"six flashes",
         -1.0f,
         6,
         0.0f,
         {0.1, 0.5, 0.9, 1.3, 1.7, 2.25, 2.5, 4.0},
         {0.3, 0.7, 1.1, 1.5, 1.95}},
        {"delayed", -1.0f, -1, 0.3f, {0.35, 1.0}, {0.1, 0.25}},
        {"time limit", 0.5f, -1, 0.0f, {0.1, 0.45}, {0.55, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        HudGhostBall& ghost = Instantiate<HudGhostBall>("HudBallsGhostBall");
        EXPECT_FALSE(ghost.IsEnabled());
        ghost.SetVisible(true, true);
        ghost.Trigger(c.m_Duration, c.m_Flashes, c.m_Delay);
        std::vector<std::pair<double, bool>> checks;
        for (double t : c.m_ShownAt) {
            checks.emplace_back(t, true);
        }
        for (double t : c.m_HiddenAt) {
            checks.emplace_back(t, false);
        }
        std::sort(checks.begin(), checks.end());
        double elapsed = 0.0;
        for (const auto& [at, shown] : checks) {
            FramesFor(at - elapsed);
            elapsed = at;
            EXPECT_EQ(Shown(ghost.GetTextureTexts()), shown) << "at " << at << " s";
        }
        if (c.m_Flashes > 0) {
            EXPECT_EQ(ghost.GetFlashingCnt(), c.m_Flashes);
        }
        ghost.Stop();
        EXPECT_FALSE(Shown(ghost.GetTextureTexts()));
        EXPECT_FALSE(ghost.IsEnabled());
    }
}

TEST_F(HudMarkers, GhostBallStoppedDuringItsDelayStaysOut) {
    HudGhostBall& ghost = Instantiate<HudGhostBall>("HudBallsGhostBall");
    ghost.SetVisible(true, true);
    ghost.Trigger(-1.0f, 0, 0.3f);
    FramesFor(0.1);
    ghost.Stop();
    FramesFor(0.5);
    EXPECT_FALSE(Shown(ghost.GetTextureTexts()));
    EXPECT_FALSE(ghost.IsShowing());
}

TEST_F(HudMarkers, GhostBallVisibilityIsAppliedOnAChangeOrWhenForced) {
    HudGhostBall& ghost = Instantiate<HudGhostBall>("HudBallsGhostBall");
    ghost.Trigger(-1.0f, -1, 0.0f);
    Frame();
    // Started while not visible: on but hidden.
    EXPECT_FALSE(ghost.IsShowing());
    ghost.SetVisible(true, false);
    EXPECT_TRUE(ghost.IsShowing());
    // The display alone hidden: the same flag is not applied again unless forced.
    ghost.SetVisibleDisplay(false);
    ghost.SetVisible(true, false);
    EXPECT_FALSE(ghost.IsShowing());
    ghost.SetVisible(true, true);
    EXPECT_TRUE(ghost.IsShowing());
    const Vector3 aim(0.25f, 0.0f, -1.5f);
    ghost.SetPosition(aim);
    EXPECT_EQ(ghost.GetTransform().GetPosition(), aim);
}

TEST_F(HudMarkers, ActiveMarkerCyclesOneTwoThreeTwoAndShowsItsRingWhileBusy) {
    HudOnlineActiveMarker& marker = Instantiate<HudOnlineActiveMarker>("HudBallsOnlineActiveMarker");
    TextureText2D3D& ring = *marker.GetRing();
    // Busy before it is on: the ring stays off.
    marker.SetBusy(true);
    EXPECT_FALSE(ring.IsTurnedOn());
    marker.TurnOnOffManually(true);
    EXPECT_TRUE(marker.GetIsTurnedOn());
    EXPECT_TRUE(marker.GetMarker()->IsTurnedOn());
    EXPECT_EQ(MeshCycle(marker), (std::vector<int>{1, 2, 3, 2, 1, 2, 3, 2}));
    marker.SetBusy(true);
    EXPECT_TRUE(ring.IsTurnedOn());
    marker.SetBusy(false);
    EXPECT_FALSE(ring.IsTurnedOn());
    // Turning on again starts without the ring.
    marker.SetBusy(true);
    marker.TurnOnOffManually(true);
    EXPECT_FALSE(ring.IsTurnedOn());
    marker.TurnOnOffManually(false);
    EXPECT_FALSE(marker.GetIsTurnedOn());
    EXPECT_FALSE(marker.GetMarker()->IsTurnedOn());
    EXPECT_FALSE(marker.IsEnabled());
}

TEST_F(HudMarkers, SyncWaitMarkerCyclesItsFourMeshesAndNeverShowsItsRing) {
    HudOnlineSyncWaitMarker& marker = Instantiate<HudOnlineSyncWaitMarker>("HudBallsOnlineSyncWaitMarker");
    marker.TurnOnOffManually(true);
    EXPECT_EQ(MeshCycle(marker), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
    marker.SetBusy(true);
    EXPECT_FALSE(marker.GetRing()->IsTurnedOn());
}

TEST_F(HudMarkers, ProgressBarFillsItsFillChild) {
    HudCPUProgressBar& bar = Instantiate<HudCPUProgressBar>("HudBallsCPUProgressBar");
    bar.TurnOnOffManually(true);
    bar.SetVisible(true);
    EXPECT_TRUE(Shown(bar.GetTextureTexts()));
    bar.SetProgressFrac(0.4f);
    EXPECT_FLOAT_EQ(bar.GetProgressFrac(), 0.4f);
    // The renderer of the child named "...Fill..." draws with that material.
    const Transform* fill = bar.GetTransform().Find("BarFill");
    ASSERT_NE(fill, nullptr);
    MeshRenderer* renderer = fill->GetSceneObject().GetComponent<MeshRenderer>();
    EXPECT_FLOAT_EQ(renderer->GetMaterials().front()->GetFloat("_FillFrac"), 0.4f);
    // The track is not filled.
    MeshRenderer* track = bar.GetTransform().Find("Track")->GetSceneObject().GetComponent<MeshRenderer>();
    EXPECT_FALSE(track->GetMaterials().front()->m_Floats.contains("_FillFrac"));
    bar.SetVisible(false);
    EXPECT_FALSE(Shown(bar.GetTextureTexts()));
    bar.TurnOnOffManually(false);
    EXPECT_FALSE(bar.IsOn());
}

class AutoAimer : public test::HudBallsFixture {
protected:
    AutoAimer() {
        SceneObject& main = CreateObject("CameraMain");
        main.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
        main.GetTransform().LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        main.AddComponent<Camera>();
        SceneObject& hud = CreateObject("CameraHud");
        hud.GetTransform().SetPosition({1000.0f, 0.0f, -10.0f});
        Camera& hudCamera = hud.AddComponent<Camera>();
        hudCamera.SetOrthographic(true);
        hudCamera.SetOrthographicSize(1.0f);
        SceneObject& ball = CreateObject("Ball_5");
        m_Ball = &ball.AddComponent<Ball>();
        m_Aimer = &Instantiate<HudAutoAimer>("HudBallsAutoAimer");
    }
    Ball* m_Ball = nullptr;
    HudAutoAimer* m_Aimer = nullptr;
};

TEST_F(AutoAimer, FollowsItsBallThenGoesOutAfterItsStopDelay) {
    using EStates = HudAutoAimer::EStates;
    ASSERT_NE(m_Aimer->GetHudCamera(), nullptr);
    ASSERT_NE(m_Aimer->GetMainCamera(), nullptr);
    // Stopping a stopped marker does nothing.
    m_Aimer->Stop();
    EXPECT_EQ(m_Aimer->GetState(), EStates::EStopped);

    m_Aimer->Trigger(m_Ball, GameAITypes::EPockets::eFootLeft);
    EXPECT_EQ(m_Aimer->GetState(), EStates::EActive);
    EXPECT_TRUE(Shown(m_Aimer->GetTextureTexts()));
    // The ball at the centre of the match camera's view: the mark at the centre of the display.
    Frame();
    EXPECT_NEAR(m_Aimer->GetTransform().GetPosition().x, 1000.0f, 1e-3f);
    EXPECT_NEAR(m_Aimer->GetTransform().GetPosition().y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m_Aimer->GetTransform().GetPosition().z, 0.0f);
    // The ball moves towards the top of the view (+z here): so does the mark.
    m_Ball->GetTransform().SetPosition({0.0f, 0.0f, 1.0f});
    Frame();
    EXPECT_GT(m_Aimer->GetTransform().GetPosition().y, 0.1f);

    // Past 2 s it stops itself, and goes out 0.6 s later.
    FramesFor(2.0);
    EXPECT_EQ(m_Aimer->GetState(), EStates::EStopping);
    const Vector3 held = m_Aimer->GetTransform().GetPosition();
    m_Ball->GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    // Stopping again while stopping changes nothing; the mark no longer follows.
    m_Aimer->Stop();
    FramesFor(0.3);
    EXPECT_EQ(m_Aimer->GetState(), EStates::EStopping);
    EXPECT_EQ(m_Aimer->GetTransform().GetPosition(), held);
    EXPECT_TRUE(Shown(m_Aimer->GetTextureTexts()));
    FramesFor(0.35);
    EXPECT_EQ(m_Aimer->GetState(), EStates::EStopped);
    EXPECT_FALSE(m_Aimer->IsEnabled());
    EXPECT_FALSE(Shown(m_Aimer->GetTextureTexts()));
}

TEST_F(AutoAimer, ATriggerWhileStoppingKeepsItOn) {
    m_Aimer->Trigger(m_Ball, GameAITypes::EPockets::eFootLeft);
    Frame();
    m_Aimer->Stop();
    FramesFor(0.3);
    m_Aimer->Trigger(m_Ball, GameAITypes::EPockets::eHeadRight);
    FramesFor(0.5);
    EXPECT_EQ(m_Aimer->GetState(), HudAutoAimer::EStates::EActive);
    EXPECT_TRUE(m_Aimer->IsEnabled());
}

}  // namespace
}  // namespace zp
