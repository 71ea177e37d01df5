// The camera clips the animation camera plays, made from the table's geometry instead of being
// authored: the venue intro flyovers, the pocket clips, the two full-table break clips and the
// victory clip. Each is a smooth path through a few control poses (a position and a point looked
// at), sampled into the clip's position and look-at curves, with its field of view in the
// animation record. Built once per table by whoever sets the animation camera up; plain values.
#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationInfo.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace zp {

class Table;

class CameraClipPaths {
public:
    // The curves a camera clip drives, in the animation camera's local space (feet).
    static constexpr const char* d_PositionProperty = "localPosition.";
    static constexpr const char* d_LookAtProperty = "lookAt.";
    static constexpr float d_KeysPerSecond = 30.0f;

    // One control pose of a path.
    struct Pose {
        Vector3 m_Position;
        Vector3 m_LookAt;
    };
    struct Path {
        std::string m_Name;
        float m_LengthInSeconds = 0.0f;
        float m_FOV = 60.0f;
        std::vector<Pose> m_Poses;  // passed through in order, evenly in time
    };

    explicit CameraClipPaths(const Table& table);

    const std::vector<Path>& GetPaths() const { return m_Paths; }
    const std::vector<std::shared_ptr<AnimationClip>>& GetClips() const { return m_Clips; }
    // One record per clip, named by the clip (no alias), with its field of view.
    const std::vector<AnimationInfo>& GetAnimationInfos() const { return m_AnimationInfos; }
    // nullptr for a name that is no clip.
    const Path* FindPath(const std::string& clipName) const;
    std::shared_ptr<AnimationClip> FindClip(const std::string& clipName) const;

    // The pose a clip's curves give at a time (held at the ends).
    static Pose Evaluate(const AnimationClip& clip, float timeInSeconds);
    // The intro clips of every venue, in the order the venues start them.
    static std::vector<std::string> IntroClipNames();

private:
    void AddIntroPaths(const Table& table);
    void AddPocketPaths(const Table& table);
    void AddTablePaths(const Table& table);
    void Add(Path path);
    static std::shared_ptr<AnimationClip> Sample(const Path& path);

    std::vector<Path> m_Paths;
    std::vector<std::shared_ptr<AnimationClip>> m_Clips;
    std::vector<AnimationInfo> m_AnimationInfos;
};

}  // namespace zp
