/*
 * Cycles a lens flare's colour. Awake finds the flare and copies its colour, and since later steps
 * write only red, green and blue, the alpha stays the flare's own. Update advances a fraction,
 * picks the current pair of colours and writes the blend back. SetDetailLevel looks the flare up
 * itself when the pointer is still empty.
 */
#include "presentation/fx/SpotLight.h"

#include "platform/render/LensFlare.h"
#include "platform/time/Time.h"

namespace zp {

SpotLight::SpotLight(const SpotLight& other)
    : CloneableComponent<SpotLight>(other),
      m_Colour1(other.m_Colour1),
      m_Colour2(other.m_Colour2),
      m_Colour3(other.m_Colour3),
      m_Colour4(other.m_Colour4),
      m_fSpeed(other.m_fSpeed),
      m_FlareSlow(other.m_FlareSlow),
      m_FlareFast(other.m_FlareFast) {}

void SpotLight::GetSceneRefs() {
    m_LensFlare = GetComponent<LensFlare>();
}

void SpotLight::Awake() {
    GetSceneRefs();
    if (m_LensFlare != nullptr) {
        m_Colour = m_LensFlare->m_Color;
    }
    m_iColorFadingTo = 0;
    m_fFrac = 0.0f;
}

void SpotLight::Update() {
    if (m_LensFlare == nullptr || !m_LensFlare->IsEnabled()) {
        return;
    }
    // Speed counts segments per second: at 0.5 one fade takes 2 s and the whole ring 8 s.
    m_fFrac += m_fSpeed * Time::GetDeltaTime();
    if (m_fFrac >= 1.0f) {
        // One segment a frame at most, however long the frame.
        m_fFrac = 0.0f;
        m_iColorFadingTo = (m_iColorFadingTo + 1) % 4;
    }
    const Color* from = &m_Colour1;
    const Color* to = &m_Colour2;
    // The index names a segment by its starting colour: 0 fades colour 1 to 2, and 3 fades colour
    // 4 back to 1, closing the ring.
    switch (m_iColorFadingTo) {
        case 1:
            from = &m_Colour2;
            to = &m_Colour3;
            break;
        case 2:
            from = &m_Colour3;
            to = &m_Colour4;
            break;
        case 3:
            from = &m_Colour4;
            to = &m_Colour1;
            break;
        default:
            break;
    }
    m_Colour.r = from->r + m_fFrac * (to->r - from->r);
    m_Colour.g = from->g + m_fFrac * (to->g - from->g);
    m_Colour.b = from->b + m_fFrac * (to->b - from->b);
    m_LensFlare->m_Color = m_Colour;
}

void SpotLight::SetDetailLevel(EDetailLevel eDetailLevel) {
    if (m_LensFlare == nullptr) {
        GetSceneRefs();
    }
    if (m_LensFlare == nullptr) {
        return;
    }
    if (eDetailLevel == EDetailLevel::eHigh) {
        m_LensFlare->m_Flare = m_FlareSlow;
    } else if (eDetailLevel == EDetailLevel::eLow) {
        m_LensFlare->m_Flare = m_FlareFast;
    }
}

}  // namespace zp
