// The top panel's name bar: the player's name fitted to the bar's width and the rank medal, whose
// changes play on the bar's animator and whose clip events change the medal and end its ring. A
// component of the bar's object below the panel's screen, which switches it; the panel drives it.
#pragma once

#include "platform/anim/AnimationTarget.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "ui/text/ISwitchable.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class AnimatorControllerSimple;
class Mesh;
class TextureText2D3D;

class FEPlayerNameBar : public CloneableComponent<FEPlayerNameBar>, public ISwitchable, public AnimationTarget {
public:
    static constexpr const char* d_TypeName = "FEPlayerNameBar";
    static constexpr int d_NumRanks = 9;
    static constexpr const char* d_TriggerRankChanged = "RankChanged";
    static constexpr const char* d_TriggerRankChangedL1 = "RankChangedL1";
    static constexpr const char* d_TriggerRankFirst = "RankFirst";
    static constexpr const char* d_TriggerRankFirstL1 = "RankFirstL1";
    static constexpr const char* d_EventTriggerEffect = "AnimCallback_TriggerEffect";
    static constexpr const char* d_EventRingFinished = "RankMedalHighlightRingFinished";
    static constexpr const char* d_StarBurstEffectName = "StdStarBurstSmall";
    // In front of the medal, so the burst is not hidden by it.
    static constexpr float d_StarBurstZOffset = -0.5f;

    FEPlayerNameBar() = default;
    FEPlayerNameBar(const FEPlayerNameBar& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Scene data ----
    Handle<TextureText2D3D> m_BGTT;
    Handle<TextureText2D3D> m_PlayerNameTT;
    // The widest the name may be, as a fraction of a 16:9 screen's width.
    float m_PlayerNameMaxWidthScreenFrac = 1.0f;
    // One mesh per rank (mesh r - 1 for rank r); a medal without meshes of its own gets the
    // numbered medals of RankMedalMeshes.
    Handle<TextureText2D3D> m_RankMedalTT;
    // Its colour table is indexed by rank.
    Handle<TextureText2D3D> m_RankMedalHighlightRing;
    Handle<AnimatorControllerSimple> m_AnimatorController;

    // From the panel's screen; the parameter string is not read.
    void TurnOnOff(bool bOn, const std::string& parameterString) override;
    // The override (null: the stored name) in the name builder's form, fitted to the bar.
    void PlayerNameRefresh(const std::optional<std::string>& overrideName);
    void PlayersRankRefresh(bool triggerHighlightEffect);

    // Clip events of the rank animations.
    void AnimCallback_TriggerEffect();
    void RankMedalHighlightRingFinished();
    bool CallAnimationOperation(std::string_view operation, const std::string& argument) override;

    // The same width for the actual screen, set at creation.
    float GetPlayerNameMaxWidthScreenFracAR() const { return m_PlayerNameMaxWidthScreenFracAR; }
    // The medal mesh last set (-1: medal off or never set).
    int GetRankMedalMeshIndex() const { return m_RankMedalMeshIndex; }

protected:
    void Awake() override;

private:
    void SetRankMedal(int rank);
    void GiveMedalItsMeshes();

    float m_PlayerNameMaxWidthScreenFracAR = 1.0f;
    int m_RankMedalMeshIndex = -1;
};

}  // namespace zp
