// Shows how good the human player's chosen shot is: a light line from the cue ball to the object
// ball, then one from the object ball to the pocket, each coloured for the verdict, then an
// outline and a flash on the object ball and, when asked, a beam of light with particles. A
// component on the template "HudHighlighter"'s root, beside its animator; the head-up display
// owns the copy and drives it for each new aim.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "simulation/physics/LineCollisionInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zp {

class AnimatorControllerSimple;
class BallHilightLine;
class ParticleSystem;
class TextureText2D3D;

class BallHighlighter : public CloneableComponent<BallHighlighter> {
public:
    enum class EHilghtTypes : std::int32_t {
        eSuccess = 0,
        eChalkable = 1,
        eBallBetweenCueBallAndObjectBall = 2,
        eBallBetweenObjectBallAndPocket = 3,
        eBallBetweenBoth = 4,
        eFailure = 5,
    };

    enum class EStates : std::int32_t {
        eStopped = 0,
        eWaitingForStart = 1,
        eShootingBeamsCueBallToObjectBall = 2,
        eFullyOn = 3,
    };

    // The shipped template (data/templates/HudHighlighter.tpl.json) and the children it finds.
    static constexpr const char* d_TemplateName = "HudHighlighter";
    static constexpr const char* d_BeamChildName = "LightBeam";
    static constexpr const char* d_OutlineChildName = "BallOutline";
    // The points given are at bed height; the lines run this much above it.
    static constexpr float d_PointRaiseInFeet = 0.03f;
    // From a raised point to the ball's centre.
    static constexpr float d_FlashRaiseInFeet = 0.06375f;
    // Without the beam the outline stands larger and higher.
    static constexpr float d_OutlineScaleWithoutBeam = 1.31f;
    static constexpr float d_OutlineRaiseWithoutBeamInFeet = 0.02777195f;

    BallHighlighter() = default;
    // A copy carries the editor data; it finds its parts when it wakes.
    BallHighlighter(const BallHighlighter& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Editor data ----
    Color m_LineColourSuccess = Color(0.2f, 1.0f, 0.3f, 1.0f);
    Color m_LineColourChalkable = Color(1.0f, 0.65f, 0.1f, 1.0f);
    Color m_LineColourFailure = Color(1.0f, 0.15f, 0.1f, 1.0f);
    // Cue ball to object ball, and object ball to pocket.
    Handle<BallHilightLine> m_BallHilightLine1;
    Handle<BallHilightLine> m_BallHilightLine2;
    // The flash on the object ball.
    Handle<AnimatorControllerSimple> m_BallHilightFlash;
    // Copied to the beam particles' "_Fade" every frame; each trigger resets it, animations may
    // move it.
    float m_ParticleFadeFrac = 0.0f;

    // The aim: the three points at bed height, the balls across its legs, the start delay, and
    // whether to draw the lines. Moves the highlighter over the object ball.
    void SetBallToHighlight(const Vector3& cueBallPosTH, const Vector3& objectBallPosTH,
                            const std::vector<LineCollisionInfo>& lineCollisionInfos,
                            const Vector3& pocketPos, float delayAtStartInSeconds, bool doLinesFlag);
    // Starts the sequence for the verdict, stopping the one running.
    void Trigger(EHilghtTypes eBallHighlightType, bool doBeamFlag);
    void Stop();
    // Pauses itself and both animators under the requester's name; the lines keep running.
    void Pause(const std::string& requestersName, bool pauseFlag);
    void SetVisible(bool visibleFlag);
    // Flashes beam, outline and particles; only while visible and fully on.
    void SetFlash(bool flashOn);

    // The colour of a line (1 or 2) for a verdict, and the animation trigger of a verdict.
    Color GetLineColour(EHilghtTypes eType, int lineNumber) const;
    static const char* GetTriggerName(EHilghtTypes eType);

    // Read-outs.
    EStates GetState() const { return m_eStateCurrent; }
    EHilghtTypes GetHighlightType() const { return m_eBallHightlightType; }
    bool GetVisibleFlag() const { return m_VisibleFlag; }
    bool GetDoBeamFlag() const { return m_DoBeamFlag; }
    bool GetDoLinesFlag() const { return m_DoLinesFlag; }
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }
    const Vector3& GetCueBallPos() const { return m_CueBallPosTH; }
    const Vector3& GetObjectBallPos() const { return m_ObjectBallPosTH; }
    const Vector3& GetPocketPos() const { return m_PocketPosTH; }
    BallHilightLine* GetLine1() const { return m_BallHilightLine1.Get(); }
    BallHilightLine* GetLine2() const { return m_BallHilightLine2.Get(); }
    TextureText2D3D* GetBeam() const { return m_BeamTT.Get(); }
    TextureText2D3D* GetOutline() const { return m_BallOutlineTT.Get(); }
    ParticleSystem* GetParticleSystem() const { return m_ParticleSystem.Get(); }
    AnimatorControllerSimple* GetAnimator() const { return m_AnimatorController.Get(); }
    const Vector3& GetOutlineScaleOriginal() const { return m_BallOutlineScaleOriginal; }

protected:
    void Awake() override;
    void Update() override;

private:
    void StartBeam();
    void StartObjectBallHilight();
    void ApplyVisibility(bool shownFlag);

    EStates m_eStateCurrent = EStates::eStopped;
    bool m_VisibleFlag = false;
    Handle<AnimatorControllerSimple> m_AnimatorController;
    Handle<TextureText2D3D> m_BeamTT;
    Handle<TextureText2D3D> m_BallOutlineTT;
    // Drawn through its own renderer switch (the system is its own renderer here).
    Handle<ParticleSystem> m_ParticleSystem;
    EHilghtTypes m_eBallHightlightType = EHilghtTypes::eSuccess;
    Vector3 m_CueBallPosTH;
    Vector3 m_ObjectBallPosTH;
    Vector3 m_PocketPosTH;
    std::vector<LineCollisionInfo> m_LineCollisionInfos;
    float m_ShootBeamTime = 0.0f;
    float m_DelayAtStartInSeconds = 0.0f;
    bool m_DoLinesFlag = false;
    bool m_DoBeamFlag = false;
    Vector3 m_BallOutlineScaleOriginal{1.0f, 1.0f, 1.0f};
    PauseController m_PauseController;
};

}  // namespace zp
