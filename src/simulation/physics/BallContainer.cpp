/*
 * Keeps the balls in slots addressed by handle, finds them by name or number as well, and advances
 * them in fixed physics frames. Tick turns elapsed time into whole frames; a frame moves the
 * balls, finds the pairs that may touch, then works out ball contacts and table contacts.
 * m_WorldChangeCount links these steps: placing a ball, changing its play state, a ball contact or
 * a callback raises it, and the contact candidates and prepared bed contacts hold just for the
 * count at which they were made. The views are held by raw pointer and are not deleted here.
 */
#include "simulation/physics/BallContainer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace zp {

namespace {

// Far more frames than any caller asks for in one tick; keeps the frame count representable.
constexpr float d_MaxFramesPerTick = 1.0e9f;

// The lookup by number returns a reference, so the string for a number out of range has to outlive
// the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Iterators

int BallContainer::BallsIterator::MoveNext() {
    // At the end the index stays where it is, so further calls return -1 again, and a ball added
    // in the meantime would still be reached.
    if (m_CurrentIndex + 1 >= m_BallContainerInstance->GetNumBallsInContainer()) {
        return -1;
    }
    ++m_CurrentIndex;
    return m_CurrentIndex;
}

int BallContainer::AllBallsIterater::MoveNext() {
    return BallsIterator::MoveNext();
}

BallContainer::InPlayBallsIterater::InPlayBallsIterater(const BallContainer& ballContainer)
    : BallsIterator(ballContainer, -1) {
    // The index starts on the first ball in play, not before it, so MoveNext gives the one after.
    // With handles 2 and 5 in play it starts at 2, then MoveNext returns 5 and then -1. With no
    // ball in play it stays at -1.
    for (int h = 0; h < ballContainer.GetNumBallsInContainer(); ++h) {
        if (ballContainer.IsBallInPlay(h)) {
            m_CurrentIndex = h;
            break;
        }
    }
}

int BallContainer::InPlayBallsIterater::MoveNext() {
    // Play state is read at the time of the call, so a ball that leaves play during the iteration
    // is passed over.
    for (int h = m_CurrentIndex + 1; h < m_BallContainerInstance->GetNumBallsInContainer(); ++h) {
        if (m_BallContainerInstance->IsBallInPlay(h)) {
            m_CurrentIndex = h;
            return h;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Balls and their names

BallContainer::BallContainer() {
    m_InPlayBalls.reserve(d_MaxBalls);
    m_BallsToSetTransformOnAfterPhysics.reserve(20);
    m_ResetStoreActiveFlags.reserve(20);
    m_ResetStorePositions.reserve(20);
    m_ResetStoreRotations.reserve(20);
    for (const BallNames::Entry& ball : BallNames::d_Balls) {
        m_NameToIntConversionTable.emplace(ball.m_Name, ball.m_Number);
    }
    m_BallNumberToNameConversionTable[0] = "IllegalBallNum";
    for (int n = 1; n < d_NumBallNumbers; ++n) {
        m_BallNumberToNameConversionTable[static_cast<std::size_t>(n)] = BallNames::ObjectBallName(n);
    }
}

int BallContainer::AddBall(IBallView* ball, const Vector3& ballPosition, const Matrix4x4& rotationMatrix,
                           const Table& table, BallPhysics::HitCushionDelegate hitCushionCallback,
                           BallPhysics::BallInPocketDelegate ballInPocketCallback,
                           BallPhysics::HitPlayingSurfaceDelegate hitTablePlayingSurfaceCallback) {
    // A null view, a full container or a name already held is refused before anything changes.
    // Handles are given out in order of adding, without gaps, which is what lets the loops here
    // run from 0 to m_Balls_NumberAdded.
    if (ball == nullptr || m_Balls_NumberAdded >= d_MaxBalls || GetBallHandleFromName(ball->GetName()) >= 0) {
        return -1;
    }
    const auto number = m_NameToIntConversionTable.find(ball->GetName());
    // An unknown name is not refused: the view is initialised with number 0, while GetBallNumAsInt
    // reports -1 for the same ball.
    const int ballNumber = number == m_NameToIntConversionTable.end() ? 0 : number->second;

    // Every callback that runs may change the world under the contact phase; counting them lets the
    // contact skipping stay exact whatever the receivers do.
    if (hitCushionCallback) {
        // The count goes up before the receiver runs, so whatever the receiver calls already sees
        // the old candidates as out of date. An empty callback is not wrapped, since the wrapper
        // would make it look set. The wrapper keeps this container's address, so the container
        // must stay in place for as long as the ball may call back.
        hitCushionCallback = [this, inner = std::move(hitCushionCallback)](
                                 const std::string& name, const Vector3& position,
                                 ZanthCollisionPool::SurfaceTypes surfaceType, float impactForce,
                                 const BallPhysics::CushionCollisionInfo& cushion) {
            ++m_WorldChangeCount;
            inner(name, position, surfaceType, impactForce, cushion);
        };
    }
    if (ballInPocketCallback) {
        ballInPocketCallback = [this, inner = std::move(ballInPocketCallback)](const std::string& name,
                                                                               const Vector3& position,
                                                                               const Vector3& velocity) {
            ++m_WorldChangeCount;
            inner(name, position, velocity);
        };
    }
    if (hitTablePlayingSurfaceCallback) {
        hitTablePlayingSurfaceCallback = [this, inner = std::move(hitTablePlayingSurfaceCallback)](
                                             const std::string& name, const Vector3& position,
                                             float magnitude, bool countsAsCushionCollision) {
            ++m_WorldChangeCount;
            inner(name, position, magnitude, countsAsCushionCollision);
        };
    }

    ball->Init(ballNumber, ballPosition, rotationMatrix, table, std::move(hitCushionCallback),
               std::move(ballInPocketCallback), std::move(hitTablePlayingSurfaceCallback));
    // The frame loops use m_Physics without a null test, so a view that has no physics after Init
    // is turned away here, before it takes a slot or a name.
    if (ball->GetBallPhysics() == nullptr) {
        return -1;
    }
    ++m_WorldChangeCount;
    const int handle = m_Balls_NumberAdded;
    m_Balls[static_cast<std::size_t>(handle)] = ball;
    // The pointer is copied once, so the view has to keep the same physics object while it is held
    // here.
    m_Physics[static_cast<std::size_t>(handle)] = ball->GetBallPhysics();
    ball->GetBallPhysics()->SetContactSkippingEnabled(m_ContactSkippingEnabled);
    ++m_Balls_NumberAdded;
    // Assigning replaces a handle left under this name from before ClearBalls. The ball does not
    // enter m_InPlayBalls here; SetBallInPlay does that.
    m_NameToHandleConversionTable[ball->GetName()] = handle;
    return handle;
}

void BallContainer::Clear() {
    m_NameToHandleConversionTable.clear();
    m_InPlayBalls.clear();
    ClearBalls();
}

// Empties the slots but leaves the name table and m_InPlayBalls as they are; Clear empties those
// too. Raising the count voids candidates found for the former balls.
void BallContainer::ClearBalls() {
    m_Balls.fill(nullptr);
    m_Physics.fill(nullptr);
    m_Balls_NumberAdded = 0;
    ++m_WorldChangeCount;
}

void BallContainer::Release() {
    // The views are released while the slots and the count still stand, since Clear wipes both. A
    // second call finds no balls and does nothing to them.
    for (int h = 0; h < m_Balls_NumberAdded; ++h) {
        m_Balls[static_cast<std::size_t>(h)]->Release();
    }
    Clear();
}

IBallView* BallContainer::GetBall(int handle) const {
    return IsValidHandle(handle) ? m_Balls[static_cast<std::size_t>(handle)] : nullptr;
}

IBallView* BallContainer::GetBall(std::string_view name) const {
    return GetBall(GetBallHandleFromName(name));
}

int BallContainer::GetBallHandleFromName(std::string_view name) const {
    // A slot can be taken again after ClearBalls. If one name had handle 0 and a ball of another
    // name is then added at 0, the first name still maps to 0, and comparing it with the name of
    // the ball held there gives -1.
    const auto found = m_NameToHandleConversionTable.find(name);
    // After ClearBalls the names stay registered, but their handles no longer hold a ball.
    if (found == m_NameToHandleConversionTable.end() || !IsValidHandle(found->second) ||
        m_Balls[static_cast<std::size_t>(found->second)]->GetName() != name) {
        return -1;
    }
    return found->second;
}

int BallContainer::GetBallHandleFromNumber(int ballNumber) const {
    if (ballNumber < 0 || ballNumber >= d_NumBallNumbers) {
        return -1;
    }
    // The number is turned into a name first, so a ball added under a name outside the number
    // table is not found this way, even though its view was given number 0.
    return GetBallHandleFromName(m_BallNumberToNameConversionTable[static_cast<std::size_t>(ballNumber)]);
}

const std::string& BallContainer::GetBallNameFromBallNumber(int ballNumber) const {
    if (ballNumber < 0 || ballNumber >= d_NumBallNumbers) {
        return EmptyName();
    }
    return m_BallNumberToNameConversionTable[static_cast<std::size_t>(ballNumber)];
}

int BallContainer::GetBallNumAsInt(int handle) const {
    const IBallView* ball = GetBall(handle);
    if (ball == nullptr) {
        return -1;
    }
    const auto found = m_NameToIntConversionTable.find(ball->GetName());
    return found == m_NameToIntConversionTable.end() ? -1 : found->second;
}

bool BallContainer::IsBallInPlay(int handle) const {
    const IBallView* ball = GetBall(handle);
    return ball != nullptr && ball->IsBallInPlay();
}

int BallContainer::NumBallsInNumberRange(int minBallNumber, int maxBallNumber) const {
    int count = 0;
    // The range is cut to the numbers that exist, so -3 to 2 looks at 0, 1 and 2, and a minimum
    // above the maximum counts nothing. A number whose ball was not added gives handle -1, which
    // is not in play.
    for (int n = std::max(minBallNumber, 0); n <= std::min(maxBallNumber, d_NumBallNumbers - 1); ++n) {
        count += IsBallInPlay(GetBallHandleFromNumber(n)) ? 1 : 0;
    }
    return count;
}

int BallContainer::GetHandleOfLowestBallOnTable() const {
    int lowestHandle = -1;
    int lowestNumber = 0;
    for (int h = 0; h < m_Balls_NumberAdded; ++h) {
        if (!IsBallInPlay(h)) {
            continue;
        }
        const int number = GetBallNumAsInt(h);
        // Balls without a table number come back as -1 and are skipped; without that test they
        // would win over numbered balls. The cue ball is not treated apart and takes part with its
        // table number.
        if (number >= 0 && (lowestHandle < 0 || number < lowestNumber)) {
            lowestHandle = h;
            lowestNumber = number;
        }
    }
    return lowestHandle;
}

bool BallContainer::AreAllBallsAsleep() const {
    for (int h = 0; h < m_Balls_NumberAdded; ++h) {
        const IBallView* ball = m_Balls[static_cast<std::size_t>(h)];
        const BallPhysics* physics = m_Physics[static_cast<std::size_t>(h)];
        // A ball out of play or inactive does not keep the table awake, and an empty container
        // counts as asleep.
        if (ball->IsBallInPlay() && physics->p_ActiveFlag() && !physics->p_SleepingFlag()) {
            return false;
        }
    }
    return true;
}

const void* BallContainer::GetTouchColliderForBall(int handle) const {
    const IBallView* ball = GetBall(handle);
    return ball == nullptr ? nullptr : ball->GetTouchCollider();
}

Vector3 BallContainer::GetBallPosition(int handle) const {
    // The position comes from the physics, not the view. An invalid handle gives the zero vector,
    // which a caller can't tell from a ball lying at the origin.
    return IsValidHandle(handle) ? m_Physics[static_cast<std::size_t>(handle)]->vPos : Vector3::Zero();
}

// ---------------------------------------------------------------------------------------------
// Placing, play and the cue

void BallContainer::SnapBallToPosition(int handle, const Vector3& position) {
    if (IsValidHandle(handle)) {
        // Taken as a copy, because the snap may rewrite the ball's own rotation while it is still
        // reading the argument. The overload called next raises the change count.
        const Matrix4x4 rotation = m_Physics[static_cast<std::size_t>(handle)]->GetRotationMatrix();
        SnapBallToPosition(handle, position, rotation);
    }
}

void BallContainer::SnapBallToPosition(int handle, const Vector3& position, const Matrix4x4& rotationMatrix) {
    if (IsValidHandle(handle)) {
        ++m_WorldChangeCount;
        m_Balls[static_cast<std::size_t>(handle)]->SnapToPosition(position, rotationMatrix);
    }
}

void BallContainer::SnapBallToPosition(int handle, const Vector3& position, const Quaternion& rotQuat) {
    if (IsValidHandle(handle)) {
        ++m_WorldChangeCount;
        m_Balls[static_cast<std::size_t>(handle)]->SnapToPosition(position, rotQuat);
    }
}

void BallContainer::RemoveFromInPlayList(IBallView* ball) {
    const auto found = std::find(m_InPlayBalls.begin(), m_InPlayBalls.end(), ball);
    if (found != m_InPlayBalls.end()) {
        m_InPlayBalls.erase(found);
    }
}

void BallContainer::SetBallInPlay(int handle, bool inPlayFlag, bool affectGraphicsFlag) {
    IBallView* ball = GetBall(handle);
    if (ball == nullptr) {
        return;
    }
    ++m_WorldChangeCount;
    ball->SetBallInPlay(inPlayFlag, affectGraphicsFlag);
    // A ball is in the list at most once: setting it in play again does not add it twice, and
    // taking out one that is absent does nothing. New entries go to the end, so the list follows
    // the order of entering play, not the handles.
    if (!inPlayFlag) {
        RemoveFromInPlayList(ball);
    } else if (std::find(m_InPlayBalls.begin(), m_InPlayBalls.end(), ball) == m_InPlayBalls.end()) {
        m_InPlayBalls.push_back(ball);
    }
}

void BallContainer::ApplyForceToBall(int handle, const Vector3& positionInWorldSpace,
                                     const Vector3& forceInWorldSpace) {
    if (IsValidHandle(handle)) {
        ++m_WorldChangeCount;
        m_Physics[static_cast<std::size_t>(handle)]->ApplyForce(positionInWorldSpace, forceInWorldSpace);
    }
}

// ---------------------------------------------------------------------------------------------
// The fixed-step loop

int BallContainer::Tick(float deltaTimeInSeconds, std::deque<int>& ballsPotted,
                        const BallContactDelegate& ballContactCallback, bool aiTryoutFag,
                        int& breakShotPhysicsFramesRemaining) {
    // The time for these frames is taken off at once, so frames left out by an early stop below
    // are dropped, not carried to the next tick.
    const int frames = TakeWholeFrames(deltaTimeInSeconds);
    // Gathered before the frames run, so that a ball potted during this tick still gets its
    // TickGraphics call at the end.
    m_BallsToSetTransformOnAfterPhysics.clear();
    for (int h = 0; h < m_Balls_NumberAdded; ++h) {
        if (m_Balls[static_cast<std::size_t>(h)]->IsBallInPlay()) {
            m_BallsToSetTransformOnAfterPhysics.push_back(m_Balls[static_cast<std::size_t>(h)]);
        }
    }

    // Fixed for the whole tick: a ball added by a callback joins the loops from the next tick.
    // Callbacks must not clear the container, since the loops go on using the slots below this
    // number.
    const int numBalls = m_Balls_NumberAdded;
    const bool contactsFirst = ContactsCanAllRunFirst(ballContactCallback, numBalls);
    int framesRun = 0;
    while (framesRun < frames) {
        // The frame: every ball moves; then, ball by ball in handle order, its contacts with the
        // balls of higher handles and then its table contacts (without callbacks every ball contact
        // may run first: see ContactsCanAllRunFirst).
        BallPhysics::TickStageMoveAll(m_Physics.data(), numBalls, m_SimdPath);
        // Has to follow the move, because the candidates are found from the positions of this
        // frame.
        FindContactCandidates();

        int contacts = 0;
        if (contactsFirst) {
            for (int h = 0; h < numBalls; ++h) {
                contacts += CheckBallContactsWithTouchingCandidates(
                    ballContactCallback, breakShotPhysicsFramesRemaining, numBalls, h);
            }
        }
        // When the ball contacts ran first, none of them can raise the count after this point, so
        // the prepared results last until a pot. When they are interleaved, the first contact
        // makes the balls from there on discard theirs.
        PrepareBedOnlyContactsSideBySide(numBalls);
        bool everyBallSleeping = true;
        for (int h = 0; h < numBalls; ++h) {
            if (!contactsFirst) {
                contacts += CheckBallContactsWithTouchingCandidates(
                    ballContactCallback, breakShotPhysicsFramesRemaining, numBalls, h);
            }
            CollideWithEnvironment(h, aiTryoutFag, ballsPotted);
            // With no balls this stays true, so the tick ends after one frame unless no frame was
            // due.
            everyBallSleeping = everyBallSleeping && m_Physics[static_cast<std::size_t>(h)]->p_SleepingFlag();
        }
        DiscardPreparedBedContacts(numBalls);

        CountDownBreakHold(contacts, breakShotPhysicsFramesRemaining);
        ++framesRun;
        // The callback gets the number of frames finished so far, starting at 1, and ends the tick
        // by returning false.
        if (m_PhysicsFrameCallback && !m_PhysicsFrameCallback(framesRun)) {
            break;
        }
        if (everyBallSleeping) {
            break;
        }
    }

    if (!aiTryoutFag) {
        for (IBallView* ball : m_BallsToSetTransformOnAfterPhysics) {
            ball->TickGraphics();
        }
    }
    return framesRun;
}

int BallContainer::TakeWholeFrames(float deltaTimeInSeconds) {
    // A NaN, infinite or negative time counts as zero; a NaN let through would stay in the
    // remainder for later ticks.
    if (!std::isfinite(deltaTimeInSeconds) || deltaTimeInSeconds < 0.0f) {
        deltaTimeInSeconds = 0.0f;
    }
    const float t = m_BallMovementTimePassedRemainder + deltaTimeInSeconds;
    const float framesExact = t / d_BallMovementFramesPerSecondRecip;
    // Tested before the cast, as converting a float beyond the range of int is undefined. A
    // quotient that overflowed to infinity ends up here too.
    if (framesExact >= d_MaxFramesPerTick) {
        // Nothing carries over from a time that long.
        m_BallMovementTimePassedRemainder = 0.0f;
        return static_cast<int>(d_MaxFramesPerTick);
    }
    // The cast rounds down, and the rest waits for the next call. If a frame took 0.01 s, a
    // remainder of 0.004 and a delta of 0.018 would make 0.022, so 2 frames run and 0.002 is kept.
    const int frames = framesExact > 0.0f ? static_cast<int>(framesExact) : 0;
    m_BallMovementTimePassedRemainder = t - static_cast<float>(frames) * d_BallMovementFramesPerSecondRecip;
    return frames;
}

bool BallContainer::ContactsCanAllRunFirst(const BallContactDelegate& ballContactCallback,
                                           int numBalls) const {
    // A ball's table contacts read and write only that ball, and the ball contacts of a handle never
    // touch a lower one, so running every ball contact of a frame before the first table contact
    // gives the same bits. Only callbacks (whose order, and what they may read, would change)
    // keep them interleaved.
    return !ballContactCallback && !AnyContactCallbacks(numBalls);
}

inline int BallContainer::CheckBallContactsWithTouchingCandidates(
    const BallContactDelegate& ballContactCallback, int breakShotPhysicsFramesRemaining, int numBalls,
    int handle) {
    // Without a touching candidate of a higher handle the check would find nothing (the candidates
    // hold every touching pair while the world is as they found it).
    const std::uint32_t higher = ~((2u << handle) - 1u);
    // For handle 3, 2u << 3 is 16, less one is 15, so higher keeps bits 4 and up. Pairs with a
    // lower handle belong to that ball's own check.
    if (CandidatesStillValid() && (m_CandidateMasks[static_cast<std::size_t>(handle)] & higher) == 0u) {
        return 0;
    }
    return CheckBallToRestOfTheBalls(ballContactCallback, breakShotPhysicsFramesRemaining, numBalls, handle);
}

void BallContainer::PrepareBedOnlyContactsSideBySide(int numBalls) {
    // The bed contacts of the balls in the middle of the bed are worked out side by side now; each
    // ball's table contacts take that result only while the world is as it was here.
    BallPhysics::PrepareTableContactsAll(m_Physics.data(), numBalls, m_SimdPath);
    // Stamped after the preparation, so any later rise of the count shows that the results may be
    // out of date.
    m_BedContactsPreparedAt = m_WorldChangeCount;
}

inline void BallContainer::CollideWithEnvironment(int handle, bool aiTryoutFag,
                                                  std::deque<int>& ballsPotted) {
    IBallView* ball = m_Balls[static_cast<std::size_t>(handle)];
    BallPhysics* physics = m_Physics[static_cast<std::size_t>(handle)];
    if (m_WorldChangeCount != m_BedContactsPreparedAt) {
        // A contact, a pot or a callback since the preparation may have touched this ball.
        physics->DiscardPreparedTableContacts();
    }
    ball->TickPhysicsStageCollideWithEnvironment(aiTryoutFag);
    // An inactive physics under a view still in play marks a fresh drop. Taking the view out of
    // play below is what keeps the same ball from being reported again in the next frame.
    if (!physics->p_ActiveFlag() && ball->IsBallInPlay()) {
        // Dropped into a pocket in this stage.
        ++m_WorldChangeCount;
        // Called on the view itself, because the container's SetBallInPlay would also change
        // m_InPlayBalls, which a tryout has to leave alone.
        ball->SetBallInPlay(false, !aiTryoutFag);
        if (!aiTryoutFag) {
            ball->SetClickable(false);
            RemoveFromInPlayList(ball);
        }
        // Appended without clearing the queue first, so pots stand in order of frame and, within a
        // frame, of handle, behind anything the caller left in it.
        ballsPotted.push_back(ball->GetBallNumber());
    }
}

// A prepared result belongs to the positions of this frame and must not be taken in the next.
void BallContainer::DiscardPreparedBedContacts(int numBalls) {
    // In case a view left its simulation's stage out.
    for (int h = 0; h < numBalls; ++h) {
        m_Physics[static_cast<std::size_t>(h)]->DiscardPreparedTableContacts();
    }
}

void BallContainer::CountDownBreakHold(int contacts, int& breakShotPhysicsFramesRemaining) {
    // A frame with contacts takes one off the hold. Without contacts, a hold above 99 also loses
    // one, but at 99 or less it ends at once: 101 goes to 100, 99 and then 0, while 50 drops
    // straight to 0.
    if (contacts > 0) {
        if (breakShotPhysicsFramesRemaining >= 1) {
            --breakShotPhysicsFramesRemaining;
        }
    } else if (breakShotPhysicsFramesRemaining > 99) {
        --breakShotPhysicsFramesRemaining;
    } else {
        breakShotPhysicsFramesRemaining = 0;
    }
}

void BallContainer::SetSimdPath(ESimdPath path) {
    m_SimdPath = AvailableSimdPath(path);
}

bool BallContainer::AnyContactCallbacks(int numBalls) const {
    for (int h = 0; h < numBalls; ++h) {
        if (m_Physics[static_cast<std::size_t>(h)]->HasContactCallbacks()) {
            return true;
        }
    }
    return false;
}

void BallContainer::SetContactSkippingEnabled(bool enabledFlag) {
    // Remembered as well as passed on, because AddBall hands the setting to balls that come later.
    m_ContactSkippingEnabled = enabledFlag;
    for (int h = 0; h < m_Balls_NumberAdded; ++h) {
        m_Physics[static_cast<std::size_t>(h)]->SetContactSkippingEnabled(enabledFlag);
    }
}

void BallContainer::FindContactCandidates() {
    // Cleared before the early return, so that with skipping switched off no mask from an earlier
    // frame is used and the balls are compared pair by pair.
    m_CandidatesValid = false;
    if (!m_ContactSkippingEnabled) {
        return;
    }
    // Every pair is compared each frame: in a break most balls move in most frames, and all 120
    // pairs side by side cost little more than finding out which balls moved.
    const int count = m_Balls_NumberAdded;
    for (int h = 0; h < count; ++h) {
        const auto i = static_cast<std::size_t>(h);
        if (m_Balls[i]->IsBallInPlay()) {
            m_PairCandidates.SetCentre(h, m_Physics[i]->vPos);
        } else {
            m_PairCandidates.SetAbsent(h);
        }
    }
    // Slots beyond the balls held are marked absent too; otherwise a centre left from a ball since
    // removed could still pair up.
    for (int h = count; h < d_MaxBalls; ++h) {
        m_PairCandidates.SetAbsent(h);
    }
    m_PairCandidates.Find(m_CandidateMasks, m_SimdPath);
    // The masks describe the world at this count; a later rise voids them without their being
    // cleared.
    m_CandidatesChangeStamp = m_WorldChangeCount;
    m_CandidatesValid = true;
}

std::optional<std::uint32_t> BallContainer::GetContactCandidateMask(int handle) const {
    // No value means that nothing is known at the moment, while a mask of 0 means the ball was
    // found to touch no other.
    if (!IsValidHandle(handle) || !CandidatesStillValid()) {
        return std::nullopt;
    }
    return m_CandidateMasks[static_cast<std::size_t>(handle)];
}

int BallContainer::CheckBallToRestOfTheBalls(const BallContactDelegate& ballContactCallback,
                                             int breakShotPhysicsFramesRemaining, int numBalls,
                                             int thisBallIndex) {
    IBallView* ball = m_Balls[static_cast<std::size_t>(thisBallIndex)];
    // The last handle has no higher one to meet; its pairs were looked at from the lower handles.
    if (!ball->IsBallInPlay() || thisBallIndex >= numBalls - 1) {
        return 0;
    }
    BallPhysics& physics = *m_Physics[static_cast<std::size_t>(thisBallIndex)];
    const bool breakHeld = breakShotPhysicsFramesRemaining >= 1;
    const bool thisIsCueBall = ball->GetBallNumber() == d_CueBallNumber;
    int contacts = 0;

    // The higher handles still to look at, lowest first.
    std::uint32_t remaining = ((1u << numBalls) - 1u) & ~((2u << thisBallIndex) - 1u);
    // With 16 balls and thisBallIndex 13, remaining starts with bits 14 and 15. The masks need
    // numBalls to stay below 32, the width of the shifted value.
    while (remaining != 0u) {
        // Looked up again on every pass, because a contact raises the count and may bring this
        // ball against one the mask does not list. From then on the remaining handles are tested
        // one by one.
        const std::uint32_t todo = CandidatesStillValid()
                                       ? remaining & m_CandidateMasks[static_cast<std::size_t>(thisBallIndex)]
                                       : remaining;
        if (todo == 0u) {
            break;
        }
        const int j = std::countr_zero(todo);
        // Clears j and everything below it. If bits 4 to 15 remain and the lowest candidate is 9,
        // bits 4 to 9 go, just as a plain loop would have passed them before reaching 9.
        remaining &= ~((2u << j) - 1u);

        IBallView* other = m_Balls[static_cast<std::size_t>(j)];
        // Still needed with the masks in use, since they may have been voided and a callback may
        // have taken the ball out of play.
        if (!other->IsBallInPlay()) {
            continue;
        }
        // Both positions are read afresh for each pair, as an earlier contact in this loop may
        // have changed this ball.
        BallPhysics& otherPhysics = *m_Physics[static_cast<std::size_t>(j)];
        // The contact test's own first step, done here: most pairs stop at it.
        if ((otherPhysics.vPos - physics.vPos).SqrMagnitude() >= BallPhysics::d_BallDiameterInFeetSquared) {
            continue;
        }
        bool thisAllowed = true;
        bool otherAllowed = true;
        if (breakHeld) {
            // The rack stays where it is until the break is set in motion: only the cue ball responds.
            thisAllowed = thisIsCueBall;
            otherAllowed = other->GetBallNumber() == d_CueBallNumber;
        }
        // One allowed side is enough to run the collision, and the flags tell it which ball may
        // respond. Two held rack balls go to the other branch, where they still count as a
        // contact, so CountDownBreakHold steps the hold down instead of ending it.
        if (thisAllowed || otherAllowed) {
            float impactForce = -1.0f;
            if (physics.BallToBallCollision(otherPhysics, thisAllowed, otherAllowed, impactForce)) {
                // Raised before the callback, so that the callback and the next pass no longer
                // rely on the masks.
                ++m_WorldChangeCount;
                if (ballContactCallback) {
                    ballContactCallback(*ball, *other, impactForce);
                }
                ++contacts;
            }
        } else {
            // Held apart while the break is held, but touching.
            ++contacts;
        }
    }
    return contacts;
}

// ---------------------------------------------------------------------------------------------
// Snapshot

void BallContainer::BallReset_Create() {
    // Replaces any earlier snapshot. Velocity and spin are not stored, so a snapshot suits balls
    // at rest. The entries are kept by handle, not by name.
    m_ResetStoreActiveFlags.clear();
    m_ResetStorePositions.clear();
    m_ResetStoreRotations.clear();
    for (int h = 0; h < m_Balls_NumberAdded; ++h) {
        const BallPhysics* physics = m_Physics[static_cast<std::size_t>(h)];
        m_ResetStoreActiveFlags.push_back(physics->p_ActiveFlag());
        m_ResetStorePositions.push_back(physics->vPos);
        m_ResetStoreRotations.push_back(physics->GetRotationMatrix());
    }
}

void BallContainer::BallReset_Restore() {
    // Balls added after the snapshot have nothing stored and are left as they are.
    const int stored = std::min(m_Balls_NumberAdded, static_cast<int>(m_ResetStorePositions.size()));
    // With 5 balls stored and 7 held, handles 0 to 4 are restored; with 3 held, 0 to 2. If the
    // container was refilled in between, the values go to whichever ball now has the handle.
    for (int h = 0; h < stored; ++h) {
        const auto i = static_cast<std::size_t>(h);
        ++m_WorldChangeCount;
        m_Balls[i]->SnapToPosition(m_ResetStorePositions[i], m_ResetStoreRotations[i]);
        // The stored physics flag decides the play state. Going through the container's method
        // also mends m_InPlayBalls, where a ball that had been taken out returns at the end, not
        // at its former place.
        SetBallInPlay(h, m_ResetStoreActiveFlags[i], true);
    }
}

}  // namespace zp
