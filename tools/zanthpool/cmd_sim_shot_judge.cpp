#include "cmd_sim_shot_judge.h"

#include <utility>

#include "simulation/BallContainer.h"

namespace zp::tool {

namespace {

struct GameName {
    const char* text;
    GameAI::EGameTypes type;
};

constexpr GameName d_GameNames[] = {{"8Ball", GameAI::EGameTypes::e8Ball},
                                    {"8BallUPA", GameAI::EGameTypes::e8Ball_UPA},
                                    {"Battle", GameAI::EGameTypes::e8BallBattle},
                                    {"9Ball", GameAI::EGameTypes::e9Ball},
                                    {"10Ball", GameAI::EGameTypes::e10Ball}};

const char* BoolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void SimShotJudge::AddOptions(CLI::App& shot, Options& options) {
    shot.add_option(
        "--judge", options.game,
        "Judge the shot as the first shot of a fresh frame of GAME (8Ball, 8BallUPA, Battle, 9Ball, "
        "10Ball); the first --ball must be CueBall");
    shot.add_flag("--break", options.breakShot, "With --judge: the shot is the break");
}

std::optional<GameAI::EGameTypes> SimShotJudge::GameTypeFromString(const std::string& text) {
    for (const GameName& name : d_GameNames) {
        if (text == name.text) {
            return name.type;
        }
    }
    return std::nullopt;
}

std::unique_ptr<SimShotJudge> SimShotJudge::Create(const Options& options,
                                                   const std::vector<BallPhysics>& balls, const Table& table,
                                                   std::string& error) {
    error.clear();
    if (options.game.empty()) {
        if (options.breakShot) {
            error = "--break needs --judge";
        }
        return nullptr;
    }
    const std::optional<GameAI::EGameTypes> game = GameTypeFromString(options.game);
    if (!game) {
        error =
            "--judge: unknown game \"" + options.game + "\" (use 8Ball, 8BallUPA, Battle, 9Ball or 10Ball)";
        return nullptr;
    }
    if (balls.empty() || balls.front().GetName() != RefereeContactAdapter::d_CueBallName) {
        error = "--judge needs CueBall as the first --ball";
        return nullptr;
    }

    // Numbers by the container's own name table.
    const BallContainer names;
    std::vector<int> numbers;
    int lowestObjectBall = 0;
    for (const BallPhysics& ball : balls) {
        int number = ball.GetName() == RefereeContactAdapter::d_CueBallName ? Referee::d_CueBallNum : 0;
        for (int n = 1; n < BallContainer::d_NumBallNumbers && number == 0; ++n) {
            number = names.GetBallNameFromBallNumber(n) == ball.GetName() ? n : 0;
        }
        if (number >= 1 && number <= 15 && (lowestObjectBall == 0 || number < lowestObjectBall)) {
            lowestObjectBall = number;
        }
        numbers.push_back(number);
    }

    std::unique_ptr<SimShotJudge> judge(new SimShotJudge(balls, table, std::move(numbers)));
    Referee& referee = judge->m_Referee;
    referee.InitOnLevelLoad(judge.get(), false, true);
    referee.StartOfFrame(*game);
    referee.PlayerToTheTable(0, options.breakShot);
    referee.SetupNextShot(lowestObjectBall, false, false);
    return judge;
}

SimShotJudge::SimShotJudge(const std::vector<BallPhysics>& balls, const Table& table,
                           std::vector<int> ballNumbers)
    : m_Balls(&balls),
      m_Table(&table),
      m_BallNumbers(std::move(ballNumbers)),
      m_InPlay(balls.size(), true),
      m_Adapter(m_Referee) {
    for (std::size_t h = 0; h < balls.size(); ++h) {
        m_HandleFromName.emplace(balls[h].GetName(), h);
    }
}

std::optional<std::size_t> SimShotJudge::HandleOf(const std::string& ballName) const {
    auto it = m_HandleFromName.find(ballName);
    if (it == m_HandleFromName.end()) {
        return std::nullopt;
    }
    return it->second;
}

void SimShotJudge::OnBallContact(const std::string& ballName1, const std::string& ballName2) {
    const std::optional<std::size_t> h1 = HandleOf(ballName1);
    const std::optional<std::size_t> h2 = HandleOf(ballName2);
    if (h1 && h2) {
        m_Adapter.BallContact(m_BallNumbers[*h1], ballName1, m_BallNumbers[*h2], ballName2);
    }
}

void SimShotJudge::OnCushion(const std::string& ballName, const Vector3& ballPosition) {
    m_Adapter.HitCushion(ballName, ballPosition);
}

void SimShotJudge::OnPocket(const std::string& ballName, const Vector3& ballPosition) {
    m_Adapter.BallInPocket(ballName, ballPosition);
}

void SimShotJudge::OnPlayingSurface(const std::string& ballName, const Vector3& ballPosition,
                                    bool countsAsCushionCollision) {
    m_Adapter.HitPlayingSurface(ballName, ballPosition, countsAsCushionCollision);
}

void SimShotJudge::OnPotted(const std::string& ballName) {
    if (const std::optional<std::size_t> handle = HandleOf(ballName)) {
        m_InPlay[*handle] = false;
        m_PottedThisTick.push_back(m_BallNumbers[*handle]);
    }
}

void SimShotJudge::OnTickEnd() {
    m_Adapter.DrainPottedBalls(m_PottedThisTick);
    m_Referee.Process();
}

void SimShotJudge::AppendSummary(std::string& line) {
    // Pots not yet handed over still count.
    m_Adapter.DrainPottedBalls(m_PottedThisTick);
    bool cueballNeedsSpotting = false;
    bool winningBallNeedsRespotting = false;
    int consecutiveFouls = 0;
    const Referee::EJudgments judgement =
        m_Referee.GetDecision(cueballNeedsSpotting, winningBallNeedsRespotting, consecutiveFouls,
                              Referee::EDecisionTypes::eEndOfShot, false);
    std::string reason;
    const bool ballInHand = Referee::IsThisABallInHandJudgement(judgement, reason);

    line += ",\"judgement\":\"";
    line += JudgementName(judgement);
    line += "\",\"cueball_needs_spotting\":";
    line += BoolText(cueballNeedsSpotting);
    line += ",\"winning_ball_needs_respotting\":";
    line += BoolText(winningBallNeedsRespotting);
    // The reason texts are fixed words, needing no escaping.
    line += ",\"foul_reason\":";
    line += ballInHand ? "\"" + reason + "\"" : "null";
    line += ",\"groups\":[\"";
    line += BallGroupName(m_Referee.GetBallGroupForPlayer(0));
    line += "\",\"";
    line += BallGroupName(m_Referee.GetBallGroupForPlayer(1));
    line += "\"],\"referee_values\":[";
    std::string format;
    const std::vector<std::string> values = m_Referee.GetSyncDataToSendToPairedPlayer(format);
    for (std::size_t i = 0; i < values.size(); ++i) {
        line += i > 0 ? ",\"" : "\"";
        line += values[i];
        line += '"';
    }
    line += ']';
}

int SimShotJudge::NumBallsInNumberRange(int minBallNum, int maxBallNum) const {
    int count = 0;
    for (std::size_t i = 0; i < m_BallNumbers.size(); ++i) {
        const int number = m_BallNumbers[i];
        count += (m_InPlay[i] && number >= minBallNum && number <= maxBallNum) ? 1 : 0;
    }
    return count;
}

std::optional<Vector3> SimShotJudge::GetBallPositionFromNumber(int ballNum) const {
    for (std::size_t i = 0; i < m_BallNumbers.size(); ++i) {
        if (m_BallNumbers[i] == ballNum) {
            return (*m_Balls)[i].vPos;
        }
    }
    return std::nullopt;
}

float SimShotJudge::GetHeadStringZ() const {
    return m_Table->headSpot().z;
}

const char* SimShotJudge::JudgementName(Referee::EJudgments judgement) {
    using J = Referee::EJudgments;
    switch (judgement) {
        case J::eNothing:
            return "eNothing";
        case J::eNoBallHit:
            return "eNoBallHit";
        case J::eCueBallPotted:
            return "eCueBallPotted";
        case J::eCueBallOffTable:
            return "eCueBallOffTable";
        case J::eBallOffTable:
            return "eBallOffTable";
        case J::eHitWrongBall:
            return "eHitWrongBall";
        case J::ePottedBallFromWrongGroup:
            return "ePottedBallFromWrongGroup";
        case J::eNoCushionAfterContact:
            return "eNoCushionAfterContact";
        case J::eNotEnoughBallsDrivenToTheRails:
            return "eNotEnoughBallsDrivenToTheRails";
        case J::eNoBallPotted:
            return "eNoBallPotted";
        case J::eHandicapBallHit:
            return "eHandicapBallHit";
        case J::eEightBallPottedIllegally:
            return "eEightBallPottedIllegally";
        case J::eFrameWon:
            return "eFrameWon";
        case J::eBallGroupsAllocated_SpotsInPlay:
            return "eBallGroupsAllocated_SpotsInPlay";
        case J::eBallGroupsAllocated_StripesInPlay:
            return "eBallGroupsAllocated_StripesInPlay";
        case J::eMissedPackOnBreak:
            return "eMissedPackOnBreak";
        case J::eIllegalBreakControlPasses:
            return "eIllegalBreakControlPasses";
    }
    return "eNothing";
}

const char* SimShotJudge::BallGroupName(Referee::EBallGroups group) {
    switch (group) {
        case Referee::EBallGroups::eSpots:
            return "eSpots";
        case Referee::EBallGroups::eStripes:
            return "eStripes";
        case Referee::EBallGroups::eOpenTable:
            break;
    }
    return "eOpenTable";
}

}  // namespace zp::tool
