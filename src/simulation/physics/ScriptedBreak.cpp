/*
 * Gives the balls of a rack their break velocities from fixed tables of factors. OnFirstContact
 * reduces the cue ball's motion to a single strength, fetches the rack's table through
 * GetBreakTable, which flips it sideways when asked, and applies a scaled entry to each ball it
 * finds. The tables, the mirror rules and the rack's slot handles share one slot order, so
 * reordering one means reordering the others. The random factors arrive with the rack, so the same
 * inputs repeat the same break.
 */
#include "simulation/physics/ScriptedBreak.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/IBallView.h"

namespace zp {

namespace {

using R = ScriptedBreak::ERackTypes;

// Slots in the first list mirror onto themselves and only have x negated; the pairs trade places
// as well. Each slot must appear exactly once across both lists: left out, it would keep its
// unmirrored velocity.
struct MirrorRule {
    std::vector<int> inPlace;
    std::vector<std::pair<int, int>> swapped;
};

// The rules are built once, on first use, and live until the program ends, so the returned
// reference stays valid.
const MirrorRule& MirrorFor(R eRack) {
    static const MirrorRule d_8Ball{{0, 3, 13, 15}, {{1, 2}, {4, 5}, {6, 7}, {8, 11}, {9, 10}, {12, 14}}};
    static const MirrorRule d_9Ball{{0, 1, 2, 9}, {{3, 4}, {5, 6}, {7, 8}}};
    static const MirrorRule d_10Ball{{0, 1, 10}, {{2, 3}, {4, 5}, {6, 9}, {7, 8}}};
    if (eRack == R::e8Ball) {
        return d_8Ball;
    }
    return eRack == R::e10Ball ? d_10Ball : d_9Ball;
}

}  // namespace

// The last entry, the cue ball's, has x and z of 0 in all three tables, so it gets upward velocity
// alone.
const std::array<Vector3, 16> ScriptedBreak::m_BreakVelocities8Ball = {{
    {0.1f, 0.1f, 0.05f},
    {-1.45f, 0.1f, 2.6f},
    {1.35f, 0.1f, 2.5f},
    {0.2f, 0.25f, 0.0f},
    {-1.0f, 0.35f, -0.6f},
    {1.4f, 0.32f, -0.65f},
    {-1.5f, 0.15f, -0.2f},
    {1.4f, 0.18f, 0.2f},
    {-2.0f, 0.0f, 0.6f},
    {-0.5f, 0.02f, 0.6f},
    {0.6f, 0.04f, 0.65f},
    {1.9f, 0.0f, 0.5f},
    {-0.3f, 0.03f, 2.1f},
    {-0.2f, 0.02f, 2.2f},
    {0.35f, 0.02f, 2.0f},
    {0.0f, 0.35f, 0.0f},
}};

const std::array<Vector3, 10> ScriptedBreak::m_BreakVelocities9Ball = {{
    {-1.15f, 0.8f, -1.8f},
    {0.1f, 0.35f, 0.2f},
    {0.6f, 0.5f, 4.0f},
    {-1.2f, 0.5f, -0.3f},
    {1.5f, 0.4f, 0.1f},
    {-5.0f, 0.35f, 4.0f},
    {4.0f, 0.2f, 3.0f},
    {-2.0f, 0.0f, 6.0f},
    {2.8f, 0.2f, 5.0f},
    {0.0f, 0.3f, 0.0f},
}};

const std::array<Vector3, 11> ScriptedBreak::m_BreakVelocities10Ball = {{
    {0.2f, 0.25f, 0.0f},
    {0.1f, 0.35f, 0.2f},
    {-0.62f, 0.9f, -0.87f},
    {0.4f, 0.7f, -0.35f},
    {-1.6f, 0.3f, -0.5f},
    {1.4f, 0.25f, -0.7f},
    {-1.8f, 0.0f, 3.2f},
    {-0.9f, 0.02f, 2.2f},
    {0.6f, 0.04f, 2.0f},
    {1.6f, 0.0f, 3.4f},
    {0.0f, 0.4f, 0.0f},
}};

std::vector<Vector3> ScriptedBreak::BreakVelocitiesFor(ERackTypes eRack) {
    if (eRack == R::e8Ball) {
        return {m_BreakVelocities8Ball.begin(), m_BreakVelocities8Ball.end()};
    }
    if (eRack == R::e10Ball) {
        return {m_BreakVelocities10Ball.begin(), m_BreakVelocities10Ball.end()};
    }
    return {m_BreakVelocities9Ball.begin(), m_BreakVelocities9Ball.end()};
}

std::vector<Vector3> ScriptedBreak::GetBreakTable(ERackTypes eRack, bool mirrored) {
    std::vector<Vector3> table = BreakVelocitiesFor(eRack);
    if (!mirrored) {
        return table;
    }
    const MirrorRule& rule = MirrorFor(eRack);
    for (int i : rule.inPlace) {
        table[static_cast<std::size_t>(i)].x = -table[static_cast<std::size_t>(i)].x;
    }
    // Both entries are copied first, since the first write would destroy a value the second needs.
    // For 8-ball slots 1 and 2, slot 1 becomes (-1.35, 0.1, 2.5) and slot 2 becomes (1.45, 0.1,
    // 2.6).
    for (const auto& [i, j] : rule.swapped) {
        Vector3 a = table[static_cast<std::size_t>(i)];
        Vector3 b = table[static_cast<std::size_t>(j)];
        table[static_cast<std::size_t>(i)] = Vector3(-b.x, b.y, b.z);
        table[static_cast<std::size_t>(j)] = Vector3(-a.x, a.y, a.z);
    }
    return table;
}

float ScriptedBreak::GetBreakScale(ERackTypes eRack) {
    if (eRack == R::e8Ball) {
        return 0.225f;
    }
    return eRack == R::e10Ball ? 0.26f : 0.131f;
}

float ScriptedBreak::GetBreakVariationWeight(ERackTypes eRack, int entryIndex, int ballNumber) {
    if (eRack == R::e8Ball) {
        return 0.2f;
    }
    if (eRack == R::e10Ball) {
        // Slots 2 and 3 mirror onto each other, so this choice by slot holds for a mirrored table
        // too.
        return entryIndex == 2 || entryIndex == 3 ? 0.15f : 0.3f;
    }
    return ballNumber == 1 ? 0.17f : 0.3f;
}

void ScriptedBreak::OnFirstContact(bool& armed, int& breakShotPhysicsFrames, BallContainer& container,
                                   const Rack& rack, int cueBallHandle, const IBallView& ball1,
                                   const IBallView& ball2) {
    // Done before the early return below, so a contact that moves nothing still uses up the break.
    armed = false;
    breakShotPhysicsFrames = d_SettlingFrames;
    const IBallView& objectBall = ball1.GetBallNumber() == BallContainer::d_CueBallNumber ? ball2 : ball1;
    IBallView* cue = container.GetBall(cueBallHandle);
    if (cue == nullptr || cue->GetBallPhysics() == nullptr || objectBall.GetBallPhysics() == nullptr) {
        return;
    }
    const std::vector<Vector3> table = GetBreakTable(rack.m_Type, rack.m_Mirrored);
    const BallPhysics& cuePhysics = *cue->GetBallPhysics();
    const Vector3 d = (objectBall.GetBallPhysics()->vPos - cuePhysics.vPos).Normalized();
    const Vector3& velocity = cuePhysics.m_BallVelocityOld;
    const float s = velocity.Magnitude();
    const Vector3 w = velocity.Normalized();
    // Speed times the cosine between the cue ball's path and the line to the object ball: a
    // head-on 8-ball break at speed 20 gives 20 * 1 * 0.225 = 4.5, and a thinner hit gives less.
    const float strength = s * Vector3::Dot(d, w) * GetBreakScale(rack.m_Type);
    for (std::size_t i = 0; i < table.size() && i < rack.m_SlotHandles.size(); ++i) {
        const int handle = rack.m_SlotHandles[i];
        IBallView* ball = handle >= 0 ? container.GetBall(handle) : nullptr;
        if (ball == nullptr || ball->GetBallPhysics() == nullptr) {
            continue;
        }
        const int number = ball->GetBallNumber();
        // The clamp keeps an unexpected ball number inside the 30 randoms; ball 1 reads index 0.
        const std::size_t randomIndex = number == BallContainer::d_CueBallNumber
                                            ? static_cast<std::size_t>(d_CueBallRandomIndex)
                                            : static_cast<std::size_t>(std::clamp(number - 1, 0, 29));
        const float r = rack.m_Randoms[randomIndex];
        const float f = GetBreakVariationWeight(rack.m_Type, static_cast<int>(i), number);
        const Vector3& v = table[i];
        // Only x leans towards the contact direction and varies; y and z scale by strength alone.
        // The lean is proportional to |v.x|, so a slot with x of 0 stays at 0. With a weight of
        // 0.2, a random of 0 multiplies x by 0.9 and a random of 1 by 1.2.
        const Vector3 add(strength * (v.x + d.x * std::fabs(v.x) * 1.2f) * (1.0f + (-0.5f + 1.5f * r) * f),
                          strength * v.y, strength * v.z);
        ball->GetBallPhysics()->ApplyLinearVelocity(add);
    }
}

}  // namespace zp
