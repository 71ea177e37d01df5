/*
 * Slides the summary card's two buttons by a fraction that the animation writes. Turning on resets
 * the slide and fires the trigger, SetAnimatedField stores the curve values, and UpdateVirtual
 * places the buttons from them. AwakeVirtual must have run first, since it supplies the animator
 * and the starting y and z.
 */
#include "frontend_screens/tables/OnlineTableSummaryController.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"
#include "ui/buttons/MenuButtonMesh.h"
#include "ui/effects/AnimatorControllerSimple.h"

namespace zp {

// The start positions, animator and shown flag are left at their defaults; a copy gets its
// positions and animator from its own AwakeVirtual.
OnlineTableSummaryController::OnlineTableSummaryController(const OnlineTableSummaryController& other)
    : CloneableComponent<OnlineTableSummaryController, MenuScreenControllerBase>(other),
      m_PlayButton(other.m_PlayButton),
      m_FullTableButton(other.m_FullTableButton),
      m_PlayButtonDestX(other.m_PlayButtonDestX),
      m_FullTableButtonDestX(other.m_FullTableButtonDestX),
      m_AnimationFrac(other.m_AnimationFrac),
      m_AnimationMakeVisible(other.m_AnimationMakeVisible) {}

void OnlineTableSummaryController::RemapReferences(const CloneMap& map) {
    // The copied handles still name the source's buttons until the map translates them.
    m_PlayButton = map.Map(m_PlayButton);
    m_FullTableButton = map.Map(m_FullTableButton);
}

void OnlineTableSummaryController::AwakeVirtual() {
    m_Animator = GetComponent<AnimatorControllerSimple>();
    if (MenuButtonMesh* play = m_PlayButton.Get()) {
        m_PlayButtonStart = play->GetTransform().GetLocalPosition();
    }
    if (MenuButtonMesh* fullTable = m_FullTableButton.Get()) {
        m_FullTableButtonStart = fullTable->GetTransform().GetLocalPosition();
    }
}

void OnlineTableSummaryController::TurnOnOffVirtual(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    if (bOn) {
        // Cleared before the trigger, so no value from an earlier run remains and the show step
        // can happen once more.
        m_AnimationMakeVisible = false;
        m_SlideOutCardVisible = false;
        m_AnimationFrac = 0.0f;
        if (m_Animator != nullptr) {
            m_Animator->Trigger(d_SlideOutTrigger);
        }
    } else if (m_Animator != nullptr) {
        m_Animator->Stop();
    }
}

bool OnlineTableSummaryController::SetAnimatedField(std::string_view field, float value) {
    if (field == d_FracFieldName) {
        m_AnimationFrac = value;
        return true;
    }
    if (field == d_MakeVisibleFieldName) {
        m_AnimationMakeVisible = value > 0.5f;
        return true;
    }
    return false;
}

void OnlineTableSummaryController::UpdateVirtual() { PlaceButtons(); }

void OnlineTableSummaryController::PlaceButtons() {
    // The second flag lets this happen once per turn-on; it is set even when the button handle is
    // empty.
    if (m_AnimationMakeVisible && !m_SlideOutCardVisible) {
        if (MenuButtonMesh* fullTable = m_FullTableButton.Get()) {
            fullTable->SetVisible(true);
        }
        m_SlideOutCardVisible = true;
    }
    if (MenuButtonMesh* play = m_PlayButton.Get()) {
        // The start x plays no part: with a destination of 2, a fraction of 0.5 gives x = 1 and a
        // fraction of 0 gives x = 0.
        play->GetTransform().SetLocalPosition(
            Vector3(m_AnimationFrac * m_PlayButtonDestX, m_PlayButtonStart.y, m_PlayButtonStart.z));
    }
    if (MenuButtonMesh* fullTable = m_FullTableButton.Get()) {
        fullTable->GetTransform().SetLocalPosition(
            Vector3(m_AnimationFrac * m_FullTableButtonDestX, m_FullTableButtonStart.y, m_FullTableButtonStart.z));
    }
}

}  // namespace zp
