// The sprite-sheet movie player by its state headless: the frame offsets of a 4 × 4 sheet, one
// frame per engine frame with the surplus carried over, the fade in and the fade-out frame, the
// callback on every wrap, pausing, and the movies it refuses (unknown names, missing sheets, frame
// widths outside (0, 1], frame rates not above 0).
#include "ui/effects_fixture.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextureResources.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "ui/meshes/MoviePlayer.h"
#include "ui/meshes/NumberedSpriteSheet.h"

#include <cmath>
#include <limits>
#include <optional>

namespace zp {
namespace {

// Plays sprite sheets on a MoviePlayer one engine frame at a time and reads back the movie frame,
// the texture offset, the alpha of both materials and the state. SetMovie picks the sheet and its
// timing, and TurnOnOff then starts the fade and the playing; without a movie, turning on leaves
// the player dormant. A hook run before each update writes the frame time to Engine, so a test
// decides how much time the player sees. At the default 10 frames per second a movie frame lasts
// 0.1 seconds, and the expected numbers follow from that.
class MoviePlayerTest : public EffectsFixture {
protected:
    MoviePlayerTest() {
        TextureResources::Clear();
        TextureResources::Register("Movies/Sheet4x4", NumberedSpriteSheet::Make("Sheet4x4", 4, 4, 16));
        // The root object's frame clock; a test may fix the frame time the player sees.
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [this] {
            // While m_FrameTime is empty the player sees the clock's own step. A set value
            // replaces it for the player only, as the clock itself runs on unchanged.
            Engine::ms_TimeUpdateDeltaTime = m_FrameTime ? *m_FrameTime : Time::GetDeltaTime();
        });
        SceneObject& cameraObject = m_Runtime.GetWorld().CreateObject("MovieCamera");
        m_Camera = &cameraObject.AddComponent<Camera>();
        SceneObject& object = m_Runtime.GetWorld().CreateObject("Movie");
        // Kept inactive until the materials, the movie table and the camera are set, because the
        // player builds its surface from them when the object becomes active.
        object.SetActive(false);
        m_Player = &object.AddComponent<MoviePlayer>();
        m_Player->m_MaterialMovie = std::make_shared<Material>("Movie", "Unlit");
        m_Player->m_MaterialFrameOptional = std::make_shared<Material>("MovieFrame", "Unlit");
        // "Lost" is a known name whose sheet is never registered, which separates a missing sheet
        // from a missing name.
        m_Player->m_MovieNamesToTextures = {{"Count", "Movies/Sheet4x4"}, {"Lost", "Movies/NotThere"}};
        m_Player->m_CameraOptional = m_Camera;
        object.SetActive(true);
    }
    ~MoviePlayerTest() override {
        // This is a static of Engine and outlives the fixture, so it goes back to 0 for the next
        // test.
        Engine::ms_TimeUpdateDeltaTime = 0.0f;
        TextureResources::Clear();
    }

    // Returns false without turning on when the movie is refused, so callers wrap it in
    // ASSERT_TRUE.
    bool Start(float fps = 10.0f) {
        // A frame a quarter wide and a quarter high gives 1 / 0.25 = 4 images across, and 16
        // frames fill the sheet.
        if (!m_Player->SetMovie("Count", 0.25f, 0.25f, 16, false, fps)) {
            return false;
        }
        m_Player->TurnOnOff(true, "");
        return true;
    }
    // Sub-object 0 carries the sheet; sub-object 1 is the surface beside it, which fades along
    // with it.
    float Alpha(int subObject) { return m_Player->GetDynamicMesh()->GetSubObjectMaterial(subObject)->m_Color.a; }
    Vector2 Offset() {
        return m_Player->GetDynamicMesh()->GetSubObjectMaterial(0)->GetTextureOffset(Material::d_MainTex);
    }

    // Seconds per engine frame as the player sees them, or empty for the clock's own.
    std::optional<float> m_FrameTime;
    Camera* m_Camera = nullptr;
    MoviePlayer* m_Player = nullptr;
};

TEST_F(MoviePlayerTest, AtCreationTheSurfaceIsBuiltHiddenAndThePlayerDormant) {
    DynamicMesh* mesh = m_Player->GetDynamicMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetNumSubObjects(), 2);
    EXPECT_FALSE(mesh->GetMeshRenderer()->IsEnabled());
    EXPECT_FLOAT_EQ(Alpha(0), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(1), 0.0f);
    EXPECT_EQ(m_Player->GetState(), MoviePlayer::MyStates::eStateDormant);
    // Dormant means that the component, the renderer and the camera are all off, so each is
    // checked by itself.
    EXPECT_FALSE(m_Player->IsEnabled());
    EXPECT_FALSE(m_Camera->IsEnabled());
    // Turning on without a movie does nothing.
    m_Player->TurnOnOff(true, "");
    Frame();
    EXPECT_EQ(m_Player->GetState(), MoviePlayer::MyStates::eStateDormant);
    EXPECT_FALSE(mesh->GetMeshRenderer()->IsEnabled());
}

TEST_F(MoviePlayerTest, AFourByFourSheetShowsFrameFiveAtAQuarterAcrossAndWraps) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_Player->GetNumberOfFrames(), 16);
    EXPECT_EQ(m_Player->GetNumImagesAcross(), 4);
    EXPECT_TRUE(m_Camera->IsEnabled());
    EXPECT_TRUE(m_Player->GetDynamicMesh()->GetMeshRenderer()->IsEnabled());
    // The offset for frame f is (f % 4) * 0.25 across and 1 - (f / 4) * 0.25 down, with f / 4 in
    // whole numbers, so frame 0 sits at (0, 1).
    EXPECT_FLOAT_EQ(Offset().x, 0.0f);
    EXPECT_FLOAT_EQ(Offset().y, 1.0f);
    // The plane shows one frame: the top-left quarter of the sheet.
    const std::vector<Vector2>& uvs = m_Player->GetDynamicMesh()->GetUVs();
    EXPECT_FLOAT_EQ(uvs[1].y, 0.75f);
    EXPECT_FLOAT_EQ(uvs[2].x, 0.25f);

    // Each step leaves 0.01 seconds over. By the tenth step that adds up to a whole movie frame,
    // yet the list below still counts by ones, since an engine frame advances one movie frame at
    // most.
    m_FrameTime = 0.11f;  // just over a frame each engine frame
    std::vector<int> seen;
    for (int i = 0; i < 17; ++i) {
        Frame();
        seen.push_back(m_Player->GetCurrentFrame());
        // Frame 5 is column 1 of row 1: 1 * 0.25 across and 1 - 0.25 = 0.75.
        if (m_Player->GetCurrentFrame() == 5) {
            EXPECT_FLOAT_EQ(Offset().x, 0.25f);
            EXPECT_FLOAT_EQ(Offset().y, 0.75f);
        }
        // Frame 14 is column 2 of row 3: 2 * 0.25 = 0.5 across and 1 - 0.75 = 0.25.
        if (m_Player->GetCurrentFrame() == 14) {
            EXPECT_FLOAT_EQ(Offset().x, 0.5f);
            EXPECT_FLOAT_EQ(Offset().y, 0.25f);
        }
    }
    const std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1};
    EXPECT_EQ(seen, expected);
    EXPECT_FLOAT_EQ(Offset().x, 0.25f);
    EXPECT_FLOAT_EQ(Offset().y, 1.0f);
}

TEST_F(MoviePlayerTest, ALongEngineFrameAdvancesOneMovieFrameAndCarriesTheRestOver) {
    ASSERT_TRUE(Start());
    m_FrameTime = 0.25f;
    Frame();
    EXPECT_EQ(m_Player->GetCurrentFrame(), 1);
    // 0.25 seconds less the 0.1 of one movie frame leaves 0.15.
    EXPECT_NEAR(m_Player->GetFrameHeldInSeconds(), 0.15f, 1e-5f);
    Frame();
    EXPECT_EQ(m_Player->GetCurrentFrame(), 2);
    // 0.15 carried + 0.25 new - 0.1 used = 0.3, so the surplus grows while engine frames are long.
    EXPECT_NEAR(m_Player->GetFrameHeldInSeconds(), 0.3f, 1e-5f);
    // A short frame still advances on the carried time.
    m_FrameTime = 0.01f;
    Frame();
    EXPECT_EQ(m_Player->GetCurrentFrame(), 3);
    // 0.3 + 0.01 - 0.1 = 0.21; the step alone would have been too short to advance.
    EXPECT_NEAR(m_Player->GetFrameHeldInSeconds(), 0.21f, 1e-5f);
}

TEST_F(MoviePlayerTest, ItFadesInAtFourPerSecondAndOutFromTheFadeOutFrame) {
    ASSERT_TRUE(Start());
    // At 4 per second a step of 0.125 adds 0.5, so two steps reach full alpha.
    m_FrameTime = 0.125f;
    Frame();
    EXPECT_NEAR(Alpha(0), 0.5f, 1e-5f);
    EXPECT_NEAR(Alpha(1), 0.5f, 1e-5f);
    Frame();
    EXPECT_FLOAT_EQ(Alpha(0), 1.0f);
    EXPECT_FALSE(m_Player->IsFading());

    m_Player->SetFadeOutFrame(8);
    // Slightly more than 0.1, so that rounding cannot hold a movie frame back.
    m_FrameTime = 0.101f;
    while (m_Player->GetCurrentFrame() < 8) {
        Frame();
        // Ends the loop with a failure if frame 8 is never reached, where it would otherwise run
        // forever.
        ASSERT_LT(Time::GetFrameCount(), 200);
    }
    EXPECT_TRUE(m_Player->IsFading());
    EXPECT_EQ(m_Player->GetState(), MoviePlayer::MyStates::eStateActive);
    // At -4 per second from 1: dormant a quarter of a second later.
    m_FrameTime = 0.0625f;
    // Each step takes 0.0625 * 4 = 0.25 off, so three leave 0.25 and the fourth reaches 0. The
    // step that arrived at frame 8 took nothing off yet.
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_EQ(m_Player->GetState(), MoviePlayer::MyStates::eStateActive);
    Frame();
    EXPECT_EQ(m_Player->GetState(), MoviePlayer::MyStates::eStateDormant);
    EXPECT_FLOAT_EQ(Alpha(0), 0.0f);
    EXPECT_FALSE(m_Player->GetDynamicMesh()->GetMeshRenderer()->IsEnabled());
    EXPECT_FALSE(m_Camera->IsEnabled());
    EXPECT_FALSE(m_Player->IsEnabled());
    // The fade-out frame was used up: a new turn-on plays on.
    m_Player->TurnOnOff(true, "");
    m_FrameTime = 0.101f;
    // Counted from frame 0, a fade-out frame still set would be met at the eighth step, and three
    // fade steps of 0.404 would end the movie by the eleventh.
    for (int i = 0; i < 12; ++i) {
        Frame();
    }
    EXPECT_EQ(m_Player->GetState(), MoviePlayer::MyStates::eStateActive);
}

TEST_F(MoviePlayerTest, TheCallbackOfFrameZeroRunsAtEveryWrap) {
    ASSERT_TRUE(Start());
    int calls = 0;
    m_Player->SetCallbackOnFrame(0, [&calls] { ++calls; });
    m_FrameTime = 0.101f;
    // Fifteen steps reach frame 15, the last one; the sixteenth wraps to 0 and makes the first
    // call.
    for (int i = 0; i < 15; ++i) {
        Frame();
    }
    EXPECT_EQ(calls, 0) << "frame 0 at the start is not reached, it is shown";
    Frame();
    EXPECT_EQ(calls, 1);
    // Two more full rounds of 16 frames, so two more calls.
    for (int i = 0; i < 32; ++i) {
        Frame();
    }
    EXPECT_EQ(calls, 3);
}

TEST_F(MoviePlayerTest, WhilePausedTheFramesStopAndTheFadeRuns) {
    ASSERT_TRUE(Start());
    m_FrameTime = 0.125f;
    m_Player->Pause("Menu", true);
    // Three steps are 0.375 seconds, enough for three movie frames, while the fade needs only two
    // of them to reach 1.
    Frame(3);
    EXPECT_EQ(m_Player->GetCurrentFrame(), 0);
    EXPECT_FLOAT_EQ(Alpha(0), 1.0f);
    m_Player->Pause("Menu", false);
    Frame();
    EXPECT_EQ(m_Player->GetCurrentFrame(), 1);
}

TEST_F(MoviePlayerTest, TurningOffFadesOutAndEndsDormant) {
    ASSERT_TRUE(Start());
    m_FrameTime = 0.125f;
    // Two steps bring the alpha to 1, so the fade-out below starts from full and takes two steps
    // as well.
    Frame(2);
    m_Player->TurnOnOff(false, "");
    Frame();
    EXPECT_NEAR(Alpha(0), 0.5f, 1e-5f);
    Frame();
    EXPECT_EQ(m_Player->GetState(), MoviePlayer::MyStates::eStateDormant);
}

TEST_F(MoviePlayerTest, AFlippedMovieSwapsLeftAndRight) {
    // The movie is not turned on: SetMovie alone already writes the plane's coordinates.
    ASSERT_TRUE(m_Player->SetMovie("Count", 0.25f, 0.5f, 8, true, 10.0f));
    const std::vector<Vector2>& uvs = m_Player->GetDynamicMesh()->GetUVs();
    // The left corners (0 and 1) get the tile's right edge at 0.25 and the right corners (2 and 3)
    // get 0; top and bottom stay as they were.
    EXPECT_FLOAT_EQ(uvs[0].x, 0.25f);
    EXPECT_FLOAT_EQ(uvs[0].y, 1.0f);
    EXPECT_FLOAT_EQ(uvs[1].y, 0.5f);
    EXPECT_FLOAT_EQ(uvs[2].x, 0.0f);
    EXPECT_FLOAT_EQ(uvs[3].x, 0.0f);
}

TEST_F(MoviePlayerTest, MoviesThatCannotPlayAreRefusedAndLeaveNoFrames) {
    const float inf = std::numeric_limits<float>::infinity();
    // Every ordered comparison with NaN is false, so a check that only rejects widths below or
    // above the limits would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        const char* name;
        float width;
        float fps;
    };
    const Case cases[] = {
        {"a name not in the table", "Missing", 0.25f, 10.0f},
        {"a sheet not among the resources", "Lost", 0.25f, 10.0f},
        {"a frame wider than the sheet (no frames per row)", "Count", 1.5f, 10.0f},
        {"a frame of no width", "Count", 0.0f, 10.0f},
        {"a negative width", "Count", -0.25f, 10.0f},
        {"a width that is not a number", "Count", nan, 10.0f},
        {"a frame rate of 0", "Count", 0.25f, 0.0f},
        {"a negative frame rate", "Count", 0.25f, -5.0f},
        {"an endless frame rate", "Count", 0.25f, inf},
    };
    for (const Case& c : cases) {
        // Each case starts from a movie that plays, so the frame count of 0 shows that a refused
        // call also drops the movie before it.
        ASSERT_TRUE(Start()) << c.what;
        EXPECT_FALSE(m_Player->SetMovie(c.name, c.width, 0.25f, 16, false, c.fps)) << c.what;
        EXPECT_EQ(m_Player->GetNumberOfFrames(), 0) << c.what;
        m_Player->TurnOnOff(false, "");
        Frame(10);
        EXPECT_EQ(m_Player->GetState(), MoviePlayer::MyStates::eStateDormant) << c.what;
        // With no frames left there is nothing to turn on, so the player has to stay dormant.
        m_Player->TurnOnOff(true, "");
        Frame();
        EXPECT_EQ(m_Player->GetState(), MoviePlayer::MyStates::eStateDormant) << c.what;
    }
    // A whole sheet as one frame is fine.
    EXPECT_TRUE(m_Player->SetMovie("Count", 1.0f, 1.0f, 1, false, 10.0f));
    m_Player->TurnOnOff(true, "");
    Frame(5);
    // The only frame is followed by itself, so the number stays 0 however long it plays.
    EXPECT_EQ(m_Player->GetCurrentFrame(), 0);
}

TEST_F(MoviePlayerTest, UnsettingTheMovieDropsItsSheet) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_Player->GetCurrentMovieTextureName().has_value());
    EXPECT_NE(m_Player->GetDynamicMesh()->GetSubObjectMaterial(0)->GetTexture(Material::d_MainTex), nullptr);
    m_Player->UnsetMovie();
    EXPECT_FALSE(m_Player->GetCurrentMovieTextureName().has_value());
    // The material must let go of the sheet too, not just the player of its name.
    EXPECT_EQ(m_Player->GetDynamicMesh()->GetSubObjectMaterial(0)->GetTexture(Material::d_MainTex), nullptr);
}

}  // namespace
}  // namespace zp
