// The scripted break: at the first ball contact of a break every ball of a standard rack is given
// a velocity from its rack's table, scaled by the cue ball's speed along the contact, mirrored
// when the break starts left of centre and varied by the rack's random factors. Stateless: the
// match controller (and the tools that replay its break) keep the armed flag and the physics hold
// and call it from their ball-contact callback.
#pragma once

#include <array>
#include <vector>

#include "platform/math/Vector3.h"

namespace zp {

class BallContainer;
class IBallView;

class ScriptedBreak {
public:
    // The three standard racks; every game type breaks one of them.
    enum class ERackTypes { e8Ball, e9Ball, e10Ball };

    // The physics hold while the break is armed, and after its first contact.
    static constexpr int d_ArmedFrames = 99999;
    static constexpr int d_SettlingFrames = 12;
    static constexpr int d_NumRandoms = 30;
    // Ball n takes random n - 1; the cue ball this one.
    static constexpr int d_CueBallRandomIndex = 20;
    using Randoms = std::array<float, d_NumRandoms>;

    // What the break is applied to: the rack's balls by slot, the cue ball last (-1 where a slot's
    // ball is missing), whether the break started left of centre, and the rack's random factors.
    struct Rack {
        ERackTypes m_Type = ERackTypes::e9Ball;
        bool m_Mirrored = false;
        std::vector<int> m_SlotHandles;
        Randoms m_Randoms{};
    };

    // The velocity factors per rack slot, the cue ball last.
    static std::vector<Vector3> BreakVelocitiesFor(ERackTypes eRack);
    // The table mirrored for a break from the left half: slots swap with their mirror images.
    static std::vector<Vector3> GetBreakTable(ERackTypes eRack, bool mirrored);
    static float GetBreakScale(ERackTypes eRack);
    static float GetBreakVariationWeight(ERackTypes eRack, int entryIndex, int ballNumber);

    // A ball contact of ball1 and ball2 while the break is armed: disarms it, holds the physics
    // for the settling frames and gives every ball of the rack its velocity (nothing when the cue
    // ball or the contact's object ball has no physics).
    static void OnFirstContact(bool& armed, int& breakShotPhysicsFrames, BallContainer& container,
                               const Rack& rack, int cueBallHandle, const IBallView& ball1,
                               const IBallView& ball2);

private:
    static const std::array<Vector3, 16> m_BreakVelocities8Ball;
    static const std::array<Vector3, 10> m_BreakVelocities9Ball;
    static const std::array<Vector3, 11> m_BreakVelocities10Ball;
};

}  // namespace zp
