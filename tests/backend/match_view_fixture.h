// The match view in a shown window at a usual display's shape, and the colour checks its tests
// share: a colour as the "Lit" shader lights it, the bed about the table's centre, and a ball's
// drawn colour at its projected centre against the texel of its texture that faces the camera there.
#pragma once

#include "window_fixture.h"

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "presentation/balls/Ball.h"
#include "presentation/content/BallTextures.h"
#include "presentation/content/ProceduralMesh.h"
#include "presentation/content/VenueDressing.h"
#include "simulation/physics/Table.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zp::test {

class MatchViewWindowTest : public WindowTest {
protected:
    // The shape of a usual display, so the plan view shows the whole table.
    int WindowWidth() const override { return 960; }
    int WindowHeight() const override { return 540; }

    // What the "Lit" shader makes of a colour on a surface with that normal.
    Color Lit(const Color& colour, const Vector3& normal) const {
        const DrawList& list = m_Backend->GetDrawList();
        const float diffuse = std::max(Vector3::Dot(normal.Normalized(), -list.GetLightDirection()), 0.0f);
        const Color light = list.GetAmbientColor() + list.GetLightColor() * diffuse;
        return {colour.r * light.r, colour.g * light.g, colour.b * light.b, 1.0f};
    }

    // The bed's lit colour at the points about the table's centre that clear(point) allows; the
    // number of points checked.
    int ExpectBedShows(const std::vector<Color32>& pixels, const Camera& camera, const Table& table,
                       const std::function<bool(const Vector3&)>& clear, const std::string& what) const {
        const Color32 bed(Lit(VenueDressing::d_BedColour, Vector3::Up()));
        const Vector3 centre = table.centrePositionInFeetTH();
        int checked = 0;
        for (const Vector3& offset :
             {Vector3(0, 0, 0), Vector3(0.6f, 0, 0.9f), Vector3(-0.6f, 0, -0.9f), Vector3(1.2f, 0, -2.0f)}) {
            const Vector3 point = centre + offset;
            if (!clear(point)) {
                continue;
            }
            const Vector3 screen = camera.WorldToScreenPoint(point);
            EXPECT_TRUE(ColourNear(PixelAt(pixels, screen.x, screen.y), bed, 16))
                << what << ": bed at offset " << offset.x << ", " << offset.z;
            ++checked;
        }
        return checked;
    }

    // The ball's drawn colour at its projected centre is the lit texel facing the camera, or one of
    // its near neighbours: the centre pixel lands a texel or two from the exact point, which
    // matters on a stripe's edge.
    ::testing::AssertionResult BallShowsItsTexture(const std::vector<Color32>& pixels, const Camera& camera,
                                                   const Ball& ball) const {
        const Vector3 position = ball.GetTransform().GetPosition();
        const Vector3 towardsCamera = (camera.GetTransform().GetPosition() - position).Normalized();
        const Vector3 local = Quaternion::Inverse(ball.GetTransform().GetRotation()) * towardsCamera;
        const Vector2 uv = ProceduralMesh::SphereUV(local);
        const MeshRenderer* renderer = ball.GetSceneObject().GetComponent<MeshRenderer>();
        if (renderer == nullptr || !renderer->GetSharedMaterial()) {
            return ::testing::AssertionFailure() << ball.GetName() << " has no material";
        }
        const auto texture = renderer->GetSharedMaterial()->GetTexture(Material::d_MainTex);
        if (texture == nullptr) {
            return ::testing::AssertionFailure() << ball.GetName() << " has no texture";
        }
        const int cx = static_cast<int>(uv.x * BallTextures::d_Width);
        const int cy = static_cast<int>(uv.y * BallTextures::d_Height);
        const Vector3 screen = camera.WorldToScreenPoint(position);
        const Color32 drawn = PixelAt(pixels, screen.x, screen.y);
        Color32 nearest;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = (cx + dx + BallTextures::d_Width) % BallTextures::d_Width;
                const int y = std::clamp(cy + dy, 0, BallTextures::d_Height - 1);
                nearest = Color32(Lit(Color(texture->GetPixel(x, y)), towardsCamera));
                if (ColourNear(drawn, nearest, 28)) {
                    return ::testing::AssertionSuccess();
                }
            }
        }
        return ::testing::AssertionFailure() << ball.GetName() << ": " << ColourNear(drawn, nearest, 28).message();
    }
};

}  // namespace zp::test
