/*
 * Builds one quad per page into a single mesh and shows the current page by switching texture
 * coordinates between a lit and an unlit picture. SetSizeInPages builds the row with every dot
 * unlit, so SetPosition has to follow it to light one. TurnOnOffManually starts a timed switch
 * that Update advances; the row is drawn from the start of switching on and until the end of
 * switching off.
 */
#include "ui/indicators/MenuTablePositionDots.h"

#include "app/root/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zp {

MenuTablePositionDots::MenuTablePositionDots(const MenuTablePositionDots& other)
    : CloneableComponent(other),
      m_DotsMaterial(other.m_DotsMaterial),
      m_DotsCenterPos(other.m_DotsCenterPos),
      m_DotSize(other.m_DotSize),
      m_DotSpacingFrac(other.m_DotSpacingFrac),
      m_DotUVSizeFrac(other.m_DotUVSizeFrac),
      m_OnDotTopLeftUV(other.m_OnDotTopLeftUV),
      m_OffDotTopLeftUV(other.m_OffDotTopLeftUV) {}

std::shared_ptr<Texture2D> MenuTablePositionDots::GetBuiltInDotsTexture() {
    // The static local builds the texture on the first call, and later calls share the same one.
    static const std::shared_ptr<Texture2D> texture = [] {
        constexpr int d_Size = 32;
        auto made = std::make_shared<Texture2D>("PageDots", d_Size * 2, d_Size);
        made->m_MipMaps = false;
        const float radius = static_cast<float>(d_Size) * 0.4f;
        for (int half = 0; half < 2; ++half) {
            const Color32 colour = half == 0 ? Color32(255, 255, 255, 255) : Color32(110, 110, 110, 255);
            for (int y = 0; y < d_Size; ++y) {
                for (int x = 0; x < d_Size; ++x) {
                    // Adding 0.5 measures from the pixel's centre, which keeps the disc symmetric:
                    // columns 15 and 16 lie at -0.5 and 0.5. The radius of 12.8 leaves three
                    // columns undrawn on each side, keeping the two discs apart.
                    const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(d_Size) / 2.0f;
                    const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(d_Size) / 2.0f;
                    if (dx * dx + dy * dy <= radius * radius) {
                        made->SetPixel(half * d_Size + x, y, colour);
                    }
                }
            }
        }
        made->Apply();
        return made;
    }();
    return texture;
}

void MenuTablePositionDots::Awake() {
    if (m_DotsMaterial && !m_DotsMaterial->GetTexture(Material::d_MainTex)) {
        // The material is copied before it gets the texture, so others that share the original are
        // not changed.
        m_DotsMaterial = m_DotsMaterial->Copy();
        m_DotsMaterial->SetTexture(Material::d_MainTex, GetBuiltInDotsTexture());
    }
    SetEnabled(false);
}

void MenuTablePositionDots::TurnOnOffManually(bool bOn) {
    m_OnFlag = bOn;
    m_bFading = true;
    if (bOn) {
        SetEnabled(true);
        // Switching on starts from 0 and takes 1 / 2.5 = 0.4 seconds. Switching off carries on
        // from the fraction reached, so from 0.35 it takes 0.35 / 3.5 = 0.1 seconds.
        m_fFadeFrac = 0.0f;
        m_fFadeStep = d_FadeInStepPerSecond;
        // There is no mesh before the first SetSizeInPages; in that case m_OnFlag makes the build
        // turn on rendering itself.
        if (m_DynamicMesh) {
            m_DynamicMesh->EnableRender(true);
        }
        return;
    }
    m_fFadeStep = d_FadeOutStepPerSecond;
    if (!IsEnabled()) {
        // Never on, or off already: nothing to time.
        FinishSwitchOff();
    }
}

void MenuTablePositionDots::FinishSwitchOff() {
    m_fFadeFrac = 0.0f;
    m_bFading = false;
    if (m_DynamicMesh) {
        m_DynamicMesh->EnableRender(false);
    }
    SetEnabled(false);
}

void MenuTablePositionDots::Update() {
    if (!m_bFading) {
        return;
    }
    // The fraction times the switch only; the dots' colour is left as it is.
    m_fFadeFrac += m_fFadeStep * Engine::ms_TimeUpdateDeltaTime;
    // The sign of the step tells the direction. A finished switch-on only stops the timing, while
    // a finished switch-off also hides the mesh and disables the component.
    if (m_fFadeStep >= 0.0f) {
        if (m_fFadeFrac >= 1.0f) {
            m_fFadeFrac = 1.0f;
            m_bFading = false;
        }
    } else if (m_fFadeFrac <= 0.0f) {
        FinishSwitchOff();
    }
}

void MenuTablePositionDots::SetSizeInPages(float pages) {
    // Rounds to whole dots: 2.4 pages give 2 dots and 2.5 give 3.
    const int count = static_cast<int>(pages + 0.5f);
    const float r = Engine::GetAspectRatioActual();
    // Worked out from the editor value each time, so a second call spaces the dots the same.
    const Vector3 spacing(m_DotSpacingFrac.x * r, m_DotSpacingFrac.y, m_DotSpacingFrac.z);
    const float c = static_cast<float>(count - 1) / 2.0f;
    m_NumDots = count > 0 ? count : 0;
    m_SpacingUsed = spacing;
    m_SpacingXUsed = spacing.x;
    // The centre is a 0..1 fraction mapped to -r..r across and -1..1 upright, and the first dot
    // lies half the row before it. With aspect ratio 1.5, spacing 0.08 and 3 dots, the spacing
    // becomes 0.12 and the dots sit at -0.12, 0 and 0.12.
    m_FirstDotCentre = Vector3(r * (2.0f * m_DotsCenterPos.x - 1.0f) - spacing.x * c,
                               (2.0f * m_DotsCenterPos.y - 1.0f) - spacing.y * c, m_DotsCenterPos.z - spacing.z * c);

    // The new builder takes over the object's mesh and materials from an earlier row.
    m_DynamicMesh.reset();
    m_DynamicMesh.emplace(GetSceneObject());
    m_DynamicMesh->SubObjectStart(m_DotsMaterial);
    // Planes are added in dot order, because SetDotPicture uses the dot's index to find its plane.
    for (int i = 0; i < m_NumDots; ++i) {
        m_DynamicMesh->AddPlane(GetDotCentre(i), m_DotSize.x, m_DotSize.y, m_DotUVSizeFrac.x, m_DotUVSizeFrac.y,
                                false);
    }
    m_DynamicMesh->SubObjectEnd();
    m_DynamicMesh->ObjectEnd();
    // The rebuilt row has no lit dot, whatever was lit before.
    m_LitDot = -1;
    for (int i = 0; i < m_NumDots; ++i) {
        SetDotPicture(i, m_OffDotTopLeftUV);
    }
    // Rebuilt while on: the row stays drawn.
    if (m_OnFlag) {
        m_DynamicMesh->EnableRender(true);
    }
}

Vector3 MenuTablePositionDots::GetDotCentre(int dotIndex) const {
    const auto i = static_cast<float>(dotIndex);
    return Vector3(m_FirstDotCentre.x + m_SpacingUsed.x * i, m_FirstDotCentre.y + m_SpacingUsed.y * i,
                   m_FirstDotCentre.z + m_SpacingUsed.z * i);
}

void MenuTablePositionDots::SetDotPicture(int dotIndex, const Vector2& topLeftUV) {
    if (!m_DynamicMesh) {
        return;
    }
    const float u = topLeftUV.x;
    const float v = topLeftUV.y;
    const float w = m_DotUVSizeFrac.x;
    const float h = m_DotUVSizeFrac.y;
    // The corner is given from the top of the picture while texture v runs upwards, hence 1 - v.
    // The default unlit corner (0.5, 0) with size (0.5, 1) covers u 0.5 to 1 and v 1 down to 0.
    // The order of the four entries has to match the plane's vertices.
    const std::array<Vector2, DynamicMesh::d_VerticesPerPlane> uvs{
        Vector2(u, 1.0f - v), Vector2(u, 1.0f - (v + h)), Vector2(u + w, 1.0f - v), Vector2(u + w, 1.0f - (v + h))};
    m_DynamicMesh->SetUVsForSubObject(0, dotIndex, uvs);
}

void MenuTablePositionDots::SetPosition(float position, bool snap) {
    (void)snap;
    // Every caller passes the fraction of its scroll range (as the scroll bar reads it), so the lit
    // dot is the one nearest that fraction of the row; a position outside 0..1 (or not a number)
    // lights the end dot it lies beyond.
    const float frac = position > 0.0f ? std::min(position, 1.0f) : 0.0f;
    // With 5 dots, 0.3 gives 1.2 and lights dot 1, while 0.4 gives 1.6 and lights dot 2.
    m_LitDot = m_NumDots > 0 ? static_cast<int>(std::lround(frac * static_cast<float>(m_NumDots - 1))) : -1;
    for (int i = 0; i < m_NumDots; ++i) {
        SetDotPicture(i, i == m_LitDot ? m_OnDotTopLeftUV : m_OffDotTopLeftUV);
    }
}

}  // namespace zp
