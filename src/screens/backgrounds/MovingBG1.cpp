/*
 * Runs one display plane through a loop of pictures by cross-fading between two texture slots of
 * its material. TurnOnOff(true) sets the first picture and animator state; from then on Update
 * moves the tint and the fade by the frame time and calls TriggerNext once the watched state
 * passes its mark. m_CrossFadeToggle ties the parts together: 0 or 1 picks the animator layer that
 * is started and watched, and also the slot SetTexture fills. Switching off takes time, so the
 * component stays enabled in eGoingOff until the plane reports itself completely off.
 */
#include "screens/backgrounds/MovingBG1.h"

#include "app/root/Engine.h"
#include "platform/render/DrawUniforms.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

MovingBG1::MovingBG1(const MovingBG1& other)
    : CloneableComponent<MovingBG1>(other),
      m_BGTextures(other.m_BGTextures),
      m_AnimatorTriggerNames(other.m_AnimatorTriggerNames) {}

void MovingBG1::Awake() {
    m_ChangeTintCurrent = Color(0.0f, 0.0f, 0.0f, 1.0f);
    m_ChangeTintDestination = m_ChangeTintCurrent;
    m_ChangeTintActive = false;
    m_PauseController = PauseController();
    SetEnabled(false);
    m_EOperationalState = EOperationalStates::eOff;
}

// An absent plane is not looked for again; one that is not awake yet is looked up anew on the next
// call, together with its material.
void MovingBG1::FindDisplayPlane() {
    if (m_Found) {
        return;
    }
    m_DisplayPlaneTT = GetComponent<TextureText2D3D>();
    // The plane's material is known once the plane itself is awake.
    m_Found = m_DisplayPlaneTT == nullptr || m_DisplayPlaneTT->IsAwake();
    m_DisplayPlaneMaterial = m_DisplayPlaneTT != nullptr ? m_DisplayPlaneTT->GetMaterial() : nullptr;
    if (m_DisplayPlaneMaterial) {
        // The plane draws through the cross-fade shader whatever its scene material named.
        m_DisplayPlaneMaterial->SetShaderName(DrawUniforms::d_CrossFadeShader);
    }
}

const std::shared_ptr<Material>& MovingBG1::GetDisplayPlaneMaterial() {
    FindDisplayPlane();
    return m_DisplayPlaneMaterial;
}

void MovingBG1::SetFloat(const char* name, float value) {
    if (m_DisplayPlaneMaterial) {
        m_DisplayPlaneMaterial->SetFloat(name, value);
    }
}

void MovingBG1::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    FindDisplayPlane();
    if (!bOn) {
        // The component is left enabled here, because Update has to see the plane completely off
        // before it moves on to eOff.
        m_EOperationalState = EOperationalStates::eGoingOff;
        if (m_DisplayPlaneTT != nullptr) {
            m_DisplayPlaneTT->TurnOnOffManually(false);
        }
        if (!IsEnabled()) {
            // Never on (a screen switching everything off as it starts): nothing to wait for.
            m_EOperationalState = EOperationalStates::eOff;
        }
        return;
    }
    m_TextureIndex = 0;
    m_AnimationIndex = 0;
    m_CrossFadeFracCurrent = 0.0f;
    m_CrossFadeFracDest = 0.0f;
    m_CrossFadeToggle = 0;
    // The material may still hold the position a fade had reached when it was last turned off.
    SetFloat(d_CrossFadeName, 0.0f);
    if (m_DisplayPlaneTT != nullptr && !m_AnimatorTriggerNames.empty()) {
        m_DisplayPlaneTT->StartAnimatorState(m_AnimatorTriggerNames.front(), true, m_CrossFadeToggle);
    }
    m_AnimatorStatePending = true;
    // SetTexture reads m_CrossFadeToggle, so the reset above must come first for picture 0 to land
    // in _BG1Tex.
    SetTexture();
    SetEnabled(true);
    m_EOperationalState = EOperationalStates::eOn;
    if (m_DisplayPlaneTT != nullptr) {
        m_DisplayPlaneTT->TurnOnOffManually(true);
    }
}

void MovingBG1::Pause(const std::string& requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
}

// Changes the state and the enabled flag alone; the plane is not switched. eGoingOff leaves the
// flag as it is, since Update must still run to finish the switch-off.
void MovingBG1::SetOperationalState(EOperationalStates state) {
    if (state == EOperationalStates::eOff) {
        SetEnabled(false);
    } else if (state == EOperationalStates::eOn) {
        SetEnabled(true);
    }
    m_EOperationalState = state;
}

void MovingBG1::SetNewTintColour(const Color& newTintColour, float brightenFrac, float changeTimeInSeconds) {
    FindDisplayPlane();
    m_ChangeTintDestination = newTintColour;
    m_ChangeTintBrightenDestination = brightenFrac;
    // Written as a negation so that NaN also lands here instead of reaching the divisions below.
    if (!(changeTimeInSeconds > 0.0f)) {
        // No time to blend over: the new values at once.
        m_ChangeTintCurrent = m_ChangeTintDestination;
        m_ChangeTintBrightenCurrent = m_ChangeTintBrightenDestination;
        m_ChangeTintTimeLeft = 0.0f;
        m_ChangeTintActive = false;
        ApplyTint();
        return;
    }
    m_ChangeTintTimeLeft = changeTimeInSeconds;
    // Steps are per second and start from the current values, so a call during a blend goes on
    // without a jump. Brightness 0 to 0.5 over 2 s gives 0.25 per second, or 0.025 in a 0.1 s
    // frame.
    m_ChangeTintStep = (m_ChangeTintDestination - m_ChangeTintCurrent) / changeTimeInSeconds;
    m_ChangeTintBrightenStep = (m_ChangeTintBrightenDestination - m_ChangeTintBrightenCurrent) / changeTimeInSeconds;
    m_ChangeTintActive = true;
}

void MovingBG1::ApplyTint() {
    if (m_DisplayPlaneTT != nullptr) {
        m_DisplayPlaneTT->SetColour(m_ChangeTintCurrent);
    }
    SetFloat(d_BrightenName, m_ChangeTintBrightenCurrent);
}

void MovingBG1::Update() {
    FindDisplayPlane();
    if (m_AnimatorStatePending && m_DisplayPlaneTT != nullptr) {
        // A fired trigger takes effect in an animation step after it: until the layer reports a
        // state under way, it still reports the one it is leaving (a state without a clip reads
        // as ended), which must not count as the new one passing its mark. Watched while paused
        // too, since the animator goes on meanwhile.
        m_AnimatorStatePending =
            m_DisplayPlaneTT->GetAnimatorPlaybackPositionFrac(m_CrossFadeToggle) > d_TriggerNextPlaybackFrac;
    }
    // While paused, tint and cross-fade stand still and eGoingOff does not become eOff.
    if (m_PauseController.GetIsPaused()) {
        return;
    }
    if (m_EOperationalState == EOperationalStates::eGoingOff &&
        (m_DisplayPlaneTT == nullptr || m_DisplayPlaneTT->IsCompletelyOff())) {
        SetOperationalState(EOperationalStates::eOff);
        return;
    }
    const float deltaTime = Engine::ms_TimeUpdateDeltaTime;
    if (m_ChangeTintActive) {
        m_ChangeTintTimeLeft -= deltaTime;
        m_ChangeTintCurrent = m_ChangeTintCurrent + m_ChangeTintStep * deltaTime;
        m_ChangeTintBrightenCurrent += m_ChangeTintBrightenStep * deltaTime;
        // The last frame can overstep, so the exact targets replace the summed values before
        // ApplyTint sends them.
        if (m_ChangeTintTimeLeft < 0.0f) {
            m_ChangeTintCurrent = m_ChangeTintDestination;
            m_ChangeTintBrightenCurrent = m_ChangeTintBrightenDestination;
            m_ChangeTintActive = false;
        }
        ApplyTint();
    }
    // Comparing floats exactly works because a step past the target is set to the target itself.
    // At 0.1 s a frame the fade moves about 0.067 and needs about 15 frames.
    if (m_CrossFadeFracCurrent != m_CrossFadeFracDest) {
        m_CrossFadeFracCurrent += m_CrossFadeStep * deltaTime;
        if ((m_CrossFadeStep > 0.0f && m_CrossFadeFracCurrent > m_CrossFadeFracDest) ||
            (m_CrossFadeStep < 0.0f && m_CrossFadeFracCurrent < m_CrossFadeFracDest)) {
            m_CrossFadeFracCurrent = m_CrossFadeFracDest;
        }
        SetFloat(d_CrossFadeName, m_CrossFadeFracCurrent);
    }
    if (!m_AnimatorStatePending && m_DisplayPlaneTT != nullptr &&
        m_DisplayPlaneTT->GetAnimatorPlaybackPositionFrac(m_CrossFadeToggle) > d_TriggerNextPlaybackFrac) {
        TriggerNext();
    }
}

void MovingBG1::TriggerNext() {
    FindDisplayPlane();
    // From toggle 0 the fade heads for 1, where _BG2Tex shows, and from toggle 1 back to 0. Called
    // during a fade, it turns round from the position reached.
    if (m_CrossFadeToggle == 0) {
        m_CrossFadeFracDest = 1.0f;
        m_CrossFadeStep = d_CrossFadeStepPerSecond;
    } else {
        m_CrossFadeFracDest = 0.0f;
        m_CrossFadeStep = -d_CrossFadeStepPerSecond;
    }
    // Flipped before the calls below, which would otherwise restart the outgoing layer and replace
    // the picture being faded out.
    m_CrossFadeToggle = 1 - m_CrossFadeToggle;
    if (++m_AnimationIndex >= static_cast<int>(m_AnimatorTriggerNames.size())) {
        m_AnimationIndex = 0;
    }
    if (++m_TextureIndex >= static_cast<int>(m_BGTextures.size())) {
        m_TextureIndex = 0;
    }
    if (m_DisplayPlaneTT != nullptr && !m_AnimatorTriggerNames.empty()) {
        m_DisplayPlaneTT->StartAnimatorState(m_AnimatorTriggerNames[static_cast<std::size_t>(m_AnimationIndex)], true,
                                             m_CrossFadeToggle);
    }
    m_AnimatorStatePending = true;
    SetTexture();
}

void MovingBG1::SetTexture() {
    FindDisplayPlane();
    // With no picture for the index, as with an empty list, the slot keeps the texture it has.
    if (m_DisplayPlaneTT == nullptr || m_TextureIndex < 0 ||
        m_TextureIndex >= static_cast<int>(m_BGTextures.size())) {
        return;
    }
    m_DisplayPlaneTT->SetTexture(m_BGTextures[static_cast<std::size_t>(m_TextureIndex)], 0,
                                 m_CrossFadeToggle == 1 ? d_BG2TexName : d_BG1TexName);
}

}  // namespace zp
