// The match controller's ball in hand for a person: picking the cue ball up, dragging it over the
// table inside the reach of a ball's centre (behind the head string on the break), putting it down
// on a free point, and telling the peer where it is, at most once a second while it moves.
#include "app/root/Engine.h"
#include "input/TouchScreen.h"
#include "match/GameController.h"
#include "online/link/NetworkBase.h"
#include "platform/codec/NumberText.h"
#include "platform/codec/TextSplit.h"
#include "platform/log/Log.h"
#include "platform/render/SphereCollider.h"
#include "presentation/balls/Ball.h"
#include "presentation/hud/Hud.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

// How far inside a ball centre's reach a dragged ball stays.
constexpr float d_DragMarginInFeet = 0.01640625f;
// The comparison that uses this is strict: after a send at 10.0, an unforced one has to wait until
// the clock is past 11.0.
constexpr float d_NetworkResendIntervalInSeconds = 1.0f;

// Handles are taken as running from 0 to the container's count minus one. Balls out of play keep
// whatever clickable state they had, and a handle without a view is skipped.
void SetAllBallsInPlayClickable(BallContainer& container, bool clickable) {
    for (int handle = 0; handle < container.GetNumBallsInContainer(); ++handle) {
        if (container.IsBallInPlay(handle)) {
            if (IBallView* ball = container.GetBall(handle)) {
                ball->SetClickable(clickable);
            }
        }
    }
}

}  // namespace

// Runs one step of the drag. A ball put down in this step first gets its final position and aim,
// and only then goes to the peer, as a forced send that skips the resend interval. While nothing
// is put down, placed stays -1 and the send is an ordinary, rate-limited one.
void GameController::ProcessBallInHand(bool grabAllowed) {
    m_BallMoveByHandCueBallHandleAsList.assign(1, m_CueBallHandle);
    int placed = -1;
    ProcessBallMoveByHand(m_BallMoveByHandCueBallHandleAsList, grabAllowed, placed);
    if (placed >= 0) {
        BallInHandSetFinalPosition();
    }
    if (m_NetworkMatch && !IsPairedWithVirtualClient()) {
        ProcessBallInHandNetwork(placed >= 0);
    }
}

// Grabbing needs permission, a touch screen and free hands, but the HUD messages are handled on
// each call. A drag already under way therefore goes on, and can end, after grabAllowed turns
// false.
void GameController::ProcessBallMoveByHand(const std::vector<int>& ballHandles, bool grabAllowed,
                                           int& ballWithNewPositionHandle) {
    if (grabAllowed && !m_BallMoveByHandBallGrabbedFlag && Engine::ms_TouchScreen != nullptr &&
        m_BallContainer) {
        for (int handle : ballHandles) {
            const auto* collider =
                static_cast<const SphereCollider*>(m_BallContainer->GetTouchColliderForBall(handle));
            if (collider == nullptr) {
                continue;
            }
            if (!Engine::ms_TouchScreen->MouseButtonClicked(collider, 0, true, false, false).empty()) {
                BallMoveByHandGrab(handle);
                // One ball at most is picked up per call, so the first handle hit in list order
                // wins.
                break;
            }
        }
    }
    ProcessBallInHandHudMessage(ballWithNewPositionHandle);
}

// Returns false and changes nothing unless ball in hand is active, no ball is held and the handle
// is the cue ball's with a view behind it.
bool GameController::BallMoveByHandGrab(int ballHandle) {
    if (!m_BallInHandActiveFlag || m_BallMoveByHandBallGrabbedFlag || !m_BallContainer ||
        ballHandle != m_CueBallHandle || m_BallContainer->GetBall(ballHandle) == nullptr) {
        return false;
    }
    m_BallMoveByHandBallBeingMovedHandle = ballHandle;
    m_BallMoveByHandBallGrabbedFlag = true;
    if (m_Hud != nullptr) {
        m_Hud->SetBallInHandBallGrabbed(dynamic_cast<Ball*>(m_BallContainer->GetBall(ballHandle)));
    }
    // Stays in force until the drop in ProcessBallInHandHudMessage turns the balls in play
    // clickable again.
    SetAllBallsInPlayClickable(*m_BallContainer, false);
    return true;
}

// Turns fractions of the table's width and length into a point on the bed, with 0.5 meaning the
// centre. On a table 4 feet wide, xFrac 0.75 gives centre.x + 1 before clamping. Height comes from
// the table centre, so a drag never lifts the ball. m_Table must be set.
Vector3 GameController::BallInHandDragPoint(float xFrac, float zFrac) const {
    const Vector3& centre = m_Table->centrePositionInFeetBH();
    const float maxX = m_Table->ballMaxXInFeet() - d_DragMarginInFeet;
    const float maxZ = m_Table->ballMaxZInFeet() - d_DragMarginInFeet;
    const float x = std::clamp(centre.x + (xFrac - 0.5f) * m_Table->widthInFeet(), -maxX, maxX);
    float z = std::clamp(centre.z + (zFrac - 0.5f) * m_Table->lengthInFeet(), -maxZ, maxZ);
    // The area behind the head string lies towards smaller z, so the head spot acts as an upper
    // limit on top of the cushion clamp.
    if (m_BreakFlag) {
        z = std::min(z, m_Table->headSpot().z);
    }
    return Vector3(x, centre.y, z);
}

void GameController::ProcessBallInHandHudMessage(int& ballWithNewPositionHandle) {
    // Reset before the early return, so a missing HUD or container reads as no ball put down.
    ballWithNewPositionHandle = -1;
    if (m_Hud == nullptr || !m_BallContainer) {
        return;
    }
    const int held = m_BallMoveByHandBallBeingMovedHandle;
    if (m_BallMoveByHandBallGrabbedFlag) {
        if (const std::optional<std::string> position =
                m_Hud->GetCommunicationDataOneShot("BallInHandPosition")) {
            const std::vector<std::string_view> fields = TextSplit::Split(*position, ':');
            std::optional<float> xf;
            std::optional<float> zf;
            // "0.25:0.75" gives xf 0.25 and zf 0.75. With any other number of fields both stay
            // empty, and the text ends in the warning below while the ball stays put.
            if (fields.size() == 2) {
                xf = NumberText::ParseFloat(fields[0]);
                zf = NumberText::ParseFloat(fields[1]);
            }
            // The finite check matters because std::clamp lets a NaN through, which would then
            // become the ball's position.
            if (xf && zf && std::isfinite(*xf) && std::isfinite(*zf)) {
                const IBallView* ball = m_BallContainer->GetBall(held);
                // The ball keeps its present orientation while it is moved; identity is only the
                // fallback when it has no physics.
                const Matrix4x4 rotation = ball != nullptr && ball->GetBallPhysics() != nullptr
                                               ? ball->GetBallPhysics()->GetRotationMatrix()
                                               : Matrix4x4::Identity();
                m_BallContainer->SnapBallToPosition(held, BallInHandDragPoint(*xf, *zf), rotation);
            } else {
                Log::Warning("GameController: \"BallInHandPosition\" is not a position: " + *position);
            }
        }
    }
    // A cancel does not return the ball to where it was picked up: it drops it near its current
    // place. Coming after the position block, it starts from the newest drag point. The HUD is
    // asked first in the condition, so the call is made even when no ball is held.
    if (m_Hud->GetCommunicationDataOneShot("BallInHandCancelled") && m_BallMoveByHandBallGrabbedFlag) {
        const Vector3 dropped = m_BallContainer->GetBallPosition(held);
        const Vector3 safe = m_GameAI->GetSafePointNearPoint(dropped, held);
        const IBallView* ball = m_BallContainer->GetBall(held);
        const Matrix4x4 rotation = ball != nullptr && ball->GetBallPhysics() != nullptr
                                       ? ball->GetBallPhysics()->GetRotationMatrix()
                                       : Matrix4x4::Identity();
        m_BallContainer->SnapBallToPosition(held, safe, rotation);
        m_BallMoveByHandBallGrabbedFlag = false;
        SetAllBallsInPlayClickable(*m_BallContainer, true);
        // This handle is what makes ProcessBallInHand fix the final position and force a send.
        ballWithNewPositionHandle = held;
    }
}

void GameController::ProcessBallInHandNetwork(bool forceSend) {
    if (forceSend || Engine::ms_TimeUpdateStartTime >
                         m_BallInHand_Network_LastSendTime + d_NetworkResendIntervalInSeconds) {
        SendCueballPosToPeer(forceSend);
    }
}

// An unforced send is skipped when all three coordinates format to the same text as last time.
// That return leaves the send time alone, so once the interval has run out, a resting ball that
// moves again is reported on the next call.
void GameController::SendCueballPosToPeer(bool forceSend) {
    if (!m_BallContainer || m_CueBallHandle < 0) {
        return;
    }
    const Vector3 p = m_BallContainer->GetBallPosition(m_CueBallHandle);
    const std::string x = NumberText::FormatG9(p.x);
    const std::string y = NumberText::FormatG9(p.y);
    const std::string z = NumberText::FormatG9(p.z);
    if (!forceSend && x == m_BallInHandNetworkXPosSent && y == m_BallInHandNetworkYPosSent &&
        z == m_BallInHandNetworkZPosSent) {
        return;
    }
    if (NetworkBase* link = NetworkLink()) {
        link->SendToPairedPlayerFormattedWithErrorReturn(
            {"BallInHandCueBallPos", forceSend ? "True" : "False", x, y, z}, "tbfff");
    }
    m_BallInHandNetworkXPosSent = x;
    m_BallInHandNetworkYPosSent = y;
    m_BallInHandNetworkZPosSent = z;
    m_BallInHand_Network_LastSendTime = Engine::ms_TimeUpdateStartTime;
}

// The steps build on each other: cue ball position, object ball, pocket, aim point. A ball or
// pocket the player chose by hand is kept. With no object ball the position is still stored, but
// pocket and aim point stay as they were.
void GameController::BallInHandSetFinalPosition() {
    if (!m_BallContainer || m_CueBallHandle < 0) {
        return;
    }
    m_CueBallPositionBH = m_BallContainer->GetBallPosition(m_CueBallHandle);
    const PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
    if (!m_AimingObjectBallSelectedManually) {
        m_AimingObjectBallHandle = m_GameAI->GetHandleOfBestBallToAimAt(m_CueBallHandle, m_BreakFlag, seat);
    }
    if (m_AimingObjectBallHandle < 0) {
        return;
    }
    if (!m_AimingPocketSelectedManually) {
        m_AimingEPocket = m_GameAI->GetBestPocketForPot(m_CueBallHandle, m_AimingObjectBallHandle, seat);
    }
    SetPocketAndCalcAimPoint(m_AimingEPocket, ESetBallAndPocketTypes::eCueBallPlacedDuringBallInHand);
}

// Each accepted message moves the ball; finalFlag only decides whether the aim is worked out
// afterwards.
void GameController::Network_BallInHandCueBallPosReceived(bool finalFlag, const Vector3& position) {
    if (!m_BallContainer || m_Table == nullptr || m_CueBallHandle < 0) {
        return;
    }
    // Has to come before the clamp, which would pass a NaN on unchanged.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        Log::Warning("GameController: the peer's cue ball position is not finite; ignored");
        return;
    }
    // The peer's numbers are not trusted to be on this table: a ball placed outside the reach of a
    // ball's centre would sit in a cushion or off the bed.
    const float maxX = m_Table->ballMaxXInFeet();
    const float maxZ = m_Table->ballMaxZInFeet();
    // With a maxX of 2, a received x of 3 becomes 2. The received height is dropped in favour of
    // this table's own.
    const Vector3 onTable(std::clamp(position.x, -maxX, maxX), m_Table->centrePositionInFeetBH().y,
                          std::clamp(position.z, -maxZ, maxZ));
    PlaceBallAtPoint(m_CueBallHandle, onTable, true);
    if (finalFlag) {
        BallInHandSetFinalPosition();
    }
}

}  // namespace zp
