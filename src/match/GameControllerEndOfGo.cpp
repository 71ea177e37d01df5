// The match controller's end of a visit: the referee's judgement applied (respots, ball in hand,
// lives, re-racks, the won frame and the match), the one message of the visit with its
// identifier, the next break, the turn swap and the crowd's reaction to a frame's end.
#include "app/root/Engine.h"
#include "match/GameController.h"
#include "platform/log/Log.h"
#include "presentation/camera/CameraController.h"
#include "presentation/hud/Hud.h"
#include "presentation/venue/Stadium.h"
#include "profile/progress/Achievements.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/SavePointManager.h"
#include "ui/popups/MessagePopUp.h"

#include <fmt/format.h>

#include <algorithm>

namespace zp {

namespace {

using Task = GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;
using J = Referee::EJudgments;
using Game = GameAITypes::EGameTypes;

// True needs both the single-player challenge mode and a filled challenge container. Code that has
// passed this test, such as IsChallengeTask and MatchFinished_PreMessage_Process, reads the
// container without checking again, so neither half may be dropped.
bool IsChallenge(const GameController::MatchInfo& info) {
    return info.GetMatchMode() == GameController::EMatchModes::eSinglePlayerChallenge &&
           info.GetChallengeInfo().has_value();
}

// Outside challenge mode this is false for whatever list is given, so callers can ask about a task
// without testing the match mode first.
bool IsTask(const GameController::MatchInfo& info, std::initializer_list<Task> tasks) {
    return GameController::IsChallengeTask(info, tasks);
}

// In these two tasks, running out of lives gives the frame to seat 1 through m_VisitGhostWon,
// instead of ending the challenge directly.
bool IsGhostOrPractice(const GameController::MatchInfo& info) {
    return IsTask(info, {Task::eGhost, Task::eSimplePractice});
}

// Here a foul or a dry visit costs a life and the same player stays at the table. The two
// computer-opponent tasks are left out because their turns pass to the other seat.
bool IsLivesTask(const GameController::MatchInfo& info) {
    return IsTask(info, {Task::eClearTheTable, Task::eAgainstTheClock, Task::eBonusRound,
                         Task::eSimplePractice, Task::eGhost});
}

// These tasks keep no frame score: ProcessEndOfGo_FrameWon ends the challenge at once for them,
// without counting a rack.
bool IsTargetTask(const GameController::MatchInfo& info) {
    return IsTask(info, {Task::eClearTheTable, Task::eAgainstTheClock, Task::eBonusRound});
}

// Zero and below share one sentence, 1 gives "1 extra life" and 2 gives "2 extra lives".
std::string ExtraLivesText(int livesLeft) {
    if (livesLeft <= 0) {
        return "You have no extra lives remaining";
    }
    return fmt::format("You have {0} extra {1} remaining", livesLeft, livesLeft == 1 ? "life" : "lives");
}

}  // namespace

bool GameController::IsChallengeTask(const MatchInfo& info, std::initializer_list<Task> tasks) {
    if (!IsChallenge(info)) {
        return false;
    }
    for (Task task : tasks) {
        if (info.GetChallengeInfo()->GetChallengeTaskType() == task) {
            return true;
        }
    }
    return false;
}

// The referee fills the three decision fields by reference while returning the judgement. The
// push-out flag is passed in here, before ApplyEndOfGo clears it for the next shot.
Referee::EJudgments GameController::ProcessEndOfGo(bool shotClockExpiredFlag) {
    EndOfGoDecision decision;
    decision.m_Judgement =
        m_Referee.GetDecision(decision.m_CueballNeedsSpotting, decision.m_WinningBallNeedsRespotting,
                              decision.m_ConsecutiveFoulsCount,
                              shotClockExpiredFlag ? Referee::EDecisionTypes::eShotClockExpired
                                                   : Referee::EDecisionTypes::eEndOfShot,
                              m_PushShotActiveFlag);
    return ApplyEndOfGo(decision, shotClockExpiredFlag);
}

// Works in a fixed order: the outcome branches build message and id and may swap the turn, then
// the break flags are settled, then the message or the next state is triggered, and the listener
// hears last. The id, not the text, decides how the visit is closed.
Referee::EJudgments GameController::ApplyEndOfGo(const EndOfGoDecision& decision, bool shotClockExpiredFlag) {
    const J judgement = decision.m_Judgement;
    const Game game = m_MatchInfo.GetGameType();
    // Kept from before the branches, because a swap changes m_PlayerIndexCurrent and the visit
    // record still has to name the player who shot.
    const int player = m_PlayerIndexCurrent;
    // The member is cleared further down, but this copy still decides the silent turn swap and
    // whether the push-out can be given back.
    const bool pushOutPlayed = m_PushShotActiveFlag;
    const bool wasBreak = m_BreakFlag;
    m_LastJudgement = judgement;
    // With the three-foul rule on, a count of 3 loses the frame, while a count of 2 only brings
    // the warning in the ball-in-hand branch.
    const bool frameLosingFoul = judgement == J::eEightBallPottedIllegally ||
                                 (m_MatchInfo.GetThreeFoulsActive() && decision.m_ConsecutiveFoulsCount > 2);

    // The other respot sits inside the ball-in-hand branch, which a push-out judgement need not
    // reach, so the winning ball is put back here.
    if (pushOutPlayed && decision.m_WinningBallNeedsRespotting) {
        RespotWinningBall();
    }

    std::string message;
    std::string id;
    // These flags describe one visit only. A leftover m_VisitGhostWon would make FrameWinner give
    // the next won frame to seat 1.
    m_VisitMessageModal = false;
    m_VisitFrameOver = false;
    m_VisitGhostWon = false;

    if (judgement == J::eMissedPackOnBreak) {
        ProcessEndOfGo_MissedPack(shotClockExpiredFlag, message, id);
    }
    std::string reason;
    // A frame-losing foul skips this branch, so no turn swap or ball in hand comes before the
    // winner is worked out from the player at the table. The call also fills the reason shown in
    // the foul text.
    if (!frameLosingFoul && Referee::IsThisABallInHandJudgement(judgement, reason)) {
        ProcessEndOfGo_BallInHandJudgement(decision, shotClockExpiredFlag, reason, message, id);
    }
    // After a push-out, or in 8BallBattle, a dry visit gets no text from this step; with id left
    // empty, the turn is passed silently near the end of the method.
    if (judgement == J::eNoBallPotted && !pushOutPlayed && game != Game::e8BallBattle) {
        ProcessEndOfGo_NoBallPotted(message, id);
    } else {
        if ((judgement == J::eBallGroupsAllocated_SpotsInPlay ||
             judgement == J::eBallGroupsAllocated_StripesInPlay) &&
            m_Hud != nullptr) {
            m_Hud->SetBallGroupsDecided(m_PlayerIndexCurrent, m_Referee.GetBallGroupForCurrentPlayer());
        }
        if (judgement == J::eIllegalBreakControlPasses || judgement == J::eNotEnoughBallsDrivenToTheRails) {
            ProcessEndOfGo_IllegalBreak(judgement, message, id);
        }
    }
    // Must follow the branches above, since any of them that spends the last life in a ghost or
    // practice task sets m_VisitGhostWon. The frame step then appends to their text and replaces
    // their id.
    if (frameLosingFoul || m_VisitGhostWon || judgement == J::eFrameWon) {
        ProcessEndOfGo_FrameWon(decision, frameLosingFoul, message, id);
    }
    // The exact opposite of the condition just above; a change to one has to be made to both, or a
    // finished frame would keep the flags of a running one.
    const bool frameContinues = !frameLosingFoul && !m_VisitGhostWon && judgement != J::eFrameWon;

    // The break and push-out flags are final before any message acts: a non-modal message's
    // follow-up runs inside its trigger and may re-rack for the next frame.
    m_PushShotCanGiveItBackAvailable = pushOutPlayed;
    // Withdrawn by default, then offered again only for the shot straight after a break.
    m_PushShotAvailableFlag = false;
    m_PushShotActiveFlag = false;
    if (frameContinues) {
        // Depends on the outcome branches having run, because a foul on the break may have set
        // ball in hand, and that rules out the push-out.
        if (wasBreak && GetPushShotAvailableNextShotFlag() && !m_BallInHandActiveFlag) {
            m_PushShotAvailableFlag = true;
        }
        m_HandControlBackAvailableFlag =
            judgement == J::eNotEnoughBallsDrivenToTheRails || judgement == J::eIllegalBreakControlPasses;
        // The pack was missed and the balls have been racked again, so the next shot is another
        // break.
        if (judgement == J::eMissedPackOnBreak) {
            ArmTheBreak();
        } else if (IsGhostOrPractice(m_MatchInfo) && m_HandControlBackAvailableFlag) {
            // TakeLifeAndBreakAgain has already re-racked for the same player. No turn was passed,
            // so the option to hand control back, set just above, is withdrawn.
            ArmTheBreak();
            m_HandControlBackAvailableFlag = false;
        } else {
            // The next shot is no break; a break that touched nothing must not script the next.
            m_BreakFlag = false;
            m_BreakShotApplyStdBreakVelocities = false;
            m_BreakShotPhysicsAppliesTimeInBallFrames = 0;
        }
    } else {
        m_HandControlBackAvailableFlag = false;
        // The next shot opens a new frame, so it is prepared as a break whoever takes it.
        ArmTheBreak();
    }

    // An empty id means that no branch had anything to say, even if some text was gathered; the
    // visit then closes without a message box.
    if (!id.empty()) {
        const bool matchEnd = id == "MatchFinished" || id == "ChallengeSuccess";
        // The three ids that end a match or a challenge force a modal box and clear the saved
        // championship progress before the box appears. A failed challenge gets no victory camera
        // view.
        if (matchEnd || id == "ChallengeFailed") {
            m_VisitMessageModal = true;
            MatchFinished_PreMessage_Process();
        }
        if (matchEnd && m_CameraController != nullptr) {
            m_CameraController->SetEndOfMatchVictoryView();
        }
        // Also true for the two-foul warning, so a modal box does not by itself mean that the
        // match is over.
        if (m_VisitMessageModal) {
            ModalGameStateMessageBoxTrigger(
                message, id, MessagePopUpForm::EPopUpTypes::eWithOKButton, EMessageBoxPositions::eCentre,
                MessagePopUpForm::EMessageBoxSizes::eAutoSize, std::nullopt, 0.0f, 3.0f);
            if (matchEnd && m_GameStateMessagePopUpForm) {
                // The victory view stays in sight.
                m_GameStateMessagePopUpForm->DisableScreenDarkener();
            }
        } else {
            NonModalMessageBoxTrigger(message, id);
        }
    } else {
        // In 8BallBattle and after a push-out the turn passes without a message. In other silent
        // outcomes, such as a legal pot, the same player shoots again.
        if (game == Game::e8BallBattle || pushOutPlayed) {
            SwapToOtherPlayer(game, false);
        }
        SetState(EGameControllerStates::eGameWaitingToStartPlayerPlayingNoDelay, true);
    }

    // Sent last, so the scores, next player and ball in hand are read after the message step and
    // include whatever a non-modal follow-up changed. Only the player index dates from the start
    // of the visit.
    if (m_VisitListener) {
        VisitRecord record;
        record.m_PlayerIndex = player;
        record.m_ShotClockExpired = shotClockExpiredFlag;
        record.m_Judgement = judgement;
        record.m_MessageText = id.empty() ? std::string() : message;
        record.m_MessageID = id;
        record.m_Scores = {GetPlayerScore(0), GetPlayerScore(1)};
        record.m_NextPlayerIndex = m_PlayerIndexCurrent;
        record.m_BallInHand = m_BallInHandActiveFlag;
        m_VisitListener(record);
    }
    return judgement;
}

// --- The outcome branches ---

void GameController::ProcessEndOfGo_MissedPack(bool shotClockExpired, std::string& message, std::string& id) {
    if (!IsGhostOrPractice(m_MatchInfo)) {
        // The swap comes before the text and the re-rack, because both read the current player:
        // the name shown is the incoming player's, and so is the breaking side.
        SwapToOtherPlayer(m_MatchInfo.GetGameType(), false);
        message =
            (shotClockExpired ? "Out of Time!!##" : "Missed Pack!!##") + GetPlayerNameNatural() + " to break";
        id = "EndOfVisit";
        ReRackForANewBreak();
    } else {
        TakeLifeAndBreakAgain("Missed Pack!! Break Again.##", message, id);
    }
}

// Outside challenges and against the computer, the turn passes with ball in hand. In the lives
// tasks the player pays with a life and stays at the table. Balls are put back only if the frame
// goes on.
void GameController::ProcessEndOfGo_BallInHandJudgement(const EndOfGoDecision& decision,
                                                        bool shotClockExpired, const std::string& reason,
                                                        std::string& message, std::string& id) {
    message += shotClockExpired ? std::string("Out of Time!!!##") : "Foul Shot: " + reason + "##";
    const Game game = m_MatchInfo.GetGameType();
    if (!IsChallenge(m_MatchInfo)) {
        SetBallInHandActive(true);
        // Done before the swap, while the current seat is still the one that fouled; that is how
        // the network text chooses between "Opponent is" and "You are".
        if (decision.m_ConsecutiveFoulsCount == 2 && m_MatchInfo.GetThreeFoulsActive()) {
            m_VisitMessageModal = true;
            if (m_NetworkMatch) {
                message += Seat(m_PlayerIndexCurrent).IsNetworkOrVirtualNetwork()
                               ? "Opponent is on TWO FOULS#Another foul is loss of rack!##"
                               : "You are on TWO FOULS#Another foul is loss of rack!##";
            } else {
                message += "TWO FOULS##Another foul is loss of rack!##";
            }
        }
        // The turn passes before the name is added, so the message names the player who receives
        // the ball in hand.
        SwapToOtherPlayer(game, false);
        message += GetPlayerNameNatural() + " gets Ball In Hand";
        id = "BallInHand";
    } else if (IsLivesTask(m_MatchInfo)) {
        // Only a cue ball that has left the table gives ball in hand here. After other fouls in a
        // lives task this branch does not set it.
        if (decision.m_Judgement == J::eCueBallPotted || decision.m_Judgement == J::eCueBallOffTable) {
            SetBallInHandActive(true);
        }
        // A negative count means the foul came with no life left. The frame is then over, and in
        // ghost and practice tasks it goes to seat 1.
        if (DecrementMissesAndBuildMessageBoxInfo(message, id) < 0) {
            m_VisitFrameOver = true;
            m_VisitGhostWon = IsGhostOrPractice(m_MatchInfo);
        }
        // A foul in a lives task puts the running coin bonus back to its starting value, even when
        // lives remain.
        m_ChallengeBonusCoinsCurrent = m_ChallengeBonusCoinsStart;
    } else if (IsTask(m_MatchInfo, {Task::eCPUOpponent, Task::eCPUChampionshipOpponent})) {
        SetBallInHandActive(true);
        SwapToOtherPlayer(game, false);
        message += GetPlayerNameNatural() + " gets Ball In Hand";
        id = "BallInHand";
    }
    if (!m_VisitFrameOver) {
        // The winning ball goes back first, so the cue ball is placed on a table that already
        // holds it.
        if (decision.m_WinningBallNeedsRespotting) {
            RespotWinningBall();
        }
        if (decision.m_CueballNeedsSpotting) {
            BallInHandPlaceCueBallAtBestSpot();
        }
    }
}

// A lives task returns early without a swap, so the player carries on with one life fewer. With a
// count of 3 the text becomes "No ball potted##You have 2 lives remaining".
void GameController::ProcessEndOfGo_NoBallPotted(std::string& message, std::string& id) {
    message += "No ball potted##";
    if (IsLivesTask(m_MatchInfo)) {
        // The decrement stands first in the condition so that a life is spent in every lives task.
        // For the target tasks the id it sets is enough to end the challenge.
        if (DecrementMissesAndBuildMessageBoxInfo(message, id) < 0 && IsGhostOrPractice(m_MatchInfo)) {
            m_VisitGhostWon = true;
        }
        m_ChallengeBonusCoinsCurrent = m_ChallengeBonusCoinsStart;
        return;
    }
    SwapToOtherPlayer(m_MatchInfo.GetGameType(), false);
    message += GetPlayerNameNatural() + " to play";
    id = "EndOfVisit";
}

// In ghost and practice tasks the player pays a life and breaks again from a new rack. Otherwise
// the turn passes and this method does not re-rack; the incoming player may be offered the choice
// to hand control back.
void GameController::ProcessEndOfGo_IllegalBreak(Referee::EJudgments judgement, std::string& message,
                                                 std::string& id) {
    if (IsGhostOrPractice(m_MatchInfo)) {
        TakeLifeAndBreakAgain("Illegal break#4 balls must hit a rail##Break Again.##", message, id);
        return;
    }
    SwapToOtherPlayer(m_MatchInfo.GetGameType(), false);
    message += judgement == J::eNotEnoughBallsDrivenToTheRails
                   ? "Illegal break#4 balls must hit a rail##Control passes"
                   : "Illegal break##Control passes";
    id = "EndOfVisit";
}

// Seat 1 stands for the ghost. Otherwise the shooter wins, or the other seat after a losing foul:
// with seat 0 at the table, 1 - 0 gives seat 1. The result holds only while no swap has followed
// the shot.
int GameController::FrameWinner(bool frameLosingFoul) const {
    if (m_VisitGhostWon) {
        return 1;
    }
    return frameLosingFoul ? 1 - m_PlayerIndexCurrent : m_PlayerIndexCurrent;
}

// Splits into matches with a frame score, which run until a player reaches the target, and the
// target tasks, which end at once. Text is appended to what earlier branches wrote, while the id
// is overwritten.
void GameController::ProcessEndOfGo_FrameWon(const EndOfGoDecision& decision, bool frameLosingFoul,
                                             std::string& message, std::string& id) {
    const bool threeFouls = m_MatchInfo.GetThreeFoulsActive() && decision.m_ConsecutiveFoulsCount >= 3;
    const std::string prefix = decision.m_Judgement == J::eEightBallPottedIllegally
                                   ? "Eight ball potted illegally##"
                               : threeFouls ? "Three consecutive fouls##"
                                            : "";
    const bool champ = IsTask(m_MatchInfo, {Task::eCPUChampionshipOpponent});
    const bool challenge = IsChallenge(m_MatchInfo);
    if (!challenge || IsTask(m_MatchInfo, {Task::eCPUOpponent, Task::eCPUChampionshipOpponent, Task::eGhost,
                                           Task::eSimplePractice})) {
        const int atTable = m_PlayerIndexCurrent;
        const int winner = FrameWinner(frameLosingFoul);
        m_PlayerIndexWinner = winner;
        // The score is really raised here, so this may run only once per frame. With a target of
        // 3, going from 1 to 2 continues the match and going from 2 to 3 ends it.
        const int score = PlayerScoreIncrement(winner, false);
        const std::string winnerName = m_PlayerInfos[static_cast<std::size_t>(winner)].GetPlayerName();
        // Asked before SetPlayerToBreak chooses the next breaker, since the test compares the
        // winner with this frame's shooter and breaker.
        if (IsBreakAndRunWon(winner, frameLosingFoul) && Engine::ms_Achievements) {
            Engine::ms_Achievements->RegisterAchievementAchieved("ACHIEVEMENT#AWARDED", "Trophy_BreakAndRun",
                                                                 std::nullopt, 0.0f, true);
        }
        if (score < CalcFirstToFrames()) {
            // Must precede the text, whose last part names the current player as the one to break.
            SetPlayerToBreak(false);
            message += prefix + fmt::format("{0} wins the rack##", winnerName);
            if (!IsGhostOrPractice(m_MatchInfo)) {
                message += m_MatchInfo.GetWinnerBreaks() ? "Winner Breaks##" : "Alternate Break##";
            }
            message += GetPlayerNameNatural() + " to break";
            id = "WonFrame";
        } else if (!challenge) {
            message += prefix + fmt::format("{0} wins the match", winnerName);
            id = "MatchFinished";
        } else if (frameLosingFoul) {
            message += prefix;
            // Seat 1 made the losing foul, so seat 0 wins and the challenge succeeds; the same
            // foul by seat 0 fails it.
            if (atTable == 1) {
                message += fmt::format("{0} wins the match!!", winnerName);
                if (!champ) {
                    message += "##Challenge Task Completed";
                }
                id = "ChallengeSuccess";
            } else {
                if (!IsTask(m_MatchInfo, {Task::eGhost})) {
                    message += fmt::format("{0} wins the match!!", winnerName);
                }
                if (!champ) {
                    message += "##Challenge Failed";
                }
                id = "ChallengeFailed";
            }
        } else if (!m_VisitGhostWon && atTable == 0) {
            // Reached only when seat 0 wins the deciding frame at the table without a losing foul.
            if (IsTask(m_MatchInfo, {Task::eSimplePractice})) {
                message += "You win the practice session!";
            } else {
                message += fmt::format("{0} wins the match", winnerName);
                if (!champ) {
                    message += "##Challenge Task Completed!";
                }
            }
            id = "ChallengeSuccess";
        } else {
            // When the lives ran out, the text already says so and no winner is named: a practice
            // session ends with "No lives remaining##Practice Over".
            if (!m_VisitGhostWon) {
                message += fmt::format("{0} wins the match", winnerName);
            }
            if (IsTask(m_MatchInfo, {Task::eSimplePractice})) {
                message += "Practice Over";
            } else if (!champ) {
                message += "##Challenge Failed";
            }
            id = "ChallengeFailed";
        }
        return;
    }
    if (IsTargetTask(m_MatchInfo)) {
        // A bonus round counts as a success however it ends, even on a frame-losing foul; the
        // other two target tasks fail on one.
        if (IsTask(m_MatchInfo, {Task::eBonusRound})) {
            message += "Bonus round over";
            id = "ChallengeSuccess";
        } else if (!frameLosingFoul) {
            message += "Challenge task successfully completed!";
            id = "ChallengeSuccess";
        } else {
            message += prefix + "Challenge Failed";
            id = "ChallengeFailed";
        }
    }
}

// Spends one life and returns what is left, or a negative number if there was none to spend. From
// 2 the text says 1 life remains, from 1 it says "Last chance", and from 0 it returns -1 with an
// id that depends on the task.
int GameController::DecrementMissesAndBuildMessageBoxInfo(std::string& messageSB,
                                                          std::string& messageEndedControlString) {
    // Without the display the controller keeps the count itself, as the display would.
    int lives = m_ExtraLivesCurrent > 0 ? --m_ExtraLivesCurrent : -1;
    // When there is a display, its count replaces the one just worked out. The stored copy is held
    // at zero or above, while the negative result still reaches the caller.
    if (m_Hud != nullptr) {
        lives = m_Hud->ChallengeExtraLivesDecrement();
        m_ExtraLivesCurrent = std::max(lives, 0);
    }
    if (lives >= 0) {
        messageSB += lives == 0
                         ? std::string("Last chance. You have no more lives remaining")
                         : fmt::format("You have {0} {1} remaining", lives, lives == 1 ? "life" : "lives");
        messageEndedControlString = "EndOfVisit";
        return lives;
    }
    if (IsTask(m_MatchInfo, {Task::eClearTheTable, Task::eAgainstTheClock})) {
        // A task that never granted lives leaves out the words about lives and reports only the
        // failure.
        messageSB += m_MatchInfo.GetChallengeInfo()->GetNumExtraLivesPerFrame() > 0
                         ? "No lives remaining##Challenge Task Failed."
                         : "Challenge Task Failed.";
        messageEndedControlString = "ChallengeFailed";
    } else if (IsTask(m_MatchInfo, {Task::eBonusRound})) {
        messageSB += "No lives remaining##Bonus round over";
        messageEndedControlString = "ChallengeSuccess";
    } else if (IsGhostOrPractice(m_MatchInfo)) {
        messageSB += "No lives remaining##";
        // Provisional: the caller sets m_VisitGhostWon, and ProcessEndOfGo_FrameWon then keeps
        // "WonFrame" or changes it to "ChallengeFailed" if the score ends the match.
        messageEndedControlString = "WonFrame";
    }
    return lives;
}

// SwapToOtherPlayer clears the flag in the four standard games, so it survives only if the turn
// never passed. The winner must also be human, the shooter and the one who broke this frame.
bool GameController::IsBreakAndRunWon(int winner, bool frameLosingFoul) const {
    return m_BreakAndRunFlag && !frameLosingFoul && !m_VisitGhostWon && winner == m_PlayerIndexCurrent &&
           winner == m_PlayerWhoBrokeOffThisFrameIndex && Seat(winner).IsHuman();
}

bool GameController::GetPushShotAvailableNextShotFlag() const {
    const Game game = m_MatchInfo.GetGameType();
    return (game == Game::e9Ball || game == Game::e10Ball) && !IsGhostOrPractice(m_MatchInfo);
}

// --- Helpers ---

void GameController::RespotWinningBall() {
    // A negative handle means there is no such ball to place, and the respot is skipped. The
    // target is a point near the foot spot, obtained from the game AI for this ball, not the bare
    // spot.
    const int handle = m_BallContainer->GetBallHandleFromName(m_Referee.GetWinningBallName());
    if (handle < 0 || m_Table == nullptr) {
        return;
    }
    PlaceBallAtPoint(handle, m_GameAI->GetSafePointNearPoint(m_Table->footSpotBH(), handle), true);
}

// For ghost and practice tasks only, as running out sets m_VisitGhostWon without asking which task
// it is. The balls are racked again in both cases.
void GameController::TakeLifeAndBreakAgain(const std::string& breakAgainText, std::string& message,
                                           std::string& id) {
    const int lives = DecrementMissesAndBuildMessageBoxInfo(message, id);
    if (lives >= 0) {
        // Replaces the text instead of adding to it, which drops the decrement's own sentence but
        // keeps its "EndOfVisit" id. One life left reads "You have 1 extra life remaining" after
        // the break text.
        message = breakAgainText + ExtraLivesText(lives);
    } else {
        m_VisitFrameOver = true;
        m_VisitGhostWon = true;
    }
    ReRackForANewBreak();
}

// Uses the breaking side of whoever is current, so any turn swap has to come first.
void GameController::ReRackForANewBreak() {
    SetupBallPositionsForStartOfFrame(
        false, false, m_PlayerInfos[static_cast<std::size_t>(m_PlayerIndexCurrent)].GetBreakingSide());
    SetBallsToStartPosition(true);
}

// These three fields belong together; ApplyEndOfGo resets the same three when the next shot is not
// a break.
void GameController::ArmTheBreak() {
    m_BreakFlag = true;
    m_BreakShotApplyStdBreakVelocities = true;
    m_BreakShotPhysicsAppliesTimeInBallFrames = d_BreakArmedFrames;
}

// Returns the score after one more frame and, in test mode, stores nothing: from 2 it answers 3
// and the stored score stays 2. When there is a display, its answer takes precedence over the
// local sum.
int GameController::PlayerScoreIncrement(int playerIndex, bool testButDontChange) {
    const std::size_t seat = playerIndex == 1 ? 1 : 0;
    int score = m_PlayerScores[seat] + 1;
    if (m_Hud != nullptr) {
        score = m_Hud->PlayerScoreIncrement(playerIndex, testButDontChange);
    }
    if (!testButDontChange) {
        m_PlayerScores[seat] = score;
    }
    return score;
}

int GameController::GetPlayerScore(int playerIndex) const {
    const std::size_t seat = playerIndex == 1 ? 1 : 0;
    if (m_Hud != nullptr) {
        return m_Hud->m_ScoreBar.GetScore(playerIndex);
    }
    return m_PlayerScores[seat];
}

// The outgoing player and the crowd are told first, while the current index still points at the
// old seat. With two seats, 1 - index turns 0 into 1 and 1 into 0.
void GameController::SwapToOtherPlayer(GameAITypes::EGameTypes eGameType, bool laggingFlag) {
    Seat(m_PlayerIndexCurrent).PlayerWaitingForTurn();
    if (m_Stadium != nullptr && m_Stadium->GetAmbienceController() != nullptr) {
        m_Stadium->GetAmbienceController()->PlayerEndTurn();
    }
    // Losing the turn ends a break-and-run in these four games; a swap during the lag does not,
    // and neither does one in 8BallBattle.
    if (!laggingFlag && (eGameType == Game::e8Ball || eGameType == Game::e8Ball_UPA ||
                         eGameType == Game::e9Ball || eGameType == Game::e10Ball)) {
        m_BreakAndRunFlag = false;
    }
    SetPlayerPlaying(1 - m_PlayerIndexCurrent, false);
}

// Works out the result by a test increment, so it has to run before the frame is really counted.
// With a target of 3 and a score already raised to 2, the test would give 3 and announce the match
// one frame early.
void GameController::PlayFrameEndedAmbientSFX(Referee::EJudgments /*judgement*/, bool frameLosingFoulFlag,
                                              int /*consecutiveFoulsCount*/, bool ghostWonFrame) {
    AmbienceController_Base* ambience = m_Stadium != nullptr ? m_Stadium->GetAmbienceController() : nullptr;
    if (ambience == nullptr) {
        return;
    }
    const int atTable = m_PlayerIndexCurrent;
    std::string event;
    if (!IsTargetTask(m_MatchInfo)) {
        const int winner = ghostWonFrame ? 1 : frameLosingFoulFlag ? 1 - atTable : atTable;
        const int score = PlayerScoreIncrement(winner, true);
        if (score < CalcFirstToFrames()) {
            event = "PlayerWonRack";
        } else if (!IsChallenge(m_MatchInfo)) {
            event = "PlayerWonMatch";
        } else if (frameLosingFoulFlag) {
            // A losing foul by seat 1 hands the match to seat 0, so the crowd cheers; by seat 0 it
            // fails the challenge.
            event = atTable == 1 ? "PlayerWonMatch" : "ChallengeFailed";
        } else {
            event = ghostWonFrame || atTable == 1 ? "ChallengeFailed" : "PlayerWonMatch";
        }
    } else {
        event = frameLosingFoulFlag && !IsTask(m_MatchInfo, {Task::eBonusRound}) ? "ChallengeFailed"
                                                                                 : "PlayerWonMatch";
    }
    ambience->GameSpecificEventTrigger(event, m_NearnessToMatchEndFrac);
}

// Runs for successful and failed challenges alike and clears the save point stored under this
// challenge's pack name, so the finished run cannot be resumed from it. Ordinary matches leave at
// once.
void GameController::MatchFinished_PreMessage_Process() {
    if (!IsChallenge(m_MatchInfo) || !Engine::ms_PersistentDataContainer) {
        return;
    }
    SavePointManager::ClearChampionshipSavePointData(
        *Engine::ms_PersistentDataContainer, m_MatchInfo.GetChallengeInfo()->GetChallengePackDataName());
}

}  // namespace zp
