/*
 * Poses and shows the cue for a shot. SetBreakShot comes before TurnOnOffManually, which picks the
 * texture only when switching on. SetPosition stores the cue ball's place and the two directions
 * that SetPullBack then uses, so it must run before any pull-back. The mesh and collider are
 * looked up on each call, and a missing one is skipped.
 */
#include "presentation/balls/CueController.h"

#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "platform/render/Collider.h"
#include "platform/render/DrawUniforms.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "profile/progress/WalletAndInventory.h"

#include <cmath>
#include <utility>

namespace zp {

// A copy starts off, as the cue does when it is made, with the same texture table.
CueController::CueController(const CueController& other)
    : CloneableComponent<CueController>(other), m_CueTextures(other.m_CueTextures) {}

void CueController::SetCueTexture(ECueTextures entry, std::shared_ptr<Texture2D> texture) {
    m_CueTextures[static_cast<std::size_t>(entry)] = std::move(texture);
}

void CueController::SetBreakShot(bool breakShotFlag, bool breakCueAvailable) {
    m_BreakShotFlag = breakShotFlag;
    m_BreakCueAvailable = breakCueAvailable;
}

void CueController::TurnOnOffManually(bool onFlag) {
    m_OnFlag = onFlag;
    if (onFlag) {
        // A break shot never considers the extreme tip: without the break cue it shows the normal
        // one. On other shots a missing wallet counts as not owning the tip.
        if (m_BreakShotFlag) {
            m_TextureShown = m_BreakCueAvailable ? ECueTextures::eBreak : ECueTextures::eNormal;
        } else {
            const WalletAndInventory* wallet = Engine::ms_WalletAndInventory.get();
            const bool ownsExtremeTip =
                wallet != nullptr && wallet->NonConsumableCheckForPurchaseType(d_ExtremeTipItemID) !=
                                         WalletAndInventory::EPurchaseTypes::eNotPurchased;
            m_TextureShown = ownsExtremeTip ? ECueTextures::eExtremeTip : ECueTextures::eNormal;
        }
        MeshRenderer* renderer = GetRenderer();
        const std::shared_ptr<Texture2D>& texture = GetCueTexture(m_TextureShown);
        // With no texture in the table the material keeps its previous one, though GetTextureShown
        // still reports the choice.
        if (renderer != nullptr && texture && !renderer->GetSharedMaterials().empty()) {
            renderer->GetSharedMaterials().front()->SetTexture(DrawUniforms::d_DiffuseTex, texture);
        }
    }
    m_Visible = onFlag;
    if (MeshRenderer* renderer = GetRenderer()) {
        renderer->SetEnabled(onFlag);
    }
    if (Collider* collider = GetCollider()) {
        collider->SetEnabled(onFlag);
    }
    SetEnabled(onFlag);
}

void CueController::SetPosition(const Vector3& cueBallPosition, const Vector3& aimPoint,
                                float elevationInDegrees) {
    m_CueBallPosition = cueBallPosition;
    m_CueballToAimNorm = (aimPoint - cueBallPosition).Normalized();
    // The tip points down towards the cue ball; the butt is raised.
    const float drop = std::sin(-elevationInDegrees * 0.017453292f);
    // For a level aim along z at 30 degrees this is (0, -0.5, 1) before normalising, about (0,
    // -0.45, 0.89) after.
    m_CueLookVector = Vector3(m_CueballToAimNorm.x, drop, m_CueballToAimNorm.z).Normalized();
    GetTransform().SetLocalRotation(Quaternion::LookRotation(m_CueLookVector));
    // Every new aim puts the cue back at its resting gap, so a pull-back in progress has to be set
    // again.
    SetPullBack(0.0f, true);
}

void CueController::SetPullBack(float powerFrac, bool useCueAxis) {
    // Half power gives 2.0 * 0.5 + 0.140625 = 1.140625 feet from the cue ball's centre. The
    // distance runs along the tilted cue, or along the aim line when useCueAxis is false.
    const float distance = d_PullBackPerPowerInFeet * powerFrac + d_RestingGapInFeet;
    GetTransform().SetPosition(m_CueBallPosition -
                               (useCueAxis ? m_CueLookVector : m_CueballToAimNorm) * distance);
}

void CueController::SetVisible(bool visibleFlag) {
    // Only showing is refused while the cue is off; hiding still goes through.
    if (visibleFlag && !m_OnFlag) {
        return;
    }
    m_Visible = visibleFlag;
    if (MeshRenderer* renderer = GetRenderer()) {
        renderer->SetEnabled(visibleFlag);
    }
    if (Collider* collider = GetCollider()) {
        collider->SetEnabled(visibleFlag);
    }
}

// Holds only until the next TurnOnOffManually or effective SetVisible, since both set the collider
// as well.
void CueController::SetCollisionEnable(bool enabledFlag) {
    if (Collider* collider = GetCollider()) {
        collider->SetEnabled(enabledFlag);
    }
}

bool CueController::HasCueBeenClicked() {
    Collider* collider = GetCollider();
    TouchScreen* touchScreen = Engine::ms_TouchScreen.get();
    // Paused, without a collider or without a touch screen, the cue reports no click.
    if (m_PauseController.GetIsPaused() || collider == nullptr || touchScreen == nullptr) {
        return false;
    }
    return !touchScreen->MouseButtonClicked(collider, 0, true, false, true).empty();
}

void CueController::Pause(std::string_view requestersName, bool pausedFlag) {
    m_PauseController.Pause(requestersName, pausedFlag);
}

MeshRenderer* CueController::GetRenderer() const {
    return GetComponentInChildren<MeshRenderer>(true);
}

Collider* CueController::GetCollider() const {
    return GetComponentInChildren<Collider>(true);
}

}  // namespace zp
