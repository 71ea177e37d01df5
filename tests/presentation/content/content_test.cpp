// Content made by code: the table's pieces where the table's geometry puts them, the balls'
// textures (solids, stripes, the number spots), the sphere's texture mapping and the synthesised
// contact sounds.
#include "platform/render/Font.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/content/BallTextures.h"
#include "presentation/content/ContactSounds.h"
#include "presentation/content/ProceduralMesh.h"
#include "presentation/content/VenueDressing.h"
#include "presentation/venue/Stadium.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zp {
namespace {

// Builds table meshes, ball textures, a sphere and contact sounds in code, then checks them
// against the numbers other code relies on. Table pieces are found by name under the built root
// and their bounds compared with the same Table that was given to the builder. Textures are judged
// by single pixels and by pixel counts around the number spots, the sphere by mapping its vertices
// back to texture coordinates, and sounds by length, level and repeatability. The tests share no
// state, so they can run in any order.
TEST(ContentTest, TablePiecesSitWhereTheGeometrySays) {
    World world;
    const Table table(Stadium::d_TableCentreInFeet, Stadium::d_TableWidthInFeet,
                      Stadium::d_TableLengthInFeet);
    SceneObject& root = VenueDressing::BuildTable(world, nullptr, table);
    const auto piece = [&](const char* name) -> const MeshRenderer& {
        Transform* found = root.GetTransform().Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found->GetSceneObject().GetComponent<MeshRenderer>();
    };
    const Bounds bed = piece("Bed").GetBounds();
    EXPECT_NEAR(bed.GetMax().y, table.centrePositionInFeetTH().y, 1e-4f)
        << "the bed's top is the playing surface";
    // The bed may run on under the cushions, so its sides are checked as limits: it must reach at
    // least to both cushion lines, or a gap would show beside the playing surface.
    EXPECT_LE(bed.GetMin().x, table.leftCushionX());
    EXPECT_GE(bed.GetMax().x, table.rightCushionX());
    struct Pocket {
        const char* m_Name;
        Vector3 m_Centre;
    };
    // These three pockets cover the head, middle and foot rows and both sides. Height is left out
    // of the comparison; x and z are what must agree with the table's pocket centres.
    for (const Pocket& p : {Pocket{"PocketHeadLeft", table.headPocketLeftCentreTH()},
                            Pocket{"PocketMiddleRight", table.middlePocketRightCentreTH()},
                            Pocket{"PocketFootLeft", table.footPocketLeftCentreTH()}}) {
        const Vector3 centre = piece(p.m_Name).GetBounds().center;
        EXPECT_NEAR(centre.x, p.m_Centre.x, 1e-4f) << p.m_Name;
        EXPECT_NEAR(centre.z, p.m_Centre.z, 1e-4f) << p.m_Name;
    }
    // A ball against the head cushion touches the cushion's face, not thin air.
    const Bounds head = piece("CushionHead").GetBounds();
    // The face is the cushion's largest z, so the head cushion's body lies on the lower-z side of
    // headCushionZ().
    EXPECT_NEAR(std::max(head.GetMin().z, head.GetMax().z), table.headCushionZ(), 1e-4f);
    EXPECT_GT(head.GetMax().y, table.centrePositionInFeetTH().y + BallPhysics::d_BallRadiusInFeet)
        << "cushion nose above the ball's centre";
}

TEST(ContentTest, BallTexturesShowColourStripeAndNumber) {
    const auto font = Font::MakeFixed("Boxes", 0.6f);
    const Color32 white(BallTextures::d_White);
    const auto solid = BallTextures::Make(3, *font);
    EXPECT_EQ(solid->GetName(), "Ball_3");
    EXPECT_EQ(solid->GetPixel(0, 0), Color32(BallTextures::BallColour(3)))
        << "a solid is its colour at the pole";
    const auto stripe = BallTextures::Make(11, *font);
    EXPECT_EQ(BallTextures::BallColour(11), BallTextures::BallColour(3)) << "11 is the red stripe";
    EXPECT_EQ(stripe->GetPixel(0, 0), white) << "a stripe is white at the poles";
    // Row d_Height / 2 is the equator, inside the coloured band. Column 0 is a quarter turn from
    // the spots at u = 0.25 and 0.75, so neither spot covers the band's colour there.
    EXPECT_EQ(stripe->GetPixel(0, BallTextures::d_Height / 2), Color32(BallTextures::BallColour(11)));
    const auto cue = BallTextures::Make(0, *font);
    const auto& pixels = cue->GetPixels();
    // Ball 0 must be white in every pixel, which also shows that it gets no number.
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [&](const Color32& p) { return p == white; }));
    // The number's ink in the spot, on both sides.
    for (float u : {0.25f, 0.75f}) {
        int ink = 0;
        int spot = 0;
        // The window reaches 12 pixels each way from the spot's centre, about 24 x 24 = 576
        // pixels, of which more than 10 must be ink and more than 100 pure white.
        for (int y = BallTextures::d_Height / 2 - 12; y < BallTextures::d_Height / 2 + 12; ++y) {
            for (int x = static_cast<int>(u * BallTextures::d_Width) - 12; x < u * BallTextures::d_Width + 12;
                 ++x) {
                const Color32 p = solid->GetPixel(x, y);
                // Dark red and green mark ink. The ball's own red has too much red to count, and
                // blended edge pixels may count as neither ink nor spot.
                ink += p.r < 40 && p.g < 40 ? 1 : 0;
                spot += p == white ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 10) << u;
        EXPECT_GT(spot, 100) << u;
    }
}

TEST(ContentTest, SphereTextureCoordinatesMatchDirections) {
    const auto sphere = ProceduralMesh::Sphere(1.0f, 8, 12);
    int checked = 0;
    for (std::size_t i = 0; i < sphere->m_Vertices.size(); ++i) {
        const Vector2 uv = sphere->m_UVs[i];
        if (uv.x <= 0.0f || uv.x >= 1.0f || uv.y <= 0.0f || uv.y >= 1.0f) {
            continue;  // the seam and the poles have more than one right answer
        }
        const Vector2 back = ProceduralMesh::SphereUV(sphere->m_Vertices[i]);
        EXPECT_NEAR(back.x, uv.x, 1e-4f);
        EXPECT_NEAR(back.y, uv.y, 1e-4f);
        ++checked;
    }
    // Guards against a loop that passes because it skipped everything. A grid of 8 by 12 divisions
    // has 7 x 11 = 77 points off the seam and the poles, so 50 leaves some room.
    EXPECT_GT(checked, 50);
    EXPECT_NEAR(sphere->GetBounds().GetSize().y, 2.0f, 1e-5f);
}

TEST(ContentTest, ContactSoundsAreShortBoundedAndRepeatable) {
    struct Case {
        const char* m_Name;
        std::shared_ptr<const AudioMixer::Samples> (*m_Make)(int);
        float m_Seconds;
    };
    for (const Case& c : {Case{"ball", &ContactSounds::BallHitBall, 0.08f},
                          Case{"cushion", &ContactSounds::BallHitCushion, 0.15f},
                          Case{"pocket", &ContactSounds::BallInPocket, 0.35f}}) {
        const auto first = c.m_Make(44100);
        const auto again = c.m_Make(44100);
        // Two separate calls must give identical samples, so any noise in a sound has to come from
        // a fixed seed and not from state carried between calls.
        EXPECT_EQ(first->m_Data, again->m_Data) << c.m_Name;
        // The length is cut to whole samples: 0.08 s at 44100 Hz is 3528 and 0.35 s is 15435.
        EXPECT_EQ(first->m_Data.size(), static_cast<std::size_t>(c.m_Seconds * 44100.0f)) << c.m_Name;
        float peak = 0.0f;
        for (float s : first->m_Data) {
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.1f) << c.m_Name;
        EXPECT_LE(peak, 1.0f) << c.m_Name;
        // The limit follows the sound's own peak: with a peak of 0.5 the last sample must be under
        // 0.1, so the clip doesn't end in a click.
        EXPECT_LT(std::fabs(first->m_Data.back()), peak * 0.2f) << c.m_Name << " dies away";
    }
}

}  // namespace
}  // namespace zp
