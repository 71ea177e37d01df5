/*
 * Shows the player's name, cut to the bar's width, and the medal of the player's rank. Awake works
 * out the width limit and makes sure the medal has meshes; each later refresh reads the name or
 * rank anew from Engine, so Engine must hold the new value before a refresh is called. A
 * highlighted rank change runs in two steps: PlayersRankRefresh starts the ring and the animation,
 * then clip events arriving through CallAnimationOperation set the medal and end the ring. Medal
 * changes after Awake go through SetRankMedal, except that switching the bar off hides the medal
 * directly.
 */
#include "frontend_screens/panel/FEPlayerNameBar.h"

#include "app/fitting/MeshAspectRatioOrthoAdjuster.h"
#include "app/pools/MeshPool.h"
#include "app/root/Engine.h"
#include "app/utils/ZanthUtils.h"
#include "frontend_screens/panel/RankMedalMeshes.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/effects/ParticleEffectHandler.h"
#include "ui/text/TextMeshWidthCalculator.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

// Copies scene data only: the fitted width and the medal index start from their defaults, and
// Awake works out the width again. The copied handles still name the source's objects until
// RemapReferences runs, so a new handle field has to be added in both places.
FEPlayerNameBar::FEPlayerNameBar(const FEPlayerNameBar& other)
    : CloneableComponent<FEPlayerNameBar>(other),
      m_BGTT(other.m_BGTT),
      m_PlayerNameTT(other.m_PlayerNameTT),
      m_PlayerNameMaxWidthScreenFrac(other.m_PlayerNameMaxWidthScreenFrac),
      m_RankMedalTT(other.m_RankMedalTT),
      m_RankMedalHighlightRing(other.m_RankMedalHighlightRing),
      m_AnimatorController(other.m_AnimatorController) {}

void FEPlayerNameBar::RemapReferences(const CloneMap& map) {
    m_BGTT = map.Map(m_BGTT);
    m_PlayerNameTT = map.Map(m_PlayerNameTT);
    m_RankMedalTT = map.Map(m_RankMedalTT);
    m_RankMedalHighlightRing = map.Map(m_RankMedalHighlightRing);
    m_AnimatorController = map.Map(m_AnimatorController);
}

void FEPlayerNameBar::Awake() {
    // An adjuster on the same object takes precedence over the actual screen ratio. The limit is
    // worked out only here: a later change of ratio or of the scene fraction does not reach it,
    // and a name set before Awake is fitted to the default of 1.
    const MeshAspectRatioOrthoAdjuster* adjuster = GetComponent<MeshAspectRatioOrthoAdjuster>();
    const float aspect =
        adjuster != nullptr ? adjuster->GetAspectRatioToUseAfterClamping() : Engine::GetAspectRatioActual();
    m_PlayerNameMaxWidthScreenFracAR = aspect * (m_PlayerNameMaxWidthScreenFrac / Engine::d_AspectRatio);
    GiveMedalItsMeshes();
}

void FEPlayerNameBar::GiveMedalItsMeshes() {
    TextureText2D3D* medal = m_RankMedalTT.Get();
    // Meshes set in the scene are kept, which also makes a second call do nothing.
    if (medal == nullptr || !medal->m_MeshesToSwapIn.empty()) {
        return;
    }
    medal->m_MeshesToSwapIn = RankMedalMeshes::Get();
    // A medal awake before the bar has taken its pool already: its copies are made here.
    if (MeshPool* pool = medal->GetMeshPool()) {
        for (const std::shared_ptr<Mesh>& mesh : medal->m_MeshesToSwapIn) {
            pool->CreateMeshInstance(*mesh);
        }
    }
}

// Switching on reads name and rank again, so changes made while the bar was off need no separate
// refresh. Switching off hides only the medal; the name text is left as it is.
void FEPlayerNameBar::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    if (bOn) {
        PlayerNameRefresh(std::nullopt);
        SetRankMedal(Engine::GetRank());
    } else if (TextureText2D3D* medal = m_RankMedalTT.Get()) {
        medal->TurnOnOffManually(false);
        m_RankMedalMeshIndex = -1;
    }
}

void FEPlayerNameBar::PlayerNameRefresh(const std::optional<std::string>& overrideName) {
    TextureText2D3D* nameText = m_PlayerNameTT.Get();
    if (nameText == nullptr) {
        return;
    }
    // Only a missing override falls back to the stored name; an empty string still counts as an
    // override.
    const std::string name =
        overrideName ? Engine::FormatNameBuilderPlayerName(*overrideName) : Engine::GetPlayerNameFormatted();
    TextMesh* mesh = nameText->GetTextMesh();
    TextMeshWidthCalculator* calculator = Engine::ms_TextMeshWidthCalculator
                                              ? Engine::ms_TextMeshWidthCalculator.get()
                                              : &TextMeshWidthCalculator::Shared();
    // Stays an empty function when the text has no mesh to measure with. The lambda holds raw
    // pointers, so it must not be kept beyond this refresh.
    ZanthUtils::TextWidthFunction width;
    if (mesh != nullptr) {
        width = [calculator, mesh](std::string_view text) {
            return calculator->CalcTextWidthAsScreenWidthFrac(text, *mesh);
        };
    }
    // Fitted by shortening, never wrapped: the bar holds one line.
    nameText->SetText(ZanthUtils::PlayerNameFormatter(name, width, m_PlayerNameMaxWidthScreenFracAR), false);
}

// Without the effect the medal changes at once. With it, a medal already shown keeps its old mesh
// until the clip event: going from rank 3 to 4, mesh 2 stays up until AnimCallback_TriggerEffect
// sets mesh 3. A first medal has nothing to replace, so it is set before the animation starts.
void FEPlayerNameBar::PlayersRankRefresh(bool triggerHighlightEffect) {
    const int rank = Engine::GetRank();
    if (!triggerHighlightEffect) {
        SetRankMedal(rank);
        return;
    }
    TextureText2D3D* ring = m_RankMedalHighlightRing.Get();
    // Coloured before it is switched on below, so the ring does not appear in the colour of an
    // earlier rank.
    if (ring != nullptr) {
        ring->SetColourFromColourTable(rank, 0);
    }
    TextureText2D3D* medal = m_RankMedalTT.Get();
    // Must be read before SetRankMedal, which switches the medal on; read afterwards, a first rank
    // would play the rank-changed animation.
    const bool medalShown = medal != nullptr && medal->IsTurnedOn();
    if (!medalShown) {
        SetRankMedal(rank);
    }
    if (ring != nullptr) {
        ring->TurnOnOffManually(true);
    }
    if (AnimatorControllerSimple* animator = m_AnimatorController.Get()) {
        // The medal of a rank change is set later, by the animation's event.
        animator->Trigger(medalShown ? std::vector<std::string>{d_TriggerRankChanged, d_TriggerRankChangedL1}
                                     : std::vector<std::string>{d_TriggerRankFirst, d_TriggerRankFirstL1},
                          true, -1);
    }
}

// The burst needs both a handler and a medal, but the medal is set either way. The rank is read
// again here, so the medal shows the rank at the time of the event, not at the trigger.
void FEPlayerNameBar::AnimCallback_TriggerEffect() {
    TextureText2D3D* medal = m_RankMedalTT.Get();
    if (ParticleEffectHandler* handler = Engine::GetParticleEffectHandlerEngine(); handler != nullptr && medal) {
        handler->StartEffect(d_StarBurstEffectName, &medal->GetTransform(), d_StarBurstZOffset, 0.0f);
    }
    SetRankMedal(Engine::GetRank());
}

void FEPlayerNameBar::RankMedalHighlightRingFinished() {
    if (TextureText2D3D* ring = m_RankMedalHighlightRing.Get()) {
        ring->TurnOnOffManually(false);
    }
}

// Event names are compared exactly, so the clips must use the strings of the d_Event constants.
// False tells the caller that the event is not one of the bar's.
bool FEPlayerNameBar::CallAnimationOperation(std::string_view operation, const std::string& argument) {
    (void)argument;
    if (operation == d_EventTriggerEffect) {
        AnimCallback_TriggerEffect();
        return true;
    }
    if (operation == d_EventRingFinished) {
        RankMedalHighlightRingFinished();
        return true;
    }
    return false;
}

// Ranks count from 1 and meshes from 0: rank 1 takes mesh 0, rank 9 mesh 8. Rank 0 or below means
// no medal, so it is switched off and the index goes back to -1.
void FEPlayerNameBar::SetRankMedal(int rank) {
    TextureText2D3D* medal = m_RankMedalTT.Get();
    if (medal == nullptr) {
        return;
    }
    if (rank <= 0) {
        medal->TurnOnOffManually(false);
        m_RankMedalMeshIndex = -1;
        return;
    }
    const int meshIndex = rank - 1;
    medal->SetMesh(meshIndex);
    // Without a mesh pool (a scene with no root object) the widget cannot swap its mesh: the
    // medal is drawn from its table as it stands, never as the plain quad it started with.
    MeshFilter* filter = medal->GetComponent<MeshFilter>();
    if (medal->GetMeshPool() == nullptr && filter != nullptr &&
        meshIndex < static_cast<int>(medal->m_MeshesToSwapIn.size())) {
        filter->SetSharedMesh(medal->m_MeshesToSwapIn[static_cast<std::size_t>(meshIndex)]);
    }
    m_RankMedalMeshIndex = meshIndex;
    medal->TurnOnOffManually(true);
}

}  // namespace zp
