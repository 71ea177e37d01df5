// What the ball container needs of one ball's view: the object that owns the ball's simulation
// (BallPhysics) and, in a scene, its mesh, shadow and touch sphere. The simulation owns this
// interface; the scene's ball component implements it, and HeadlessBall serves tests and tools.
#pragma once

#include <string>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/Table.h"

namespace zp {

class IBallView {
public:
    virtual ~IBallView() = default;

    // The name of the ball's object ("CueBall", "OneBall" ...); known before Init.
    virtual const std::string& GetName() const = 0;

    // Stores the number, creates the ball's simulation at the position with the table and the three
    // contact callbacks, places it at rest and asleep, and leaves the ball out of play.
    virtual void Init(int ballNumber, const Vector3& ballPosition, const Matrix4x4& rotationMatrix,
                      const Table& table, BallPhysics::HitCushionDelegate hitCushionCallback,
                      BallPhysics::BallInPocketDelegate ballInPocketCallback,
                      BallPhysics::HitPlayingSurfaceDelegate hitPlayingSurfaceCallback) = 0;
    // Places the simulation at rest and asleep and shows the pose at once.
    virtual void SnapToPosition(const Vector3& position, const Matrix4x4& rotationMatrix) = 0;
    virtual void SnapToPosition(const Vector3& position, const Quaternion& rotation) = 0;
    // Ends the match's use of the ball: its view parts go and the simulation drops its callbacks.
    virtual void Release() = 0;

    // The environment stage of one physics frame (BallPhysics::TickStageCollideWithEnvironment); it
    // also keeps the shadow off while the ball is over a pocket, except in the computer opponent's
    // tryouts. The move stage has no view part: the container runs it on the simulation.
    virtual void TickPhysicsStageCollideWithEnvironment(bool aiTryoutFlag) = 0;
    // After the physics frames of a display frame: copies the pose and follows in-play changes.
    virtual void TickGraphics() = 0;

    // The in-play flag and the simulation's active flag together; with affectGraphicsFlag the view
    // follows at once.
    virtual void SetBallInPlay(bool inPlayFlag, bool affectGraphicsFlag) = 0;
    bool IsBallInPlay() const { return m_BallInPlay; }
    virtual void SetClickable(bool clickableFlag) = 0;

    // 99 for the cue ball, 1 to 15 for object balls, 100 to 103 for handicap markers, 0 for a name
    // the container does not know; given at Init.
    int GetBallNumber() const { return m_BallNumber; }
    // Null before Init.
    virtual BallPhysics* GetBallPhysics() = 0;
    virtual const BallPhysics* GetBallPhysics() const = 0;
    // The touch sphere, opaque to the simulation (compared by identity with a ray-cast hit); null
    // when the view has none.
    virtual const void* GetTouchCollider() const = 0;

protected:
    // Plain fields rather than virtual calls: the container reads them for every pair of balls in
    // every physics frame. Implementations set them in Init and SetBallInPlay.
    bool m_BallInPlay = false;
    int m_BallNumber = 0;
};

}  // namespace zp
