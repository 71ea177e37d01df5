// The in-game head-up display: turns the player's taps into shots and tells the match controller
// everything through its one-shot command table (the strike "CueBallHit", chalk and push-out
// requests, the shot clock's expiry ...). It runs the shot input cycle for every kind of seat
// (a person, the computer, a remote player, a computer presented as an online player), keeps the
// layouts, scores, chalks, lives, coins and ball racks, and shows them as widget state. A scene
// component on the game scene's object "Hud"; the match controller drives it once per frame and
// keeps a pointer to it until the return to the front end.
#pragma once

#include "app/utils/PauseController.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/CommunicationDataTable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "presentation/counters/HudChalkBoosts.h"
#include "presentation/counters/HudCoins.h"
#include "presentation/counters/HudFlashingIcon.h"
#include "presentation/counters/HudLives.h"
#include "presentation/hud/BallHighlighter.h"
#include "presentation/hud/HudBallsShooting.h"
#include "presentation/hud/HudBallsTV.h"
#include "presentation/hud/HudCPUProgressBar.h"
#include "presentation/hud/HudGhostBall.h"
#include "presentation/hud/HudOnlineActiveMarker.h"
#include "presentation/hud/HudPlayerNameAndInfo.h"
#include "presentation/hud/HudWidget.h"
#include "presentation/hud/ManualAim.h"
#include "presentation/hud/MultiButtonSelector.h"
#include "presentation/hud/PocketMarker.h"
#include "presentation/hud/ScoreBar.h"
#include "simulation/ai/GameAI.h"
#include "simulation/physics/LineCollisionInfo.h"
#include "simulation/rules/Referee.h"
#include "simulation/seats/PoolPlayer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class Ball;
class Camera;
class Collider;
class CueController;
class BallContainer;
class HelpSystem;
class Material;
class SceneObject;
class Stadium;
class TextureText2D3D;
class WalletAndInventory;

class Hud : public CloneableComponent<Hud> {
public:
    enum class MyStates : std::int32_t {
        eDormant = 0,
        ePlayerPlaying = 1,
        ePowerBarRunning = 2,
        eCueWaitingBeforeHittingCueball = 3,
        eCueHittingCueball = 4,
        eBallsMoving = 5,
        eChalkBoost_WaitingForReplyFromApplyQuestion = 6,
    };

    // Who is at the table; set by the match controller before every shot.
    enum class EHudType : std::int32_t {
        eHumanPlayer = 0,
        eCPUPlayer = 1,
        eNetworkPlayer = 2,
        // A computer opponent presented as an online player.
        eVirtualNetworkPlayer = 3,
    };

    enum class EPowerBarDirection : std::int32_t { eUp = 0, eAtTop = 1, eDown = 2 };

    // The layouts.
    enum class EHudMode : std::int32_t {
        eHud_User_Shooting = 0,
        eHud_User_Shooting_FreeCam = 1,
        eHud_User_PlanView = 2,
        eHud_User_AISnookerEscape_PreShot = 3,
        eHud_User_AISnookerEscape_Shooting = 4,
        eHud_AI_PreShot = 5,
        eHud_AI_Shooting = 6,
        eHud_VirtualRemote_PreShot = 7,
        eHud_VirtualRemote_PreShot_PlanView = 8,
        eHud_VirtualRemote_Shooting = 9,
        eHud_VirtualRemote_ViewingShot = 10,
        eHud_Remote_PreShot = 11,
        eHud_Remote_PreShot_PlanView = 12,
        eHud_Remote_Shooting = 13,
        eHud_Remote_ViewingShot = 14,
        eHud_Common_ViewingShot = 15,
        eHud_Common_CameraAnimationSequence = 16,
    };

    enum class ECoinModes : std::int32_t { eOff = 0, eNormal = 1, eAlwaysOnForHumanPlayer = 2 };
    enum class EBonusChalks_Modes : std::int32_t { eExtraChalkAtStartup = 0, eChalkBoost = 1 };

    // The kind of aim the match controller hands over (the match layer's own enumeration has the
    // same values).
    enum class ESetBallAndPocketTypes : std::int32_t {
        eBreakshot = 0,
        eLag = 1,
        eNextBall = 2,
        eNewBallSelected = 3,
        eNewPocketSelected = 4,
        eCueBallPlacedDuringBallInHand = 5,
    };

    // The buttons a person can press, for posting a press as a touch would.
    enum class EButtons : std::int32_t {
        eShoot = 0,
        eViewToggle = 1,
        eChalk = 2,
        eSettings = 3,
        ePush = 4,
        eHandControlBack = 5,
    };

    // How the ball highlighter shows the current aim.
    enum class EHighlightTypes : std::int32_t {
        eNone = 0,
        eSuccess = 1,
        eChalkable = 2,
        eFailure = 3,
        eBallBetweenCueBallAndObjectBall = 4,
        eBallBetweenObjectBallAndPocket = 5,
    };

    // Shows the non-modal "Spots in play" / "Stripes in play" message at a screen position and
    // gives its pop-up handle; and ends such a pop-up. Installed by whoever owns the pop-up
    // scheduler; without them the message is only recorded.
    using InfoPopUpSchedule = std::function<int(const std::string& text, float xPos, float yPos)>;
    using InfoPopUpForceEnd = std::function<void(int handle)>;
    // Makes a ball's touch sphere tappable or not.
    using BallClickableSetter = std::function<void(Ball* ball, bool clickable)>;

    static constexpr float d_ShootButtonRadiusXAsScreenFrac = 0.095625f;
    static constexpr float d_ShootButtonRadiusYAsScreenFrac = 0.17f;
    static constexpr float d_CueInterferenceShadow_MaxDistanceBehindInFeet = 0.75f;
    // A tap closer than this (screen fractions) to a blocking ball's point is refused.
    static constexpr float d_TapRefusalDistanceAsScreenFrac = 0.16f;
    static constexpr float d_HudCentreX = 1000.0f;
    static constexpr int d_NumChalksPerChalkBoost = 5;
    // The display's layer in the game scene, seen only by "CameraHud".
    static constexpr int d_HudLayer = 5;
    // The widgets' objects below the display's own (BindWidgets).
    static constexpr const char* d_ScoreBarObjectName = "ScoreBar";
    static constexpr const char* d_NameBarObjectName = "HudPlayerNameAndInfo";
    static constexpr const char* d_CoinsObjectName = "HudCoins";
    static constexpr const char* d_ChalkBoostsObjectName = "HudChalkBoosts";
    static constexpr const char* d_LivesObjectName = "HudLives";
    static constexpr const char* d_BallInHandIndicatorObjectName = "HudBallInHandIndicator";
    static constexpr const char* d_ManualAimerObjectName = "ManualAimer";
    static constexpr const char* d_SettingsSelectorObjectName = "SettingsSelector";
    // The match camera, which the upright pocket marker turns with.
    static constexpr const char* d_MainCameraObjectName = "CameraMain";
    // A manual aimer starts after this on a shot other than the break.
    static constexpr float d_ManualAimStartDelayInSeconds = 0.1f;
    static constexpr const char* d_HudBallsShootingObjectName = "HudBallsShooting";
    static constexpr const char* d_HudBallsTVObjectName = "HudBallsTV";
    static constexpr const char* d_CPUProgressBarObjectName = "HudCPUProgressBar";
    static constexpr const char* d_OnlineActiveMarkerObjectName = "HudOnlineActiveMarker";
    // The shot input's buttons and marker, and the decorations shown whenever the display is on.
    static constexpr const char* d_ShootButtonObjectName = "ShootButton";
    static constexpr const char* d_ShootButtonMarkerObjectName = "ShootButtonMarker";
    static constexpr const char* d_ChalkButtonObjectName = "ChalkButton";
    static constexpr const char* d_ShootModeToggleButtonObjectName = "ShootModeToggleButton";
    static constexpr const char* d_SettingsButtonObjectName = "SettingsButton";
    static constexpr const char* d_PushButtonObjectName = "PushButton";
    static constexpr const char* d_HandControlBackButtonObjectName = "HandControlBackButton";
    static constexpr const char* d_AlwaysOnTTsObjectName = "AlwaysOnTTs";
    // The display's camera, registered with the touch screen so its buttons take touches.
    static constexpr const char* d_HudCameraObjectName = "CameraHud";
    // The chalk button's "ClickedOn" plays on this layer; its return to rest ends chalk mode.
    static constexpr int d_ChalkClickedOnLayer = 1;

    Hud();
    Hud(const Hud& other) = default;

    // --- Set-up (once per game scene, before anything else) ---
    // False, with the display left dormant and disabled, when the ball container, the referee or
    // the computer opponent with the venue's table is missing: a venue or ball set that failed to
    // load must stop the match set-up rather than leave the display pointing at nothing. The
    // venue itself is kept but not read yet, so it may be null.
    bool InitOnLevelLoad(Stadium* stadium, GameAI* gameAI, BallContainer* ballContainer, int ballSetIndex,
                         Referee* referee, SceneObject* tableTouchCollidersGO, GameAI::EGameTypes gametype,
                         int timerClockTimeInSeconds, ECoinModes coinsMode, bool againstTheClockChallengeFlag,
                         const std::vector<PoolPlayer::PlayerInfo>& playerInfos, int numExtraLivesPerFrame,
                         int numExtraLivesCurrent, bool chalkBoostActiveFlag, bool networkGameFlag);
    bool IsInitialised() const { return m_Initialised; }
    // Binds every widget to its real parts: the objects of the same names below the display's own
    // object ("ScoreBar", "HudPlayerNameAndInfo" ...; see BindWidgets in Hud.cpp). The game scene
    // calls it once its widgets are in place; set-up calls it when the display sits on an object
    // and has not been bound yet. A widget whose object is missing stays a stand-in.
    void BindWidgets();
    bool AreWidgetsBound() const { return m_WidgetsBound; }
    // The pocket marker stands in match space, outside the display's object, so the game scene
    // hands it over.
    void SetPocketMarker(PocketMarker* pocketMarker) { m_PocketMarker = pocketMarker; }
    // So do the ghost ball at the aim point and the ball highlighter.
    void SetGhostBall(HudGhostBall* ghostBall) { m_HudGhostBall = ghostBall; }
    void SetBallHighlighter(BallHighlighter* highlighter) { m_BallHighlighter3D = highlighter; }
    HudGhostBall* GetGhostBall() const { return m_HudGhostBall.Get(); }
    BallHighlighter* GetBallHighlighter() const { return m_BallHighlighter3D.Get(); }
    // The display's camera once set up (none headless without "CameraHud").
    Camera* GetHudCamera() const { return m_HudCamera.Get(); }
    // The decorations shown whenever the display is on.
    std::vector<TextureText2D3D*> GetAlwaysOnTexts() const;
    ManualAim* GetManualAimer() const { return m_ManualAimer.Get(); }
    MultiButtonSelector* GetSettingsSelector() const { return m_SettingsSelector.Get(); }
    PocketMarker* GetPocketMarker() const { return m_PocketMarker.Get(); }
    // Services the display reaches; defaults are the root object's wallet and none of the rest.
    void SetWallet(WalletAndInventory* wallet);
    void SetHelpSystem(HelpSystem* helpSystem) { m_HelpSystem = helpSystem; }
    void SetInfoPopUpService(InfoPopUpSchedule schedule, InfoPopUpForceEnd forceEnd);
    void SetBallClickableSetter(BallClickableSetter setter) { m_BallClickableSetter = std::move(setter); }
    // The venue's display background and chalk colours for the buttons' plates, the shooting
    // rack's and the fan-out's backgrounds and the shoot-button marker (the match controller
    // gives them from the venue at set-up); applied at once and again at each set-up.
    void SetVenueColours(const Color& hudBGColour, const Color& chalkTopColour);
    // The shoot button's centre in display space (the scene places it).
    void SetShootButtonPosition(const Vector3& position) { m_ShootButtonPos = position; }

    void StartMatch(int firstTo, const std::vector<int>& numChalks, int chalkBonusApplied,
                    bool lagToStartFlag);
    void TurnOnOffManually(bool bOn);
    bool IsOn() const { return m_OnFlag; }
    void SetHudMode(EHudMode eHudMode);
    EHudMode GetHudMode() const { return m_eHudModeCurrent; }
    void SetHudType(EHudType eHudType) { m_HudTypeCurrent = eHudType; }

    // --- Per frame ---
    void Tick();
    void Pause(const std::string& requestersName, bool pauseFlag);
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }

    // --- Shot input ---
    void StartNextBall();
    bool HasShotStarted();
    bool HasShotBeenPlayed();
    bool ClearToTakeShot() const;
    // The one-shot command table: the value last posted under dataName, or nullopt when nothing
    // was posted or it was already read; reading clears it.
    std::optional<std::string> GetCommunicationDataOneShot(const std::string& dataName);
    std::optional<std::string> PeekCommunicationData(const std::string& dataName) const;
    void EndWait(const std::string& message) { m_WaitingForGameControllerReply = message; }
    // Posts a one-shot command as the display's own step would (tools and tests).
    void PostCommand(const std::string& dataName, std::string value) { Post(dataName, std::move(value)); }

    // A person's press for tools and scripts, posted as the touch screen would post it (on a bound
    // button it is the real button's scripted press); false when the button is not showing. For
    // the shoot button (xFrac, yFrac) is where on the ball's face it was tapped.
    bool PressButton(EButtons button, float xFrac = 0.5f, float yFrac = 0.5f);
    // A press on a ball of the shooting rack by its 1-based slot.
    bool PressRackSlot(int slotNumber);
    // A touch on a pocket's touch area, by the area's name ("FootLeft" ... "HeadRight"); false
    // (nothing posted) for any other name.
    bool PressPocket(const std::string& pocketColliderName);
    // A button of the settings fan-out ("ButtonSFXVol", "ButtonMusicVol", "ButtonExit") while it
    // is open.
    bool PressSettingsFanOutButton(const std::string& buttonName);
    // A finger holding the carried cue ball over the table at (xFrac across, zFrac along) this
    // step, in the plan view; a step without a hold counts towards the release.
    bool HoldBallInHand(float xFrac, float zFrac);

    // --- Touches: the table, its pockets, the cue and the free camera (HudTouchInput.cpp) ---
    // The table's touch areas are on layers of their own inside what the match camera sees, and
    // the match camera is registered with the touch screen once per layer, so a finger over a ball
    // or a pocket area still reaches the surface beneath it (and a ball under the finger still
    // takes its own click).
    static constexpr int d_TableTouchLayer = 8;
    static constexpr int d_PocketTouchLayer = 9;
    static constexpr const char* d_PocketTouchCollidersObjectName = "PocketTouchColliders";
    static constexpr const char* d_BallInHandCueballMarkerObjectName = "BallInHandCueballMarker";
    // The free camera returns this long after the last touch gesture (1 s after it started).
    static constexpr float d_FreeCamAfterGestureSeconds = 0.8f;
    static constexpr float d_FreeCamEnterSeconds = 1.0f;
    // Steps without a hold before a carried ball is let go.
    static constexpr int d_BallInHandReleaseSteps = 3;

    // The pocket of a touch area's name ("FootLeft" ... "HeadRight"); none for any other name,
    // which set-up refuses rather than aim at a pocket nobody chose.
    static std::optional<GameAI::EPockets> ConvertPocketColliderToEPocket(std::string_view colliderName);
    // The display-space point that lies over a match-space point on screen (main camera to the
    // screen, back through the display's camera, z 0); the point itself without the cameras.
    Vector3 ConvertWorldPosToOrthoHudSpace(const Vector3& worldSpacePos) const;
    // The pocket areas set-up accepted, by name, in scene order.
    std::vector<std::string> GetPocketTouchColliderNames() const;
    const Collider* GetTablePlayingSurfaceCollider() const;
    CueController* GetCueController() const { return m_CueController.Get(); }
    bool IsBallInHandBallHeld() const { return m_BallInHand_BallHeldToggle; }
    const HudWidget& GetBallInHandCueballMarker() const { return m_BallInHandCueballMarker; }
    // Where the carried-ball marker was last put, in display space.
    const Vector3& GetBallInHandCueballMarkerPosition() const { return m_BallInHandCueballMarkerPos; }

    // --- Turn, aim and displays ---
    void PlayerToTheTable(PoolPlayer* poolPlayer, bool breakShotFlag, bool pushAvailableFlag,
                          bool pushCanGiveItBackFlag, bool illegalBreakHandItBackAvailable);
    void PushButtonForceOff();
    void SetBallAndPocket(int ballNum, const Vector3& cueBallPosBH, const Vector3& objectBallPosBH,
                          const std::vector<LineCollisionInfo>& lineCollisionInfos, GameAI::EPockets ePocket,
                          GameAI::EAutoAimTypes autoAimType, ESetBallAndPocketTypes eSetBallAndPocketType);
    void TriggerBallHighlight(bool doBeamFlag);
    void SetAimPoint(const Vector3& cueBallPos, const Vector3& aimPoint, const Vector3& cueBallToAimPointUnit,
                     float cueElevationInDegrees);
    void SetCueingInterferencePoints(const std::vector<Vector2>& points, float cushionInterferenceFrac);
    void SetBallPotted(int ballNum);
    void SetBallRingType(int ballNum, HudBallsShooting::ERingTypes eRingType, bool turnOtherRingsOff);
    void SetBallGroupsDecided(int playerIndex, Referee::EBallGroups eBallGroup);
    void SetBallInHandActive(bool activeFlag);
    void SetBallInHandBallGrabbed(Ball* ballGrabbed);
    void StartOfFrame(GameAI::EGameTypes eGameTypeCurrent, bool resetLives);
    void StartLag();
    void EndOfLag() { m_LaggingInProgessFlag = false; }
    void SetCPUProgressActive(bool activeFlag);
    void SetCPUProgress(float progressFrac);
    void SetOnlineActiveMarkerActive(bool activeFlag) { OnlineActiveMarkerOnOff(activeFlag); }
    // The marker's busy ring: shown only while the marker is on, hidden whenever not busy.
    void SetOnlineActiveMarkerBusy(bool busyFlag);

    // --- Scores, chalks, lives, coins ---
    void SetPlayerScores(const std::vector<int>& playerScores);
    int PlayerScoreIncrement(int playerIndex, bool testButDontChange);
    int GetFirstToFrames() const { return m_ScoreBar.GetFirstToFrames(); }
    float GetNearnessToMatchEndFrac(int playerIndex) const {
        return m_ScoreBar.GetNearnessToMatchEndFrac(playerIndex);
    }
    int ChallengeExtraLivesDecrement();
    int GetNumExtraLivesPerFrame() const { return GetHudLives().GetNumExtraLivesPerFrame(); }
    int GetNumExtraLivesCurrent() const { return GetHudLives().GetNumExtraLivesCurrent(); }
    int GetChallengeNumExtraLivesRemaining() const { return GetHudLives().GetNumExtraLivesCurrent(); }
    void SetNumCoins(int numCoins);
    bool CoinsTryMakePurchase(int numCoinsSpent);
    bool CoinsActiveCheck() const;
    bool ChalkBoostsActiveCheck() const;
    int GetNumSilverChalks() const { return SilverChalks_GetNumFree(); }
    void SilverChalks_SetNumberOfChalks(const std::vector<int>& numChalks);
    int SilverChalks_GetNumFree() const;
    void SilverChalks_Add(int numChalksToAdd);
    std::string SilverChalks_GetNumberText(bool allowBoostText) const;
    void BonusChalks_Trigger(int chalkBonusToApply, EBonusChalks_Modes eBonusChalkMode);
    int GetBonusChalksToBeApplied() const { return m_BonusChalks_NumToBeApplied; }

    // --- Readable state ---
    MyStates GetState() const { return m_eMyStateCurrent; }
    float GetShotPowerFrac() const { return m_ShotPowerFrac; }
    float GetCueBallMarkerXFrac() const { return m_CueBallMarkerXFrac; }
    float GetCueBallMarkerYFrac() const { return m_CueBallMarkerYFrac; }
    EPowerBarDirection GetPowerBarDirection() const { return m_ShotPowerBarDirection; }
    float GetCushionDarkenLine() const { return m_CueballObscuredDueToCushion_DarkenPointAsScreenYFrac; }
    const std::array<Vector2, 3>& GetInterferencePoints() const {
        return m_CueballObscuredDueToOtherBalls_Points;
    }
    bool IsManualAimActive() const { return m_ManualAimActiveFlag; }
    bool IsChalkModeActive() const { return m_ChalkActiveFlag; }
    bool IsBallInHandActive() const { return m_BallInHandActive; }
    bool IsBallInHandBallGrabbed() const { return m_BallInHandCueBallGrabbedFlag; }
    bool IsLagInProgress() const { return m_LaggingInProgessFlag; }
    bool IsPushShotActive() const { return m_PushShotActiveFlag; }
    bool IsSettingsFanOutOpen() const { return m_SettingsSubMenuActive; }
    GameAI::EAutoAimTypes GetAutoAimType() const { return m_AutoAimType; }
    EHighlightTypes GetHighlightType() const { return m_HighlightType; }
    bool GetHighlightBeam() const { return m_HighlightBeam; }
    bool IsPocketMarkerOn() const { return m_PocketMarkerOn; }
    GameAI::EPockets GetPocketMarkerPocket() const { return m_PocketMarkerPocket; }
    const Vector3& GetGhostBallPosition() const { return m_GhostBallPosition; }
    bool IsGhostBallVisible() const { return m_GhostBallVisible; }
    const std::vector<std::string>& GetHelpRequests() const { return m_HelpRequests; }
    const std::string& GetInfoMessageBallsInPlay() const { return m_InfoMessageBallsInPlay; }
    bool IsInfoMessagePending() const { return m_InfoMessageBallsInPlayPendingFlag; }
    int GetInfoMessagePopUpHandle() const { return m_InfoMessageBallsInPlayPopUpHandle; }
    PoolPlayer* GetPoolPlayerCurrent() const { return m_PoolPlayerCurrent; }

    HudWidget& GetShootButton() { return m_ShootButton; }
    HudWidget& GetChalkButton() { return m_ChalkButton; }
    HudWidget& GetViewToggleButton() { return m_ShootModeToggleButton; }
    HudWidget& GetPushButton() { return m_PushButton; }
    HudWidget& GetHandControlBackButton() { return m_HandControlBackButton; }
    HudWidget& GetSettingsButton() { return m_SettingsButton; }
    const HudWidget& GetShootButtonMarker() const { return m_ShootButtonMarker; }
    const HudWidget& GetCue() const { return m_Cue; }
    const HudWidget& GetCPUProgressBar() const { return m_CPUProgressBar; }
    const HudFlashingIcon& GetBallInHandIndicator() const {
        return Counter(m_HudBallInHandIndicator, m_HudBallInHandIndicatorUnplaced);
    }
    const HudWidget& GetOnlineActiveMarker() const { return m_OnlineActiveMarker; }
    // The real bar and marker of the game scene (none for a display on no object).
    HudCPUProgressBar* GetCPUProgressBarWidget() const { return m_CPUProgressBarWidget.Get(); }
    HudOnlineActiveMarker* GetOnlineActiveMarkerWidget() const { return m_OnlineActiveMarkerWidget.Get(); }
    HudBallsShooting& GetHudBallsShooting() { return m_HudBallsShooting; }
    const HudBallsTV& GetHudBallsTV() const { return m_HudBallsTV; }
    const HudPlayerNameAndInfo& GetHudPlayerNameAndInfo() const { return m_HudPlayerNameAndInfo; }
    // The counters: the components on the bound objects, or, for a display on no object (the
    // tests of its logic), unplaced ones of its own that count but draw nothing.
    HudCoins& GetHudCoins() const { return Counter(m_HudCoins, m_HudCoinsUnplaced); }
    HudLives& GetHudLives() const { return Counter(m_HudLives, m_HudLivesUnplaced); }
    HudChalkBoosts& GetHudChalkBoosts() const { return Counter(m_HudChalkBoosts, m_HudChalkBoostsUnplaced); }

    // Read by the match controller and written by it at every shot set-up.
    EHudMode m_eHudModeCurrent = EHudMode::eHud_User_Shooting;
    EHudType m_HudTypeCurrent = EHudType::eHumanPlayer;
    ScoreBar m_ScoreBar;
    // The match controller's reply to the display's question: "Cancel", "Continue",
    // "ChalkBoost_Apply" or "ChalkBoost_BuyNow"; nullopt while none is given.
    std::optional<std::string> m_WaitingForGameControllerReply;

private:
    float Now() const;
    template <class T>
    static T& Counter(const Handle<T>& bound, T& unplaced) {
        T* counter = bound.Get();
        return counter != nullptr ? *counter : unplaced;
    }
    HudFlashingIcon& BallInHandIndicator() {
        return Counter(m_HudBallInHandIndicator, m_HudBallInHandIndicatorUnplaced);
    }
    float DeltaTime() const;
    void Post(const std::string& key, std::string value) {
        m_CommunicationDataTable.Set(key, std::move(value));
    }
    void TriggerHelp(const std::string& helpName, const std::string& data = {});
    bool IsHumanHud() const { return m_HudTypeCurrent == EHudType::eHumanPlayer; }
    bool IsComputerHud() const {
        return m_HudTypeCurrent == EHudType::eCPUPlayer ||
               m_HudTypeCurrent == EHudType::eVirtualNetworkPlayer;
    }

    void TickUnpaused();
    void SetState(MyStates eMyStateNew);
    void ResetShotPower();
    void ProcessPlayerPlaying();
    void ProcessPowerBar();
    void ProcessWaitingForChalkBoostReply();
    void ProcessShotClock();
    void ProcessPushAndHandBackButtons();
    void ProcessSettings();
    void ProcessChalkButton();
    void ProcessBallInHand();
    void ProcessManualAimOnOff(bool forceOff);
    void ProcessManualAim();
    void SetPocketMarkerOn(bool on, GameAI::EPockets ePocket);
    bool ShouldManualAimBeOnDueToAimType(GameAI::EAutoAimTypes eAutoAimType) const;
    bool HumanFirstTap();
    void TakeSeatTipPosition();
    void PostCueBallHit();

    // Touches (HudTouchInput.cpp): set-up of the touch areas and cameras, and the steps of a
    // shot being prepared that read them.
    void InitTouchInput(SceneObject* tableTouchCollidersGO);
    void BindTouchWidgets();
    void ProcessFreeCamera(float now);
    std::optional<std::string> HasPocketBeenClickedOrTouched();
    void ProcessCueClick();
    std::optional<Vector2> BallInHandTouchPosition();
    std::optional<Vector2> BallInHandVirtualPointerPosition();
    void BallInHandCueballMarkerOnOff(bool on);

    // The online marker and the computer's bar: the recorded stand-in and, once bound, the real
    // widget.
    void OnlineActiveMarkerOnOff(bool bOn);
    void CPUProgressBarOnOff(bool bOn);
    void SetChalkButtonVisible(bool visibleFlag);
    void SetChalkMode(bool activeFlag);
    void TurnHudBallsShootingOnOff(bool bOn);
    void SetButtonVisibleAndClickable(bool bOn, HudWidget& button);
    // The real shoot button's power fill and face values (the stand-in records them unbound).
    void SetShootButtonFill(float fillFrac);
    void SetShootButtonFaceVector(const char* name, const Vector4& value);
    void SetShootButtonFaceFloat(const char* name, float value);
    void PlaceShootButtonMarker(const Vector3& hudSpacePosition);
    void ChalkClickedAnimationEndCallback(int layerThatHasHitIdle, const std::string& dataStr);
    void ApplyVenueColours();
    // The push button's plate: entry 0 of its material table while a push-out is called, else
    // the venue's display colour.
    void SetPushButtonCalledLook(bool called);
    void SetGhostBallVisible(bool visible);
    // The cue's state goes to its stand-in and, once the venue has one, to the real cue.
    void SetCueOn(bool on, bool visible);
    void SetCuePullBack(float pullBackFrac);
    CueController* RealCue();
    void BonusChalks_Process();
    void ProcessPendingInfoPopUps();
    void PushButtonPlayerToTheTable(bool pushAvailableFlag, bool pushCanGiveItBackFlag);
    Referee::EBallGroups GroupAtTable() const;

    // Bound at set-up.
    bool m_Initialised = false;
    bool m_WidgetsBound = false;
    bool m_OnFlag = false;
    Stadium* m_Stadium = nullptr;
    GameAI* m_GameAI = nullptr;
    BallContainer* m_BallContainer = nullptr;
    Referee* m_Referee = nullptr;
    SceneObject* m_TableTouchCollidersGO = nullptr;
    WalletAndInventory* m_Wallet = nullptr;
    HelpSystem* m_HelpSystem = nullptr;
    InfoPopUpSchedule m_InfoPopUpSchedule;
    InfoPopUpForceEnd m_InfoPopUpForceEnd;
    BallClickableSetter m_BallClickableSetter;
    GameAI::EGameTypes m_GameTypeCurrent = GameAI::EGameTypes::eNone;
    int m_TimerClockTimeInSeconds = -1;
    bool m_TimerClockIsAgainstTheClockTimerFlag = false;
    ECoinModes m_CoinsMode = ECoinModes::eOff;
    bool m_ChalkBoostsActiveFlag = false;
    CommunicationDataTable m_CommunicationDataTable;

    // The state machine and the shot.
    MyStates m_eMyStateCurrent = MyStates::eDormant;
    PoolPlayer* m_PoolPlayerCurrent = nullptr;
    bool m_LaggingInProgessFlag = false;
    bool m_BreakShotFlag = false;
    float m_ShotPowerFrac = 0.0f;
    float m_ShotCuePullBackFrac = 0.0f;
    float m_CueBallHitFrac = 0.0f;
    EPowerBarDirection m_ShotPowerBarDirection = EPowerBarDirection::eUp;
    float m_ShotPowerBarAtTopStartTime = 0.0f;
    float m_PowerBarShowHelpTime = 0.0f;
    float m_CueBallMarkerXFrac = 0.5f;
    float m_CueBallMarkerYFrac = 0.5f;
    Vector3 m_ShootButtonPos{d_HudCentreX + 1.25f, -0.62f, 0.0f};
    std::array<Vector2, 3> m_CueballObscuredDueToOtherBalls_Points{};
    float m_CueballObscuredDueToCushion_DarkenPointAsScreenYFrac = 0.0f;
    GameAI::EAutoAimTypes m_AutoAimType = GameAI::EAutoAimTypes::eNotSet;
    std::vector<LineCollisionInfo> m_AutoAimLineCollisionInfos;
    Vector3 m_AutoAimerCueballPosBH;
    Vector3 m_AutoAimerNextBallPosBH;
    bool m_AutoAimNotAppliedAskedFlag = false;
    float m_FreeCamTimeoutTime = 0.0f;
    bool m_ShotClockHelpTriggered = false;
    bool m_ShootButtonHelpPressHereShownFlag = false;
    bool m_PushShotAvailableFlag = false;
    bool m_PushShotActiveFlag = false;
    bool m_PushShotGiveItBackActiveFlag = false;
    bool m_PocketWaitingForRelease = false;
    std::optional<std::string> m_PocketPressed;
    PauseController m_PauseController;

    // Layout.
    float m_HudModeTimeStarted = 0.0f;

    // Ball in hand, manual aim, chalk, settings.
    bool m_BallInHandActive = false;
    bool m_BallInHand_BallHeldToggle = false;
    bool m_BallInHandCueBallGrabbedFlag = false;
    int m_BallInHandCueBallReleasedCnt = 3;
    Ball* m_BallInHandCueBallToTrack = nullptr;
    std::optional<Vector2> m_BallInHandHoldPos;
    bool m_ManualAimActiveFlag = false;
    bool m_ManualAimUserActivated = false;
    std::vector<int> m_ChalkSilver_NumFreeRemaining{0};
    bool m_ChalkActiveFlag = false;
    bool m_SettingsSubMenuActive = false;
    std::optional<std::string> m_SettingsFanOutPressed;
    // The real aimer, fan-out and marker once bound; without them only the flags above move.
    Handle<ManualAim> m_ManualAimer;
    Handle<MultiButtonSelector> m_SettingsSelector;
    Handle<PocketMarker> m_PocketMarker;
    Handle<HudGhostBall> m_HudGhostBall;
    Handle<BallHighlighter> m_BallHighlighter3D;
    Handle<Camera> m_MainCamera;
    Handle<Camera> m_HudCamera;

    // Touches: the table surface, the pocket areas, the cue and the carried-ball marker (seen
    // through the two cameras above).
    std::vector<Handle<Collider>> m_TablePlayingSurfaceColliderListOneEntry;
    std::vector<Handle<Collider>> m_PocketTouchColliders;
    Handle<CueController> m_CueController;
    int m_CueSearchFrame = -1;
    HudWidget m_BallInHandCueballMarker{d_BallInHandCueballMarkerObjectName};
    Vector3 m_BallInHandCueballMarkerPos;

    // Aim displays.
    EHighlightTypes m_HighlightType = EHighlightTypes::eNone;
    bool m_HighlightBeam = false;
    bool m_PocketMarkerOn = false;
    GameAI::EPockets m_PocketMarkerPocket = GameAI::EPockets::eNoPocket;
    Vector3 m_GhostBallPosition;
    bool m_GhostBallVisible = false;
    std::vector<std::string> m_HelpRequests;

    // Bonus chalks and the information pop-up.
    EBonusChalks_Modes m_eBonusChalkMode = EBonusChalks_Modes::eExtraChalkAtStartup;
    int m_BonusChalks_NumToBeApplied = 0;
    bool m_BonusChalks_MessageDisplayed = false;
    float BonusChalks_TriggerTime = 0.0f;
    bool m_InfoMessageBallInPlayBallGroupSelected = false;
    std::string m_InfoMessageBallsInPlay;
    bool m_InfoMessageBallsInPlayPendingFlag = false;
    float m_InfoMessageBallsInPlayTriggerTime = 0.0f;
    bool m_InfoMessageBallsInPlayForceEndIfOnFlag = false;
    int m_InfoMessageBallsInPlayPopUpHandle = -1;

    // Widgets.
    HudWidget m_ShootModeToggleButton{"ShootModeToggleButton"};
    HudWidget m_ChalkButton{"ChalkButton"};
    HudWidget m_SettingsButton{"SettingsButton"};
    HudWidget m_PushButton{"PushButton"};
    HudWidget m_HandControlBackButton{"HandControlBackButton"};
    HudWidget m_ShootButton{"ShootButton"};
    HudWidget m_ShootButtonMarker{"ShootButtonMarker"};
    std::vector<Handle<TextureText2D3D>> m_AlwaysOnTTs;
    // The shoot button's second texture's first material ("_FillFrac") and its face's.
    std::shared_ptr<Material> m_ShootButtonPowerBarMat;
    std::shared_ptr<Material> m_ShootButtonFaceMat;
    std::optional<Color> m_VenueHudBGColour;
    std::optional<Color> m_VenueChalkTopColour;
    HudWidget m_Cue{"Cue"};
    HudWidget m_CPUProgressBar{"CPUProgressBar"};
    Handle<HudFlashingIcon> m_HudBallInHandIndicator;
    HudWidget m_OnlineActiveMarker{"OnlineActiveMarker"};
    Handle<HudCPUProgressBar> m_CPUProgressBarWidget;
    Handle<HudOnlineActiveMarker> m_OnlineActiveMarkerWidget;
    Handle<HudCoins> m_HudCoins;
    Handle<HudLives> m_HudLives;
    Handle<HudChalkBoosts> m_HudChalkBoosts;
    mutable HudCoins m_HudCoinsUnplaced;
    mutable HudLives m_HudLivesUnplaced;
    mutable HudChalkBoosts m_HudChalkBoostsUnplaced;
    mutable HudFlashingIcon m_HudBallInHandIndicatorUnplaced;
    HudBallsShooting m_HudBallsShooting;
    HudBallsTV m_HudBallsTV;
    HudPlayerNameAndInfo m_HudPlayerNameAndInfo;
};

}  // namespace zp
