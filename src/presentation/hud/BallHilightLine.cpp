/*
 * Animates one light line by stretching a mesh along its z axis and moving its origin. Trigger
 * stores the path, turns the object along it and enables stepping; Update runs one size fraction
 * up to 1 and back to 0; Stop ends both display and stepping. The owner polls
 * HasReachedDestination and GetActive to time what follows.
 */
#include "presentation/hud/BallHilightLine.h"

#include "app/root/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/routines/RoutineWaits.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "ui/text/TextureText2D3D.h"

namespace zp {

BallHilightLine::BallHilightLine(const BallHilightLine& other)
    : CloneableComponent<BallHilightLine>(other),
      m_LineCollisionID(other.m_LineCollisionID),
      m_BallFlashTemplate(other.m_BallFlashTemplate) {}

void BallHilightLine::RemapReferences(const CloneMap& map) {
    m_BallFlashTemplate = map.Map(m_BallFlashTemplate);
}

void BallHilightLine::Awake() {
    m_TT = GetSceneObject().GetComponent<TextureText2D3D>();
    m_LocalScaleOriginal = GetTransform().GetLocalScale();
    m_eStageCurrent = EStages::eInActive;
    SetEnabled(false);
}

void BallHilightLine::Trigger(const Vector3& startPos, const Vector3& endPos,
                              const std::vector<LineCollisionInfo>& lineCollisionInfos) {
    m_LineCollisionInfos = lineCollisionInfos;
    m_FlashesMade.clear();
    m_StartPos = startPos;
    const Vector3 offset = endPos - startPos;
    m_SizeDest = offset.Magnitude();
    // A line of no length keeps its last direction rather than turning to a made-up one.
    if (m_SizeDest > 0.0f) {
        m_BeamDirUnit = offset / m_SizeDest;
    }
    GetTransform().SetPositionAndRotation(startPos, Quaternion::LookRotation(m_BeamDirUnit));
    m_SizeFrac = 0.0f;
    // Set to no length before the mesh goes on, so the size of the last run does not show.
    SetSizeInFeet(0.0f);
    if (TextureText2D3D* mesh = m_TT.Get()) {
        mesh->TurnOnOffManually(true);
    }
    m_eStageCurrent = EStages::eGrowing;
    SetEnabled(true);
}

void BallHilightLine::Stop() {
    if (TextureText2D3D* mesh = m_TT.Get()) {
        mesh->TurnOnOffManually(false);
    }
    m_eStageCurrent = EStages::eInActive;
    SetEnabled(false);
}

void BallHilightLine::SetColour(const Color& colour) {
    if (TextureText2D3D* mesh = m_TT.Get()) {
        mesh->SetColour(colour);
    }
}

void BallHilightLine::SetSizeInFeet(float lengthInFeet) {
    // Only z carries the length: 3 feet gives a z scale of about 400, and 400 times the mesh's
    // 0.0075 feet is 3 again.
    GetTransform().SetLocalScale(
        {m_LocalScaleOriginal.x, m_LocalScaleOriginal.y, lengthInFeet * d_ZScalePerFoot});
}

void BallHilightLine::TriggerLineSFX(float lineLengthInFeet) {
    // A line of 5 feet sounds after 0.15 s.
    StartRoutine(LineSFXRoutine(lineLengthInFeet * d_LineSFXDelayPerFoot));
}

Routine BallHilightLine::LineSFXRoutine(float delayInSeconds) {
    co_await WaitForSeconds(delayInSeconds);
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot(d_LineSFXName, d_LineSFXVolume, -1, false, 1.0f);
    }
}

void BallHilightLine::MakeFlash(const Vector3& position) {
    const SceneObject* flashTemplate = m_BallFlashTemplate.Get();
    if (flashTemplate == nullptr) {
        return;
    }
    SceneObject& flash =
        GetSceneObject().GetWorld().Instantiate(*flashTemplate, position, Quaternion::Identity());
    // The template may wait switched off inside its file.
    flash.SetActive(true);
    m_FlashesMade.emplace_back(&flash);
}

void BallHilightLine::Update() {
    const float step = d_GrowRatePerSecond * Engine::ms_TimeUpdateDeltaTime;
    if (m_eStageCurrent == EStages::eGrowing) {
        const float previous = m_SizeFrac;
        m_SizeFrac += step;
        for (const LineCollisionInfo& info : m_LineCollisionInfos) {
            // The window is open below and closed above, so a ball is flashed by the one step that
            // crosses it, however long that step is. A ball at 0.5 flashes when the fraction goes
            // from 0.45 to 0.51, and not on the next step.
            if (info.eCollisionType == m_LineCollisionID && info.distAlongLineFrac > previous &&
                info.distAlongLineFrac <= m_SizeFrac) {
                MakeFlash(info.GetBallPosition());
            }
        }
        if (m_SizeFrac >= 1.0f) {
            m_SizeFrac = 1.0f;
            m_eStageCurrent = EStages::eShrinking;
        }
        SetSizeInFeet(m_SizeDest * m_SizeFrac);
    } else if (m_eStageCurrent == EStages::eShrinking) {
        m_SizeFrac -= step;
        if (m_SizeFrac <= 0.0f) {
            Stop();
            return;
        }
        // At fraction 0.25 of a 4 foot line, 1 foot is drawn from a point 3 feet along, so the far
        // end stays fixed.
        SetSizeInFeet(m_SizeDest * m_SizeFrac);
        // The line retracts towards its end point.
        GetTransform().SetPosition(m_StartPos + m_BeamDirUnit * (m_SizeDest * (1.0f - m_SizeFrac)));
    }
}

}  // namespace zp
