// The run-time mesh builder by its numbers: plane corners and texture coordinates, triangle
// indexes counted over the whole mesh, the screen-aspect factor, one material copy per
// sub-object, per-plane texture-coordinate rewrites and the setters refusing indexes outside the
// mesh.
#include "app/root/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/FixedStepClock.h"
#include "ui/meshes/DynamicMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace zp {
namespace {

// Builds small meshes through the sequence SubObjectStart, AddPlane, SubObjectEnd and a closing
// ObjectEnd, then compares the vertices, indexes, materials and component states with numbers
// worked out by hand. The fixture supplies the runtime, a known screen size and one source
// material, and each test makes its own scene object in that runtime's world. Setters are called
// after ObjectEnd, since they address sub-objects and planes that are already in the finished
// mesh. Screen size is state of the Engine class, not of the fixture, so it is reset on both sides
// of a test.
class DynamicMeshTest : public ::testing::Test {
protected:
    DynamicMeshTest() : m_Runtime(std::make_unique<FixedStepClock>(1.0 / 32.0)) {
        Engine::ResetClassState();  // the screen size is taken once per run
        Engine::SetScreenSize(1920, 1080);
        m_Material = std::make_shared<Material>("Tiles", "Unlit");
        // The four channels all differ, so the alpha test can tell that only alpha changed and
        // that red, green and blue kept 0.2, 0.4 and 0.6.
        m_Material->m_Color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    }
    // The screen size outlives the fixture, so without this reset the next test in the same
    // process would start with the size left here.
    ~DynamicMeshTest() override { Engine::ResetClassState(); }

    // Each call creates another object. A test that needs the same object twice has to keep the
    // reference.
    SceneObject& Object() { return m_Runtime.GetWorld().CreateObject("Surface"); }

    static void ExpectVector(const Vector3& actual, const Vector3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-6f);
        EXPECT_NEAR(actual.y, expected.y, 1e-6f);
        EXPECT_NEAR(actual.z, expected.z, 1e-6f);
    }
    static void ExpectUV(const Vector2& actual, const Vector2& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-6f);
        EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    }

    // A DynamicMesh local to a test body is destroyed before this member, so the world holding its
    // scene object is still there at that point.
    Runtime m_Runtime;
    // Passed to every SubObjectStart as the source material; the tests expect it to keep its own
    // alpha and texture.
    std::shared_ptr<Material> m_Material;
};

TEST_F(DynamicMeshTest, APlaneHasItsCornersAndTheTopLeftTileInCornerOrder) {
    DynamicMesh mesh(Object());
    mesh.SubObjectStart(m_Material);
    // The position is the plane's centre, so a size of 0.2 by 0.1 gives corners at x ±0.1 and y
    // ±0.05. The next two numbers are the tile's share of the texture: a quarter across and half
    // down.
    mesh.AddPlane(Vector3(0.0f, 0.0f, 0.0f), 0.2f, 0.1f, 0.25f, 0.5f, false);
    mesh.SubObjectEnd();
    mesh.ObjectEnd();
    const Mesh& built = *mesh.GetMesh();
    ASSERT_EQ(built.m_Vertices.size(), 4u);
    // The corner order is top left, bottom left, top right, bottom right. The texture coordinates
    // follow the same order, as do the arrays given to SetUVsForSubObject.
    ExpectVector(built.m_Vertices[0], Vector3(-0.1f, 0.05f, 0.0f));
    ExpectVector(built.m_Vertices[1], Vector3(-0.1f, -0.05f, 0.0f));
    ExpectVector(built.m_Vertices[2], Vector3(0.1f, 0.05f, 0.0f));
    ExpectVector(built.m_Vertices[3], Vector3(0.1f, -0.05f, 0.0f));
    ASSERT_EQ(built.m_UVs.size(), 4u);
    // V grows upwards, so the top tile of height 0.5 runs from 1.0 at the upper corners down to
    // 0.5 at the lower ones.
    ExpectUV(built.m_UVs[0], Vector2(0.0f, 1.0f));
    ExpectUV(built.m_UVs[1], Vector2(0.0f, 0.5f));
    ExpectUV(built.m_UVs[2], Vector2(0.25f, 1.0f));
    ExpectUV(built.m_UVs[3], Vector2(0.25f, 0.5f));
    // Both triangles share the edge between corners 1 and 2 and run clockwise with x to the right
    // and y up. Swapping two indexes of one triangle would make it face the other way.
    EXPECT_EQ(built.GetTriangles(0), (std::vector<std::int32_t>{0, 2, 1, 1, 2, 3}));
}

TEST_F(DynamicMeshTest, TriangleIndexesCountOverTheWholeMeshAndEachSubObjectIsASubMesh) {
    DynamicMesh mesh(Object());
    mesh.SubObjectStart(m_Material);
    mesh.AddPlane(Vector3(-1.0f, 0.0f, 0.0f), 0.5f, 0.5f, 1.0f, 1.0f, false);
    mesh.SubObjectEnd();
    // The second plane of the mesh sits in the second sub-object: its indexes still start at 4.
    mesh.SubObjectStart(m_Material);
    mesh.AddPlane(Vector3(1.0f, 0.0f, 0.0f), 0.5f, 0.5f, 1.0f, 1.0f, false);
    mesh.AddPlane(Vector3(2.0f, 0.0f, 0.0f), 0.5f, 0.5f, 1.0f, 1.0f, false);
    mesh.SubObjectEnd();
    mesh.ObjectEnd();
    const Mesh& built = *mesh.GetMesh();
    EXPECT_EQ(mesh.GetNumSubObjects(), 2);
    EXPECT_EQ(built.GetSubMeshCount(), 2u);
    EXPECT_EQ(built.GetTriangles(0), (std::vector<std::int32_t>{0, 2, 1, 1, 2, 3}));
    // The pattern 0 2 1 1 2 3 is shifted by the vertices already in the mesh: by 4 for the second
    // plane and by 8 for the third.
    EXPECT_EQ(built.GetTriangles(1), (std::vector<std::int32_t>{4, 6, 5, 5, 6, 7, 8, 10, 9, 9, 10, 11}));
    EXPECT_EQ(built.m_Vertices.size(), 12u);
    EXPECT_EQ(built.m_Normals.size(), 12u);
    // The bounds cover both sub-objects: the right edge is 2 + 0.5 / 2 = 2.25 and the left edge is
    // -1 - 0.5 / 2 = -1.25.
    EXPECT_NEAR(built.GetBounds().GetMax().x, 2.25f, 1e-6f);
    EXPECT_NEAR(built.GetBounds().GetMin().x, -1.25f, 1e-6f);
}

TEST_F(DynamicMeshTest, TheAspectAdjustmentScalesBothSidesByTheScreenOverSixteenByNine) {
    struct Case {
        int width;
        int height;
        float factor;
    };
    // The factor is the screen's width over height, divided by 16 / 9. For 1024 by 768 that is
    // 1.3333 / 1.7778 = 0.75, and for 2400 by 1080 it is 2.2222 / 1.7778 = 1.25.
    const Case cases[] = {{1920, 1080, 1.0f}, {1024, 768, 0.75f}, {2400, 1080, 1.25f}};
    for (const Case& c : cases) {
        // The reset has to come before the new size, because a size once taken is kept and every
        // case would otherwise be measured at 1920 by 1080.
        Engine::ResetClassState();
        Engine::SetScreenSize(c.width, c.height);
        EXPECT_NEAR(DynamicMesh::GetAspectSizeFactor(), c.factor, 1e-5f) << c.width << "x" << c.height;
        DynamicMesh mesh(Object());
        mesh.SubObjectStart(m_Material);
        mesh.AddPlane(Vector3(0.0f, 0.0f, 0.5f), 0.4f, 0.2f, 1.0f, 1.0f, true);
        // Without the adjustment the plane keeps its size on any screen.
        mesh.AddPlane(Vector3(0.0f, 0.0f, 0.5f), 0.4f, 0.2f, 1.0f, 1.0f, false);
        mesh.SubObjectEnd();
        mesh.ObjectEnd();
        const Mesh& built = *mesh.GetMesh();
        // Width and height take the same factor while the centre's z stays: at 0.75 this corner is
        // (-0.15, 0.075, 0.5).
        ExpectVector(built.m_Vertices[0], Vector3(-0.2f * c.factor, 0.1f * c.factor, 0.5f));
        ExpectVector(built.m_Vertices[3], Vector3(0.2f * c.factor, -0.1f * c.factor, 0.5f));
        // Vertex 4 is the first corner of the second plane, the one added without the adjustment.
        ExpectVector(built.m_Vertices[4], Vector3(-0.2f, 0.1f, 0.5f));
    }
}

TEST_F(DynamicMeshTest, TheRendererStartsDisabledWithoutShadowsAndEachSubObjectOwnsAMaterialCopy) {
    SceneObject& object = Object();
    DynamicMesh mesh(object);
    const MeshRenderer* renderer = mesh.GetMeshRenderer();
    ASSERT_NE(renderer, nullptr);
    // The renderer is a component of the scene object itself, which is how a later builder on that
    // object can find it again.
    EXPECT_EQ(renderer, object.GetComponent<MeshRenderer>());
    EXPECT_NE(object.GetComponent<MeshFilter>(), nullptr);
    EXPECT_FALSE(renderer->IsEnabled());
    EXPECT_FALSE(renderer->m_CastShadows);
    EXPECT_FALSE(renderer->m_ReceiveShadows);
    // Both sub-objects get the same material pointer, so a builder that shared it instead of
    // copying would show the changes below in sub-object 0 as well.
    for (int i = 0; i < 2; ++i) {
        mesh.SubObjectStart(m_Material);
        mesh.AddPlane(Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, 1.0f, false);
        mesh.SubObjectEnd();
    }
    mesh.ObjectEnd();
    EXPECT_FALSE(renderer->IsEnabled()) << "a finished mesh waits for its owner";
    ASSERT_EQ(renderer->GetSharedMaterials().size(), 2u);

    auto texture = std::make_shared<Texture2D>("Checker", 2, 2);
    EXPECT_TRUE(mesh.SetTexture(1, texture));
    EXPECT_TRUE(mesh.SetTextureOffset(1, Vector2(0.25f, 0.75f)));
    EXPECT_TRUE(mesh.SetAlpha(1, 0.3f));
    const Material& second = *mesh.GetSubObjectMaterial(1);
    EXPECT_EQ(second.GetTexture(Material::d_MainTex), texture);
    ExpectUV(second.GetTextureOffset(Material::d_MainTex), Vector2(0.25f, 0.75f));
    EXPECT_FLOAT_EQ(second.m_Color.a, 0.3f);
    EXPECT_FLOAT_EQ(second.m_Color.r, 0.2f);
    EXPECT_FLOAT_EQ(second.m_Color.g, 0.4f);
    EXPECT_FLOAT_EQ(second.m_Color.b, 0.6f);
    // Neither the caller's material nor the other sub-object's changed.
    const Material& first = *mesh.GetSubObjectMaterial(0);
    EXPECT_FLOAT_EQ(first.m_Color.a, 1.0f);
    EXPECT_EQ(first.GetTexture(Material::d_MainTex), nullptr);
    EXPECT_FLOAT_EQ(m_Material->m_Color.a, 1.0f);
    EXPECT_EQ(m_Material->GetTexture(Material::d_MainTex), nullptr);

    mesh.EnableRender(true);
    EXPECT_TRUE(renderer->IsEnabled());
}

TEST_F(DynamicMeshTest, RewritingOnePlaneWritesItsFourCoordinatesAndResendsThem) {
    DynamicMesh mesh(Object());
    mesh.SubObjectStart(m_Material);
    for (int i = 0; i < 3; ++i) {
        mesh.AddPlane(Vector3(static_cast<float>(i), 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, 1.0f, false);
    }
    mesh.SubObjectEnd();
    mesh.SubObjectStart(m_Material);
    for (int i = 0; i < 3; ++i) {
        mesh.AddPlane(Vector3(static_cast<float>(i), 1.0f, 0.0f), 1.0f, 1.0f, 1.0f, 1.0f, false);
    }
    mesh.SubObjectEnd();
    mesh.ObjectEnd();
    // Read after ObjectEnd, so a higher value at the end comes from the rewrite alone and shows
    // that the coordinates reached the mesh.
    const std::uint64_t revision = mesh.GetMesh()->GetRevision();
    // All four pairs differ, so corners written in the wrong order are noticed. No x is 0 or 1,
    // which are the only values an untouched plane has here.
    const std::array<Vector2, 4> uvs{Vector2(0.5f, 0.9f), Vector2(0.5f, 0.8f), Vector2(0.6f, 0.9f),
                                     Vector2(0.6f, 0.8f)};
    // Sub-object 0 has three planes (coordinates 0 to 11): plane 2 of sub-object 1 is 20 to 23.
    ASSERT_TRUE(mesh.SetUVsForSubObject(1, 2, uvs));
    const std::vector<Vector2>& sent = mesh.GetMesh()->m_UVs;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (i >= 20) {
            ExpectUV(sent[i], uvs[i - 20]);
        } else {
            // Untouched: each plane's own top-left tile.
            EXPECT_TRUE(sent[i].x == 0.0f || sent[i].x == 1.0f) << i;
        }
    }
    EXPECT_GT(mesh.GetMesh()->GetRevision(), revision);
}

TEST_F(DynamicMeshTest, SettersRefuseIndexesOutsideTheMeshAndChangeNothing) {
    DynamicMesh mesh(Object());
    // Sub-object 0 gets two planes (coordinates 0 to 7) and sub-object 1 gets one (8 to 11), so an
    // index can be inside the mesh and still outside its sub-object.
    mesh.SubObjectStart(m_Material);
    mesh.AddPlane(Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, 1.0f, false);
    mesh.AddPlane(Vector3(1.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, 1.0f, false);
    mesh.SubObjectEnd();
    mesh.SubObjectStart(m_Material);
    mesh.AddPlane(Vector3(2.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, 1.0f, false);
    mesh.SubObjectEnd();
    mesh.ObjectEnd();
    // A copy, not a reference, because it must keep the values from before the refused calls.
    const std::vector<Vector2> before = mesh.GetMesh()->m_UVs;
    // The planes show the whole texture, so their coordinates are 0 or 1, and a stray 0.1 would
    // stand out.
    const std::array<Vector2, 4> four{Vector2(0.1f, 0.1f), Vector2(0.1f, 0.1f), Vector2(0.1f, 0.1f),
                                      Vector2(0.1f, 0.1f)};
    // One coordinate more than a plane has. Starting at plane 0 of sub-object 1 it would cover 8
    // to 12, while the last coordinate is 11.
    const std::array<Vector2, 5> five{Vector2(0.1f, 0.1f), Vector2(0.1f, 0.1f), Vector2(0.1f, 0.1f),
                                      Vector2(0.1f, 0.1f), Vector2(0.1f, 0.1f)};
    struct Case {
        const char* what;
        int subObject;
        int plane;
        // Only a view: the arrays above must outlive the table of cases.
        std::span<const Vector2> uvs;
    };
    // The fourth case is the subtle one: plane 2 of sub-object 0 would be coordinates 8 to 11,
    // which exist but belong to sub-object 1.
    const Case cases[] = {
        {"a sub-object past the last", 2, 0, four},
        {"a negative sub-object", -1, 0, four},
        {"a negative plane", 0, -1, four},
        {"a plane past the sub-object's own (into the next sub-object)", 0, 2, four},
        {"a plane past the last of the mesh", 1, 1, four},
        {"an array reaching past the sub-object", 1, 0, five},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(mesh.SetUVsForSubObject(c.subObject, c.plane, c.uvs)) << c.what;
        EXPECT_EQ(mesh.GetMesh()->m_UVs.size(), before.size()) << c.what;
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Compared exactly and without a tolerance, since a refused call must not write at
            // all.
            EXPECT_EQ(mesh.GetMesh()->m_UVs[i].x, before[i].x) << c.what << " " << i;
            EXPECT_EQ(mesh.GetMesh()->m_UVs[i].y, before[i].y) << c.what << " " << i;
        }
    }
    // Just below the range, the sub-object count itself, and far beyond it.
    for (int index : {-1, 2, 100}) {
        EXPECT_FALSE(mesh.SetTexture(index, nullptr)) << index;
        EXPECT_FALSE(mesh.SetTextureOffset(index, Vector2(0.5f, 0.5f))) << index;
        EXPECT_FALSE(mesh.SetAlpha(index, 0.5f)) << index;
    }
    EXPECT_EQ(mesh.GetMesh()->m_UVs.size(), before.size());
}

TEST_F(DynamicMeshTest, ALaterBuilderOnTheSameObjectReplacesTheMeshAndTheMaterials) {
    SceneObject& object = Object();
    {
        // The first builder leaves three sub-objects and a switched-on renderer behind, so
        // anything the second one failed to replace would show in the counts or the enabled state.
        DynamicMesh first(object);
        for (int i = 0; i < 3; ++i) {
            first.SubObjectStart(m_Material);
            first.AddPlane(Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, 1.0f, false);
            first.SubObjectEnd();
        }
        first.ObjectEnd();
        first.EnableRender(true);
    }
    DynamicMesh second(object);
    // Still one of each: the second builder takes over the existing components instead of adding
    // its own.
    EXPECT_EQ(object.GetComponents<MeshRenderer>().size(), 1u);
    EXPECT_EQ(object.GetComponents<MeshFilter>().size(), 1u);
    EXPECT_FALSE(second.GetMeshRenderer()->IsEnabled());
    second.SubObjectStart(m_Material);
    second.AddPlane(Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, 1.0f, false);
    second.SubObjectEnd();
    second.ObjectEnd();
    EXPECT_EQ(second.GetMeshRenderer()->GetSharedMaterials().size(), 1u);
    EXPECT_EQ(second.GetMesh()->GetSubMeshCount(), 1u);
    EXPECT_EQ(second.GetMesh()->m_Vertices.size(), 4u);
    // The filter has to point at the new mesh, or the object would go on showing the old one.
    EXPECT_EQ(object.GetComponent<MeshFilter>()->GetSharedMesh(), second.GetMesh());
}

TEST_F(DynamicMeshTest, BuildCallsAfterTheMeshIsFinishedChangeNothing) {
    DynamicMesh mesh(Object());
    mesh.SubObjectStart(m_Material);
    mesh.AddPlane(Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, 1.0f, false);
    mesh.SubObjectEnd();
    mesh.ObjectEnd();
    // The whole build sequence is repeated. Were it accepted, there would be two sub-objects,
    // eight vertices and two materials.
    mesh.SubObjectStart(m_Material);
    mesh.AddPlane(Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, 1.0f, false);
    mesh.SubObjectEnd();
    mesh.ObjectEnd();
    EXPECT_EQ(mesh.GetNumSubObjects(), 1);
    EXPECT_EQ(mesh.GetMesh()->m_Vertices.size(), 4u);
    EXPECT_EQ(mesh.GetMeshRenderer()->GetSharedMaterials().size(), 1u);
}

}  // namespace
}  // namespace zp
