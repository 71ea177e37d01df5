/*
 * Steps a shot's verdict through a delay, a first line, then a second line with outline, flash and
 * optional beam, and switches itself off at the end. SetBallToHighlight comes before Trigger,
 * because Trigger computes the start time from the stored delay and Update later reads the stored
 * points. Update moves the state on by polling the lines and the animator. Stop is the common way
 * out, used by Trigger to clear a running sequence and by Update when one has finished.
 */
#include "presentation/hud/BallHighlighter.h"

#include "app/root/Engine.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "presentation/hud/BallHilightLine.h"
#include "presentation/hud/HudTextureTexts.h"
#include "ui/effects/AnimatorControllerSimple.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

BallHighlighter::BallHighlighter(const BallHighlighter& other)
    : CloneableComponent<BallHighlighter>(other),
      m_LineColourSuccess(other.m_LineColourSuccess),
      m_LineColourChalkable(other.m_LineColourChalkable),
      m_LineColourFailure(other.m_LineColourFailure),
      m_BallHilightLine1(other.m_BallHilightLine1),
      m_BallHilightLine2(other.m_BallHilightLine2),
      m_BallHilightFlash(other.m_BallHilightFlash),
      m_ParticleFadeFrac(other.m_ParticleFadeFrac) {}

// After the copy constructor the three handles still name the source's parts; the map exchanges
// them so that the copy drives its own lines and flash.
void BallHighlighter::RemapReferences(const CloneMap& map) {
    m_BallHilightLine1 = map.Map(m_BallHilightLine1);
    m_BallHilightLine2 = map.Map(m_BallHilightLine2);
    m_BallHilightFlash = map.Map(m_BallHilightFlash);
}

void BallHighlighter::Awake() {
    m_BeamTT = HudTextureTexts::FindOnChild(GetSceneObject(), d_BeamChildName);
    m_BallOutlineTT = HudTextureTexts::FindOnChild(GetSceneObject(), d_OutlineChildName);
    m_ParticleSystem = GetSceneObject().GetComponentInChildren<ParticleSystem>(true);
    m_AnimatorController = GetSceneObject().GetComponent<AnimatorControllerSimple>();
    if (TextureText2D3D* outline = m_BallOutlineTT.Get()) {
        // Recorded before any trigger changes it, as Trigger scales from this value and not from
        // the current one.
        m_BallOutlineScaleOriginal = outline->GetTransform().GetLocalScale();
    }
    m_eStateCurrent = EStates::eStopped;
    SetEnabled(false);
}

Color BallHighlighter::GetLineColour(EHilghtTypes eType, int lineNumber) const {
    switch (eType) {
        case EHilghtTypes::eSuccess:
            return m_LineColourSuccess;
        case EHilghtTypes::eChalkable:
            return m_LineColourChalkable;
        case EHilghtTypes::eBallBetweenCueBallAndObjectBall:
            return lineNumber == 1 ? m_LineColourFailure : m_LineColourSuccess;
        case EHilghtTypes::eBallBetweenObjectBallAndPocket:
            return lineNumber == 1 ? m_LineColourSuccess : m_LineColourFailure;
        case EHilghtTypes::eBallBetweenBoth:
        case EHilghtTypes::eFailure:
            break;
    }
    return m_LineColourFailure;
}

// The blocked-ball verdicts share the Failure trigger, so only the line colours tell which leg is
// blocked.
const char* BallHighlighter::GetTriggerName(EHilghtTypes eType) {
    switch (eType) {
        case EHilghtTypes::eSuccess:
            return "Success";
        case EHilghtTypes::eChalkable:
            return "Chalkable";
        default:
            return "Failure";
    }
}

void BallHighlighter::SetBallToHighlight(const Vector3& cueBallPosTH, const Vector3& objectBallPosTH,
                                         const std::vector<LineCollisionInfo>& lineCollisionInfos,
                                         const Vector3& pocketPos, float delayAtStartInSeconds,
                                         bool doLinesFlag) {
    m_LineCollisionInfos = lineCollisionInfos;
    m_DoLinesFlag = doLinesFlag;
    m_DelayAtStartInSeconds = delayAtStartInSeconds;
    const Vector3 raise(0.0f, d_PointRaiseInFeet, 0.0f);
    m_CueBallPosTH = cueBallPosTH + raise;
    m_ObjectBallPosTH = objectBallPosTH + raise;
    m_PocketPosTH = pocketPos + raise;
    Transform& transform = GetTransform();
    // Only x and z follow the ball; the object keeps its own height.
    transform.SetPosition({objectBallPosTH.x, transform.GetPosition().y, objectBallPosTH.z});
}

void BallHighlighter::Trigger(EHilghtTypes eBallHighlightType, bool doBeamFlag) {
    // Returns at once when already stopped. Otherwise it also disables the component, which is why
    // enabling it comes near the end of this method.
    Stop();
    m_eBallHightlightType = eBallHighlightType;
    m_DoBeamFlag = doBeamFlag;
    if (ParticleSystem* particles = m_ParticleSystem.Get()) {
        if (doBeamFlag) {
            m_ParticleFadeFrac = 0.0f;
            particles->Play();
        }
        particles->SetRendererEnabled(doBeamFlag);
    }
    if (TextureText2D3D* beam = m_BeamTT.Get()) {
        beam->SetVisible(doBeamFlag);
    }
    // Update waits until the clock is strictly past this value, so even a delay of 0 holds until
    // the clock has moved on from the trigger's reading.
    m_ShootBeamTime = Engine::ms_TimeUpdateStartTime + m_DelayAtStartInSeconds;
    if (TextureText2D3D* outline = m_BallOutlineTT.Get()) {
        if (doBeamFlag) {
            outline->GetTransform().SetLocalScale(m_BallOutlineScaleOriginal);
            outline->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        } else {
            // Scaled from the recorded original, so repeated triggers stay at 1.31 times and do
            // not compound.
            outline->GetTransform().SetLocalScale(m_BallOutlineScaleOriginal * d_OutlineScaleWithoutBeam);
            outline->GetTransform().SetLocalPosition({0.0f, d_OutlineRaiseWithoutBeamInFeet, 0.0f});
        }
    }
    SetEnabled(true);
    m_eStateCurrent = EStates::eWaitingForStart;
}

void BallHighlighter::Stop() {
    if (m_eStateCurrent == EStates::eStopped) {
        return;
    }
    if (TextureText2D3D* beam = m_BeamTT.Get()) {
        beam->TurnOnOffManually(false);
    }
    if (TextureText2D3D* outline = m_BallOutlineTT.Get()) {
        outline->TurnOnOffManually(false);
    }
    for (BallHilightLine* line : {m_BallHilightLine1.Get(), m_BallHilightLine2.Get()}) {
        if (line != nullptr) {
            line->Stop();
        }
    }
    if (ParticleSystem* particles = m_ParticleSystem.Get()) {
        particles->Pause();
        particles->SetRendererEnabled(false);
    }
    SetEnabled(false);
    m_eStateCurrent = EStates::eStopped;
}

void BallHighlighter::Pause(const std::string& requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
    if (AnimatorControllerSimple* animator = m_AnimatorController.Get()) {
        animator->Pause(requestersName, pauseFlag);
    }
    if (AnimatorControllerSimple* flash = m_BallHilightFlash.Get()) {
        flash->Pause(requestersName, pauseFlag);
    }
}

// Beam and particles need both the beam request and the wish to show them, while the outline needs
// only the latter. A run without a beam therefore cannot gain one through SetVisible or SetFlash.
void BallHighlighter::ApplyVisibility(bool shownFlag) {
    if (TextureText2D3D* beam = m_BeamTT.Get()) {
        beam->SetVisible(m_DoBeamFlag && shownFlag);
    }
    if (TextureText2D3D* outline = m_BallOutlineTT.Get()) {
        outline->SetVisible(shownFlag);
    }
    if (ParticleSystem* particles = m_ParticleSystem.Get()) {
        particles->SetRendererEnabled(m_DoBeamFlag && shownFlag);
    }
}

// The wish is remembered even while stopped, because SetFlash reads it later, but it reaches the
// parts only during a sequence.
void BallHighlighter::SetVisible(bool visibleFlag) {
    if (m_eStateCurrent != EStates::eStopped) {
        ApplyVisibility(visibleFlag);
    }
    m_VisibleFlag = visibleFlag;
}

// Hides and shows the parts without touching m_VisibleFlag, so a flash that went off can come on
// again.
void BallHighlighter::SetFlash(bool flashOn) {
    if (m_VisibleFlag && m_eStateCurrent == EStates::eFullyOn) {
        ApplyVisibility(flashOn);
    }
}

void BallHighlighter::StartBeam() {
    if (TextureText2D3D* beam = m_BeamTT.Get()) {
        beam->TurnOnOffManually(m_DoBeamFlag);
    }
    if (TextureText2D3D* outline = m_BallOutlineTT.Get()) {
        outline->TurnOnOffManually(true);
    }
    if (AnimatorControllerSimple* animator = m_AnimatorController.Get()) {
        animator->Trigger(GetTriggerName(m_eBallHightlightType));
    }
}

void BallHighlighter::StartObjectBallHilight() {
    if (AnimatorControllerSimple* flash = m_BallHilightFlash.Get()) {
        flash->GetTransform().SetPosition(
            {m_ObjectBallPosTH.x, m_ObjectBallPosTH.y + d_FlashRaiseInFeet, m_ObjectBallPosTH.z});
        flash->Trigger(GetTriggerName(m_eBallHightlightType));
    }
}

void BallHighlighter::Update() {
    // A pause holds the state but does not move m_ShootBeamTime, so a start time passed in the
    // meantime fires on the first unpaused update.
    if (m_PauseController.GetIsPaused()) {
        return;
    }
    ParticleSystem* particles = m_ParticleSystem.Get();
    if (m_DoBeamFlag && particles != nullptr) {
        particles->SetFade(m_ParticleFadeFrac);
    }
    BallHilightLine* line1 = m_BallHilightLine1.Get();
    BallHilightLine* line2 = m_BallHilightLine2.Get();
    switch (m_eStateCurrent) {
        case EStates::eFullyOn: {
            const bool line2Active = line2 != nullptr && line2->GetActive();
            const AnimatorControllerSimple* animator = m_AnimatorController.Get();
            // The run ends when the second line has gone out and the animator has finished. A
            // missing line or animator counts as finished, so the state cannot hang on it.
            if (!line2Active && (animator == nullptr || !animator->IsPlaying())) {
                Stop();
            }
            break;
        }
        case EStates::eShootingBeamsCueBallToObjectBall:
            // The line counts as arrived once it stops growing, so the second line starts while
            // the first is still retracting. A missing first line counts as arrived too.
            if (line1 != nullptr && !line1->HasReachedDestination()) {
                break;
            }
            StartBeam();
            StartObjectBallHilight();
            if (line2 != nullptr) {
                line2->SetColour(GetLineColour(m_eBallHightlightType, 2));
                line2->Trigger(m_ObjectBallPosTH, m_PocketPosTH, m_LineCollisionInfos);
            }
            m_eStateCurrent = EStates::eFullyOn;
            break;
        case EStates::eWaitingForStart:
            if (Engine::ms_TimeUpdateStartTime <= m_ShootBeamTime) {
                break;
            }
            // Without lines the sequence goes straight to fully on in the same update.
            if (m_DoLinesFlag) {
                if (line1 != nullptr) {
                    line1->SetColour(GetLineColour(m_eBallHightlightType, 1));
                    line1->Trigger(m_CueBallPosTH, m_ObjectBallPosTH, m_LineCollisionInfos);
                }
                m_eStateCurrent = EStates::eShootingBeamsCueBallToObjectBall;
            } else {
                StartBeam();
                StartObjectBallHilight();
                m_eStateCurrent = EStates::eFullyOn;
            }
            break;
        case EStates::eStopped:
            break;
    }
}

}  // namespace zp
