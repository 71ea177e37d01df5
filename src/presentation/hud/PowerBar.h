// A stand-alone power gauge: a bar mesh over a background mesh (the child "PowerBarBG") that
// plays its turn-on and turn-off clips and shows a power fraction through its material's "_Power".
// Nothing in the match drives it (the shoot button shows the power); a scene that places it drives
// it through these operations. A component on the bar's object, with its scene-file loader.
#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

#include <memory>

namespace zp {

class AnimationClip;
class ComponentLoaderRegistry;
class MeshRenderer;

class PowerBar : public CloneableComponent<PowerBar> {
public:
    static constexpr const char* d_BackgroundObjectName = "PowerBarBG";
    static constexpr const char* d_PowerFloatName = "_Power";
    static constexpr float d_ComingOnDelayInSeconds = 0.01f;
    static constexpr float d_GoingOffWaitInSeconds = 0.2f;

    PowerBar() = default;
    // A copy carries the clips, never the renderers found or the power.
    PowerBar(const PowerBar& other)
        : CloneableComponent<PowerBar>(other),
          m_TurnOnAnimation(other.m_TurnOnAnimation),
          m_TurnOffAnimation(other.m_TurnOffAnimation) {}

    // "PowerBar": m_TurnOnAnimation and m_TurnOffAnimation, clip files ("anim/X.clip.json").
    static void RegisterLoader(ComponentLoaderRegistry& registry);

    // Editor data: only the clips' names are used, played on the object's legacy clip player.
    std::shared_ptr<AnimationClip> m_TurnOnAnimation;
    std::shared_ptr<AnimationClip> m_TurnOffAnimation;

    // On: power 0 (the material keeps its last value until SetPowerFrac), the turn-on clip, and
    // the renderers on 0.01 s later. Off: 0.2 s, the turn-off clip, 0.2 s more, renderers off.
    void TurnOnOffManually(bool bOn);
    void SetPowerFrac(float powerFrac);
    float GetPowerFrac() const { return m_PowerFrac; }
    void TurnRendererOnOff(bool bOn);
    // Both renderers drawing.
    bool IsShowing() const;
    MeshRenderer* GetBarRenderer() const { return m_PowerBarMR; }
    MeshRenderer* GetBackgroundRenderer() const { return m_PowerBarBGMR; }

protected:
    void Awake() override;

private:
    Routine ComingOn();
    Routine GoingOff();
    void PlayClip(const std::shared_ptr<AnimationClip>& clip);

    MeshRenderer* m_PowerBarMR = nullptr;
    MeshRenderer* m_PowerBarBGMR = nullptr;
    float m_PowerFrac = 0.0f;
    RoutineHandle m_Routine;
};

}  // namespace zp
