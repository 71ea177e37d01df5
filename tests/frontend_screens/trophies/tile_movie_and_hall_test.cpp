// The tile movie player (the tile a frame number shows, frame callbacks across wraps, loop counts,
// switching) on widgets read from a scene file, and the hall's switches.
#include "trophies_fixture.h"

#include "frontend_screens/trophies/Hall.h"
#include "frontend_screens/trophies/HudTileMoviePlayer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "ui/text/TextureText2D3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zp::test {
namespace {

using EStates = HudTileMoviePlayer::EPlaybackStates;

// Fixes the numbers behind the three states, so that adding or reordering values stops the build
// where a number would otherwise silently change its meaning.
static_assert(static_cast<int>(Engine::EOnOff::eUnset) == 0 && static_cast<int>(Engine::EOnOff::eOff) == 1 &&
              static_cast<int>(Engine::EOnOff::eOn) == 2);

// The player's two widget references give an object path and, after the #, the component wanted
// there. Renaming an object in this text breaks its reference, which SetUp reports before any test
// body runs.
constexpr const char* d_MovieScene = R"({
 "format": "zp-scene/1", "name": "Movie",
 "objects": [
  {"name": "Movie", "layer": 5,
   "components": [{"type": "HudTileMoviePlayer", "m_Frame": "Movie/Frame#TextureText2D3D",
                   "m_MovieTile": "Movie/Tile#TextureText2D3D"}],
   "children": [
    {"name": "Frame", "layer": 5, "components": [
      {"type": "MeshRenderer", "mesh": "Quad", "material": {"color": [1, 1, 1, 1]}},
      {"type": "TextureText2D3D", "m_ManualTurnOnOff": true}]},
    {"name": "Tile", "layer": 5, "components": [
      {"type": "MeshRenderer", "mesh": "Quad", "material": {"color": [1, 1, 1, 1]}},
      {"type": "TextureText2D3D", "m_ManualTurnOnOff": true}]}]}
 ]})";

class TileMovieTest : public TrophiesFixture {
protected:
    // 16 frames at 8 a second, 4 tiles a row: a pass lasts 2 s.
    static constexpr int d_Frames = 16;
    static constexpr float d_FramesPerSecond = 8.0f;
    static constexpr int d_Across = 4;

    // Checks that the player exists and that both of its references were found, since the helpers
    // below use them without testing for null.
    void SetUp() override {
        AddScene(d_MovieScene);
        m_Movie = m_Runtime.GetWorld().FindComponent<HudTileMoviePlayer>();
        ASSERT_NE(m_Movie, nullptr);
        ASSERT_NE(m_Movie->m_Frame.Get(), nullptr);
        ASSERT_NE(m_Movie->m_MovieTile.Get(), nullptr);
    }
    // Gives every test the same 4-wide grid and timing, with callbacks only where a test asks for
    // them. Init leaves the player off, so tests switch it on before they play.
    void InitMovie(std::vector<HudTileMoviePlayer::OnFrameStartedCallbackInfo> callbacks = {}) {
        m_Movie->Init(7, d_Across, static_cast<float>(d_Frames), d_FramesPerSecond, 0, std::move(callbacks));
    }
    // Steps the player by a number of frames' worth of time, in small steps.
    void Advance(float frames) {
        // At 8 frames a second a step of 1/32 s is a quarter of a frame, so no step jumps over a
        // whole frame. The last step is cut to what is left, and the small limit stops rounding
        // remainders from causing another one.
        const float step = 1.0f / 32.0f;
        for (float left = frames / d_FramesPerSecond; left > 1e-6f; left -= step) {
            m_Movie->Step(std::min(step, left));
        }
    }
    // Reads the column, and TileV the row, from the tile's material, so the tests see what is
    // really drawn and not the player's own counters.
    int TileU() const {
        return m_Movie->m_MovieTile.Get()->GetMaterial()->GetInt(HudTileMoviePlayer::d_TileUProperty);
    }
    int TileV() const {
        return m_Movie->m_MovieTile.Get()->GetMaterial()->GetInt(HudTileMoviePlayer::d_TileVProperty);
    }
    bool WidgetsOn() const {
        return m_Movie->m_Frame.Get()->IsTurnedOn() && m_Movie->m_MovieTile.Get()->IsTurnedOn();
    }
    // Not the opposite of WidgetsOn: with one widget on and the other off both are false, so a
    // half-switched player fails either check.
    bool WidgetsOff() const {
        return !m_Movie->m_Frame.Get()->IsTurnedOn() && !m_Movie->m_MovieTile.Get()->IsTurnedOn();
    }

    HudTileMoviePlayer* m_Movie = nullptr;
};

TEST_F(TileMovieTest, TheTileShownFollowsTheFrameNumberAcrossTheGrid) {
    InitMovie();
    struct Case {
        float seconds;
        int u;
        int v;
    };
    // Frame 9 of 16 at 8 a second (1.125 s) is the second tile of the third row.
    const std::vector<Case> cases = {
        {0.0625f, 0, 0}, {0.49f, 3, 0}, {0.5f, 0, 1}, {1.125f, 1, 2}, {1.95f, 3, 3}};
    for (const Case& c : cases) {
        // Off and on again puts the player back at frame 0, so every time in the list is measured
        // from the start and not from the previous case.
        m_Movie->TurnOnOffManually(false);
        m_Movie->TurnOnOffManually(true);
        m_Movie->Play(1);
        // A single step covers the whole time. The frame is seconds * 8 rounded down, the column
        // its remainder by 4 and the row its quotient: 0.49 s is 3.92, frame 3, still in the first
        // row, while 0.5 s is frame 4 and begins the second.
        m_Movie->Step(c.seconds);
        EXPECT_EQ(TileU(), c.u) << c.seconds << " s";
        EXPECT_EQ(TileV(), c.v) << c.seconds << " s";
    }
}

TEST_F(TileMovieTest, CallbacksRunAsTheirFramesStartAndOnEveryWrapOfALoop) {
    int atZero = 0;
    int atEight = 0;
    InitMovie({{0, [&atZero] { ++atZero; }}, {8, [&atEight] { ++atEight; }}});
    m_Movie->TurnOnOffManually(true);
    m_Movie->Play(-1);
    Advance(8.0f);
    EXPECT_EQ(atZero, 0) << "frame 0 of the first pass is where playing starts, not a frame reached";
    EXPECT_EQ(atEight, 1);
    // Brings the total to 16.5 frames, just past the first wrap, so the count does not depend on
    // landing exactly on the boundary.
    Advance(8.5f);
    EXPECT_EQ(atZero, 1) << "the first wrap";
    // Four more passes reach 80.5 frames. Frame 0 has then come round at 16, 32, 48, 64 and 80,
    // and frame 8 at 8, 24, 40, 56 and 72, which makes five of each.
    Advance(16.0f * 4.0f);
    EXPECT_EQ(atZero, 5) << "once a wrap";
    EXPECT_EQ(atEight, 5);
    EXPECT_EQ(m_Movie->m_PlayBackState, EStates::eOn_Playing) << "a negative loop count plays for ever";
    // Stopping at the end: the pass finishes without its callbacks, then the player is off.
    m_Movie->StopAtEnd();
    // From 80.5 this goes to 96.1, just over the end of the pass at 96. Frame 8 is crossed at 88,
    // yet its count stays at 5.
    Advance(15.6f);
    EXPECT_EQ(atEight, 5);
    EXPECT_EQ(m_Movie->m_PlayBackState, EStates::eOn_StoppedFadeingOff);
    EXPECT_EQ(m_Movie->m_OnFlag, Engine::EOnOff::eOff);
    EXPECT_TRUE(WidgetsOff());
}

TEST_F(TileMovieTest, LoopCountsSayHowManyPassesPlay) {
    InitMovie();
    struct Case {
        int loops;
        int passesPlayed;  // -1: still playing after many
    };
    // A count of 0 plays one pass, the same as 1; only a negative count goes on without end.
    const std::vector<Case> cases = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {-1, -1}};
    for (const Case& c : cases) {
        m_Movie->TurnOnOffManually(false);
        m_Movie->TurnOnOffManually(true);
        m_Movie->Play(c.loops);
        int passes = 0;
        // The limit of 20 ends the loop for the endless case, which must reach it. The other cases
        // must leave as soon as the player stops, with exactly their number of passes.
        while (passes < 20 && m_Movie->m_PlayBackState == EStates::eOn_Playing) {
            Advance(static_cast<float>(d_Frames));
            ++passes;
        }
        EXPECT_EQ(c.passesPlayed < 0 ? passes == 20 : passes == c.passesPlayed, true)
            << "loops " << c.loops << ": " << passes << " passes";
        if (c.passesPlayed > 0) {
            EXPECT_EQ(m_Movie->m_PlayBackState, EStates::eOn_StoppedFadeingOff) << c.loops;
            EXPECT_FALSE(m_Movie->GetVisible());
            EXPECT_TRUE(WidgetsOff());
            // A movie that has run out is rewound as well as hidden, so the first tile is in place
            // for the next showing.
            EXPECT_EQ(m_Movie->m_FrameNumber, 0.0f);
            EXPECT_EQ(TileU(), 0);
            EXPECT_EQ(TileV(), 0);
        }
    }
}

TEST_F(TileMovieTest, SwitchingOnAndOffSetsTheStateAndTheWidgets) {
    InitMovie();
    EXPECT_EQ(m_Movie->m_OnFlag, Engine::EOnOff::eUnset);
    struct Case {
        const char* what;
        std::function<void(HudTileMoviePlayer&)> before;
        bool on;
        EStates after;
        float frameAfter;
    };
    // These cases form a chain: each starts in the state the one before left, so their order
    // matters. Frame 4 in the second is 0.5 s at 8 a second. Switching off while playing keeps
    // that frame, and switching on again sets it to 0.
    const std::vector<Case> cases = {
        {"off to on", [](HudTileMoviePlayer&) {}, true, EStates::eOn_Stopped, 0.0f},
        {"on again changes nothing",
         [](HudTileMoviePlayer& m) {
             m.Play(-1);
             m.Step(0.5f);
         },
         true, EStates::eOn_Playing, 4.0f},
        {"off while playing", [](HudTileMoviePlayer&) {}, false, EStates::eOn_StoppedFadeingOff, 4.0f},
        {"on after that restarts", [](HudTileMoviePlayer&) {}, true, EStates::eOn_Stopped, 0.0f},
        {"off while stopped", [](HudTileMoviePlayer&) {}, false, EStates::eOff, 0.0f},
        {"off again changes nothing", [](HudTileMoviePlayer& m) { m.m_FrameNumber = 3.0f; }, false,
         EStates::eOff, 3.0f},
    };
    for (const Case& c : cases) {
        // Prepares the player before the switch. In the last case it writes frame 3 by hand, so a
        // repeated switch-off that reset the frame would be noticed.
        c.before(*m_Movie);
        m_Movie->TurnOnOff(c.on, "");
        EXPECT_EQ(m_Movie->m_PlayBackState, c.after) << c.what;
        EXPECT_EQ(m_Movie->m_FrameNumber, c.frameAfter) << c.what;
        EXPECT_EQ(m_Movie->GetVisible(), c.on) << c.what;
        EXPECT_TRUE(c.on ? WidgetsOn() : WidgetsOff()) << c.what;
    }
    // Stopped and off states do not advance.
    m_Movie->Step(1.0f);
    EXPECT_EQ(m_Movie->m_FrameNumber, 3.0f);
}

TEST_F(TileMovieTest, SetPlaybackStateRestartsOrTurnsOffAsAsked) {
    InitMovie();
    m_Movie->TurnOnOffManually(true);
    m_Movie->SetPlaybackState(EStates::eOn_Playing);  // from stopped: from frame 0
    m_Movie->Step(0.5f);
    EXPECT_EQ(m_Movie->m_FrameNumber, 4.0f);
    m_Movie->SetPlaybackState(EStates::eOn_Playing);  // playing already: goes on
    EXPECT_EQ(m_Movie->m_FrameNumber, 4.0f);
    // Stopping rewinds to frame 0, unlike asking for playback that is already running, which
    // leaves the frame alone.
    m_Movie->SetPlaybackState(EStates::eOn_Stopped);
    EXPECT_EQ(m_Movie->m_FrameNumber, 0.0f);
    m_Movie->Play(-1);
    m_Movie->Step(0.25f);
    // Asking for this state does the whole switch-off: the on flag and both widgets follow,
    // without a separate call to TurnOnOff.
    m_Movie->SetPlaybackState(EStates::eOn_StoppedFadeingOff);
    EXPECT_EQ(m_Movie->m_PlayBackState, EStates::eOn_StoppedFadeingOff);
    EXPECT_EQ(m_Movie->m_OnFlag, Engine::EOnOff::eOff);
    EXPECT_TRUE(WidgetsOff());
}

TEST_F(TileMovieTest, AGridWithoutColumnsShowsOneColumnRatherThanDividingByZero) {
    // Zero tiles a row is treated as one. After 0.75 s the frame is 6, so the column stays 0 and
    // the row is 6.
    m_Movie->Init(0, 0, 16.0f, 8.0f, 0, {});
    m_Movie->TurnOnOffManually(true);
    m_Movie->Play(1);
    m_Movie->Step(0.75f);
    EXPECT_EQ(TileU(), 0);
    EXPECT_EQ(TileV(), 6);
}

class HallTest : public TrophiesFixture {};

TEST_F(HallTest, SwitchesItsRenderersAndItsObject) {
    // One renderer is directly below the hall and the other two levels down, so finding both
    // proves that the search goes through the whole tree.
    AddScene(R"({"format": "zp-scene/1", "name": "Hall", "objects": [
      {"name": "Hall", "components": [{"type": "Hall", "m_DebugSetting": 2}], "children": [
        {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Quad"}]},
        {"name": "Walls", "children": [{"name": "Wall", "components": [{"type": "MeshRenderer", "mesh": "Cube"}]}]}]}]})");
    Hall* hall = m_Runtime.GetWorld().FindComponent<Hall>();
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(hall->m_MeshRenderers.size(), 2u) << "every renderer below it";
    EXPECT_FALSE(hall->m_bEnabled);

    // Switching off reaches every collected renderer, wherever it is in the tree.
    hall->TurnOn(false);
    for (const auto& renderer : hall->m_MeshRenderers) {
        EXPECT_FALSE(renderer.Get()->IsEnabled());
    }
    EXPECT_FALSE(hall->m_bEnabled);
    hall->TurnRenderingOnOff(false);
    // Choosing a level must respect the disabled state; after TurnOn(true) below, choosing one
    // leaves the object active.
    hall->SetDetailLevel(Hall::EDetailLevels::eLow);
    EXPECT_FALSE(hall->GetSceneObject().IsActiveSelf()) << "a disabled hall is not brought back by a level";
    hall->TurnOn(true);
    for (const auto& renderer : hall->m_MeshRenderers) {
        EXPECT_TRUE(renderer.Get()->IsEnabled());
    }
    hall->SetDetailLevel(Hall::EDetailLevels::eHigh);
    EXPECT_TRUE(hall->GetSceneObject().IsActiveSelf());

    // The scene starts the setting at 2, so the steps give 3 and then wrap to 0: four values, 0 to
    // 3, in a circle.
    std::vector<int> settings;
    for (int i = 0; i < 5; ++i) {
        hall->DebugStepSettings();
        settings.push_back(hall->m_DebugSetting);
    }
    EXPECT_EQ(settings, (std::vector<int>{3, 0, 1, 2, 3}));
}

}  // namespace
}  // namespace zp::test
