/*
 * Blends two colours over time, one for the vignette and one shared by the scrolling planes, and
 * writes them to the meshes. SetNewTintColour fixes the ends and speed of a blend, Update advances
 * it by the frame time and ApplyColours passes the result on. TurnOnOff and SetNewTintColour both
 * call ReadColours first, because the meshes may wake later than this component.
 */
#include "screens/backgrounds/BGTint.h"

#include "app/root/Engine.h"
#include "platform/math/Mathf.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

namespace {

Color WithAlpha(const Color& colour, float alpha) {
    return {colour.r, colour.g, colour.b, alpha};
}

}  // namespace

// Only the plane handles are copied. The colours and m_ColoursRead keep their defaults, so a copy
// reads its own meshes afresh.
BGTint::BGTint(const BGTint& other) : CloneableComponent<BGTint>(other), e_ScrollingPlanes(other.e_ScrollingPlanes) {}

void BGTint::RemapReferences(const CloneMap& map) {
    for (Handle<TextureText2D3D>& plane : e_ScrollingPlanes) {
        plane = map.Map(plane);
    }
}

void BGTint::Awake() {
    m_VignetteTT = GetComponent<TextureText2D3D>();
    m_ColourChangeActive = false;
    m_ColourChangeFrac = 1.0f;
    m_PauseController = PauseController();
    // Starts disabled; TurnOnOff enables it, while SetNewTintColour leaves the enabled state
    // alone.
    SetEnabled(false);
}

void BGTint::ReadColours() {
    if (m_ColoursRead) {
        return;
    }
    // Both planes share one colour and alpha, taken from the first.
    TextureText2D3D* plane = e_ScrollingPlanes[0].Get();
    // Returns with m_ColoursRead still false, so a later call tries again. A missing mesh doesn't
    // hold up the read; white stands in for its colour.
    if ((m_VignetteTT != nullptr && !m_VignetteTT->IsAwake()) || (plane != nullptr && !plane->IsAwake())) {
        return;
    }
    m_ColoursRead = true;
    m_ColourOverlayCurr = m_VignetteTT != nullptr ? m_VignetteTT->GetColour() : Color::White();
    m_ColourOverlayOld = m_ColourOverlayCurr;
    m_ColourOverlayNew = m_ColourOverlayCurr;
    m_ColourOverlayAlpha = m_ColourOverlayCurr.a;
    m_ColourScrollingPlaneCurr = plane != nullptr ? plane->GetColour() : Color::White();
    m_ColourScrollingPlaneOld = m_ColourScrollingPlaneCurr;
    m_ColourScrollingPlaneNew = m_ColourScrollingPlaneCurr;
    m_ColourScrollingPlaneAlpha = m_ColourScrollingPlaneCurr.a;
}

void BGTint::TurnOnOff(bool bOn, const std::string& parameterString) {
    (void)parameterString;
    ReadColours();
    if (m_VignetteTT != nullptr) {
        m_VignetteTT->TurnOnOffManually(bOn);
    }
    for (const Handle<TextureText2D3D>& handle : e_ScrollingPlanes) {
        if (TextureText2D3D* plane = handle.Get()) {
            plane->TurnOnOffManually(bOn);
        }
    }
    SetEnabled(bOn);
}

void BGTint::Pause(const std::string& requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
}

void BGTint::SetNewTintColour(const Color& newTintColourOverlay, const Color& newTintColourScrollingPlane,
                              float changeTimeInSeconds) {
    ReadColours();
    // Starts from the colour shown now, so a new tint set halfway through a blend causes no jump.
    m_ColourOverlayOld = m_ColourOverlayCurr;
    m_ColourScrollingPlaneOld = m_ColourScrollingPlaneCurr;
    m_ColourOverlayNew = WithAlpha(newTintColourOverlay, m_ColourOverlayAlpha);
    m_ColourScrollingPlaneNew = WithAlpha(newTintColourScrollingPlane, m_ColourScrollingPlaneAlpha);
    // Written as a negation so that NaN takes this branch too.
    if (!(changeTimeInSeconds > 0.0f)) {
        // No time to blend over: the new colours at once, not a step of 1 / 0.
        m_ColourOverlayCurr = m_ColourOverlayOld = m_ColourOverlayNew;
        m_ColourScrollingPlaneCurr = m_ColourScrollingPlaneOld = m_ColourScrollingPlaneNew;
        m_ColourChangeFrac = 1.0f;
        m_ColourChangeStep = 0.0f;
        m_ColourChangeActive = false;
        ApplyColours();
        return;
    }
    m_ColourChangeFrac = 0.0f;
    // Fraction gained per second: a change time of 2 gives 0.5, so a frame of 0.1 seconds adds
    // 0.05.
    m_ColourChangeStep = 1.0f / changeTimeInSeconds;
    m_ColourChangeActive = true;
}

void BGTint::ApplyColours() {
    if (m_VignetteTT != nullptr) {
        m_VignetteTT->SetColour(m_ColourOverlayCurr);
    }
    for (const Handle<TextureText2D3D>& handle : e_ScrollingPlanes) {
        if (TextureText2D3D* plane = handle.Get()) {
            plane->SetColour(m_ColourScrollingPlaneCurr);
        }
    }
}

void BGTint::Update() {
    if (!m_ColourChangeActive || m_PauseController.GetIsPaused()) {
        return;
    }
    // The colour is computed before the fraction grows, so the first update still shows the old
    // one. With a step of 2 and frames of 0.25 seconds, t is 0, then 0.5; the third update finds 1
    // and takes the else branch, which sets the new colours exactly, however far the last step
    // overshot.
    if (m_ColourChangeFrac < 1.0f) {
        const float t = Mathf::Clamp01(m_ColourChangeFrac);
        m_ColourOverlayCurr = m_ColourOverlayOld + (m_ColourOverlayNew - m_ColourOverlayOld) * t;
        m_ColourScrollingPlaneCurr = m_ColourScrollingPlaneOld + (m_ColourScrollingPlaneNew - m_ColourScrollingPlaneOld) * t;
        m_ColourChangeFrac += m_ColourChangeStep * Engine::ms_TimeUpdateDeltaTime;
    } else {
        m_ColourChangeActive = false;
        m_ColourChangeFrac = 1.0f;
        m_ColourOverlayCurr = m_ColourOverlayOld = m_ColourOverlayNew;
        m_ColourScrollingPlaneCurr = m_ColourScrollingPlaneOld = m_ColourScrollingPlaneNew;
    }
    ApplyColours();
}

}  // namespace zp
