// The computer opponent of a match. This file holds its class-wide rank tables (abilities and
// break strength of a computer opponent by rank) and its shot geometry and rating (pocket aim
// points, paths and obstacles, verdicts on pots, the best pocket and ball, position dislike, free
// spots), which the match controller also uses for the human's aiming aids; and the shot search,
// which plays candidate shots on the match's snapshot through one-shot commands to the match
// controller and scores them (GameAISearch.cpp, GameAIScoring.cpp). One per match, owned by the
// match controller.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/CommunicationDataTable.h"
#include "simulation/physics/BallNames.h"
#include "simulation/physics/GameAITypes.h"
#include "simulation/physics/LineCollisionInfo.h"
#include "simulation/rules/IRefereeBalls.h"
#include "simulation/seats/PoolPlayer.h"

namespace zp {

class BallContainer;
class IBallView;
class Referee;
class Table;

class GameAI : public GameAITypes, public PoolPlayer::IShotSearch {
public:
    // ---- Rank tables -------------------------------------------------------------------------

    // The rank is compared as an unsigned value, so a negative rank, like any rank above 9,
    // gets the row of the strongest opponent.
    static PoolPlayer::AbilityInfo GetCPUOpponentAbilityInfo(int rank_1To9);
    static int GetCPUOpponentBreakStrengthPercentage(int rank_1To9);
    // The percentage divided by 100.
    static float GetCPUOpponentBreakStrengthFrac(int rank_1To9);

    // ---- Shot geometry and rating ------------------------------------------------------------

    // What the geometry reads of the balls: handles, numbers, positions and the in-play list, in
    // the ball container's terms. The match's ball container is read through it; tests and tools
    // use a StaticBallLayout. Nothing here ever moves a ball.
    class IBallLayout {
    public:
        virtual ~IBallLayout() = default;

        virtual int GetNumBallsInContainer() const = 0;
        // The in-play list in its order (the order balls were put in play). During a tryout a
        // potted ball may still be listed; IsBallInPlay tells.
        virtual int GetNumInPlayListEntries() const = 0;
        virtual int GetInPlayListHandle(int index) const = 0;
        virtual bool IsBallInPlay(int handle) const = 0;
        // Valid handles only.
        virtual Vector3 GetBallPosition(int handle) const = 0;
        // 99 for the cue ball, 1-15 for object balls, 100-103 for handicap markers, -1 unknown.
        virtual int GetBallNumAsInt(int handle) const = 0;
        // -1 when no ball has that number (always for 0).
        virtual int GetBallHandleFromNumber(int ballNumber) const = 0;
        // The in-play ball with the lowest number (the cue ball counting 99), -1 when none.
        virtual int GetHandleOfLowestBallOnTable() const = 0;
    };

    // A fixed set of balls at rest: the layout of a test or of `zanthpool sim aim`. Also answers
    // the referee's questions, so a Referee can judge groups on it.
    class StaticBallLayout : public IBallLayout, public IRefereeBalls {
    public:
        static constexpr int d_MaxBalls = 16;
        static constexpr int d_CueBallNumber = BallNames::d_CueBallNumber;

        // The head string is read from the table's head spot.
        explicit StaticBallLayout(const Table& table);

        // Adds a ball at rest, in play, at (x, ball height, z); returns its handle, or -1 when the
        // layout is full, the number is no ball's (BallNames) or it is already used.
        int AddBall(int ballNumber, float x, float z);
        int AddBall(int ballNumber, const Vector3& position);
        // Removes the ball from the in-play list or appends it; an invalid handle is ignored.
        void SetBallInPlay(int handle, bool inPlayFlag);
        void SetBallPosition(int handle, const Vector3& position);

        // IBallLayout
        int GetNumBallsInContainer() const override;
        int GetNumInPlayListEntries() const override;
        int GetInPlayListHandle(int index) const override;
        bool IsBallInPlay(int handle) const override;
        Vector3 GetBallPosition(int handle) const override;
        int GetBallNumAsInt(int handle) const override;
        int GetBallHandleFromNumber(int ballNumber) const override;
        int GetHandleOfLowestBallOnTable() const override;

        // IRefereeBalls
        int NumBallsInNumberRange(int minBallNum, int maxBallNum) const override;
        std::optional<Vector3> GetBallPositionFromNumber(int ballNum) const override;
        float GetHeadStringZ() const override;

    private:
        struct Entry {
            int m_Number = 0;
            Vector3 m_Position;
            bool m_InPlay = false;
        };
        bool IsValidHandle(int handle) const;

        float m_BallHeight = 0.0f;
        float m_HeadStringZ = 0.0f;
        std::vector<Entry> m_Balls;
        std::vector<int> m_InPlayList;
    };

    // The match's ball container read as a layout. (The referee reads it through its own
    // RefereeBallContainerView.)
    class BallContainerLayout : public IBallLayout {
    public:
        // The container stays the caller's.
        explicit BallContainerLayout(const BallContainer& ballContainer);

        // IBallLayout
        int GetNumBallsInContainer() const override;
        int GetNumInPlayListEntries() const override;
        int GetInPlayListHandle(int index) const override;
        bool IsBallInPlay(int handle) const override;
        Vector3 GetBallPosition(int handle) const override;
        int GetBallNumAsInt(int handle) const override;
        int GetBallHandleFromNumber(int ballNumber) const override;
        int GetHandleOfLowestBallOnTable() const override;

    private:
        // The handle of a ball in the in-play list: found among the views by handle, which are
        // cached and checked against the container on every use.
        int HandleOf(const IBallView* ball) const;

        const BallContainer* m_BallContainer;
        mutable std::array<const IBallView*, 16> m_ViewsByHandle{};
        mutable int m_NumViewsCached = 0;
    };

    // Contacts on the object ball: each is an aim point for the cue ball's centre on the circle of
    // one diameter about the object ball, at the cut angle in the comment.
    enum class ShotSelectAI_ObjectBallHitPositions : std::int32_t {
        eFullBall = 0,                // 0 degrees
        eHalfBallRight = 1,           // 30
        eHalfBallLeft = 2,            // 30
        eThinSnickRight = 3,          // 60
        eThinSnickLeft = 4,           // 60
        eQuarterBallRight = 5,        // 50
        eQuarterBallLeft = 6,         // 50
        eThreeQuartersBallRight = 7,  // 15
        eThreeQuartersBallLeft = 8,   // 15
        eVeryThinSnickRight = 9,      // 80
        eVeryThinSnickLeft = 10,      // 80
    };

    // A straight cushion line at ball height; the normal points into the playing area.
    class CushionLine {
    public:
        CushionLine() = default;
        CushionLine(const Vector3& startPointIn, const Vector3& endPointIn, const Vector3& normalIn);

        Vector3 startPoint;
        Vector3 endPoint;
        Vector3 normal;
        Vector3 lineDirUnit;
    };

    static constexpr float d_BallRadiusInFeet = 0.09375f;
    static constexpr float d_BallDiameterInFeet = 0.1875f;
    // Rating limits.
    static constexpr float d_ShotDifficultySuccessLimitThreshold = 0.82f;
    static constexpr float d_ShotDifficultySuccessLimitToHumanFailureGap = 0.62f;
    static constexpr float d_ShotDifficultySuccessLimitToHumanSimulationFailureGap = 0.52f;
    static constexpr float d_ShotDifficultySuccessLimitToCPUFailureGap = 0.75f;
    static constexpr float d_ShotDifficultyRandomAimPointReductionDueToPlayerAbilityMax = 0.7f;
    static constexpr float d_ShotDifficultyUpAgainstCushionDifficultyAdjust = 0.3f;
    static constexpr float d_DistWhenCushionAffectsCueingInFeet = 0.7f;
    // What a reported error reads, for a game type that is none of the five.
    static constexpr const char* d_UnsupportedGameTypeError = "Can't handle this type of game";

    // The balls, the table and the referee stay the caller's and must outlive this object. The
    // main-rail cushion lines are built here from the table.
    GameAI(const IBallLayout& balls, const Table& table, Referee& referee, EGameTypes eGameType);
    // The match's form: the geometry reads the container through its own BallContainerLayout.
    GameAI(const BallContainer& ballContainer, const Table& table, Referee& referee, EGameTypes eGameType);
    GameAI(const GameAI&) = delete;
    GameAI& operator=(const GameAI&) = delete;

    EGameTypes GetGameType() const { return m_GameType; }
    const std::array<CushionLine, 6>& GetCushionLinesMainRails() const { return m_CushionLinesMainRails; }

    // Pockets and aim points. A pocket's centre is the midpoint of its mouth line; eNoPocket and
    // any other value give the foot-left pocket.
    Vector3 GetPocketCentrePositionBH(EPockets ePocket, Vector3& pocketEntranceNormal) const;
    EPockets GetNearestPocketToPoint(const Vector3& point, bool ignoreMiddlePockets) const;
    float GetDistanceToNearestPocket(const Vector3& point, bool ignoreMiddlePockets) const;
    // The point to send the object ball at; eNoPocket and any other value use the head-right pocket.
    Vector3 GetPocketAimingPositionBH(EPockets ePocket, const Vector3& objectBallPos,
                                      Vector3& pocketEntranceNormal) const;
    Vector3 GetPocketAimingPositionBH(EPockets ePocket, const Vector3& objectBallPos) const;
    // The ghost-ball aim point: one diameter behind the ball, away from the pocket position.
    static Vector3 CalcPotBallAimPoint(const Vector3& ballPosition, const Vector3& pocketPosition);
    // None for a value outside the enumeration.
    static std::optional<Vector3> ShotSelectAI_ConvertOffsetTypeToAimPoint(
        const Vector3& cueBallPos, const Vector3& objectBallPos,
        ShotSelectAI_ObjectBallHitPositions hitPosition);

    // Cushions. Where a ball from cueBallPosition along the horizontal unit direction first
    // reaches a cushion line (at ball-centre distance); a point 4 ft along the direction when the
    // crossing lies beyond a pocket, or for a direction without horizontal length.
    Vector3 CalcBallHitPositionOnCushion(const Vector3& cueBallPosition,
                                         const Vector3& directionVectorUnit) const;
    // Along the shot line backwards, the distance from the ball's centre to the cushion line behind
    // it; the float maximum when none applies or the handle is invalid.
    float CalcDistanceBehindBallToNearestCushionInFeet(int ballHandle, const Vector3& aimPointBH) const;
    // 0 (no cushion within 0.7 ft behind the cue ball) to 1 (the cue ball on the cushion line).
    float CalcCueingInterferenceDueToCushionFrac(int cueballHandle, const Vector3& aimPointBH) const;

    // Paths and obstacles. The lists are cleared first; the result tells whether anything was
    // found (an empty list).
    bool CalcCueballToPointCollisionWithOtherBalls(const Vector3& cueBallPos, const Vector3& point,
                                                   Vector3& closestIntersectionPoint, int& closestBallHandle,
                                                   std::vector<LineCollisionInfo>& lineCollisionInfos) const;
    bool CalcBallToPocketCollision(int objectBallHandle, EPockets ePocket, int& closestBallHandle,
                                   std::vector<LineCollisionInfo>& lineCollisionInfos) const;
    // Adds each ball (handle) blocking the cue ball's way to that contact, unless already listed.
    bool CalcBallsCollidedWithToGetToObjectBallHitPosition(
        const Vector3& cueBallPos, int objectBallHandle, const Vector3& objectBallPos,
        std::vector<int>& ballsCollidedWith, ShotSelectAI_ObjectBallHitPositions objectBallHitPosition) const;
    // 0 unless every normal contact (full ball to three-quarters ball) is blocked; then the number
    // of distinct balls that block them.
    int CalcCueballToOtherBallSnookered(const Vector3& cueBallPos, int objectBallHandle) const;
    bool JawSnookeredTest(const Vector3& cueBallPositionBH, const Vector3& cueballToAimPointNormalised) const;
    // The table the opponent reads its geometry from.
    const Table* GetTable() const { return m_Table; }
    static bool JawSnookeredCheckForCushionIntersection(const Vector3& startLineFromCueballEdge,
                                                        const Vector3& cueballEdgeLineDir,
                                                        const CushionLine& cushionLine,
                                                        Vector3& intersectionPoint);

    // Rating and choice. A game type that is none of the five is reported and makes every ball
    // illegal.
    bool CheckIfLegalBallToHit(int ballNum, int playerIndex) const;
    // The verdict on potting the object ball into the pocket with the cue ball's centre sent to
    // aimPointBH; shotDifficulty gets the rating (lower is easier) and lineCollisionInfos the balls
    // in the way. An invalid handle gives eNotSet with a difficulty of 100.
    EAutoAimTypes CalcShotDifficultyFrac(int cueballHandle, int objectBallHandle, const Vector3& aimPointBH,
                                         EPockets ePocket, const PoolPlayer& poolPlayer,
                                         float& shotDifficulty,
                                         std::vector<LineCollisionInfo>& lineCollisionInfos,
                                         bool allowEcho) const;
    // The same for the ghost-ball aim point of that pocket.
    EAutoAimTypes GetPocketDifficultyFracForBall(int cueBallHandle, int objectBallHandle, EPockets ePocket,
                                                 const PoolPlayer& poolPlayer, float& difficultyFrac,
                                                 std::vector<LineCollisionInfo>& lineCollisionInfos) const;
    // The pocket of lowest difficulty (the first wins a tie); eNoPocket for an invalid handle.
    EPockets GetBestPocketForPot(int cueballHandle, int objectBallHandle, const PoolPlayer& poolPlayer) const;
    // The ball to play next: a handle, -1 when no ball is on the table for the break, -2 when none
    // could be rated.
    int CalcNextBall(int cueballHandle, bool breakShotFlag, const PoolPlayer& poolPlayer) const;
    int GetHandleOfBestBallToAimAt(int cueballHandle, bool breakShotFlag, const PoolPlayer& poolPlayer) const;
    // How much the cue ball's position is disliked for potting that ball next (lower is better).
    float RatePositionDislikeForBall(int cueBallHandle, int ballHandle, const PoolPlayer& poolPlayer) const;

    // Free spots and distances. The float maximum when no other ball is in play.
    float GetDistanceOfClosestBallToPoint(const Vector3& point, int ballToIgnoreHandle) const;
    // The point itself when free (no ball centre within three radii), else the first free point
    // found stepping out along -z, +z, -x, +x, never beyond where a ball centre can be; the point
    // itself when there is none.
    Vector3 GetSafePointNearPoint(const Vector3& point, int ignoreThisBallHandle) const;

    // Estimate: a ball rolling at ballSpeedInFeetPer240th (feet per physics frame) on the cloth,
    // after distanceTravelled feet. False with -1 frames and speed 0 when it stops short.
    static bool CalcApproxBallSpeedInFeetPerSecondAfterDistance(
        float ballSpeedInFeetPer240th, float distanceTravelled,
        float& approxBallSpeedInFeetPerSecondAfterDistance, float& numFramesToTravelDistance);

    // ---- Shot search -------------------------------------------------------------------------

    enum class ShotSelectAI_Stages : std::int32_t { eReadyToHitCueball = 0, eShotTryoutRunning = 1 };
    enum class ShotSelectAI_CueBallHitPowers : std::int32_t {
        eLow = 0,
        eMedium = 1,
        eHigh = 2,
        eHighMed = 3,
        eLowMed = 4,
    };
    // Cue-tip positions as fractions of the cue ball's face, x from the left, y from the bottom.
    enum class ShotSelectAI_CueBallHitPositions : std::int32_t {
        eMiddleCentre = 0,
        eMiddleLeft = 1,
        eMiddleRight = 2,
        eHighCentre = 3,
        eLowCentre = 4,
        eHighLeft = 5,
        eHighRight = 6,
        eLowLeft = 7,
        eLowRight = 8,
    };
    enum class ETopBackSpinTypes : std::int32_t { eTopSpin = 0, eBackSpin = 1 };

    class ShotSelectAI_TryoutEntry {
    public:
        constexpr ShotSelectAI_TryoutEntry(ShotSelectAI_CueBallHitPositions position,
                                           ShotSelectAI_CueBallHitPowers power)
            : cueBallHitPosition(position), cueBallHitPower(power) {}
        ShotSelectAI_CueBallHitPositions cueBallHitPosition;
        ShotSelectAI_CueBallHitPowers cueBallHitPower;
    };
    using TryoutEntryList = std::vector<ShotSelectAI_TryoutEntry>;

    static constexpr float d_ShotSelectAI_PlayerAbilityThreshold_Medium = 0.333f;
    static constexpr float d_ShotSelectAI_PlayerAbilityThreshold_Good = 0.667f;
    static constexpr int d_ShotSelectAI_QuickSpinStepMultiplier = 2;

    // A uniform draw in [0, 1]; the break and the lag draw from it. The platform's global source
    // unless a match or a tool injects its own, so a run can be reproduced.
    using RandomDraw = std::function<float()>;
    void SetRandomDraw(RandomDraw randomDraw);
    // The container whose snapshot the search takes and restores; null (a static layout) takes
    // only the referee's.
    void SetTryoutBallContainer(BallContainer* ballContainer) { m_TryoutBallContainer = ballContainer; }

    // PoolPlayer::IShotSearch
    void ShotSelectAI_Initialise(EShotSelectAITypes eAIShotSelectType, int cueBallHandle,
                                 int objectBallHandle, const PoolPlayer::PlayerInfo& playerInfo,
                                 bool quickSpinSnookerEscapeFlag, bool goldChalkSnookerEscape,
                                 bool giveItBackAvailable) override;
    bool ShotSelectAI_IsActive() const override {
        return m_ShotSelectAI_Mode != EShotSelectAITypes::eInactive;
    }
    void ShotSelectAI_Process() override;
    EShotSelectAITypes ShotSelectAI_GetMode_LastShot() const override { return m_ShotSelectAI_Mode_LastShot; }
    float ShotSelectAI_GetBestPower() const override { return m_ShotSelectAI_BestPower; }
    void ShotSelectAI_GetBestCueBallHitPos(float& xfrac, float& yfrac) const override;

    EShotSelectAITypes ShotSelectAI_GetMode() const { return m_ShotSelectAI_Mode; }
    ShotSelectAI_Stages ShotSelectAI_GetStage() const { return m_ShotSelectAI_Stage; }
    // Restores the snapshot and moves on; true when the search has finished.
    bool ShotSelectAI_TryoutStartNext();
    void ShotSelectAI_RestartInNewMode(EShotSelectAITypes eAIShotSelectType);
    void ShotSelectAI_SetLastShotAsBestSoFar();
    // Every search ends after the candidate in play, with the best found so far.
    void ShotSelectAI_Abort() { m_ShotSelectAI_AbortFlag = true; }
    const Vector3& ShotSelectAI_GetBestSafetyAimPoint() const { return m_ShotSelectAI_BestSafetyAimPoint; }
    const Vector3& ShotSelectAI_GetBestCushionAimPoint() const { return m_ShotSelectAI_BestCushionAimPoint; }
    // Outside an escape search 0 with no cushions.
    float ShotSelectAI_GetClosenessFrac(int& numCushionsHitBeforeCloseness) const;
    // Once per frame of a candidate in motion, after the frame's pots.
    void ProcessBallsInMotion();
    float GetDistanceToNearestLegalBallToHit() const;

    bool ShotSelectAI_IsShotWorthTrying(EShotSelectAITypes eShotSelectAIType) const;
    static float ShotSelectAI_GetMaxDistanceTopOrBackSpinWillLastInFeetSqr(
        ShotSelectAI_CueBallHitPowers hitPower, ETopBackSpinTypes eTopBackSpinType);
    bool SkipToNextValidObjectBallHitPosition(int cueBallHandle, int objectBallHandle,
                                              bool findingInitialHitPosition, int& numSkipped);
    bool StepToNextValidCushionAimPoint(const Vector3& cueballPositionBH, const Vector3& objectballPositionBH,
                                        Vector3& cushionAimPoint);
    int GetStartingHitAngleForSnookerEscape() const;
    void ProgressBarInc();
    void ProgressBarAdd(int numberToAdd);
    // Reads and clears one command; nullopt when absent.
    std::optional<std::string> GetCommunicationDataOneShot(const std::string& dataName);

    static float GetHitPowerFrac(ShotSelectAI_CueBallHitPowers power);
    // False for a value outside the enumeration.
    static bool GetHitPositionFracs(ShotSelectAI_CueBallHitPositions position, float& xfrac, float& yfrac);
    const TryoutEntryList& ShotSelectAI_GetTryoutEntryList() const { return *m_ShotSelectAI_TryoutEntryList; }
    int ShotSelectAI_GetNumTryoutsTotal() const { return m_ShotSelectAI_NumTryoutsTotal; }

    // The computer's pot aim with its error: the cue-to-aim vector turned about the vertical and
    // the aim pushed sideways, each scaled by a fast-rise draw q in [0, 1] (0.5 is no error) and
    // growing as the potting ability falls.
    static Vector3 CalcAimPointWithPotError(const Vector3& cueBallPosition, const Vector3& aimPointBH,
                                            float playerAbilityFrac, float q1, float q2);

    // ---- Candidate scoring (lower is better) -------------------------------------------------

    // What a finished candidate scores; `clean` tells whether it avoided a foul.
    struct TryoutScore {
        float m_Score = 0.0f;
        bool m_Clean = false;
    };
    // What the scoring needs to know of the candidate beside the referee and the balls.
    struct TryoutFacts {
        // A Referee::EJudgments value (the referee's header includes this one).
        std::int32_t m_Judgement = 0;
        int m_ConsecutiveFouls = 0;
        bool m_ThreeFoulsActive = false;
        int m_CueBallHandle = -1;
        int m_ObjectBallHandle = -1;
        float m_PowerFrac = 0.5f;
        float m_TipXFrac = 0.5f;
    };
    TryoutScore ScoreTryout(const TryoutFacts& facts, const PoolPlayer& seat,
                            const PoolPlayer& opponent) const;
    // How much the opponent would dislike his best next pot; the largest float when he has none.
    float CalcDislikeOfTheBestShotAvailable(EGameTypes eGameType, int cueBallHandle,
                                            const PoolPlayer& opponent) const;
    static float GetDislikeFromPocketCloseness(float closenessFrac, const PoolPlayer& seat);
    // Keeps the candidate when it beats the best (ties keep the earlier), moves on, and restarts a
    // pot search that found no clean candidate as a safety. True when the search has finished.
    bool ShotSelectAI_CandidateScored(const TryoutScore& score, float& bestScore, bool& foundANonFoulShot);

private:
    // Builds the main-rail cushion lines from the table and sizes the working lists.
    void InitGeometry();
    bool IsValidHandle(int handle) const;
    bool IsCueBall(int handle) const;
    static bool Is8BallType(EGameTypes eGameType);
    void ReportUnsupportedGameType() const;

    std::optional<BallContainerLayout> m_OwnBallContainerLayout;
    const IBallLayout* m_BallContainer = nullptr;
    const Table* m_Table = nullptr;
    Referee* m_Referee = nullptr;
    EGameTypes m_GameType = EGameTypes::eNone;
    std::array<CushionLine, 6> m_CushionLinesMainRails{};

    // Working lists of the rating, kept so that repeated ratings do not allocate. Main thread only.
    mutable std::vector<LineCollisionInfo> m_WorkPocketPath;
    mutable std::vector<LineCollisionInfo> m_WorkCuePath;
    mutable std::vector<LineCollisionInfo> m_WorkRating;
    mutable std::vector<int> m_WorkSnookerBalls;
    mutable bool m_UnsupportedGameTypeReported = false;

    // Calls fn(handle) for each in-play ball numbered first..second, the 8 only when the range
    // starts at 8 (an 8-ball seat's legal balls).
    template <typename Fn>
    void ForEachBallInLegalRange(int first, int second, Fn fn) const {
        for (int number = first; number <= second; ++number) {
            const int handle =
                number == 8 && first != 8 ? -1 : m_BallContainer->GetBallHandleFromNumber(number);
            if (handle >= 0 && m_BallContainer->IsBallInPlay(handle)) {
                fn(handle);
            }
        }
    }

    // The search.
    void BuildTryoutLists();
    void ResetBest();
    void SetCommand(const char* key, std::string value);
    void PostAimPoint(const char* prefix, const Vector3& point);
    // Ends the search with its final aim command; always true.
    bool FinishSearch();
    void SkipEntriesNotWorthTrying();
    void FindFirstOpenContact();
    const TryoutEntryList& ListForBand(float abilityFrac, const TryoutEntryList& poor,
                                       const TryoutEntryList& medium, const TryoutEntryList& good) const;

    TryoutEntryList m_ShotSelectAI_TryoutEntryList_PotAndPosition_Poor;
    TryoutEntryList m_ShotSelectAI_TryoutEntryList_PotAndPosition_Medium;
    TryoutEntryList m_ShotSelectAI_TryoutEntryList_PotAndPosition_Good;
    TryoutEntryList m_ShotSelectAI_TryoutEntryList_Safety_Poor;
    TryoutEntryList m_ShotSelectAI_TryoutEntryList_Safety_Medium;
    TryoutEntryList m_ShotSelectAI_TryoutEntryList_Safety_Good;
    TryoutEntryList m_ShotSelectAI_TryoutEntryList_SnookerEscape_Poor;
    TryoutEntryList m_ShotSelectAI_TryoutEntryList_SnookerEscape_Medium;
    TryoutEntryList m_ShotSelectAI_TryoutEntryList_SnookerEscape_Good;
    TryoutEntryList m_ShotSelectAI_TryoutEntryList_SnookerEscape_GoldChalk;

    BallContainer* m_TryoutBallContainer = nullptr;
    RandomDraw m_RandomDraw;
    EShotSelectAITypes m_ShotSelectAI_Mode = EShotSelectAITypes::eInactive;
    EShotSelectAITypes m_ShotSelectAI_Mode_LastShot = EShotSelectAITypes::eInactive;
    ShotSelectAI_Stages m_ShotSelectAI_Stage = ShotSelectAI_Stages::eReadyToHitCueball;
    float m_ShotSelectAI_ShotPowerFrac = 0.5f;
    float m_ShotSelectAI_ShotCueballXFrac = 0.5f;
    float m_ShotSelectAI_ShotCueballYFrac = 0.5f;
    Vector3 m_ShotSelectAI_SafetyAimPoint;
    Vector3 m_ShotSelectAI_CushionAimPoint;
    float m_ShotSelectAI_BestPower = 0.5f;
    float m_ShotSelectAI_BestCueBallHitXFrac = 0.5f;
    float m_ShotSelectAI_BestCueBallHitYFrac = 0.5f;
    Vector3 m_ShotSelectAI_BestSafetyAimPoint;
    Vector3 m_ShotSelectAI_BestCushionAimPoint;
    // The mode in which the last candidate was struck, and the kept candidate's (eInactive when
    // none is kept).
    EShotSelectAITypes m_ShotSelectAI_ShotMode = EShotSelectAITypes::eInactive;
    EShotSelectAITypes m_ShotSelectAI_BestMode = EShotSelectAITypes::eInactive;
    int m_ShotSelectAI_CueballHandle = -1;
    int m_ShotSelectAI_ObjectBallHandle = -1;
    Vector3 m_ShotSelectAI_CueballPosition;
    Vector3 m_ShotSelectAI_ObjectBallPosition;
    float m_ShotSelectAI_CueBallToObjectBallDistanceInFeetSqr = 0.0f;
    const TryoutEntryList* m_ShotSelectAI_TryoutEntryList =
        &m_ShotSelectAI_TryoutEntryList_PotAndPosition_Poor;
    int m_ShotSelectAI_TryoutEntryListIndex = 0;
    ShotSelectAI_ObjectBallHitPositions m_ShotSelectAI_ObjectBallHitPosition =
        ShotSelectAI_ObjectBallHitPositions::eFullBall;
    ShotSelectAI_ObjectBallHitPositions m_ShotSelectAI_ObjectBallHitPositionsMax =
        ShotSelectAI_ObjectBallHitPositions::eFullBall;
    bool m_ShotSelectAI_DoAllObjectBallHitPostitions = false;
    int m_ShotSelectAI_HitAngleInDegreesStart = 0;
    int m_ShotSelectAI_HitAngleInDegrees = 0;
    int m_ShotSelectAI_HitAngleInDegreesStep = 40;
    int m_ShotSelectAI_NumTryoutsTotal = 0;
    int m_ShotSelectAI_NumTryoutsCount = 0;
    float m_ShotSelectAI_MinDistanceToNearestBallInFeet = 0.0f;
    int m_ShotSelectAI_MinDistanceToNearestBallInFeet_NumCushionsHitFirst = 0;
    bool m_ShotSelectAI_SnookerQuickSpinActiveFlag = false;
    bool m_ShotSelectAI_AbortFlag = false;
    // The seat's abilities at the start of the search.
    float m_ShotSelectAI_PottingFrac = 1.0f;
    float m_ShotSelectAI_PositionalFrac = 1.0f;
    float m_ShotSelectAI_SafetyFrac = 1.0f;
    float m_ShotSelectAI_SnookersFrac = 1.0f;
    CommunicationDataTable m_CommunicationDataTable;
};

}  // namespace zp
