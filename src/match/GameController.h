// The match controller: the state machine of one match in the game scene, from its start
// record to its return record. One per game scene, owned by that scene.
#pragma once

#include "simulation/ai/GameAITypes.h"
#include "simulation/rules/Referee.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace zp {

class ByteReader;
class ByteWriter;

class GameController {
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

    // The mode's name in statistics events: "Championship" for a challenge against a championship
    // opponent, "Challenge" for any other challenge, "Unknown" for a value out of range.
    static std::string ConvertMatchModeToStr(const MatchInfo& matchInfo);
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
