// Pockets and aim points, the contact table, cushion crossings, the jaw test, free spots and the
// rolling-speed estimate of the computer opponent's geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/math/Mathf.h"
#include "simulation/ai/gameai_geometry_fixture.h"

namespace zp::test {
namespace {

using EPockets = GameAI::EPockets;
using EHit = GameAI::ShotSelectAI_ObjectBallHitPositions;

// Radius and diameter of a ball in feet. Both are exact in binary, and so are small multiples such
// as 4 * d_R = 0.375.
constexpr float d_R = 0.09375f;
constexpr float d_D = 0.1875f;

// ---- Pockets and aim points ------------------------------------------------------------------------

TEST_F(GeometryFixture, PocketCentreIsTheMouthsMidpointAndUnknownPocketsAreFootLeft) {
    const Table& t = GeometryTable();
    Vector3 n;
    EXPECT_EQ(AI().GetPocketCentrePositionBH(EPockets::eMiddleRight, n),
              t.middlePocketRightEntranceCentreBH());
    EXPECT_EQ(n, t.middlePocketRightEntranceNormal());
    EXPECT_EQ(AI().GetPocketCentrePositionBH(EPockets::eHeadLeft, n), t.headPocketLeftEntranceCentreBH());
    EXPECT_EQ(n, t.headPocketLeftEntranceNormal());
    // Values outside the six pockets, negative ones included, must still yield a centre and a
    // normal that belong to the same pocket.
    for (EPockets unknown : {EPockets::eNoPocket, static_cast<EPockets>(-3), static_cast<EPockets>(40)}) {
        EXPECT_EQ(AI().GetPocketCentrePositionBH(unknown, n), t.footPocketLeftEntranceCentreBH());
        EXPECT_EQ(n, t.footPocketLeftEntranceNormal());
    }
}

TEST_F(GeometryFixture, NearestPocketBySideAndThird) {
    struct Case {
        float x, z;
        bool ignoreMiddle;
        EPockets expected;
    };
    // x picks the side, with 0 counting as right. At z -2 the middle pocket is 2 ft away along the
    // table and the head one 2.5, so the middle wins. With the middle pockets ignored the split
    // lies at z 0, which itself goes to the head: 0.0 gives head, 0.1 gives foot.
    const Case cases[] = {
        {-1.0f, 3.0f, false, EPockets::eFootLeft},   {1.0f, 3.0f, false, EPockets::eFootRight},
        {-1.0f, 0.0f, false, EPockets::eMiddleLeft}, {1.0f, -2.0f, false, EPockets::eMiddleRight},
        {-1.0f, -3.0f, false, EPockets::eHeadLeft},  {0.0f, -3.0f, false, EPockets::eHeadRight},
        {-1.0f, 0.0f, true, EPockets::eHeadLeft},    {1.0f, 0.1f, true, EPockets::eFootRight},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AI().GetNearestPocketToPoint(OnBed(c.x, c.z), c.ignoreMiddle), c.expected)
            << c.x << "," << c.z;
    }
    Vector3 n;
    const Vector3 centre = AI().GetPocketCentrePositionBH(EPockets::eFootRight, n);
    // The distance runs to the centre of the pocket's mouth, not to its aiming point.
    EXPECT_FLOAT_EQ(AI().GetDistanceToNearestPocket(OnBed(1.0f, 3.0f), false),
                    (OnBed(1.0f, 3.0f) - centre).Magnitude());
}

TEST_F(GeometryFixture, ABallInTheMouthIsAimedOneDiameterThroughIt) {
    const Table& t = GeometryTable();
    const Vector3 n = t.footPocketLeftEntranceNormal();
    // Less than half a radius in front of the mouth line.
    const Vector3 o = t.footPocketLeftEntranceCentreBH() + n * 0.04f;
    Vector3 out;
    const Vector3 aim = AI().GetPocketAimingPositionBH(EPockets::eFootLeft, o, out);
    EXPECT_EQ(out, n);
    // The normal points into the table, so subtracting it moves through the mouth: a ball 0.04 ft
    // in front is aimed 0.1875 - 0.04 = 0.1475 ft behind the line.
    EXPECT_NEAR((aim - (o - n * d_D)).Magnitude(), 0.0f, 1e-6f);
    // Further out the aim point lies behind the mouth instead.
    const Vector3 far = AI().GetPocketAimingPositionBH(EPockets::eFootLeft, o + n * 1.0f);
    // A negative dot product means behind the mouth line. The normal is perpendicular to that
    // line, so either end of the mouth serves as the reference.
    EXPECT_LT(Vector3::Dot(far - t.footPocketLeftEntranceLeftBH(), n), 0.0f);
}

TEST_F(GeometryFixture, AimPointMovesTowardsTheFarJaw) {
    // The middle pocket is centred on z 0. A ball at z 1 gets an aim point at negative z, a ball
    // at z -1 gets the mirror image, and one straight in front gets no shift.
    const float z = AI().GetPocketAimingPositionBH(EPockets::eMiddleRight, OnBed(1.5f, 1.0f)).z;
    EXPECT_LT(z, 0.0f);
    EXPECT_FLOAT_EQ(AI().GetPocketAimingPositionBH(EPockets::eMiddleRight, OnBed(1.5f, -1.0f)).z, -z);
    EXPECT_FLOAT_EQ(AI().GetPocketAimingPositionBH(EPockets::eMiddleRight, OnBed(1.5f, 0.0f)).z, 0.0f);
    // Unknown pockets use the head-right pocket.
    const Vector3 o = OnBed(1.0f, -2.0f);
    // This fallback differs from GetPocketCentrePositionBH, which takes foot-left, so centre and
    // aim point do not belong together for an unknown pocket.
    EXPECT_EQ(AI().GetPocketAimingPositionBH(EPockets::eNoPocket, o),
              AI().GetPocketAimingPositionBH(EPockets::eHeadRight, o));
}

TEST(GameAIGhostBall, IsOneDiameterBehindTheBallAwayFromThePocket) {
    // The pocket lies along +z from the ball, so the ghost ball sits at z 1 - 0.1875 = 0.8125 with
    // x unchanged.
    const Vector3 aim = GameAI::CalcPotBallAimPoint(OnBed(1.0f, 1.0f), OnBed(1.0f, 4.0f));
    EXPECT_EQ(aim, OnBed(1.0f, 1.0f - d_D));
}

TEST(GameAIContacts, EachAimPointIsOneDiameterFromTheBallAtItsCutAngle) {
    struct Case {
        EHit hit;
        float degrees;
        int side;  // +1 right, -1 left, 0 full ball
    };
    // The cut angle fixes how far the aim point lies to the side of the ball: 0.1875 * sin(angle).
    // At 30 degrees that is 0.09375, exactly one radius, which is the half-ball contact.
    const Case cases[] = {
        {EHit::eFullBall, 0.0f, 0},
        {EHit::eHalfBallRight, 30.0f, 1},
        {EHit::eHalfBallLeft, 30.0f, -1},
        {EHit::eThinSnickRight, 60.0f, 1},
        {EHit::eThinSnickLeft, 60.0f, -1},
        {EHit::eQuarterBallRight, 50.0f, 1},
        {EHit::eQuarterBallLeft, 50.0f, -1},
        {EHit::eThreeQuartersBallRight, 15.0f, 1},
        {EHit::eThreeQuartersBallLeft, 15.0f, -1},
        {EHit::eVeryThinSnickRight, 80.0f, 1},
        {EHit::eVeryThinSnickLeft, 80.0f, -1},
    };
    const Vector3 cue = OnBed(-0.5f, -1.0f);
    const Vector3 object = OnBed(0.5f, 1.0f);
    const Vector3 u = (object - cue).Normalized();
    // Horizontal perpendicular to the right of the shot: a shot along +z gives +x. The sign of the
    // offset along it tells the side of the contact.
    const Vector3 p(u.z, 0.0f, -u.x);
    for (const Case& c : cases) {
        const auto aim = GameAI::ShotSelectAI_ConvertOffsetTypeToAimPoint(cue, object, c.hit);
        ASSERT_TRUE(aim.has_value());
        const Vector3 offset = *aim - object;
        EXPECT_NEAR(offset.Magnitude(), d_D, 1e-4f);
        // The offset runs from the object ball back to the aim point, so it is negated to compare
        // it with the shot; a full ball then gives 0 degrees, not 180.
        EXPECT_NEAR(Vector3::Angle(-offset, u), c.degrees, 0.01f) << static_cast<int>(c.hit);
        const float across = Vector3::Dot(offset, p);
        if (c.side == 0) {
            EXPECT_NEAR(across, 0.0f, 1e-6f);
        } else {
            EXPECT_GT(across * static_cast<float>(c.side), 0.0f);
        }
    }
}

// ---- Cushions ---------------------------------------------------------------------------------------

TEST_F(GeometryFixture, WhereABallReachesTheCushions) {
    const float yb = GeometryTable().headSpotBH().y;
    // Where a ball's centre stops: half of the 4.5 by 9 ft table less one radius, 2.25 - 0.09375
    // and 4.5 - 0.09375.
    const float a = 2.15625f;
    const float zl = 4.40625f;
    const Vector3 diagonal = Vector3(1.0f, 0.0f, 1.0f).Normalized();
    struct Case {
        const char* name;
        Vector3 c;
        Vector3 u;
        Vector3 expected;
    };
    // In SideFirst x and z grow alike, so the side line is met at z 2.15625, well short of
    // 4.40625. Where no line is reached the result is a point along the direction: one unit on for
    // the ball beyond the side line moving out, four units on for the others, which turns 0.00005
    // into 0.0002.
    const Case cases[] = {
        {"AlongZ", OnBed(0.5f, 0.0f), {0.0f, 0.0f, 1.0f}, {0.5f, yb, zl}},
        {"BackAlongZ", OnBed(0.5f, 0.0f), {0.0f, 0.0f, -1.0f}, {0.5f, yb, -zl}},
        {"AlongX", OnBed(0.0f, 1.0f), {1.0f, 0.0f, 0.0f}, {a, yb, 1.0f}},
        {"BackAlongX", OnBed(0.0f, 1.0f), {-1.0f, 0.0f, 0.0f}, {-a, yb, 1.0f}},
        {"SideFirst", OnBed(0.0f, 0.0f), diagonal, {a, yb, diagonal.z * (a / diagonal.x)}},
        {"AlreadyBeyondAndMovingOut", OnBed(2.2f, 0.0f), {1.0f, 0.0f, 0.0f}, OnBed(3.2f, 0.0f)},
        {"BeyondTheSideLineAlongZ", OnBed(2.2f, 0.0f), {0.0f, 0.0f, 1.0f}, OnBed(2.2f, 4.0f)},
        // No horizontal length: no cushion is reached, and nothing is divided by zero.
        {"ZeroDirection", OnBed(0.3f, 0.7f), {0.0f, 0.0f, 0.0f}, OnBed(0.3f, 0.7f)},
        {"VanishingDirection", OnBed(0.3f, 0.7f), {0.0f, 0.0f, 0.00005f}, OnBed(0.3f, 0.7f + 0.0002f)},
        {"VanishingDirectionAcross",
         OnBed(0.3f, 0.7f),
         {0.00005f, 0.0f, 0.00005f},
         OnBed(0.3f + 0.0002f, 0.7f + 0.0002f)},
    };
    for (const Case& c : cases) {
        const Vector3 hit = AI().CalcBallHitPositionOnCushion(c.c, c.u);
        EXPECT_TRUE(std::isfinite(hit.x) && std::isfinite(hit.y) && std::isfinite(hit.z)) << c.name;
        EXPECT_NEAR(hit.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(hit.y, c.expected.y, 1e-5f) << c.name;
        EXPECT_NEAR(hit.z, c.expected.z, 1e-5f) << c.name;
    }
}

TEST_F(GeometryFixture, DistanceBehindTheBallToTheCushionLine) {
    Place({{d_Cue, 0.5f, -1.0f}});
    const int cue = Handle(d_Cue);
    // Aiming towards the foot: the head cushion is 3.5 ft behind.
    EXPECT_FLOAT_EQ(AI().CalcDistanceBehindBallToNearestCushionInFeet(cue, OnBed(0.5f, 2.0f)), 3.5f);
    // Aiming to the left: the right cushion is 1.75 ft behind.
    EXPECT_FLOAT_EQ(AI().CalcDistanceBehindBallToNearestCushionInFeet(cue, OnBed(-1.0f, -1.0f)), 1.75f);
    // Diagonally, the nearer of the two lines along the backwards ray.
    const float diagonal = AI().CalcDistanceBehindBallToNearestCushionInFeet(cue, OnBed(-0.5f, 0.0f));
    // Backwards is +x and -z at 45 degrees. The right cushion is 1.75 ft off in x and the head
    // cushion 3.5 ft off in z, so the right one is met first, after about 2.47 ft.
    EXPECT_NEAR(diagonal, 1.75f * std::sqrt(2.0f), 1e-5f);
    EXPECT_EQ(AI().CalcCueingInterferenceDueToCushionFrac(cue, OnBed(-1.0f, -1.0f)), 0.0f);
    m_Layout.SetBallPosition(cue, OnBed(1.9f, -1.0f));
    // The right cushion is now 2.25 - 1.9 = 0.35 ft behind the ball, which gives half
    // interference; at 1.75 ft it was zero.
    EXPECT_NEAR(AI().CalcCueingInterferenceDueToCushionFrac(cue, OnBed(-1.0f, -1.0f)), 0.5f, 1e-5f);
}

TEST_F(GeometryFixture, MainRailCushionLinesFollowTheTable) {
    const Table& t = GeometryTable();
    const auto& lines = AI().GetCushionLinesMainRails();
    // The order of the array matters to its users: head at 0, foot at 1, a left piece at 3, right
    // pieces at 4 and 5. The jaw test below picks its rail by index 4.
    EXPECT_EQ(lines[0].startPoint, t.headCushionLeftEndBH());
    EXPECT_EQ(lines[1].normal, t.footCushionNormal());
    EXPECT_EQ(lines[3].endPoint, t.leftCushionFootEndBH());
    EXPECT_EQ(lines[4].startPoint, t.rightCushionFootEndBH());
    EXPECT_EQ(lines[5].endPoint, t.rightCushionHeadEndBH());
    for (const GameAI::CushionLine& line : lines) {
        EXPECT_NEAR(line.lineDirUnit.Magnitude(), 1.0f, 1e-6f);
        EXPECT_NEAR(Vector3::Dot(line.lineDirUnit, line.normal), 0.0f, 1e-6f);
    }
}

// ---- Jaws -------------------------------------------------------------------------------------------

TEST_F(GeometryFixture, ACueBallOnTheOpenBedIsNeverInTheJaws) {
    // The second point is 0.00625 ft inside both ball-centre limits, close to the foot-right
    // corner pocket. The 72 steps of 5 degrees cover the full circle of directions.
    for (const Vector3& c : {OnBed(0.0f, 0.0f), OnBed(2.15f, 4.4f), OnBed(-2.15f, -1.0f)}) {
        for (int step = 0; step < 72; ++step) {
            const float angle = static_cast<float>(step) * 5.0f * Mathf::Deg2Rad;
            EXPECT_FALSE(AI().JawSnookeredTest(c, Vector3(std::sin(angle), 0.0f, std::cos(angle))));
        }
    }
}

TEST_F(GeometryFixture, ACueBallInAPocketMouthIsInTheJawsWhenAnEdgeCrossesARail) {
    // Past the ball-centre limit of 2.15625 but short of the cushion line at 2.25, which is
    // possible only in a pocket's mouth, here the right middle one at z 0.
    const Vector3 c = OnBed(2.2f, 0.15f);
    // Out along the pocket's normal both edges clear the rails.
    EXPECT_FALSE(AI().JawSnookeredTest(c, Vector3(-1.0f, 0.0f, 0.0f)));
    // Up the table at a shallow angle the outer edge meets the rail beside the mouth.
    EXPECT_TRUE(AI().JawSnookeredTest(c, Vector3(-0.3f, 0.0f, 0.95f).Normalized()));
    Vector3 crossing;
    const GameAI::CushionLine& rail = AI().GetCushionLinesMainRails()[4];
    const Vector3 u = Vector3(-0.3f, 0.0f, 0.95f).Normalized();
    // The path's right edge, one radius from its centre line. It starts near x 2.289, z 0.178,
    // already past the rail line, and drifts towards -x, so it crosses x 2.25 near z 0.30. The
    // left edge starts near x 2.11 and moves away from the rail.
    const Vector3 outerEdge(c.x + u.z * d_R, c.y, c.z - u.x * d_R);
    EXPECT_TRUE(GameAI::JawSnookeredCheckForCushionIntersection(outerEdge, u, rail, crossing));
    EXPECT_NEAR(crossing.x, 2.25f, 1e-5f);
    // A line parallel to the rail never crosses it.
    EXPECT_FALSE(
        GameAI::JawSnookeredCheckForCushionIntersection(outerEdge, rail.lineDirUnit, rail, crossing));
}

// ---- Free spots -------------------------------------------------------------------------------------

TEST_F(GeometryFixture, AFreePointIsItself) {
    Place({{d_Cue, 0.0f, 0.0f}, {1, 1.0f, 1.0f}});
    const Vector3 p = OnBed(0.0f, 0.0f);
    EXPECT_EQ(AI().GetSafePointNearPoint(p, Handle(d_Cue)), p) << "the ball being placed is ignored";
    // Distances run from centre to centre, with no radius taken off, and -1 ignores no ball.
    EXPECT_FLOAT_EQ(AI().GetDistanceOfClosestBallToPoint(OnBed(1.0f, 0.0f), -1), 1.0f);
    EXPECT_EQ(AI().GetDistanceOfClosestBallToPoint(p, Handle(d_Cue)), (OnBed(1.0f, 1.0f) - p).Magnitude());
}

TEST_F(GeometryFixture, SafePointSearchOrderIsMinusZPlusZMinusXPlusX) {
    const Vector3 p = OnBed(0.0f, 0.0f);
    struct Case {
        const char* name;
        std::vector<BallAt> blockers;  // besides the ball on the point itself
        Vector3 expected;
    };
    // A blocker 6 radii out leaves only 2 radii to the spot at 4, which is too near. In
    // FurtherMinusZ the spot at 9 radii is still only 3 from the blocker, so the search ends at
    // 10, which is 4 away.
    const Case cases[] = {
        // Three radii away is not free yet; four is.
        {"MinusZ", {}, OnBed(0.0f, -4.0f * d_R)},
        {"PlusZ", {{2, 0.0f, -6.0f * d_R}}, OnBed(0.0f, 4.0f * d_R)},
        {"MinusX", {{2, 0.0f, -6.0f * d_R}, {3, 0.0f, 6.0f * d_R}}, OnBed(-4.0f * d_R, 0.0f)},
        {"PlusX",
         {{2, 0.0f, -6.0f * d_R}, {3, 0.0f, 6.0f * d_R}, {4, -6.0f * d_R, 0.0f}},
         OnBed(4.0f * d_R, 0.0f)},
        // Every direction blocked within four steps: the next pass goes further, along -z first.
        {"FurtherMinusZ",
         {{2, 0.0f, -6.0f * d_R}, {3, 0.0f, 6.0f * d_R}, {4, -6.0f * d_R, 0.0f}, {5, 6.0f * d_R, 0.0f}},
         OnBed(0.0f, -10.0f * d_R)},
    };
    for (const Case& c : cases) {
        // Assigning into m_Layout keeps the object the AI was bound to, so the AI sees the new
        // balls without being rebuilt.
        m_Layout = GameAI::StaticBallLayout(GeometryTable());
        m_Layout.AddBall(1, p);
        Place(c.blockers);
        const Vector3 found = AI().GetSafePointNearPoint(p, -1);
        EXPECT_NEAR(found.x, c.expected.x, 1e-6f) << c.name;
        EXPECT_NEAR(found.z, c.expected.z, 1e-6f) << c.name;
        EXPECT_EQ(found.y, p.y) << c.name;
    }
}

TEST_F(GeometryFixture, SafePointNeverOverlapsACushion) {
    // Near the foot cushion with -z blocked, +z would find a free spot 4 radii on, at z 4.495: beyond
    // where a ball centre can be (4.40625). The search turns to -x instead.
    for (float sign : {1.0f, -1.0f}) {
        m_Layout = GameAI::StaticBallLayout(GeometryTable());
        const Vector3 p = OnBed(0.0f, sign * 4.12f);
        m_Layout.AddBall(1, p);
        // With sign -1 the two directions swap roles: -z runs out of bounds at -4.495 and +z is
        // blocked by this ball. Both runs must therefore end at -x, 0.375 ft to the left.
        m_Layout.AddBall(2, OnBed(0.0f, sign * (4.12f - 6.0f * d_R)));
        const Vector3 found = AI().GetSafePointNearPoint(p, -1);
        EXPECT_LE(std::fabs(found.z), GeometryTable().ballMaxZInFeet());
        EXPECT_LE(std::fabs(found.x), GeometryTable().ballMaxXInFeet());
        EXPECT_NEAR(found.x, -4.0f * d_R, 1e-6f);
        EXPECT_EQ(found.z, p.z);
    }
    // The same beside the right cushion: +x is out of bounds, so nothing is free past it.
    m_Layout = GameAI::StaticBallLayout(GeometryTable());
    // Four radii towards +x is 1.8 + 0.375 = 2.175, beyond the limit of 2.15625, and the other
    // three directions are blocked at that distance. The check pins the bounds, not which later
    // spot is chosen.
    const Vector3 q = OnBed(1.8f, 0.0f);
    m_Layout.AddBall(1, q);
    m_Layout.AddBall(2, OnBed(1.8f, -6.0f * d_R));
    m_Layout.AddBall(3, OnBed(1.8f, 6.0f * d_R));
    m_Layout.AddBall(4, OnBed(1.8f - 6.0f * d_R, 0.0f));
    const Vector3 found = AI().GetSafePointNearPoint(q, -1);
    EXPECT_LE(std::fabs(found.x), GeometryTable().ballMaxXInFeet());
}

TEST(GameAISafePoint, NoFreePointOnASmallTableGivesThePointItself) {
    // A table too small for a second ball beside the first.
    const Table small(Vector3(0.0f, 2.626f, 0.0f), 0.8f, 0.8f);
    GameAI::StaticBallLayout layout(small);
    Referee referee;
    referee.InitOnLevelLoad(&layout, false, true);
    referee.StartOfFrame(GameAI::EGameTypes::e8Ball);
    const GameAI ai(layout, small, referee, GameAI::EGameTypes::e8Ball);
    // Ball centres reach only 0.4 - 0.09375 = 0.30625 ft from the middle, less than the 0.375 ft a
    // free spot needs, so the search runs out in each direction and hands back the occupied point.
    const Vector3 p = small.centrePositionInFeetBH();
    layout.AddBall(1, p);
    EXPECT_EQ(ai.GetSafePointNearPoint(p, -1), p);
}

// ---- Speed estimate ---------------------------------------------------------------------------------

TEST(GameAISpeedEstimate, ReachingTheDistance) {
    float speed = -1.0f;
    float frames = -5.0f;
    // Within the first frame's travel.
    ASSERT_TRUE(GameAI::CalcApproxBallSpeedInFeetPerSecondAfterDistance(0.1f, 0.05f, speed, frames));
    EXPECT_EQ(frames, 0.0f);
    // The slowing of the first step is already applied although no frames are counted: 0.09993 -
    // 0.000006 = 0.099924, times 240 is about 23.98 ft per second.
    EXPECT_FLOAT_EQ(speed, (0.9993f * 0.1f - 3.0f * 2e-06f) * 240.0f);
    // Further on the ball is slower and more frames have passed, two at a time.
    float speedFar = 0.0f;
    float framesFar = 0.0f;
    ASSERT_TRUE(GameAI::CalcApproxBallSpeedInFeetPerSecondAfterDistance(0.1f, 5.0f, speedFar, framesFar));
    EXPECT_LT(speedFar, speed);
    EXPECT_GT(framesFar, 0.0f);
    EXPECT_EQ(std::fmod(framesFar, 2.0f), 0.0f);
}

TEST(GameAISpeedEstimate, ABallThatStopsShortReportsMinusOneFramesAndNoSpeed) {
    // Zero and negative starts are treated as a ball that does not get there. Presetting both
    // outputs to 7 shows that a failed call overwrites them, so a caller does not read leftovers.
    for (float start : {0.001f, 0.0f, -0.5f}) {
        float speed = 7.0f;
        float frames = 7.0f;
        EXPECT_FALSE(GameAI::CalcApproxBallSpeedInFeetPerSecondAfterDistance(start, 100.0f, speed, frames));
        EXPECT_EQ(frames, -1.0f);
        EXPECT_EQ(speed, 0.0f);
    }
    // Still rolling after the frame limit: no estimate either.
    float speed = 7.0f;
    float frames = 7.0f;
    EXPECT_FALSE(GameAI::CalcApproxBallSpeedInFeetPerSecondAfterDistance(1.0f, 1.0e9f, speed, frames));
    // Failure is marked by -1 because 0 frames is a valid answer for a distance within the first
    // frame's travel.
    EXPECT_EQ(frames, -1.0f);
}

}  // namespace
}  // namespace zp::test
