// The ball container: handles, names and numbers, the in-play list and iterators, the fixed-step
// tick with its frame count and remainder, the pair loop with the held break, pots in play and in
// tryouts, and the snapshot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "simulation/physics/WorldFixture.h"

namespace zp {
namespace {

using test::d_BedBallY;
using test::World;

// Checks a ball container through a small world that owns the balls and gives the container
// pointers to them. Balls are added by name, which gives them handles from 0 upwards, then put in
// play, struck and ticked, and the results are read back through the container, the ball views and
// the physics. The container keeps an array of balls and a separate in-play list, and several
// tests show where the two differ. Tick time is cut into fixed frames with the rest carried over,
// so a later tick depends on the earlier ones. The break counter and the queue of potted numbers
// live in the world and are handed in on each tick.
class BallContainerTest : public testing::Test {
protected:
    World m_World;
    // Bound to the container inside m_World, so m_World has to be declared first: members are
    // initialised in declaration order.
    BallContainer& m_Container = m_World.Container();
};

// A handle is the slot in order of adding and has nothing to do with the ball's number: the nine
// ball added first gets handle 0.
TEST_F(BallContainerTest, HandlesFollowTheOrderOfAddingAndNamesGiveNumbers) {
    EXPECT_EQ(m_World.Add("NineBall", 0.0f, 1.0f), 0);
    EXPECT_EQ(m_World.Add("CueBall", 0.0f, -1.0f), 1);
    EXPECT_EQ(m_World.Add("HandicapBall2", 1.0f, 0.0f), 2);
    // A name without a number is still accepted and takes the next handle.
    EXPECT_EQ(m_World.Add("Mystery", -1.0f, 0.0f), 3);
    EXPECT_EQ(m_Container.GetNumBallsInContainer(), 4);

    EXPECT_EQ(m_Container.GetBallHandleFromName("CueBall"), 1);
    EXPECT_EQ(m_Container.GetBallHandleFromName("OneBall"), -1);
    EXPECT_EQ(m_Container.GetBall("NineBall"), &m_World.Ball(0));
    EXPECT_EQ(m_Container.GetBall("OneBall"), nullptr);
    // With four balls the valid handles are 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(m_Container.GetBall(4), nullptr);
    EXPECT_EQ(m_Container.GetBall(-1), nullptr);

    // The number comes from the name: 0 at set-up and −1 from the table for a name it does not know.
    EXPECT_EQ(m_World.Ball(0).GetBallNumber(), 9);
    EXPECT_EQ(m_World.Ball(1).GetBallNumber(), 99);
    EXPECT_EQ(m_World.Ball(2).GetBallNumber(), 101);
    EXPECT_EQ(m_World.Ball(3).GetBallNumber(), 0);
    EXPECT_EQ(m_Container.GetBallNumAsInt(0), 9);
    EXPECT_EQ(m_Container.GetBallNumAsInt(1), 99);
    EXPECT_EQ(m_Container.GetBallNumAsInt(2), 101);
    EXPECT_EQ(m_Container.GetBallNumAsInt(3), -1);
    // An invalid handle gives the same −1 as an unknown name, so the result alone does not tell
    // the two apart.
    EXPECT_EQ(m_Container.GetBallNumAsInt(7), -1);

    EXPECT_EQ(m_Container.GetBallHandleFromNumber(9), 0);
    EXPECT_EQ(m_Container.GetBallHandleFromNumber(1), -1);
    // "IllegalBallNum" is never a ball's name.
    EXPECT_EQ(m_Container.GetBallHandleFromNumber(0), -1);
    // The lookup does not reverse every number: the cue ball at handle 1 reports 99, yet 99 finds
    // nothing. The cue ball has to be found by name.
    EXPECT_EQ(m_Container.GetBallHandleFromNumber(99), -1);
    EXPECT_EQ(m_Container.GetBallHandleFromNumber(-1), -1);
}

TEST_F(BallContainerTest, NumberToNameTable) {
    const char* const names[] = {"IllegalBallNum", "OneBall",      "TwoBall",      "ThreeBall",
                                 "FourBall",       "FiveBall",     "SixBall",      "SevenBall",
                                 "EightBall",      "NineBall",     "TenBall",      "ElevenBall",
                                 "TwelveBall",     "ThirteenBall", "FourteenBall", "FifteenBall"};
    // The table covers 0 to 15, with 0 holding a placeholder name; a number on either side of that
    // range gives an empty string.
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(m_Container.GetBallNameFromBallNumber(n), names[n]);
    }
    EXPECT_EQ(m_Container.GetBallNameFromBallNumber(16), "");
    EXPECT_EQ(m_Container.GetBallNameFromBallNumber(-1), "");
}

TEST_F(BallContainerTest, AddingIsRefusedWhenFullForADuplicateNameOrNoBall) {
    const char* const names[] = {"CueBall",    "OneBall",      "TwoBall",      "ThreeBall",
                                 "FourBall",   "FiveBall",     "SixBall",      "SevenBall",
                                 "EightBall",  "NineBall",     "TenBall",      "ElevenBall",
                                 "TwelveBall", "ThirteenBall", "FourteenBall", "FifteenBall"};
    // Sixteen balls fill the container. They stand 0.25 apart, from x = -2 to 1.75, which is more
    // than the 0.1875 diameter, so no two overlap.
    for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(m_World.Add(names[i], -2.0f + 0.25f * static_cast<float>(i), 0.0f), i);
    }
    HeadlessBall extra("HandicapBall1");
    EXPECT_EQ(m_Container.AddBall(&extra, Vector3(), Matrix4x4::Identity(), test::StandardTable(), nullptr,
                                  nullptr, nullptr),
              -1);
    // A refused ball is left untouched: it gets no physics object, and the count stays at 16.
    EXPECT_EQ(extra.GetBallPhysics(), nullptr);
    EXPECT_EQ(m_Container.GetNumBallsInContainer(), 16);

    // A second world with room to spare, so that the refusals below come from the duplicate name
    // and the null ball and not from a full container.
    World other;
    HeadlessBall twin("CueBall");
    ASSERT_EQ(other.Add("CueBall", 0.0f, 0.0f), 0);
    EXPECT_EQ(other.Container().AddBall(&twin, Vector3(), Matrix4x4::Identity(), test::StandardTable(),
                                        nullptr, nullptr, nullptr),
              -1);
    EXPECT_EQ(other.Container().AddBall(nullptr, Vector3(), Matrix4x4::Identity(), test::StandardTable(),
                                        nullptr, nullptr, nullptr),
              -1);
    EXPECT_EQ(other.Container().GetNumBallsInContainer(), 1);
}

TEST_F(BallContainerTest, AnAddedBallIsPlacedAsleepAndOutOfPlay) {
    HeadlessBall ball("SixBall");
    const Matrix4x4 turned = Matrix4x4::Rotate(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // Calls the container directly because World::Add also puts the ball in play, which would hide
    // the state that adding alone leaves.
    ASSERT_EQ(m_Container.AddBall(&ball, Vector3(0.5f, d_BedBallY, 1.0f), turned, test::StandardTable(),
                                  nullptr, nullptr, nullptr),
              0);
    ASSERT_NE(ball.GetBallPhysics(), nullptr);
    EXPECT_FALSE(ball.IsBallInPlay());
    EXPECT_FALSE(m_Container.IsBallInPlay(0));
    EXPECT_FALSE(ball.GetBallPhysics()->p_ActiveFlag());
    EXPECT_TRUE(ball.GetBallPhysics()->p_SleepingFlag());
    EXPECT_EQ(ball.GetBallPhysics()->GetName(), "SixBall");
    EXPECT_EQ(m_Container.GetBallPosition(0), Vector3(0.5f, d_BedBallY, 1.0f));
    // Handle 1 does not exist here; the position of an invalid handle is the zero vector, which is
    // also a possible real position.
    EXPECT_EQ(m_Container.GetBallPosition(1), Vector3::Zero());
    EXPECT_EQ(ball.GetShownPosition(), Vector3(0.5f, d_BedBallY, 1.0f));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(ball.GetBallPhysics()->GetRotationMatrix().m[i], turned.m[i]);
    }
    EXPECT_TRUE(m_Container.GetBallsInPlay().empty());
    EXPECT_EQ(m_Container.GetTouchColliderForBall(0), nullptr);
}

TEST_F(BallContainerTest, InPlayListKeepsTheOrderBallsWerePutInPlay) {
    for (const char* name : {"CueBall", "OneBall", "TwoBall", "ThreeBall"}) {
        m_World.Add(name, 0.0f, 0.0f);
    }
    // Adding left the list as 0, 1, 2, 3. Taking ball 1 out and putting it back appends it, which
    // gives 0, 2, 3, 1: the list follows the order of entering play, not the handles.
    m_Container.SetBallInPlay(1, false, true);
    m_Container.SetBallInPlay(1, true, true);
    m_Container.SetBallInPlay(2, true, true);  // already in play: not added twice
    ASSERT_EQ(m_Container.GetBallsInPlay().size(), 4u);
    EXPECT_EQ(m_Container.GetBallsInPlay()[0], &m_World.Ball(0));
    EXPECT_EQ(m_Container.GetBallsInPlay()[1], &m_World.Ball(2));
    EXPECT_EQ(m_Container.GetBallsInPlay()[2], &m_World.Ball(3));
    EXPECT_EQ(m_Container.GetBallsInPlay()[3], &m_World.Ball(1));
    // The last argument says whether the view follows. Here it is false, so the ball leaves the
    // list and its physics goes inactive while the view stays clickable.
    m_Container.SetBallInPlay(2, false, false);
    EXPECT_EQ(m_Container.GetBallsInPlay().size(), 3u);
    EXPECT_FALSE(m_World.Physics(2).p_ActiveFlag());
    EXPECT_TRUE(m_World.Ball(2).IsClickable());  // without graphics the view is left alone
    // The same removal with the view included: the ball can no longer be clicked and its shadow is
    // hidden.
    m_Container.SetBallInPlay(3, false, true);
    EXPECT_FALSE(m_World.Ball(3).IsClickable());
    EXPECT_FALSE(m_World.Ball(3).IsShadowShown());
    m_Container.SetBallInPlay(9, true, true);  // an invalid handle changes nothing
    EXPECT_EQ(m_Container.GetBallsInPlay().size(), 2u);
}

TEST_F(BallContainerTest, IteratorsWalkAllBallsOrTheOnesInPlay) {
    {
        // On an empty container the two iterators start differently: the in-play one at -1, the
        // one over all balls at 0 although there is no ball 0. Code using the latter has to check
        // the count before trusting the first handle.
        BallContainer::InPlayBallsIterater none(m_Container);
        EXPECT_EQ(none.GetBallHandleCurrent(), -1);
        EXPECT_EQ(none.MoveNext(), -1);
        BallContainer::AllBallsIterater all(m_Container);
        EXPECT_EQ(all.GetBallHandleCurrent(), 0);
        EXPECT_EQ(all.MoveNext(), -1);
    }
    for (const char* name : {"CueBall", "OneBall", "TwoBall", "ThreeBall", "FourBall"}) {
        m_World.Add(name, 0.0f, 0.0f);
    }
    // Takes out the first, a middle and the last ball, leaving 1 and 3, so the in-play iterator
    // has to skip at the start, between two balls and at the end.
    m_Container.SetBallInPlay(0, false, true);
    m_Container.SetBallInPlay(2, false, true);
    m_Container.SetBallInPlay(4, false, true);

    BallContainer::AllBallsIterater all(m_Container);
    // An iterator already stands on its first ball when built, so that handle is read before the
    // first MoveNext; starting with MoveNext would miss ball 0.
    std::vector<int> seen = {all.GetBallHandleCurrent()};
    for (int h = all.MoveNext(); h >= 0; h = all.MoveNext()) {
        seen.push_back(h);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(all.GetBallHandleCurrent(), 4);

    BallContainer::InPlayBallsIterater inPlay(m_Container);
    EXPECT_EQ(inPlay.GetBallHandleCurrent(), 1);
    EXPECT_EQ(inPlay.MoveNext(), 3);
    EXPECT_EQ(inPlay.MoveNext(), -1);
    EXPECT_EQ(inPlay.GetBallHandleCurrent(), 3);  // stays on the last one

    // Through the base class the overrides are used.
    BallContainer::BallsIterator& base = inPlay;
    // The iterator stands on 3 and ball 4 exists but is out of play. A walk over all handles would
    // return 4 here, so -1 shows that the in-play rule applies, and that moving on at the end can
    // be repeated.
    EXPECT_EQ(base.MoveNext(), -1);
}

TEST_F(BallContainerTest, CountsAndLowestBall) {
    EXPECT_EQ(m_Container.GetHandleOfLowestBallOnTable(), -1);
    // With no balls at all the answer is true, so a caller waiting for rest does not wait on an
    // empty table.
    EXPECT_TRUE(m_Container.AreAllBallsAsleep());
    m_World.Add("CueBall", 0.0f, -2.0f);
    EXPECT_EQ(m_Container.GetHandleOfLowestBallOnTable(), 0);  // only the cue ball is left
    m_World.Add("SevenBall", 1.0f, 0.0f);
    m_World.Add("ThreeBall", -1.0f, 0.0f);
    m_World.Add("TwelveBall", 0.0f, 1.0f);
    // Lowest goes by ball number, not by handle: the three ball at handle 2 comes before the seven
    // ball at handle 1.
    EXPECT_EQ(m_Container.GetHandleOfLowestBallOnTable(), 2);
    // Both bounds count: the three and the seven fall in 1 to 7, and only the twelve in 9 to 15.
    EXPECT_EQ(m_Container.NumBallsInNumberRange(1, 7), 2);
    EXPECT_EQ(m_Container.NumBallsInNumberRange(9, 15), 1);
    // The cue ball is in play too, but its number 99 lies outside 0 to 15, so the count is 3 and
    // not 4.
    EXPECT_EQ(m_Container.NumBallsInNumberRange(0, 15), 3);
    m_Container.SetBallInPlay(2, false, true);
    EXPECT_EQ(m_Container.GetHandleOfLowestBallOnTable(), 1);
    EXPECT_EQ(m_Container.NumBallsInNumberRange(1, 7), 1);

    EXPECT_TRUE(m_Container.AreAllBallsAsleep());
    // A strike wakes the ball at once, before any tick has run.
    m_World.StrikeCueBall(Vector3(0.0f, 0.0f, 0.01f));
    EXPECT_FALSE(m_Container.AreAllBallsAsleep());
}

TEST_F(BallContainerTest, ClearForgetsAndReleaseReleases) {
    m_World.Add("CueBall", 0.0f, 0.0f);
    m_World.Add("OneBall", 0.0f, 1.0f);
    m_Container.ClearBalls();
    EXPECT_EQ(m_Container.GetNumBallsInContainer(), 0);
    EXPECT_EQ(m_Container.GetBallHandleFromName("CueBall"), -1);
    EXPECT_EQ(m_Container.GetBallsInPlay().size(), 2u);  // only the array is emptied
    // Clear empties the in-play list as well, but it does not release the balls. They can still be
    // asked below because the world owns them and Ball() reads the world's own store.
    m_Container.Clear();
    EXPECT_TRUE(m_Container.GetBallsInPlay().empty());
    EXPECT_FALSE(m_World.Ball(0).IsReleased());

    World released;
    released.Add("CueBall", 0.0f, 0.0f);
    // Release does both: it releases each ball and then leaves the array and the in-play list
    // empty.
    released.Container().Release();
    EXPECT_TRUE(released.Ball(0).IsReleased());
    EXPECT_EQ(released.Container().GetNumBallsInContainer(), 0);
    EXPECT_TRUE(released.Container().GetBallsInPlay().empty());
}

TEST_F(BallContainerTest, SnapKeepsOrSetsTheOrientation) {
    m_World.Add("CueBall", 0.0f, 0.0f);
    const Quaternion q = Quaternion::Euler(30.0f, 0.0f, 0.0f);
    m_Container.SnapBallToPosition(0, Vector3(1.0f, d_BedBallY, 1.0f), q);
    // Read back after the first snap, so the comparison below is against the matrix the ball
    // really holds and can be exact.
    const Matrix4x4 turned = m_World.Physics(0).GetRotationMatrix();
    // Sets the ball moving without a tick, so the next snap has a velocity to clear and a sleeping
    // flag to set.
    m_World.StrikeCueBall(Vector3(0.0f, 0.0f, 0.01f));
    // Without an orientation argument the snap changes the position and keeps the current
    // rotation.
    m_Container.SnapBallToPosition(0, Vector3(-1.0f, d_BedBallY, 2.0f));
    EXPECT_EQ(m_Container.GetBallPosition(0), Vector3(-1.0f, d_BedBallY, 2.0f));
    EXPECT_TRUE(m_World.Physics(0).p_SleepingFlag());
    EXPECT_EQ(m_World.Physics(0).m_BallVelocity, Vector3::Zero());
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m_World.Physics(0).GetRotationMatrix().m[i], turned.m[i]);
    }
    // The pose is shown at once.
    EXPECT_EQ(m_World.Ball(0).GetShownPosition(), Vector3(-1.0f, d_BedBallY, 2.0f));
    m_Container.SnapBallToPosition(0, Vector3(0.0f, d_BedBallY, 0.0f), Matrix4x4::Identity());
    EXPECT_EQ(m_World.Physics(0).GetRotationMatrix().m[0], 1.0f);
}

// ---------------------------------------------------------------------------------------------
// The tick

TEST_F(BallContainerTest, TickRunsWholeFramesAndCarriesTheRest) {
    // The ticks of one case run one after another in the same world, so time left over from one
    // counts towards the next.
    struct Case {
        const char* what;
        std::vector<float> ticks;
        std::vector<int> frames;
    };
    // A frame lasts 1/240 s, so 1/60 s gives 4 frames and 1/12 s gives 20. In the tryout case the
    // first tick stops at 119 and leaves almost a whole frame, which lifts the next two to 120.
    // Three ticks of 0.002 s add up to 0.006 s: one frame, with about 0.0018 s left. Negative time
    // and NaN run no frame.
    const Case cases[] = {
        {"a display frame at 60 Hz", {1.0f / 60.0f}, {4}},
        {"the capped frame of 1/12 s", {1.0f / 12.0f}, {20}},
        // 0.5 / 0.004166667 in single precision is just below 120.
        {"the tryout step", {0.5f, 0.5f, 0.5f}, {119, 120, 120}},
        {"less than a frame", {0.002f, 0.002f, 0.002f}, {0, 0, 1}},
        {"no time", {0.0f}, {0}},
        {"negative time", {-1.0f}, {0}},
        {"not a number", {std::numeric_limits<float>::quiet_NaN()}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, since a remainder left by the case before would change the
        // frame counts.
        World world;
        // A ball kept moving, so the loop never ends early.
        world.Add("CueBall", 0.0f, -4.0f);
        world.StrikeCueBall(Vector3(0.0f, 0.0f, 0.002f));
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            EXPECT_EQ(world.Tick(c.ticks[i]), c.frames[i]) << "tick " << i;
        }
    }
    World world;
    world.Add("CueBall", 0.0f, -4.0f);
    world.StrikeCueBall(Vector3(0.0f, 0.0f, 0.002f));
    world.Tick(0.5f);
    // The remainder is about 0.0041666 s, just short of one frame, which is why the following
    // tryout tick gets 120 frames.
    EXPECT_FLOAT_EQ(world.Container().GetBallMovementTimePassedRemainder(),
                    0.5f - 119.0f * BallContainer::d_BallMovementFramesPerSecondRecip);
}

TEST_F(BallContainerTest, TheLoopEndsOnceEveryBallSleeps) {
    m_World.Add("CueBall", 0.0f, 0.0f);
    m_World.Add("OneBall", 1.0f, 0.0f);
    // Half a second has room for 119 frames. Sleep is checked after a frame and not before it, so
    // even a table at rest runs one.
    EXPECT_EQ(m_World.Tick(0.5f), 1);  // all asleep after the first frame
    m_World.StrikeCueBall(Vector3(0.0f, 0.0f, 0.001f));
    const int frames = m_World.Tick(10.0f);
    EXPECT_GT(frames, 1);
    // Ten seconds would be 2400 frames, so a smaller count shows that the loop stopped because the
    // ball came to rest.
    EXPECT_LT(frames, 2400);
    EXPECT_TRUE(m_Container.AreAllBallsAsleep());
}

TEST_F(BallContainerTest, ATickShorterThanAFrameStillUpdatesTheViews) {
    m_World.Add("CueBall", 0.0f, 0.0f);
    m_World.Add("OneBall", 1.0f, 0.0f);
    m_Container.SetBallInPlay(1, false, true);
    // The counts are compared with a starting value because placing the balls may already have
    // updated their views.
    const int before0 = m_World.Ball(0).GetGraphicsTickCount();
    const int before1 = m_World.Ball(1).GetGraphicsTickCount();
    EXPECT_EQ(m_World.Tick(0.001f), 0);
    EXPECT_EQ(m_World.Ball(0).GetGraphicsTickCount(), before0 + 1);
    EXPECT_EQ(m_World.Ball(1).GetGraphicsTickCount(), before1);  // out of play: not updated
    // Tryouts leave the views alone.
    EXPECT_EQ(m_World.Tick(0.001f, true), 0);
    EXPECT_EQ(m_World.Ball(0).GetGraphicsTickCount(), before0 + 1);
}

TEST_F(BallContainerTest, ViewsShowThePoseAfterTheTick) {
    m_World.Add("CueBall", 0.0f, 0.0f);
    m_World.StrikeCueBall(Vector3(0.0f, 0.0f, 0.02f));
    m_World.Tick(1.0f / 60.0f);
    EXPECT_EQ(m_World.Ball(0).GetShownPosition(), m_World.Physics(0).vPos);
    // A sixtieth of a second is 4 frames, so this bound asks for an average of at least 0.0125 per
    // frame.
    EXPECT_GT(m_World.Ball(0).GetShownPosition().z, 0.05f);
    EXPECT_TRUE(m_World.Ball(0).IsShadowShown());
    EXPECT_TRUE(m_World.Ball(0).IsClickable());
}

TEST_F(BallContainerTest, PhysicsFrameCallbackSeesEachFrameAndCanEndTheTick) {
    m_World.Add("CueBall", 0.0f, -4.0f);
    m_World.StrikeCueBall(Vector3(0.0f, 0.0f, 0.002f));
    std::vector<int> seen;
    // The callback gets the number of frames run so far in this tick, counted from 1, and returns
    // whether to go on. The frame on which it returns false still counts: the tick reports 3
    // although 1/12 s would allow 20.
    m_Container.SetPhysicsFrameCallback([&seen](int framesRun) {
        seen.push_back(framesRun);
        return framesRun < 3;
    });
    EXPECT_EQ(m_World.Tick(1.0f / 12.0f), 3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

// ---------------------------------------------------------------------------------------------
// Ball contacts and the held break

TEST(BreakCounterTest, RunsDownPerFrameAsTheContactsSay) {
    struct Case {
        bool contact;
        int before;
        int after;
    };
    // With a contact, a positive counter loses one per frame and zero or less stays as it is.
    // Without one it loses one as well, but a result below 99 becomes 0: 100 goes to 99, while 99
    // would go to 98 and so ends at 0.
    const Case cases[] = {
        {false, 150, 149}, {false, 100, 99}, {false, 99, 0}, {false, 50, 0}, {false, 0, 0},  {false, -5, 0},
        {true, 150, 149},  {true, 50, 49},   {true, 1, 0},   {true, 0, 0},   {true, -5, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "contact " << c.contact << " from " << c.before);
        World world;
        if (c.contact) {
            // The centres are 0.18 apart, less than the 0.1875 diameter, so the single frame is
            // sure to have a contact.
            world.Add("CueBall", 0.0f, 0.0f);
            world.Add("OneBall", 0.0f, 0.18f);
            world.StrikeCueBall(Vector3(0.0f, 0.0f, 0.02f));
        } else {
            // A lone ball has nothing to touch, and its movement keeps it awake.
            world.Add("CueBall", 0.0f, -2.0f);
            world.StrikeCueBall(Vector3(0.0f, 0.0f, 0.01f));
        }
        world.m_BreakCounter = c.before;
        // Exactly one frame, so the counter changes once.
        ASSERT_EQ(world.Tick(BallContainer::d_BallMovementFramesPerSecondRecip), 1);
        EXPECT_EQ(world.m_BreakCounter, c.after);
    }
    World empty;
    // The counter also falls to 0 in a container without balls.
    empty.m_BreakCounter = 50;
    empty.Tick(BallContainer::d_BallMovementFramesPerSecondRecip);
    EXPECT_EQ(empty.m_BreakCounter, 0);
}

TEST(BreakCounterTest, WhileHeldOnlyTheCueBallRespondsAndTheRackStaysPut) {
    World world;
    world.AddRack(test::NineBallRackOffsets());
    world.StrikeCueBall(Vector3(0.0f, 0.0f, 0.07f));
    // Far above 100, so the many frames without a contact each take off just one and the break
    // stays held for the whole run.
    world.m_BreakCounter = 99999;
    std::vector<Vector3> rack;
    // AddRack adds the rack first, so handles 0 to 8 are its balls and the cue ball comes after
    // them.
    for (int h = 0; h < 9; ++h) {
        rack.push_back(world.Physics(h).vPos);
    }
    const int cue = world.Container().GetBallHandleFromName("CueBall");
    float cueSpeedBefore = 0.0f;
    // Ticks one frame at a time, so that cueSpeedBefore is the speed just before the contact. The
    // limit of 2000 frames ends the loop if the cue ball never arrives.
    for (int frame = 0; frame < 2000 && world.m_BallContacts == 0; ++frame) {
        cueSpeedBefore = world.Physics(cue).m_BallVelocity.z;
        world.Tick(BallContainer::d_BallMovementFramesPerSecondRecip);
    }
    ASSERT_EQ(world.m_BallContacts, 1);
    // The cue ball rebounds weakly off the held apex ball.
    EXPECT_LT(world.Physics(cue).m_BallVelocity.z, 0.0f);
    // The one-sided response returns an eighth of the speed: 0.04 in gives 0.005 back, inside the
    // limit of 0.008 that a fifth allows.
    EXPECT_GT(world.Physics(cue).m_BallVelocity.z, -0.2f * cueSpeedBefore);
    world.RunToRest(1.0f / 60.0f);
    for (int h = 0; h < 9; ++h) {
        // Compared exactly, since a held ball must not be moved even by a rounding error.
        EXPECT_EQ(world.Physics(h).vPos, rack[static_cast<std::size_t>(h)]) << h;
        EXPECT_TRUE(world.Physics(h).p_SleepingFlag()) << h;
    }
    EXPECT_LT(world.m_BreakCounter, 99999);
}

TEST(BreakCounterTest, HeldObjectBallsThatOverlapCountAsContactsWithoutMoving) {
    World world;
    world.Add("OneBall", 0.0f, 0.0f);
    world.Add("TwoBall", 0.0f, 0.15f);
    world.Add("CueBall", 0.0f, -3.0f);
    world.StrikeCueBall(Vector3(0.0f, 0.0f, 0.001f));  // keeps the loop going
    // Below 100, so a frame without contact would drop the counter straight to 0. Ending at 47
    // after three frames shows that the overlap, 0.15 against a diameter of 0.1875, counted as a
    // contact in each of them.
    world.m_BreakCounter = 50;
    world.Tick(BallContainer::d_BallMovementFramesPerSecondRecip * 3.0f);
    EXPECT_EQ(world.m_BreakCounter, 47);
    EXPECT_EQ(world.m_BallContacts, 0);  // not resolved, no callback
    EXPECT_EQ(world.Physics(1).vPos, Vector3(0.0f, d_BedBallY, 0.15f));
    // Released, they are pushed apart.
    world.m_BreakCounter = 0;
    // With the counter at 0 the same pair is resolved: the callback runs once and the second ball
    // moves away from the first.
    world.Tick(BallContainer::d_BallMovementFramesPerSecondRecip);
    EXPECT_EQ(world.m_BallContacts, 1);
    EXPECT_GT(world.Physics(1).m_BallVelocity.z, 0.0f);
}

TEST(BreakCounterTest, ContactCallbackGetsTheLowerHandleFirstAndTheImpact) {
    World world;
    // Added first to get handle 0, so the callback has to name it first although the cue ball is
    // the one that strikes.
    world.Add("OneBall", 0.0f, 0.5f);
    world.Add("CueBall", 0.0f, 0.0f);
    world.StrikeCueBall(Vector3(0.0f, 0.0f, 0.04f));
    std::vector<std::pair<std::string, std::string>> pairs;
    float impact = 0.0f;
    for (int frame = 0; frame < 100 && pairs.empty(); ++frame) {
        // Ticks the container directly because World::Tick passes its own callback, which counts
        // contacts but drops the balls and the force.
        world.Container().Tick(
            BallContainer::d_BallMovementFramesPerSecondRecip, world.m_Potted,
            [&](IBallView& a, IBallView& b, float force) {
                pairs.emplace_back(a.GetName(), b.GetName());
                impact = force;
            },
            false, world.m_BreakCounter);
    }
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, "OneBall");
    EXPECT_EQ(pairs[0].second, "CueBall");
    // A head-on contact passes on 0.95 of the speed, at most 0.038 for 0.04. The cue ball slows a
    // little on its way, so the impact is below that but still above 0.03.
    EXPECT_GT(impact, 0.03f);
    EXPECT_LT(impact, 0.95f * 0.04f);
}

// ---------------------------------------------------------------------------------------------
// Pots

// From (1.2, 3.45) straight at the foot-right pocket.
const Vector3 d_IntoTheCorner(0.0212132f, 0.0f, 0.0212132f);

TEST(BallContainerPotTest, APottedBallLeavesPlayAndIsQueued) {
    World world;
    world.Add("OneBall", -1.0f, 0.0f);
    world.Add("CueBall", 1.2f, 3.45f);
    // Equal x and z parts of 0.0212132 make a diagonal strike of length 0.03.
    world.StrikeCueBall(d_IntoTheCorner);
    world.RunToRest(1.0f / 60.0f);
    // The queue holds the ball's number and not its handle: 99 for the cue ball, which has handle
    // 1 here.
    EXPECT_EQ(world.m_Potted, (std::deque<int>{99}));
    EXPECT_EQ(world.m_PocketEvents, 1);
    EXPECT_FALSE(world.Container().IsBallInPlay(1));
    // In normal play the pot takes the ball off the in-play list, so only the one ball is left.
    ASSERT_EQ(world.Container().GetBallsInPlay().size(), 1u);
    EXPECT_EQ(world.Container().GetBallsInPlay()[0], &world.Ball(0));
    EXPECT_FALSE(world.Ball(1).IsClickable());
    EXPECT_FALSE(world.Ball(1).IsShadowShown());
    EXPECT_TRUE(world.Container().AreAllBallsAsleep());
}

TEST(BallContainerPotTest, InATryoutAPottedBallStaysListedUntilRestored) {
    World world;
    world.Add("OneBall", -1.0f, 0.0f);
    world.Add("CueBall", 1.2f, 3.45f);
    // The snapshot and the hash are both taken before the strike, so the restored world can be
    // compared with the same state.
    world.Container().BallReset_Create();
    const std::uint64_t before = world.Hash();
    world.StrikeCueBall(d_IntoTheCorner);
    world.RunToRest(0.5f, true);
    EXPECT_EQ(world.m_Potted, (std::deque<int>{99}));
    EXPECT_FALSE(world.Container().IsBallInPlay(1));
    // In a tryout the ball reports being out of play but the list keeps its entry, so the list
    // alone does not tell which balls are still on the table.
    EXPECT_EQ(world.Container().GetBallsInPlay().size(), 2u);
    EXPECT_TRUE(world.Ball(1).IsClickable());  // the view is left alone in tryouts

    world.Container().BallReset_Restore();
    EXPECT_TRUE(world.Container().IsBallInPlay(1));
    EXPECT_TRUE(world.Physics(1).p_ActiveFlag());
    EXPECT_EQ(world.Container().GetBallsInPlay().size(), 2u);
    // Equal hashes show that the restore brings back the whole hashed state, not just the values
    // checked above.
    EXPECT_EQ(world.Hash(), before);
}

TEST(BallContainerSnapshotTest, RestorePutsBallsBackAtRestInOrOutOfPlay) {
    World world;
    world.Add("OneBall", -1.0f, 0.0f);
    world.Add("TwoBall", 1.0f, 1.0f);
    world.Add("CueBall", 0.0f, -2.0f);
    // Taken out before the snapshot, so that being out of play is part of what is saved.
    world.Container().SetBallInPlay(1, false, true);
    world.Container().BallReset_Create();

    // Changes both kinds of state after the snapshot: one ball enters play and another is set
    // moving.
    world.Container().SetBallInPlay(1, true, true);
    world.StrikeCueBall(Vector3(-0.01f, 0.0f, 0.03f));
    world.Tick(0.25f);
    world.Container().BallReset_Restore();

    EXPECT_FALSE(world.Container().IsBallInPlay(1));
    EXPECT_EQ(world.Physics(2).vPos, Vector3(0.0f, d_BedBallY, -2.0f));
    EXPECT_EQ(world.Physics(2).m_BallVelocity, Vector3::Zero());
    EXPECT_TRUE(world.Physics(2).p_SleepingFlag());
    // The list is back to balls 0 and 2 in their earlier order, without the ball put in play after
    // the snapshot.
    ASSERT_EQ(world.Container().GetBallsInPlay().size(), 2u);
    EXPECT_EQ(world.Container().GetBallsInPlay()[0], &world.Ball(0));
    EXPECT_EQ(world.Container().GetBallsInPlay()[1], &world.Ball(2));
}

}  // namespace
}  // namespace zp
