// The animation camera (Engine::ms_CameraMaxAnimationController, on the engine template's object
// "CameraMaxAnimation"): plays named camera clips in sequence on its own camera for the venue
// intros, the pocket cameras and the victory clip, and says when the list has finished. Owned by
// its object, which lives across scenes; the match camera drives it.
#pragma once

#include "platform/anim/AnimationInfo.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"
#include "presentation/camera/ICameraClipPlayer.h"

#include <memory>
#include <string>
#include <vector>

namespace zp {

class Camera;
class CameraClipPaths;

class CameraMaxAnimationController : public CloneableComponent<CameraMaxAnimationController> {
public:
    // Frames to wait after starting a clip before testing for its end.
    static constexpr int d_WaitFramesAfterClipStart = 5;
    static constexpr const char* d_CameraObjectName = "AnimationCamera";

    CameraMaxAnimationController();
    // A copy has the animations but plays nothing and has a fresh player.
    CameraMaxAnimationController(const CameraMaxAnimationController& other);

    // Keeps the animations, moves the object by the centre, scales it, and adds every clip to the
    // player under its own name.
    void Init(const std::vector<AnimationInfo>& animations, const Vector3& centrePos, bool rotate180,
              const Vector3& positionOffsetScale);
    // Init with the scene's records and then one per clip made from the table, the clips played on
    // this object's camera. Scene records come first, so an alias of a made clip can set its own
    // field of view; a record whose clip was not made is skipped like any unknown name.
    void InitFromClipPaths(const CameraClipPaths& paths,
                           const std::vector<AnimationInfo>& sceneAnimations = {},
                           const Vector3& centrePos = Vector3::Zero(), bool rotate180 = false,
                           const Vector3& positionOffsetScale = Vector3::One());
    // The player clips play on; the headless player until the platform has one.
    void SetClipPlayer(std::unique_ptr<ICameraClipPlayer> player);
    ICameraClipPlayer& GetClipPlayer() { return *m_Animation; }

    // Plays the names in order, the camera taking each clip's field of view (an alias or a clip name each;
    // names that match nothing are skipped), from the start again when repeating. A list that matches nothing
    // ends at once.
    void Trigger(const std::vector<std::string>& animNames, bool repeatSequenceFlag);
    void End();
    bool HasFinished() const { return !m_PlayingFlag; }
    void SetLookAtPoint(const Vector3& pointToLookAt);
    // The per-frame step (also run by the component's own update while enabled).
    void Tick(float deltaTimeInSeconds);

    bool IsInitialised() const { return m_Initialised; }
    bool HasAnimation(const std::string& name) const;
    bool IsAnimationPlaying() const { return m_PlayingFlag; }
    bool IsCameraOn() const;
    Camera* GetCamera();

protected:
    void Awake() override;
    void Update() override;

private:
    bool PlayNextClip();
    const AnimationInfo* FindAnimation(const std::string& name) const;
    void SetCameraOn(bool on);

    std::vector<AnimationInfo> m_AnimationInfos;
    std::unique_ptr<ICameraClipPlayer> m_Animation;
    Handle<Camera> m_Camera;
    int m_WaitingForTriggerCnt = 0;
    bool m_PlayingFlag = false;
    std::size_t m_CurrentAnimIndex = 0;
    std::vector<std::string> m_AnimNames;
    bool m_RepeatSequenceFlag = false;
    bool m_Rotate180 = false;
    bool m_Initialised = false;
};

}  // namespace zp
