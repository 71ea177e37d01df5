// The match controller: the component of the game scene "Game" that reads the start record,
// builds the match (balls, referee, seats, venue, display, camera), racks each frame, and runs one
// state machine per frame through the visits to the table: aiming and striking, the physics step
// with its contact callbacks, balls leaving the table and the end of each shot. One per game
// scene, owned by its scene object; the venue, display and camera are scene components it only
// references (each may be missing but the venue, and every call to them is guarded).
#pragma once

#include "app/globals/GlobalsGame.h"
#include "app/utils/PauseController.h"
#include "app/utils/RandomSimple.h"
#include "app/utils/RandomSimple1.h"
#include "match/MatchRack.h"
#include "online/link/NetworkBase.h"
#include "online/lobby/NetworkLobby.h"
#include "online/sync/NetworkGameSync.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "presentation/hud/Hud.h"
#include "simulation/ai/GameAI.h"
#include "simulation/ai/StrikeNoise.h"
#include "simulation/physics/BallContainer.h"
#include "simulation/physics/BallPhysics.h"
#include "simulation/physics/GameAITypes.h"
#include "simulation/physics/ScriptedBreak.h"
#include "simulation/physics/ZanthCollisionPool.h"
#include "simulation/rules/Referee.h"
#include "simulation/rules/RefereeBallContainerView.h"
#include "simulation/seats/PoolPlayer.h"
#include "simulation/seats/UserStats.h"
#include "ui/popups/MessagePopUpForm.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class ByteReader;
class ByteWriter;
class CameraController;
class IBallView;
class Stadium;

class GameController : public CloneableComponent<GameController> {
public:
    // Modes 4, 5 and 6 are network matches; challenge mode means mode 0.
    enum class EMatchModes : std::int32_t {
        eSinglePlayerChallenge = 0,
        eSinglePlayerAgainstCPU = 1,
        eMultiPlayerHandToHand = 2,
        eStandAloneTestMode = 3,
        eOnlineCompetition = 4,
        eOnlineFriendly = 5,
        eBluetoothFriendly = 6,
    };

    // How a match ended; handed back in the return record. Codes 4 to 7 are the online fair-play
    // forfeits for inactivity.
    enum class EGameEndedReturnCodes : std::int32_t {
        eNormalEnd = 0,
        eWeDisconnected = 1,
        eOtherSideDisconnected = 2,
        eDesync = 3,
        eAntiCheat_WeCheated_InactiveTooManyTimes = 4,
        eAntiCheat_WeCheated_InactiveForcedOpponentToQuit = 5,
        eAntiCheat_TheyCheated_InactiveTooManyTimes = 6,
        eAntiCheat_TheyCheated_InactiveForcedOpponentToQuit = 7,
        eGameServerDisconnect = 8,
        eQuitButton = 9,
        eOpponentQuit = 10,
        eOpponentDisconnectDueToInactivity = 11,
    };

    // What is played: mode, game, venue, frames and rules, and the challenge task's state.
    class MatchInfo {
    public:
        // The state of a challenge task, including what a championship save point restores;
        // present in challenge mode.
        class ChallengeInfoContainer {
        public:
            enum class ChallengeTaskTypes : std::int32_t {
                eSimplePractice = 0,
                eClearTheTable = 1,
                eCPUOpponent = 2,
                eGhost = 3,
                eAgainstTheClock = 4,
                eBonusRound = 5,
                eCPUChampionshipOpponent = 6,
            };

            ChallengeInfoContainer() = default;
            explicit ChallengeInfoContainer(ChallengeTaskTypes taskType) : m_ChallengeTaskType(taskType) {}
            // The clock is kept only for an against-the-clock task (else -1); a task against the
            // computer has no lives whatever is given.
            ChallengeInfoContainer(std::string challengeDataName, ChallengeTaskTypes taskType,
                                   Referee::EBallGroups ballGroupForPlayer, int playerAtTheTableIndex,
                                   int playerWhoBrokeOffThisFrameIndex, int numChalks,
                                   int numExtraLivesPerFrame, int numExtraLivesCurrent,
                                   int againstTheClockTimeInSeconds, int currentRound, int numRounds,
                                   int bonusLevel, std::string ballPositionData, int ballsActiveMask,
                                   std::vector<int> playerScores, bool startingFromSavePointData,
                                   bool breakFlag);

            const std::string& GetChallengePackDataName() const { return m_ChallengePackDataName; }
            void SetChallengePackDataName(std::string name) { m_ChallengePackDataName = std::move(name); }
            ChallengeTaskTypes GetChallengeTaskType() const { return m_ChallengeTaskType; }
            void SetChallengeTaskType(ChallengeTaskTypes taskType) { m_ChallengeTaskType = taskType; }
            int GetPlayerAtTheTableIndex() const { return m_PlayerAtTheTableIndex; }
            void SetPlayerAtTheTableIndex(int index) { m_PlayerAtTheTableIndex = index; }
            int GetPlayerWhoBrokeOffThisFrameIndex() const { return m_PlayerWhoBrokeOffThisFrameIndex; }
            void SetPlayerWhoBrokeOffThisFrameIndex(int index) { m_PlayerWhoBrokeOffThisFrameIndex = index; }
            int GetNumChalks() const { return m_NumChalks; }
            void SetNumChalks(int numChalks) { m_NumChalks = numChalks; }
            int GetNumExtraLivesPerFrame() const { return m_NumExtraLivesPerFrame; }
            void SetNumExtraLivesPerFrame(int lives) { m_NumExtraLivesPerFrame = lives; }
            int GetNumExtraLivesCurrent() const { return m_NumExtraLivesCurrent; }
            void SetNumExtraLivesCurrent(int lives) { m_NumExtraLivesCurrent = lives; }
            int GetBonusLevel() const { return m_BonusLevel; }
            void SetBonusLevel(int bonusLevel) { m_BonusLevel = bonusLevel; }
            int GetAgainstTheClockTimeInSeconds() const { return m_AgainstTheClockTimeInSeconds; }
            void SetAgainstTheClockTimeInSeconds(int seconds) { m_AgainstTheClockTimeInSeconds = seconds; }
            // Set only; the record carries it for the front end.
            void SetNumRounds(int numRounds) { m_NumRounds = numRounds; }
            int GetCurrentRound() const { return m_CurrentRound; }
            void SetCurrentRound(int round) { m_CurrentRound = round; }
            const std::string& GetBallPositionData() const { return m_BallPositionData; }
            void SetBallPositionData(std::string data) { m_BallPositionData = std::move(data); }
            int GetBallsActiveMask() const { return m_BallsActiveMask; }
            void SetBallsActiveMask(int mask) { m_BallsActiveMask = mask; }
            Referee::EBallGroups GetBallGroupForPlayer() const { return m_BallGroupForPlayer; }
            void SetBallGroupForPlayer(Referee::EBallGroups group) { m_BallGroupForPlayer = group; }
            const std::vector<int>& GetPlayerScores() const { return m_PlayerScores; }
            void SetPlayerScores(std::vector<int> scores) { m_PlayerScores = std::move(scores); }
            bool GetStartingFromSavePointData() const { return m_StartingFromSavePointData; }
            void SetStartingFromSavePointData(bool flag) { m_StartingFromSavePointData = flag; }
            bool GetBreakFlag() const { return m_BreakFlag; }
            void SetBreakFlag(bool flag) { m_BreakFlag = flag; }

            bool operator==(const ChallengeInfoContainer&) const = default;

        private:
            friend void WriteRecord(ByteWriter& writer, const ChallengeInfoContainer& info);
            friend void ReadRecord(ByteReader& reader, std::uint32_t version, ChallengeInfoContainer& info);

            std::string m_ChallengePackDataName;
            ChallengeTaskTypes m_ChallengeTaskType = ChallengeTaskTypes::eSimplePractice;
            std::int32_t m_PlayerAtTheTableIndex = 0;
            std::int32_t m_PlayerWhoBrokeOffThisFrameIndex = 0;
            std::int32_t m_NumChalks = 0;
            std::int32_t m_NumExtraLivesPerFrame = 0;
            std::int32_t m_NumExtraLivesCurrent = 0;
            std::int32_t m_BonusLevel = 0;
            std::int32_t m_AgainstTheClockTimeInSeconds = -1;
            std::int32_t m_NumRounds = 0;
            std::int32_t m_CurrentRound = 0;
            std::string m_BallPositionData;
            std::int32_t m_BallsActiveMask = -1;
            Referee::EBallGroups m_BallGroupForPlayer = Referee::EBallGroups::eOpenTable;
            std::vector<int> m_PlayerScores;
            bool m_StartingFromSavePointData = false;
            bool m_BreakFlag = false;
        };

        MatchInfo() = default;
        // The ball set is the player's for the game type; "PreGarageBig" becomes the day venue
        // from 08:00 to 19:59 of the device's local clock at construction.
        MatchInfo(EMatchModes matchMode, GameAITypes::EGameTypes gameType, std::string title,
                  const std::string& stadiumName, int firstToFrames, bool lagRequired, bool winnerBreaks,
                  bool threeFoulsActive, bool threePointsActive, int shotClockTimeInSeconds,
                  std::optional<ChallengeInfoContainer> challengeInfo);
        // The same at a given local time (tests).
        MatchInfo(EMatchModes matchMode, GameAITypes::EGameTypes gameType, std::string title,
                  const std::string& stadiumName, int firstToFrames, bool lagRequired, bool winnerBreaks,
                  bool threeFoulsActive, bool threePointsActive, int shotClockTimeInSeconds,
                  std::optional<ChallengeInfoContainer> challengeInfo, const std::tm& localTime);

        EMatchModes GetMatchMode() const { return m_MatchMode; }
        void SetMatchMode(EMatchModes matchMode) { m_MatchMode = matchMode; }
        GameAITypes::EGameTypes GetGameType() const { return m_GameType; }
        void SetGameType(GameAITypes::EGameTypes gameType) { m_GameType = gameType; }
        const std::string& GetTitle() const { return m_Title; }
        void SetTitle(std::string title) { m_Title = std::move(title); }
        const std::string& GetStadiumTemplateName() const { return m_StadiumTemplateName; }
        void SetStadiumTemplateName(std::string name) { m_StadiumTemplateName = std::move(name); }
        int GetBallSetIndex() const { return m_BallSetIndex; }
        void SetBallSetIndex(int index) { m_BallSetIndex = index; }
        int GetFirstToFrames() const { return m_FirstToFrames; }
        void SetFirstToFrames(int frames) { m_FirstToFrames = frames; }
        bool GetLagRequired() const { return m_LagRequired; }
        void SetLagRequired(bool flag) { m_LagRequired = flag; }
        bool GetWinnerBreaks() const { return m_WinnerBreaks; }
        void SetWinnerBreaks(bool flag) { m_WinnerBreaks = flag; }
        int GetShotClockTimeInSeconds() const { return m_ShotClockTimeInSeconds; }
        void SetShotClockTimeInSeconds(int seconds) { m_ShotClockTimeInSeconds = seconds; }
        bool GetThreeFoulsActive() const { return m_ThreeFoulsActive; }
        void SetThreeFoulsActive(bool flag) { m_ThreeFoulsActive = flag; }
        bool GetThreePointsActive() const { return m_ThreePointsActive; }
        void SetThreePointsActive(bool flag) { m_ThreePointsActive = flag; }
        const std::optional<ChallengeInfoContainer>& GetChallengeInfo() const { return m_ChallengeInfo; }
        void SetChallengeInfo(std::optional<ChallengeInfoContainer> challengeInfo) {
            m_ChallengeInfo = std::move(challengeInfo);
        }

        bool operator==(const MatchInfo&) const = default;

    private:
        friend void WriteRecord(ByteWriter& writer, const MatchInfo& info);
        friend void ReadRecord(ByteReader& reader, std::uint32_t version, MatchInfo& info);

        EMatchModes m_MatchMode = EMatchModes::eSinglePlayerChallenge;
        GameAITypes::EGameTypes m_GameType = GameAITypes::EGameTypes::e8Ball;
        std::string m_Title;
        std::string m_StadiumTemplateName;
        std::int32_t m_BallSetIndex = 0;
        std::int32_t m_FirstToFrames = 1;
        bool m_LagRequired = false;
        bool m_WinnerBreaks = false;
        std::int32_t m_ShotClockTimeInSeconds = 0;
        bool m_ThreeFoulsActive = false;
        bool m_ThreePointsActive = false;
        std::optional<ChallengeInfoContainer> m_ChallengeInfo;
    };

    // The in-game settings record; it has no fields yet.
    class SettingsInfo {
    public:
        SettingsInfo() = default;
        bool operator==(const SettingsInfo&) const = default;
    };

    enum class EGameControllerStates : std::int32_t {
        eStartup = 0,
        eIntroSequence = 1,
        eReturningToFrontEnd = 2,
        eReturningToFrontEndWaitingForFadeOut = 3,
        eLoadingFrontEnd = 4,
        eReturnToFrontEnd = 5,
        eWaitingForMidWipeCallback = 6,
        eModalGameStateMessageBoxWaitingToComeOn = 7,
        eModalGameStateMessageBoxOn = 8,
        eGameWaitingToStartPlayerPlaying = 9,
        eGameWaitingToStartPlayerPlayingNoDelay = 10,
        eGameWaitingToStartPlayerPlaying1 = 11,
        eGameWaitingToStartPlayerPlaying2 = 12,
        eGamePlayerPlaying = 13,
        eGamePlayerPlayingBallsInMotion = 14,
        eGame_AITryout_PlayerPlaying = 15,
        eGame_AITryout_BallsInMotion = 16,
        eGameNetworkOtherPlayerPlaying = 17,
    };
    enum class EMessageBoxPositions : std::int32_t { eCentre = 0, eTopCentre = 1, eBottomCentre = 2 };
    enum class ECueBallSpinLevels : std::int32_t { eNormal = 0, eExtreme = 1 };
    enum class Network_OtherPlayerInactive_EStates : std::int32_t {
        eOtherPlayerInactiveMessageOff = 0,
        eOtherPlayerInactiveMessageOn = 1,
    };

    static constexpr float d_DeSyncTimeoutInSeconds = 60.0f;
    // A long display frame slows the simulation rather than taking a bigger step.
    static constexpr float d_PhysicsStepMaxInSeconds = 1.0f / 12.0f;
    static constexpr float d_TryoutPhysicsStepInSeconds = 0.5f;
    static constexpr float d_BallOffTableSeconds = 2.0f;
    // How long a remote shot's ball states may take to arrive once the balls rest here; after that
    // the match ends as a de-sync rather than waiting for ever.
    static constexpr float d_NetworkBallStatesWaitInSeconds = 20.0f;
    static constexpr float d_BallRadius = BallPhysics::d_BallRadiusInFeet;
    static constexpr float d_BallRadiusSquared = d_BallRadius * d_BallRadius;  // exact: 9/1024
    static constexpr float d_StrikeForcePerUnitPower = 0.07f;
    // The largest force a strike can carry (full power), checked on a peer's strike.
    static constexpr float d_StrikeForceMax = d_StrikeForcePerUnitPower;
    static constexpr float d_CueElevationInDegrees = 8.0f;
    static constexpr float d_ManualAimStepInRadians = 0.002f;
    static constexpr int d_BreakSettlingFrames = ScriptedBreak::d_SettlingFrames;
    static constexpr int d_BreakArmedFrames = ScriptedBreak::d_ArmedFrames;
    static constexpr float d_PausedTimeoutInSeconds = 80.0f;

    // Scene objects the controller finds by name.
    static constexpr const char* d_StadiumObjectName = "Stadium";
    static constexpr const char* d_HudObjectName = "Hud";
    static constexpr const char* d_CameraObjectName = "CameraMain";
    // Pause requesters.
    static constexpr const char* d_PauseRequesterGameController = "GameController";
    static constexpr const char* d_PauseRequesterModalMessageBox = "ModalMessageBox";

    // The kinds of aim set-up, as the display is told them.
    using ESetBallAndPocketTypes = Hud::ESetBallAndPocketTypes;

    // A state change, for logs and tools.
    using StateChangeListener = std::function<void(EGameControllerStates from, EGameControllerStates to)>;
    // A one-shot sound: name, volume scale.
    using SoundListener = std::function<void(const std::string& name, float volume)>;

    GameController();
    GameController(const GameController& other);

    static std::string GetStateName(EGameControllerStates state);
    // The return code's enumerator name, as tools print it; "Unknown" for a value out of range.
    static std::string GetReturnCodeName(EGameEndedReturnCodes returnCode);
    static const SettingsInfo& GetSettingsInfo() { return ms_SettingsInfo; }
    // The record used when the game scene starts without one (see GameStartInfo.h).
    static GlobalsGame::GameStartInfo CreateDummyStandAloneStartInfo();

    // --- Frame ---
    // One frame: the network step, the state machine, then the camera, display and venue steps.
    void Frame(float timeDeltaInSeconds);
    void ProcessGameState(float timeDeltaInSeconds);
    void ProcessPhysics(float timeDeltaInSeconds);
    void SetState(EGameControllerStates eMyStateNew) { SetState(eMyStateNew, false); }
    void SetState(EGameControllerStates eMyStateNew, bool bSyncState);
    EGameControllerStates GetState() const { return m_StateCurrent; }
    std::optional<float> GetStateTimeStarted(EGameControllerStates state) const;
    void PauseGame(const std::string& requestersName, bool pauseFlag);
    bool IsPaused() const { return m_PauseController.GetIsPaused(); }
    void EndFrame();

    // --- Set-up and start ---
    void InitOnLevelLoad(MatchInfo matchInfo, SettingsInfo settingsInfo, PoolPlayer::PlayerInfo playerInfoP1,
                         PoolPlayer::PlayerInfo playerInfoP2, RandomSimple::RandomSimpleSeed randomSeed);
    void Network_InitOnLevelLoad();
    void MidWipeCallback(const std::string& transitionName);
    void StartMatch(bool startingFromSavePointData);
    int CalcFirstToFrames() const;
    int CalcNumChalksForMatch(GameAITypes::EGameTypes eGameType, int firstToFrames,
                              bool startingFromSavePoint, int& chalkBonusToApply) const;
    static int CalcNumChalksStd(GameAITypes::EGameTypes eGameType, int firstToFrames);
    void SetPlayerPlaying(int playerIndex, bool startOfMatch);
    void SetPlayerToBreak(bool startOfMatch);
    void PlayerBeginNextShot();
    void SetStartPlayerPlayingState(bool noDelay);
    std::string GetPlayerNameNatural() const;
    std::string GetCurrentPlayerNameHumanReadable() const;
    static std::vector<std::string> GetIntroCameraClips(const std::string& stadiumTemplateName);
    static std::string GetClearTheTableMessageStart(GameAITypes::EGameTypes eGameType,
                                                    Referee::EBallGroups eBallGroup);
    static std::string GetScoreTextHumanReadable(const std::vector<int>& playerScores, int livesRemaining);
    static std::string GetChampionshipRoundName(int currentRoundNum);

    // --- Racks ---
    void SetupBallPositionsForStartOfFrame(bool lagging, bool startingFromSavePointData,
                                           PoolPlayer::PlayerInfo::EBreakingSide eBreakingSide);
    void CreateMatchBalls();
    void SetBallsToStartPosition(bool applyRandomRotations);
    void SetBreakShotFlag(bool breakShotFlag);
    bool GetBreakShotFlag() const { return m_BreakFlag; }
    void SetBallInHandActive(bool activeFlag);
    // The horizontal distance (height ignored) to the nearest ball in play and its handle; the
    // largest float and -1 when no ball is in play.
    float GetDistanceOfNearestBall(const Vector3& positionToCheck, int& closestBallHandle) const;
    // The ball editor's scatter of the balls in play (the AI generator's draws); disarms the break.
    void SetBallsToRandomPositionsForBallEditor();

    // --- Shot set-up, aiming and striking ---
    void SetupNextShot();
    void ProcessPlayer();
    bool IsQuickSpinRequired() const;
    void SetPocketAndCalcAimPoint(GameAITypes::EPockets pocketToPotBallIn, ESetBallAndPocketTypes eKind);
    void SetAimPoint(const Vector3& aimPointBH);
    // The player picked an object ball: a manual pocket is kept, else the best pocket for it.
    void SelectNewBallToAimAt(int ballHandle);
    // The ball a press on the display's rack slot n stands for (the 8-ball groups count from their
    // own first ball); 0 when the text does not start with a number.
    int BallNumberForRackPress(const std::string& pressText) const;
    // The handle of the object ball a rack press selects, or -1 when the number is not an object
    // ball of this game or that ball is not in play.
    int BallHandleForRackPress(const std::string& pressText) const;

    // --- The human turn: selection, manual aim, rings, ball in hand ---
    // Tap selection of a ball on the table in the plan view; nothing on the break.
    void ProcessBallClicked();
    void MoveManualAimer(int step);
    Vector3 CalcGhostBallPosition();
    void CalcCueBallGreyout(int cueballHandle, const Vector3& aimPointBH);
    void SetupHudBallRings(bool chalkAppliedFlag);
    GameAITypes::EAutoAimTypes CalcAimTypeForBall(int ballHandle) const;
    static HudBallsShooting::ERingTypes ConvertAimTypeToRingType(GameAITypes::EAutoAimTypes autoAimType);
    float GetManualAimAngleInRadians() const { return m_ManualAimAngleInRadians; }
    bool IsManualAimActive() const { return m_ManualAimActiveFlag; }
    bool IsChalkApplied() const { return m_ChalkAppliedFlag; }
    bool IsPushShotActive() const { return m_PushShotActiveFlag; }
    bool IsObjectBallSelectedManually() const { return m_AimingObjectBallSelectedManually; }
    int GetAimingObjectBallHandle() const { return m_AimingObjectBallHandle; }
    GameAITypes::EPockets GetAimingPocket() const { return m_AimingEPocket; }
    GameAITypes::EAutoAimTypes GetAimingAutoAimType() const { return m_AimingAutoAimType; }
    // The offers a visit may start with (the end of the previous visit sets them).
    void SetPushShotOffers(bool pushAvailable, bool pushCanGiveItBack, bool handControlBack) {
        m_PushShotAvailableFlag = pushAvailable;
        m_PushShotCanGiveItBackAvailable = pushCanGiveItBack;
        m_HandControlBackAvailableFlag = handControlBack;
    }

    void ProcessBallInHand(bool grabAllowed);
    // The yielded handle is that of a ball put down this frame, or -1.
    void ProcessBallMoveByHand(const std::vector<int>& ballHandles, bool grabAllowed,
                               int& ballWithNewPositionHandle);
    void ProcessBallInHandHudMessage(int& ballWithNewPositionHandle);
    void ProcessBallInHandNetwork(bool forceSend);
    void BallInHandSetFinalPosition();
    // Picks up a ball that may be moved by hand, as a tap on it does; false when it may not be
    // (tools and tests pick it up without a touch screen).
    bool BallMoveByHandGrab(int ballHandle);
    bool IsBallMoveByHandBallGrabbed() const { return m_BallMoveByHandBallGrabbedFlag; }
    // The point a drag to (xFrac across, zFrac along) the table puts the held ball at: inside the
    // reach of a ball's centre on both axes and, on the break, not past the head string.
    Vector3 BallInHandDragPoint(float xFrac, float zFrac) const;
    void SendCueballPosToPeer(bool forceSend);
    // The peer moved its cue ball in hand; a point off the table is brought back onto it. Final
    // fixes the position and recomputes the aim.
    void Network_BallInHandCueBallPosReceived(bool finalFlag, const Vector3& position);

    // --- In-game settings and quitting ---
    // The quit confirmation's text for the match's mode and challenge task.
    static std::string GetQuitConfirmationText(const MatchInfo& matchInfo);
    void VolumeChanged_SFX_CallBack(int popupHandle, const std::string& sliderName,
                                    ESliderGrabStatus grabStatus, float newPositionFrac);
    void VolumeChanged_Music_CallBack(int popupHandle, const std::string& sliderName,
                                      ESliderGrabStatus grabStatus, float newPositionFrac);
    void ButtonQuitCallback(const std::string& buttonPressedName, bool modalFlag);
    static Vector2 GetCueBallMaxOffCentreCueBallFrac(ECueBallSpinLevels eCueBallSpinLevel);
    ECueBallSpinLevels GetCueBallSpinLevelForPlayer(const PoolPlayer& poolPlayer) const;
    void PlayShot(float powerFrac, float cueBallHitXPosFrac, float cueBallHitYPosFrac, bool aiTryout,
                  ECueBallSpinLevels eCueBallSpinLevel);
    // The strike as force and contact point; false (nothing applied) when the aim has no direction.
    bool HitCueball(float powerFrac, float cueBallHitXPosFrac, float cueBallHitYPosFrac, bool aiTryout,
                    ECueBallSpinLevels eCueBallSpinLevel);
    // The force and contact point a strike would apply, or nullopt when the aim has no direction.
    struct StrikeGeometry {
        Vector3 m_Force;
        Vector3 m_ContactPoint;
    };
    std::optional<StrikeGeometry> CalcStrike(float powerFrac, float cueBallHitXPosFrac,
                                             float cueBallHitYPosFrac,
                                             ECueBallSpinLevels eCueBallSpinLevel) const;
    // The peer's strike; refused (false, nothing applied) when a value is not finite, the force is
    // above a full-power strike or the contact point is not on the cue ball.
    bool PlayShotNetworkPlayer(const Vector3& intersectionPoint, const Vector3& force);
    void PlayCueHitsCueballSfx(float hitPowerFrac);
    // A sync point or a remote shot's ball states that never completed: tells the peer and shows
    // the de-sync message, whose dismissal ends the match.
    void HandleDesync();

    // ===== End of a visit, match messages, return to the front end, ball in hand =====
    // What the referee ruled on a visit, as the end of the visit applies it.
    struct EndOfGoDecision {
        Referee::EJudgments m_Judgement = Referee::EJudgments::eNothing;
        bool m_CueballNeedsSpotting = false;
        bool m_WinningBallNeedsRespotting = false;
        int m_ConsecutiveFoulsCount = 0;
    };
    // Judges the visit that has just ended (its balls rest, or the shot clock ran out) and
    // applies the judgement; returns it.
    Referee::EJudgments ProcessEndOfGo(bool shotClockExpiredFlag);
    // Applies a judgement as the end of a visit does (tests and tools feed their own).
    Referee::EJudgments ApplyEndOfGo(const EndOfGoDecision& decision, bool shotClockExpiredFlag);
    void SwapToOtherPlayer(GameAITypes::EGameTypes eGameType, bool laggingFlag);
    void PlayFrameEndedAmbientSFX(Referee::EJudgments judgement, bool frameLosingFoulFlag,
                                  int consecutiveFoulsCount, bool ghostWonFrame);
    void MatchFinished_PreMessage_Process();
    // Takes a life, appends its text and sets the identifier; the lives left (negative: none was).
    int DecrementMissesAndBuildMessageBoxInfo(std::string& messageSB, std::string& messageEndedControlString);
    bool GetPushShotAvailableNextShotFlag() const;
    // Challenge mode with one of the tasks.
    static bool IsChallengeTask(
        const MatchInfo& info,
        std::initializer_list<MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes> tasks);
    // Whether the frame just won earns the break-and-run trophy: a human winner who broke and kept
    // the table all frame, not one handed the frame by the breaker's frame-losing foul or the ghost.
    bool IsBreakAndRunWon(int winner, bool frameLosingFoul) const;
    // The seat's frames won: the display's when there is one, else the controller's own count.
    int GetPlayerScore(int playerIndex) const;
    int GetPlayerIndexWinner() const { return m_PlayerIndexWinner; }
    bool GetPushShotAvailableFlag() const { return m_PushShotAvailableFlag; }
    bool GetPushShotCanGiveItBackAvailable() const { return m_PushShotCanGiveItBackAvailable; }
    bool GetHandControlBackAvailableFlag() const { return m_HandControlBackAvailableFlag; }
    bool GetBreakAndRunFlag() const { return m_BreakAndRunFlag; }
    void SetPushShotActiveForTests(bool activeFlag) { m_PushShotActiveFlag = activeFlag; }
    int GetChallengeBonusCoinsCurrent() const { return m_ChallengeBonusCoinsCurrent; }
    bool GetGameStateMessageModal() const { return m_GameStateMessageModal; }

    // Messages. A modal game-state message pauses the game and waits in states 7 and 8; a
    // non-modal one acts at once while it shows. Without a pop-up service both act as if read.
    void ModalGameStateMessageBoxTrigger(const std::string& message, const std::string& messageTypeIDString,
                                         MessagePopUpForm::EPopUpTypes popupType,
                                         EMessageBoxPositions eMessageBoxPosition,
                                         MessagePopUpForm::EMessageBoxSizes eBoxSize,
                                         const std::optional<std::pair<std::string, float>>& sfxOverride,
                                         float delayInSeconds, float autoClickTimeInSeconds);
    // A centred OK message of automatic size that never presses itself.
    void ModalGameStateMessageBoxTrigger(const std::string& message, const std::string& messageTypeIDString,
                                         float delayInSeconds);
    int NonModalMessageBoxTrigger(
        const std::string& message, const std::string& messageTypeIDString,
        MessagePopUpForm::EPopUpTypes popUpType = MessagePopUpForm::EPopUpTypes::eNonModalSingleInstance,
        MessagePopUpForm::EMessageBoxSizes eBoxSize = MessagePopUpForm::EMessageBoxSizes::eAutoSize,
        std::optional<Vector2> offsetInScreenFracs = std::nullopt);
    // A notice with no follow-up; -1 without a pop-up service.
    int NonModalMessageBoxTriggerSimple(const std::string& message, MessagePopUpForm::EPopUpTypes popUpType,
                                        MessagePopUpForm::EMessageBoxSizes eBoxSize,
                                        float nonModalTimeVisibleInSeconds, float usableWidthFrac,
                                        float textScaleFactor,
                                        std::optional<Vector2> offsetInScreenFracs = std::nullopt);
    int MessageBoxScheduleWithBaizeColour(MessagePopUpForm messagePopupForm);
    MessagePopUpForm ModalNoPauseMessageBoxCreate(const std::string& message,
                                                  MessagePopUpForm::EPopUpTypes ePopUpType,
                                                  MessagePopUpForm::EMessageBoxSizes eBoxSize);
    int ModalNoPauseGameMessageBoxTrigger(MessagePopUpForm messagePopupForm);
    // The dismissal of every game-state message; acts by the stored identifier.
    void MessageBoxEndedCallback(const std::optional<std::string>& buttonPressedName, bool modalFlag);
    bool DidWeWinMatch() const;
    bool IAP_UsingCoinsPurchase(const std::string& productID, int priceInCoins);
    void HandleShopItemPurchased(const std::string& productID, bool coinsPurchase);
    // The last notice's text (tools and tests).
    const std::string& GetLastNoticeText() const { return m_LastNoticeText; }

    // Ends the match: keeps the return record for the front end and starts the fade out. Only the
    // first call of a match counts.
    void StartReturnToFrontEndGameState(EGameEndedReturnCodes returnCode,
                                        std::optional<std::map<std::string, std::string>> keyValueData);
    bool IsItSafeToExitTheGame() const;
    bool IsReturningToFrontEnd() const { return m_ReturnToFrontEndStarted; }

    // Ball in hand: the cue ball at the best free grid point for the seat at the table.
    void BallInHandPlaceCueBallAtBestSpot();
    void PlaceBallAtPoint(int ballHandle, const Vector3& point, bool finalPosition);
    // ===== End of the end-of-visit section =====

    // --- The computer's tryouts ---
    // One frame of the computer's visit while no candidate rolls: steps its search, aims and
    // strikes each candidate as a tryout, and strikes the chosen shot for real with the noise.
    void ProcessPlayer_AITryout();
    // The pot aim with the computer's error, from two fast-rise draws of the AI generator
    // (shotDifficultyFrac has no effect).
    Vector3 ApplyAIAimingErrorForPot(const Vector3& currentCueballPosition,
                                     const Vector3& currentAimingPointBH, float playerAbilityFrac,
                                     float shotDifficultyFrac);
    // Judges and scores the candidate that has just ended, then prepares the next one.
    Referee::EJudgments ProcessEndOfGoAITryout();
    float CalcDislikeOfTheBestShotAvailable(GameAITypes::EGameTypes eGameType) const;
    float GetDislikeFromPocketCloseness(float closenessFrac) const;
    bool CheckSnookerEarlyAbort() const { return m_Referee.GetWrongBallHitFirst(); }
    bool CheckSafetyEarlyAbort() const { return m_Referee.GetWrongBallHitFirst(); }
    bool CheckPotAndPositionEarlyAbort() const { return m_Referee.GetWrongBallHitFirst(); }
    // A candidate of the pot (battle included), escape or safety search may stop once the wrong
    // ball was hit first.
    bool TryoutMayStopEarly() const;
    // The chosen shot's strike noise (StrikeNoise): power and tip as struck, within their limits.
    // r1 and r2 are draws in [-1, 1], g in [0, 1].
    using StrikeNoiseInput = StrikeNoise::Input;
    static void ApplyStrikeNoise(const StrikeNoiseInput& in, float r1, float r2, float g, float& power,
                                 float& tipX, float& tipY);
    // A strike's power as the seat makes it: on the break, times the seat's break strength.
    float GetBreakStrikePowerFrac(float powerFrac, const PoolPlayer& seat) const;
    // What a finished candidate was and how it scored, for tools.
    struct TryoutRecord {
        int m_ObjectBallNumber = 0;
        GameAITypes::EPockets m_Pocket = GameAITypes::EPockets::eNoPocket;
        GameAITypes::EShotSelectAITypes m_Mode = GameAITypes::EShotSelectAITypes::eInactive;
        Vector3 m_AimPoint;
        float m_Power = 0.0f;
        float m_TipX = 0.5f;
        float m_TipY = 0.5f;
        Referee::EJudgments m_Judgement = Referee::EJudgments::eNothing;
        float m_Score = 0.0f;
    };
    using TryoutListener = std::function<void(const TryoutRecord& record)>;
    // One real visit's end, for tools: who played, what the referee ruled, the visit's message and
    // its identifier (empty when the visit needed none), and the scores after it.
    struct VisitRecord {
        int m_PlayerIndex = 0;
        bool m_ShotClockExpired = false;
        Referee::EJudgments m_Judgement = Referee::EJudgments::eNothing;
        std::string m_MessageText;
        std::string m_MessageID;
        std::array<int, 2> m_Scores{0, 0};
        int m_NextPlayerIndex = 0;
        bool m_BallInHand = false;
    };
    using VisitListener = std::function<void(const VisitRecord& record)>;
    void SetVisitListener(VisitListener listener) { m_VisitListener = std::move(listener); }
    void SetTryoutListener(TryoutListener listener) { m_TryoutListener = std::move(listener); }
    GameAI* GetGameAI() { return m_GameAI.get(); }
    // The power and tip of the last strike, as struck.
    float GetHitCueballPowerFrac() const { return m_HitCueballPowerFrac; }
    float GetHitCueballXFrac() const { return m_HitCueballXFrac; }
    float GetHitCueballYFrac() const { return m_HitCueballYFrac; }
    // Reseeds the generator of the computer's errors and draws, so a run can be repeated.
    void SetAIRandomSeed(const RandomSimple::RandomSimpleSeed& seed);

    // --- Physics callbacks ---
    void BallCollisionCallback(IBallView& ball1, IBallView& ball2, float impactForce);
    void BallsRollingCameraCheck(int ballNumberCueballHit);
    void HitCushionCallback(const std::string& ballName, const Vector3& ballPosition,
                            ZanthCollisionPool::SurfaceTypes surfaceType, float impactForce,
                            const BallPhysics::CushionCollisionInfo& cci);
    void PlayHitCushionSFX(const Vector3& ballPosition, ZanthCollisionPool::SurfaceTypes surfaceType,
                           float impactForce, const BallPhysics::CushionCollisionInfo& cci);
    bool HitBackOfPocket(const BallPhysics::CushionCollisionInfo& cci) const;
    // The entrance normal of the pocket nearest a ball in a pocket.
    Vector3 GetPocketNormalFromBallPosition(const Vector3& ballPosition) const;
    void HitTablePlayingSurfaceCallback(const std::string& ballName, const Vector3& ballPosition,
                                        float intoTheSurfaceMagnitude, bool countsAsCushionCollision);
    void BallInPocketCallback(const std::string& ballName, const Vector3& ballPosition,
                              const Vector3& ballVelocity);
    // The break table for the rack, mirrored when the break starts from the left half.
    static std::vector<Vector3> GetBreakTable(GameAITypes::EGameTypes eGameType, bool mirrored);
    static float GetBreakVariationWeight(GameAITypes::EGameTypes eGameType, int entryIndex, int ballNumber);
    static float GetBreakScale(GameAITypes::EGameTypes eGameType);
    // The frame's rack as the scripted break (ScriptedBreak) takes it: the balls by slot, the side
    // the break starts from and the rack's random factors.
    ScriptedBreak::Rack GetScriptedBreakRack() const;

    // A potted ball's coins in a bonus-round challenge: current x multiplier, then current doubles
    // up to its maximum. The cue ball earns nothing.
    void BonusRoundBallPotted(int ballNumber);

    // --- Balls off the table ---
    void ProcessBallsOffTable();
    std::optional<std::vector<int>> GetListOfBallHandlesOfActiveBallsCurrentlyOffTheTable() const;
    void SetBallOffTable(int ballHandle);
    void SetAllBallsCurrentlyWaitingToGoOffTableToOffTable();

    // --- Network ---
    bool Network_IsThisANetworkGame() const { return m_NetworkMatch; }
    // The network link the match talks through; the root object's active chain server unless set.
    void SetNetworkLinkForMatch(NetworkBase* link) { m_NetworkLinkOverride = link; }
    // The peer's ball states for the current shot arrived (the ball-state exchange reports it).
    void Network_BallStatesReceived() { m_NetworkGameSyncDataRecieved = true; }
    NetworkGameSync* GetNetworkGameSync() { return m_NetworkGameSync.get(); }

    // The network step of a frame of an online match: the server's inactivity verdicts, the
    // paired player's inactivity and the disconnection checks (only in the states where they
    // apply), then the peer's messages.
    void Network_Process(float timeDeltaInSeconds);
    bool Network_IsGameStateSuitableForDisconnectChecks() const;
    // The sync point's test: true once the peer's "SYNC" is taken (at once against a virtual
    // network client). A seed pair unlike ours is recorded; the host takes the peer's. A second
    // such difference in a match is a de-sync: the answer stays false and the de-sync is raised.
    bool Network_WaitForSync();
    void Network_WaitForSync_BusyMarkerProcess();
    // The remote player's turn (state 17).
    void ProcessPlayer_Network();
    // Acts on at most one peer message per 0.05 s; the rest wait in the queue.
    void Network_MessageProcessor();
    // Acts on one peer message (its fields, the type first). A message with missing or unreadable
    // fields is dropped without effect; false then, and for a type nobody handles.
    bool Network_ProcessPeerMessage(const std::vector<std::string>& fields);
    bool Network_HasPairedPlayerGoneInactive() const;
    bool Network_AreWeCurrentlyPlaying() const;
    void Network_OtherPlayerInactive_InitOnLevelLoad();
    void Network_OtherPlayerInactive_Process();
    void Network_OtherPlayerInactive_MessageCurrentlyOff_Process();
    void Network_OtherPlayerInactive_MessageCurrentlyOn_Process();
    void Network_OtherPlayerInactive_UpdateTime();
    // The inactivity pop-up's texts: without and with the seconds left in place of "&&".
    static constexpr const char* d_PeerInactiveStringA =
        "Opponent has gone inactive##They will be automatically disconnected if they don't return##";
    static constexpr const char* d_PeerInactiveStringB =
        "Opponent has gone inactive##They will be automatically disconnected if they don't return##&& "
        "seconds until disconnect#";
    // The inactivity pop-up's text for a remaining time (-999: none known yet).
    static std::string Network_OtherPlayerInactiveText(float timeRemainingInSeconds,
                                                       const std::string& textA = d_PeerInactiveStringA,
                                                       const std::string& textB = d_PeerInactiveStringB);
    NetworkBase::EInactiveTooManyTimesStates GetInactiveTooManyTimesState() const;
    void Network_HandleInactiveTooManyTimes(NetworkBase::EInactiveTooManyTimesStates eInactiveTooManyTimesState);
    bool GetInactiveCntMessagePending() const;
    void Network_HandleInactiveShowInactiveCnt();
    bool Network_IsConnectedToGameServer() const;
    void Network_Disconnects_Process();
    void Network_Disconnects_HandleLossOfPairing();
    void Network_Disconnects_HandleLobbyError(NetworkLobby::ELobbyErrorCodes lobbyError);
    void Network_Disconnects_HandleLostConnectionToGameServer();
    Network_OtherPlayerInactive_EStates GetOtherPlayerInactiveState() const {
        return m_Network_OtherPlayerInactive_CurrentState;
    }
    const std::string& GetOtherPlayerInactiveText() const { return m_InactivePopupText; }
    bool IsNetworkHitCueballMessagePending() const { return m_NetworkHitCueballMessagePending; }
    bool IsNetworkBallStatesReceived() const { return m_NetworkGameSyncDataRecieved; }
    bool GetNetworkNeedToBePaired() const { return m_NetworkNeedToBePaired; }
    // Remote shots whose ball states this device compared with its own table.
    int GetNetworkRemoteShotCount() const { return m_NetworkRemoteShotCount; }

    // --- Readable state (tools and tests) ---
    const MatchInfo& GetMatchInfo() const { return m_MatchInfo; }
    BallContainer* GetBallContainer() { return m_BallContainer.get(); }
    const BallContainer* GetBallContainer() const { return m_BallContainer.get(); }
    Referee& GetReferee() { return m_Referee; }
    const Table* GetTable() const { return m_Table; }
    const MatchRack& GetRack() const { return m_Rack; }
    Hud* GetHud() const { return m_Hud; }
    RandomSimple1* GetRandomNetworkSynced() { return m_RandomNetworkSynced.get(); }
    int GetPlayerIndexCurrent() const { return m_PlayerIndexCurrent; }
    int GetPlayerWhoBrokeOffThisFrameIndex() const { return m_PlayerWhoBrokeOffThisFrameIndex; }
    bool IsLaggingInProgress() const { return m_LaggingInProgessFlag; }
    bool IsBallInHandActive() const { return m_BallInHandActiveFlag; }
    const Vector3& GetAimPoint() const { return m_AimingAimPointBH; }
    const Vector3& GetCueBallPosition() const { return m_CueBallPositionBH; }
    int GetCueBallHandle() const { return m_CueBallHandle; }
    float GetBreakCueBallStartPosFrac() const { return m_BreakCueBallStartPosFrac; }
    int GetBreakShotPhysicsAppliesTimeInBallFrames() const {
        return m_BreakShotPhysicsAppliesTimeInBallFrames;
    }
    const std::string& GetGameStateMessageIDString() const { return m_GameStateMessageIDString; }
    const std::string& GetGameStateMessageText() const { return m_GameStateMessageText; }
    // The seat that won the last frame (the end of a frame sets it).
    void SetPlayerIndexWinner(int playerIndex) { m_PlayerIndexWinner = playerIndex == 1 ? 1 : 0; }
    int GetGameStateMessageHandle() const { return m_GameStateMessageHandle; }
    // The last shot's judgement, once its balls rest.
    const std::optional<Referee::EJudgments>& GetLastJudgement() const { return m_LastJudgement; }
    float GetNetworkDeSyncTimeoutTimeLeft() const;
    void SetStateChangeListener(StateChangeListener listener) { m_StateChangeListener = std::move(listener); }
    void SetSoundListener(SoundListener listener) { m_SoundListener = std::move(listener); }

    // The mode's name in statistics events: "Championship" for a challenge against a championship
    // opponent, "Challenge" for any other challenge, "Unknown" for a value out of range.
    static std::string ConvertMatchModeToStr(const MatchInfo& matchInfo);

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void StartupProcess();
    void IntroSequenceProcess();
    void WaitingToStartProcess(EGameControllerStates next);
    void BallsInMotionProcess();
    void EndOfShot();
    void EndOfLagShot();
    void ReturnToFrontEndProcess();
    void ProcessSettingsMenuButtonsPressed();
    // A notice of the turn: single instance, automatic size, no follow-up.
    void Notice(const std::string& message);
    // The button texts of the game-state message just raised.
    void SetGameStateMessageButtonTexts(const std::vector<std::pair<std::string, std::string>>& texts);
    void SendToPeer(const std::string& messageType);
    void ShotClock_HandleExpired();
    void ApplyChalk();
    void ProcessChalkMessage();
    void SaveChampionshipSavePoint();
    void DynamicCameraProcess();
    void ShowOpeningMessage();
    // ===== End of a visit: private parts =====
    void ProcessEndOfGo_MissedPack(bool shotClockExpired, std::string& message, std::string& id);
    void ProcessEndOfGo_BallInHandJudgement(const EndOfGoDecision& decision, bool shotClockExpired,
                                            const std::string& reason, std::string& message, std::string& id);
    void ProcessEndOfGo_NoBallPotted(std::string& message, std::string& id);
    void ProcessEndOfGo_IllegalBreak(Referee::EJudgments judgement, std::string& message, std::string& id);
    void ProcessEndOfGo_FrameWon(const EndOfGoDecision& decision, bool frameLosingFoul, std::string& message,
                                 std::string& id);
    // The frame's winner: seat 1 when the ghost won, the other seat after a frame-losing foul,
    // else the seat at the table.
    int FrameWinner(bool frameLosingFoul) const;
    void RespotWinningBall();
    void ReRackForANewBreak();
    // A ghost or practice break to be played again: a life taken and the text with the lives left,
    // or, with none left, the frame to seat 1; then the rack for the new break.
    void TakeLifeAndBreakAgain(const std::string& breakAgainText, std::string& message, std::string& id);
    void ArmTheBreak();
    int PlayerScoreIncrement(int playerIndex, bool testButDontChange);
    void ScheduleModalGameStateMessage();
    void StartTheNextVisitAfterAMessage(bool modalFlag);
    void ChalkBoostCoinPurchase(const std::string& buttonPressedName);
    std::string LocalPlayerRatingText() const;
    void EndFrameAndReturn(EGameEndedReturnCodes returnCode,
                           std::optional<std::map<std::string, std::string>> keyValueData);
    void ReleaseTheScene();
    // ===== End of the end-of-visit private parts =====
    void PlaySFX(const std::string& name, float volume);
    bool IsTryoutState() const;
    void PlayChosenAIShot(const std::string& hit);
    float Now() const;
    float RealNow() const;
    NetworkBase* NetworkLink() const;
    bool IsPairedWithVirtualClient() const;
    void SendBallStatesToPeer();
    // Before the peer's ball states overwrite this table: logs whether this device's own result
    // of the remote shot is bit-for-bit the shooter's.
    void Network_CompareOwnTableWithStoredBallStates();
    PoolPlayer& Seat(int index) { return *m_PoolPlayers[static_cast<std::size_t>(index)]; }
    const PoolPlayer& Seat(int index) const { return *m_PoolPlayers[static_cast<std::size_t>(index)]; }

    static SettingsInfo ms_SettingsInfo;

    // Components of the scene, found by name; any may be missing but the venue.
    Stadium* m_Stadium = nullptr;
    Hud* m_Hud = nullptr;
    CameraController* m_CameraController = nullptr;
    const Table* m_Table = nullptr;

    MatchInfo m_MatchInfo;
    std::array<PoolPlayer::PlayerInfo, 2> m_PlayerInfos;
    std::unique_ptr<BallContainer> m_BallContainer;
    std::unique_ptr<RefereeBallContainerView> m_RefereeView;
    Referee m_Referee;
    std::unique_ptr<GameAI> m_GameAI;
    std::unique_ptr<NetworkGameSync> m_NetworkGameSync;
    std::array<std::unique_ptr<PoolPlayer>, 2> m_PoolPlayers;
    std::array<UserStats, 2> m_UserStats_Players{UserStats(0), UserStats(1)};
    std::unique_ptr<RandomSimple1> m_RandomNetworkSynced;
    std::unique_ptr<RandomSimple> m_RandomAI;
    // The rack's ball turns in an online match (see InitOnLevelLoad); null otherwise.
    std::unique_ptr<RandomSimple> m_RandomNetworkBallRotations;
    PauseController m_PauseController;
    MatchRack m_Rack;

    std::deque<int> m_BallsPotted;
    bool m_BallInHandActiveFlag = false;
    bool m_BallPositionEditorActiveFlag = false;
    std::vector<int> m_BallMoveByHandCueBallHandleAsList;
    bool m_BallMoveByHandBallGrabbedFlag = false;
    int m_BallMoveByHandBallBeingMovedHandle = -1;
    std::string m_BallInHandNetworkXPosSent;
    std::string m_BallInHandNetworkYPosSent;
    std::string m_BallInHandNetworkZPosSent;
    float m_BallInHand_Network_LastSendTime = 0.0f;
    bool m_BallClickWaitingForReleaseFlag = false;
    float m_ManualAimAngleInRadians = 0.0f;
    // Counts every state change, so a step can tell that one happened during it.
    std::uint64_t m_StateChangeCount = 0;
    std::map<int, float> m_BallOffTableTimes;

    EGameControllerStates m_StateCurrent = EGameControllerStates::eStartup;
    std::map<std::string, float> m_StateTimeStarted;
    bool m_bInSyncState = false;
    std::string m_GameStateMessageIDString;
    std::string m_GameStateMessageText;
    float m_GameStateMessageAppearTime = -1.0f;
    int m_GameStateMessageHandle = -1;
    // ===== End of a visit: state =====
    // Counts game-state messages: a callback of an older message than the last one does nothing.
    int m_GameStateMessageSerial = 0;
    bool m_GameStateMessageModal = false;
    std::shared_ptr<MessagePopUpForm> m_GameStateMessagePopUpForm;
    std::string m_LastNoticeText;
    std::array<int, 2> m_PlayerScores{0, 0};
    bool m_ReturnToFrontEndStarted = false;
    bool m_SceneReleased = false;
    // Of the visit being judged: its message is modal, the challenge frame is over, the ghost won.
    bool m_VisitMessageModal = false;
    bool m_VisitFrameOver = false;
    bool m_VisitGhostWon = false;
    int m_ExtraLivesCurrent = 0;
    // ===== End of the end-of-visit state =====

    int m_PlayerWhoBrokeOffThisFrameIndex = 0;
    int m_PlayerIndexCurrent = 0;
    int m_PlayerIndexWinner = 0;
    float m_StartPlayerPlayingTime = 0.0f;
    float m_StartPlayerPlayingShowSyncMarkerTime = 0.0f;
    float m_NearnessToMatchEndFrac = 0.0f;
    bool m_BreakAndRunFlag = false;

    // Shot and aiming.
    int m_CueBallHandle = -1;
    Vector3 m_CueBallPositionBH;
    int m_AimingObjectBallHandle = -1;
    bool m_AimingObjectBallSelectedManually = false;
    GameAITypes::EPockets m_AimingEPocket = GameAITypes::EPockets::eNoPocket;
    bool m_AimingPocketSelectedManually = false;
    Vector3 m_AimingPocketPositionBH;
    float m_AimingShotDifficultyFrac = 0.0f;
    GameAITypes::EAutoAimTypes m_AimingAutoAimType = GameAITypes::EAutoAimTypes::eNotSet;
    Vector3 m_AimingAimPointBH;
    // The shot's aim when the computer's search starts: where a kept pot candidate is played.
    Vector3 m_ShotSelectPotAimPointBH;
    Vector3 m_AimingCueBallToAimPointNormalised;
    bool m_AimingObjectBallHitFlag = false;
    bool m_ChalkAppliedFlag = false;
    float m_ChangeCameraTime = -1.0f;
    bool m_ManualAimActiveFlag = false;
    bool m_ShotSelectFoundANonFoulShotFlag = false;
    float m_ShotSelectBestDifficulty = 0.0f;
    float m_HitCueballPowerFrac = 0.0f;
    float m_HitCueballXFrac = 0.5f;
    float m_HitCueballYFrac = 0.5f;
    std::optional<Referee::EJudgments> m_LastJudgement;

    // Racking and the break.
    bool m_BreakFlag = false;
    bool m_BreakShotApplyStdBreakVelocities = false;
    int m_BreakShotPhysicsAppliesTimeInBallFrames = 0;
    float m_BreakCueBallStartPosFrac = 0.0f;
    bool m_LaggingInProgessFlag = false;

    bool m_PushShotAvailableFlag = false;
    bool m_PushShotActiveFlag = false;
    bool m_PushShotCanGiveItBackAvailable = false;
    bool m_HandControlBackAvailableFlag = false;

    int m_ChallengeBonusCoinsStart = 0;
    int m_ChallengeBonusCoinsMax = 0;
    int m_ChallengeBonusCoinsCurrent = 0;
    int m_ChallengeBonusCoinsMultiplier = 0;

    // Application pause.
    float m_ApplicationPausedRealTime = 0.0f;
    bool m_ApplicationPausedTimeoutFlag = false;
    bool m_ApplicationPausedFlag = false;
    float m_ApplicationUnPausedTime = 0.0f;

    // Return to the front end.
    int m_LoadGameDelayCnt = 0;
    float m_LoadGameStartTime = 0.0f;
    float m_ReturningToFrontEndFadeOutEndTime = 0.0f;

    // Online play.
    bool m_NetworkMatch = false;
    bool m_NetworkNeedToBePaired = false;
    float m_NetworkMessageGapTime = 0.0f;
    bool m_NetworkGameSyncDataRecieved = false;
    float m_NetworkBallStatesWaitStart = -1.0f;
    float m_NetworkDeSyncTimeout = 0.0f;
    float m_NetworkDeSyncTimeoutTimeLeftOnPause = d_DeSyncTimeoutInSeconds;
    float m_PeerInactive_TimeRemainingThisFrameInSeconds = -999.0f;
    NetworkBase* m_NetworkLinkOverride = nullptr;
    // The remote player's strike, as the peer sent it.
    bool m_NetworkHitCueballMessagePending = false;
    Vector3 m_NetworkHitCueballMessageForce;
    Vector3 m_NetworkHitCueballMessageIntersectionPoint;
    float m_NetworkHitCueballMessagePowerBarFrac = 0.0f;
    Vector3 m_NetworkPowerShotStarted_AimPoint;
    // The remote cue's stroke has been started; its "CueBallHit" plays the stored strike.
    bool m_NetworkRemoteStrokeStarted = false;
    bool m_Network_OpponentsShotClockExpired = false;
    // The peer's "BallStates" for this shot did not have this table's ball count.
    bool m_NetworkGameSyncBallCountMismatch = false;
    int m_NetworkRemoteShotCount = 0;
    int m_NetworkSeedMismatchCount = 0;
    Network_OtherPlayerInactive_EStates m_Network_OtherPlayerInactive_CurrentState =
        Network_OtherPlayerInactive_EStates::eOtherPlayerInactiveMessageOff;
    int m_InactivePopupHandle = -1;
    std::string m_InactivePopupText;
    std::string m_PeerInactiveStringA = d_PeerInactiveStringA;
    std::string m_PeerInactiveStringB = d_PeerInactiveStringB;

    StateChangeListener m_StateChangeListener;
    SoundListener m_SoundListener;
    TryoutListener m_TryoutListener;
    VisitListener m_VisitListener;
};

// Nested inside the start record, without headers of their own. A task, group or mode outside its
// enumeration fails the reader.
void WriteRecord(ByteWriter& writer, const GameController::MatchInfo::ChallengeInfoContainer& info);
void ReadRecord(ByteReader& reader, std::uint32_t version,
                GameController::MatchInfo::ChallengeInfoContainer& info);
void WriteRecord(ByteWriter& writer, const GameController::MatchInfo& info);
void ReadRecord(ByteReader& reader, std::uint32_t version, GameController::MatchInfo& info);
void WriteRecord(ByteWriter& writer, const GameController::SettingsInfo& info);
void ReadRecord(ByteReader& reader, std::uint32_t version, GameController::SettingsInfo& info);

}  // namespace zp
