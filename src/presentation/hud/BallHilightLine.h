// One light line of the ball highlighter: grows from its start to its end point, flashing the
// listed balls of its own leg as it passes them, then retracts towards the end point and goes
// out. A component beside the line's mesh (a TextureText2D3D) on its object; the ball
// highlighter owns two and drives them.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "simulation/physics/LineCollisionInfo.h"

#include <cstdint>
#include <vector>

namespace zp {

class SceneObject;
class TextureText2D3D;

class BallHilightLine : public CloneableComponent<BallHilightLine> {
public:
    enum class EStages : std::int32_t {
        eInActive = 0,
        eGrowing = 1,
        eShrinking = 2,
    };

    // The line mesh is this long at local z scale 1.
    static constexpr float d_MeshLengthInFeet = 0.0075f;
    static constexpr float d_ZScalePerFoot = 133.3333f;
    // Size fraction per second, growing and shrinking: a full line in about 0.29 s.
    static constexpr float d_GrowRatePerSecond = 3.5f;
    static constexpr const char* d_LineSFXName = "Game_AimingLine";
    static constexpr float d_LineSFXVolume = 0.7f;
    static constexpr float d_LineSFXDelayPerFoot = 0.03f;

    BallHilightLine() = default;
    // A copy carries the editor data; it finds its mesh when it wakes.
    BallHilightLine(const BallHilightLine& other);
    void RemapReferences(const CloneMap& map) override;

    // ---- Editor data ----
    // The leg this line draws, and the entries of the collision list it flashes.
    LineCollisionInfo::ECollisionTypes m_LineCollisionID =
        LineCollisionInfo::ECollisionTypes::EBetweenCueBallAndObjectBall;
    // Copied where the growing line reaches a listed ball; none: no flashes.
    Handle<SceneObject> m_BallFlashTemplate;

    void Trigger(const Vector3& startPos, const Vector3& endPos,
                 const std::vector<LineCollisionInfo>& lineCollisionInfos);
    // Mesh off, inactive, step off.
    void Stop();
    void SetColour(const Color& colour);
    // Local scale (recorded x, recorded y, length x 133.3333).
    void SetSizeInFeet(float lengthInFeet);
    bool GetActive() const { return m_eStageCurrent != EStages::eInActive; }
    bool HasReachedDestination() const { return m_eStageCurrent != EStages::eGrowing; }
    // After lineLengthInFeet x 0.03 s, plays "Game_AimingLine" once at 0.7 of the effects volume.
    void TriggerLineSFX(float lineLengthInFeet);

    // Read-outs.
    EStages GetStage() const { return m_eStageCurrent; }
    float GetSizeFrac() const { return m_SizeFrac; }
    float GetSizeDest() const { return m_SizeDest; }
    const Vector3& GetStartPos() const { return m_StartPos; }
    const Vector3& GetBeamDirUnit() const { return m_BeamDirUnit; }
    TextureText2D3D* GetMesh() const { return m_TT.Get(); }
    // The flash copies made so far, in the order the line reached their balls.
    const std::vector<Handle<SceneObject>>& GetFlashesMade() const { return m_FlashesMade; }

protected:
    void Awake() override;
    void Update() override;

private:
    Routine LineSFXRoutine(float delayInSeconds);
    void MakeFlash(const Vector3& position);

    Vector3 m_StartPos;
    float m_SizeFrac = 0.0f;
    float m_SizeDest = 0.0f;
    Vector3 m_BeamDirUnit{0.0f, 0.0f, 1.0f};
    EStages m_eStageCurrent = EStages::eInActive;
    Handle<TextureText2D3D> m_TT;
    Vector3 m_LocalScaleOriginal{1.0f, 1.0f, 1.0f};
    std::vector<LineCollisionInfo> m_LineCollisionInfos;
    std::vector<Handle<SceneObject>> m_FlashesMade;
};

}  // namespace zp
