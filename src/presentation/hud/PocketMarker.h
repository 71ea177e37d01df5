// The animated chevron marker over the pocket the shot is aimed at: four chevrons ("Tri1" ..
// "Tri4") sliding towards the pocket, upright facing along the camera's view in the shooting view,
// lying flat in the plan view. A component on its own object in match space; the HUD places it.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "simulation/physics/GameAITypes.h"
#include "ui/text/TextureText2D3D.h"

#include <array>
#include <string>

namespace zp {

class Camera;
class ComponentLoaderRegistry;
class Table;
class Transform;

class PocketMarker : public CloneableComponent<PocketMarker> {
public:
    static constexpr int d_NumTris = 4;
    // How far, in local units, the chevrons slide in one cycle.
    static constexpr float d_TriMoveDistance = 0.085f;
    // Cycles per second: one cycle lasts 2/3 s.
    static constexpr float d_CycleRate = 1.5f;
    // The upright marker stands this far behind the pocket centre, against its entrance normal.
    static constexpr float d_DistanceBehindPocketInFeet = 0.16f;
    // The flat marker lies this far above the bed.
    static constexpr float d_PlanViewHeightInFeet = 0.2f;
    static constexpr float d_ScalePlanView = 3.5f;
    static constexpr float d_ScaleShootingView = 4.0f;

    PocketMarker() = default;
    PocketMarker(const PocketMarker& other) = default;
    void RemapReferences(const CloneMap& map) override;

    // The match's table, whose pockets and bed height place the marker (the venue's; null until
    // a venue is loaded, when placing the marker keeps its last position).
    void InitOnLevelLoad(const Table* table);
    void SetHilightPosition(GameAITypes::EPockets ePocketBeingAimedAt, Camera* cameraToLookAt);
    void TurnOnOffManually(bool bOn);
    void SetPlanViewOnOff(bool bOn);
    void Pause(const std::string& requestersName, bool pauseFlag);
    // The aimed pocket's centre at bed height (the ball highlighter's pocket point).
    const Vector3& GetPosition() const { return m_MarkerPos; }

    bool IsOn() const { return m_OnFlag; }
    bool IsPlanView() const { return m_PlanViewFlag; }
    float GetMovementFrac() const { return m_MovementFrac; }
    float GetPlanViewRot() const { return m_PlanViewRot; }
    const Vector3& GetMarkerNormal() const { return m_MarkerNormal; }
    TextureText2D3D* GetTri(int index) const;
    const Vector3& GetTriPositionOriginal(int index) const { return m_TriPositionsOriginal[static_cast<std::size_t>(index)]; }

    // "PocketMarker" for scene files: no fields; its chevrons are found by name.
    static void RegisterLoader(ComponentLoaderRegistry& registry);

protected:
    void Awake() override;
    void Update() override;

private:
    void SetAlphaAndTransform();

    bool m_OnFlag = false;
    const Table* m_Table = nullptr;
    std::array<Transform*, d_NumTris> m_TriTransforms{};
    std::array<Handle<TextureText2D3D>, d_NumTris> m_TriTTs{};
    float m_MovementFrac = 0.0f;
    std::array<Vector3, d_NumTris> m_TriPositions{};
    std::array<Vector3, d_NumTris> m_TriPositionsOriginal{};
    Handle<Camera> m_CameraToLookAt;
    bool m_PlanViewFlag = false;
    float m_PlanViewRot = 0.0f;
    Vector3 m_MarkerPos;
    Vector3 m_MarkerNormal;
    PauseController m_PauseController;
};

}  // namespace zp
