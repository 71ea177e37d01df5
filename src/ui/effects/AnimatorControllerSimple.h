// The wrapper every animated element drives its animator through: starts named triggers now or
// after a delay, shows the element's parts only while it plays, detects the end by states tagged
// "Stop" and calls back, stops with "Stop"/"StopL<n>", pauses per requester, and turns clip
// events into sounds and run-time callbacks. A component beside the Animator on its object.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/anim/Animator.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "ui/effects/IAnimatorSwitchedWidget.h"
#include "ui/effects/ParticleTriggerInfo.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class MeshRenderer;

class AnimatorControllerSimple : public CloneableComponent<AnimatorControllerSimple> {
public:
    using ReachedStopTagCallback = std::function<void(int layer, const std::string& dataStr)>;

    struct AnimCallbackEventInfo {
        std::string ID;
        std::string ClipName;
        float TimeInSeconds = 0.0f;
        std::function<void()> CallBack;
    };

    static constexpr int d_TestForEndDelayInFrames = 6;
    static constexpr float d_TestForEndDelayInSeconds = 0.1f;
    static constexpr const char* d_StopTag = "Stop";
    static constexpr const char* d_EventCallbackFunctionName = "AnimationEventCallBack";
    static constexpr const char* d_SFXEventFunctionName = "TriggerSFX_AnimController";
    static constexpr const char* d_ParticlesEventFunctionName = "TriggerParticlesAndOrSFX_AnimController";
    static constexpr const char* d_StopParticlesEventFunctionName = "StopParticlesAndOrSFX_AnimController";

    AnimatorControllerSimple() = default;
    AnimatorControllerSimple(const AnimatorControllerSimple& other);
    void RemapReferences(const CloneMap& map) override;

    // Editor data: switch the element's components and renderers with the animation, taken from
    // the selection set when it is not empty, else from this object and its children.
    bool m_TurnComponentsOnOff = false;
    // Switch the element's text and texture widgets with the animation, taken likewise.
    bool m_TurnTTsOnOff = false;
    std::vector<SceneObject*> m_SceneObjectSelectionSet;
    // The effects clip events start and stop by index.
    std::vector<ParticleTriggerInfo> m_ParticleTriggerInfos;

    void Init();
    bool IsInitialised() const { return m_InitCalledFlag; }

    // Starts the animation by setting the named triggers, now or after the delay. pauseAllowed
    // false keeps it running while paused; layer -1 waits for every layer's "Stop" state.
    void Trigger(const std::string& triggerName, bool pauseAllowed = true, int layerToWaitForStopTagOn = -1,
                 ReachedStopTagCallback reachedStopTagCallback = {},
                 std::string reachedStopTagCallbackDataStr = {}, float delayTillStartInSeconds = 0.0f);
    void Trigger(std::vector<std::string> triggerNames, bool pauseAllowed = true,
                 int layerToWaitForStopTagOn = -1, ReachedStopTagCallback reachedStopTagCallback = {},
                 std::string reachedStopTagCallbackDataStr = {}, float delayTillStartInSeconds = 0.0f);
    // Sets "Stop" (layer 0) and "StopL<n>" for the layers given, or for every layer; the end test
    // then stops the wrapper. A pending delayed start is cancelled instead.
    void Stop(std::optional<std::vector<int>> layersToStopList = std::nullopt);
    void Pause(std::string_view requestersName, bool pauseFlag);
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }

    // True from a Trigger (a pending delayed start included) until the end has been detected.
    bool IsPlaying() const { return m_StepActive; }
    bool IsStartDelayPending() const { return m_StartDelayActiveFlag; }
    bool GetActive() const;
    std::string GetSceneObjectName() const;
    std::int32_t GetCurrentStatesShortNameHash(int layerIndex) const;
    float GetCurrentStatesPlaybackPositionFrac(int layerIndex) const;
    void SetSpeed(float speedFrac);
    void SetPosition(const Vector3& position);
    void SetPlatformRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    std::vector<std::shared_ptr<AnimationClip>> GetAnimationClips() const;
    // The triggers set since the last Trigger reset them.
    const std::set<std::string>& GetTriggersSet() const { return m_AnimatorTriggersSet; }
    Animator* GetAnimator() const { return m_Animator; }
    // The widgets switched with the animation (with m_TurnTTsOnOff).
    const std::vector<IAnimatorSwitchedWidget*>& GetTTs() const { return m_TTs; }

    // Calls callbackAction each time the named clip passes the time (from its end when asked).
    void AddAnimationEvent(std::string id, const std::string& clipName, float timeInSeconds,
                           std::function<void()> callbackAction, bool timeIsFromEndOfClip);

    // Hooks that clip events call.
    void TriggerSFX_AnimController(const std::string& playName);
    void AnimationEventCallBack(const std::string& parametersCS);
    // An index past the table or an entry without an effect does nothing.
    void TriggerParticlesAndOrSFX_AnimController(int particleTableIndex);
    void StopParticlesAndOrSFX_AnimController(int particleTableIndex);

protected:
    void Awake() override;
    void Update() override;

private:
    void StartInternal(const std::vector<std::string>& triggerNames, int layerToWaitForStopTagOn,
                       ReachedStopTagCallback callback, std::string dataStr);
    void SetToStopped();
    void SetPartsOn(bool on);
    void SetTTsOn(bool on);
    void SetStopTriggers(const std::optional<std::vector<int>>& layersToStopList);
    bool HasReachedStopTag() const;
    void OnAnimationEvent(const AnimationEvent& animationEvent);
    const ParticleTriggerInfo* ParticleEntry(int particleTableIndex) const;

    bool m_InitCalledFlag = false;
    bool m_StepActive = false;
    std::vector<Component*> m_Scripts;
    std::vector<MeshRenderer*> m_Renderers;
    std::vector<IAnimatorSwitchedWidget*> m_TTs;
    Animator* m_Animator = nullptr;

    bool m_StartDelayActiveFlag = false;
    float m_StartDelayStartTime = 0.0f;
    std::vector<std::string> m_StartDelayTriggerNames;
    int m_StartDelayLayerToWaitForStopTagOn = -1;
    ReachedStopTagCallback m_StartDelayReachedStopTagCallback;
    std::string m_StartDelayReachedStopTagCallbackDataStr;

    std::set<std::string> m_AnimatorTriggersSet;
    // Whether an animation was started since the wrapper last stopped: the end test only has
    // something to wait for then.
    bool m_StartedSinceStopped = false;
    float m_TestForEndDelayCntInUpdates = 0.0f;
    int m_TestForEndLayerToWaitForStopTag = 0;
    ReachedStopTagCallback m_TestForEndReachedStopTagCallback;
    std::string m_TestForEndReachedStopTagCallbackDataStr;
    float m_TestForEndDelayTimeToStartChecking = 0.0f;

    std::vector<AnimCallbackEventInfo> m_AnimEventCallbacks;
    PauseController m_PauseController;
    bool m_Pause_Allowed = true;
    float m_Pause_Store_AnimatorSpeed = 1.0f;
};

}  // namespace zp
