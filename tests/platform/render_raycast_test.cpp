// Cameras, box and sphere colliders and ray casts by layer mask.
#include "platform/render/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Physics.h"
#include "platform/render/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/screen/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zp {
namespace {

// Casts rays at box and sphere colliders and converts points between the screen, viewport and
// world space of a camera. Each test places objects in its own world, directly or through the two
// helpers, and then asks the static functions of Physics and Camera, which find colliders and
// cameras without being handed that world. The screen settings are static as well, so setup fixes
// an 800 by 600 screen before a test builds its cameras, and teardown puts the defaults back for
// whatever test runs next. Expected values come from simple geometry, mostly half sizes added to
// or taken from a centre.
class RaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::ResetToDefaults();
        Screen::SetResolution(800, 600);
    }
    void TearDown() override { Screen::ResetToDefaults(); }

    // The size is the full edge length and the box is centred on the position: size 2 at z = 5
    // spans z from 4 to 6. The returned reference belongs to the object and dies with it.
    BoxCollider& Box(const char* name, const Vector3& position, const Vector3& size, int layer = 0) {
        SceneObject& object = m_World.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        return object.AddComponent<BoxCollider>(Vector3::Zero(), size);
    }
    // The size is half the visible height in world units. The aspect is not set here and so
    // follows the screen: size 3 shows 6 units of height and, at 800 by 600, 8 units of width.
    Camera& OrthoCamera(float size) {
        SceneObject& object = m_World.CreateObject("Camera");
        Camera& camera = object.AddComponent<Camera>();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(size);
        camera.SetNearClipPlane(0.5f);
        camera.SetFarClipPlane(100.0f);
        return camera;
    }

    // The test framework builds a new fixture for each test, so objects do not carry over. The
    // camera list test depends on this, because it expects exactly its own two cameras in a static
    // list.
    World m_World;
};

TEST_F(RaycastTest, ClosestHitWinsAndTheMaskFiltersLayers) {
    BoxCollider& nearBox = Box("Near", {0, 0, 5}, {2, 2, 2}, 8);
    BoxCollider& farBox = Box("Far", {0, 0, 10}, {2, 2, 2}, 9);
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    // The near box spans z 4 to 6 and the far one 9 to 11, so the ray enters at 4. The normal
    // points back towards the ray's origin.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.0f, Physics::d_AllLayers));
    EXPECT_EQ(hit.collider, &nearBox);
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
    EXPECT_EQ(hit.point, Vector3(0, 0, 4));
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));

    // The mask holds one bit per layer. Bit 9 alone leaves out the near box on layer 8, and the
    // ray passes through it to the far one.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.0f, 1 << 9));
    EXPECT_EQ(hit.collider, &farBox);
    EXPECT_FALSE(Physics::Raycast(ray, hit, 100.0f, 1 << 3));
    // The nearest face lies at distance 4, so a ray of length 3.9 ends just short of it.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 3.9f, Physics::d_AllLayers)) << "beyond the length";
    // The list also holds the box behind the closest one. The check is on the count and says
    // nothing about order.
    EXPECT_EQ(Physics::RaycastAll(ray, 100.0f, Physics::d_AllLayers).size(), 2u);
}

TEST_F(RaycastTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    BoxCollider& box = Box("Box", {0, 0, 5}, {2, 2, 2});
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    box.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(ray, hit));
    // The collider itself stays enabled here; an inactive object is enough to hide it from rays.
    box.GetSceneObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    box.GetSceneObject().SetActive(true);
    // Counted after the object is active again, so that its destruction is the single change
    // between the two counts. Comparing with an earlier count avoids assuming an absolute number
    // of colliders.
    std::size_t before = Physics::GetColliderCount();
    // The box reference dangles from here on and must not be used again.
    m_World.DestroyImmediate(box.GetSceneObject());
    EXPECT_EQ(Physics::GetColliderCount(), before - 1);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
}

TEST_F(RaycastTest, BoxFollowsRotationAndUnevenScaleAndFlatBoxesAreHit) {
    BoxCollider& box = Box("Rotated", {0, 0, 10}, {1, 1, 1});
    box.GetTransform().SetLocalScale({4, 1, 1});
    box.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    // Turned 90 degrees about y, its long axis lies along z: 4 deep.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // The centre at 10 less half the depth of 4 gives 8. The tolerance allows for rounding in the
    // rotation.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    Bounds bounds = box.GetBounds();
    // Extents are half sizes along the world axes, so the scaled length 4 shows up as 2 on z after
    // the turn, and the unscaled depth 1 as 0.5 on x.
    EXPECT_NEAR(bounds.extents.z, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, 0.5f, 1e-5f);

    // Placed at x = 20 to keep the rotated box out of this ray's way. With no depth, its front and
    // back coincide at z = 3, and the ray must still register there.
    BoxCollider& flat = Box("Flat", {20, 0, 3}, {2, 2, 0});
    ASSERT_TRUE(Physics::Raycast(Ray({20, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, &flat);
    EXPECT_FLOAT_EQ(hit.distance, 3.0f);
    EXPECT_EQ(flat.GetBounds().extents.z, 0.0f);

    BoxCollider& squashed = Box("Squashed", {40, 0, 3}, {2, 2, 2});
    // A zero scale is treated differently from a zero size: the flat box above is hit, while this
    // one, with its height scaled from 2 to 0, is not.
    squashed.GetTransform().SetLocalScale({1, 0, 1});
    EXPECT_FALSE(Physics::Raycast(Ray({40, 0, 0}, {0, 0, 1}), hit)) << "scaled to nothing";
}

TEST_F(RaycastTest, RayStartingInsideMissesAndSpheresScaleByTheirLargestAxis) {
    // The box reaches from -5 to 5 on each axis, so the ray starts at its centre, and leaving
    // through the far face does not count as a hit. It stays in the world, but the later rays
    // start at z = 10 and point away from it.
    Box("Around", {0, 0, 0}, {10, 10, 10});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));

    SceneObject& ball = m_World.CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 0, 20});
    ball.GetTransform().SetLocalScale({1, 3, 1});
    SphereCollider& sphere = ball.AddComponent<SphereCollider>(Vector3::Zero(), 0.5f);
    // The largest scale applies to the whole radius, 0.5 × 3 = 1.5, so the collider remains a
    // sphere although the object is stretched along y alone.
    EXPECT_FLOAT_EQ(sphere.GetWorldRadius(), 1.5f);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, &sphere);
    // The centre at 20 less the radius 1.5 puts the surface at z = 18.5, which is 8.5 from the
    // start at 10.
    EXPECT_FLOAT_EQ(hit.distance, 8.5f);
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
    // This ray passes 2 units above the centre, outside the radius of 1.5.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 2, 10}, {0, 0, 1}), hit));
}

TEST_F(RaycastTest, OrthographicCameraMapsScreenToWorldAndBack) {
    Camera& camera = OrthoCamera(3.0f);
    camera.GetTransform().SetPosition({1, 2, -10});
    EXPECT_FLOAT_EQ(camera.GetAspect(), 800.0f / 600.0f);
    // Rays start on the near plane and not at the camera: z = -10 + 0.5 = -9.5.
    Ray centre = camera.ScreenPointToRay({400, 300, 0});
    EXPECT_EQ(centre.direction, Vector3(0, 0, 1));
    EXPECT_NEAR(centre.origin.x, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.origin.z, -9.5f, 1e-5f);
    // The corner lies half the view away from the camera's position: 3 up, and 3 × 800 / 600 = 4
    // to the right.
    Ray corner = camera.ScreenPointToRay({800, 600, 0});
    EXPECT_NEAR(corner.origin.x, 1.0f + 4.0f, 1e-4f);
    EXPECT_NEAR(corner.origin.y, 2.0f + 3.0f, 1e-4f);
    // Seen from the camera the point is 2 right and 1.5 down, which gives pixel (600, 150). The z
    // returned is the depth from the camera, 10, not from the near plane.
    Vector3 screen = camera.WorldToScreenPoint({3, 0.5f, 0});
    EXPECT_NEAR(screen.x, 400.0f + 2.0f / 4.0f * 400.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 300.0f - 1.5f / 3.0f * 300.0f, 1e-3f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-5f);
    Vector3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, 3.0f, 1e-4f);
    EXPECT_NEAR(back.y, 0.5f, 1e-4f);
}

TEST_F(RaycastTest, PerspectiveCameraRaysSpreadWithTheFieldOfView) {
    SceneObject& object = m_World.CreateObject("Eye");
    Camera& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(90.0f);
    // A square view makes half the width equal half the height; the screen's own 4:3 would change
    // the x values below.
    camera.SetAspect(1.0f);
    camera.SetNearClipPlane(1.0f);
    // Half of 90 degrees is 45, so at the near distance 1 the top edge is at y = 1, and the unit
    // direction has equal y and z parts.
    Ray top = camera.ViewportPointToRay({0.5f, 1.0f, 0});
    EXPECT_NEAR(top.origin.y, 1.0f, 1e-5f);
    EXPECT_NEAR(top.direction.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(top.direction.z, std::sqrt(0.5f), 1e-5f);
    // At depth 4 the view reaches 4 to each side, so x = 2 lies halfway to the right edge: 0.5 +
    // 0.5 × 2 / 4 = 0.75.
    Vector3 viewport = camera.WorldToViewportPoint({2, 0, 4});
    EXPECT_NEAR(viewport.x, 0.75f, 1e-5f);
    EXPECT_NEAR(viewport.z, 4.0f, 1e-5f);
    // The drawing matrices agree with the conversions.
    Vector3 clip = (camera.GetProjectionMatrix() * camera.GetWorldToCameraMatrix()).MultiplyPoint({2, 0, 4});
    // Clip x runs from -1 to 1, and here it is 2 / 4 = 0.5 after the perspective divide. Shifting
    // and halving turns it into the viewport's 0 to 1.
    EXPECT_NEAR((clip.x + 1.0f) * 0.5f, 0.75f, 1e-5f);
}

TEST_F(RaycastTest, ViewportsAndEmptyPixelRects) {
    Camera& camera = OrthoCamera(1.0f);
    // The rect is in fractions of the screen, here the right half and half the height, so pixel
    // (600, 150) falls in its middle.
    camera.SetRect({0.5f, 0.0f, 0.5f, 0.5f});
    Rect pixels = camera.GetPixelRect();
    EXPECT_EQ(pixels, Rect(400, 0, 400, 300));
    Vector3 viewport = camera.ScreenToViewportPoint({600, 150, 0});
    EXPECT_FLOAT_EQ(viewport.x, 0.5f);
    EXPECT_FLOAT_EQ(viewport.y, 0.5f);
    // A width of zero would make the conversion divide by zero. Pixel 160 is exactly the left
    // edge, 0.2 × 800, where a plain division gives 0 / 0; the result must be finite and negative,
    // which places it outside the viewport.
    camera.SetRect({0.2f, 0.2f, 0.0f, 0.5f});
    Vector3 none = camera.ScreenToViewportPoint({160, 150, 0});
    EXPECT_TRUE(std::isfinite(none.x));
    EXPECT_LT(none.x, 0.0f);
}

TEST_F(RaycastTest, EnabledCamerasAreListedAndLeaveWhenDisabled) {
    Camera& first = OrthoCamera(1.0f);
    Camera& second = OrthoCamera(1.0f);
    first.SetDepth(5.0f);
    ASSERT_EQ(Camera::GetAllCameras().size(), 2u);
    // The plain list keeps the order of creation whatever the depth. The other list sorts by
    // rising depth, so the camera left at its default depth comes before the one at 5.
    EXPECT_EQ(Camera::GetAllCameras()[0], &first);
    EXPECT_EQ(Camera::GetAllCamerasByDepth()[0], &second);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::GetAllCameras().size(), 1u);
}

}  // namespace
}  // namespace zp
