/*
 * Plays an AnimatorController on a scene object, holding for each layer a state index and the time
 * spent in that state. Step takes each layer in turn: it fires at most one triggered transition,
 * advances the time while sending the events passed, then writes the clip's curves to transforms,
 * materials and component fields. With a root motion receiver set, the root's position curves on
 * the first layer are turned into displacements for it instead. AnimationSystem runs all this from
 * the runtime's animation hook, together with the simpler Animation components.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationTarget.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

// A clip event is sent once per pass; long steps over a looping clip are capped so that a huge
// frame time cannot spin.
constexpr int d_MaxLoopPassesPerStep = 16;

}  // namespace

// Layer states and times are copied, so the copy goes on from the same point. Set triggers and
// both receivers are not taken over.
Animator::Animator(const Animator& other)
    : CloneableComponent<Animator>(other),
      m_Controller(other.m_Controller),
      m_Layers(other.m_Layers),
      m_Speed(other.m_Speed) {}

// Rebuilds m_Layers with one entry for each controller layer at the same index; the other methods
// index both lists with one number. Triggers set for the former controller are dropped.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    m_Controller = std::move(controller);
    m_Layers.clear();
    m_TriggersSet.clear();
    if (!m_Controller) {
        return;
    }
    for (std::size_t i = 0; i < m_Controller->GetLayers().size(); ++i) {
        const AnimatorLayer& layer = m_Controller->GetLayers()[i];
        m_Layers.push_back(LayerPlayback{});
        int index = layer.m_DefaultState.empty() ? 0 : layer.FindStateIndex(layer.m_DefaultState);
        // An unknown default falls back to the first state. A layer without states gets -1, which
        // the other methods test before they index m_States.
        if (index < 0 || layer.m_States.empty()) {
            index = layer.m_States.empty() ? -1 : 0;
        }
        m_Layers.back().m_StateIndex = index;
    }
}

std::vector<std::string> Animator::GetParameterNames() const {
    return m_Controller ? m_Controller->GetTriggerNames() : std::vector<std::string>{};
}

bool Animator::HasParameter(const std::string& name) const {
    if (!m_Controller) {
        return false;
    }
    const std::vector<std::string>& names = m_Controller->GetTriggerNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A trigger stays set across steps until a transition uses it, ResetTrigger clears it or the
// controller is replaced. Undeclared names are ignored.
void Animator::SetTrigger(const std::string& name) {
    if (HasParameter(name)) {
        m_TriggersSet.insert(name);
    }
}

void Animator::ResetTrigger(const std::string& name) {
    m_TriggersSet.erase(name);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    AnimatorStateInfo info;
    if (!m_Controller || layerIndex < 0 || layerIndex >= GetLayerCount()) {
        return info;
    }
    const LayerPlayback& playback = m_Layers[static_cast<std::size_t>(layerIndex)];
    const AnimatorLayer& layer = m_Controller->GetLayers()[static_cast<std::size_t>(layerIndex)];
    if (playback.m_StateIndex < 0) {
        return info;
    }
    const AnimatorState& state = layer.m_States[static_cast<std::size_t>(playback.m_StateIndex)];
    info.m_Name = state.m_Name;
    info.m_Tag = state.m_Tag;
    info.m_ShortNameHash = AnimatorController::StringToHash(state.m_Name);
    info.m_TagHash = AnimatorController::StringToHash(state.m_Tag);
    info.m_Length = state.m_Clip ? state.m_Clip->GetLength() : 0.0f;
    // Looping time is not wrapped, so the whole part counts finished passes: 5 seconds into a
    // 2-second loop gives 2.5. A state with no clip or no length reports 1, as if finished.
    info.m_NormalizedTime = info.m_Length > 0.0f ? playback.m_Time / info.m_Length : 1.0f;
    return info;
}

void Animator::Play(const std::string& stateName, int layerIndex, float normalizedTime) {
    if (!m_Controller || layerIndex < 0 || layerIndex >= GetLayerCount()) {
        return;
    }
    const AnimatorLayer& layer = m_Controller->GetLayers()[static_cast<std::size_t>(layerIndex)];
    const int index = layer.FindStateIndex(stateName);
    if (index < 0) {
        return;
    }
    const AnimatorState& state = layer.m_States[static_cast<std::size_t>(index)];
    const float length = state.m_Clip ? state.m_Clip->GetLength() : 0.0f;
    // The normalised time becomes seconds: 0.5 of a 4-second clip starts at 2. Without a clip the
    // length is 0, so the state starts at 0.
    EnterState(static_cast<std::size_t>(layerIndex), index, normalizedTime * length);
}

// State and time are written before any event goes out, so a receiver that asks for the current
// state already sees the new one. The state index must be valid, as callers check.
void Animator::EnterState(std::size_t layerIndex, int stateIndex, float time) {
    m_Layers[layerIndex].m_StateIndex = stateIndex;
    m_Layers[layerIndex].m_Time = time;
    const AnimatorState& state =
        m_Controller->GetLayers()[layerIndex].m_States[static_cast<std::size_t>(stateIndex)];
    // Events at the very start of the clip fire on entering it.
    if (state.m_Clip && time <= 0.0f) {
        // A range from 0 to 0 with its start included matches only events at time 0. The steps
        // that follow leave out their start and do not send them again.
        SendEvents(*state.m_Clip, 0.0f, 0.0f, true);
    }
}

void Animator::FireTransitions(std::size_t layerIndex) {
    const AnimatorLayer& layer = m_Controller->GetLayers()[layerIndex];
    const LayerPlayback& playback = m_Layers[layerIndex];
    const std::string currentName =
        playback.m_StateIndex < 0 ? std::string()
                                  : layer.m_States[static_cast<std::size_t>(playback.m_StateIndex)].m_Name;
    // The first match in list order wins, and the return below limits a layer to one transition
    // per step. A transition whose target does not exist is passed over with its trigger still
    // set.
    for (const AnimatorTransition& transition : layer.m_Transitions) {
        const bool fromHere = transition.m_FromState.empty() || transition.m_FromState == currentName;
        if (!fromHere || m_TriggersSet.count(transition.m_Trigger) == 0) {
            continue;
        }
        const int target = layer.FindStateIndex(transition.m_ToState);
        if (target < 0) {
            continue;
        }
        // The trigger is used up for later layers too: if layers 0 and 1 both wait for it, only
        // layer 0 moves. Erasing comes before EnterState so that an event sent on entry can set
        // the same trigger again.
        m_TriggersSet.erase(transition.m_Trigger);
        EnterState(layerIndex, target, 0.0f);
        return;
    }
}

void Animator::Dispatch(const AnimationEvent& animationEvent) const {
    if (m_EventReceiver) {
        m_EventReceiver(animationEvent);
    }
    for (Component* component : GetSceneObject().GetComponents<Component>()) {
        if (auto* target = dynamic_cast<AnimationTarget*>(component)) {
            target->CallAnimationOperation(animationEvent.m_FunctionName, animationEvent.m_StringParameter);
        }
    }
}

void Animator::ApplyCurves(std::size_t layerIndex) {
    const LayerPlayback& playback = m_Layers[layerIndex];
    if (playback.m_StateIndex < 0) {
        return;
    }
    const AnimatorState& state =
        m_Controller->GetLayers()[layerIndex].m_States[static_cast<std::size_t>(playback.m_StateIndex)];
    if (!state.m_Clip) {
        return;
    }
    const float length = state.m_Clip->GetLength();
    // A looping clip wraps, so 5 seconds in a 2-second clip reads the curves at 1. Others stay at
    // their last pose. The length test also keeps fmod from dividing by zero.
    const float time = length <= 0.0f ? 0.0f
                       : state.m_Loop ? std::fmod(playback.m_Time, length)
                                      : std::min(playback.m_Time, length);
    ApplyClipCurves(*state.m_Clip, time);
}

void Animator::SetRootMotionReceiver(RootMotionReceiver receiver) {
    m_RootMotionReceiver = std::move(receiver);
    // Displacements are added up from where the object stands now, as its transform no longer
    // receives the root's position curves.
    m_RootPosition = GetTransform().GetLocalPosition();
}

// Samples the root's position curves into one vector and returns whether there were any. An axis
// without a curve is 0 in each sample, so it cancels out when two samples are subtracted.
bool Animator::RootCurvePosition(const AnimationClip& clip, float time, Vector3& position) {
    bool found = false;
    position = Vector3::Zero();
    for (const AnimationCurve& curve : clip.GetCurves()) {
        if (curve.m_Path.empty() && curve.m_Property.starts_with("localPosition.")) {
            const char axis = curve.m_Property.back();
            (axis == 'x' ? position.x : axis == 'y' ? position.y : position.z) = curve.Evaluate(time);
            found = true;
        }
    }
    return found;
}

// Compares the first layer's playback with its copy from before Advance and returns the root's
// movement between the two times.
Vector3 Animator::RootMotionSince(const LayerPlayback& before) const {
    const LayerPlayback& now = m_Layers.front();
    // A change of state starts the new clip from its own first key: no displacement is made up.
    if (now.m_StateIndex < 0 || now.m_StateIndex != before.m_StateIndex) {
        return Vector3::Zero();
    }
    const AnimatorState& state =
        m_Controller->GetLayers().front().m_States[static_cast<std::size_t>(now.m_StateIndex)];
    Vector3 start;
    // The sample at time 0 tells whether the clip moves the root at all, and is also the start of
    // a whole pass's displacement below.
    if (!state.m_Clip || !RootCurvePosition(*state.m_Clip, 0.0f, start)) {
        return Vector3::Zero();
    }
    const float length = state.m_Clip->GetLength();
    Vector3 from;
    Vector3 to;
    if (length <= 0.0f) {
        return Vector3::Zero();
    }
    if (!state.m_Loop) {
        // Both times are clamped, so a finished clip yields no further movement.
        RootCurvePosition(*state.m_Clip, std::min(before.m_Time, length), from);
        RootCurvePosition(*state.m_Clip, std::min(now.m_Time, length), to);
        return to - from;
    }
    // Each pass ended carries the root on by a whole pass's displacement.
    Vector3 end;
    RootCurvePosition(*state.m_Clip, length, end);
    RootCurvePosition(*state.m_Clip, std::fmod(before.m_Time, length), from);
    RootCurvePosition(*state.m_Clip, std::fmod(now.m_Time, length), to);
    // For a 2-second loop moving x evenly from 0 to 4, a step from 1.5 to 2.5 samples 3 and 1. One
    // pass was ended, so the result is 1 - 3 + 4 * 1 = 2 rather than a jump back by 2.
    const float passes = std::floor(now.m_Time / length) - std::floor(before.m_Time / length);
    return to - from + (end - start) * passes;
}

void Animator::ApplyClipCurves(const AnimationClip& clip, float time) {
    for (const AnimationCurve& curve : clip.GetCurves()) {
        if (m_RootMotionReceiver && curve.m_Path.empty() && curve.m_Property.starts_with("localPosition.")) {
            continue;  // the root's movement goes to the receiver
        }
        Transform* target = curve.m_Path.empty() ? &GetTransform() : GetTransform().Find(curve.m_Path);
        if (target == nullptr) {
            continue;  // a missing part animates nothing, as in the editor
        }
        const float value = curve.Evaluate(time);
        const std::string& property = curve.m_Property;
        // Changes one axis of the current vector and keeps the other two, including those that
        // earlier curves of this clip have just written.
        auto setAxis = [&property](Vector3 v, float value) {
            const char axis = property.back();
            (axis == 'x' ? v.x : axis == 'y' ? v.y : v.z) = value;
            return v;
        };
        if (property.starts_with("localPosition.")) {
            target->SetLocalPosition(setAxis(target->GetLocalPosition(), value));
        } else if (property.starts_with("localScale.")) {
            target->SetLocalScale(setAxis(target->GetLocalScale(), value));
        } else if (property.starts_with("material.")) {
            if (auto* renderer = target->GetSceneObject().GetComponent<MeshRenderer>()) {
                if (std::shared_ptr<Material> material = renderer->GetMaterial()) {
                    // "material." is 9 characters long, so "material._FillFrac" sets "_FillFrac".
                    material->SetFloat(property.substr(9), value);
                }
            }
        } else {
            for (Component* component : target->GetSceneObject().GetComponents<Component>()) {
                if (auto* animated = dynamic_cast<AnimationTarget*>(component)) {
                    // The whole name, type included, is offered to each target on the object;
                    // those that do not know it answer false, which is ignored here.
                    animated->SetAnimatedField(property, value);
                }
            }
        }
    }
}

void Animator::SendEvents(const AnimationClip& clip, float fromTime, float toTime, bool includeFrom) const {
    // A copy: a receiver may add events to the clip.
    const std::vector<AnimationEvent> events = clip.GetEvents();
    for (const AnimationEvent& animationEvent : events) {
        // The start is normally left out because the step before ended on it and sent its events;
        // callers include it where a pass begins. The end is always included.
        const bool after = includeFrom ? animationEvent.m_Time >= fromTime : animationEvent.m_Time > fromTime;
        if (after && animationEvent.m_Time <= toTime) {
            Dispatch(animationEvent);
        }
    }
}

void Animator::Advance(std::size_t layerIndex, float deltaTime) {
    LayerPlayback& playback = m_Layers[layerIndex];
    // A speed of zero or below therefore holds the state where it is; it does not play backwards.
    if (playback.m_StateIndex < 0 || deltaTime <= 0.0f) {
        return;
    }
    const AnimatorLayer& layer = m_Controller->GetLayers()[layerIndex];
    const AnimatorState& state = layer.m_States[static_cast<std::size_t>(playback.m_StateIndex)];
    const float length = state.m_Clip ? state.m_Clip->GetLength() : 0.0f;
    const float from = playback.m_Time;
    const float to = from + deltaTime;
    // With no clip length to wait for, a state that does not loop moves to its next state on its
    // first advance. Otherwise only its time grows.
    if (length <= 0.0f) {
        playback.m_Time = to;
        if (!state.m_Loop && !state.m_NextStateName.empty()) {
            const int next = layer.FindStateIndex(state.m_NextStateName);
            if (next >= 0) {
                EnterState(layerIndex, next, 0.0f);
            }
        }
        return;
    }
    if (state.m_Loop) {
        // Events of every pass crossed, in order; the time keeps counting passes.
        float passStart = std::floor(from / length) * length;
        // With length 2, a step from 3 to 5.5 begins at pass start 2 and sends events after 1 up
        // to 2, then those from 0 up to 1.5. Later passes include their start, since wrapping does
        // not go through EnterState.
        for (int pass = 0; pass < d_MaxLoopPassesPerStep && passStart < to; ++pass) {
            const float localFrom = std::max(0.0f, from - passStart);
            const float localTo = std::min(length, to - passStart);
            if (state.m_Clip) {
                SendEvents(*state.m_Clip, localFrom, localTo, pass > 0);
            }
            passStart += length;
        }
        // The time takes the whole step even when the limit on passes left some events unsent.
        playback.m_Time = to;
        return;
    }
    if (state.m_Clip) {
        // Once the clip is over, from is at or past the clamped end, so nothing is sent twice.
        SendEvents(*state.m_Clip, from, std::min(to, length), false);
    }
    playback.m_Time = to;
    if (to >= length && !state.m_NextStateName.empty()) {
        const int next = layer.FindStateIndex(state.m_NextStateName);
        if (next >= 0) {
            // The finished clip leaves its values at their end, not where the last frame was.
            if (state.m_Clip) {
                ApplyClipCurves(*state.m_Clip, length);
            }
            // Time left over is not carried on: passing the end of a 1-second clip at 1.2 starts
            // the next state at 0, not 0.2.
            EnterState(layerIndex, next, 0.0f);
        }
    }
}

void Animator::Step(float deltaTime) {
    if (!m_Controller) {
        return;
    }
    for (std::size_t i = 0; i < m_Layers.size(); ++i) {
        // Transitions come first, so a trigger set since the last step takes effect in this one.
        FireTransitions(i);
        // Copied after the transition and before the advance, so that a newly entered clip's first
        // movement still counts as root motion.
        const LayerPlayback before = m_Layers[i];
        Advance(i, deltaTime * m_Speed);
        ApplyCurves(i);
        if (i == 0 && m_RootMotionReceiver) {
            const Vector3 delta = RootMotionSince(before);
            // The sum is updated before the call, so the receiver gets this step's movement and
            // the position that includes it.
            m_RootPosition += delta;
            // A copy: the receiver may replace itself.
            const RootMotionReceiver receiver = m_RootMotionReceiver;
            receiver(delta, m_RootPosition);
        }
    }
}

// Animators run before Animation components. Inactive or disabled ones are not stepped, so their
// time stands still.
void AnimationSystem::StepWorld(World& world, float deltaTime) {
    for (Animator* animator : world.FindComponents<Animator>()) {
        if (animator->IsActiveAndEnabled()) {
            animator->Step(deltaTime);
        }
    }
    for (Animation* animation : world.FindComponents<Animation>()) {
        if (animation->IsActiveAndEnabled()) {
            animation->Step(deltaTime);
        }
    }
}

std::uint64_t AnimationSystem::Attach(Runtime& runtime) {
    World& world = runtime.GetWorld();
    // The hook holds the world by reference and must not run after that world is gone. The delta
    // time is read on each run, not when attaching.
    return runtime.AddHook(Runtime::EHook::eAnimation, [&world] { StepWorld(world, Time::GetDeltaTime()); });
}

}  // namespace zp
