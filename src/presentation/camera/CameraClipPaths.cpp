/*
 * Turns a table's geometry and a few rows of constants into camera clips. The constructor runs
 * three builders that describe paths as control poses and hand them to Add. Add has Sample run a
 * spline through the poses and write it out as six curves, then stores the clip, its animation
 * record and the path at the same index of three lists. Evaluate goes the other way and reads a
 * pose back from a clip's curves, matching them by property name. The lists grow only during
 * construction, and the table is not kept afterwards.
 */
#include "presentation/camera/CameraClipPaths.h"

#include "platform/math/Mathf.h"
#include "simulation/physics/Table.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zp {

namespace {

// The intro flyovers of one venue: an orbit of the table split evenly over its clips, starting at
// its own angle, at its own distance beyond the cushions and height above the bed.
struct IntroVenue {
    // The clip number, counted from 1, is appended directly, so a separator has to be part of the
    // prefix: the row ending in "Day" gives "Day1" to "Day4".
    const char* m_Prefix;
    // The orbit is one full turn however many clips share it: four clips cover 90 degrees each,
    // three cover 120.
    int m_ClipCount;
    // Zero lies on the table's -z side, and growing angles turn towards +x.
    float m_StartAngleDegrees;
    float m_DistanceBeyondTableInFeet;
    // Both heights are added to the table's centre point; the end height is reached on the last
    // pose of the last clip.
    float m_HeightStartInFeet;
    float m_HeightEndInFeet;
    float m_FOV;
};

// The row order is also the order of the names IntroClipNames returns.
constexpr IntroVenue d_IntroVenues[] = {
    {"Cameras_Penthouse_", 4, 30.0f, 3.0f, 4.5f, 2.5f, 40.0f},
    {"Cameras_China_", 4, 60.0f, 2.5f, 5.0f, 3.0f, 42.0f},
    {"Cameras_Germany_", 4, 0.0f, 3.5f, 4.0f, 2.8f, 38.0f},
    {"Cameras_GarageBig_Day", 4, 45.0f, 2.0f, 3.5f, 2.2f, 45.0f},
    {"Cameras_PoolClub_", 4, 90.0f, 2.5f, 4.2f, 2.6f, 40.0f},
    {"Cameras_PoolHallOne_", 4, 15.0f, 4.0f, 5.5f, 3.0f, 36.0f},
    {"Cameras_GamesRoom_", 4, 75.0f, 2.0f, 3.8f, 2.4f, 44.0f},
    {"Cameras_Stadium_One_", 3, 0.0f, 6.0f, 8.0f, 4.0f, 34.0f},
    {"Cameras_GarageBig_", 4, 20.0f, 2.2f, 3.6f, 2.3f, 45.0f},
};
constexpr float d_IntroClipLengthInSeconds = 4.0f;
// Neighbouring clips share one pose, so a clip advances the orbit by one step fewer than this:
// three steps for four poses.
constexpr int d_IntroPosesPerClip = 4;

// Member pointers to the table's getters let one loop build the clips for all six pockets.
struct PocketCorner {
    const char* m_Prefix;
    const Vector3& (Table::*m_Centre)() const;
    const Vector3& (Table::*m_Normal)() const;
    // Corner pockets get two clips more than the middle ones.
    bool m_Corner;
};

constexpr PocketCorner d_PocketCorners[] = {
    {"BR", &Table::footPocketLeftEntranceCentreBH, &Table::footPocketLeftEntranceNormal, true},
    {"BL", &Table::footPocketRightEntranceCentreBH, &Table::footPocketRightEntranceNormal, true},
    {"MR", &Table::middlePocketLeftEntranceCentreBH, &Table::middlePocketLeftEntranceNormal, false},
    {"ML", &Table::middlePocketRightEntranceCentreBH, &Table::middlePocketRightEntranceNormal, false},
    {"TR", &Table::headPocketLeftEntranceCentreBH, &Table::headPocketLeftEntranceNormal, true},
    {"TL", &Table::headPocketRightEntranceCentreBH, &Table::headPocketRightEntranceNormal, true},
};

// The curve between p1 and p2: t = 0 gives exactly p1 and t = 1 exactly p2, while p0 and p3 only
// shape the direction through them. That is why consecutive segments join without a kink.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// The path's pose at a fraction of its length: a Catmull-Rom spline through the control poses,
// the end poses repeated so the path starts and ends exactly on them.
CameraClipPaths::Pose PoseAlong(const CameraClipPaths::Path& path, float fraction) {
    const std::vector<CameraClipPaths::Pose>& poses = path.m_Poses;
    const int last = static_cast<int>(poses.size()) - 1;
    if (last <= 0) {
        // A single pose is held for the whole path, and an empty path gives the default pose, so
        // the segment arithmetic below can rely on at least two poses.
        return poses.empty() ? CameraClipPaths::Pose{} : poses.front();
    }
    const float along = Mathf::Clamp01(fraction) * static_cast<float>(last);
    // With four poses, fraction 0.5 gives along = 1.5, so segment 1 and t = 0.5. At fraction 1,
    // along is 3; the limit keeps segment at 2 with t = 1, which lands on the last pose instead of
    // opening a segment past it.
    const int segment = std::min(static_cast<int>(along), last - 1);
    const float t = along - static_cast<float>(segment);
    const auto at = [&](int index) -> const CameraClipPaths::Pose& {
        // The first segment asks for index -1 and the last for one past the end; clamping repeats
        // the end pose there.
        return poses[static_cast<std::size_t>(std::clamp(index, 0, last))];
    };
    return {CatmullRom(at(segment - 1).m_Position, at(segment).m_Position, at(segment + 1).m_Position,
                       at(segment + 2).m_Position, t),
            CatmullRom(at(segment - 1).m_LookAt, at(segment).m_LookAt, at(segment + 1).m_LookAt,
                       at(segment + 2).m_LookAt, t)};
}

}  // namespace

// The call order fixes the order of the lists: 35 intro clips, then 26 pocket clips (five for each
// of four corners, three for each of two middles), then three table clips.
CameraClipPaths::CameraClipPaths(const Table& table) {
    AddIntroPaths(table);
    AddPocketPaths(table);
    AddTablePaths(table);
}

// Uses the same rows and numbering as AddIntroPaths; the two have to stay in step, or names
// returned here would find no clip.
std::vector<std::string> CameraClipPaths::IntroClipNames() {
    std::vector<std::string> names;
    for (const IntroVenue& venue : d_IntroVenues) {
        for (int clip = 1; clip <= venue.m_ClipCount; ++clip) {
            names.push_back(venue.m_Prefix + std::to_string(clip));
        }
    }
    return names;
}

void CameraClipPaths::AddIntroPaths(const Table& table) {
    const Vector3 centre = table.centrePositionInFeetTH();
    for (const IntroVenue& venue : d_IntroVenues) {
        // An ellipse around the table, so long and short sides keep the same distance.
        const float radiusX = table.halfWidthInFeet() + venue.m_DistanceBeyondTableInFeet;
        const float radiusZ = table.halfLengthInFeet() + venue.m_DistanceBeyondTableInFeet;
        // Four clips make 4 * 3 = 12 steps of 30 degrees; three clips make 9 steps of 40.
        const int posesInOrbit = venue.m_ClipCount * (d_IntroPosesPerClip - 1);
        const auto poseAt = [&](int index) {
            const float fraction = static_cast<float>(index) / static_cast<float>(posesInOrbit);
            const float angle = (venue.m_StartAngleDegrees + 360.0f * fraction) * Mathf::Deg2Rad;
            // Height changes linearly over the whole orbit, not per clip: from 4.5 to 2.5, it is
            // 3.5 half way round.
            const float height =
                venue.m_HeightStartInFeet + (venue.m_HeightEndInFeet - venue.m_HeightStartInFeet) * fraction;
            return Pose{centre + Vector3(radiusX * std::sin(angle), height, -radiusZ * std::cos(angle)),
                        centre};
        };
        for (int clip = 0; clip < venue.m_ClipCount; ++clip) {
            Path path{venue.m_Prefix + std::to_string(clip + 1), d_IntroClipLengthInSeconds, venue.m_FOV, {}};
            for (int pose = 0; pose < d_IntroPosesPerClip; ++pose) {
                // Clip 0 takes poses 0 to 3, clip 1 poses 3 to 6, and so on. The shared pose makes
                // each clip start where the one before it ended.
                path.m_Poses.push_back(poseAt(clip * (d_IntroPosesPerClip - 1) + pose));
            }
            Add(std::move(path));
        }
    }
}

void CameraClipPaths::AddPocketPaths(const Table& table) {
    const Vector3 up = Vector3::Up();
    for (const PocketCorner& corner : d_PocketCorners) {
        const Vector3 pocket = (table.*corner.m_Centre)();
        // Flattened and normalised again, so the offsets along it are true horizontal distances in
        // feet and the up terms alone set the height.
        const Vector3 intoTable =
            Vector3((table.*corner.m_Normal)().x, 0.0f, (table.*corner.m_Normal)().z).Normalized();
        const Vector3 intoPocket = -intoTable;
        const Vector3 side = Vector3::Cross(up, intoTable).Normalized();
        const std::string prefix = std::string("Cam_") + corner.m_Prefix + "_";
        // Behind the ball as it rolls in, closing on the pocket.
        Add({prefix + "track_approach",
             3.0f,
             35.0f,
             {{pocket + intoTable * 3.0f + up * 1.2f, pocket},
              {pocket + intoTable * 1.8f + up * 0.9f, pocket},
              {pocket + intoTable * 0.9f + up * 0.6f, pocket}}});
        // Beyond the pocket facing the ball, backing away as it comes.
        const Vector3 ballSide = pocket + intoTable * 1.5f;
        Add({prefix + "track_retreat",
             3.0f,
             40.0f,
             {{pocket + intoPocket * 0.5f + up * 0.5f, ballSide},
              {pocket + intoPocket * 1.0f + up * 0.8f, ballSide},
              {pocket + intoPocket * 1.5f + up * 1.1f, ballSide}}});
        // Low beside the jaws, looking into the pocket.
        const Vector3 pocketMouth = pocket + intoPocket * 0.1f;
        // With two poses the repeated ends make the spline a straight line, eased: half the
        // average speed at both ends, 1.25 times it in the middle.
        Add({prefix + "closeup",
             2.5f,
             28.0f,
             {{pocket + intoTable * 1.2f + side * 0.5f + up * 0.5f, pocketMouth},
              {pocket + intoTable * 0.9f + side * 0.3f + up * 0.4f, pocketMouth}}});
        // A middle pocket stops here, so looking up its "pocket" or "track_cushion" clip finds
        // nothing.
        if (!corner.m_Corner) {
            continue;
        }
        // Inside the pocket, looking out at the ball coming.
        const Vector3 outAcrossTable = pocket + intoTable * 3.0f;
        Add({prefix + "pocket",
             2.0f,
             55.0f,
             {{pocket + intoPocket * 0.2f + up * 0.02f, outAcrossTable},
              {pocket + intoPocket * 0.25f - up * 0.05f, outAcrossTable}}});
        // Just outside the long cushion, running along it towards the pocket.
        const float railX =
            (pocket.x < table.centrePositionInFeetBH().x ? -1.0f : 1.0f) * (table.halfWidthInFeet() + 0.3f) +
            table.centrePositionInFeetBH().x;
        // Tells which end of the table the pocket is at; subtracting its multiples starts the
        // camera back towards the middle. With the centre at z = 0 and a pocket at z = -4, the
        // sign is -1 and the poses lie at z = 0, -1.5 and -2.8.
        const float towardsPocket = pocket.z < table.centrePositionInFeetBH().z ? -1.0f : 1.0f;
        Add({prefix + "track_cushion",
             3.0f,
             35.0f,
             {{Vector3(railX, pocket.y + 0.5f, pocket.z - towardsPocket * 4.0f), pocket},
              {Vector3(railX, pocket.y + 0.45f, pocket.z - towardsPocket * 2.5f), pocket},
              {Vector3(railX, pocket.y + 0.4f, pocket.z - towardsPocket * 1.2f), pocket}}});
    }
}

void CameraClipPaths::AddTablePaths(const Table& table) {
    const Vector3 c = table.centrePositionInFeetBH();
    const float w = table.halfWidthInFeet();
    const float l = table.halfLengthInFeet();
    // Over the length of the table, high, as the pack breaks.
    Add({"Cam_Full_1",
         4.0f,
         45.0f,
         {{c + Vector3(0.0f, 5.0f, -l - 3.0f), c},
          {c + Vector3(w + 1.0f, 7.0f, 0.0f), c},
          {c + Vector3(0.0f, 5.0f, l + 3.0f), c}}});
    // Corner to corner, rising over the side and down again.
    Add({"Cam_Full_2",
         4.0f,
         50.0f,
         {{c + Vector3(-w - 2.0f, 2.5f, -l - 1.0f), c},
          {c + Vector3(w + 1.0f, 8.0f, 0.0f), c},
          {c + Vector3(w + 2.0f, 2.5f, l + 1.0f), c}}});
    // One slow rising turn round the table.
    Path victory{"Cam_Victory", 8.0f, 40.0f, {}};
    // Nine poses 45 degrees apart. The last is back at the first one's angle but 3 feet higher, so
    // the turn closes in plan and not in height.
    for (int pose = 0; pose <= 8; ++pose) {
        const float fraction = static_cast<float>(pose) / 8.0f;
        const float angle = 2.0f * Mathf::PI * fraction;
        victory.m_Poses.push_back(
            {c + Vector3((w + 2.5f) * std::sin(angle), 3.0f + 3.0f * fraction, -(l + 2.5f) * std::cos(angle)),
             c});
    }
    Add(std::move(victory));
}

// Sampling and the record both read the path, so the move into m_Paths has to come last. Names are
// not checked for duplicates; the lookups return the first match.
void CameraClipPaths::Add(Path path) {
    m_Clips.push_back(Sample(path));
    m_AnimationInfos.push_back({"", path.m_Name, path.m_FOV});
    m_Paths.push_back(std::move(path));
}

std::shared_ptr<AnimationClip> CameraClipPaths::Sample(const Path& path) {
    auto clip = std::make_shared<AnimationClip>(path.m_Name, path.m_LengthInSeconds);
    // One key more than the number of intervals: 4 seconds give 121 keys, 2.5 seconds give 76. The
    // minimum of two keeps the division by keys - 1 valid for a zero length.
    const int keys = std::max(2, static_cast<int>(std::ceil(path.m_LengthInSeconds * d_KeysPerSecond)) + 1);
    // Slots 0 to 2 hold position x, y, z and slots 3 to 5 the look-at point; the values array
    // below must keep this order.
    AnimationCurve curves[6];
    const char* axes = "xyz";
    for (int axis = 0; axis < 3; ++axis) {
        // The empty path and the axis letter at the end of the property are what Evaluate
        // recognises a curve by.
        curves[axis] = {"", std::string(d_PositionProperty) + axes[axis], {}};
        curves[3 + axis] = {"", std::string(d_LookAtProperty) + axes[axis], {}};
    }
    for (int key = 0; key < keys; ++key) {
        const float fraction = static_cast<float>(key) / static_cast<float>(keys - 1);
        const Pose pose = PoseAlong(path, fraction);
        const float time = path.m_LengthInSeconds * fraction;
        const float values[6] = {pose.m_Position.x, pose.m_Position.y, pose.m_Position.z,
                                 pose.m_LookAt.x,   pose.m_LookAt.y,   pose.m_LookAt.z};
        for (int curve = 0; curve < 6; ++curve) {
            curves[curve].m_Keys.emplace_back(time, values[curve]);
        }
    }
    for (AnimationCurve& curve : curves) {
        clip->AddCurve(std::move(curve));
    }
    return clip;
}

// Curves that do not match are skipped, and an axis without a curve keeps the pose's default
// value.
CameraClipPaths::Pose CameraClipPaths::Evaluate(const AnimationClip& clip, float timeInSeconds) {
    Pose pose;
    for (const AnimationCurve& curve : clip.GetCurves()) {
        // The size test also guards the back() call below, which must not be made on an empty
        // string.
        if (!curve.m_Path.empty() || curve.m_Property.size() < 2) {
            continue;
        }
        // "localPosition.y" gives 'y'; a last letter other than x, y or z is ignored further down.
        const char axis = curve.m_Property.back();
        Vector3* target = nullptr;
        if (curve.m_Property.starts_with(d_PositionProperty)) {
            target = &pose.m_Position;
        } else if (curve.m_Property.starts_with(d_LookAtProperty)) {
            target = &pose.m_LookAt;
        }
        if (target == nullptr) {
            continue;
        }
        const float value = curve.Evaluate(timeInSeconds);
        if (axis == 'x') {
            target->x = value;
        } else if (axis == 'y') {
            target->y = value;
        } else if (axis == 'z') {
            target->z = value;
        }
    }
    return pose;
}

// The result points into m_Paths, so it must not be used after this object is gone.
const CameraClipPaths::Path* CameraClipPaths::FindPath(const std::string& clipName) const {
    for (const Path& path : m_Paths) {
        if (path.m_Name == clipName) {
            return &path;
        }
    }
    return nullptr;
}

// Returns a shared clip, which can outlive this object, unlike the pointer from FindPath.
std::shared_ptr<AnimationClip> CameraClipPaths::FindClip(const std::string& clipName) const {
    for (const std::shared_ptr<AnimationClip>& clip : m_Clips) {
        if (clip->GetName() == clipName) {
            return clip;
        }
    }
    return nullptr;
}

}  // namespace zp
