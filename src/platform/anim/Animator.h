// Plays an AnimatorController on a scene object: per layer the current state and its time,
// trigger parameters consumed by transitions, clip events sent to the receiver, speed. Stepped
// once per frame in the frame's animation step (AnimationSystem) while it is active and enabled.
// Owned by its scene object.
#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/math/Vector3.h"
#include "platform/render/BuiltInComponent.h"
#include "platform/scene/Component.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zp {

class Runtime;

struct AnimatorStateInfo {
    std::string m_Name;
    std::string m_Tag;
    std::int32_t m_ShortNameHash = 0;
    std::int32_t m_TagHash = 0;
    float m_NormalizedTime = 0.0f;  // 1 = one pass of the clip; goes on growing while it loops
    float m_Length = 0.0f;

    bool IsTag(std::string_view tag) const { return m_Tag == tag; }
    bool IsName(std::string_view name) const { return m_Name == name; }
};

class Animator : public CloneableComponent<Animator>, public BuiltInComponent {
public:
    using EventReceiver = std::function<void(const AnimationEvent&)>;
    // Root motion: the frame's displacement of the root by its own position curves, and the root
    // position that displacement has brought it to (in its parent's space).
    using RootMotionReceiver = std::function<void(const Vector3& deltaPosition, const Vector3& rootPosition)>;

    Animator() = default;
    Animator(const Animator& other);

    // Installs the state machine and puts every layer in its default state at time 0.
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& GetController() const { return m_Controller; }

    std::vector<std::string> GetParameterNames() const;
    bool HasParameter(const std::string& name) const;
    // Names that are not parameters are ignored.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return m_TriggersSet.count(name) != 0; }

    int GetLayerCount() const { return static_cast<int>(m_Layers.size()); }
    // A layer out of range gives an empty record.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    void Play(const std::string& stateName, int layerIndex = 0, float normalizedTime = 0.0f);

    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }

    // Clip events reached while playing go to the receiver (the object's animation hooks) and to
    // the operation of that name of every AnimationTarget component on the object.
    void SetEventReceiver(EventReceiver receiver) { m_EventReceiver = std::move(receiver); }

    // With a receiver the root's own position curves ("localPosition.*" on the path "") no longer
    // write the transform: each step the displacement they give (across loop passes too) is added
    // to the root position, which starts where the object is when the receiver is set, and both go
    // to the receiver, which moves the object as it sees fit. Null: the curves write the transform.
    void SetRootMotionReceiver(RootMotionReceiver receiver);
    bool HasRootMotion() const { return static_cast<bool>(m_RootMotionReceiver); }
    const Vector3& GetRootPosition() const { return m_RootPosition; }

    // One animation step: fires the transitions of the triggers set, advances every layer by
    // deltaTime times the speed, sends the events passed, follows finished clips and writes the
    // values of the current clips' curves.
    void Step(float deltaTime);

private:
    struct LayerPlayback {
        int m_StateIndex = -1;
        float m_Time = 0.0f;  // seconds into the state
    };

    void EnterState(std::size_t layerIndex, int stateIndex, float time);
    void FireTransitions(std::size_t layerIndex);
    void Advance(std::size_t layerIndex, float deltaTime);
    void SendEvents(const AnimationClip& clip, float fromTime, float toTime, bool includeFrom) const;
    void Dispatch(const AnimationEvent& animationEvent) const;
    // Writes the curves of the layer's current clip at its current time.
    void ApplyCurves(std::size_t layerIndex);
    void ApplyClipCurves(const AnimationClip& clip, float time);
    // The root's position curves at a time of the clip (0 for an axis without one); false when the
    // clip has none.
    static bool RootCurvePosition(const AnimationClip& clip, float time, Vector3& position);
    // The root displacement of layer 0 from before to the current playback.
    Vector3 RootMotionSince(const LayerPlayback& before) const;

    std::shared_ptr<AnimatorController> m_Controller;
    std::vector<LayerPlayback> m_Layers;
    std::set<std::string> m_TriggersSet;
    float m_Speed = 1.0f;
    EventReceiver m_EventReceiver;
    RootMotionReceiver m_RootMotionReceiver;
    Vector3 m_RootPosition;
};

// The frame's animation step: every active, enabled animator, then every legacy clip player
// (Animation), of the world advances by the frame time. Attach adds it to a runtime's animation
// hooks.
class AnimationSystem {
public:
    static void StepWorld(World& world, float deltaTime);
    static std::uint64_t Attach(Runtime& runtime);
};

}  // namespace zp
