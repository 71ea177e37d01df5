// The GL backend draws what the render model says: cameras in depth order with their clear modes,
// layers and viewports, unlit, lit and text materials; and the window's size reaches Screen.
#include "window_fixture.h"

#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"

namespace zp::test {
namespace {

// Tests build a scene in m_World with the two helpers, draw one frame and compare single pixels.
// If the base SetUp cannot open a window it skips, and the test body does not run, so the bodies
// use m_Backend without a null check.
class WindowDrawTest : public WindowTest {
protected:
    // Sets only what the tests vary; clear flags, culling mask and viewport keep their defaults
    // until a test changes them. The camera is not rotated, so one at z = -10 looks along +z at
    // quads near z = 0.
    Camera& MakeCamera(const Vector3& position, bool orthographic, float depth) {
        SceneObject& object = m_World.CreateObject("Camera");
        object.GetTransform().SetPosition(position);
        Camera& camera = object.AddComponent<Camera>();
        camera.SetOrthographic(orthographic);
        camera.SetDepth(depth);
        return camera;
    }
    // The mesh is one unit wide and scaled, so size is the edge length in world units: 4 at the
    // origin covers -2 to 2 on x and y. Each quad has its own material, so changing one colour
    // cannot alter another quad.
    MeshRenderer& MakeQuad(const Vector3& position, float size, const Color& colour, int layer = 0,
                           const char* shader = "Unlit") {
        SceneObject& object = m_World.CreateObject("Quad");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale({size, size, 1.0f});
        object.SetLayer(layer);
        auto mesh = std::make_shared<Mesh>("Quad");
        // The corners run bottom left, top left, top right, bottom right. Both triangles are
        // clockwise seen from -z, where the cameras stand, and this order makes the normals point
        // along -z.
        mesh->m_Vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
        mesh->m_Triangles = {0, 1, 2, 0, 2, 3};
        // Normals and bounds are worked out from the vertices and triangles, so both lists must be
        // filled first. The "Lit" quad needs the normals for its shading.
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        object.AddComponent<MeshFilter>().SetSharedMesh(mesh);
        auto material = std::make_shared<Material>("Quad", shader);
        material->m_Color = colour;
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(material);
        return renderer;
    }

    // TearDown releases the backend before this member is destroyed, so the world outlives the
    // backend that drew it.
    World m_World;
};

TEST_F(WindowDrawTest, CamerasDrawTheirLayersInDepthOrder) {
    EXPECT_EQ(Screen::GetWidth(), d_Width) << "the window's size is the screen's";
    EXPECT_EQ(Screen::GetHeight(), d_Height);
    Camera& main = MakeCamera({0, 0, -10}, false, 0);
    main.SetBackgroundColor(Color(0.0f, 0.0f, 0.5f, 1.0f));
    // The two masks are complements: this camera sees every layer but 5 and the HUD camera sees
    // layer 5 alone, so each quad is drawn by exactly one camera.
    main.SetCullingMask(~(1 << 5));
    Camera& hud = MakeCamera({0, 0, -10}, true, 1);
    hud.SetCullingMask(1 << 5);
    // Clearing depth alone keeps the main camera's picture but forgets its distances. Without it
    // the yellow quad at z = 5 could lose to the green one at z = 0, which is nearer to both
    // cameras.
    hud.SetClearFlags(Camera::EClearFlags::eDepth);
    MakeQuad({0, 0, 0}, 4.0f, Color::Green());
    MakeQuad({3, 2, 0}, 1.0f, Color::Red(), 5);
    // A HUD quad over the green one: the later camera draws over, whatever the depth.
    MakeQuad({0, 0, 5}, 0.5f, Color(1.0f, 1.0f, 0.0f, 1.0f), 5);

    m_Backend->DrawFrame(m_World);
    const std::vector<Color32> pixels = m_Backend->ReadPixels();
    // A point inside the green quad but away from the middle, where the yellow HUD quad covers it.
    const Vector3 centre = main.WorldToScreenPoint({1.0f, 1.0f, 0.0f});
    EXPECT_TRUE(ColourNear(PixelAt(pixels, centre.x, centre.y), {0, 255, 0, 255}))
        << "the main camera's quad";
    // HUD points must be projected by the HUD camera: it is orthographic, so the same world point
    // lands on another pixel than through the perspective one.
    const Vector3 hudQuad = hud.WorldToScreenPoint({3, 2, 0});
    EXPECT_TRUE(ColourNear(PixelAt(pixels, hudQuad.x, hudQuad.y), {255, 0, 0, 255}))
        << "the HUD quad where placed";
    const Vector3 over = hud.WorldToScreenPoint({0, 0, 5});
    EXPECT_TRUE(ColourNear(PixelAt(pixels, over.x, over.y), {255, 255, 0, 255}));
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 2, 2), {0, 0, 128, 255})) << "the background";
}

TEST_F(WindowDrawTest, ViewportsAndLitMaterials) {
    Camera& left = MakeCamera({0, 0, -10}, true, 0);
    // The rectangle is x, y, width and height as fractions of the window: this camera gets pixel
    // columns 0 to 159 and the other one 160 to 319.
    left.SetRect({0.0f, 0.0f, 0.5f, 1.0f});
    left.SetBackgroundColor(Color::Black());
    Camera& right = MakeCamera({0, 0, -10}, true, 1);
    right.SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    right.SetBackgroundColor(Color::White());
    RenderSettings::SetAmbientLight(Color(0.25f, 0.25f, 0.25f, 1.0f));
    SceneObject& sun = m_World.CreateObject("Sun");
    sun.GetTransform().SetPosition({0, 0, -1});
    sun.AddComponent<Light>();  // along +z: straight onto the quad's -z face
    MakeQuad({0, 0, 0}, 2.0f, Color(0.5f, 0.5f, 0.5f, 1.0f), 0, "Lit");

    m_Backend->DrawFrame(m_World);
    const std::vector<Color32> pixels = m_Backend->ReadPixels();
    const Vector3 leftCentre = left.WorldToScreenPoint({0, 0, 0});
    // The middle of the left half: 320 * 0.25 = 80.
    EXPECT_NEAR(leftCentre.x, d_Width * 0.25f, 0.5f);
    // 0.5 grey lit by 0.25 ambient and a full sun: 0.625.
    EXPECT_TRUE(ColourNear(PixelAt(pixels, leftCentre.x, leftCentre.y), {159, 159, 159, 255}));
    const Vector3 rightCentre = right.WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(ColourNear(PixelAt(pixels, rightCentre.x, rightCentre.y), {159, 159, 159, 255}));
    // The right camera draws later and clears to white, so black in this corner shows that its
    // clear stayed inside its own viewport.
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 2, 2), {0, 0, 0, 255})) << "left viewport's clear";
    EXPECT_TRUE(ColourNear(PixelAt(pixels, d_Width - 2, 2), {255, 255, 255, 255}))
        << "right viewport's clear";
    // The ambient light is global and would otherwise reach later tests. The checks above are
    // EXPECTs, which do not return early, so this line is reached even when one fails.
    RenderSettings::ResetToDefaults();
}

TEST_F(WindowDrawTest, TextDrawsInItsColourUnderTheMaterialColour) {
    Camera& hud = MakeCamera({0, 0, -10}, true, 0);
    hud.SetBackgroundColor(Color::Black());
    SceneObject& label = m_World.CreateObject("Label");
    TextMesh& text = label.AddComponent<TextMesh>();
    text.SetFont(Font::MakeFixed("Boxes", 0.5f));  // solid boxes: every character's box is ink
    text.SetCharacterSize(2.0f);
    text.SetText("AB");
    text.SetColor(Color::Red());
    // The drawn colour is the text colour times the material colour, channel by channel. White is
    // 1 in each channel and leaves the red as it is.
    label.GetComponent<MeshRenderer>()->GetMaterial()->m_Color = Color(1.0f, 1.0f, 1.0f, 1.0f);

    m_Backend->DrawFrame(m_World);
    std::vector<Color32> pixels = m_Backend->ReadPixels();
    // The middle of the second character's ink: half an advance in, a third of the box up.
    const Rect box = text.GetLayout().m_CharacterBoxes.at(1);
    const Vector3 ink = hud.WorldToScreenPoint({box.x + box.width * 0.5f, box.y + 0.5f, 0});
    EXPECT_TRUE(ColourNear(PixelAt(pixels, ink.x, ink.y), {255, 0, 0, 255}));
    // Half a unit right of the last character's box, where only the black background may show.
    const Vector3 past = hud.WorldToScreenPoint({box.xMax() + 0.5f, box.y + 0.5f, 0});
    EXPECT_TRUE(ColourNear(PixelAt(pixels, past.x, past.y), {0, 0, 0, 255}))
        << "nothing past the measured width";

    // Red (1, 0, 0) times cyan (0, 1, 1) is 0 in each channel. The layout does not change, so the
    // ink point found above is used again.
    label.GetComponent<MeshRenderer>()->GetMaterial()->m_Color = Color(0.0f, 1.0f, 1.0f, 1.0f);
    m_Backend->DrawFrame(m_World);
    pixels = m_Backend->ReadPixels();
    EXPECT_TRUE(ColourNear(PixelAt(pixels, ink.x, ink.y), {0, 0, 0, 255}))
        << "red text under a cyan material";
}

}  // namespace
}  // namespace zp::test
