// The render model: camera matrices against worked values and against the camera's own screen
// conversions, meshes with sub-meshes, own and shared materials, textures and the frame's draw list.
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawUniforms.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureLibrary.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"

#include <gtest/gtest.h>

#include <memory>

namespace zp {
namespace {

// Builds small scenes in a World and checks what the renderer would be given: camera matrices,
// mesh data, materials, textures, draw passes and uniforms. The helpers place cameras and quads,
// and the quads share one mesh so that tests differ only in position, material and layer. Screen
// size and the texture library are global, so they are reset around each test; the projection
// values rely on the default screen.
class RenderModelTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::ResetToDefaults(); }  // 1920 x 1080
    void TearDown() override {
        Screen::ResetToDefaults();
        TextureLibrary::Clear();
    }

    // The returned reference is to a component held by an object in m_World, so tests can go on
    // changing the camera after it is made.
    Camera& MakeCamera(const char* name, const Vector3& position, bool orthographic) {
        SceneObject& object = m_World.CreateObject(name);
        object.GetTransform().SetPosition(position);
        Camera& camera = object.AddComponent<Camera>();
        camera.SetOrthographic(orthographic);
        return camera;
    }
    // A null material is accepted, which the draw list test uses to get a renderer with nothing to
    // draw.
    MeshRenderer& MakeQuad(const char* name, const Vector3& position, std::shared_ptr<Material> material,
                           int layer = 0) {
        SceneObject& object = m_World.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        object.AddComponent<MeshFilter>().SetSharedMesh(m_Quad);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }

    World m_World;
    // A 2 by 2 square in the z = 0 plane, wound clockwise seen from -z. The vertices are written
    // directly, so the bounds must be recalculated before a renderer's bounds can be derived from
    // them.
    std::shared_ptr<Mesh> m_Quad = [] {
        auto mesh = std::make_shared<Mesh>("Quad");
        mesh->m_Vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
        mesh->m_Triangles = {0, 1, 2, 0, 2, 3};
        mesh->RecalculateBounds();
        return mesh;
    }();
};

// Elements are compared in flat index order, column by column: in a perspective matrix the -1 that
// makes w is element 11 and the depth offset is element 14.
void ExpectMatrixNear(const Matrix4x4& actual, const std::array<float, 16>& expected) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[static_cast<std::size_t>(i)], 1e-5f) << "element " << i;
    }
}

TEST_F(RenderModelTest, ProjectionMatricesMatchWorkedValues) {
    Camera& perspective = MakeCamera("Main", {0, 0, 0}, false);  // 60 degrees, 0.3 to 1000
    // f = 1 / tan(30 deg) = 1.7320508; aspect 16/9; z terms (f + n) / (n - f) and 2fn / (n - f).
    ExpectMatrixNear(perspective.GetProjectionMatrix(), {0.97427858f, 0, 0, 0, 0, 1.7320508f, 0, 0, 0, 0,
                                                         -1.00060018f, -1, 0, 0, -0.60018005f, 0});
    // The scales are 1 / half size: 9/80 = 0.1125 and 1/5 = 0.2. Depth uses -2 / (f - n) = -2 /
    // 999.7 and -(f + n) / (f - n) = -1000.3 / 999.7.
    Camera& ortho = MakeCamera("Hud", {0, 0, 0}, true);  // half height 5, half width 80/9
    ExpectMatrixNear(ortho.GetProjectionMatrix(),
                     {0.1125f, 0, 0, 0, 0, 0.2f, 0, 0, 0, 0, -0.00200060f, 0, 0, 0, -1.00060018f, 1});
}

TEST_F(RenderModelTest, ViewMatrixLooksAlongPlusZAndFlipsToMinusZ) {
    Camera& camera = MakeCamera("Main", {1, 2, -10}, false);
    // This is a copy taken before the turn, so the matrix has to be fetched again after the
    // rotation changes.
    const Matrix4x4 view = camera.GetWorldToCameraMatrix();
    EXPECT_EQ(view.MultiplyPoint3x4({1, 2, 0}), Vector3(0, 0, -10)) << "10 in front is -10 on z";
    EXPECT_EQ(view.MultiplyPoint3x4({2, 2, -10}), Vector3(1, 0, 0)) << "+x stays right";
    // Turned 90 degrees about y, the camera looks along world +x.
    camera.GetTransform().SetRotation(Quaternion::Euler(Vector3(0, 90, 0)));
    // The point is 5 units along world +x from the camera at x = 1, so it comes out straight ahead
    // at z = -5.
    const Vector3 ahead = camera.GetWorldToCameraMatrix().MultiplyPoint3x4({6, 2, -10});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.z, -5.0f, 1e-5f);
}

// What the GL path draws (projection times view) lands where the camera's conversions say.
TEST_F(RenderModelTest, ClipSpaceAgreesWithWorldToViewport) {
    struct Case {
        bool m_Orthographic;
        Rect m_Viewport;
        Vector3 m_Point;
    };
    // Both projections run with a full and a partial viewport. The last one also changes the
    // aspect: 0.3 of 1920 by 0.6 of 1080 is 576 by 648, or 8/9 instead of 16/9.
    const Case cases[] = {
        {false, {0, 0, 1, 1}, {0.5f, -0.25f, 4.0f}},
        {false, {0.5f, 0.25f, 0.5f, 0.5f}, {-1.0f, 1.0f, 9.0f}},
        {true, {0, 0, 1, 1}, {3.0f, -2.0f, 2.0f}},
        {true, {0.1f, 0.1f, 0.3f, 0.6f}, {-0.5f, 0.75f, 50.0f}},
    };
    for (const Case& c : cases) {
        Camera& camera = MakeCamera("Camera", {0.25f, 0.5f, -1.0f}, c.m_Orthographic);
        camera.GetTransform().SetRotation(Quaternion::Euler(Vector3(10, -20, 0)));
        camera.SetRect(c.m_Viewport);
        // Projection is applied after view, and the point needs w = 1 so that the camera's
        // translation counts.
        const Vector4 clip = camera.GetProjectionMatrix() * camera.GetWorldToCameraMatrix() *
                             Vector4(c.m_Point.x, c.m_Point.y, c.m_Point.z, 1.0f);
        const Vector3 viewport = camera.WorldToViewportPoint(c.m_Point);
        // Dividing by w gives -1 to 1, and this maps it to the 0 to 1 of viewport coordinates.
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f, viewport.y, 1e-4f);
        // The viewport point is passed back whole, because its z is what fixes the distance from
        // the camera on the way back.
        const Vector3 back = camera.ViewportToWorldPoint(viewport);
        EXPECT_NEAR((back - c.m_Point).Magnitude(), 0.0f, 1e-3f) << "screen to world undoes world to screen";
    }
}

TEST_F(RenderModelTest, CameraLayersAndClearModes) {
    Camera& camera = MakeCamera("Hud", {0, 0, 0}, true);
    camera.SetCullingMask(1 << 5);
    EXPECT_TRUE(camera.SeesLayer(5));
    EXPECT_FALSE(camera.SeesLayer(0));
    // A 32-bit mask has bits 0 to 31, so layer 32 is never seen.
    EXPECT_FALSE(camera.SeesLayer(32));
    camera.SetCullingMask(~0);
    EXPECT_TRUE(camera.SeesLayer(31)) << "the sign bit is layer 31";
    EXPECT_EQ(camera.GetClearFlags(), Camera::EClearFlags::eSolidColor);
    camera.SetClearFlags(Camera::EClearFlags::eDepth);
    EXPECT_EQ(camera.GetClearFlags(), Camera::EClearFlags::eDepth);
}

TEST_F(RenderModelTest, SubMeshesSplitTheTriangleList) {
    Mesh mesh("Split");
    mesh.m_Vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
    mesh.m_Triangles = {0, 1, 2};
    EXPECT_EQ(mesh.GetSubMeshCount(), 1u) << "a plain triangle list is one sub-mesh";
    // Raising the count keeps the existing triangles as sub-mesh 0 and adds empty ones after it.
    mesh.SetSubMeshCount(3);
    // Sub-mesh 2 is filled before sub-mesh 1, so the later insert has to land ahead of triangles
    // already stored.
    ASSERT_TRUE(mesh.SetTriangles({3, 2, 5, 3, 5, 4}, 2));
    ASSERT_TRUE(mesh.SetTriangles({0, 2, 3}, 1));
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<std::int32_t>{0, 2, 3}));
    EXPECT_EQ(mesh.GetTriangles(2), (std::vector<std::int32_t>{3, 2, 5, 3, 5, 4}));
    // Rewriting an early sub-mesh with more triangles moves the later ones along.
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2, 2, 3, 0}, 0));
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<std::int32_t>{0, 2, 3}));
    EXPECT_EQ(mesh.GetTriangles(2), (std::vector<std::int32_t>{3, 2, 5, 3, 5, 4}));
    // 6 + 3 + 6 indices.
    EXPECT_EQ(mesh.m_Triangles.size(), 15u);

    EXPECT_FALSE(mesh.SetTriangles({0, 1}, 0)) << "not whole triangles";
    // Six vertices make 5 the highest valid index.
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 6}, 0)) << "index past the vertices";
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 2}, 3)) << "sub-mesh past the count";
    mesh.SetSubMeshCount(2);
    // 15 - 6 = 9, which also shows that the three refused calls above left the list unchanged.
    EXPECT_EQ(mesh.m_Triangles.size(), 9u) << "the dropped sub-mesh's triangles go";

    mesh.RecalculateBounds();
    // Bounds come from the vertices, not the triangles: the two at x = 2 still count although the
    // dropped sub-mesh was the only one using them.
    EXPECT_EQ(mesh.GetBounds().center, Vector3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(mesh.GetBounds().GetSize(), Vector3(2.0f, 1.0f, 0.0f));
    mesh.RecalculateNormals();
    EXPECT_NEAR(mesh.m_Normals[0].z, -1.0f, 1e-6f) << "clockwise seen from -z faces -z";
    // With no face to add up, the normal stays zero instead of becoming a division by zero length.
    EXPECT_EQ(mesh.m_Normals[5], Vector3::Zero()) << "a vertex in no triangle";
}

TEST_F(RenderModelTest, OwnMaterialsLeaveTheSharedOneAlone) {
    auto shared = std::make_shared<Material>("Felt", "Lit");
    MeshRenderer& first = MakeQuad("First", {0, 0, 5}, shared);
    MeshRenderer& second = MakeQuad("Second", {0, 0, 6}, shared);
    // The first GetMaterial call gives this renderer its own copy, so the writes here and below go
    // to the copy.
    first.GetMaterial()->m_Color = Color::Red();
    first.GetMaterial()->SetFloat("_FillFrac", 0.25f);
    EXPECT_TRUE(first.OwnsMaterials());
    EXPECT_EQ(first.GetMaterial(), first.GetMaterial()) << "one copy, made once";
    EXPECT_EQ(shared->m_Color, Color::White());
    EXPECT_EQ(shared->GetFloat("_FillFrac"), 0.0f);
    EXPECT_EQ(second.GetSharedMaterial(), shared);
    // Going through GetSharedMaterial makes no copy, so this write reaches the shared material.
    // The copy made earlier is detached from it and stays red.
    second.GetSharedMaterial()->SetColor("_Color", Color::Blue());
    EXPECT_EQ(shared->m_Color, Color::Blue()) << "\"_Color\" is the material colour";
    EXPECT_EQ(first.GetMaterial()->m_Color, Color::Red());
}

// Integer properties (a tiled texture's current tile) go with the renderer's own copy, like floats.
TEST_F(RenderModelTest, MaterialIntegersStayOnTheOwnCopy) {
    auto shared = std::make_shared<Material>("Movie", "Unlit");
    MeshRenderer& tile = MakeQuad("Tile", {0, 0, 5}, shared);
    EXPECT_FALSE(shared->HasProperty("_TileUCurrent"));
    EXPECT_EQ(shared->GetInt("_TileUCurrent"), 0) << "a missing integer reads 0";
    // Both integers go to the same copy, since later GetMaterial calls return the one made by the
    // first.
    tile.GetMaterial()->SetInt("_TileUCurrent", 3);
    tile.GetMaterial()->SetInt("_TileVCurrent", -2);
    EXPECT_TRUE(tile.GetMaterial()->HasProperty("_TileUCurrent"));
    EXPECT_EQ(tile.GetMaterial()->GetInt("_TileUCurrent"), 3);
    EXPECT_EQ(tile.GetMaterial()->GetInt("_TileVCurrent"), -2);
    EXPECT_EQ(tile.GetMaterial()->GetFloat("_TileUCurrent"), 0.0f) << "integers are not floats";
    EXPECT_FALSE(shared->HasProperty("_TileUCurrent")) << "the shared material is left alone";
    EXPECT_EQ(tile.GetMaterial()->Copy()->GetInt("_TileUCurrent"), 3) << "a copy carries them";
}

TEST_F(RenderModelTest, MaterialTexturesByObjectAndByName) {
    auto pixels = std::make_shared<Texture2D>("Ball_5", 2, 2);
    pixels->SetPixel(1, 0, Color32(10, 20, 30, 255));
    pixels->SetPixel(5, 5, Color32(1, 1, 1, 1));  // outside: ignored
    EXPECT_EQ(pixels->GetPixel(1, 0), Color32(10, 20, 30, 255));
    // Reading outside the 2 by 2 texture gives a default colour rather than failing.
    EXPECT_EQ(pixels->GetPixel(5, 5), Color32());
    // Three pixels for a texture of four are refused.
    EXPECT_FALSE(pixels->SetPixels(std::vector<Color32>(3)));
    // Read just before the accepted write, so the increase can only come from that write.
    const auto revision = pixels->GetRevision();
    EXPECT_TRUE(pixels->SetPixels(std::vector<Color32>(4, Color32(9, 9, 9, 9))));
    EXPECT_GT(pixels->GetRevision(), revision) << "a renderer must see the change";

    Material material("Ball", "Lit");
    EXPECT_EQ(material.GetTexture(Material::d_MainTex), nullptr);
    material.m_Textures[Material::d_MainTex] = "Ball_5";
    EXPECT_EQ(material.GetTexture(Material::d_MainTex), nullptr) << "not registered yet";
    // Names are looked up when GetTexture is called, so registering the texture afterwards is
    // enough and the material need not be touched again.
    TextureLibrary::Register(pixels);
    EXPECT_EQ(material.GetTexture(Material::d_MainTex), pixels);
    auto other = std::make_shared<Texture2D>("Held", 1, 1);
    material.SetTexture(Material::d_MainTex, other);
    EXPECT_EQ(material.GetTexture(Material::d_MainTex), other);
    // Written straight into the map, past SetTexture, so GetTexture itself has to notice that the
    // name is newer than the held object.
    material.m_Textures[Material::d_MainTex] = "Ball_5";
    EXPECT_EQ(material.GetTexture(Material::d_MainTex), pixels) << "a name written later wins";
    EXPECT_EQ(material.GetTextureScale(Material::d_MainTex), Vector2(1.0f, 1.0f));
    material.SetTextureOffset(Material::d_MainTex, {0.5f, 0.0f});
    EXPECT_EQ(material.GetTextureOffset(Material::d_MainTex), Vector2(0.5f, 0.0f));
}

TEST_F(RenderModelTest, RendererBoundsFollowTheTransform) {
    MeshRenderer& quad = MakeQuad("Quad", {3, 0, 5}, std::make_shared<Material>());
    // Scaling makes the half size 2 by 1, and the quarter turn about z swaps it to 1 by 2.
    quad.GetTransform().SetLocalScale({2, 1, 1});
    quad.GetTransform().SetRotation(Quaternion::Euler(Vector3(0, 0, 90)));
    const Bounds bounds = quad.GetBounds();
    EXPECT_NEAR(bounds.center.x, 3.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, 1.0f, 1e-5f) << "the long side turned upright";
    EXPECT_NEAR(bounds.extents.y, 2.0f, 1e-5f);
}

TEST_F(RenderModelTest, DrawListOrdersCamerasLayersAndBlending) {
    // The camera with the higher depth is created first, so the pass order checked below must come
    // from sorting by depth, not from creation order.
    Camera& hud = MakeCamera("Hud", {0, 0, -10}, true);
    hud.SetDepth(5);
    hud.SetCullingMask(1 << 5);
    hud.SetClearFlags(Camera::EClearFlags::eDepth);
    Camera& main = MakeCamera("Main", {0, 0, -10}, false);
    // The complement of the other camera's mask, so each quad belongs to exactly one of the two
    // passes.
    main.SetCullingMask(~(1 << 5));
    auto opaque = std::make_shared<Material>("Opaque", "Lit");
    auto blended = std::make_shared<Material>("Glass", "Unlit");
    blended->m_RenderQueue = Material::d_RenderQueueTransparent;
    // The near quad is made before the far one, so drawing back to front also has to come from
    // sorting.
    MakeQuad("NearGlass", {0, 0, 2}, blended);
    MakeQuad("FarGlass", {0, 0, 8}, blended);
    MakeQuad("Table", {0, 0, 5}, opaque);
    MakeQuad("Button", {0, 0, 0}, opaque, 5);
    // This disabled renderer and the one without a material below must both be left out, which is
    // why the first pass holds three draws and not five.
    MakeQuad("Hidden", {0, 0, 1}, opaque).SetEnabled(false);
    MakeQuad("NoMaterial", {0, 0, 1}, nullptr);
    auto& light = m_World.CreateObject("Sun").AddComponent<Light>();
    light.GetTransform().SetRotation(Quaternion::Euler(Vector3(90, 0, 0)));

    DrawList list;
    list.Build(m_World);
    ASSERT_EQ(list.GetPasses().size(), 2u);
    const DrawList::Pass& first = list.GetPasses()[0];
    EXPECT_EQ(first.m_Camera, &main) << "lower depth first";
    ASSERT_EQ(first.m_Draws.size(), 3u);
    EXPECT_EQ(first.m_Draws[0].m_Material, opaque.get()) << "opaque first";
    // View depth is measured from the camera at z = -10: 8 + 10 = 18, and 2 + 10 = 12 for the near
    // one.
    EXPECT_FLOAT_EQ(first.m_Draws[1].m_ViewDepth, 18.0f) << "then the far glass";
    EXPECT_FLOAT_EQ(first.m_Draws[2].m_ViewDepth, 12.0f);
    const DrawList::Pass& second = list.GetPasses()[1];
    EXPECT_EQ(second.m_ClearFlags, Camera::EClearFlags::eDepth);
    ASSERT_EQ(second.m_Draws.size(), 1u);
    EXPECT_FLOAT_EQ(second.m_Draws[0].m_ViewDepth, 10.0f);
    // A light shines along its own +z, which a 90 degree turn about x points at -y.
    EXPECT_NEAR(list.GetLightDirection().y, -1.0f, 1e-5f) << "tilted 90 degrees: straight down";

    hud.SetEnabled(false);
    // Building again replaces the earlier passes instead of adding to them, and a disabled camera
    // gets none.
    list.Build(m_World);
    EXPECT_EQ(list.GetPasses().size(), 1u);
}

// The named values a shader must honour reach the draw's uniforms; missing ones change nothing.
TEST_F(RenderModelTest, NamedMaterialValuesReachTheShader) {
    auto material = std::make_shared<Material>("Bar", "Lit");
    MeshRenderer& quad = MakeQuad("Bar", {1, 2, 3}, material);
    // The draw points at the material, so the values set further down are seen by the second Make
    // without building a new draw.
    DrawList::Draw draw{m_Quad.get(), material.get(), 0, quad.GetTransform().GetLocalToWorldMatrix(), 0.0f};
    DrawUniforms plain = DrawUniforms::Make(Matrix4x4::Identity(), draw);
    EXPECT_EQ(plain.m_FillFrac, DrawUniforms::d_NoFill);
    EXPECT_EQ(plain.m_Fade, 1.0f);
    EXPECT_TRUE(plain.m_Lit);
    EXPECT_FALSE(plain.m_Blended);
    // With an identity view-projection the combined matrix is just the object's own, so its
    // position shows through.
    EXPECT_EQ(plain.m_Mvp.GetPosition(), Vector3(1, 2, 3));

    material->SetFloat("_FillFrac", 0.4f);
    material->SetFloat("_FadeFrac", 0.5f);
    material->SetFloat("_Fade", 0.5f);
    material->SetTextureOffset(Material::d_MainTex, {0.25f, 0.0f});
    material->m_RenderQueue = Material::d_RenderQueueTransparent;
    const DrawUniforms set = DrawUniforms::Make(Matrix4x4::Identity(), draw);
    EXPECT_EQ(set.m_FillFrac, 0.4f);
    // The two fade values multiply: 0.5 * 0.5 = 0.25.
    EXPECT_EQ(set.m_Fade, 0.25f);
    // Offset is in x and y, scale in z and w; the scale was not set and stays 1.
    EXPECT_EQ(set.m_TexTransform, Vector4(0.25f, 0.0f, 1.0f, 1.0f));
    // The shader is still \"Lit\"; the render queue alone turned blending on.
    EXPECT_TRUE(set.m_Blended);
}

}  // namespace
}  // namespace zp
