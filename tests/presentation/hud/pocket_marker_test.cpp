// The pocket marker from its shipped template over the standard table: where it stands for each
// pocket in the shooting and the plan view, how it turns with the camera, and the chevrons'
// cycle of 2/3 s.
#include "hud_aim_fixture.h"

#include "platform/math/Quaternion.h"
#include "simulation/physics/Table.h"

#include <cmath>

namespace zp::test {
namespace {

using EPockets = GameAITypes::EPockets;

// Gives each test a table built from numbers and a main camera, without loading a venue. The
// marker gets the table from Load() and the camera with each SetHilightPosition call.
class PocketMarkerTest : public HudAimFixture {
protected:
    PocketMarkerTest() : m_Table(Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f) {
        SceneObject& cameraObject = World().CreateObject("CameraMain");
        cameraObject.GetTransform().SetPosition({0.0f, 8.0f, -12.0f});
        m_MainCamera = &cameraObject.AddComponent<Camera>();
    }
    // The table is handed over before any test picks a pocket, because the marker's positions are
    // taken from the table's pocket centres and entrance normals.
    PocketMarker& Load() {
        PocketMarker* marker = LoadTemplate("HudAimPocketMarker", false).GetComponent<PocketMarker>();
        EXPECT_NE(marker, nullptr);
        marker->InitOnLevelLoad(&m_Table);
        return *marker;
    }
    // Height of the table bed, from which the marker's height is measured in both views.
    float Bed() const { return m_Table.centrePositionInFeetTH().y; }
    static float Alpha(const PocketMarker& marker, int tri) { return marker.GetTri(tri)->GetMasterAlpha(); }
    // How far a chevron is above its own rest position. Taking the difference lets the tests use
    // one formula for chevrons that rest at different heights.
    static float RaisedBy(const PocketMarker& marker, int tri) {
        return marker.GetTri(tri)->GetTransform().GetLocalPosition().y - marker.GetTriPositionOriginal(tri).y;
    }

    Table m_Table;
    // A plain pointer to the component on the CameraMain object; the fixture does not delete it.
    Camera* m_MainCamera = nullptr;
};

// One row per pocket. The pointers to member functions pick the table's centre and normal for that
// pocket, so the loop needs no switch. The angle is in degrees.
struct PlacementCase {
    EPockets m_Pocket;
    const Vector3& (Table::*m_Centre)() const;
    const Vector3& (Table::*m_Normal)() const;
    float m_PlanViewRot;
};

// Takes one marker through the six pockets, first standing and then flat, so each row also checks
// the move from the previous pocket and the return from the plan view.
TEST_F(PocketMarkerTest, StandsBehindTheAimedPocketAndLiesFlatOverItInThePlanView) {
    const PlacementCase cases[] = {
        {EPockets::eFootLeft, &Table::footPocketLeftCentreTH, &Table::footPocketLeftEntranceNormal, -45.0f},
        {EPockets::eFootRight, &Table::footPocketRightCentreTH, &Table::footPocketRightEntranceNormal, 45.0f},
        {EPockets::eMiddleLeft, &Table::middlePocketLeftCentreTH, &Table::middlePocketLeftEntranceNormal, -90.0f},
        {EPockets::eMiddleRight, &Table::middlePocketRightCentreTH, &Table::middlePocketRightEntranceNormal, 90.0f},
        {EPockets::eHeadLeft, &Table::headPocketLeftCentreTH, &Table::headPocketLeftEntranceNormal, -135.0f},
        {EPockets::eHeadRight, &Table::headPocketRightCentreTH, &Table::headPocketRightEntranceNormal, 135.0f},
    };
    PocketMarker& marker = Load();
    marker.TurnOnOffManually(true);
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(GameAITypes::GetPocketName(c.m_Pocket));
        const Vector3 centre = (m_Table.*c.m_Centre)();
        const Vector3 normal = (m_Table.*c.m_Normal)();

        // The previous row left the marker in the plan view, so this must come before the standing
        // position is checked.
        marker.SetPlanViewOnOff(false);
        marker.SetHilightPosition(c.m_Pocket, m_MainCamera);
        // GetPosition gives the marked pocket's centre, while the transform below gives the place
        // where the marker is drawn.
        EXPECT_EQ(marker.GetPosition(), centre);
        const Vector3 standing = marker.GetTransform().GetPosition();
        // The marker is set 0.16 back against the entrance normal. For a normal with x = 0.5, it
        // stands 0.08 to the negative side of the centre in x.
        EXPECT_NEAR(standing.x, centre.x - 0.16f * normal.x, 1e-4f);
        EXPECT_NEAR(standing.y, Bed(), 1e-4f);
        EXPECT_NEAR(standing.z, centre.z - 0.16f * normal.z, 1e-4f);
        EXPECT_FLOAT_EQ(marker.GetTransform().GetLocalScale().x, 4.0f);

        // Switching the view is enough to place the marker again; the pocket is not set a second
        // time.
        marker.SetPlanViewOnOff(true);
        const Vector3 flat = marker.GetTransform().GetPosition();
        EXPECT_NEAR(flat.x, centre.x, 1e-4f);
        EXPECT_NEAR(flat.y, Bed() + 0.2f, 1e-4f);
        EXPECT_NEAR(flat.z, centre.z, 1e-4f);
        EXPECT_FLOAT_EQ(marker.GetPlanViewRot(), c.m_PlanViewRot);
        // Compares the angle between the two rotations and not their Euler angles, because at a
        // pitch of 90 degrees several sets of Euler angles describe the same turn.
        EXPECT_LT(Quaternion::Angle(marker.GetTransform().GetRotation(), Quaternion::Euler(90.0f, c.m_PlanViewRot, 0.0f)),
                  0.01f);
        EXPECT_FLOAT_EQ(marker.GetTransform().GetLocalScale().x, 3.5f);
    }
}

// Marks a real pocket first, so that there is an earlier normal to keep and it differs from the
// foot left pocket's.
TEST_F(PocketMarkerTest, NoPocketMarksTheFootLeftPocketUnturnedAndKeepsTheLastNormal) {
    PocketMarker& marker = Load();
    marker.TurnOnOffManually(true);
    marker.SetHilightPosition(EPockets::eMiddleRight, m_MainCamera);
    marker.SetHilightPosition(EPockets::eNoPocket, m_MainCamera);
    EXPECT_EQ(marker.GetPosition(), m_Table.footPocketLeftCentreTH());
    EXPECT_EQ(marker.GetMarkerNormal(), m_Table.middlePocketRightEntranceNormal());
    EXPECT_FLOAT_EQ(marker.GetPlanViewRot(), 0.0f);
}

TEST_F(PocketMarkerTest, UprightItFacesAlongTheCamerasViewOnTheFloor) {
    PocketMarker& marker = Load();
    marker.TurnOnOffManually(true);
    // A camera looking down at the table from one side and ahead.
    m_MainCamera->GetTransform().SetPosition({-6.0f, 9.0f, -10.0f});
    m_MainCamera->GetTransform().LookAt(m_Table.centrePositionInFeetTH());
    // The camera is moved before the pocket is set, so the marker turns by the new view.
    marker.SetHilightPosition(EPockets::eFootRight, m_MainCamera);
    const Vector3 view = m_MainCamera->GetTransform().GetForward();
    // The view's height is dropped and the rest normalised. From (-6, 9, -10) to the table centre
    // the view runs along (6, -6.374, 10), which gives (0.514, 0, 0.857) on the floor.
    const Vector3 expected = Vector3(view.x, 0.0f, view.z).Normalized();
    const Vector3 forward = marker.GetTransform().GetForward();
    EXPECT_NEAR(forward.x, expected.x, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_NEAR(forward.z, expected.z, 1e-4f);
    EXPECT_NEAR(marker.GetTransform().GetUp().y, 1.0f, 1e-4f);
}

// Keeps its own copy of the cycle and compares the marker's fraction, fades and heights with it
// after each frame.
TEST_F(PocketMarkerTest, TheChevronsRunACycleOfTwoThirdsOfASecond) {
    PocketMarker& marker = Load();
    marker.SetHilightPosition(EPockets::eFootLeft, m_MainCamera);
    marker.TurnOnOffManually(true);
    EXPECT_FLOAT_EQ(Alpha(marker, 3), 0.0f) << "the lead chevron starts hidden";
    float expectedFrac = 0.0f;
    for (int frame = 1; frame <= 48; ++frame) {
        Frame();
        // One frame adds 0.046875. After 21 frames the fraction is 0.984, and frame 22 takes it to
        // 1.03125, which wraps to 0.03125.
        expectedFrac += static_cast<float>(d_Step) * 1.5f;
        if (expectedFrac >= 1.0f) {
            // Subtracting 1 keeps the overshoot. Setting the fraction to 0 would lengthen the
            // cycle to a whole number of frames.
            expectedFrac -= 1.0f;
        }
        SCOPED_TRACE(frame);
        // An ASSERT, because the checks below are worked out from this fraction and would all fail
        // with it.
        ASSERT_NEAR(marker.GetMovementFrac(), expectedFrac, 1e-4f);
        const float f = expectedFrac;
        // The lead reaches full alpha after a third of the cycle: at f = 0.1 it is 0.3.
        EXPECT_NEAR(Alpha(marker, 3), f < 0.33333f ? 3.0f * f : 1.0f, 1e-4f) << "the lead fades in";
        // The last chevron fades over the final quarter: at f = 0.875 it is 0.5.
        EXPECT_NEAR(Alpha(marker, 0), f > 0.75f ? 1.0f - 4.0f * (f - 0.75f) : 1.0f, 1e-4f) << "the last fades out";
        for (int tri = 0; tri < PocketMarker::d_NumTris; ++tri) {
            // The chevrons sink together from 0.085 above their rest positions at f = 0 towards
            // rest as f nears 1.
            EXPECT_NEAR(RaisedBy(marker, tri), (1.0f - f) * 0.085f, 1e-4f) << tri;
        }
    }
    // 2/3 s is 21.33 frames of 1/32 s: the cycle has wrapped twice by frame 48.
    EXPECT_NEAR(marker.GetMovementFrac(), std::fmod(48.0f * 1.5f / 32.0f, 1.0f), 1e-4f);
}

TEST_F(PocketMarkerTest, InThePlanViewOnlyTheFirstThreeChevronsMoveAndTheFourthStaysHidden) {
    PocketMarker& marker = Load();
    marker.SetHilightPosition(EPockets::eMiddleLeft, m_MainCamera);
    marker.SetPlanViewOnOff(true);
    marker.TurnOnOffManually(true);
    // Taken before any frame runs, so the loop can show that the fourth chevron's height does not
    // change.
    const float fourthY = marker.GetTri(3)->GetTransform().GetLocalPosition().y;
    for (int frame = 1; frame <= 30; ++frame) {
        Frame();
        // Read from the marker itself, since the cycle's timing has its own test. The 30 frames
        // last 0.94 s, so they include a wrap.
        const float f = marker.GetMovementFrac();
        SCOPED_TRACE(frame);
        EXPECT_FLOAT_EQ(Alpha(marker, 3), 0.0f);
        EXPECT_NEAR(Alpha(marker, 2), f < 0.33333f ? 3.0f * f : 1.0f, 1e-4f) << "the third leads";
        EXPECT_NEAR(RaisedBy(marker, 2), (1.0f - f) * 0.085f, 1e-4f);
        EXPECT_FLOAT_EQ(marker.GetTri(3)->GetTransform().GetLocalPosition().y, fourthY);
    }
    // Back to the shooting view the third chevron is fully shown and the fourth leads again.
    marker.SetPlanViewOnOff(false);
    // No frame has run since the view was switched, so the switch itself must restore the alpha.
    EXPECT_FLOAT_EQ(Alpha(marker, 2), 1.0f);
}

// Pausing keeps the fraction where it is, while turning the marker off sets it back to 0.
TEST_F(PocketMarkerTest, PausedOrOffTheChevronsStandStill) {
    PocketMarker& marker = Load();
    marker.SetHilightPosition(EPockets::eHeadLeft, m_MainCamera);
    marker.TurnOnOffManually(true);
    FramesFor(0.25);
    marker.Pause("Test", true);
    const float frac = marker.GetMovementFrac();
    FramesFor(0.25);
    EXPECT_FLOAT_EQ(marker.GetMovementFrac(), frac);
    marker.Pause("Test", false);
    Frame();
    // 0.25 s is 8 frames, so the fraction stood at 0.375. One more frame gives about 0.42, still
    // short of a wrap, so a plain greater-than is enough.
    EXPECT_GT(marker.GetMovementFrac(), frac);

    marker.TurnOnOffManually(false);
    EXPECT_FALSE(marker.IsEnabled());
    EXPECT_FALSE(marker.GetTri(0)->IsTurnedOn());
    EXPECT_FLOAT_EQ(marker.GetMovementFrac(), 0.0f);
}

}  // namespace
}  // namespace zp::test
