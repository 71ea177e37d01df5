// The camera clip player for clips whose curves give a camera position and the point it looks at
// (the clips CameraClipPaths makes): playing one moves and turns the camera's transform along it
// each frame. Holds its clips shared; the animation camera that uses it owns it and the camera.
#pragma once

#include "platform/anim/AnimationClip.h"
#include "presentation/camera/ICameraClipPlayer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zp {

class Transform;

class CameraClipPathPlayer : public ICameraClipPlayer {
public:
    // The clips it can play; only those added by name later are played.
    CameraClipPathPlayer(std::vector<std::shared_ptr<AnimationClip>> clips, Transform& cameraTransform);

    void AddClip(const std::string& clipName) override;
    // Puts the camera on the clip's first pose at once.
    bool Play(const std::string& clipName) override;
    bool IsPlaying() const override { return m_Playing != nullptr; }
    void Stop() override { m_Playing = nullptr; }
    // Moves the camera to the pose at the new time; the clip ends on its last pose.
    void Step(float deltaTimeInSeconds) override;

private:
    void Apply() const;

    std::vector<std::shared_ptr<AnimationClip>> m_Available;
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> m_Clips;
    std::shared_ptr<AnimationClip> m_Playing;
    float m_Time = 0.0f;
    Transform* m_CameraTransform;
};

}  // namespace zp
