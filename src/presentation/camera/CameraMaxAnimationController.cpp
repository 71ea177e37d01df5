/*
 * Plays a list of named camera clips one after another through a clip player, with a child camera
 * switched on to show them. Trigger stores the list and starts its first playable clip, Tick steps
 * the player and moves on when a clip ends, and End stops the player and switches the camera off.
 * Names are looked up in the records given to Init, so Init has to come before Trigger for
 * anything to play. Trigger enables the component and End disables it, so the component's own
 * Update drives Tick in between.
 */
#include "presentation/camera/CameraMaxAnimationController.h"

#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "presentation/camera/CameraClipPathPlayer.h"
#include "presentation/camera/CameraClipPaths.h"
#include "presentation/camera/HeadlessCameraClipPlayer.h"

namespace zp {

CameraMaxAnimationController::CameraMaxAnimationController()
    : m_Animation(std::make_unique<HeadlessCameraClipPlayer>()) {}

// The camera handle is not copied either: it starts empty, and GetCamera fills it from the copy's
// own children.
CameraMaxAnimationController::CameraMaxAnimationController(const CameraMaxAnimationController& other)
    : CloneableComponent<CameraMaxAnimationController>(other),
      m_AnimationInfos(other.m_AnimationInfos),
      m_Animation(std::make_unique<HeadlessCameraClipPlayer>()),
      m_Rotate180(other.m_Rotate180),
      m_Initialised(other.m_Initialised) {
    // The new player has no clips yet and Play refuses names it does not know, so each copied
    // record is registered again.
    for (const AnimationInfo& animation : m_AnimationInfos) {
        m_Animation->AddClip(animation.m_ClipName);
    }
}

void CameraMaxAnimationController::Awake() {
    // This goes through GetCamera, so waking also creates the camera when the children hold none.
    SetCameraOn(false);
    m_PlayingFlag = false;
    SetEnabled(false);
}

void CameraMaxAnimationController::Init(const std::vector<AnimationInfo>& animations,
                                        const Vector3& centrePos, bool rotate180,
                                        const Vector3& positionOffsetScale) {
    m_AnimationInfos = animations;
    m_Rotate180 = rotate180;
    // The centre is added to the present position rather than replacing it, so a second Init would
    // move the object again.
    GetTransform().SetLocalPosition(GetTransform().GetLocalPosition() + centrePos);
    GetTransform().SetLocalScale(positionOffsetScale);
    for (const AnimationInfo& animation : m_AnimationInfos) {
        m_Animation->AddClip(animation.m_ClipName);
    }
    m_Initialised = true;
}

void CameraMaxAnimationController::InitFromClipPaths(const CameraClipPaths& paths,
                                                     const std::vector<AnimationInfo>& sceneAnimations,
                                                     const Vector3& centrePos, bool rotate180,
                                                     const Vector3& positionOffsetScale) {
    std::vector<AnimationInfo> animations = sceneAnimations;
    animations.insert(animations.end(), paths.GetAnimationInfos().begin(), paths.GetAnimationInfos().end());
    Init(animations, centrePos, rotate180, positionOffsetScale);
    // Init has just registered the clips with the old player. SetClipPlayer swaps in the new one
    // and registers the whole list there too; without a camera the old player stays.
    if (Camera* camera = GetCamera()) {
        SetClipPlayer(std::make_unique<CameraClipPathPlayer>(paths.GetClips(), camera->GetTransform()));
    }
}

void CameraMaxAnimationController::SetClipPlayer(std::unique_ptr<ICameraClipPlayer> player) {
    // Ignoring null keeps m_Animation always set, which Tick, End and GetClipPlayer rely on when
    // they use it unchecked.
    if (!player) {
        return;
    }
    m_Animation = std::move(player);
    for (const AnimationInfo& animation : m_AnimationInfos) {
        m_Animation->AddClip(animation.m_ClipName);
    }
}

// The first record that matches by alias or clip name wins. The result points into
// m_AnimationInfos, so it must not be kept across an Init.
const AnimationInfo* CameraMaxAnimationController::FindAnimation(const std::string& name) const {
    for (const AnimationInfo& animation : m_AnimationInfos) {
        if (animation.m_Alias == name || animation.m_ClipName == name) {
            return &animation;
        }
    }
    return nullptr;
}

bool CameraMaxAnimationController::HasAnimation(const std::string& name) const {
    return FindAnimation(name) != nullptr;
}

bool CameraMaxAnimationController::PlayNextClip() {
    // At most one pass over the list: a repeating list in which nothing matches ends here
    // instead of being searched for ever.
    const std::size_t count = m_AnimNames.size();
    for (std::size_t tried = 0; tried < count; ++tried) {
        // The end is tested before the name is read: with two names and an index of 2, a plain
        // list ends here and a repeating one goes back to 0.
        if (m_CurrentAnimIndex >= count) {
            if (!m_RepeatSequenceFlag) {
                return false;
            }
            m_CurrentAnimIndex = 0;
        }
        const std::string& name = m_AnimNames[m_CurrentAnimIndex++];
        const AnimationInfo* animation = FindAnimation(name);
        // The player knows clips by their own names, so an alias is turned into its record's clip
        // name first. The index has already moved on, so a name that fails is simply passed over.
        if (animation != nullptr && m_Animation->Play(animation->m_ClipName)) {
            if (Camera* camera = GetCamera()) {
                camera->SetFieldOfView(animation->m_FOV);
            }
            m_WaitingForTriggerCnt = d_WaitFramesAfterClipStart;
            return true;
        }
    }
    return false;
}

void CameraMaxAnimationController::Trigger(const std::vector<std::string>& animNames,
                                           bool repeatSequenceFlag) {
    m_AnimNames = animNames;
    m_RepeatSequenceFlag = repeatSequenceFlag;
    m_CurrentAnimIndex = 0;
    // Tried before the camera is switched on, so an empty or unmatched list never turns it on.
    if (!PlayNextClip()) {
        End();
        return;
    }
    SetCameraOn(true);
    m_PlayingFlag = true;
    SetEnabled(true);
}

void CameraMaxAnimationController::End() {
    SetCameraOn(false);
    m_Animation->Stop();
    m_PlayingFlag = false;
    SetEnabled(false);
}

void CameraMaxAnimationController::Update() {
    Tick(Time::GetDeltaTime());
}

void CameraMaxAnimationController::Tick(float deltaTimeInSeconds) {
    if (!m_PlayingFlag) {
        return;
    }
    m_Animation->Step(deltaTimeInSeconds);
    // The player is stepped during the wait too. From a count of 5, the next five Ticks only count
    // down and the sixth is the first to test for the end, however short the clip.
    if (m_WaitingForTriggerCnt > 0) {
        --m_WaitingForTriggerCnt;
        return;
    }
    // The camera stays on, showing the clip's last frame, until End.
    if (!m_Animation->IsPlaying() && !PlayNextClip()) {
        m_PlayingFlag = false;
    }
}

void CameraMaxAnimationController::SetLookAtPoint(const Vector3& pointToLookAt) {
    if (Camera* camera = GetCamera()) {
        camera->GetTransform().LookAt(pointToLookAt);
    }
}

Camera* CameraMaxAnimationController::GetCamera() {
    if (!m_Camera) {
        m_Camera = GetComponentInChildren<Camera>(true);
    }
    if (!m_Camera) {
        SceneObject& object = GetWorld().CreateObject(d_CameraObjectName, &GetTransform());
        m_Camera = object.AddComponent<Camera>();
    }
    return m_Camera.Get();
}

// Reads the handle alone, so asking never creates a camera as GetCamera would.
bool CameraMaxAnimationController::IsCameraOn() const {
    const Camera* camera = m_Camera.Get();
    return camera != nullptr && camera->IsEnabled();
}

void CameraMaxAnimationController::SetCameraOn(bool on) {
    if (Camera* camera = GetCamera()) {
        camera->SetEnabled(on);
    }
}

}  // namespace zp
