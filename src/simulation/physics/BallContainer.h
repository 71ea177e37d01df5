// The world of one match: up to 16 balls addressed by handle (their index in order of adding), their
// names and numbers, which of them are in play, and the fixed-step loop that advances them all in
// physics frames of 1/240 s whatever the display rate. Owned by the match controller; the balls'
// views are owned by their scene (or the caller) and must outlive their time in the container.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/SimdPath.h"
#include "platform/math/Vector3.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/BallPairCandidates.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/IBallView.h"
#include "simulation/physics/Table.h"

namespace zp {

class BallContainer {
public:
    static constexpr int d_MaxBalls = 16;
    static constexpr int d_NumBallNumbers = BallNames::d_NumObjectBalls + 1;
    static constexpr int d_CueBallNumber = BallNames::d_CueBallNumber;
    static constexpr float d_BallMovementFramesPerSecond = 240.0f;
    static constexpr float d_BallMovementFramesPerSecondRecip = 0.004166667f;

    // One resolved ball-to-ball contact: the lower handle's ball, the higher one's, and the strength.
    using BallContactDelegate = std::function<void(IBallView& ball, IBallView& otherBall, float impactForce)>;
    // Called after each physics frame of a tick with the number of frames run so far in that tick;
    // returning false ends the tick there (the frames not run are not carried over). For headless
    // tools and tests that watch or limit single frames.
    using PhysicsFrameDelegate = std::function<bool(int framesRunThisTick)>;

    // Walks handles. MoveNext returns the next handle, or −1 at the end.
    class BallsIterator {
    public:
        explicit BallsIterator(const BallContainer& ballContainerInstance, int currentIndex = 0)
            : m_BallContainerInstance(&ballContainerInstance), m_CurrentIndex(currentIndex) {}
        virtual ~BallsIterator() = default;
        virtual int GetBallHandleCurrent() const { return m_CurrentIndex; }
        // Advances to the next handle and returns it, or returns −1 at the last handle.
        virtual int MoveNext();

    protected:
        const BallContainer* m_BallContainerInstance;
        int m_CurrentIndex;
    };

    // Every added ball, from handle 0.
    class AllBallsIterater : public BallsIterator {
    public:
        explicit AllBallsIterater(const BallContainer& ballContainer) : BallsIterator(ballContainer, 0) {}
        int MoveNext() override;
    };

    // The balls in play, in handle order; starts on the first one, or −1 when none is in play.
    class InPlayBallsIterater : public BallsIterator {
    public:
        explicit InPlayBallsIterater(const BallContainer& ballContainer);
        // Advances to the next in-play handle and returns it, or returns −1 and stays where it is.
        int MoveNext() override;
    };

    BallContainer();
    BallContainer(const BallContainer&) = delete;
    BallContainer& operator=(const BallContainer&) = delete;

    // Initialises the ball's view (which creates its simulation at the position, asleep and out of
    // play), stores it under the next handle and registers its name. −1, with nothing added, for a
    // null ball, a full container, or a name that an added ball already has.
    int AddBall(IBallView* ball, const Vector3& ballPosition, const Matrix4x4& rotationMatrix,
                const Table& table, BallPhysics::HitCushionDelegate hitCushionCallback,
                BallPhysics::BallInPocketDelegate ballInPocketCallback,
                BallPhysics::HitPlayingSurfaceDelegate hitTablePlayingSurfaceCallback);

    int GetNumBallsInContainer() const { return m_Balls_NumberAdded; }
    // The balls on the table in the order they were put in play. In a tryout a ball that drops stays
    // in this list (out of play) until the snapshot is restored.
    const std::vector<IBallView*>& GetBallsInPlay() const { return m_InPlayBalls; }

    // Forgets the balls (names, in-play list, array) without releasing them.
    void Clear();
    // Forgets the ball array only.
    void ClearBalls();
    // Releases every added ball, then forgets them.
    void Release();

    // Null for an invalid handle or an unknown name.
    IBallView* GetBall(int handle) const;
    IBallView* GetBall(std::string_view name) const;
    int GetBallHandleFromName(std::string_view name) const;
    // The handle of the ball named after the number (1 to 15); −1 for 0, other numbers, or no such ball.
    int GetBallHandleFromNumber(int ballNumber) const;
    // The name of a number 0 to 15 (0 is "IllegalBallNum"); empty for any other number.
    const std::string& GetBallNameFromBallNumber(int ballNumber) const;
    // The number of the ball's name (99 cue ball, 1-15, 100-103 handicap markers), or −1.
    int GetBallNumAsInt(int handle) const;
    bool IsBallInPlay(int handle) const;
    // In-play balls numbered min to max (within 0 to 15).
    int NumBallsInNumberRange(int minBallNumber, int maxBallNumber) const;
    // The in-play ball with the lowest number, the cue ball counting as 99; −1 when none is in play.
    int GetHandleOfLowestBallOnTable() const;
    // True unless some ball is in play, physically active and awake.
    bool AreAllBallsAsleep() const;
    const void* GetTouchColliderForBall(int handle) const;
    // The simulation's position; zero for an invalid handle.
    Vector3 GetBallPosition(int handle) const;

    // Each places the ball at rest and asleep; the first keeps its orientation.
    void SnapBallToPosition(int handle, const Vector3& position);
    void SnapBallToPosition(int handle, const Vector3& position, const Matrix4x4& rotationMatrix);
    void SnapBallToPosition(int handle, const Vector3& position, const Quaternion& rotQuat);
    // Into or out of play; the in-play list follows (appended at its end when put back).
    void SetBallInPlay(int handle, bool inPlayFlag, bool affectGraphicsFlag);
    // The cue's strike: an impulse at a point, for a valid handle only.
    void ApplyForceToBall(int handle, const Vector3& positionInWorldSpace, const Vector3& forceInWorldSpace);

    // Advances the world by whole physics frames of the time passed plus the carried remainder. Balls
    // that drop into pockets are appended to ballsPotted by number. While the break counter is 1 or
    // more only the cue ball responds to ball contacts. Returns the number of frames run. A
    // non-finite or negative time counts as none.
    int Tick(float deltaTimeInSeconds, std::deque<int>& ballsPotted,
             const BallContactDelegate& ballContactCallback, bool aiTryoutFag,
             int& breakShotPhysicsFramesRemaining);
    float GetBallMovementTimePassedRemainder() const { return m_BallMovementTimePassedRemainder; }

    // Snapshot of every added ball's active flag, position and orientation; restoring puts each ball
    // back at rest and asleep, in or out of play as it was.
    void BallReset_Create();
    void BallReset_Restore();

    void SetPhysicsFrameCallback(PhysicsFrameDelegate physicsFrameCallback) {
        m_PhysicsFrameCallback = std::move(physicsFrameCallback);
    }

    // Pairs of balls, and cushion segments, that provably cannot touch are skipped without their
    // tests; the results are the same bits either way. Off only to prove that in tests and
    // benchmarks; balls added later follow the setting.
    void SetContactSkippingEnabled(bool enabledFlag);

    // The path of every side-by-side kernel of this world's frames (the best one the processor has
    // unless set); a path the processor lacks falls back to the best one it has below it. Every
    // path gives the same bits: the reference path runs the rule as written, so that tests can
    // compare whole frames.
    void SetSimdPath(ESimdPath path);
    ESimdPath GetSimdPath() const { return m_SimdPath; }

    // For tests of the contact skipping: runs the candidate search on the balls as they stand, as a
    // physics frame does after its move stage, and reads one ball's result (bit k set when ball k is
    // a candidate partner), or none while no candidates are in use.
    void RefreshContactCandidates() { FindContactCandidates(); }
    std::optional<std::uint32_t> GetContactCandidateMask(int handle) const;

private:
    // The whole frames of the time passed plus the remainder carried, which keeps the rest.
    int TakeWholeFrames(float deltaTimeInSeconds);
    bool ContactsCanAllRunFirst(const BallContactDelegate& ballContactCallback, int numBalls) const;
    // CheckBallToRestOfTheBalls, skipped for a ball without a touching candidate of a higher handle.
    int CheckBallContactsWithTouchingCandidates(const BallContactDelegate& ballContactCallback,
                                                int breakShotPhysicsFramesRemaining, int numBalls,
                                                int handle);
    // The balls that meet only the bed this frame have that contact worked out side by side ahead;
    // CollideWithEnvironment drops a ball's result once the world has changed since.
    void PrepareBedOnlyContactsSideBySide(int numBalls);
    // The ball's table contacts, and its pot.
    void CollideWithEnvironment(int handle, bool aiTryoutFag, std::deque<int>& ballsPotted);
    void DiscardPreparedBedContacts(int numBalls);
    // While the break is held the counter runs down in frames with a contact; frames without one
    // release it (above 99 it only runs down).
    static void CountDownBreakHold(int contacts, int& breakShotPhysicsFramesRemaining);
    int CheckBallToRestOfTheBalls(const BallContactDelegate& ballContactCallback,
                                  int breakShotPhysicsFramesRemaining, int numBalls, int thisBallIndex);
    // Some ball among the first numBalls has a contact callback.
    bool AnyContactCallbacks(int numBalls) const;
    bool IsValidHandle(int handle) const { return handle >= 0 && handle < m_Balls_NumberAdded; }
    void RemoveFromInPlayList(IBallView* ball);
    // The pairs whose centres are closer than a diameter (by the contact test's own sum), from the
    // positions after the move stage.
    void FindContactCandidates();
    bool CandidatesStillValid() const {
        return m_CandidatesValid && m_CandidatesChangeStamp == m_WorldChangeCount;
    }

    std::array<IBallView*, d_MaxBalls> m_Balls{};
    int m_Balls_NumberAdded = 0;
    std::vector<IBallView*> m_InPlayBalls;
    std::vector<IBallView*> m_BallsToSetTransformOnAfterPhysics;
    std::map<std::string, int, std::less<>> m_NameToHandleConversionTable;
    std::map<std::string, int, std::less<>> m_NameToIntConversionTable;
    std::array<std::string, d_NumBallNumbers> m_BallNumberToNameConversionTable;
    float m_BallMovementTimePassedRemainder = 0.0f;
    std::vector<bool> m_ResetStoreActiveFlags;
    std::vector<Vector3> m_ResetStorePositions;
    std::vector<Matrix4x4> m_ResetStoreRotations;

    PhysicsFrameDelegate m_PhysicsFrameCallback;

    // Contact skipping. Anything that may move a ball or change who is in play during the contact
    // phase (a resolved contact, any callback, a pot) counts as a world change and ends the use of
    // the frame's candidates.
    bool m_ContactSkippingEnabled = true;
    bool m_CandidatesValid = false;
    std::uint64_t m_WorldChangeCount = 0;
    std::uint64_t m_CandidatesChangeStamp = 0;
    std::uint64_t m_BedContactsPreparedAt = 0;
    ESimdPath m_SimdPath = BestSimdPath();
    std::array<std::uint32_t, d_MaxBalls> m_CandidateMasks{};
    std::array<BallPhysics*, d_MaxBalls> m_Physics{};
    // The centres of the balls in play, gathered for the search.
    BallPairCandidates m_PairCandidates;
    static_assert(BallPairCandidates::d_MaxSlots == d_MaxBalls);
};

}  // namespace zp
