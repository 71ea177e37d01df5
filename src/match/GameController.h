// The match controller: the state machine of one match in the game scene, from its start
// record to its return record. One per game scene, owned by that scene.
//
// To be completed by the match-controller work: this header holds, so far, only the match
// modes, the part of the match record that names a match's mode (the mode and the challenge task
// type) and that name's table; the rest of MatchInfo, its constructor rules and the controller
// itself are still to come.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zp {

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

    // What is played. (Still to come: the game type, title, venue, ball set, frames and rules.)
    class MatchInfo {
    public:
        // The state of a challenge task; present in challenge mode.
        // (Still to come: every field after the task type.)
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

            ChallengeTaskTypes GetChallengeTaskType() const { return m_ChallengeTaskType; }
            void SetChallengeTaskType(ChallengeTaskTypes taskType) { m_ChallengeTaskType = taskType; }

        private:
            ChallengeTaskTypes m_ChallengeTaskType = ChallengeTaskTypes::eSimplePractice;
        };

        MatchInfo() = default;

        EMatchModes GetMatchMode() const { return m_MatchMode; }
        void SetMatchMode(EMatchModes matchMode) { m_MatchMode = matchMode; }
        const std::optional<ChallengeInfoContainer>& GetChallengeInfo() const { return m_ChallengeInfo; }
        void SetChallengeInfo(std::optional<ChallengeInfoContainer> challengeInfo) {
            m_ChallengeInfo = std::move(challengeInfo);
        }

    private:
        EMatchModes m_MatchMode = EMatchModes::eSinglePlayerChallenge;
        std::optional<ChallengeInfoContainer> m_ChallengeInfo;
    };

    // The mode's name in statistics events: "Championship" for a challenge against a championship
    // opponent, "Challenge" for any other challenge, "Unknown" for a value out of range.
    static std::string ConvertMatchModeToStr(const MatchInfo& matchInfo);
};

}  // namespace zp
