// Screen fitting over the shapes devices have, from 4:3 tablets to 2.4:1 phones, and the refit the
// root object runs when the screen size changes mid-run.
#include "app/root/engine_test_support.h"
#include "app/fitting/screen_shape_fixture.h"

#include "app/fitting/CameraAspectRatioOrthoAdjuster.h"
#include "app/fitting/LookAtCamera.h"
#include "app/fitting/MeshAspectRatioOrthoAdjuster.h"
#include "app/fitting/MeshAspectRatioOrthoCorrector.h"
#include "app/fitting/MoveToHudPosition.h"
#include "app/utils/ZanthUtils.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

// Each test sets a screen size, creates objects carrying fitting components, and reads back the
// transform or camera rectangle that results. The common factor is the screen's aspect ratio
// divided by d_B, so a screen of that shape leaves placements as they were. Adjusters fit on
// creation and refit from the placement they recorded then, so a test that changes settings must
// either copy a configured template or call SetScaleAndPosition again. FittingTest has no root
// object, so after a size change the test itself calls the static recalculation. The last test
// runs the game and lets an ordinary frame do that work.
constexpr float d_B = Engine::d_AspectRatio;

// A plain frame loop (no root object): the fitting reads the platform screen size directly.
class FittingTest : public test::ScreenShapeTest {
protected:
    // Position and scale must be in place before a test adds an adjuster, because the adjuster
    // takes them as the unfitted placement on which later refits are based.
    SceneObject& MakeObject(const Vector3& position, const Vector3& scale = Vector3(1.0f, 1.0f, 1.0f)) {
        SceneObject& object = m_Runtime->GetWorld().CreateObject("Fitted");
        object.GetTransform().SetLocalPosition(position);
        object.GetTransform().SetLocalScale(scale);
        return object;
    }
    // Components fit themselves when created, so settings go on a template that is then copied.
    SceneObject& MakeTemplate(const Vector3& position) {
        // Components added here stay unfitted, so a test can still change their settings. The fit
        // under test happens on the object that Copy returns.
        SceneObject& object = m_Runtime->GetWorld().CreateTemplate("FittedTemplate");
        object.GetTransform().SetLocalPosition(position);
        return object;
    }
    SceneObject& Copy(const SceneObject& original) { return m_Runtime->GetWorld().Instantiate(original); }
};

TEST_F(FittingTest, ClampedAspectRatio) {
    struct Case {
        int width, height;
        bool expansion;
        // A limit of -1 is switched off. With expansion and no limits, 2300x1000 gives its raw
        // 2.3, while a ceiling of 2.0 caps it there. Without expansion, a screen wider than d_B
        // gives d_B whatever the end or ceiling.
        float start, end, ceiling, expected;
    };
    // Between start and end the result snaps to d_B, about 1.7778, and outside that band it moves
    // away from d_B gradually. For 1.4 with start 1.5, the shortfall of 0.1 is multiplied by
    // 1.7778 - 1.5 + 1 = 1.2778, giving 1.7778 - 0.1278 = 1.65. For 2.2 with end 2.0, the excess
    // of 0.2 is added, giving about 1.9778.
    const Case cases[] = {
        {1920, 1080, false, -1.0f, -1.0f, -1.0f, d_B},
        {1600, 1000, false, 1.5f, -1.0f, -1.0f, d_B},                               // 1.6 inside the band
        {1400, 1000, false, 1.5f, -1.0f, -1.0f, d_B - (d_B - 1.5f + 1.0f) * 0.1f},  // 1.4 below it
        {2200, 1000, true, -1.0f, 2.0f, -1.0f, 2.2f - 2.0f + d_B},
        {2200, 1000, false, -1.0f, 2.0f, -1.0f, d_B},
        {1900, 1000, true, -1.0f, 2.0f, -1.0f, d_B},
        {1900, 1000, false, -1.0f, 2.0f, -1.0f, d_B},
        {2300, 1000, true, -1.0f, -1.0f, 2.0f, 2.0f},
        {2300, 1000, true, -1.0f, -1.0f, -1.0f, 2.3f},
        {2300, 1000, false, -1.0f, -1.0f, 2.0f, d_B},
        {800, 600, true, -1.0f, -1.0f, -1.0f, 800.0f / 600.0f},
    };
    for (const Case& c : cases) {
        UseScreen(c.width, c.height);
        EXPECT_FLOAT_EQ(ZanthUtils::AdjustMeshOrthoGetAspectRatioNew(c.expansion, c.start, c.end, c.ceiling),
                        c.expected)
            << c.width << "x" << c.height << " expansion " << c.expansion;
    }
}

// One row per screen shape: where objects at x 1200 and x 300 land, the scale of a unit object with
// default settings and with expansion, and the viewport height of a full-screen camera.
TEST_F(FittingTest, FittingTableFrom4To3To24To1) {
    struct Row {
        int width, height;
        float right, left, scale, expandedScale, cameraHeight;
    };
    // The factor is the aspect over 16:9, so 4:3 gives 0.75 and 2:1 gives 1.125. The object at
    // 1200 is scaled about x 1000: 1000 + 200 * 0.75 = 1150. The one at 300 is scaled about zero:
    // 300 * 0.75 = 225. On wide screens positions spread by default, to 1225 and 337.5 at 2:1, but
    // mesh scale stays at 1 unless expansion is allowed.
    const Row rows[] = {
        {1440, 1080, 1150.0f, 225.0f, 0.75f, 0.75f, 0.75f},           // 4:3
        {1600, 1000, 1180.0f, 270.0f, 0.9f, 0.9f, 0.9f},              // 16:10
        {1920, 1080, 1200.0f, 300.0f, 1.0f, 1.0f, 1.0f},              // 16:9
        {2000, 1000, 1225.0f, 337.5f, 1.0f, 2.0f / d_B, 2.0f / d_B},  // 2:1
        {2400, 1000, 1270.0f, 405.0f, 1.0f, 2.4f / d_B, 2.4f / d_B},  // 2.4:1
    };
    for (const Row& row : rows) {
        UseScreen(row.width, row.height);
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        SceneObject& right = MakeObject(Vector3(1200.0f, 50.0f, 3.0f));
        right.AddComponent<MeshAspectRatioOrthoAdjuster>();
        SceneObject& left = MakeObject(Vector3(300.0f, 50.0f, 3.0f));
        left.AddComponent<MeshAspectRatioOrthoAdjuster>();
        SceneObject& expanding = MakeObject(Vector3(0.0f, 0.0f, 0.0f));
        auto& adjuster = expanding.AddComponent<MeshAspectRatioOrthoAdjuster>();
        adjuster.m_AllowExpansion = true;
        // AddComponent has already fitted the object with expansion off, so the changed setting
        // takes effect only through this second fit.
        adjuster.SetScaleAndPosition(false);
        SceneObject& cameraObject = MakeObject(Vector3());
        cameraObject.AddComponent<Camera>();
        cameraObject.AddComponent<CameraAspectRatioOrthoAdjuster>();

        EXPECT_NEAR(right.GetTransform().GetLocalPosition().x, row.right, 1e-3f);
        EXPECT_NEAR(left.GetTransform().GetLocalPosition().x, row.left, 1e-3f);
        // With default settings the fit leaves y and z of the position alone; m_AdjustPositionY,
        // tested below, brings y in.
        EXPECT_FLOAT_EQ(right.GetTransform().GetLocalPosition().y, 50.0f);
        EXPECT_FLOAT_EQ(right.GetTransform().GetLocalPosition().z, 3.0f);
        EXPECT_NEAR(right.GetTransform().GetLocalScale().x, row.scale, 1e-5f);
        EXPECT_NEAR(right.GetTransform().GetLocalScale().y, row.scale, 1e-5f);
        EXPECT_NEAR(expanding.GetTransform().GetLocalScale().x, row.expandedScale, 1e-5f);
        const Rect& viewport = cameraObject.GetComponent<Camera>()->GetRect();
        EXPECT_NEAR(viewport.height, row.cameraHeight, 1e-5f);
        EXPECT_NEAR(viewport.y + viewport.height * 0.5f, 0.5f, 1e-5f);  // the centre stays
        EXPECT_FLOAT_EQ(viewport.width, 1.0f);
    }
}

TEST_F(FittingTest, SettingsChooseWhatIsFitted) {
    UseScreen(1440, 1080);
    // Three different scale components let the checks tell which axes were multiplied and which
    // were left.
    SceneObject& object = MakeObject(Vector3(300.0f, 100.0f, 7.0f), Vector3(2.0f, 4.0f, 6.0f));
    auto& adjuster = object.AddComponent<MeshAspectRatioOrthoAdjuster>();
    const float k = 0.75f;
    struct Case {
        const char* name;
        bool positionY, keepAR, yOnly, noZ;
        Vector3 position, scale;
    };
    // All cases share one adjuster, so they also show that a fit restores what an earlier one
    // changed: y drops to 75 in the second case and must be back at 100 in the third. Clearing
    // m_AdjustKeepAR limits scaling to x, m_AdjustYScaleOnly leaves x out but still scales z, and
    // m_DisableZScale keeps z at 6.
    const Case cases[] = {
        {"defaults", false, true, false, false, Vector3(225.0f, 100.0f, 7.0f),
         Vector3(2.0f * k, 4.0f * k, 6.0f * k)},
        {"y too", true, true, false, false, Vector3(225.0f, 75.0f, 7.0f),
         Vector3(2.0f * k, 4.0f * k, 6.0f * k)},
        {"x scale only", false, false, false, false, Vector3(225.0f, 100.0f, 7.0f),
         Vector3(2.0f * k, 4.0f, 6.0f)},
        {"y scale only", false, true, true, false, Vector3(225.0f, 100.0f, 7.0f),
         Vector3(2.0f, 4.0f * k, 6.0f * k)},
        {"no z", false, true, false, true, Vector3(225.0f, 100.0f, 7.0f), Vector3(2.0f * k, 4.0f * k, 6.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adjuster.m_AdjustPositionY = c.positionY;
        adjuster.m_AdjustKeepAR = c.keepAR;
        adjuster.m_AdjustYScaleOnly = c.yOnly;
        adjuster.m_DisableZScale = c.noZ;
        // A true result means the fit was carried out; stopping here on failure avoids comparing a
        // stale placement from the previous case.
        ASSERT_TRUE(adjuster.SetScaleAndPosition(false));
        const Vector3 p = object.GetTransform().GetLocalPosition();
        const Vector3 s = object.GetTransform().GetLocalScale();
        EXPECT_NEAR(p.x, c.position.x, 1e-3f);
        EXPECT_NEAR(p.y, c.position.y, 1e-3f);
        EXPECT_NEAR(p.z, c.position.z, 1e-3f);
        EXPECT_NEAR(s.x, c.scale.x, 1e-5f);
        EXPECT_NEAR(s.y, c.scale.y, 1e-5f);
        EXPECT_NEAR(s.z, c.scale.z, 1e-5f);
    }
}

TEST_F(FittingTest, WideScreenWithoutPositionExpansionKeepsThePosition) {
    UseScreen(2000, 1000);
    SceneObject& original = MakeTemplate(Vector3(1200.0f, 0.0f, 0.0f));
    original.AddComponent<MeshAspectRatioOrthoAdjuster>().m_AllowPositionExpansion = false;
    SceneObject& object = Copy(original);
    // The flag reports that a fit took place, even though nothing moved. With position expansion
    // allowed, x would have become 1225 on this 2:1 screen.
    EXPECT_TRUE(object.GetComponent<MeshAspectRatioOrthoAdjuster>()->m_OrthoAdjustedFlag);
    EXPECT_FLOAT_EQ(object.GetTransform().GetLocalPosition().x, 1200.0f);
}

TEST_F(FittingTest, UnknownScreenSizeChangesNothingUntilTheSizeIsKnown) {
    UseScreen(0, 0);
    SceneObject& mesh = MakeObject(Vector3(1200.0f, 0.0f, 0.0f));
    auto& meshAdjuster = mesh.AddComponent<MeshAspectRatioOrthoAdjuster>();
    SceneObject& cameraObject = MakeObject(Vector3());
    Camera& camera = cameraObject.AddComponent<Camera>();
    // The rectangle is set before the adjuster is added, so that the full-height viewport is the
    // one later fits start from.
    camera.SetRect(Rect(0.0f, 0.0f, 1.0f, 1.0f));
    auto& cameraAdjuster = cameraObject.AddComponent<CameraAspectRatioOrthoAdjuster>();
    EXPECT_FALSE(meshAdjuster.m_OrthoAdjustedFlag);
    // The camera adjuster used to fit to a guessed 16:9 and report success.
    EXPECT_FALSE(cameraAdjuster.m_OrthoAdjustedFlag);
    EXPECT_FLOAT_EQ(camera.GetRect().height, 1.0f);
    EXPECT_FLOAT_EQ(mesh.GetTransform().GetLocalPosition().x, 1200.0f);

    // Both adjusters failed their first fit, yet the static recalculation must still reach them.
    // They therefore have to be registered whether or not that fit succeeded, and must have kept
    // their original placement.
    Screen::SetResolution(1440, 1080);
    MeshAspectRatioOrthoAdjuster::RecalcPostitionsAndScale();
    CameraAspectRatioOrthoAdjuster::RecalcPostitionsAndScale();
    EXPECT_NEAR(mesh.GetTransform().GetLocalPosition().x, 1150.0f, 1e-3f);
    EXPECT_NEAR(camera.GetRect().height, 0.75f, 1e-5f);
}

TEST_F(FittingTest, CameraWithoutExpansionStaysOnWideScreens) {
    UseScreen(2400, 1000);
    // Expansion is on by default for the camera adjuster, so it has to be turned off on a template
    // before the copy makes its first fit.
    SceneObject& original = MakeTemplate(Vector3());
    original.AddComponent<Camera>().SetRect(Rect(0.1f, 0.2f, 0.5f, 0.4f));
    original.AddComponent<CameraAspectRatioOrthoAdjuster>().m_AllowExpansion = false;
    SceneObject& cameraObject = Copy(original);
    Camera& camera = *cameraObject.GetComponent<Camera>();
    auto& adjuster = *cameraObject.GetComponent<CameraAspectRatioOrthoAdjuster>();
    EXPECT_TRUE(adjuster.m_OrthoAdjustedFlag);
    EXPECT_FLOAT_EQ(camera.GetRect().height, 0.4f);
    adjuster.m_AllowExpansion = true;
    EXPECT_TRUE(adjuster.SetScaleAndPosition(false));
    // The factor is 2.4 / 1.7778 = 1.35, so the height grows from 0.4 to 0.54. The vertical centre
    // stays at 0.2 + 0.2 = 0.4, which puts the lower edge at 0.4 - 0.27 = 0.13. The horizontal
    // extent takes no part, so x remains 0.1.
    EXPECT_NEAR(camera.GetRect().height, 0.4f * 2.4f / d_B, 1e-5f);
    EXPECT_NEAR(camera.GetRect().y, 0.2f + 0.2f - 0.4f * 2.4f / d_B * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.GetRect().x, 0.1f);
}

TEST_F(FittingTest, RefitsNeverAccumulate) {
    UseScreen(1440, 1080);
    SceneObject& object = MakeObject(Vector3(1200.0f, 0.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f));
    object.AddComponent<MeshAspectRatioOrthoAdjuster>();
    // With creation this makes four fits. Were each to start from the previous result, the scale
    // would fall to 2 * 0.75^4, about 0.63, instead of staying at 1.5.
    for (int i = 0; i < 3; ++i) {
        MeshAspectRatioOrthoAdjuster::RecalcPostitionsAndScale();
    }
    EXPECT_NEAR(object.GetTransform().GetLocalPosition().x, 1150.0f, 1e-3f);
    EXPECT_NEAR(object.GetTransform().GetLocalScale().x, 1.5f, 1e-5f);
}

// A refit callback that destroys another adjuster at once (as a screen rebuilding itself would)
// must neither call the destroyed one nor walk past the shrunken list.
TEST_F(FittingTest, RegistryWalkSurvivesEntriesRemovedDuringIt) {
    UseScreen(1440, 1080);
    OrthoAdjusterRegistry registry;
    std::vector<int> calls;
    // Both ids are declared ahead of the first callback, which captures them by reference; they
    // receive their real values from the later Add calls, before the walk starts.
    OrthoAdjusterRegistry::EntryId second = 0;
    OrthoAdjusterRegistry::EntryId third = 0;
    registry.Add([&](bool) {
        calls.push_back(0);
        registry.Remove(second);
        registry.Remove(third);
        // An entry added during a walk must wait for the next one. The inner callback captures the
        // test's own locals by reference, so it stays valid after the outer callback has returned.
        registry.Add([&](bool) {
            calls.push_back(9);
            return true;
        });
        return true;
    });
    second = registry.Add([&](bool) {
        calls.push_back(1);
        return true;
    });
    third = registry.Add([&](bool) {
        calls.push_back(2);
        return true;
    });
    registry.RecalcAll();
    EXPECT_EQ(calls, std::vector<int>({0}));
    // Two entries remain: the first one and the one it added. The two it removed are gone.
    EXPECT_EQ(registry.GetNumEntries(), 2u);
    calls.clear();
    // The first callback runs again and removes the same two ids a second time. That has to be
    // harmless, and must not hit the entry added in the first walk, which still has to report 9.
    // The further entry added now is not called in this walk.
    registry.RecalcAll();
    EXPECT_EQ(calls, std::vector<int>({0, 9}));
}

TEST_F(FittingTest, DestroyedAdjusterIsNotRefitted) {
    UseScreen(1440, 1080);
    SceneObject& object = MakeObject(Vector3(1200.0f, 0.0f, 0.0f));
    object.AddComponent<MeshAspectRatioOrthoAdjuster>();
    // The registry is static and may hold other adjusters, so the test compares against a count
    // taken after its own was added rather than against a fixed number.
    const std::size_t before = MeshAspectRatioOrthoAdjuster::ms_OrthoAdjusters.GetNumEntries();
    object.Destroy();
    // The frame lets the destruction complete, so the adjuster has left the registry before the
    // count is read.
    m_Runtime->RunFrame();
    EXPECT_EQ(MeshAspectRatioOrthoAdjuster::ms_OrthoAdjusters.GetNumEntries(), before - 1);
    MeshAspectRatioOrthoAdjuster::RecalcPostitionsAndScale();  // would touch freed memory under ASan
}

TEST_F(FittingTest, CorrectorShrinksOnceOnWideScreens) {
    struct Case {
        int width, height;
        float upto, expectedScale;
    };
    // The corrector only shrinks. At 2:1 the scale is 1.7778 / 2 = 0.8889, both with no allowance
    // and with one of 2.2 that the screen does not exceed. At 2.4:1 with an allowance of 2.0, the
    // allowance replaces d_B as the numerator: 2.0 / 2.4 = 0.8333.
    const Case cases[] = {
        {1440, 1080, -1.0f, 1.0f},        // narrower: unchanged
        {2000, 1000, -1.0f, d_B / 2.0f},  // no allowance: A / B
        {2400, 1000, 2.0f, 2.0f / 2.4f},  // wider than the allowance: A / upto
        {2000, 1000, 2.2f, d_B / 2.0f},   // within the allowance: A / B
    };
    for (const Case& c : cases) {
        UseScreen(c.width, c.height);
        SceneObject& object = m_Runtime->GetWorld().CreateTemplate("Corrected");
        object.GetTransform().SetLocalScale(Vector3(1.0f, 1.0f, 5.0f));
        // The allowance must be set on the template, since the copy is corrected as it is created.
        object.AddComponent<MeshAspectRatioOrthoCorrector>().m_AllowExpanisionUpto = c.upto;
        SceneObject& copy = m_Runtime->GetWorld().Instantiate(object);
        EXPECT_NEAR(copy.GetTransform().GetLocalScale().x, c.expectedScale, 1e-5f) << c.width;
        EXPECT_NEAR(copy.GetTransform().GetLocalScale().y, c.expectedScale, 1e-5f) << c.width;
        EXPECT_FLOAT_EQ(copy.GetTransform().GetLocalScale().z, 5.0f);
    }
}

TEST_F(FittingTest, MoveToHudPositionAndLookAtCamera) {
    SceneObject& hud = MakeObject(Vector3(10.0f, 20.0f, 30.0f));
    hud.AddComponent<MoveToHudPosition>();
    // Only x is replaced, by 1000 whatever it was before; y and z are kept.
    EXPECT_EQ(hud.GetTransform().GetLocalPosition(), Vector3(1000.0f, 20.0f, 30.0f));

    SceneObject& cameraObject = m_Runtime->GetWorld().CreateObject("MainCamera");
    cameraObject.AddComponent<Camera>();
    cameraObject.GetTransform().SetRotation(Quaternion::Euler(20.0f, 40.0f, 0.0f));
    SceneObject& original = MakeTemplate(Vector3(5.0f, 0.0f, 0.0f));
    original.GetTransform().SetRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f));
    original.AddComponent<LookAtCamera>().m_NameOfCameraToLookAtIfUsedOnTemplate = "MainCamera";
    SceneObject& sign = Copy(original);
    // Several frames are run so that a roll which built up or was lost with each update would show
    // in the last check.
    for (int i = 0; i < 3; ++i) {
        m_Runtime->RunFrame();
    }
    // The sign takes its direction from the camera's rotation, facing back along its z axis, and
    // not from the line between the two positions; the sign's offset of 5 in x therefore plays no
    // part.
    const Vector3 expectedForward = cameraObject.GetTransform().GetRotation() * Vector3(0.0f, 0.0f, -1.0f);
    const Vector3 forward = sign.GetTransform().GetForward();
    EXPECT_NEAR(forward.x, expectedForward.x, 1e-4f);
    EXPECT_NEAR(forward.y, expectedForward.y, 1e-4f);
    EXPECT_NEAR(forward.z, expectedForward.z, 1e-4f);
    EXPECT_NEAR(sign.GetTransform().GetEulerAngles().z, 30.0f, 1e-2f);  // its roll is kept frame to frame
}

// The root object refits every registered adjuster when the platform reports a new size.
using FittingEngineTest = test::EngineFixture;

TEST_F(FittingEngineTest, SizeChangeMidRunRefitsFromTheRecordedPlacement) {
    StartGame();
    ASSERT_TRUE(RunUntilLoaded("FrontEnd"));
    SceneObject& object = GetWorld().CreateObject("Fitted");
    object.GetTransform().SetLocalPosition(Vector3(1200.0f, 0.0f, 0.0f));
    object.AddComponent<MeshAspectRatioOrthoAdjuster>();
    SceneObject& cameraObject = GetWorld().CreateObject("FittedCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    cameraObject.AddComponent<CameraAspectRatioOrthoAdjuster>();
    // The starting screen gives a factor of 1, so the later changes can be measured from an
    // unchanged 1200.
    EXPECT_FLOAT_EQ(object.GetTransform().GetLocalPosition().x, 1200.0f);

    Screen::SetResolution(1440, 1080);
    // No recalculation is called by hand here: one frame has to be enough for the new size to be
    // noticed and both kinds of adjuster refitted.
    m_Runtime->RunFrame();
    EXPECT_NEAR(object.GetTransform().GetLocalPosition().x, 1150.0f, 1e-3f);
    EXPECT_NEAR(camera.GetRect().height, 0.75f, 1e-5f);

    Screen::SetResolution(1080, 1440);  // rotated
    m_Runtime->RunFrame();
    // A portrait screen has an aspect of 0.75, so the factor is 0.75 / 1.7778, about 0.4219, and x
    // becomes 1000 + 84.375 = 1084.375.
    EXPECT_NEAR(object.GetTransform().GetLocalPosition().x, 1000.0f + 200.0f / d_B * 0.75f, 1e-3f);
    Screen::SetResolution(1920, 1080);
    m_Runtime->RunFrame();
    // Returning to the starting shape must restore the placement exactly, which works only if the
    // fits in between started from the recorded values and not from each other.
    EXPECT_NEAR(object.GetTransform().GetLocalPosition().x, 1200.0f, 1e-3f);
    EXPECT_NEAR(camera.GetRect().height, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace zp
