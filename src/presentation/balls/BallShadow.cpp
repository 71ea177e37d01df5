/*
 * Places a shadow quad under a ball and sets its strength from the ball's height. Init must supply
 * the table and ball before Tick has any effect. Drawing depends on two separate flags, on and
 * visible, which ApplyRenderer combines, so changing one keeps the other's state.
 */
#include "presentation/balls/BallShadow.h"

#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "simulation/physics/BallPhysics.h"

#include <algorithm>
#include <cmath>

namespace zp {

// A copy is a fresh shadow: it belongs to no ball until Init.
BallShadow::BallShadow(const BallShadow& other) : CloneableComponent<BallShadow>(other) {}

// The table is copied, but the ball is held by a handle, so Tick stops moving the shadow once the
// ball is gone.
void BallShadow::Init(const Table& table, Transform& ballToBeShadowFor) {
    m_Table = table;
    m_BallTransform = &ballToBeShadowFor;
}

void BallShadow::TurnOnOffManually(bool onOff) {
    m_OnFlag = onOff;
    ApplyRenderer();
    SetEnabled(onOff);
}

void BallShadow::SetVisible(bool visible) {
    m_Visible = visible;
    ApplyRenderer();
}

void BallShadow::ApplyRenderer() {
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) {
        renderer->SetEnabled(m_OnFlag && m_Visible);
    }
}

void BallShadow::ApplyAlpha() {
    // Skips the material write while the strength is unchanged. The starting value of -1 lies
    // below the clamped range, so the first Tick writes.
    if (m_MasterAlpha == m_AlphaApplied) {
        return;
    }
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (renderer == nullptr || renderer->GetSharedMaterials().empty()) {
        return;
    }
    // The quad's own material copy (made once) carries the strength, so shadows fade apart.
    renderer->GetMaterials().front()->SetFloat(d_FadeProperty, m_MasterAlpha);
    m_AlphaApplied = m_MasterAlpha;
}

void BallShadow::Tick() {
    Transform* ball = m_BallTransform.Get();
    if (ball == nullptr || !m_Table) {
        return;
    }
    const Vector3 position = ball->GetPosition();
    const float bedHeight = m_Table->centrePositionInFeetTH().y;
    const float radius = BallPhysics::d_BallRadiusInFeet;
    // Full strength at rest on the bed, 0.5 when the ball is 0.25 feet above that, and the minimum
    // of 0.25 from 0.375 feet up.
    m_MasterAlpha = std::clamp(1.0f - 2.0f * (position.y - radius - bedHeight), d_MinAlpha, 1.0f);
    ApplyAlpha();

    // Height for a ball beyond the table's outer edge, just above world height zero.
    float height = d_SurfaceOffsetInFeet;
    const bool overBed = std::fabs(position.x) < m_Table->halfWidthInFeet() + radius &&
                         std::fabs(position.z) < m_Table->halfLengthInFeet() + radius;
    const bool overEdge =
        -m_Table->outsideEdgeFootZ() < position.z && position.z < m_Table->outsideEdgeFootZ() &&
        -m_Table->outsideEdgeRightX() < position.x && position.x < m_Table->outsideEdgeRightX();
    // The bed area, widened by one ball radius, is tested first and wins where it overlaps the
    // table's outer area.
    if (overBed) {
        height = bedHeight + d_SurfaceOffsetInFeet;
    } else if (overEdge) {
        height = m_Table->outsideEdgeHeightInFeet() + d_SurfaceOffsetInFeet;
    }
    GetTransform().SetPosition(Vector3(position.x, height, position.z));
}

}  // namespace zp
