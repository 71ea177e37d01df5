// The match controller's life cycle, state machine and frame loop, pausing, and the tables that
// tie the app layer's game types to the simulation's.
#include "match/GameController.h"

#include "app/globals/GlobalsGame.h"
#include "app/root/Engine.h"
#include "app/utils/RandomSimple.h"
#include "input/TouchScreen.h"
#include "match/GameStartInfo.h"
#include "match/ReturnFromGameInfo.h"
#include "online/link/NetworkBase.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "ui/audio/MusicAnd2DSFX.h"
#include "presentation/camera/CameraController.h"
#include "presentation/hud/Hud.h"
#include "presentation/transitions/ScreenDarkener.h"
#include "presentation/transitions/ScreenTransition1.h"
#include "presentation/venue/Stadium.h"
#include "simulation/physics/GameAITypes.h"
#include "simulation/seats/PoolPlayer.h"
#include "ui/popups/MessagePopUp.h"

#include <algorithm>
#include <type_traits>

namespace zp {

namespace {

// Scoped enums of different types do not compare directly, so both sides are reduced to their
// underlying integers.
template <typename A, typename B>
constexpr bool SameValue(A a, B b) {
    return static_cast<std::underlying_type_t<A>>(a) == static_cast<std::underlying_type_t<B>>(b);
}

using AppGameTypes = GlobalsGame::EGameTypes;
using SimGameTypes = GameAITypes::EGameTypes;
// Compilation stops if one enum is renumbered without the other, which keeps a plain numeric cast
// between them valid. Only the pairs listed are checked, so a new game type needs its own line
// here.
static_assert(SameValue(AppGameTypes::eNone, SimGameTypes::eNone));
static_assert(SameValue(AppGameTypes::e8Ball, SimGameTypes::e8Ball));
static_assert(SameValue(AppGameTypes::e8Ball_UPA, SimGameTypes::e8Ball_UPA));
static_assert(SameValue(AppGameTypes::e8BallBattle, SimGameTypes::e8BallBattle));
static_assert(SameValue(AppGameTypes::e9Ball, SimGameTypes::e9Ball));
static_assert(SameValue(AppGameTypes::e10Ball, SimGameTypes::e10Ball));
// With the same underlying type, a value keeps its width and sign when it crosses between the
// layers.
static_assert(std::is_same_v<std::underlying_type_t<AppGameTypes>, std::underlying_type_t<SimGameTypes>>);

using AppBreakingSide = GlobalsGame::EBreakingSide;
using SimBreakingSide = PoolPlayer::PlayerInfo::EBreakingSide;
static_assert(SameValue(AppBreakingSide::Left, SimBreakingSide::Left));
static_assert(SameValue(AppBreakingSide::Right, SimBreakingSide::Right));

// Indexed by the numeric state, so the order must follow EGameControllerStates. The names are also
// the keys of m_StateTimeStarted: two states that came out with the same name would share one
// start time.
constexpr const char* d_StateNames[] = {
    "eStartup",
    "eIntroSequence",
    "eReturningToFrontEnd",
    "eReturningToFrontEndWaitingForFadeOut",
    "eLoadingFrontEnd",
    "eReturnToFrontEnd",
    "eWaitingForMidWipeCallback",
    "eModalGameStateMessageBoxWaitingToComeOn",
    "eModalGameStateMessageBoxOn",
    "eGameWaitingToStartPlayerPlaying",
    "eGameWaitingToStartPlayerPlayingNoDelay",
    "eGameWaitingToStartPlayerPlaying1",
    "eGameWaitingToStartPlayerPlaying2",
    "eGamePlayerPlaying",
    "eGamePlayerPlayingBallsInMotion",
    "eGame_AITryout_PlayerPlaying",
    "eGame_AITryout_BallsInMotion",
    "eGameNetworkOtherPlayerPlaying",
};

// Indexed by the numeric return code, in enum order.
constexpr const char* d_ReturnCodeNames[] = {
    "eNormalEnd",
    "eWeDisconnected",
    "eOtherSideDisconnected",
    "eDesync",
    "eAntiCheat_WeCheated_InactiveTooManyTimes",
    "eAntiCheat_WeCheated_InactiveForcedOpponentToQuit",
    "eAntiCheat_TheyCheated_InactiveTooManyTimes",
    "eAntiCheat_TheyCheated_InactiveForcedOpponentToQuit",
    "eGameServerDisconnect",
    "eQuitButton",
    "eOpponentQuit",
    "eOpponentDisconnectDueToInactivity",
};
// Ties the table's length to the last enumerator: its value plus one must equal the number of
// names. This catches a missing or extra name but not two names swapped, and a code added after
// the last one has to be put into this check.
static_assert(
    std::size(d_ReturnCodeNames) ==
    static_cast<std::size_t>(GameController::EGameEndedReturnCodes::eOpponentDisconnectDueToInactivity) + 1);

}  // namespace

GameController::SettingsInfo GameController::ms_SettingsInfo;

GameController::GameController() = default;

// A copy is a fresh controller: the match is built again from the start record.
GameController::GameController(const GameController& other) : CloneableComponent<GameController>(other) {}

// The cast to an unsigned index turns a negative value into a huge one, so a single comparison
// rejects values off either end.
std::string GameController::GetStateName(EGameControllerStates state) {
    const auto index = static_cast<std::size_t>(state);
    return index < std::size(d_StateNames) ? d_StateNames[index] : "Unknown";
}

std::string GameController::GetReturnCodeName(EGameEndedReturnCodes returnCode) {
    const auto index = static_cast<std::size_t>(returnCode);
    return index < std::size(d_ReturnCodeNames) ? d_ReturnCodeNames[index] : "Unknown";
}

// The switch has no default, which lets a compiler warn about an unhandled mode; a value outside
// the enum falls through to "Unknown".
std::string GameController::ConvertMatchModeToStr(const MatchInfo& matchInfo) {
    using ChallengeTaskTypes = MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;
    switch (matchInfo.GetMatchMode()) {
        case EMatchModes::eSinglePlayerChallenge: {
            // A challenge record without its task is taken as a plain challenge.
            const auto& challenge = matchInfo.GetChallengeInfo();
            return challenge &&
                           challenge->GetChallengeTaskType() == ChallengeTaskTypes::eCPUChampionshipOpponent
                       ? "Championship"
                       : "Challenge";
        }
        case EMatchModes::eSinglePlayerAgainstCPU:
            return "SinglePlayerAgainstCPU";
        case EMatchModes::eMultiPlayerHandToHand:
            return "HandToHand";
        case EMatchModes::eStandAloneTestMode:
            return "StandAloneTest";
        case EMatchModes::eOnlineCompetition:
            return "OnlineCompetition";
        case EMatchModes::eOnlineFriendly:
            return "OnlineFriendly";
        case EMatchModes::eBluetoothFriendly:
            return "BluetoothFriendly";
    }
    return "Unknown";
}

// --- Life cycle ---

void GameController::Awake() {
    // The clip list belongs to the GlobalsGame instance, so both the audio object and that
    // instance must exist before anything is loaded.
    if (Engine::ms_MusicAnd2DSFX != nullptr && GlobalsGame::GetInstance() != nullptr) {
        Engine::ms_MusicAnd2DSFX->LoadSFXAudioClips(GlobalsGame::GetInstance()->m_GameSpecificAudioClips);
    }
    m_Hud = nullptr;
    m_CameraController = nullptr;
    m_BreakFlag = false;
    m_GameStateMessageAppearTime = -1.0f;
    // Both pause times start at the present, so a resume that arrives without an earlier pause is
    // measured from Awake and not from zero.
    m_ApplicationPausedRealTime = RealNow();
    m_ApplicationUnPausedTime = RealNow();
    m_ApplicationPausedFlag = false;
    m_ApplicationPausedTimeoutFlag = false;
    // Only records the state, without a sync. The start-up work itself runs from ProcessGameState
    // on a later frame.
    SetState(EGameControllerStates::eStartup, false);
}

void GameController::Update() {
    Frame(Time::GetDeltaTime());
}

// The scene's objects may already be gone: only the references are dropped.
void GameController::OnDestroy() {
    // The container is emptied but kept, while the AI is destroyed here. The remaining members are
    // plain references to objects this controller does not delete.
    if (m_BallContainer) {
        m_BallContainer->Clear();
    }
    m_GameAI.reset();
    m_Stadium = nullptr;
    m_Hud = nullptr;
    m_CameraController = nullptr;
    m_Table = nullptr;
}

// The time away is taken from the real-time clock, as the difference between pausing and resuming.
// The timeout flag is cleared on pause and decided on resume: paused at 100 and resumed at 160, it
// compares 60 with d_PausedTimeoutInSeconds, and an equal value is not yet a timeout.
void GameController::OnApplicationPause(bool paused) {
    if (paused) {
        m_ApplicationPausedRealTime = RealNow();
        m_ApplicationPausedFlag = true;
        m_ApplicationPausedTimeoutFlag = false;
    } else {
        m_ApplicationPausedFlag = false;
        m_ApplicationPausedTimeoutFlag = RealNow() - m_ApplicationPausedRealTime > d_PausedTimeoutInSeconds;
        m_ApplicationUnPausedTime = RealNow();
    }
    // A link whose socket died while the application was away is handled at once.
    if (m_NetworkMatch) {
        const NetworkBase* link = NetworkLink();
        // A link that already reports itself as not connected is passed over, so only one that
        // still counts as connected but has an invalid connection is treated as lost. The check
        // runs on pause as well as on resume.
        if (link != nullptr && link->IsConnectedToServer() != NetworkBase::EConnectedStates::eNotConnected &&
            link->IsConnectionInvalid()) {
            Network_Disconnects_HandleLostConnectionToGameServer();
        }
    }
}

float GameController::Now() const {
    return Time::GetTime();
}

float GameController::RealNow() const {
    return Time::GetRealtimeSinceStartup();
}

// --- Frame ---

void GameController::Frame(float timeDeltaInSeconds) {
    if (m_NetworkMatch) {
        Network_Process(timeDeltaInSeconds);
    }
    ProcessGameState(timeDeltaInSeconds);
    if (m_CameraController != nullptr) {
        DynamicCameraProcess();
    }
    if (m_Hud != nullptr) {
        m_Hud->Tick();
    }
    if (m_CameraController != nullptr) {
        m_CameraController->Tick(timeDeltaInSeconds);
    }
    if (m_Stadium != nullptr) {
        m_Stadium->Tick();
    }
}

// Advances the physics if the state calls for it, then runs the handler of the current state. The
// switch reads the state afresh, so a change made during the physics step already selects the new
// handler.
void GameController::ProcessGameState(float timeDeltaInSeconds) {
    using S = EGameControllerStates;
    // Cleared in every state, so the list holds only balls potted in this frame and an old pot
    // cannot be counted twice.
    m_BallsPotted.clear();
    if (m_StateCurrent == S::eGamePlayerPlaying || m_StateCurrent == S::eGamePlayerPlayingBallsInMotion ||
        m_StateCurrent == S::eGame_AITryout_BallsInMotion ||
        m_StateCurrent == S::eGameNetworkOtherPlayerPlaying) {
        ProcessPhysics(timeDeltaInSeconds);
    }
    switch (m_StateCurrent) {
        case S::eStartup:
            StartupProcess();
            break;
        case S::eIntroSequence:
            IntroSequenceProcess();
            break;
        case S::eReturningToFrontEnd:
        case S::eReturningToFrontEndWaitingForFadeOut:
        case S::eLoadingFrontEnd:
            ReturnToFrontEndProcess();
            break;
        case S::eReturnToFrontEnd:
        case S::eWaitingForMidWipeCallback:
        case S::eModalGameStateMessageBoxOn:
            break;
        // Holds the message back until its appear time has passed; the comparison is strict, so an
        // equal time waits one more frame.
        case S::eModalGameStateMessageBoxWaitingToComeOn:
            if (Now() > m_GameStateMessageAppearTime) {
                ScheduleModalGameStateMessage();
            }
            break;
        // The two waiting states differ in the follow-up they hand over: Playing1 holds until
        // m_StartPlayerPlayingTime, while Playing2 goes straight to setting up the shot.
        case S::eGameWaitingToStartPlayerPlaying:
            WaitingToStartProcess(S::eGameWaitingToStartPlayerPlaying1);
            break;
        case S::eGameWaitingToStartPlayerPlayingNoDelay:
            WaitingToStartProcess(S::eGameWaitingToStartPlayerPlaying2);
            break;
        case S::eGameWaitingToStartPlayerPlaying1:
            if (Now() > m_StartPlayerPlayingTime) {
                SetState(S::eGameWaitingToStartPlayerPlaying2);
            }
            break;
        // Lasts a single frame, as every branch below moves on to a playing state.
        // PlayerBeginNextShot has already run as this state's entry action, so it comes before
        // SetupNextShot.
        case S::eGameWaitingToStartPlayerPlaying2: {
            SetupNextShot();
            const PoolPlayer& seat = Seat(m_PlayerIndexCurrent);
            // Tested before IsNetwork, so a seat that answers yes to both is played locally
            // through the tryout states instead of waiting for shots from the link.
            if (seat.IsCPU() || seat.IsVirtualNetworkClient()) {
                SetState(S::eGame_AITryout_PlayerPlaying);
            } else if (seat.IsNetwork()) {
                SetState(S::eGameNetworkOtherPlayerPlaying);
            } else {
                SetState(S::eGamePlayerPlaying);
            }
            break;
        }
        case S::eGamePlayerPlaying:
            ProcessPlayer();
            break;
        case S::eGamePlayerPlayingBallsInMotion:
        case S::eGame_AITryout_BallsInMotion:
            BallsInMotionProcess();
            break;
        case S::eGame_AITryout_PlayerPlaying:
            ProcessPlayer_AITryout();
            break;
        case S::eGameNetworkOtherPlayerPlaying:
            ProcessPlayer_Network();
            break;
    }
    // Runs after the state handler in every state, including those that do nothing else.
    ProcessSettingsMenuButtonsPressed();
}

// Balls stand still while one is being placed by hand or in the position editor, even though the
// state may be one that runs physics.
void GameController::ProcessPhysics(float timeDeltaInSeconds) {
    if (m_BallInHandActiveFlag || m_BallPositionEditorActiveFlag || !m_BallContainer) {
        return;
    }
    const bool tryout = m_StateCurrent == EGameControllerStates::eGame_AITryout_BallsInMotion;
    // A tryout advances by a fixed step whatever the frame rate. Real play follows the frame time
    // up to a cap: a longer frame advances only by the cap, so the balls lag behind the clock
    // instead of taking one large step.
    const float step =
        tryout ? d_TryoutPhysicsStepInSeconds : std::min(timeDeltaInSeconds, d_PhysicsStepMaxInSeconds);
    m_BallContainer->Tick(
        step, m_BallsPotted,
        [this](IBallView& ball1, IBallView& ball2, float impactForce) {
            BallCollisionCallback(ball1, ball2, impactForce);
        },
        tryout, m_BreakShotPhysicsAppliesTimeInBallFrames);
    // Comes after the tick because it has to see where the balls ended up.
    ProcessBallsOffTable();
}

// Works in a fixed order: sync message and deadline, entry action, start time, the change itself,
// then the listener. An entry action must not call SetState, because the assignment further down
// would overwrite the state it chose.
void GameController::SetState(EGameControllerStates eMyStateNew, bool bSyncState) {
    using S = EGameControllerStates;
    m_bInSyncState = bSyncState;
    // At a sync point the two seed halves of the shared random generator go to the other side, and
    // the de-sync deadline starts. The deadline is set even when there is no link to send on. With
    // a virtual client there is no second simulation to agree with, so both are skipped.
    if (m_NetworkMatch && bSyncState && !IsPairedWithVirtualClient()) {
        if (NetworkBase* link = NetworkLink()) {
            // Without a synced generator a default seed is sent, so the message keeps its two
            // fields.
            const RandomSimple::RandomSimpleSeed seed =
                m_RandomNetworkSynced ? m_RandomNetworkSynced->GetSeed() : RandomSimple::RandomSimpleSeed();
            link->SendSync({std::to_string(seed.seedW), std::to_string(seed.seedZ)});
        }
        m_NetworkDeSyncTimeout = Now() + d_DeSyncTimeoutInSeconds;
        // Starts at the full allowance, matching the deadline just set.
        m_NetworkDeSyncTimeoutTimeLeftOnPause = d_DeSyncTimeoutInSeconds;
    }
    // The entry action runs before the current state changes.
    switch (eMyStateNew) {
        case S::eIntroSequence:
            if (m_CameraController != nullptr) {
                m_CameraController->StartIntroCamera(
                    GetIntroCameraClips(m_MatchInfo.GetStadiumTemplateName()));
            }
            break;
        case S::eReturningToFrontEndWaitingForFadeOut:
            // The fade-out is given one second from now.
            m_ReturningToFrontEndFadeOutEndTime = Now() + 1.0f;
            break;
        case S::eGameWaitingToStartPlayerPlaying:
        case S::eGameWaitingToStartPlayerPlayingNoDelay:
            // Both times count from the start of the engine's update: at 20.0 the player may begin
            // after 21.5 and the sync marker is due at 23.5.
            m_StartPlayerPlayingShowSyncMarkerTime = Engine::ms_TimeUpdateStartTime + 3.5f;
            m_StartPlayerPlayingTime = Engine::ms_TimeUpdateStartTime + 1.5f;
            if (m_Hud != nullptr) {
                m_NearnessToMatchEndFrac = m_Hud->GetNearnessToMatchEndFrac(m_PlayerIndexCurrent);
            }
            // m_PlayerIndexCurrent must already name the player about to shoot, since the shot is
            // opened in that player's statistics.
            m_UserStats_Players[static_cast<std::size_t>(m_PlayerIndexCurrent)].ShotBegin();
            break;
        case S::eGameWaitingToStartPlayerPlaying2:
            PlayerBeginNextShot();
            break;
        case S::eGamePlayerPlayingBallsInMotion:
            // Taken as the balls start moving on a break, as a fraction of the half width: x = -1
            // on a table with half width 2 gives -0.5.
            if (m_BreakFlag && m_Table != nullptr && m_BallContainer) {
                m_BreakCueBallStartPosFrac =
                    m_BallContainer->GetBallPosition(m_CueBallHandle).x / m_Table->halfWidthInFeet();
            }
            break;
        default:
            break;
    }
    // Keyed by name, so entering a state again replaces its earlier time.
    m_StateTimeStarted[GetStateName(eMyStateNew)] = Now();
    ++m_StateChangeCount;
    const S previous = m_StateCurrent;
    m_StateCurrent = eMyStateNew;
    // Called last, with the new state in place. Nothing is written afterwards, so a listener that
    // calls SetState itself does not have its change undone.
    if (m_StateChangeListener) {
        m_StateChangeListener(previous, eMyStateNew);
    }
}

// Empty for a state that has not been entered yet, which a time of zero could not express.
std::optional<float> GameController::GetStateTimeStarted(EGameControllerStates state) const {
    const auto found = m_StateTimeStarted.find(GetStateName(state));
    if (found == m_StateTimeStarted.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Turns negative once the deadline has passed. It means something only after a sync has set the
// deadline.
float GameController::GetNetworkDeSyncTimeoutTimeLeft() const {
    return m_NetworkDeSyncTimeout - Now();
}

// Passes the request on to the HUD, the camera and the seats, then freezes the de-sync allowance.
// The pause controller, HUD and camera also get the requester's name; the seats get only the flag.
void GameController::PauseGame(const std::string& requestersName, bool pauseFlag) {
    using S = EGameControllerStates;
    m_PauseController.Pause(requestersName, pauseFlag);
    if (m_Hud != nullptr) {
        m_Hud->Pause(requestersName, pauseFlag);
    }
    if (m_CameraController != nullptr) {
        m_CameraController->Pause(requestersName, pauseFlag);
    }
    for (auto& seat : m_PoolPlayers) {
        if (seat) {
            seat->Pause(pauseFlag);
        }
    }
    // Time paused while waiting at a sync point does not count towards its de-sync.
    const bool waitingAtSync = m_StateCurrent == S::eGameWaitingToStartPlayerPlaying ||
                               m_StateCurrent == S::eGameWaitingToStartPlayerPlayingNoDelay;
    // With a deadline of 30 and a pause at 22, 8 seconds are stored; resuming at 50 moves the
    // deadline to 58. Paused outside a sync wait, the full allowance is stored instead.
    if (pauseFlag) {
        m_NetworkDeSyncTimeoutTimeLeftOnPause =
            waitingAtSync ? m_NetworkDeSyncTimeout - Now() : d_DeSyncTimeoutInSeconds;
    } else if (waitingAtSync) {
        m_NetworkDeSyncTimeout = Now() + m_NetworkDeSyncTimeoutTimeLeftOnPause;
    }
}

// Calls every filled seat, the one whose turn it is included; empty seats are skipped.
void GameController::EndFrame() {
    for (auto& seat : m_PoolPlayers) {
        if (seat) {
            seat->PlayerWaitingForTurn();
        }
    }
}

// An override takes precedence over the engine's link. The result may be null, so callers test it.
NetworkBase* GameController::NetworkLink() const {
    return m_NetworkLinkOverride != nullptr ? m_NetworkLinkOverride : Engine::GetChainServer();
}

bool GameController::IsPairedWithVirtualClient() const {
    const NetworkBase* link = NetworkLink();
    return link != nullptr && link->GamePairingToVirtualNetworkClient();
}

// The listener hears of each sound first, and also when no audio object exists.
void GameController::PlaySFX(const std::string& name, float volume) {
    if (m_SoundListener) {
        m_SoundListener(name, volume);
    }
    if (Engine::ms_MusicAnd2DSFX != nullptr) {
        Engine::ms_MusicAnd2DSFX->PlaySFXOneShot(name, volume);
    }
}

// True only while tryout balls are moving; the tryout's aiming state,
// eGame_AITryout_PlayerPlaying, does not count.
bool GameController::IsTryoutState() const {
    return m_StateCurrent == EGameControllerStates::eGame_AITryout_BallsInMotion;
}

// --- States ---

void GameController::StartupProcess() {
    std::optional<GlobalsGame::GameStartInfo> start;
    if (Engine::ms_GameStartInfoData) {
        start = GlobalsGame::GameStartInfo::LoadFromEngine();
        if (!start) {
            // Only this program writes the slot: bytes that do not read back are a fault of the
            // scene, and playing a guessed match would hide it.
            Log::Error("GameController: the start record does not read back; returning to the front end");
            StartReturnToFrontEndGameState(EGameEndedReturnCodes::eNormalEnd, std::nullopt);
            return;
        }
    } else {
        start = CreateDummyStandAloneStartInfo();
    }
    InitOnLevelLoad(start->m_MatchInfo, start->m_SettingsInfo, start->m_PlayerInfoP1, start->m_PlayerInfoP2,
                    start->m_RandomSeed);
}

// The intro ends when its camera finishes or at the first touch. Without a camera controller it
// counts as finished at once.
void GameController::IntroSequenceProcess() {
    const bool touched =
        Engine::ms_TouchScreen != nullptr && Engine::ms_TouchScreen->GetNumberOfInContactTouches() >= 1;
    const bool introRunning = m_CameraController != nullptr && m_CameraController->IsIntroCameraActive();
    if (!touched && introRunning) {
        return;
    }
    // Must come before the trigger: MidWipeCallback acts only in this state, and the direct call
    // below reaches it immediately. Leaving eIntroSequence also keeps the next frame from
    // triggering the wipe again.
    SetState(EGameControllerStates::eWaitingForMidWipeCallback);
    if (Engine::ms_ScreenTransitioner != nullptr) {
        // The callback captures this, so the controller has to live until the wipe has called it.
        Engine::ms_ScreenTransitioner->Trigger([this](const std::string& name) { MidWipeCallback(name); },
                                               "IntroToGame");
    } else {
        MidWipeCallback("IntroToGame");
    }
}

// Both tests are needed: the name rules out other transitions, and the state rules out a wipe that
// reports after the match has moved on.
void GameController::MidWipeCallback(const std::string& transitionName) {
    if (transitionName == "IntroToGame" &&
        m_StateCurrent == EGameControllerStates::eWaitingForMidWipeCallback) {
        StartMatch(false);
    }
}

void GameController::HandleDesync() {
    if (m_NetworkMatch) {
        if (NetworkBase* link = NetworkLink()) {
            // The paired player is told before the local message box is triggered.
            link->SendToPairedPlayerWithErrorReturn({"DESYNC"});
        }
    }
    ModalGameStateMessageBoxTrigger("Game Server\nde-sync error", "DeSync", 0.0f);
}

// Expects a camera controller; Frame tests for one before calling. Shot types not listed keep the
// targets they already have.
void GameController::DynamicCameraProcess() {
    switch (m_CameraController->GetShotTypeCurrent()) {
        case CameraController::ECameraShotTypes::eLinedUpToShotFreeCam:
            m_CameraController->SetBehindShotFreeCam(m_AimingAimPointBH);
            break;
        case CameraController::ECameraShotTypes::eLinedUpToShot:
            m_CameraController->SetBehindShot(m_CueBallPositionBH, m_AimingAimPointBH);
            break;
        case CameraController::ECameraShotTypes::eBallToPocketView:
            // A negative handle means that no object ball is chosen, and the camera then keeps its
            // previous target.
            if (m_BallContainer && m_AimingObjectBallHandle >= 0) {
                const Vector3 ball = m_BallContainer->GetBallPosition(m_AimingObjectBallHandle);
                // The direction runs from ball to pocket at unit length: a ball at (1, 0, 0) and a
                // pocket at (4, 0, 4) give (0.6, 0, 0.8).
                m_CameraController->SetBallToPocket(ball, (m_AimingPocketPositionBH - ball).Normalized());
            }
            break;
        default:
            break;
    }
}

// Builds clip names by adding a number from 1 to the venue's prefix: "PreChina" gives
// "Cameras_China_1" to "Cameras_China_4". An unknown venue gets the "Cameras_GarageBig_" clips.
std::vector<std::string> GameController::GetIntroCameraClips(const std::string& stadiumTemplateName) {
    // The number is appended as it stands, so a prefix carries its own underscore where the clip
    // name has one; "PreGarageBigDay" gives "Cameras_GarageBig_Day1".
    static const std::map<std::string, std::string> d_ClipPrefixes = {
        {"PrePenthouse", "Cameras_Penthouse_"}, {"PreChina", "Cameras_China_"},
        {"PreGermany", "Cameras_Germany_"},     {"PreGarageBigDay", "Cameras_GarageBig_Day"},
        {"PrePoolClub", "Cameras_PoolClub_"},   {"PrePoolHall", "Cameras_PoolHallOne_"},
        {"PreGamesRoom", "Cameras_GamesRoom_"}, {"PreStadium_One", "Cameras_Stadium_One_"},
    };
    const auto found = d_ClipPrefixes.find(stadiumTemplateName);
    const std::string prefix = found != d_ClipPrefixes.end() ? found->second : "Cameras_GarageBig_";
    // "PreStadium_One" uses three clips, all other names four, including those that fall back to
    // the default prefix.
    const int count = stadiumTemplateName == "PreStadium_One" ? 3 : 4;
    std::vector<std::string> clips;
    for (int i = 1; i <= count; ++i) {
        clips.push_back(prefix + std::to_string(i));
    }
    return clips;
}

}  // namespace zp
