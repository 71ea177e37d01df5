/*
 * Runs one animation at a time on the Animator beside it. Trigger either starts it at once or
 * stores the request until Update finds the delay over; both ways lead to StartInternal, which
 * shows the parts, sets the triggers and arms the end test. Update then polls for the stop tag,
 * puts the wrapper to rest through SetToStopped and calls the callback last. Stop on a running
 * animation only sets stop triggers, so the same end test finishes the run. Init has to gather the
 * parts and the animator first, which Awake and Trigger see to.
 */
#include "ui/effects/AnimatorControllerSimple.h"

#include "app/root/Engine.h"
#include "platform/render/BuiltInComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "ui/effects/ParticleEffectHandler.h"

#include <charconv>

namespace zp {

// Copies the editor data only. The init flag, the gathered parts and the animator keep their
// defaults, so the clone runs its own Init and finds its own components. The copied object
// pointers still name the original's objects until RemapReferences has run.
AnimatorControllerSimple::AnimatorControllerSimple(const AnimatorControllerSimple& other)
    : CloneableComponent<AnimatorControllerSimple>(other),
      m_TurnComponentsOnOff(other.m_TurnComponentsOnOff),
      m_TurnTTsOnOff(other.m_TurnTTsOnOff),
      m_SceneObjectSelectionSet(other.m_SceneObjectSelectionSet),
      m_ParticleTriggerInfos(other.m_ParticleTriggerInfos) {}

// Swaps each copied reference for what the clone map gives for it, so that the clone switches and
// positions its own objects. This has to come before Init, which gathers the parts through the
// selection set.
void AnimatorControllerSimple::RemapReferences(const CloneMap& map) {
    for (SceneObject*& object : m_SceneObjectSelectionSet) {
        object = map.Map(object);
    }
    for (ParticleTriggerInfo& info : m_ParticleTriggerInfos) {
        info.m_PositionGO = map.Map(info.m_PositionGO);
    }
}

void AnimatorControllerSimple::Awake() {
    // Trigger may have run Init already. A second run here would clear m_StepActive and switch off
    // the animation just started.
    if (!m_InitCalledFlag) {
        Init();
    }
}

// Gathers the parts, widgets and animator, then leaves everything switched off until a Trigger. It
// can be called again: the lists are rebuilt from scratch and a running animation is dropped
// without its callback.
void AnimatorControllerSimple::Init() {
    m_Scripts.clear();
    m_Renderers.clear();
    if (m_TurnComponentsOnOff) {
        auto collect = [this](const std::vector<Component*>& components) {
            for (Component* component : components) {
                // The wrapper and the animator are switched on their own, at other moments than
                // the parts. In the list, the wrapper would be disabled and enabled along with the
                // scripts it controls.
                if (component == this || dynamic_cast<Animator*>(component) != nullptr) {
                    continue;
                }
                // Renderers are tested for first and kept in their own list; the remaining
                // built-in components are left out, so the switching does not touch them.
                if (auto* renderer = dynamic_cast<MeshRenderer*>(component)) {
                    m_Renderers.push_back(renderer);
                } else if (dynamic_cast<BuiltInComponent*>(component) == nullptr) {
                    m_Scripts.push_back(component);
                }
            }
        };
        // A selection replaces the search through the children altogether. Null entries are
        // skipped, but a set holding nothing else still counts as a selection and gathers no
        // parts.
        if (!m_SceneObjectSelectionSet.empty()) {
            for (SceneObject* object : m_SceneObjectSelectionSet) {
                if (object != nullptr) {
                    collect(object->GetComponents<Component>());
                }
            }
        } else {
            collect(GetComponentsInChildren<Component>(true));
        }
        SetPartsOn(false);
    }
    m_TTs.clear();
    if (m_TurnTTsOnOff) {
        if (!m_SceneObjectSelectionSet.empty()) {
            for (SceneObject* object : m_SceneObjectSelectionSet) {
                if (object != nullptr) {
                    if (auto* widget = object->GetComponent<IAnimatorSwitchedWidget>()) {
                        m_TTs.push_back(widget);
                    }
                }
            }
        } else {
            m_TTs = GetComponentsInChildren<IAnimatorSwitchedWidget>(true);
        }
        SetTTsOn(false);
    }
    m_AnimatorTriggersSet.clear();
    m_Animator = GetComponent<Animator>();
    if (m_Animator != nullptr) {
        // The animator stays off until StartInternal enables it, so it does not play merely
        // because its object exists.
        m_Animator->SetEnabled(false);
        // The receiver outlives neither the wrapper nor its life token.
        std::weak_ptr<LifeToken> alive = GetLifeToken();
        m_Animator->SetEventReceiver([this, alive](const AnimationEvent& animationEvent) {
            if (!alive.expired()) {
                OnAnimationEvent(animationEvent);
            }
        });
    }
    m_PauseController.Clear();
    m_InitCalledFlag = true;
    m_StepActive = false;
    SetEnabled(false);
}

// Works on the lists Init gathered: a component added later is not switched until Init runs again,
// and the ones in the lists must stay alive as long as the wrapper switches them.
void AnimatorControllerSimple::SetPartsOn(bool on) {
    for (Component* script : m_Scripts) {
        script->SetEnabled(on);
    }
    for (MeshRenderer* renderer : m_Renderers) {
        renderer->SetEnabled(on);
    }
}

void AnimatorControllerSimple::SetTTsOn(bool on) {
    for (IAnimatorSwitchedWidget* widget : m_TTs) {
        widget->SwitchWithAnimation(on);
    }
}

void AnimatorControllerSimple::Trigger(const std::string& triggerName, bool pauseAllowed,
                                       int layerToWaitForStopTagOn,
                                       ReachedStopTagCallback reachedStopTagCallback,
                                       std::string reachedStopTagCallbackDataStr,
                                       float delayTillStartInSeconds) {
    Trigger(std::vector<std::string>{triggerName}, pauseAllowed, layerToWaitForStopTagOn,
            std::move(reachedStopTagCallback), std::move(reachedStopTagCallbackDataStr),
            delayTillStartInSeconds);
}

// Replaces whatever was running or pending. The callback of a replaced run is not called once the
// new one has started, because StartInternal overwrites it.
void AnimatorControllerSimple::Trigger(std::vector<std::string> triggerNames, bool pauseAllowed,
                                       int layerToWaitForStopTagOn,
                                       ReachedStopTagCallback reachedStopTagCallback,
                                       std::string reachedStopTagCallbackDataStr,
                                       float delayTillStartInSeconds) {
    if (!m_InitCalledFlag) {
        Init();
    }
    m_Pause_Allowed = pauseAllowed;
    // An animation that may be paused and is triggered during a pause starts frozen at speed 0. In
    // the other cases it starts at 1, even if SetSpeed had chosen another speed before.
    if (m_Animator != nullptr && !(pauseAllowed && m_PauseController.GetIsPaused())) {
        m_Animator->SetSpeed(1.0f);
    } else if (m_Animator != nullptr) {
        m_Animator->SetSpeed(0.0f);
    }
    // When the pause ends, Pause restores this value, so an animation that started frozen goes on
    // at normal speed.
    m_Pause_Store_AnimatorSpeed = 1.0f;
    if (m_Animator != nullptr) {
        // Triggers left from the previous run are taken back. A "Stop" set earlier and not yet
        // used up could otherwise end the new animation right after its start.
        for (const std::string& name : m_AnimatorTriggersSet) {
            m_Animator->ResetTrigger(name);
        }
    }
    m_AnimatorTriggersSet.clear();
    m_StepActive = true;
    SetEnabled(true);
    // A zero or negative delay starts within this call, so the triggers are already set when
    // Trigger returns.
    if (delayTillStartInSeconds <= 0.0f) {
        m_StartDelayActiveFlag = false;
        StartInternal(triggerNames, layerToWaitForStopTagOn, std::move(reachedStopTagCallback),
                      std::move(reachedStopTagCallbackDataStr));
    } else {
        m_StartDelayActiveFlag = true;
        // Stored as a point in time, not as a countdown: with the clock at 10 s and a delay of 2
        // s, the first Update after 12 s starts the animation.
        m_StartDelayStartTime = Time::GetTime() + delayTillStartInSeconds;
        m_StartDelayTriggerNames = std::move(triggerNames);
        m_StartDelayLayerToWaitForStopTagOn = layerToWaitForStopTagOn;
        m_StartDelayReachedStopTagCallback = std::move(reachedStopTagCallback);
        m_StartDelayReachedStopTagCallbackDataStr = std::move(reachedStopTagCallbackDataStr);
    }
}

// The common end of both ways of starting. The parts come on before the triggers are set, and the
// end test is armed anew for this run.
void AnimatorControllerSimple::StartInternal(const std::vector<std::string>& triggerNames,
                                             int layerToWaitForStopTagOn, ReachedStopTagCallback callback,
                                             std::string dataStr) {
    if (m_TurnComponentsOnOff) {
        SetPartsOn(true);
    }
    if (m_TurnTTsOnOff) {
        SetTTsOn(true);
    }
    if (m_Animator != nullptr) {
        m_Animator->SetEnabled(true);
        for (const std::string& name : triggerNames) {
            // Names the controller does not know are skipped and not recorded, so the set holds
            // only triggers that the next Trigger can reset.
            if (m_Animator->HasParameter(name)) {
                m_Animator->SetTrigger(name);
                m_AnimatorTriggersSet.insert(name);
            }
        }
    }
    m_StartedSinceStopped = true;
    // The end test waits for this count and for the time set below. Without the wait, a
    // stop-tagged state the animator has not yet left would pass for the end of the new animation.
    m_TestForEndDelayCntInUpdates = static_cast<float>(d_TestForEndDelayInFrames);
    m_TestForEndLayerToWaitForStopTag = layerToWaitForStopTagOn;
    m_TestForEndReachedStopTagCallback = std::move(callback);
    m_TestForEndReachedStopTagCallbackDataStr = std::move(dataStr);
    m_TestForEndDelayTimeToStartChecking = Time::GetTime() + d_TestForEndDelayInSeconds;
}

// A negative layer asks that the current state of every layer carries the tag; one layer without
// it is enough to go on waiting. Otherwise only the given layer counts.
bool AnimatorControllerSimple::HasReachedStopTag() const {
    if (m_Animator == nullptr) {
        return true;  // nothing can play: it has ended
    }
    if (m_TestForEndLayerToWaitForStopTag < 0) {
        for (int layer = 0; layer < m_Animator->GetLayerCount(); ++layer) {
            if (!m_Animator->GetCurrentAnimatorStateInfo(layer).IsTag(d_StopTag)) {
                return false;
            }
        }
        return true;
    }
    return m_Animator->GetCurrentAnimatorStateInfo(m_TestForEndLayerToWaitForStopTag).IsTag(d_StopTag);
}

// One step per update: first the pending start, then the waiting time, then the end test. While a
// start is pending the end test rests, even if an earlier animation is still running.
void AnimatorControllerSimple::Update() {
    if (!m_StepActive) {
        return;
    }
    if (m_StartDelayActiveFlag) {
        // A pause holds the start back without moving its time. A start that fell due during the
        // pause happens in the first Update after it.
        if (!m_PauseController.GetIsPaused() && Time::GetTime() > m_StartDelayStartTime) {
            m_StartDelayActiveFlag = false;
            StartInternal(m_StartDelayTriggerNames, m_StartDelayLayerToWaitForStopTagOn,
                          std::move(m_StartDelayReachedStopTagCallback),
                          std::move(m_StartDelayReachedStopTagCallbackDataStr));
            // A moved-from function or string has no specified content, so both are emptied
            // explicitly.
            m_StartDelayReachedStopTagCallback = {};
            m_StartDelayReachedStopTagCallbackDataStr.clear();
        }
        return;
    }
    // Both conditions must be over. The count of 6 reaches 0 in the sixth Update, so the seventh
    // is the first that can test; at 120 updates a second the 0.1 s lasts longer and decides
    // instead.
    if (m_TestForEndDelayCntInUpdates > 0.0f || Time::GetTime() <= m_TestForEndDelayTimeToStartChecking) {
        m_TestForEndDelayCntInUpdates -= 1.0f;
        return;
    }
    if (!HasReachedStopTag()) {
        return;
    }
    // Layer, callback and data are taken out before anything is stopped. A widget going off in
    // SetToStopped, or the callback itself, may call Trigger, which overwrites these members.
    const int layer = m_TestForEndLayerToWaitForStopTag;
    ReachedStopTagCallback callback = std::move(m_TestForEndReachedStopTagCallback);
    const std::string dataStr = std::move(m_TestForEndReachedStopTagCallbackDataStr);
    // Cleared before SetToStopped, since clearing it afterwards could wipe the callback of a run
    // started from there.
    m_TestForEndReachedStopTagCallback = {};
    // The wrapper is at rest before the callback runs, so the callback can start the next
    // animation without it being switched off again.
    SetToStopped();
    if (callback) {
        callback(layer, dataStr);
    }
}

void AnimatorControllerSimple::SetToStopped() {
    if (m_TurnComponentsOnOff) {
        SetPartsOn(false);
    }
    m_StepActive = false;
    m_StartedSinceStopped = false;
    SetEnabled(false);
    if (m_Animator != nullptr) {
        m_Animator->SetEnabled(false);
    }
    // Last, once the wrapper is idle: a widget going off may start its own turn-off trigger here.
    if (m_TurnTTsOnOff) {
        SetTTsOn(false);
    }
}

// Does nothing on an idle wrapper. On a running one it returns at once, and IsPlaying stays true
// until the end test has seen the stop tag.
void AnimatorControllerSimple::Stop(std::optional<std::vector<int>> layersToStopList) {
    if (!m_StepActive) {
        return;
    }
    // The cancelled start's callback is dropped, not called. If an earlier animation is still
    // running, its end test resumes with its own layer and callback, which the delayed Trigger had
    // left alone.
    if (m_StartDelayActiveFlag) {
        m_StartDelayActiveFlag = false;
        m_StartDelayReachedStopTagCallback = {};
        // Nothing was started since the wrapper last stopped: there is no animation whose end the
        // test could wait for, so it has ended now.
        if (!m_StartedSinceStopped) {
            SetToStopped();
        }
        return;
    }
    SetStopTriggers(layersToStopList);
    // The animator has to be running to act on the triggers and reach its stop states.
    if (m_Animator != nullptr) {
        m_Animator->SetEnabled(true);
    }
    SetEnabled(true);
}

// No list means every layer, while an empty list sets no trigger at all. The triggers set are
// recorded, so the next Trigger can take back those still waiting.
void AnimatorControllerSimple::SetStopTriggers(const std::optional<std::vector<int>>& layersToStopList) {
    if (m_Animator == nullptr) {
        return;
    }
    auto triggerFor = [](int layer) {
        // Layer 0 gives "Stop" and layer 2 gives "StopL2".
        return layer == 0 ? std::string("Stop") : "StopL" + std::to_string(layer);
    };
    std::vector<std::string> names;
    if (layersToStopList) {
        for (const int layer : *layersToStopList) {
            names.push_back(triggerFor(layer));
        }
    } else {
        for (int layer = 0; layer < m_Animator->GetLayerCount(); ++layer) {
            names.push_back(triggerFor(layer));
        }
    }
    for (const std::string& name : names) {
        if (m_Animator->HasParameter(name)) {
            m_Animator->SetTrigger(name);
            m_AnimatorTriggersSet.insert(name);
        }
    }
}

// The speed is touched only when the controller reports a change, so a request that changes
// nothing cannot overwrite the stored speed.
void AnimatorControllerSimple::Pause(std::string_view requestersName, bool pauseFlag) {
    bool changed = false;
    m_PauseController.Pause(requestersName, pauseFlag, changed);
    if (!changed || m_Animator == nullptr) {
        return;
    }
    if (m_PauseController.GetIsPaused()) {
        // Stored even when this animation ignores pauses, because the end of the pause restores
        // the speed in either case. At speed 1.5, for example, 1.5 is stored now and set again
        // later.
        m_Pause_Store_AnimatorSpeed = m_Animator->GetSpeed();
        if (m_Pause_Allowed) {
            m_Animator->SetSpeed(0.0f);
        }
    } else {
        m_Animator->SetSpeed(m_Pause_Store_AnimatorSpeed);
    }
}

// Not the same as IsPlaying: during the delay before a first start the animator is still off, so
// this is false while IsPlaying is true.
bool AnimatorControllerSimple::GetActive() const {
    return m_Animator != nullptr && m_Animator->IsEnabled();
}

std::string AnimatorControllerSimple::GetSceneObjectName() const {
    return m_Animator != nullptr ? m_Animator->GetName() : GetName();
}

std::int32_t AnimatorControllerSimple::GetCurrentStatesShortNameHash(int layerIndex) const {
    return m_Animator != nullptr ? m_Animator->GetCurrentAnimatorStateInfo(layerIndex).m_ShortNameHash : 0;
}

float AnimatorControllerSimple::GetCurrentStatesPlaybackPositionFrac(int layerIndex) const {
    // While a start is pending, the animator's state would belong to an earlier animation, so the
    // new one counts as being at 0.
    if (m_StartDelayActiveFlag || m_Animator == nullptr) {
        return 0.0f;
    }
    return m_Animator->GetCurrentAnimatorStateInfo(layerIndex).m_NormalizedTime;
}

void AnimatorControllerSimple::SetSpeed(float speedFrac) {
    if (m_Animator != nullptr) {
        m_Animator->SetSpeed(speedFrac);
    }
    // Kept here too, so that a speed chosen during a pause is the one set when the pause ends.
    m_Pause_Store_AnimatorSpeed = speedFrac;
}

void AnimatorControllerSimple::SetPosition(const Vector3& position) {
    GetTransform().SetPosition(position);
}

void AnimatorControllerSimple::SetPlatformRuntimeAnimatorController(
    std::shared_ptr<AnimatorController> controller) {
    // The animator is looked up in Init; without it a controller given before Awake would be
    // dropped.
    if (!m_InitCalledFlag) {
        Init();
    }
    if (m_Animator != nullptr) {
        m_Animator->SetController(std::move(controller));
    }
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorControllerSimple::GetAnimationClips() const {
    if (m_Animator == nullptr || !m_Animator->GetController()) {
        return {};
    }
    return m_Animator->GetController()->GetAnimationClips();
}

// Attaches the event to the first clip of that name only. If no clip matches, or Init has not yet
// found the animator, nothing is added and the callback is not kept.
void AnimatorControllerSimple::AddAnimationEvent(std::string id, const std::string& clipName,
                                                 float timeInSeconds, std::function<void()> callbackAction,
                                                 bool timeIsFromEndOfClip) {
    for (const std::shared_ptr<AnimationClip>& clip : GetAnimationClips()) {
        if (clip->GetName() != clipName) {
            continue;
        }
        // For a clip of 2 s and a time of 0.5 s from the end, the event sits at 1.5 s.
        const float time = timeIsFromEndOfClip ? clip->GetLength() - timeInSeconds : timeInSeconds;
        // The index of the entry appended below: with three entries present, the event carries
        // "3,id". Entries must keep their places, as the clip's events refer to them by index.
        const std::size_t index = m_AnimEventCallbacks.size();
        clip->AddEvent(AnimationEvent{time, d_EventCallbackFunctionName, std::to_string(index) + "," + id});
        m_AnimEventCallbacks.push_back(
            AnimCallbackEventInfo{std::move(id), clipName, time, std::move(callbackAction)});
        return;
    }
}

// Undoes the text built in AddAnimationEvent: "3,door" calls entry 3 if its ID is "door". Text
// that does not fit is ignored.
void AnimatorControllerSimple::AnimationEventCallBack(const std::string& parametersCS) {
    const std::size_t comma = parametersCS.find(',');
    if (comma == std::string::npos) {
        return;
    }
    std::size_t index = 0;
    const char* first = parametersCS.data();
    const auto [end, error] = std::from_chars(first, first + comma, index);
    // The number must fill everything before the comma: "3x,door" and ",door" are both refused.
    if (error != std::errc() || end != first + comma || index >= m_AnimEventCallbacks.size()) {
        return;
    }
    std::string_view id(parametersCS);
    id.remove_prefix(comma + 1);
    // Whatever follows a second comma is ignored, so an id must not contain a comma itself or it
    // will not match its entry.
    const std::size_t nextComma = id.find(',');
    if (nextComma != std::string_view::npos) {
        id = id.substr(0, nextComma);
    }
    const AnimCallbackEventInfo& info = m_AnimEventCallbacks[index];
    if (info.ID == id && info.CallBack) {
        // A copy: the callback may add further events.
        const std::function<void()> callback = info.CallBack;
        callback();
    }
}

void AnimatorControllerSimple::TriggerSFX_AnimController(const std::string& playName) {
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot(playName, 1.0f, -1, false, 1.0f);
    }
}

// The pointer leads into the list itself, so it holds only while the list is unchanged; the
// callers use it at once.
const ParticleTriggerInfo* AnimatorControllerSimple::ParticleEntry(int particleTableIndex) const {
    if (particleTableIndex < 0 ||
        static_cast<std::size_t>(particleTableIndex) >= m_ParticleTriggerInfos.size()) {
        return nullptr;
    }
    const ParticleTriggerInfo& info = m_ParticleTriggerInfos[static_cast<std::size_t>(particleTableIndex)];
    return info.m_ParticleEffectName.empty() ? nullptr : &info;
}

namespace {

// The chosen handler can be null, which is why both callers test the result before using it.
ParticleEffectHandler* HandlerFor(const ParticleTriggerInfo& info) {
    return info.m_eParticleEffectHandlerToUse == EParticleEffectHandlerTypes::eEngine
               ? Engine::ms_ParticleEffectHandlerEngine
               : Engine::GetParticleEffectHandlerScene();
}

}  // namespace

void AnimatorControllerSimple::TriggerParticlesAndOrSFX_AnimController(int particleTableIndex) {
    const ParticleTriggerInfo* info = ParticleEntry(particleTableIndex);
    ParticleEffectHandler* handler = info != nullptr ? HandlerFor(*info) : nullptr;
    if (handler != nullptr) {
        handler->StartEffect(info->m_ParticleEffectName, info->m_PositionGO.Get(), info->m_ZOffset, 0.0f);
    }
}

void AnimatorControllerSimple::StopParticlesAndOrSFX_AnimController(int particleTableIndex) {
    const ParticleTriggerInfo* info = ParticleEntry(particleTableIndex);
    ParticleEffectHandler* handler = info != nullptr ? HandlerFor(*info) : nullptr;
    if (handler != nullptr) {
        handler->StopAll();
    }
}

// Routes a clip event by its function name to the hook of that name; other names are ignored.
void AnimatorControllerSimple::OnAnimationEvent(const AnimationEvent& animationEvent) {
    const std::string& name = animationEvent.m_FunctionName;
    if (name == d_EventCallbackFunctionName) {
        AnimationEventCallBack(animationEvent.m_StringParameter);
    } else if (name == d_SFXEventFunctionName) {
        TriggerSFX_AnimController(animationEvent.m_StringParameter);
    } else if (name == d_ParticlesEventFunctionName || name == d_StopParticlesEventFunctionName) {
        int index = -1;
        const std::string& text = animationEvent.m_StringParameter;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
        // The whole text has to be a number: an empty text or "2a" starts and stops nothing.
        if (error != std::errc() || end != text.data() + text.size()) {
            return;
        }
        if (name == d_ParticlesEventFunctionName) {
            TriggerParticlesAndOrSFX_AnimController(index);
        } else {
            StopParticlesAndOrSFX_AnimController(index);
        }
    }
}

}  // namespace zp
