// The match controller's online side: the network step of each frame, the sync points, the remote
// player's turn, the peer's messages, the paired player's inactivity, the server's inactivity
// verdicts and the loss of the connection, the pairing or the lobby. Everything the peer sends is
// checked before it acts: a message with a missing or unreadable field is dropped whole.
#include "app/root/Engine.h"
#include "match/GameController.h"
#include "online/link/NetworkBase.h"
#include "online/lobby/NetworkLobby.h"
#include "online/sync/NetworkGameSync.h"
#include "platform/codec/NumberText.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "presentation/camera/CameraController.h"
#include "presentation/hud/Hud.h"
#include "profile/device/Stats.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/seats/PoolPlayer.h"
#include "ui/popups/MessagePopUp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zp {

namespace {

using EPopUpTypes = MessagePopUpForm::EPopUpTypes;
using EMessageBoxSizes = MessagePopUpForm::EMessageBoxSizes;

// At most one peer message is taken per 0.05 seconds, which makes about 20 a second.
constexpr float d_NetworkMessageGapInSeconds = 0.05f;
constexpr float d_PeerInactiveGraceInSeconds = 1.5f;
// A shorter absence of the other player raises no warning about the remaining count.
constexpr float d_PeerInactiveNoticeMinSeconds = 1.5f;
// A peer's disconnection seen within this time after our application resumed is put down to our
// own absence.
constexpr float d_ResumedRecentlyInSeconds = 0.5f;
constexpr float d_InactiveCntNoticeVisibleInSeconds = 4.0f;
// Taken when the inactivity box comes on and released when it goes off. It differs from the modal
// message's requester name, so each is released under its own name.
constexpr const char* d_PauseRequesterOtherPlayerInactive = "OtherPlayerInactive";
// Seed differences the host may correct by taking the peer's seeds; the next one is a de-sync.
constexpr int d_SeedMismatchesTolerated = 1;

// Infinities and NaN are refused here because later range tests would not catch a NaN: both power
// < 0 and power > 1 are false for it.
std::optional<float> FiniteFloat(const std::string& text) {
    const std::optional<float> value = NumberText::ParseFloat(text);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

// Reads three fields from the given index without checking the count, so the caller must have done
// that. For the aim point of a strike the index is 8, which needs fields 8 to 10 and so at least
// 11 in all.
std::optional<Vector3> FiniteVector(const std::vector<std::string>& fields, std::size_t first) {
    const std::optional<float> x = FiniteFloat(fields[first]);
    const std::optional<float> y = FiniteFloat(fields[first + 1]);
    const std::optional<float> z = FiniteFloat(fields[first + 2]);
    if (!x || !y || !z) {
        return std::nullopt;
    }
    return Vector3(*x, *y, *z);
}

// Only these two exact spellings are accepted. "true" or "1" gives no value, and the message that
// carries it is dropped.
std::optional<bool> Flag(const std::string& text) {
    if (text == "True") {
        return true;
    }
    if (text == "False") {
        return false;
    }
    return std::nullopt;
}

// The whole text must be one decimal number. "12x" stops before the end, "-1" and " 1" do not
// parse, and 4294967296 is out of range, so each of them gives no value.
std::optional<std::uint32_t> Unsigned32(const std::string& text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Compares representations rather than values: 0.0 and -0.0 count as different, while two NaNs
// with the same bits count as equal. Two tables that ran the same simulation should agree to the
// last bit, so no tolerance is wanted.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

const char* LobbyErrorName(NetworkLobby::ELobbyErrorCodes error) {
    using E = NetworkLobby::ELobbyErrorCodes;
    // There is no default case, so a compiler can warn about a new enumerator that has no name
    // here. A value outside the enumeration falls through to "Unknown".
    switch (error) {
        case E::eNone:
            return "eNone";
        case E::eInitialisationError:
            return "eInitialisationError";
        case E::eServerVersionNumberTooOld:
            return "eServerVersionNumberTooOld";
        case E::eServerVersionNumberTooNew:
            return "eServerVersionNumberTooNew";
        case E::eCantGetValidServerInfo:
            return "eCantGetValidServerInfo";
        case E::eAssetServerDowloadError:
            return "eAssetServerDowloadError";
        case E::eWWWError:
            return "eWWWError";
        case E::eTimeout:
            return "eTimeout";
    }
    return "Unknown";
}

}  // namespace

// --- The network step ---

void GameController::Network_Process(float /*timeDeltaInSeconds*/) {
    // The checks act only in the intro and the play states, but the peer's messages are taken in
    // whatever state the match is. A verdict clears m_NetworkNeedToBePaired, so the inactivity box
    // and the loss-of-pairing check that follow in the same step do nothing on top of it.
    if (Network_IsGameStateSuitableForDisconnectChecks()) {
        const NetworkBase::EInactiveTooManyTimesStates tooMany = GetInactiveTooManyTimesState();
        if (tooMany != NetworkBase::EInactiveTooManyTimesStates::eNone) {
            Network_HandleInactiveTooManyTimes(tooMany);
        } else if (GetInactiveCntMessagePending()) {
            Network_HandleInactiveShowInactiveCnt();
        }
        Network_OtherPlayerInactive_Process();
        Network_Disconnects_Process();
    }
    Network_MessageProcessor();
}

bool GameController::Network_IsGameStateSuitableForDisconnectChecks() const {
    using S = EGameControllerStates;
    // The range depends on the order of the enumeration: a state inserted between the two ends
    // becomes subject to the disconnect checks without any change here.
    return m_StateCurrent == S::eIntroSequence ||
           (m_StateCurrent >= S::eGameWaitingToStartPlayerPlaying &&
            m_StateCurrent <= S::eGameNetworkOtherPlayerPlaying);
}

// --- Sync points ---

bool GameController::Network_WaitForSync() {
    // A virtual client has no real peer to wait for, so the sync point is passed at once.
    if (IsPairedWithVirtualClient()) {
        return true;
    }
    NetworkBase* link = NetworkLink();
    if (link == nullptr || !link->GamePairingIsPaired()) {
        return false;
    }
    std::optional<std::vector<std::string>> peerSeed;
    if (!link->WaitForSync(peerSeed)) {
        return false;
    }
    const RandomSimple::RandomSimpleSeed ours =
        m_RandomNetworkSynced ? m_RandomNetworkSynced->GetSeed() : RandomSimple::RandomSimpleSeed();
    std::optional<std::uint32_t> seedW;
    std::optional<std::uint32_t> seedZ;
    // Missing or unreadable seeds leave the optionals empty. That counts as a mismatch below, and
    // one that is not tolerated even the first time.
    if (peerSeed && peerSeed->size() >= 2) {
        seedW = Unsigned32((*peerSeed)[0]);
        seedZ = Unsigned32((*peerSeed)[1]);
    }
    // Both halves of the seed must agree, since either one alone changes the numbers that follow.
    if (seedW && seedZ && *seedW == ours.seedW && *seedZ == ours.seedZ) {
        return true;
    }
    if (Engine::ms_Stats) {
        const std::string keys[] = {"Problem", "ID"};
        const std::string values[] = {"Random seeds don't match", "27"};
        Engine::ms_Stats->RecordEvent("ERROR", keys, values);
    }
    ++m_NetworkSeedMismatchCount;
    // The first readable mismatch raises the count to 1, which is not above the limit of 1, so it
    // is corrected. A second one makes it 2 and ends in a de-sync.
    if (m_NetworkSeedMismatchCount > d_SeedMismatchesTolerated || !seedW || !seedZ) {
        // The generators drifted again after the host took the peer's seeds (or the peer sent no
        // seeds at all): the two tables can no longer be trusted to match.
        Log::Warning("GameController: the peer's random seeds differ again; de-sync");
        HandleDesync();
        return false;
    }
    Log::Warning("GameController: the peer's random seeds differ from ours");
    // Only the host takes over the other side's seeds. If both did, they would merely swap them
    // and still differ. The client keeps its own and goes on as well.
    if (link->AreWeTheHost() && m_RandomNetworkSynced) {
        m_RandomNetworkSynced->SetSeed(RandomSimple::RandomSimpleSeed(*seedW, *seedZ));
    }
    return true;
}

void GameController::Network_WaitForSync_BusyMarkerProcess() {
    // A time of 0 or more means that the marker is armed. Setting it back to -1 after showing it
    // keeps the HUD calls from being repeated in each frame of the wait.
    if (m_StartPlayerPlayingShowSyncMarkerTime >= 0.0f &&
        m_StartPlayerPlayingShowSyncMarkerTime < Engine::ms_TimeUpdateStartTime) {
        if (m_Hud != nullptr) {
            m_Hud->SetOnlineActiveMarkerActive(true);
            m_Hud->SetOnlineActiveMarkerBusy(true);
        }
        m_StartPlayerPlayingShowSyncMarkerTime = -1.0f;
    }
}

// Holds the match in its waiting state until the sync point is passed, then moves on to the given
// state. Matches without a network, and visits that need no sync, go on at once.
void GameController::WaitingToStartProcess(EGameControllerStates next) {
    if (m_NetworkMatch && m_bInSyncState) {
        // The counter reveals whether the wait changed the state by itself. Without it, the
        // time-out test below could raise a second de-sync on top of the first.
        const std::uint64_t stateChangesAtStart = m_StateChangeCount;
        if (!Network_WaitForSync()) {
            if (m_StateChangeCount != stateChangesAtStart) {
                return;  // the sync point itself raised a de-sync
            }
            Network_WaitForSync_BusyMarkerProcess();
            // A wait that has run over its time is not given up while the match is paused; the
            // test is made again once the pause ends.
            if (Now() > m_NetworkDeSyncTimeout && !IsPaused()) {
                HandleDesync();
            }
            return;
        }
    }
    // Cleared only after the sync point has been passed, so each return above leaves the wait in
    // force for the next frame.
    m_bInSyncState = false;
    SetState(next);
}

// --- The remote player's turn ---

void GameController::ProcessPlayer_Network() {
    const PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
    const bool virtualClient = IsPairedWithVirtualClient();
    if (m_Hud != nullptr && m_Hud->GetCommunicationDataOneShot("ViewToggle")) {
        bool toPlan = false;
        // With a camera, the view is toggled first and then read back, so the HUD follows what the
        // camera really shows. Without one, the new view is simply the opposite of the HUD's
        // present mode.
        if (m_CameraController != nullptr) {
            m_CameraController->ToggleSpectatorView();
            toPlan = m_CameraController->GetShotTypeCurrent() ==
                     CameraController::ECameraShotTypes::eRemotePlayerSpectatorPlanView;
        } else {
            const Hud::EHudMode mode = m_Hud->GetHudMode();
            toPlan = mode != Hud::EHudMode::eHud_Remote_PreShot_PlanView &&
                     mode != Hud::EHudMode::eHud_VirtualRemote_PreShot_PlanView;
        }
        if (seat.IsVirtualNetworkClient()) {
            m_Hud->SetHudMode(toPlan ? Hud::EHudMode::eHud_VirtualRemote_PreShot_PlanView
                                     : Hud::EHudMode::eHud_VirtualRemote_PreShot);
        } else {
            m_Hud->SetHudMode(toPlan ? Hud::EHudMode::eHud_Remote_PreShot_PlanView
                                     : Hud::EHudMode::eHud_Remote_PreShot);
        }
    }
    // Comes before the stroke and ends the step, so no stroke is started in the frame that handles
    // the expiry. The flag is cleared first, which makes each message act once.
    if (!virtualClient && m_Network_OpponentsShotClockExpired) {
        m_Network_OpponentsShotClockExpired = false;
        ShotClock_HandleExpired();
        return;
    }
    // Network_ProcessPeerMessage stored the strike's data earlier. Here the stroke is only
    // prepared and its animation begun; the cue ball is not struck until further down.
    if (!virtualClient && m_NetworkHitCueballMessagePending) {
        m_NetworkHitCueballMessagePending = false;
        Seat(m_PlayerIndexCurrent).NetworkReadyToShoot(m_NetworkHitCueballMessagePowerBarFrac);
        SetAimPoint(m_NetworkPowerShotStarted_AimPoint);
        if (m_CameraController != nullptr) {
            m_CameraController->SetBehindShot(m_CueBallPositionBH, m_AimingAimPointBH);
        }
        m_NetworkRemoteStrokeStarted = true;
        if (m_Hud != nullptr) {
            m_Hud->SetHudMode(Hud::EHudMode::eHud_Remote_Shooting);
        }
    }
    if (!m_NetworkRemoteStrokeStarted) {
        return;
    }
    // Without a display there is no cue to animate: the strike is played at once.
    const bool struck = m_Hud == nullptr || m_Hud->GetCommunicationDataOneShot("CueBallHit").has_value();
    if (!struck) {
        return;
    }
    // Cleared before the shot is played, so one message gives one strike even when playing it
    // fails.
    m_NetworkRemoteStrokeStarted = false;
    m_HitCueballPowerFrac = m_NetworkHitCueballMessagePowerBarFrac;
    if (!PlayShotNetworkPlayer(m_NetworkHitCueballMessageIntersectionPoint, m_NetworkHitCueballMessageForce)) {
        // The peer's table goes on from a strike this one cannot play: the two can only differ.
        HandleDesync();
        return;
    }
    PlayCueHitsCueballSfx(m_NetworkHitCueballMessagePowerBarFrac);
    SetState(EGameControllerStates::eGamePlayerPlayingBallsInMotion, false);
}

// --- Peer messages ---

void GameController::Network_MessageProcessor() {
    // At most one message is handled per call. While the gap lasts, further messages stay with the
    // link and are fetched in later frames.
    if (IsPairedWithVirtualClient() || Now() < m_NetworkMessageGapTime) {
        return;
    }
    NetworkBase* link = NetworkLink();
    if (link == nullptr) {
        return;
    }
    std::vector<std::string> fields;
    if (!link->GetMessageFromPairedPlayerWithErrorReturn(fields)) {
        return;
    }
    // The gap starts only when a message was received. One taken at 10.00 allows the next from
    // 10.05, while an empty poll delays nothing.
    m_NetworkMessageGapTime = Now() + d_NetworkMessageGapInSeconds;
    Network_ProcessPeerMessage(fields);
}

// The first field names the type and the rest are its data. Fields are read and checked before a
// member is written, so a dropped message leaves the match as it was. The result is false for an
// empty, dropped or unknown message.
bool GameController::Network_ProcessPeerMessage(const std::vector<std::string>& fields) {
    if (fields.empty()) {
        return false;
    }
    const std::string& type = fields[0];
    const auto dropped = [&type](const char* why) {
        Log::Warning("GameController: peer message \"" + type + "\" dropped (" + why + ")");
        return false;
    };
    if (type == "CUEBALLHIT") {
        // Eleven fields are the type, three for the force (1 to 3), three for the contact point (4
        // to 6), the power (7) and three for the aim point (8 to 10). Further fields are ignored.
        if (fields.size() < 11) {
            return dropped("missing fields");
        }
        const std::optional<Vector3> force = FiniteVector(fields, 1);
        const std::optional<Vector3> contact = FiniteVector(fields, 4);
        const std::optional<float> power = FiniteFloat(fields[7]);
        const std::optional<Vector3> aim = FiniteVector(fields, 8);
        if (!force || !contact || !power || !aim) {
            return dropped("not finite numbers");
        }
        // The power is used as a fraction of the power bar, so both 0 and 1 are allowed and
        // anything outside is refused.
        if (*power < 0.0f || *power > 1.0f) {
            return dropped("power outside a strike");
        }
        m_NetworkHitCueballMessageForce = *force;
        m_NetworkHitCueballMessageIntersectionPoint = *contact;
        m_NetworkHitCueballMessagePowerBarFrac = *power;
        m_NetworkPowerShotStarted_AimPoint = *aim;
        // Nothing is played here. The flag is picked up by ProcessPlayer_Network, so the values
        // must be in place before that runs. A second strike arriving earlier would replace the
        // first.
        m_NetworkHitCueballMessagePending = true;
        return true;
    }
    if (type == "BallInHandCueBallPos") {
        // The type, the final flag and three coordinates make five fields.
        if (fields.size() < 5) {
            return dropped("missing fields");
        }
        const std::optional<bool> finalFlag = Flag(fields[1]);
        const std::optional<Vector3> position = FiniteVector(fields, 2);
        if (!finalFlag || !position) {
            return dropped("unreadable fields");
        }
        Network_BallInHandCueBallPosReceived(*finalFlag, *position);
        return true;
    }
    if (type == "DESYNC") {
        // Dismissing this message ends the frame and returns with the de-sync code.
        ModalGameStateMessageBoxTrigger("Game Server\nopponent de-sync", "DeSync", 0.0f);
        return true;
    }
    if (type == "PushOutCalled" || type == "PushOutCancelled") {
        const bool called = type == "PushOutCalled";
        m_PushShotActiveFlag = called;
        NonModalMessageBoxTriggerSimple(called ? "Push Out Called" : "Push Out Cancelled",
                                        EPopUpTypes::eNonModalSingleInstance_1Line, EMessageBoxSizes::eAutoSize,
                                        -1.0f, 0.9f, 1.0f);
        return true;
    }
    if (type == "ControlGivenBack") {
        m_HandControlBackAvailableFlag = false;
        // The swap comes before the text is built, because the message names the player who is to
        // play next. Its "EndOfVisit" follow-up then starts that visit.
        SwapToOtherPlayer(m_MatchInfo.GetGameType(), false);
        NonModalMessageBoxTrigger("Control given back##" + GetPlayerNameNatural() + " to play", "EndOfVisit");
        return true;
    }
    if (type == "PushOutGivenBack") {
        m_PushShotCanGiveItBackAvailable = false;
        SwapToOtherPlayer(m_MatchInfo.GetGameType(), false);
        NonModalMessageBoxTrigger("Push Out given back##" + GetPlayerNameNatural() + " to play", "EndOfVisit");
        return true;
    }
    if (type == "ShotClockExpired") {
        // Only noted here; the expiry is handled in the remote player's turn by
        // ProcessPlayer_Network.
        m_Network_OpponentsShotClockExpired = true;
        return true;
    }
    if (type == "PeerQuit") {
        if (NetworkBase* link = NetworkLink()) {
            // The quit is turned into a disconnection with its own reason.
            // Network_Disconnects_HandleLossOfPairing looks for that reason and then returns to
            // the front end without showing a message.
            link->Disconnect(NetworkBase::EDisconnectReasons::eOtherSideQuit, "OtherSideQuit");
        }
        return true;
    }
    if (type == NetworkGameSync::d_MessageType) {
        if (!m_NetworkGameSync) {
            return false;
        }
        const NetworkGameSync::EStoreResult result = m_NetworkGameSync->StoreDataWithResult(fields);
        if (result == NetworkGameSync::EStoreResult::eWrongFieldCount) {
            // Not this table's balls: the end of the shot raises a de-sync rather than applying an
            // earlier table or waiting for ever.
            Log::Warning("GameController: the peer's ball states are for another ball count");
            m_NetworkGameSyncBallCountMismatch = true;
            m_NetworkGameSyncDataRecieved = true;
            return true;
        }
        // The received flag is not set for unreadable states, so they do not count as the table
        // the end of the shot waits for.
        if (result != NetworkGameSync::EStoreResult::eStored) {
            return dropped("unreadable ball states");
        }
        m_NetworkGameSyncDataRecieved = true;
        return true;
    }
    return false;
}

// Only counts the shot and logs the outcome: neither our table nor the peer's stored one is
// changed. The sync object and the ball container are used without a test, so both must exist.
void GameController::Network_CompareOwnTableWithStoredBallStates() {
    ++m_NetworkRemoteShotCount;
    const std::vector<NetworkGameSync::NetworkGameSyncBallInfo>& stored = m_NetworkGameSync->GetStoredBallData();
    const int numBalls = m_BallContainer->GetNumBallsInContainer();
    std::string differing;
    for (int handle = 0; handle < numBalls; ++handle) {
        // A ball for which the peer sent no state counts as differing. With 16 balls here and 15
        // stored, handle 15 is reported.
        bool same = handle < static_cast<int>(stored.size());
        if (same) {
            const NetworkGameSync::NetworkGameSyncBallInfo& theirs = stored[static_cast<std::size_t>(handle)];
            const IBallView* ball = m_BallContainer->GetBall(handle);
            const BallPhysics* physics = ball != nullptr ? ball->GetBallPhysics() : nullptr;
            if (physics == nullptr) {
                same = false;
            } else {
                const Vector3& p = physics->vPos;
                const Quaternion q = physics->GetRotationMatrix().Rotation();
                const Vector3& tp = theirs.GetPosition();
                const Quaternion& tq = theirs.GetRotation();
                // Position, rotation and the in-play flag must all agree. Because the rotation is
                // compared by bits, a quaternion with its four signs reversed is reported as
                // different although it describes the same rotation.
                same = SameBits(p.x, tp.x) && SameBits(p.y, tp.y) && SameBits(p.z, tp.z) &&
                       SameBits(q.x, tq.x) && SameBits(q.y, tq.y) && SameBits(q.z, tq.z) &&
                       SameBits(q.w, tq.w) && m_BallContainer->IsBallInPlay(handle) == theirs.GetBallInPlay();
            }
        }
        if (!same) {
            differing += (differing.empty() ? "" : ",") + std::to_string(handle);
        }
    }
    std::string ourFormat;
    const std::vector<std::string> ourReferee = m_Referee.GetNetworkSyncedData().Serialize(ourFormat);
    Referee::NetworkSyncedData theirRecord;
    std::vector<std::string> theirReferee;
    // The peer's record is read and then written out again, so both sides are compared in the same
    // text form. If it cannot be applied, the list stays empty and differs from a filled one of
    // ours.
    if (theirRecord.DeSerialize(m_NetworkGameSync->GetStoredRefereeData()) == Referee::ESyncResult::eApplied) {
        std::string theirFormat;
        theirReferee = theirRecord.Serialize(theirFormat);
    }
    const bool refereeSame = ourReferee == theirReferee;
    const std::string shot = "network sync: shot " + std::to_string(m_NetworkRemoteShotCount) + ": ";
    if (differing.empty() && refereeSame) {
        Log::Info(shot + "ball states bit-equal");
    } else {
        // With balls 3 and 7 and the referee differing on the fourth shot, the line ends in "shot
        // 4: ball states differ (balls 3,7; referee)".
        Log::Info(shot + "ball states differ (balls " + (differing.empty() ? std::string("none") : differing) +
                  (refereeSame ? ")" : "; referee)"));
    }
}

// --- The paired player's inactivity ---

bool GameController::Network_HasPairedPlayerGoneInactive() const {
    // The grace time lets a short switch to the background pass. A peer that went inactive at
    // 100.0 counts as gone only after 101.5, measured on the real-time clock.
    const NetworkBase* link = NetworkLink();
    return link != nullptr && link->GamePairingIsPaired() && link->IsPeerInBackGround() &&
           Engine::ms_TimeUpdateStartTimeReal > link->GetPeerInactiveStartTime() + d_PeerInactiveGraceInSeconds;
}

bool GameController::Network_AreWeCurrentlyPlaying() const {
    using S = EGameControllerStates;
    // Nobody is at the table during the intro or while a visit waits to start, so those states
    // give false for both sides. The range again relies on the order of the states.
    if (m_StateCurrent == S::eIntroSequence ||
        (m_StateCurrent >= S::eGameWaitingToStartPlayerPlaying &&
         m_StateCurrent <= S::eGameWaitingToStartPlayerPlaying2)) {
        return false;
    }
    const NetworkBase* link = NetworkLink();
    if (link == nullptr) {
        return false;
    }
    // Seats are tied to the roles in the link: the host plays seat 0 and the client seat 1.
    return (link->AreWeTheHost() && m_PlayerIndexCurrent == 0) ||
           (link->AreWeTheClient() && m_PlayerIndexCurrent == 1);
}

void GameController::Network_OtherPlayerInactive_InitOnLevelLoad() {
    m_Network_OtherPlayerInactive_CurrentState = Network_OtherPlayerInactive_EStates::eOtherPlayerInactiveMessageOff;
}

void GameController::Network_OtherPlayerInactive_Process() {
    const NetworkBase* link = NetworkLink();
    // Once the pairing is lost this returns without touching the box. Its state then stays "on",
    // which Network_Disconnects_HandleLossOfPairing uses to judge why the pairing ended.
    if (!m_NetworkNeedToBePaired || link == nullptr || !link->GamePairingIsPaired()) {
        return;
    }
    if (m_Network_OtherPlayerInactive_CurrentState ==
        Network_OtherPlayerInactive_EStates::eOtherPlayerInactiveMessageOff) {
        Network_OtherPlayerInactive_MessageCurrentlyOff_Process();
    } else {
        Network_OtherPlayerInactive_MessageCurrentlyOn_Process();
    }
}

void GameController::Network_OtherPlayerInactive_MessageCurrentlyOff_Process() {
    if (!Network_HasPairedPlayerGoneInactive()) {
        return;
    }
    // While it is our turn the other player's absence holds nothing up, so there is neither a box
    // nor a pause. The remaining time is still kept up to date, ready for a box that comes on
    // later.
    if (Network_AreWeCurrentlyPlaying()) {
        Network_OtherPlayerInactive_UpdateTime();
        return;
    }
    // The box opens with the text that has no number in it. The countdown replaces it from the
    // next step on, through the method for the "on" state.
    m_InactivePopupText = m_PeerInactiveStringA;
    MessagePopUpForm form(m_InactivePopupText, EPopUpTypes::ePlain, EMessageBoxSizes::eLarge,
                          GlobalsGame::d_MessageBoxOffsetInScreenFracs, std::nullopt, std::nullopt, {}, {}, 0.87f,
                          1.0f);
    m_InactivePopupHandle = MessageBoxScheduleWithBaizeColour(std::move(form));
    PauseGame(d_PauseRequesterOtherPlayerInactive, true);
    m_Network_OtherPlayerInactive_CurrentState = Network_OtherPlayerInactive_EStates::eOtherPlayerInactiveMessageOn;
}

void GameController::Network_OtherPlayerInactive_MessageCurrentlyOn_Process() {
    // The peer is back: the box, its handle, its text, the pause and the state are all undone
    // together. Leaving out the pause would keep the match standing still after the box had gone.
    if (!Network_HasPairedPlayerGoneInactive()) {
        // The handle is -1 when no handler could show the box, and then there is nothing to end.
        if (Engine::ms_MessagePopupHandler != nullptr && m_InactivePopupHandle >= 0) {
            Engine::ms_MessagePopupHandler->ForceEnd(m_InactivePopupHandle);
        }
        m_InactivePopupHandle = -1;
        m_InactivePopupText.clear();
        PauseGame(d_PauseRequesterOtherPlayerInactive, false);
        m_Network_OtherPlayerInactive_CurrentState =
            Network_OtherPlayerInactive_EStates::eOtherPlayerInactiveMessageOff;
        return;
    }
    Network_OtherPlayerInactive_UpdateTime();
    m_InactivePopupText = Network_OtherPlayerInactiveText(m_PeerInactive_TimeRemainingThisFrameInSeconds,
                                                          m_PeerInactiveStringA, m_PeerInactiveStringB);
    if (Engine::ms_MessagePopupHandler != nullptr && m_InactivePopupHandle >= 0) {
        Engine::ms_MessagePopupHandler->UpdateTextOnActivePopup(m_InactivePopupHandle, m_InactivePopupText);
    }
}

std::string GameController::Network_OtherPlayerInactiveText(float timeRemainingInSeconds, const std::string& textA,
                                                            const std::string& textB) {
    // The negated comparison also catches a NaN, for which every comparison is false. It takes the
    // text without a number, as does a value of -900 or less.
    if (!(timeRemainingInSeconds > -900.0f)) {
        return textA;
    }
    // The server's number is not trusted to be small: capped well inside a whole number's range.
    const float clamped = std::clamp(timeRemainingInSeconds, 0.0f, 1.0e6f);
    // Adding a half before cutting off the fraction rounds to the nearest second: 12.4 becomes 12
    // and 12.5 becomes 13. A time below zero was already raised to 0.
    const long long seconds = static_cast<long long>(clamped + 0.5f);
    std::string digits = std::to_string(seconds);
    // A single digit is padded to two characters, so 9 is shown as "9 " and the text keeps its
    // length when the countdown passes from 10 to 9.
    if (digits.size() == 1) {
        digits += ' ';
    }
    std::string text = textB;
    // Only the first "&&" is replaced by the number. A text without it is shown unchanged.
    const std::size_t at = text.find("&&");
    if (at != std::string::npos) {
        text.replace(at, 2, digits);
    }
    return text;
}

void GameController::Network_OtherPlayerInactive_UpdateTime() {
    NetworkBase* link = NetworkLink();
    // A fresh value from the link replaces our own count. Between such values the time runs down
    // locally by the frame time, so the countdown does not stand still while waiting for the next
    // one.
    if (link != nullptr && link->GetPeerInactiveTimeRemainingInSecondsPendingFlag()) {
        m_PeerInactive_TimeRemainingThisFrameInSeconds = link->GetPeerInactiveTimeRemainingInSeconds();
    } else {
        m_PeerInactive_TimeRemainingThisFrameInSeconds -= Time::GetDeltaTime();
    }
}

// --- The server's inactivity verdicts ---

NetworkBase::EInactiveTooManyTimesStates GameController::GetInactiveTooManyTimesState() const {
    const NetworkBase* link = NetworkLink();
    // Without a pairing there is no verdict to act on, so an old state left in the link cannot end
    // the match.
    if (link == nullptr || !link->GamePairingIsPaired()) {
        return NetworkBase::EInactiveTooManyTimesStates::eNone;
    }
    return link->GetPeerInactiveTooManyTimesState();
}

void GameController::Network_HandleInactiveTooManyTimes(
    NetworkBase::EInactiveTooManyTimesStates eInactiveTooManyTimesState) {
    if (Engine::GetNetworkType() != Engine::NetworkTypes::ZanthGameServer) {
        return;
    }
    // Cleared before the message is raised, so that a pairing which ends after the verdict is not
    // handled as a separate loss.
    m_NetworkNeedToBePaired = false;
    // The text depends on the side at fault, but the identifier does not. The dismissal asks the
    // link again to choose the return code.
    ModalGameStateMessageBoxTrigger(eInactiveTooManyTimesState == NetworkBase::EInactiveTooManyTimesStates::eTooMany_Us
                                        ? "You went 'Inactive' too many times##Game forfeited"
                                        : "Other player went 'Inactive' too many times##You win the match by default",
                                    "InactiveTooManyTimes", 0.0f);
}

bool GameController::GetInactiveCntMessagePending() const {
    const NetworkBase* link = NetworkLink();
    return link != nullptr && link->GamePairingIsPaired() && link->GetPeerInactiveCntPendingFlag();
}

void GameController::Network_HandleInactiveShowInactiveCnt() {
    NetworkBase* link = NetworkLink();
    if (link == nullptr) {
        return;
    }
    const std::string who = link->GetPeerInactiveWhoWentInactiveStr();
    const int count = link->GetPeerInactiveRemainingCount();
    const float inactiveSeconds = link->GetPeerInactiveTimeInSeconds();
    std::string notice;
    // With no absences left there is no warning to give. Otherwise a count of 1 warns that the
    // next absence forfeits the match, and a higher count that too many will. A peer's absence is
    // mentioned only if it lasted at least 1.5 seconds and it is not our turn.
    if (count > 0) {
        if (who == "Us") {
            notice = count == 1 ? "WARNING##Going Inactive again will forfeit the match"
                                : "WARNING##Going Inactive too many times will forfeit the match";
        } else if (inactiveSeconds >= d_PeerInactiveNoticeMinSeconds && !Network_AreWeCurrentlyPlaying()) {
            notice = count == 1 ? "INFO##If the other player goes Inactive again they will forfeit the match"
                                : "INFO##If the other player goes Inactive too many times they will forfeit the match";
        }
    }
    if (notice.empty()) {
        return;
    }
    NonModalMessageBoxTriggerSimple(notice, EPopUpTypes::eNonModalSingleInstance, EMessageBoxSizes::eAutoSize,
                                    d_InactiveCntNoticeVisibleInSeconds, 0.9f, 1.0f);
}

// --- Loss of the connection, the pairing or the lobby ---

bool GameController::Network_IsConnectedToGameServer() const {
    // A Bluetooth match does not depend on the game server, so a missing Internet connection must
    // not end it.
    if (m_MatchInfo.GetMatchMode() == EMatchModes::eBluetoothFriendly) {
        return true;
    }
    const NetworkBase* link = NetworkLink();
    // Short interruptions of the Internet connection are tolerated. The link itself must be fully
    // connected with encryption, so one still being set up counts as not connected.
    return Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eAllowShortInterruptions) &&
           link != nullptr &&
           link->IsConnectedToServer() == NetworkBase::EConnectedStates::eFullyConnectedWithEncryption;
}

void GameController::Network_Disconnects_Process() {
    // The causes are tested from the widest to the narrowest, and the first that applies ends the
    // check. If the pairing came first, our own lost connection could be reported as the other
    // player's disconnection.
    if (!Network_IsConnectedToGameServer()) {
        Network_Disconnects_HandleLostConnectionToGameServer();
        return;
    }
    const NetworkBase* link = NetworkLink();
    if (m_NetworkNeedToBePaired && (link == nullptr || !link->GamePairingIsPaired())) {
        Network_Disconnects_HandleLossOfPairing();
        return;
    }
    if (Engine::ms_NetworkLobby != nullptr) {
        // Asked for only when neither earlier cause applied, so the one-shot error is not used up
        // in a frame that reports something else.
        const NetworkLobby::ELobbyErrorCodes error = Engine::ms_NetworkLobby->GetErrorOneShot();
        if (error != NetworkLobby::ELobbyErrorCodes::eNone) {
            Network_Disconnects_HandleLobbyError(error);
        }
    }
}

void GameController::Network_Disconnects_HandleLossOfPairing() {
    // Cleared at once, so the same loss is not handled again in the next frame.
    m_NetworkNeedToBePaired = false;
    NetworkBase* link = NetworkLink();
    std::string reasonText;
    const NetworkBase::EDisconnectReasons reason =
        link != nullptr ? link->GetReasonForDisconnect(reasonText) : NetworkBase::EDisconnectReasons::eNotSet;
    const bool popUpOn = m_Network_OtherPlayerInactive_CurrentState ==
                         Network_OtherPlayerInactive_EStates::eOtherPlayerInactiveMessageOn;
    // A peer who was already shown as inactive when the pairing ended is treated like one who
    // quit: the match returns as an opponent's quit, with our rating and without a message to
    // dismiss.
    if (popUpOn || reason == NetworkBase::EDisconnectReasons::eOtherSideQuit) {
        EndFrame();
        StartReturnToFrontEndGameState(EGameEndedReturnCodes::eOpponentQuit,
                                       std::map<std::string, std::string>{{"BPIFrac1000", LocalPlayerRatingText()}});
        return;
    }
    // If we resumed at 200.0 and the loss is noticed at 200.3, the 0.3 seconds are below the limit
    // of 0.5 and our own absence is taken as the cause. After that time the ordinary disconnection
    // message is used.
    if (reason == NetworkBase::EDisconnectReasons::eOtherSideDisconnected &&
        RealNow() - m_ApplicationUnPausedTime < d_ResumedRecentlyInSeconds) {
        ModalGameStateMessageBoxTrigger(
            "Other player disconnected whilst game was inactive##No points awarded to either player",
            "AntiCheatWeCheated_InactiveForcedOpponentToQuit", 0.0f);
        return;
    }
    ModalGameStateMessageBoxTrigger("Other Player Disconnected", "OtherPlayerDisconnected", 0.0f);
}

void GameController::Network_Disconnects_HandleLobbyError(NetworkLobby::ELobbyErrorCodes lobbyError) {
    if (Engine::GetNetworkType() != Engine::NetworkTypes::ZanthGameServer) {
        return;
    }
    // The link is closed with the error's name in the reason, for example "LobbyError-eTimeout",
    // before the player is told.
    if (NetworkBase* link = NetworkLink()) {
        link->Disconnect(NetworkBase::EDisconnectReasons::eNetworkError,
                         std::string("LobbyError-") + LobbyErrorName(lobbyError));
    }
    // We have just ended the pairing ourselves, so its loss must not be reported as the other
    // player's disconnection.
    m_NetworkNeedToBePaired = false;
    ModalGameStateMessageBoxTrigger("Lobby Server\nreports an error", "LobbyServerError", 0.0f);
}

void GameController::Network_Disconnects_HandleLostConnectionToGameServer() {
    m_NetworkNeedToBePaired = false;
    // After such a time-out the match leaves at once, without a message or a statistics entry. The
    // flag is cleared so that it acts a single time.
    if (m_ApplicationPausedTimeoutFlag) {
        m_ApplicationPausedTimeoutFlag = false;
        EndFrame();
        StartReturnToFrontEndGameState(EGameEndedReturnCodes::eWeDisconnected, std::nullopt);
        return;
    }
    NetworkBase* link = NetworkLink();
    std::string disconnectText;
    std::string reasonText;
    if (link != nullptr) {
        const NetworkBase::EDisconnectReasons reason = link->GetReasonForDisconnect(disconnectText);
        // The reason's name is recorded only for a link that is not connected at all. The
        // accompanying text is kept separately and goes into the statistics in either case.
        if (link->IsConnectedToServer() == NetworkBase::EConnectedStates::eNotConnected) {
            reasonText = std::string("LostConnection:") + NetworkBase::GetDisconnectReasonName(reason);
        }
    }
    // Appended without a separator, so both causes together read "LostConnection:", the reason's
    // name and "NoInternet" in one word. A link that is merely not fully connected, with the
    // Internet available, ends up as "Unknown".
    if (!Engine::IsThereAnInternetConnection(Engine::EInternetConnectedCheckMode::eAllowShortInterruptions)) {
        reasonText += "NoInternet";
    }
    if (reasonText.empty()) {
        reasonText = "Unknown";
    }
    if (Engine::ms_Stats) {
        const std::string keys[] = {"Reason", "Message"};
        const std::string values[] = {reasonText, disconnectText};
        Engine::ms_Stats->RecordEvent("GameServer-LostConnection-GAME1", keys, values);
    }
    // The player sees the same text whatever the cause was; the details go only to the statistics.
    ModalGameStateMessageBoxTrigger("Lost connection\nto server", "LostConnectionToServer", 0.0f);
}

}  // namespace zp
