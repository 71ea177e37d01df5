// The camera clips made from the table: the sixty-four names the match plays, their fields of
// view, their start and end poses as numbers, where each kind of clip looks, smooth paths, and a
// clip played on the animation camera moving it and setting its field of view.
#include "platform/render/Camera.h"
#include "presentation/camera/CameraClipPaths.h"
#include "presentation/camera/camera_fixture.h"
#include "simulation/physics/Table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace zp::test {
namespace {

using EType = CameraController::EPocketCameraCameraTypes;
using EPockets = CameraController::EPockets;
using Pose = CameraClipPaths::Pose;

// The match's table: centre on the bed at (0, 2.626, 0), 4.5 by 9 ft.
const Table& MatchTable() {
    // Built on first use and then shared by the tests. Paths() calls this function while making
    // its own static, so the table exists before the paths made from it.
    static const Table table(Vector3(0.0f, 2.626f, 0.0f), 4.5f, 9.0f);
    return table;
}

const CameraClipPaths& Paths() {
    static const CameraClipPaths paths(MatchTable());
    return paths;
}

// An unknown name records a failure and returns a default pose, so the test carries on instead of
// dereferencing null.
Pose PoseAt(const std::string& name, float time) {
    const auto clip = Paths().FindClip(name);
    EXPECT_NE(clip, nullptr) << name;
    return clip ? CameraClipPaths::Evaluate(*clip, time) : Pose{};
}

float LengthOf(const std::string& name) {
    const auto clip = Paths().FindClip(name);
    // Unlike PoseAt, this reports no failure: an unknown clip just has length zero. The test of
    // the sixty-four names requires more than one second from each clip, which catches that case.
    return clip ? clip->GetLength() : 0.0f;
}

// Compares one component at a time, so a failure shows which axis is off; the label tells the
// calls apart.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

float AngleDegrees(const Vector3& a, const Vector3& b) {
    return Vector3::Angle(a, b);
}

// Builds the expected names separately and compares whole sets, so a missing clip fails as surely
// as an extra one. The sum is 8 × 4 + 3 = 35 intros, 26 pocket clips and 3 full-table clips, 64 in
// all.
TEST(CameraClipPaths, TheSixtyFourClipsTheMatchPlays) {
    std::set<std::string> expected;
    // The venue intros, four clips each but three in the stadium.
    const struct {
        const char* m_Prefix;
        int m_Count;
    } intros[] = {{"Cameras_Penthouse_", 4},    {"Cameras_China_", 4},       {"Cameras_Germany_", 4},
                  {"Cameras_GarageBig_Day", 4}, {"Cameras_PoolClub_", 4},    {"Cameras_PoolHallOne_", 4},
                  {"Cameras_GamesRoom_", 4},    {"Cameras_Stadium_One_", 3}, {"Cameras_GarageBig_", 4}};
    for (const auto& intro : intros) {
        for (int clip = 1; clip <= intro.m_Count; ++clip) {
            // The number is joined straight to the prefix. The "Day" prefix has no underscore at
            // its end, giving "Cameras_GarageBig_Day1", which stays distinct from
            // "Cameras_GarageBig_1".
            expected.insert(intro.m_Prefix + std::to_string(clip));
        }
    }
    EXPECT_EQ(expected.size(), 35u);
    // Every clip a pocket camera can start.
    for (int pocket = 0; pocket < 6; ++pocket) {
        for (int type = 3; type <= 7; ++type) {
            // A null name means that this pocket has no clip of that type, and the pair is
            // skipped. The four corner pockets have five clips each and the two middle ones three:
            // 4 × 5 + 2 × 3 = 26.
            if (const char* name = CameraController::GetPocketClipName(static_cast<EPockets>(pocket),
                                                                       static_cast<EType>(type))) {
                expected.insert(name);
            }
        }
    }
    EXPECT_EQ(expected.size(), 35u + 26u);
    expected.insert({"Cam_Full_1", "Cam_Full_2", CameraController::d_VictoryClipName});

    std::set<std::string> made;
    for (const AnimationInfo& info : Paths().GetAnimationInfos()) {
        // insert reports false for a name already in the set, so a clip listed twice is caught
        // here; the set comparison below could not see it.
        EXPECT_TRUE(made.insert(info.m_ClipName).second) << "twice: " << info.m_ClipName;
        ASSERT_NE(Paths().FindPath(info.m_ClipName), nullptr) << info.m_ClipName;
        EXPECT_FLOAT_EQ(info.m_FOV, Paths().FindPath(info.m_ClipName)->m_FOV) << info.m_ClipName;
        EXPECT_GT(LengthOf(info.m_ClipName), 1.0f) << info.m_ClipName;
    }
    EXPECT_EQ(made, expected);
    EXPECT_EQ(made.size(), 64u);
    std::vector<std::string> introNames = CameraClipPaths::IntroClipNames();
    // Putting the intro names in a set first means that a repeated name would bring the count
    // below 35.
    EXPECT_EQ(std::set<std::string>(introNames.begin(), introNames.end()).size(), 35u);
}

// The intros orbit the table: at angle a the camera is at x = rx · sin a, z = -rz · cos a.
// Cameras_Germany_1 has rx = 5.75 and rz = 8, so 0 degrees gives (0, -8) and 90 gives (5.75, 0).
// Cameras_Stadium_One_3 starts at 240 degrees, x = -7.14 and z = 5.25, and ends back at the head
// end.
TEST(CameraClipPaths, StartAndEndPosesAndFieldsOfView) {
    // Two different centres are in use: the intro rows are measured from the TH position, and the
    // Cam_ rows from the BH one.
    const Vector3 c = MatchTable().centrePositionInFeetBH();
    const Vector3 bed = MatchTable().centrePositionInFeetTH();
    const struct {
        const char* m_Name;
        Vector3 m_StartPosition;
        Vector3 m_EndPosition;
        Vector3 m_LookAt;  // at start and end
        float m_FOV;
    } rows[] = {
        // A quarter orbit from 0 degrees (straight off the head end) round to 90 (off the right side).
        {"Cameras_Germany_1", bed + Vector3(0.0f, 4.0f, -8.0f), bed + Vector3(5.75f, 3.7f, 0.0f), bed, 38.0f},
        {"Cameras_Stadium_One_3",
         bed + Vector3(-8.25f * std::sin(120.0f * Mathf::Deg2Rad), 5.333333f,
                       -10.5f * std::cos(240.0f * Mathf::Deg2Rad)),
         bed + Vector3(0.0f, 4.0f, -10.5f), bed, 34.0f},
        {"Cam_Full_1", c + Vector3(0.0f, 5.0f, -7.5f), c + Vector3(0.0f, 5.0f, 7.5f), c, 45.0f},
        {"Cam_Full_2", c + Vector3(-4.25f, 2.5f, -5.5f), c + Vector3(4.25f, 2.5f, 5.5f), c, 50.0f},
        // One whole turn, from off the head end, rising three feet.
        {"Cam_Victory", c + Vector3(0.0f, 3.0f, -7.0f), c + Vector3(0.0f, 6.0f, -7.0f), c, 40.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_Name);
        const Pose start = PoseAt(row.m_Name, 0.0f);
        // Evaluating at the clip's full length gives the last pose. For Cam_Victory it differs
        // from the first in height alone, because the turn closes on itself.
        const Pose end = PoseAt(row.m_Name, LengthOf(row.m_Name));
        ExpectNear(start.m_Position, row.m_StartPosition, 1e-3f, "start");
        ExpectNear(end.m_Position, row.m_EndPosition, 1e-3f, "end");
        ExpectNear(start.m_LookAt, row.m_LookAt, 1e-4f, "start look");
        ExpectNear(end.m_LookAt, row.m_LookAt, 1e-4f, "end look");
        EXPECT_FLOAT_EQ(Paths().FindPath(row.m_Name)->m_FOV, row.m_FOV);
    }
}

// Checks the pocket clips by where the camera stands and looks relative to the pocket's entrance,
// rather than by exact poses, so a path can be adjusted as long as it keeps its character.
TEST(CameraClipPaths, PocketClipsLookWhereTheirKindSays) {
    const Table& table = MatchTable();
    // The pairing is crossed: clip names with R go with the table's Left pockets, and those with L
    // with its Right ones. Matching them by their words would test each clip against the opposite
    // pocket.
    const struct {
        const char* m_Corner;
        Vector3 m_Pocket;
        Vector3 m_Normal;
        bool m_CornerPocket;
    } pockets[] = {
        {"BR", table.footPocketLeftEntranceCentreBH(), table.footPocketLeftEntranceNormal(), true},
        {"BL", table.footPocketRightEntranceCentreBH(), table.footPocketRightEntranceNormal(), true},
        {"MR", table.middlePocketLeftEntranceCentreBH(), table.middlePocketLeftEntranceNormal(), false},
        {"ML", table.middlePocketRightEntranceCentreBH(), table.middlePocketRightEntranceNormal(), false},
        {"TR", table.headPocketLeftEntranceCentreBH(), table.headPocketLeftEntranceNormal(), true},
        {"TL", table.headPocketRightEntranceCentreBH(), table.headPocketRightEntranceNormal(), true},
    };
    for (const auto& pocket : pockets) {
        const std::string prefix = std::string("Cam_") + pocket.m_Corner + "_";
        SCOPED_TRACE(prefix);
        // The normal's height is dropped before normalising, so the distances measured along it
        // are level ones.
        const Vector3 n = Vector3(pocket.m_Normal.x, 0.0f, pocket.m_Normal.z).Normalized();
        // Signed distance from the entrance along the normal: positive over the table, negative
        // behind the pocket. A point 2 ft out along the normal gives 2, whatever its height.
        const auto side = [&](const Vector3& point) { return Vector3::Dot(point - pocket.m_Pocket, n); };
        const auto distance = [&](const Pose& pose) {
            return Vector3::Distance(pose.m_Position, pocket.m_Pocket);
        };
        // The conditions must hold at both ends of the clips; the poses between are not looked at
        // here.
        for (const float fraction : {0.0f, 1.0f}) {
            // The close-up: above the table in front of the jaws, looking into the pocket.
            const Pose closeup = PoseAt(prefix + "closeup", LengthOf(prefix + "closeup") * fraction);
            EXPECT_GT(side(closeup.m_Position), 0.5f);
            EXPECT_GT(closeup.m_Position.y, pocket.m_Pocket.y + 0.3f);
            // Five degrees of slack let the close-up aim slightly off the entrance centre, while
            // the approach further down must look at that centre exactly.
            EXPECT_LT(
                AngleDegrees(closeup.m_LookAt - closeup.m_Position, pocket.m_Pocket - closeup.m_Position),
                5.0f);
            // The retreat: beyond the pocket, facing back over the table.
            const Pose retreat =
                PoseAt(prefix + "track_retreat", LengthOf(prefix + "track_retreat") * fraction);
            EXPECT_LT(side(retreat.m_Position), 0.0f);
            // The point looked at is more than a foot out over the table, while the camera itself
            // is behind the entrance, so the view has to cross the pocket.
            EXPECT_GT(side(retreat.m_LookAt), 1.0f);
            // The approach: over the table looking at the pocket.
            const Pose approach =
                PoseAt(prefix + "track_approach", LengthOf(prefix + "track_approach") * fraction);
            EXPECT_GT(side(approach.m_Position), 0.5f);
            ExpectNear(approach.m_LookAt, pocket.m_Pocket, 1e-4f, "approach looks at the pocket");
        }
        // The two tracking clips are told apart by their travel: the approach ends nearer the
        // pocket than it began, and the retreat ends farther away.
        EXPECT_LT(distance(PoseAt(prefix + "track_approach", LengthOf(prefix + "track_approach"))),
                  distance(PoseAt(prefix + "track_approach", 0.0f)));
        EXPECT_GT(distance(PoseAt(prefix + "track_retreat", LengthOf(prefix + "track_retreat"))),
                  distance(PoseAt(prefix + "track_retreat", 0.0f)));
        // Comparing with the flag works both ways: a corner pocket must have the clip, and a
        // middle pocket must not.
        EXPECT_EQ(Paths().FindClip(prefix + "pocket") != nullptr, pocket.m_CornerPocket);
        EXPECT_EQ(Paths().FindClip(prefix + "track_cushion") != nullptr, pocket.m_CornerPocket);
        // The middle pockets have neither of the two remaining clips, and asking PoseAt for them
        // would record a failure.
        if (!pocket.m_CornerPocket) {
            continue;
        }
        // In the pocket: behind the entrance line, looking out along the normal.
        const Pose inPocket = PoseAt(prefix + "pocket", 0.0f);
        EXPECT_LT(side(inPocket.m_Position), 0.0f);
        EXPECT_LT(AngleDegrees(inPocket.m_LookAt - inPocket.m_Position, n), 5.0f);
        // Along the long cushion: just outside it, closing on the pocket.
        const Pose railStart = PoseAt(prefix + "track_cushion", 0.0f);
        const Pose railEnd = PoseAt(prefix + "track_cushion", LengthOf(prefix + "track_cushion"));
        // The absolute value lets one check serve both sides of the table. On a table 4.5 ft wide,
        // the camera runs at 2.25 + 0.3 = 2.55 ft from the centre line, and the next check keeps
        // it parallel to the cushion.
        EXPECT_NEAR(std::fabs(railStart.m_Position.x), table.halfWidthInFeet() + 0.3f, 1e-4f);
        EXPECT_NEAR(railStart.m_Position.x, railEnd.m_Position.x, 1e-4f);
        EXPECT_LT(distance(railEnd), distance(railStart));
    }
}

TEST(CameraClipPaths, IntrosJoinUpLookAtTheTableAndStayOffIt) {
    const Table& table = MatchTable();
    const std::vector<std::string> names = CameraClipPaths::IntroClipNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const float length = LengthOf(names[i]);
        // Samples the flight every quarter of a second. The exact end may fall between samples,
        // but where another clip of the venue follows, the join check below evaluates it.
        for (float time = 0.0f; time <= length; time += 0.25f) {
            const Pose pose = PoseAt(names[i], time);
            ExpectNear(pose.m_LookAt, table.centrePositionInFeetTH(), 1e-4f, "looks at the table");
            // The camera is over the table just when it is within both half-sizes. Being beyond
            // either one is enough, so an orbit may cross the centre lines.
            const bool overTable = std::fabs(pose.m_Position.x) < table.halfWidthInFeet() &&
                                   std::fabs(pose.m_Position.z) < table.halfLengthInFeet();
            EXPECT_FALSE(overTable) << "at " << time;
            EXPECT_GT(pose.m_Position.y, table.centrePositionInFeetTH().y + 2.0f) << "at " << time;
        }
        // The next clip of the same venue goes on from where this one stopped.
        const bool sameVenue = i + 1 < names.size() && names[i].substr(0, names[i].size() - 1) ==
                                                           names[i + 1].substr(0, names[i + 1].size() - 1);
        if (sameVenue) {
            ExpectNear(PoseAt(names[i], length).m_Position, PoseAt(names[i + 1], 0.0f).m_Position, 1e-3f,
                       "joins " + names[i + 1]);
        }
    }
}

TEST(CameraClipPaths, EveryPathIsSmooth) {
    // No jumps between one frame and the next: at 60 frames a second a camera never moves more
    // than a fifth of a foot, nor turns its aim by more than three degrees.
    for (const AnimationInfo& info : Paths().GetAnimationInfos()) {
        SCOPED_TRACE(info.m_ClipName);
        const float length = LengthOf(info.m_ClipName);
        Pose previous = PoseAt(info.m_ClipName, 0.0f);
        // Starts one frame in, because the pose at time zero is already held as the previous one.
        for (float time = 1.0f / 60.0f; time <= length; time += 1.0f / 60.0f) {
            const Pose pose = PoseAt(info.m_ClipName, time);
            // A fifth of a foot per frame allows up to 12 ft a second, and three degrees per frame
            // up to 180 degrees a second.
            EXPECT_LT(Vector3::Distance(pose.m_Position, previous.m_Position), 0.2f) << "at " << time;
            // The aim runs from the camera to the point it looks at, so a jump in either of them
            // shows up here.
            EXPECT_LT(AngleDegrees(pose.m_LookAt - pose.m_Position, previous.m_LookAt - previous.m_Position),
                      3.0f)
                << "at " << time;
            previous = pose;
        }
    }
}

// Playing a clip needs a world and a loaded stadium, which the tests above do without: they
// evaluate the paths on a table of their own.
class CameraClipPlayTest : public CameraFixture {};

TEST_F(CameraClipPlayTest, APlayedClipFliesTheAnimationCameraWithItsFieldOfView) {
    // These paths are made from the stadium's table, so the poses have to be compared with this
    // object and not with Paths(). It stays alive for the whole test because closeup refers into
    // it.
    const CameraClipPaths paths(*m_Stadium->GetTable());
    auto& animation = GetWorld().CreateObject("PathAnimation").AddComponent<CameraMaxAnimationController>();
    animation.InitFromClipPaths(paths);
    const CameraClipPaths::Path& closeup = *paths.FindPath("Cam_BR_closeup");
    const Transform& camera = animation.GetCamera()->GetTransform();

    animation.Trigger({"Cam_BR_closeup", "Cam_Victory"}, false);
    EXPECT_TRUE(animation.IsCameraOn());
    // Trigger alone must set the field of view and the first pose. Otherwise the camera would show
    // its old view until the first tick.
    EXPECT_FLOAT_EQ(animation.GetCamera()->GetFieldOfView(), closeup.m_FOV);
    ExpectNear(camera.GetPosition(), closeup.m_Poses.front().m_Position, 1e-4f, "first pose");
    const Vector3 pocket = m_Stadium->GetTable()->footPocketLeftEntranceCentreBH();
    EXPECT_LT(AngleDegrees(camera.GetForward(), pocket - camera.GetPosition()), 3.0f);

    int frames = 0;
    // The change of clip is noticed by the change in field of view, which works because the two
    // clips have different ones. The frame limit ends the loop if the second clip never starts.
    while (animation.GetCamera()->GetFieldOfView() == closeup.m_FOV && frames < 1000) {
        animation.Tick(1.0f / 60.0f);
        ++frames;
    }
    // The close-up ran its 2.5 s, then the victory clip took its field of view.
    EXPECT_NEAR(frames, static_cast<int>(closeup.m_LengthInSeconds * 60.0f), 2);
    EXPECT_FLOAT_EQ(animation.GetCamera()->GetFieldOfView(), paths.FindPath("Cam_Victory")->m_FOV);
    // The tick that changed the field of view must also have placed the camera on the victory
    // clip's first pose, with no frame that mixes the two clips.
    ExpectNear(camera.GetPosition(), paths.FindPath("Cam_Victory")->m_Poses.front().m_Position, 1e-4f,
               "victory start");
    // The count carries on from the first loop, so the limit of 2000 covers both clips together.
    while (!animation.HasFinished() && frames < 2000) {
        animation.Tick(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_TRUE(animation.HasFinished());
    EXPECT_TRUE(animation.IsCameraOn()) << "the last frame stays until End";
    ExpectNear(camera.GetPosition(), paths.FindPath("Cam_Victory")->m_Poses.back().m_Position, 1e-4f,
               "victory end");
    animation.End();
    EXPECT_FALSE(animation.IsCameraOn());
}

}  // namespace
}  // namespace zp::test
