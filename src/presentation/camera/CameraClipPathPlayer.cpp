/*
 * Moves a camera transform along named animation clips. AddClip makes one of the supplied clips
 * playable, Play starts it, and Step advances it until its end, leaving the camera at the final
 * pose.
 */
#include "presentation/camera/CameraClipPathPlayer.h"

#include "platform/math/Quaternion.h"
#include "platform/scene/Transform.h"
#include "presentation/camera/CameraClipPaths.h"

#include <utility>

namespace zp {

CameraClipPathPlayer::CameraClipPathPlayer(std::vector<std::shared_ptr<AnimationClip>> clips,
                                           Transform& cameraTransform)
    : m_Available(std::move(clips)), m_CameraTransform(&cameraTransform) {}

// An unknown name is ignored here and shows up later as Play returning false.
void CameraClipPathPlayer::AddClip(const std::string& clipName) {
    for (const std::shared_ptr<AnimationClip>& clip : m_Available) {
        if (clip && clip->GetName() == clipName) {
            m_Clips[clipName] = clip;
            return;
        }
    }
}

bool CameraClipPathPlayer::Play(const std::string& clipName) {
    const auto found = m_Clips.find(clipName);
    if (found == m_Clips.end()) {
        return false;
    }
    m_Playing = found->second;
    m_Time = 0.0f;
    // Shows the first pose at once instead of waiting for the next Step.
    Apply();
    return true;
}

void CameraClipPathPlayer::Step(float deltaTimeInSeconds) {
    if (!m_Playing) {
        return;
    }
    m_Time += deltaTimeInSeconds;
    const bool ended = m_Time >= m_Playing->GetLength();
    if (ended) {
        // Clamped so that a long step still lands on the clip's exact end.
        m_Time = m_Playing->GetLength();
    }
    Apply();
    // Cleared only after Apply, which dereferences the playing clip.
    if (ended) {
        m_Playing = nullptr;
    }
}

void CameraClipPathPlayer::Apply() const {
    const CameraClipPaths::Pose pose = CameraClipPaths::Evaluate(*m_Playing, m_Time);
    // In the animation object's space, so the object's placement and scale carry the path.
    m_CameraTransform->SetLocalPosition(pose.m_Position);
    const Vector3 forward = pose.m_LookAt - pose.m_Position;
    // When the two points nearly coincide there is no direction to face, so the last rotation
    // stays.
    if (forward.Magnitude() > 1e-5f) {
        m_CameraTransform->SetLocalRotation(Quaternion::LookRotation(forward));
    }
}

}  // namespace zp
