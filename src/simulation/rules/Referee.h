// The referee of one match: follows each shot's contacts, cushions and pots, judges the shot when the
// balls stop (the rules of the five game types), and keeps each player's 8-ball group and run of fouls.
// The match controller owns the single instance; the computer opponent judges its tryouts with it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "simulation/physics/GameAITypes.h"
#include "simulation/rules/IRefereeBalls.h"

namespace zp {

class Referee {
public:
    // A player's 8-ball group.
    enum class EBallGroups : std::int32_t {
        eOpenTable = 0,
        // Balls 1 to 7.
        eSpots = 1,
        // Balls 9 to 15.
        eStripes = 2,
    };

    // Why a decision is asked for. eBallsRolling is a preview while balls still move; the others are final.
    enum class EDecisionTypes : std::int32_t {
        eShotClockExpired = 0,
        eBallsRolling = 1,
        eEndOfShot = 2,
    };

    // The outcome of a shot.
    enum class EJudgments : std::int32_t {
        eNothing = 0,
        eNoBallHit = 1,
        eCueBallPotted = 2,
        eCueBallOffTable = 3,
        eBallOffTable = 4,
        eHitWrongBall = 5,
        ePottedBallFromWrongGroup = 6,
        eNoCushionAfterContact = 7,
        eNotEnoughBallsDrivenToTheRails = 8,
        eNoBallPotted = 9,
        eHandicapBallHit = 10,
        eEightBallPottedIllegally = 11,
        eFrameWon = 12,
        eBallGroupsAllocated_SpotsInPlay = 13,
        eBallGroupsAllocated_StripesInPlay = 14,
        eMissedPackOnBreak = 15,
        eIllegalBreakControlPasses = 16,
    };

    // Whether the referee can judge the current game type.
    enum class EStatus : std::int32_t {
        eOk = 0,
        // The game type is none of the five; every first contact counts as illegal until a rack of a
        // known type starts.
        eUnsupportedGameType = 1,
    };

    // What became of the peer's per-shot values.
    enum class ESyncResult : std::int32_t {
        eApplied = 0,
        // Not exactly 16 texts: nothing was written.
        eWrongFieldCount = 1,
        // A text is not a decimal integer or True/False: nothing was written.
        eBadValue = 2,
        // A count below zero: nothing was written.
        eNegativeCount = 3,
    };

    static constexpr int d_CueBallNum = 99;
    static constexpr int d_FirstHandicapBallNum = 100;
    static constexpr int d_ThreePointRuleBallsNeeded = 3;
    static constexpr int d_BreakRailCountNeeded = 4;
    static constexpr const char* d_UnsupportedGameTypeError = "Can't handle this type of game";

    // One ball tracked by the three-point break rule.
    class ThreePointRuleBallInfo {
    public:
        explicit ThreePointRuleBallInfo(int ballNum) : m_BallNum(ballNum) {}

        int m_BallNum = 0;
        bool m_Potted = false;
        bool m_CrossedHeadString = false;
    };

    // An inclusive range of ball numbers.
    class BallNumberRange {
    public:
        BallNumberRange() = default;
        BallNumberRange(int first, int second) : m_First(first), m_Second(second) {}

        int First() const { return m_First; }
        int Second() const { return m_Second; }

    private:
        int m_First = 0;
        int m_Second = 0;
    };

    // The facts of one shot, all cleared when the next shot is set up. An online match sends the 16
    // values to the peer after every shot so that both devices judge the shot alike; the cue ball's
    // cushion positions stay local.
    class NetworkSyncedData {
    public:
        static constexpr int d_NumberOfFields = 16;
        // i = integer, b = flag, in the order of the serialised form.
        static constexpr const char* d_FormatString = "iiiibbbbbbbbbbbb";

        static int GetNumberOfFieldsInSyncData() { return d_NumberOfFields; }

        // Clears the 16 values and the cushion positions.
        void SetupNextShot();
        // The 16 values as texts, the four counts first; the peer reads them by position.
        std::vector<std::string> Serialize(std::string& formatString) const;
        // Reads the peer's 16 texts. Every text is checked before any value is written, so a refused
        // list leaves the record as it was.
        ESyncResult DeSerialize(const std::vector<std::string>& networkData);

        bool m_BallHitFlag = false;
        int m_CueBallHitCount = 0;
        int m_NonCueBallHitCount = 0;
        // Cushion-like contacts of object balls, pocket drops included (the break's rail count).
        int m_NumBallsDrivenToTheRails = 0;
        int m_NumCushionsBeforeBallContactCount = 0;
        // A cushion-like contact after the first ball contact, or any pot.
        bool m_CushionAfterContactFlag = false;
        bool m_BallOffTableFlag = false;
        bool m_CueBallOffTableFlag = false;
        bool m_HandicapMarkerHitFlag = false;
        // The cue ball's position at each of its cushion-like contacts this shot; not exchanged.
        std::vector<Vector3> m_CueballHitCushionPositions;
        // Any ball, the cue ball included.
        bool m_BallPottedThisVisitFlag = false;
        bool m_SpotPottedFlag = false;
        bool m_StripePottedFlag = false;
        bool m_EightBallPottedFlag = false;
        bool m_WinningBallPottedFlag = false;
        bool m_CueBallPottedFlag = false;
        bool m_LegalBallHitFlag = false;
    };

    // Both players on an open table with no fouls.
    Referee();

    // Set-up and lifecycle.
    // balls may be null (nothing to read yet): every range then counts as in play and the three-point
    // rule sees no ball cross the head string.
    void InitOnLevelLoad(const IRefereeBalls* balls, bool threePointRuleActive,
                         bool setBallGroupsOnBreakShot);
    // A new rack: records the game type, opens the groups, zeroes the foul runs and restarts the
    // three-point rule. False (and the error reported) when the game type is none of the five.
    bool StartOfFrame(GameAITypes::EGameTypes eGameTypeCurrent);
    // A player index other than 0 or 1 is reported and ignored.
    void PlayerToTheTable(int playerIndex, bool breakShotFlag);
    void SetupNextShot(int ballNum, bool lagShotFlag, bool waitForNetworkSyncFlag);
    // Once per physics frame while balls move, after the frame's pots.
    void Process();
    void ResetPointSet();
    void ResetPointRestore();
    void SetBallGroups(EBallGroups ballGroupPlayer1, EBallGroups ballGroupPlayer2);

    // Events of the shot.
    void CueBallHitBall(int ballNum);
    void BallHitBall(int ballNum1, int ballNum2);
    void BallPotted(int ballNum);
    void BallOffTable();
    void CueBallOffTable();
    void HandicapBallHit();
    // Any cushion, jaw or cup-wall contact, a drop into a pocket, or a landing on a rail top.
    void CushionHit(bool cueballFlag, const Vector3& ballPosition);

    // Queries.
    EBallGroups GetBallGroupForCurrentPlayer() const;
    // eOpenTable for an index other than 0 or 1.
    EBallGroups GetBallGroupForPlayer(int playerIndex) const;
    BallNumberRange Get8BallLegalBallNumberRange() const;
    BallNumberRange Get8BallLegalBallNumberRange(int playerIndex) const;
    // Reports the error and answers false for a game type that is none of the five.
    bool CheckIfLegalBallToHitFirst(int ballNum, int playerIndex);
    bool GetWrongBallHitFirst() const;
    bool GetLegalBallHitFirstFlag() const;
    int GetNumCueBallToOtherBallContacts() const;
    int GetNumNonCueBallToOtherBallContacts() const;
    int GetNumCushionsCueballHitBeforeContact() const;
    int GetCueballHitCushionCount() const;
    const std::vector<Vector3>& GetCueballHitCushionThisGoPositionsList() const;
    int GetWinningBallNumber() const;
    bool IsThisTheWinningBall(int ballNum) const;
    // The scene name of the winning ball, by which the match controller finds it to respot it.
    std::string GetWinningBallName() const;
    // 0 for an index other than 0 or 1.
    int GetConsecutiveFoulsCount(int playerIndex) const;
    GameAITypes::EGameTypes GetGameType() const { return m_eGameTypeCurrent; }
    int GetPlayerIndex() const { return m_PlayerIndex; }
    bool GetBreakShotFlag() const { return m_BreakShotFlag; }
    EStatus GetStatus() const { return m_Status; }

    // Decisions.
    // The judgement of the shot. A final decision (eEndOfShot, eShotClockExpired) decides the groups
    // and updates the player's foul run; a preview (eBallsRolling) changes nothing.
    EJudgments GetDecision(bool& cueballNeedsSpotting, bool& winningBallNeedsRespotting,
                           int& consecutiveFoulsCount, EDecisionTypes eDecisionType, bool pushShotActiveFlag);
    // The judgement by the rules alone; changes no state.
    EJudgments GetDecisionInternal(bool& cueballNeedsSpotting, bool& winningBallNeedsRespotting) const;
    // True with the reason text for a judgement that gives the opponent ball in hand; false with an
    // empty reason otherwise.
    static bool IsThisABallInHandJudgement(EJudgments judgement, std::string& reason);
    bool ThreePointRuleBroken() const;
    bool SetBallGroupsThisShot() const;

    // Exchange with the peer.
    static int GetSizeOfNetworkSyncData() { return NetworkSyncedData::d_NumberOfFields; }
    std::vector<std::string> GetSyncDataToSendToPairedPlayer(std::string& formatString) const;
    // Applies the peer's 16 texts, or none of them. Groups, foul runs and cushion positions stay.
    ESyncResult SyncRefereeFromNetworkData(const std::vector<std::string>& networkData);
    // Whether the peer's values of this shot have been applied; cleared when the next shot is set up.
    bool GetNetworkSyncDoneFlag() const { return m_NetworkSyncDoneFlag; }

    // The per-shot record (the network sync and the tests write it directly).
    NetworkSyncedData& GetNetworkSyncedData() { return m_NetworkSyncedData; }
    const NetworkSyncedData& GetNetworkSyncedData() const { return m_NetworkSyncedData; }
    // The tracked balls of the three-point rule, or null when the rule is off.
    const std::vector<ThreePointRuleBallInfo>* GetThreePointRuleBallInfos() const;

    static bool Is8BallType(GameAITypes::EGameTypes eGameType);
    static bool IsSupportedGameType(GameAITypes::EGameTypes eGameType);
    static int GetWinningBallNumber(GameAITypes::EGameTypes eGameType);

private:
    static bool IsValidPlayerIndex(int playerIndex) { return playerIndex == 0 || playerIndex == 1; }
    void ReportUnsupportedGameType();
    void ThreePointRuleOnceOnlyInit(bool threePointRuleActive);
    void ThreePointRuleStartOfFrame();
    void ThreePointRuleProcess();
    void ThreePointRuleBallPotted(int ballNum);

    std::array<EBallGroups, 2> m_EBallGroupForPlayer{EBallGroups::eOpenTable, EBallGroups::eOpenTable};
    // Not owned.
    const IRefereeBalls* m_Balls = nullptr;
    bool m_SetBallGroupsOnBreakShot = true;
    GameAITypes::EGameTypes m_eGameTypeCurrent = GameAITypes::EGameTypes::eNone;
    // The ball that must be hit first in 9-ball and 10-ball.
    int m_NextBallNum = 1;
    int m_PlayerIndex = 0;
    bool m_LagShotFlag = false;
    bool m_BreakShotFlag = false;
    std::array<EBallGroups, 2> m_ResetPoint_BallGroups{EBallGroups::eOpenTable, EBallGroups::eOpenTable};
    std::array<int, 2> m_ConsecutiveFoulsCount{0, 0};
    std::array<int, 2> m_ResetPoint_ConsecutiveFoulsCounts{0, 0};
    // Absent when the three-point rule is off.
    std::optional<std::vector<ThreePointRuleBallInfo>> m_ThreePointRuleBallInfos;
    NetworkSyncedData m_NetworkSyncedData;
    bool m_NetworkSyncDoneFlag = false;
    EStatus m_Status = EStatus::eOk;
};

}  // namespace zp
