/*
 * Shows a power fraction on a bar mesh and switches the bar and its background mesh on and off
 * with timed clips. Awake finds both renderers, makes sure the clip player holds the clips, and
 * leaves the renderers off. TurnOnOffManually then starts one of two routines, which play a clip
 * and switch the renderers after a wait. Both directions share one routine handle, so a new
 * request replaces the one still running.
 */
#include "presentation/hud/PowerBar.h"

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/content/FieldTable.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "ui/text/TextContentLoaders.h"

namespace zp {

void PowerBar::RegisterLoader(ComponentLoaderRegistry& registry) {
    static const FieldTable<PowerBar> table = [] {
        FieldTable<PowerBar> t;
        t.Custom("m_TurnOnAnimation", "string", false,
                 [](const ContentNode& node, PowerBar& bar) { bar.m_TurnOnAnimation = TextContentLoaders::ReadClip(node); })
            .Custom("m_TurnOffAnimation", "string", false, [](const ContentNode& node, PowerBar& bar) {
                bar.m_TurnOffAnimation = TextContentLoaders::ReadClip(node);
            });
        return t;
    }();
    registry.Add<PowerBar>("PowerBar", table);
}

void PowerBar::Awake() {
    m_PowerBarMR = GetComponent<MeshRenderer>();
    Transform* background = GetTransform().Find(d_BackgroundObjectName);
    m_PowerBarBGMR = background != nullptr ? background->GetSceneObject().GetComponent<MeshRenderer>() : nullptr;
    // The clips play by name on the object's legacy player, as the scene's own clips would.
    Animation* animation = GetComponent<Animation>();
    // A player is added only when there is a clip to play; without clips the renderers still
    // switch on the same timing.
    if (animation == nullptr && (m_TurnOnAnimation || m_TurnOffAnimation)) {
        animation = &GetSceneObject().AddComponent<Animation>();
    }
    for (const std::shared_ptr<AnimationClip>& clip : {m_TurnOnAnimation, m_TurnOffAnimation}) {
        // Either clip may be null. A clip already on the player under the same name is kept, and
        // PlayClip, which goes by name, then plays that one.
        if (clip && animation != nullptr && animation->GetClip(clip->GetName()) == nullptr) {
            animation->AddClip(clip);
        }
    }
    TurnRendererOnOff(false);
}

void PowerBar::TurnOnOffManually(bool bOn) {
    // Without this stop, an off at 0 s followed by an on at 0.1 s would show the bar at 0.11 s and
    // hide it again at 0.4 s, when the old routine ended.
    StopRoutine(m_Routine);
    if (bOn) {
        m_PowerFrac = 0.0f;
    }
    m_Routine = StartRoutine(bOn ? ComingOn() : GoingOff());
}

// The fraction is stored as given, without clamping, and is kept even if there is no bar renderer
// or material to show it.
void PowerBar::SetPowerFrac(float powerFrac) {
    m_PowerFrac = powerFrac;
    if (m_PowerBarMR != nullptr) {
        if (std::shared_ptr<Material> material = m_PowerBarMR->GetMaterial()) {
            material->SetFloat(d_PowerFloatName, powerFrac);
        }
    }
}

void PowerBar::TurnRendererOnOff(bool bOn) {
    for (MeshRenderer* renderer : {m_PowerBarMR, m_PowerBarBGMR}) {
        if (renderer != nullptr) {
            renderer->SetEnabled(bOn);
        }
    }
}

// The bar's own renderer must exist and be on; a missing background does not count against it.
bool PowerBar::IsShowing() const {
    return m_PowerBarMR != nullptr && m_PowerBarMR->IsEnabled() &&
           (m_PowerBarBGMR == nullptr || m_PowerBarBGMR->IsEnabled());
}

void PowerBar::PlayClip(const std::shared_ptr<AnimationClip>& clip) {
    if (Animation* animation = GetComponent<Animation>(); animation != nullptr && clip) {
        animation->Play(clip->GetName());
    }
}

Routine PowerBar::ComingOn() {
    PlayClip(m_TurnOnAnimation);
    co_await WaitForSeconds(d_ComingOnDelayInSeconds);
    TurnRendererOnOff(true);
}

// The clip starts at 0.2 s and the renderers go off at 0.4 s, so whatever part of the clip runs
// beyond 0.2 s is not seen.
Routine PowerBar::GoingOff() {
    co_await WaitForSeconds(d_GoingOffWaitInSeconds);
    PlayClip(m_TurnOffAnimation);
    co_await WaitForSeconds(d_GoingOffWaitInSeconds);
    TurnRendererOnOff(false);
}

}  // namespace zp
