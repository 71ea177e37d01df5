// What the run-time meshes and the indicators look like on screen, read back from a real window:
// three tiles of a checker texture side by side (the middle one's texture coordinates rewritten
// to a mirror image), a scroll bar at a third of its range with five page dots and the third lit,
// and frame 5 of the numbered sprite sheet in the movie player.
#include "window_fixture.h"

#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/root/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureResources.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scenefiles/BuiltInMeshes.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"
#include "ui/indicators/MenuScrollBar.h"
#include "ui/indicators/MenuTablePositionDots.h"
#include "ui/meshes/DynamicMesh.h"
#include "ui/meshes/MoviePlayer.h"
#include "ui/meshes/NumberedSpriteSheet.h"
#include "ui/text/TextureText2D3D.h"

#include <array>
#include <memory>

namespace zp::test {
namespace {

// A small scene for drawing widgets on their own: a runtime stepped by a fixed clock, a root
// object with the mesh and material pools, and an orthographic camera. Each test builds its
// objects under the root, runs frames if the widget needs time, then calls Draw once and samples
// that one picture with At, which turns world points into pixels.
class MeshesIndicatorsScreenshotTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // With no backend nothing below is made and m_Runtime stays null, which TearDown allows
        // for.
        if (!m_Backend) {
            return;
        }
        // The Engine's state is static and so shared by the tests of one process; it is reset
        // before this test fills it in.
        Engine::ResetClassState();
        Engine::SetScreenSize(d_Width, d_Height);
        // 1/32 s is exact in binary floating point, so adding up frame times brings in no rounding
        // error.
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(1.0 / 32.0));
        m_Runtime->SetPacing(false);
        // Runs ahead of each update, so the widgets read this frame's time from the Engine's
        // statics. A positive m_FrameTime replaces the step length alone; the start time still
        // follows the runtime's clock.
        m_Runtime->AddHook(Runtime::EHook::eBeforeUpdate, [this] {
            Engine::ms_TimeUpdateStartTime = Time::GetTime();
            Engine::ms_TimeUpdateDeltaTime = m_FrameTime > 0.0f ? m_FrameTime : Time::GetDeltaTime();
        });
        // The widgets take their pools from the root object, as in the program.
        SceneObject& root = m_Runtime->GetWorld().CreateObject("GameEngine");
        m_Root = &root.GetTransform();
        // The statics are plain pointers to components of this runtime's world, so they are good
        // only as long as the runtime lives.
        Engine::ms_MeshPoolEngine = &root.AddComponent<MeshPool>();
        Engine::ms_MaterialPoolEngine = &root.AddComponent<MaterialPool>();
        SceneObject& cameraObject = m_Runtime->GetWorld().CreateObject("Camera");
        // The camera looks along +z from -10, so of two parts at the same place the one with the
        // smaller z is in front.
        cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        m_Camera = &cameraObject.AddComponent<Camera>();
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(1.0f);  // the screen 2 units high, as the menus are
        // The tests take black to mean that nothing was drawn there, so no widget colour may come
        // near it.
        m_Camera->SetBackgroundColor(Color::Black());
    }
    void TearDown() override {
        // The scene goes first, while the textures, the Engine's statics and the window it was
        // built on are still there; the shared state is cleared after it. m_Runtime is null when
        // SetUp stopped early.
        if (m_Runtime) {
            m_Runtime->Quit();
            m_Runtime.reset();
        }
        TextureResources::Clear();
        Engine::ResetClassState();
        WindowTest::TearDown();
    }

    // An object without a parent of its own hangs under the root, whose transform is left at the
    // origin, so its local position is also its world position.
    SceneObject& Object(const std::string& name, Transform* parent = nullptr) {
        return m_Runtime->GetWorld().CreateObject(name, parent != nullptr ? parent : m_Root);
    }
    // One flat coloured quad of the scroll bar. The object is kept inactive while it is put
    // together and switched on last, so the part first becomes active with its mesh, material and
    // manual flag already in place. The parent's scale stretches the quad; z decides which part
    // lies in front.
    TextureText2D3D& BarPart(const std::string& name, Transform& parent, const Color& colour, float z) {
        SceneObject& object = Object(name, &parent);
        object.SetActive(false);
        object.GetTransform().SetLocalPosition({0.0f, 0.0f, z});
        object.AddComponent<MeshFilter>().SetSharedMesh(BuiltInMeshes::Find("Quad2"));
        auto material = std::make_shared<Material>(name, "Unlit");
        material->m_Color = colour;
        object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        TextureText2D3D& part = object.AddComponent<TextureText2D3D>();
        part.m_ManualTurnOnOff = true;
        object.SetActive(true);
        return part;
    }
    // Draws the world as it stands without advancing the runtime, so no animation moves between
    // the last frame run and the picture.
    std::vector<Color32> Draw() {
        m_Backend->DrawFrame(m_Runtime->GetWorld());
        return m_Backend->ReadPixels();
    }
    Color32 At(const std::vector<Color32>& pixels, const Vector3& world) const {
        const Vector3 screen = m_Camera->WorldToScreenPoint(world);
        return PixelAt(pixels, screen.x, screen.y);
    }

    std::unique_ptr<Runtime> m_Runtime;
    Transform* m_Root = nullptr;
    Camera* m_Camera = nullptr;
    // Zero leaves the clock's own step in use; a test sets it to give the widgets a longer step.
    float m_FrameTime = 0.0f;
};

// The three tiles are planes of one mesh and share one texture, so a mirrored middle tile between
// two plain ones shows that rewriting one plane's coordinates leaves its neighbours alone.
TEST_F(MeshesIndicatorsScreenshotTest, ThreeCheckerTilesSideBySideWithTheMiddleOneMirrored) {
    const Color32 red(220, 40, 40, 255);
    const Color32 blue(40, 60, 220, 255);
    // 2 x 2 cells of 2 x 2 texels: red at the top left and bottom right.
    auto checker = std::make_shared<Texture2D>("Checker", 4, 4);
    // Point sampling without mip maps keeps the two colours unmixed, so a sample inside a cell
    // gives that cell's exact colour.
    checker->m_FilterMode = Texture2D::EFilterMode::ePoint;
    checker->m_MipMaps = false;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool top = y >= 2;
            const bool left = x < 2;
            // Row 0 is the bottom. Texel (0, 3) is top and left, so red; (3, 0) is neither, so red
            // as well; (3, 3) is top but not left, so blue.
            checker->SetPixel(x, y, top == left ? red : blue);
        }
    }
    checker->Apply();
    SceneObject& object = Object("Tiles");
    DynamicMesh mesh(object);
    mesh.SubObjectStart(std::make_shared<Material>("Tiles", "Unlit"));
    for (float x : {-0.8f, 0.0f, 0.8f}) {
        // Tiles 0.6 wide at steps of 0.8 leave gaps of 0.2: the left one ends at -0.5 and the
        // middle one starts at -0.3, so -0.4 is the middle of a gap.
        mesh.AddPlane(Vector3(x, 0.0f, 0.0f), 0.6f, 0.6f, 1.0f, 1.0f, false);
    }
    mesh.SubObjectEnd();
    mesh.ObjectEnd();
    mesh.SetTexture(0, checker);
    // The corners run top left, bottom left, top right, bottom right. Each keeps its v and has its
    // u swapped, so the left edge now reads u = 1, the right side of the texture.
    const std::array<Vector2, 4> mirrored{Vector2(1.0f, 1.0f), Vector2(1.0f, 0.0f), Vector2(0.0f, 1.0f),
                                          Vector2(0.0f, 0.0f)};
    // Sub-object 0, plane 1: the second plane added, which is the middle tile.
    ASSERT_TRUE(mesh.SetUVsForSubObject(0, 1, mirrored));
    mesh.EnableRender(true);

    const std::vector<Color32> pixels = Draw();
    for (float x : {-0.8f, 0.0f, 0.8f}) {
        const bool middle = x == 0.0f;
        // A cell is half a tile, 0.3 wide, so 0.15 from the tile's centre is the centre of a cell,
        // as far as possible from any colour edge.
        EXPECT_TRUE(ColourNear(At(pixels, {x - 0.15f, 0.15f, 0.0f}), middle ? blue : red)) << "top left of " << x;
        EXPECT_TRUE(ColourNear(At(pixels, {x + 0.15f, 0.15f, 0.0f}), middle ? red : blue)) << "top right of " << x;
        EXPECT_TRUE(ColourNear(At(pixels, {x - 0.15f, -0.15f, 0.0f}), middle ? red : blue)) << "bottom left of " << x;
        EXPECT_TRUE(ColourNear(At(pixels, {x + 0.15f, -0.15f, 0.0f}), middle ? blue : red)) << "bottom right of " << x;
    }
    EXPECT_TRUE(ColourNear(At(pixels, {-0.4f, 0.0f, 0.0f}), {0, 0, 0, 255})) << "between the tiles";
    EXPECT_TRUE(ColourNear(At(pixels, {0.0f, 0.5f, 0.0f}), {0, 0, 0, 255})) << "above them";
}

// Both widgets are set by page count and position, given time to settle, and then checked twice:
// by the place they report and by the colours on screen.
TEST_F(MeshesIndicatorsScreenshotTest, AScrollBarAtAThirdAndFivePageDotsWithTheThirdLit) {
    const Color32 track(60, 60, 80, 255);
    const Color32 thumb(240, 200, 60, 255);
    // The bar 1.6 wide across the upper screen: local x from -1 to 1 is world -0.8 to 0.8.
    SceneObject& bar = Object("ScrollBar");
    // The bar stays inactive until it knows its two parts.
    bar.SetActive(false);
    bar.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    // The quads are 2 units high before scaling, so the bar covers y from 0.45 to 0.55 and the
    // sample at 0.6 falls above it.
    bar.GetTransform().SetLocalScale({0.8f, 0.05f, 1.0f});
    TextureText2D3D& trackPart = BarPart("Track", bar.GetTransform(), Color(track), 0.01f);
    TextureText2D3D& thumbPart = BarPart("Thumb", bar.GetTransform(), Color(thumb), 0.0f);
    auto& scrollBar = bar.AddComponent<MenuScrollBar>();
    scrollBar.m_TextureTextFill = &thumbPart;
    scrollBar.m_TextureTextBG = &trackPart;
    bar.SetActive(true);

    SceneObject& dotsObject = Object("PageDots");
    dotsObject.SetActive(false);
    auto& dots = dotsObject.AddComponent<MenuTablePositionDots>();
    dots.m_DotsMaterial = std::make_shared<Material>("PageDots", "Unlit");
    // A place in fractions of the screen, from the bottom: y = 0.25 of a screen 2 units high is -1
    // + 0.5 = -0.5, as checked below.
    dots.m_DotsCenterPos = Vector3(0.5f, 0.25f, 0.0f);
    dots.m_DotSize = Vector2(0.08f, 0.08f);
    dots.m_DotSpacingFrac = Vector3(0.1f, 0.0f, 0.0f);
    dotsObject.SetActive(true);

    scrollBar.TurnOnOffManually(true);
    scrollBar.SetSizeInPages(3.0f);
    // With three pages the thumb is 2/3 long in local units, so its centre can travel from -2/3 to
    // 2/3. A third of that way is -2/3 + 4/9 = -2/9.
    scrollBar.SetPosition(1.0f / 3.0f, true);
    dots.TurnOnOffManually(true);
    dots.SetSizeInPages(5.0f);
    dots.SetPosition(0.5f, false);  // the middle of the range: the third of five
    // 20 steps of 1/32 s give both widgets 0.625 s to come up and settle.
    m_Runtime->RunFrames(20);

    const std::vector<Color32> pixels = Draw();
    // A third of the way: the thumb (a third of the track) centred at local -2/9, spanning -5/9 to 1/9.
    const float centre = -2.0f / 9.0f;
    EXPECT_NEAR(scrollBar.GetThumbX(), centre, 1e-5f);
    EXPECT_TRUE(ColourNear(At(pixels, {0.8f * centre, 0.5f, 0.0f}), thumb)) << "the thumb's middle";
    // -0.5 lies just inside the thumb's left end at -5/9, and -0.7 just outside it, so a thumb of
    // the wrong length or place fails one of the two.
    EXPECT_TRUE(ColourNear(At(pixels, {0.8f * -0.5f, 0.5f, 0.0f}), thumb)) << "near the thumb's left end";
    EXPECT_TRUE(ColourNear(At(pixels, {0.8f * -0.7f, 0.5f, 0.0f}), track)) << "the track left of it";
    EXPECT_TRUE(ColourNear(At(pixels, {0.8f * 0.5f, 0.5f, 0.0f}), track)) << "the track right of it";
    EXPECT_TRUE(ColourNear(At(pixels, {0.0f, 0.6f, 0.0f}), {0, 0, 0, 255})) << "above the bar";

    // The loop and the checks after it ask for dots by index, so the count has to be right first.
    ASSERT_EQ(dots.GetNumDots(), 5);
    const Color32 lit(255, 255, 255, 255);
    const Color32 unlit(110, 110, 110, 255);
    for (int i = 0; i < 5; ++i) {
        const Vector3 centreOfDot = dots.GetDotCentre(i);
        EXPECT_TRUE(ColourNear(At(pixels, centreOfDot), i == 2 ? lit : unlit)) << "dot " << i;
    }
    EXPECT_NEAR(dots.GetDotCentre(2).y, -0.5f, 1e-6f);
    EXPECT_TRUE(ColourNear(At(pixels, (dots.GetDotCentre(1) + dots.GetDotCentre(2)) * 0.5f), {0, 0, 0, 255}))
        << "between dots";
}

// The player finds its sheet by name through the texture resources and steps through it by the
// Engine's frame time, so the test picks a step that brings it to a known frame.
TEST_F(MeshesIndicatorsScreenshotTest, TheMoviePlayerShowsFrameFiveOfTheNumberedSheet) {
    TextureResources::Register("Movies/NumberedSheet", NumberedSpriteSheet::Make("NumberedSheet", 4, 4, 64));
    SceneObject& object = Object("Movie");
    object.SetActive(false);
    object.GetTransform().SetLocalScale({4.0f, 4.0f, 1.0f});  // the 0.25 plane spans 1 unit
    auto& player = object.AddComponent<MoviePlayer>();
    player.m_MaterialMovie = std::make_shared<Material>("Movie", "Unlit");
    // The movie's name leads to the resource name under which the sheet was registered above; the
    // two strings must agree.
    player.m_MovieNamesToTextures = {{"Numbered", "Movies/NumberedSheet"}};
    object.SetActive(true);
    ASSERT_TRUE(player.SetMovie("Numbered", 0.25f, 0.25f, 16, false, 10.0f));
    player.TurnOnOff(true, "");
    // Five steps of 0.11 s make 0.55 s, which at ten movie frames a second lies in the middle of
    // frame 5. The clock's own 1/32 s would reach only 0.16 s, frame 1.
    m_FrameTime = 0.11f;
    m_Runtime->RunFrames(5);
    ASSERT_EQ(player.GetCurrentFrame(), 5);

    const std::vector<Color32> pixels = Draw();
    // The frame's colour fills its upper half (the number is drawn in the lower half).
    const Color32 five = NumberedSpriteSheet::FrameColour(5);
    // The movie spans -0.5 to 0.5 both ways, so these points all lie in its upper half, clear of
    // the number.
    for (const Vector3& point : {Vector3(0.0f, 0.3f, 0.0f), Vector3(-0.35f, 0.35f, 0.0f), Vector3(0.35f, 0.2f, 0.0f)}) {
        EXPECT_TRUE(ColourNear(At(pixels, point), five)) << point.x << ", " << point.y;
    }
    // If the neighbours had nearly the same colour, a player one frame early or late would pass
    // the checks above.
    EXPECT_FALSE(ColourNear(five, NumberedSpriteSheet::FrameColour(4), 30)) << "neighbouring frames differ";
    EXPECT_FALSE(ColourNear(five, NumberedSpriteSheet::FrameColour(6), 30));
    EXPECT_TRUE(ColourNear(At(pixels, {0.0f, 0.6f, 0.0f}), {0, 0, 0, 255})) << "outside the movie";
}

}  // namespace
}  // namespace zp::test
