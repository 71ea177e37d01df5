// The progress bar, progress dots, scroll bar and page dots by their state headless: the dots'
// layout and rounding, hiding with no progress, the thumb's size and travel, the stationary fade's
// timing, smooth movement, the page-dot count, spacing and the dot the fraction of the range
// lights, and the bar's fades.
#include "ui/text/text_fixture.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "ui/indicators/MenuProgressBarMesh.h"
#include "ui/indicators/MenuProgressDotsMesh.h"
#include "ui/indicators/MenuScrollBar.h"
#include "ui/indicators/MenuTablePositionDots.h"

#include <cmath>

namespace zp {
namespace {

// The screen size is taken once per run: set it before the fixture fills its engine slots.
struct ScreenSize {
    // The old class state goes first, so that a size left from an earlier test cannot stand in for
    // the one given here.
    ScreenSize(int width, int height) {
        Engine::ResetClassState();
        Engine::SetScreenSize(width, height);
    }
    // As the first base this one is destroyed last, so the state is cleared only after the text
    // fixture has let go of it.
    ~ScreenSize() { Engine::ResetClassState(); }
};

// The order of the bases matters: C++ builds them left to right, so the screen size is set before
// TextFixture's constructor runs. Swapped, the fixture would start without it.
class ProgressAndPositionTest : private ScreenSize, public TextFixture {
protected:
    // 1024 x 768 gives the ratio 4/3 that the page-dot spacing test reckons with.
    ProgressAndPositionTest() : ScreenSize(1024, 768) {
        // The root object's frame clock, which the fades and movements step by.
        m_Runtime.AddHook(Runtime::EHook::eBeforeUpdate, [] { Engine::ms_TimeUpdateDeltaTime = Time::GetDeltaTime(); });
    }
    // The step is a static that outlives the test; zeroing it keeps the last frame's value from
    // reaching the next one.
    ~ProgressAndPositionTest() override { Engine::ms_TimeUpdateDeltaTime = 0.0f; }

    SceneObject& Child(const std::string& name, Transform& parent) {
        return m_Runtime.GetWorld().CreateObject(name, &parent);
    }

    // A picture element under a parent, with a quad of its own.
    TextureText2D3D& Picture(const std::string& name, Transform& parent, Color colour,
                             const std::function<void(TextureText2D3D&)>& configure = {}) {
        SceneObject& object = Child(name, parent);
        // The object stays inactive until its mesh, material and fields are in place, so the
        // element does not start half built.
        object.SetActive(false);
        object.AddComponent<MeshFilter>().SetSharedMesh(Quad("Quad", 1.0f));
        auto material = std::make_shared<Material>(name, "Unlit");
        material->m_Color = colour;
        object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        TextureText2D3D& element = object.AddComponent<TextureText2D3D>();
        // This is set ahead of the caller's function, which may still change it.
        element.m_ManualTurnOnOff = true;
        if (configure) {
            configure(element);
        }
        object.SetActive(true);
        return element;
    }

    // Builds a row of dotCount pictures under an inactive parent and adds the row component only
    // when they exist. The pictures are left unplaced, so the positions a test reads come from the
    // component.
    MenuProgressDotsMesh& Dots(int dotCount) {
        SceneObject& row = MakeObject("Dots");
        row.SetActive(false);
        for (int i = 0; i < dotCount; ++i) {
            Picture("Dot" + std::to_string(i), row.GetTransform(), Color::White(), [](TextureText2D3D& dot) {
                // Both quads have the same size and differ by name, and that name is how a test
                // tells a filled dot from an empty one through MeshName.
                dot.m_MeshesToSwapIn = {Quad("DotFilled", 0.5f), Quad("DotEmpty", 0.5f)};
            });
        }
        auto& dots = row.AddComponent<MenuProgressDotsMesh>();
        row.SetActive(true);
        return dots;
    }

    // Returns the bar and keeps its two pictures in m_Thumb and m_Track for the test to look at. A
    // second call in the same test would point both at the newer bar.
    MenuScrollBar& ScrollBar(bool fadeOut, bool smooth) {
        SceneObject& bar = MakeObject("ScrollBar");
        bar.SetActive(false);
        TextureText2D3D& track = Picture("Track", bar.GetTransform(), Color(0.2f, 0.2f, 0.2f, 0.8f));
        TextureText2D3D& thumb = Picture("Thumb", bar.GetTransform(), Color(0.9f, 0.9f, 0.9f, 1.0f));
        // y and z are off zero on purpose: a move that reset them instead of changing x alone
        // would show.
        thumb.GetTransform().SetLocalPosition(Vector3(0.0f, 0.1f, -0.01f));
        auto& scrollBar = bar.AddComponent<MenuScrollBar>();
        // The pictures and options are set while the bar is inactive, so they are there when it
        // starts.
        scrollBar.m_TextureTextFill = &thumb;
        scrollBar.m_TextureTextBG = &track;
        scrollBar.m_FadeOutWhenStationary = fadeOut;
        scrollBar.m_SmoothChange = smooth;
        bar.SetActive(true);
        m_Thumb = &thumb;
        m_Track = &track;
        return scrollBar;
    }

    // The row starts with no size: each test gives it a page count, and the dots are built from
    // that.
    MenuTablePositionDots& PageDots() {
        SceneObject& object = MakeObject("PageDots");
        object.SetActive(false);
        auto& dots = object.AddComponent<MenuTablePositionDots>();
        dots.m_DotsMaterial = std::make_shared<Material>("PageDot", "Unlit");
        dots.m_DotsCenterPos = Vector3(0.5f, 0.1f, 0.0f);
        dots.m_DotSize = Vector2(0.04f, 0.04f);
        dots.m_DotSpacingFrac = Vector3(0.06f, 0.0f, 0.0f);
        // The texture holds two pictures side by side, each half its width: the lit one starts at
        // u 0 and the unlit one at u 0.5.
        dots.m_DotUVSizeFrac = Vector2(0.5f, 1.0f);
        dots.m_OnDotTopLeftUV = Vector2(0.0f, 0.0f);
        dots.m_OffDotTopLeftUV = Vector2(0.5f, 0.0f);
        object.SetActive(true);
        return dots;
    }

    // Tells which mesh is swapped in at the moment. A filter without a mesh gives an empty name,
    // but the element must have a MeshFilter.
    static std::string MeshName(TextureText2D3D& element) {
        const auto& mesh = element.GetSceneObject().GetComponent<MeshFilter>()->GetSharedMesh();
        return mesh ? mesh->GetName() : "";
    }

    // Both stay null until ScrollBar has run.
    TextureText2D3D* m_Thumb = nullptr;
    TextureText2D3D* m_Track = nullptr;
};

TEST_F(ProgressAndPositionTest, ProgressDotsAreCentredAndTheProgressRoundsToWholeDots) {
    struct Case {
        int steps;
        float progress;
        // The dots stand 0.1 apart around zero, so dot i of n is at (i - (n - 1) / 2) * 0.1. With
        // four dots the first is at -1.5 * 0.1 = -0.15.
        std::vector<float> xs;
        int filled;
    };
    const Case cases[] = {
        {4, 0.5f, {-0.15f, -0.05f, 0.05f, 0.15f}, 2},
        {3, 0.5f, {-0.1f, 0.0f, 0.1f}, 2},  // 1.5 rounds half up
        {3, 0.0f, {-0.1f, 0.0f, 0.1f}, 0},
        {4, 1.0f, {-0.15f, -0.05f, 0.05f, 0.15f}, 4},
    };
    for (const Case& c : cases) {
        MenuProgressDotsMesh& dots = Dots(static_cast<int>(c.xs.size()));
        dots.TurnOnOff(true, "");
        dots.SetNumSteps(c.steps);
        dots.SetProgress(c.progress);
        EXPECT_EQ(dots.GetFilledCount(), c.filled) << c.steps << " steps at " << c.progress;
        ASSERT_EQ(dots.GetDots().size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            TextureText2D3D& dot = *dots.GetDots()[i].Get();
            EXPECT_NEAR(dot.GetTransform().GetLocalPosition().x, c.xs[i], 1e-6f) << c.steps << " steps, dot " << i;
            // The filled dots come first in the row: three steps at 0.5 fill dots 0 and 1 and
            // leave dot 2 empty.
            EXPECT_EQ(MeshName(dot), static_cast<int>(i) < c.filled ? "DotFilled" : "DotEmpty")
                << c.steps << " steps, dot " << i;
        }
        // Each case builds its own row, so the old one is destroyed and a frame run before the
        // next.
        dots.GetSceneObject().Destroy();
        Frame();
    }
}

TEST_F(ProgressAndPositionTest, DotsWithNoProgressStayHiddenUntilTheProgressIsThere) {
    MenuProgressDotsMesh& dots = Dots(4);
    dots.TurnOnOff(true, "");
    // One step fewer than there are dots, so the fourth dot has no step to stand for.
    dots.SetNumSteps(3);
    dots.SetProgress(0.0f);
    dots.SetVisible(true);
    Frame();
    for (const auto& dot : dots.GetDots()) {
        EXPECT_FALSE(dot.Get()->GetMeshRenderer()->IsEnabled()) << dot.Get()->GetName();
    }
    // Over three steps this is 0.003 of a dot and rounds to none filled, yet the row shows: hiding
    // goes by the progress itself and not by the count of filled dots.
    dots.SetProgress(0.001f);
    dots.SetVisible(true);
    for (std::size_t i = 0; i < dots.GetDots().size(); ++i) {
        // Only as many dots as steps show.
        EXPECT_EQ(dots.GetDots()[i].Get()->GetMeshRenderer()->IsEnabled(), i < 3) << i;
    }
    // Without hide-with-no-progress, an empty bar shows its empty dots.
    dots.m_HideProgressBarWithNoProgress = false;
    dots.SetProgress(0.0f);
    dots.SetVisible(true);
    EXPECT_TRUE(dots.GetDots()[0].Get()->GetMeshRenderer()->IsEnabled());
    // A direct hide works with the option off as well.
    dots.SetVisible(false);
    EXPECT_FALSE(dots.GetDots()[0].Get()->GetMeshRenderer()->IsEnabled());
}

TEST_F(ProgressAndPositionTest, TheThumbIsSizedToThePagesAndTravelsInsideTheTrack) {
    MenuScrollBar& bar = ScrollBar(false, false);
    bar.TurnOnOffManually(true);
    // The thumb covers one page of four, so its scale is 1 / 4, and the 0.75 left over is how far
    // it can go to either side of the middle.
    bar.SetSizeInPages(4.0f);
    EXPECT_FLOAT_EQ(bar.GetThumbScaleX(), 0.25f);
    EXPECT_FLOAT_EQ(bar.GetMovementAmount(), 0.75f);
    struct Case {
        float position;
        float x;
    };
    // x is (2 * position - 1) * 0.75 with the position clamped to 0..1, so 1.7 lands where 1 does,
    // and 0.5 gives the middle. The values outside the range are mixed in so that the thumb has to
    // hold at an end and then cross over.
    for (const Case& c : {Case{0.0f, -0.75f}, Case{1.0f, 0.75f}, Case{1.7f, 0.75f}, Case{-0.3f, -0.75f},
                          Case{0.5f, 0.0f}}) {
        // This bar has smooth movement off, so the thumb is in place at once, with no snap asked
        // for and no frame run.
        bar.SetPosition(c.position, false);
        EXPECT_NEAR(bar.GetThumbX(), c.x, 1e-6f) << c.position;
        // y and z stay where the thumb was made.
        EXPECT_FLOAT_EQ(m_Thumb->GetTransform().GetLocalPosition().y, 0.1f);
        EXPECT_FLOAT_EQ(m_Thumb->GetTransform().GetLocalPosition().z, -0.01f);
    }
}

TEST_F(ProgressAndPositionTest, AtOnePageTheBarTurnsOffAndIgnoresPositions) {
    MenuScrollBar& bar = ScrollBar(false, false);
    bar.TurnOnOffManually(true);
    bar.SetSizeInPages(3.0f);
    // With three pages the movement is 2/3, so the thumb now rests at x = 2/3, well away from the
    // middle.
    bar.SetPosition(1.0f, false);
    const float x = bar.GetThumbX();
    bar.SetSizeInPages(1.0f);
    // The switch-off needs time to run before the renderer is disabled.
    FramesFor(0.5);
    EXPECT_FALSE(m_Thumb->IsTurnedOn());
    EXPECT_FALSE(m_Track->IsTurnedOn());
    EXPECT_FALSE(m_Thumb->GetMeshRenderer()->IsEnabled());
    // Had this been heeded, x would no longer be the 2/3 noted above.
    bar.SetPosition(0.0f, false);
    EXPECT_FLOAT_EQ(bar.GetThumbX(), x);
    // Growing past a page again while on brings the bar back.
    bar.SetSizeInPages(2.0f);
    // No second turn-on is called and no frame is run: the size alone switches both pictures on
    // again.
    EXPECT_TRUE(m_Thumb->IsTurnedOn());
    EXPECT_TRUE(m_Track->IsTurnedOn());
}

TEST_F(ProgressAndPositionTest, AStationaryBarStaysForFourThirdsOfASecondAndIsGoneAfterTwo) {
    // The times checked lie around the two limits: 1.25 s is just short of 4/3, 1.5 s falls inside
    // the fade and 2 s is its end.
    MenuScrollBar& bar = ScrollBar(true, false);
    bar.SetSizeInPages(3.0f);
    bar.TurnOnOffManually(true);
    // The thumb's colour alpha is 1 and the track's 0.8 at creation.
    FramesFor(1.25);
    EXPECT_NEAR(m_Thumb->GetColour().a, 1.0f, 1e-5f);
    EXPECT_NEAR(m_Track->GetColour().a, 0.8f, 1e-5f);
    // Written as a difference so that the numbers read as seconds since the turn-on.
    FramesFor(1.5 - 1.25);
    // At 1.5 s the fade has run 1/6 of its 2/3 s, which in a straight line leaves 0.75. The wide
    // bounds leave the shape of the curve open.
    EXPECT_LT(m_Thumb->GetColour().a, 0.95f);
    EXPECT_GT(m_Thumb->GetColour().a, 0.5f);
    // The fade scales each picture's creation alpha, so the track keeps 0.8 of the thumb's value
    // all the way down.
    EXPECT_NEAR(m_Track->GetColour().a, 0.8f * m_Thumb->GetColour().a, 1e-5f);
    // Only the alpha fades; the colour itself is left alone.
    EXPECT_FLOAT_EQ(m_Thumb->GetColour().r, 0.9f);
    FramesFor(2.0 - 1.5);
    EXPECT_NEAR(m_Thumb->GetColour().a, 0.0f, 1e-5f);
    EXPECT_NEAR(m_Track->GetColour().a, 0.0f, 1e-5f);
    // A touch of the scroll area brings it back at once, for as long again.
    bar.ScrollAreaBeingTouched(true);
    Frame();
    EXPECT_NEAR(m_Thumb->GetColour().a, 1.0f, 1e-5f);
    FramesFor(1.25);
    EXPECT_NEAR(m_Thumb->GetColour().a, 1.0f, 1e-5f);
    bar.ScrollAreaBeingTouched(false);
    // Letting go does not start the wait again. The touch began 1.25 s earlier, so this ends a
    // little past 2 s and the bar is gone; counted from the release, 0.8 s would still show it in
    // full.
    FramesFor(0.8);
    EXPECT_NEAR(m_Thumb->GetColour().a, 0.0f, 1e-5f);
}

TEST_F(ProgressAndPositionTest, ASmoothBarMovesAtItsSpeedInPagesAndSnapsWhenAsked) {
    MenuScrollBar& bar = ScrollBar(false, true);
    bar.SetSizeInPages(2.0f);  // movement 0.5: x from -0.5 to 0.5
    bar.TurnOnOffManually(true);
    // The snap overrides smooth movement, which gives the test a known start.
    bar.SetPosition(0.0f, true);
    EXPECT_FLOAT_EQ(bar.GetThumbX(), -0.5f);
    bar.SetPosition(1.0f, false);
    EXPECT_FLOAT_EQ(bar.GetThumbX(), -0.5f) << "without a snap the thumb moves in the frames";
    // 3 pages a second over 2 pages: 1.5 units a second; 1 unit to go takes 2/3 s.
    FramesFor(0.5);
    // Half a second at 1.5 units a second is 0.75, so the thumb has reached x = 0.25.
    EXPECT_NEAR(bar.GetThumbX(), -0.5f + 0.75f, 1e-4f);
    // In this time the thumb could go 0.375 but has only 0.25 left. It stops on the target instead
    // of running past, so the next check can be exact.
    FramesFor(0.25);
    EXPECT_FLOAT_EQ(bar.GetThumbX(), 0.5f);
    bar.SetPosition(0.5f, true);
    EXPECT_FLOAT_EQ(bar.GetThumbX(), 0.0f);
}

TEST_F(ProgressAndPositionTest, PageDotsRoundThePagesAndClampThePositionToTheLastDot) {
    struct Case {
        float pages;
        int dots;
    };
    // Halves round up: 2.5 gives three dots, where rounding to the even number would give two.
    // Under half a page there is no dot at all.
    for (const Case& c : {Case{2.4f, 2}, Case{2.5f, 3}, Case{0.4f, 0}, Case{5.0f, 5}}) {
        MenuTablePositionDots& dots = PageDots();
        dots.SetSizeInPages(c.pages);
        EXPECT_EQ(dots.GetNumDots(), c.dots) << c.pages;
        // Each dot is a quad of four vertices of its own, so a row without dots has an empty mesh.
        EXPECT_EQ(dots.GetDynamicMesh()->GetMesh()->m_Vertices.size(), static_cast<std::size_t>(c.dots) * 4)
            << c.pages;
        dots.GetSceneObject().Destroy();
        Frame();
    }
    MenuTablePositionDots& dots = PageDots();
    dots.SetSizeInPages(2.4f);
    // A position past the end is clamped to it: the last of the two dots.
    dots.SetPosition(1.9f, false);
    EXPECT_EQ(dots.GetLitDot(), 1);
    const std::vector<Vector2>& uvs = dots.GetDynamicMesh()->GetMesh()->m_UVs;
    // Lit: the picture at (0, 0), half the texture wide; unlit: the one at (0.5, 0).
    for (int dot = 0; dot < 2; ++dot) {
        const float u = dot == 1 ? 0.0f : 0.5f;
        // The corners of a dot lie together in the arrays, so dot 1 starts at index 4.
        const auto i = static_cast<std::size_t>(dot) * 4;
        EXPECT_FLOAT_EQ(uvs[i].x, u) << dot;
        EXPECT_FLOAT_EQ(uvs[i].y, 1.0f) << dot;
        EXPECT_FLOAT_EQ(uvs[i + 1].y, 0.0f) << dot;
        // Corner 3 is on the right edge, half a texture width from corner 0.
        EXPECT_FLOAT_EQ(uvs[i + 3].x, u + 0.5f) << dot;
    }
}

// The position is the fraction of the range, as for the scroll bar: the lit dot is the one nearest
// that fraction of the row, the ends clamped; a row of one dot always lights it, none lights none.
TEST_F(ProgressAndPositionTest, PageDotsLightTheDotNearestTheFractionOfTheRange) {
    struct Case {
        float pages;
        float position;
        int lit;
    };
    // The lit dot is position * (dots - 1), rounded. With five dots 0.1 gives 0.4 and lights dot
    // 0, while 0.13 gives 0.52 and lights dot 1; 0.6 and 0.63 lie either side of 2.5 in the same
    // way. NAN counts as the start, and -1 means no dot is lit.
    const Case cases[] = {
        {5.0f, 0.0f, 0},   {5.0f, 0.1f, 0},  {5.0f, 0.13f, 1}, {5.0f, 0.25f, 1}, {5.0f, 0.5f, 2},
        {5.0f, 0.6f, 2},   {5.0f, 0.63f, 3}, {5.0f, 1.0f, 4},  {5.0f, -0.3f, 0}, {5.0f, 1.7f, 4},
        {5.0f, NAN, 0},    {10.0f, 1.0f / 9.0f, 1}, {10.0f, 8.0f / 9.0f, 8}, {1.0f, 0.9f, 0}, {0.4f, 0.5f, -1},
    };
    for (const Case& c : cases) {
        // A new row for each case, so a dot lit by the case before cannot pass for the right
        // answer.
        MenuTablePositionDots& dots = PageDots();
        dots.SetSizeInPages(c.pages);
        dots.SetPosition(c.position, false);
        EXPECT_EQ(dots.GetLitDot(), c.lit) << c.pages << " pages at " << c.position;
        dots.GetSceneObject().Destroy();
        Frame();
    }
}

TEST_F(ProgressAndPositionTest, PageDotsAreCentredInScreenFractionsAndKeepTheirSpacingWhenRebuilt) {
    MenuTablePositionDots& dots = PageDots();
    const float r = 1024.0f / 768.0f;
    // The second round guards against scaling twice: the spacing must again be 0.06 * 4/3 = 0.08,
    // and not 0.08 * 4/3.
    for (int call = 0; call < 2; ++call) {
        dots.SetSizeInPages(3.0f);
        EXPECT_NEAR(dots.GetSpacingXUsed(), 0.06f * r, 1e-6f) << "call " << call;
        // Centre x 0.5 is the middle; y 0.1 is 0.8 below it in the -1..1 range.
        EXPECT_NEAR(dots.GetDotCentre(0).x, -0.06f * r, 1e-6f);
        EXPECT_NEAR(dots.GetDotCentre(1).x, 0.0f, 1e-6f);
        EXPECT_NEAR(dots.GetDotCentre(2).x, 0.06f * r, 1e-6f);
        EXPECT_NEAR(dots.GetDotCentre(1).y, -0.8f, 1e-6f);
        const Mesh& mesh = *dots.GetDynamicMesh()->GetMesh();
        // Vertex 8 is the first corner of the third dot, on its left edge: half the dot size of
        // 0.04 left of the centre, so 0.08 - 0.02 = 0.06.
        EXPECT_NEAR(mesh.m_Vertices[8].x, 0.06f * r - 0.02f, 1e-6f);
    }
    // Building the row twice must not leave a second renderer on the object.
    EXPECT_EQ(dots.GetSceneObject().GetComponents<MeshRenderer>().size(), 1u);
}

TEST_F(ProgressAndPositionTest, PageDotsDrawFromTurnOnUntilTheSwitchOffHasRunItsTime) {
    MenuTablePositionDots& dots = PageDots();
    dots.SetSizeInPages(4.0f);
    // The pointer is used again after the rebuild below, so a rebuild has to keep the same
    // renderer.
    MeshRenderer* renderer = dots.GetDynamicMesh()->GetMeshRenderer();
    EXPECT_FALSE(renderer->IsEnabled());
    dots.TurnOnOffManually(true);
    EXPECT_TRUE(renderer->IsEnabled());
    FramesFor(0.5);
    EXPECT_FLOAT_EQ(dots.GetFadeFrac(), 1.0f);
    // Rebuilt while on: still drawn.
    dots.SetSizeInPages(2.0f);
    EXPECT_TRUE(dots.GetDynamicMesh()->GetMeshRenderer()->IsEnabled());
    dots.TurnOnOffManually(false);
    // The switch-off is caught from both sides: still drawn after 0.25 s, gone after 0.35 s.
    FramesFor(0.25);
    EXPECT_TRUE(renderer->IsEnabled());
    FramesFor(0.1);
    EXPECT_FALSE(renderer->IsEnabled());
    // When the time has run out the component switches itself off along with its renderer.
    EXPECT_FALSE(dots.IsEnabled());
}

TEST_F(ProgressAndPositionTest, ABarTurnedOnWhileNotVisibleFadesButDrawsNothingUntilShown) {
    SceneObject& object = MakeObject("Bar");
    object.SetActive(false);
    Picture("Track", object.GetTransform(), Color(0.1f, 0.2f, 0.3f, 0.7f));
    TextureText2D3D& fill = Picture("Fill", object.GetTransform(), Color(0.9f, 0.5f, 0.1f, 0.6f));
    // Three different scales, so the progress can be seen to set x and leave y and z.
    fill.GetTransform().SetLocalScale(Vector3(1.0f, 0.5f, 2.0f));
    auto& bar = object.AddComponent<MenuProgressBarMesh>();
    object.SetActive(true);
    EXPECT_EQ(bar.GetFillIndex(), 1);
    EXPECT_FALSE(bar.IsDrawing());
    // The track was made with alpha 0.7, but a bar that has not been turned on starts from
    // nothing.
    EXPECT_FLOAT_EQ(bar.GetMaterials()[0]->m_Color.a, 0.0f);

    bar.SetProgress(0.3f);
    EXPECT_FLOAT_EQ(fill.GetTransform().GetLocalScale().x, 0.3f);
    EXPECT_FLOAT_EQ(fill.GetTransform().GetLocalScale().y, 0.5f);
    EXPECT_FLOAT_EQ(fill.GetTransform().GetLocalScale().z, 2.0f);

    bar.TurnOnOff(true, "");
    FramesFor(0.2);
    // Half way after 0.2 s; the tolerance takes up the size of the frame steps.
    EXPECT_NEAR(bar.GetAlphaCurrentFrac(), 0.5f, 0.05f);
    // The fade runs on its own, whether the bar is visible or not, and does not make it draw.
    EXPECT_FALSE(bar.IsDrawing());
    FramesFor(0.3);
    EXPECT_FLOAT_EQ(bar.GetAlphaCurrentFrac(), 1.0f);
    // The creation alpha is replaced, not multiplied.
    EXPECT_FLOAT_EQ(bar.GetMaterials()[1]->m_Color.a, 1.0f);
    EXPECT_FLOAT_EQ(bar.GetMaterials()[1]->m_Color.r, 0.9f);
    bar.SetVisible(true);
    // The fade is already complete, so showing the bar takes effect without a frame.
    EXPECT_TRUE(bar.IsDrawing());

    bar.TurnOnOff(false, "");
    FramesFor(0.25);
    // Turning off keeps the bar drawn while it fades; it stops between 0.25 s and 0.35 s.
    EXPECT_TRUE(bar.IsDrawing());
    FramesFor(0.1);
    EXPECT_FALSE(bar.IsDrawing());
    EXPECT_FALSE(bar.IsEnabled());
    EXPECT_FLOAT_EQ(bar.GetAlphaCurrentFrac(), 0.0f);
    // Hidden while off it stays hidden at the next turn-on.
    bar.SetVisible(false);
    bar.TurnOnOff(true, "");
    FramesFor(0.5);
    EXPECT_FALSE(bar.IsDrawing());
}

}  // namespace
}  // namespace zp
