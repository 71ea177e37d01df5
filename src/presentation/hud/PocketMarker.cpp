/*
 * Points out a pocket with a few triangles that slide and fade in a repeating cycle.
 * SetHilightPosition stores the pocket's position, normal and turn, Update advances
 * m_MovementFrac, and both then call SetAlphaAndTransform, which works out placement, alphas and
 * offsets from the stored values. m_PlanViewFlag chooses between a flat marker above the pocket
 * with triangles 0 to 2 and an upright one behind it with triangles 0 to 3. InitOnLevelLoad has to
 * supply the table before a pocket can be chosen, and TurnOnOffManually starts and stops the
 * cycle.
 */
#include "presentation/hud/PocketMarker.h"

#include "app/root/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/scenefiles/ComponentLoaderRegistry.h"
#include "simulation/physics/Table.h"

namespace zp {

namespace {
// The position of a name in this list is the index by which the alphas and offsets address the
// triangle.
constexpr std::array<const char*, PocketMarker::d_NumTris> d_TriNames{"Tri1", "Tri2", "Tri3", "Tri4"};
}  // namespace

void PocketMarker::RemapReferences(const CloneMap& map) {
    for (std::size_t i = 0; i < m_TriTransforms.size(); ++i) {
        m_TriTransforms[i] = map.Map(m_TriTransforms[i]);
        m_TriTTs[i] = map.Map(m_TriTTs[i]);
    }
}

void PocketMarker::Awake() {
    for (std::size_t i = 0; i < m_TriTransforms.size(); ++i) {
        // A child that is not found leaves null entries, which the later steps skip.
        Transform* tri = GetTransform().Find(d_TriNames[i]);
        m_TriTransforms[i] = tri;
        m_TriTTs[i] = tri != nullptr ? tri->GetSceneObject().GetComponent<TextureText2D3D>() : nullptr;
        // The rest position is kept apart because SetAlphaAndTransform adds its offset to it
        // afresh each time; adding to the current position would make the triangles wander off.
        m_TriPositionsOriginal[i] = tri != nullptr ? tri->GetLocalPosition() : Vector3();
        m_TriPositions[i] = m_TriPositionsOriginal[i];
    }
    m_PauseController = PauseController();
    m_OnFlag = false;
    SetEnabled(false);
}

TextureText2D3D* PocketMarker::GetTri(int index) const {
    if (index < 0 || index >= d_NumTris) {
        return nullptr;
    }
    return m_TriTTs[static_cast<std::size_t>(index)].Get();
}

void PocketMarker::InitOnLevelLoad(const Table* table) {
    m_Table = table;
}

void PocketMarker::SetHilightPosition(GameAITypes::EPockets ePocketBeingAimedAt, Camera* cameraToLookAt) {
    using EPockets = GameAITypes::EPockets;
    // The camera is stored even without a table; everything after this needs one.
    m_CameraToLookAt = cameraToLookAt;
    if (m_Table == nullptr) {
        return;
    }
    const Table& t = *m_Table;
    switch (ePocketBeingAimedAt) {
        case EPockets::eFootLeft:
            m_MarkerPos = t.footPocketLeftCentreTH();
            m_MarkerNormal = t.footPocketLeftEntranceNormal();
            // This turn is used only in plan view. Left pockets are negative and right ones
            // positive, with 45, 90 and 135 degrees from foot to head.
            m_PlanViewRot = -45.0f;
            break;
        case EPockets::eFootRight:
            m_MarkerPos = t.footPocketRightCentreTH();
            m_MarkerNormal = t.footPocketRightEntranceNormal();
            m_PlanViewRot = 45.0f;
            break;
        case EPockets::eMiddleLeft:
            m_MarkerPos = t.middlePocketLeftCentreTH();
            m_MarkerNormal = t.middlePocketLeftEntranceNormal();
            m_PlanViewRot = -90.0f;
            break;
        case EPockets::eMiddleRight:
            m_MarkerPos = t.middlePocketRightCentreTH();
            m_MarkerNormal = t.middlePocketRightEntranceNormal();
            m_PlanViewRot = 90.0f;
            break;
        case EPockets::eHeadLeft:
            m_MarkerPos = t.headPocketLeftCentreTH();
            m_MarkerNormal = t.headPocketLeftEntranceNormal();
            m_PlanViewRot = -135.0f;
            break;
        case EPockets::eHeadRight:
            m_MarkerPos = t.headPocketRightCentreTH();
            m_MarkerNormal = t.headPocketRightEntranceNormal();
            m_PlanViewRot = 135.0f;
            break;
        default:
            // The normal is left as it was.
            m_MarkerPos = t.footPocketLeftCentreTH();
            m_PlanViewRot = 0.0f;
            break;
    }
    SetAlphaAndTransform();
}

void PocketMarker::SetAlphaAndTransform() {
    Transform& transform = GetTransform();
    if (m_Table != nullptr) {
        const float bed = m_Table->centrePositionInFeetTH().y;
        // In plan view the marker sits over the pocket centre; otherwise it is moved against the
        // entrance normal. With the pocket at x = 2 and a normal of (1, 0, 0), it stands at 2
        // minus d_DistanceBehindPocketInFeet, at bed height.
        const float behind = m_PlanViewFlag ? 0.0f : d_DistanceBehindPocketInFeet;
        const Vector3 position(m_MarkerPos.x - behind * m_MarkerNormal.x,
                               m_PlanViewFlag ? bed + d_PlanViewHeightInFeet : bed,
                               m_MarkerPos.z - behind * m_MarkerNormal.z);
        transform.SetPosition(position);
    }
    if (m_PlanViewFlag) {
        transform.SetEulerAngles({90.0f, m_PlanViewRot, 0.0f});
    } else if (const Camera* camera = m_CameraToLookAt.Get()) {
        // Uses the camera's heading, not the direction to the camera. A forward of (0.6, -0.8, 0)
        // flattens to (0.6, 0, 0) and becomes (1, 0, 0). The position has to be set before this,
        // as the LookAt target is built from it.
        const Vector3 forward = camera->GetTransform().GetForward();
        const Vector3 flat(forward.x, 0.0f, forward.z);
        // A camera looking straight down gives no horizontal direction: keep the last turn.
        if (flat.x != 0.0f || flat.z != 0.0f) {
            transform.LookAt(transform.GetPosition() + flat.Normalized(), Vector3::Up());
        }
    }

    // The lead triangle fades in over the first third of the cycle (alpha 0.3 at 0.1) and triangle
    // 0 fades out over the last quarter (alpha 0.4 at 0.9). Both are near 0 around the wrap, when
    // the offsets jump back.
    const int lead = m_PlanViewFlag ? 2 : 3;
    if (TextureText2D3D* tri = GetTri(lead)) {
        tri->SetMasterAlpha(m_MovementFrac < 0.33333f ? 3.0f * m_MovementFrac : 1.0f);
    }
    if (TextureText2D3D* tri = GetTri(0)) {
        tri->SetMasterAlpha(m_MovementFrac > 0.75f ? 1.0f - 4.0f * (m_MovementFrac - 0.75f) : 1.0f);
    }
    // The offset shrinks from d_TriMoveDistance at the start of the cycle to none at its end. In
    // plan view triangle 3 is left out, its alpha having been set to 0 when that view was applied.
    for (int i = 0; i <= lead; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        m_TriPositions[k] = m_TriPositionsOriginal[k] +
                            Vector3(0.0f, (1.0f - m_MovementFrac) * d_TriMoveDistance, 0.0f);
        if (m_TriTransforms[k] != nullptr) {
            m_TriTransforms[k]->SetLocalPosition(m_TriPositions[k]);
        }
    }
}

void PocketMarker::Update() {
    // A pause also keeps the marker from following the camera, as the placement below is skipped.
    if (m_PauseController.GetIsPaused()) {
        return;
    }
    m_MovementFrac += Engine::ms_TimeUpdateDeltaTime * d_CycleRate;
    if (m_MovementFrac >= 1.0f) {
        // Subtracting 1 keeps the surplus, so 1.02 goes on as 0.02 and the pace stays even across
        // the wrap.
        m_MovementFrac -= 1.0f;
    }
    SetAlphaAndTransform();
}

void PocketMarker::TurnOnOffManually(bool bOn) {
    if (bOn == m_OnFlag) {
        return;
    }
    // Set before SetPlanViewOnOff is called below, which returns early while this flag is off.
    m_OnFlag = bOn;
    for (int i = 0; i < d_NumTris; ++i) {
        if (TextureText2D3D* tri = GetTri(i)) {
            tri->TurnOnOffManually(bOn);
        }
    }
    if (TextureText2D3D* tri = GetTri(3)) {
        tri->SetMasterAlpha(0.0f);
    }
    if (m_PlanViewFlag) {
        if (TextureText2D3D* tri = GetTri(2)) {
            tri->SetMasterAlpha(0.0f);
        }
    }
    if (bOn) {
        SetPlanViewOnOff(m_PlanViewFlag);
    }
    m_MovementFrac = 0.0f;
    SetEnabled(bOn);
}

void PocketMarker::SetPlanViewOnOff(bool bOn) {
    // Stored even while the marker is off; TurnOnOffManually applies it at the next switch on.
    m_PlanViewFlag = bOn;
    if (!m_OnFlag) {
        return;
    }
    Transform& transform = GetTransform();
    if (bOn) {
        if (TextureText2D3D* tri = GetTri(3)) {
            tri->SetMasterAlpha(0.0f);
        }
        transform.SetLocalScale(Vector3(d_ScalePlanView, d_ScalePlanView, d_ScalePlanView));
    } else {
        // Triangle 2 leads in plan view and may be half faded. The other view does not write its
        // alpha each frame, so it is made solid here.
        if (TextureText2D3D* tri = GetTri(2)) {
            tri->SetMasterAlpha(1.0f);
        }
        transform.SetLocalScale(Vector3(d_ScaleShootingView, d_ScaleShootingView, d_ScaleShootingView));
    }
    SetAlphaAndTransform();
}

void PocketMarker::Pause(const std::string& requestersName, bool pauseFlag) {
    m_PauseController.Pause(requestersName, pauseFlag);
}

void PocketMarker::RegisterLoader(ComponentLoaderRegistry& registry) {
    // The table is empty because nothing is read from the scene file: the triangles are found by
    // name in Awake and the rest arrives through calls.
    static const FieldTable<PocketMarker> table;
    registry.Add<PocketMarker>("PocketMarker", table);
}

}  // namespace zp
