// The end of a visit in a game scene: judgements into what follows (next seat, ball in hand,
// respot, message and identifier, the next break, push-out and hand-back), the challenge lives,
// the break-and-run rule, the cue ball's best spot, and whole frames through to the front end.
#include "match/ReturnFromGameInfo.h"
#include "match/match_fixture.h"

#include <cmath>

namespace zp::test {
namespace {

using J = Referee::EJudgments;
using Task = GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;
using Decision = GameController::EndOfGoDecision;

// Returns the referee's own wording for a judgement, taken from the string the call fills in; its
// return value is not needed here. Expected foul messages are built from this text, so rewording a
// foul in the referee does not break the tables below.
std::string Reason(J judgement) {
    std::string reason;
    Referee::IsThisABallInHandJudgement(judgement, reason);
    return reason;
}

// No shots are rolled in these tests. The build helpers bring a match to the first shot, and Apply
// then hands the controller a ready-made decision, so what follows from a judgement is checked
// apart from how the referee reached it.
class EndOfGoTest : public MatchFixture {
protected:
    // A hand-to-hand match at its first shot, with the break already struck unless asked.
    void BuildAtTheTable(EGameTypes game, int firstTo = 3, bool breakShot = false, bool withHud = true,
                         bool winnerBreaks = false) {
        // The ASSERT below is why this helper returns void: it leaves the helper, not the calling
        // test, when the match never reaches the table.
        GlobalsGame::GameStartInfo start = StartInfo(game);
        start.m_MatchInfo.SetFirstToFrames(firstTo);
        start.m_MatchInfo.SetWinnerBreaks(winnerBreaks);
        Build(start, withHud);
        ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
        // The start arms the break and gives ball in hand. Clearing both puts seat 0 in an
        // ordinary visit, so the judgement is not read as the outcome of a break. With breakShot
        // set both stay on, and the caller decides when the break counts as struck.
        if (!breakShot) {
            m_Controller->SetBreakShotFlag(false);
            m_Controller->SetBallInHandActive(false);
        }
    }

    // Builds a one-seat challenge on a layout of one object ball and the cue ball. The lives are
    // passed twice to the record. Unlike BuildAtTheTable this leaves the break flag as the start
    // set it, so a test that depends on the flag sets it itself.
    void BuildChallenge(Task task, int lives, int firstTo = 2, EGameTypes game = EGameTypes::e9Ball) {
        GlobalsGame::GameStartInfo start = StartInfo(game);
        start.m_MatchInfo.SetMatchMode(EMatchModes::eSinglePlayerChallenge);
        start.m_MatchInfo.SetFirstToFrames(firstTo);
        start.m_MatchInfo.SetChallengeInfo(GameController::MatchInfo::ChallengeInfoContainer(
            "Pack", task, Referee::EBallGroups::eOpenTable, 0, 0, 5, lives, lives, 45, 0, 8, 3,
            "OneBall:0:1:CueBall:0:-2", -1, {}, false, true));
        Build(start);
        ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    }

    // Turns one judgement into the controller's end of go and returns the judgement it settled on.
    // The foul count is taken as given, so the three-foul rule can be tested with a single call.
    // An expired shot clock is a separate argument and not part of the decision.
    J Apply(J judgement, int fouls = 0, bool cueSpot = false, bool winRespot = false, bool clock = false) {
        Decision decision;
        decision.m_Judgement = judgement;
        decision.m_ConsecutiveFoulsCount = fouls;
        decision.m_CueballNeedsSpotting = cueSpot;
        decision.m_WinningBallNeedsRespotting = winRespot;
        return m_Controller->ApplyEndOfGo(decision, clock);
    }
};

// Seat 0 is Ann and plays the visit in each row; seat 1 is Bob. When a rack ends, the expected
// values describe the start of the next one: on the third foul Bob wins, alternate break also
// makes him the breaker, and so ball in hand and the break flag are both on.
TEST_F(EndOfGoTest, JudgementsIntoWhatFollows) {
    // The fields down to clock are the input and the rest is what must follow. The identifier and
    // text are std::string because several rows join them at run time with the referee's reason.
    const struct Row {
        const char* name;
        EGameTypes game;
        bool breakShot;
        bool pushOut;
        J judgement;
        int fouls;
        bool clock;
        int nextSeat;
        bool ballInHand;
        std::string id;
        std::string text;
        // The state follows from the message in this table. An empty text goes on without the
        // delay, a text waits before the next visit, and the two-foul warning is modal and has to
        // be shown first.
        S state;
        bool breakNext;
        // A push-out is offered after a good break in 9-ball; the same judgement on an 8-ball
        // break leaves this false.
        bool pushNext;
        // After a push-out the incoming player may give the shot back, which is this flag. The one
        // below it covers an illegal 8-ball break, where control itself can be handed back. The
        // two are separate flags, and no row expects both.
        bool giveBack;
        bool handBack;
    } rows[] = {
        {"legal pot keeps the table", EGameTypes::e9Ball, false, false, J::eNothing, 0, false, 0, false, "",
         "", S::eGameWaitingToStartPlayerPlayingNoDelay, false, false, false, false},
        {"no pot passes", EGameTypes::e9Ball, false, false, J::eNoBallPotted, 0, false, 1, false,
         "EndOfVisit", "No ball potted##Bob to play", S::eGameWaitingToStartPlayerPlaying, false, false,
         false, false},
        {"foul gives ball in hand", EGameTypes::e9Ball, false, false, J::eHitWrongBall, 1, false, 1, true,
         "BallInHand", "Foul Shot: " + Reason(J::eHitWrongBall) + "##Bob gets Ball In Hand",
         S::eGameWaitingToStartPlayerPlaying, false, false, false, false},
        {"shot clock", EGameTypes::e9Ball, false, false, J::eNoBallHit, 1, true, 1, true, "BallInHand",
         "Out of Time!!!##Bob gets Ball In Hand", S::eGameWaitingToStartPlayerPlaying, false, false, false,
         false},
        {"second foul warns, modal", EGameTypes::e9Ball, false, false, J::eHitWrongBall, 2, false, 1, true,
         "BallInHand",
         "Foul Shot: " + Reason(J::eHitWrongBall) +
             "##TWO FOULS##Another foul is loss of rack!##Bob gets Ball In Hand",
         S::eModalGameStateMessageBoxWaitingToComeOn, false, false, false, false},
        {"third foul loses the rack", EGameTypes::e9Ball, false, false, J::eHitWrongBall, 3, false, 1, true,
         "WonFrame", "Three consecutive fouls##Bob wins the rack##Alternate Break##Bob to break",
         S::eGameWaitingToStartPlayerPlaying, true, false, false, false},
        {"eight ball potted illegally", EGameTypes::e8Ball, false, false, J::eEightBallPottedIllegally, 1,
         false, 1, true, "WonFrame",
         "Eight ball potted illegally##Bob wins the rack##Alternate Break##Bob to break",
         S::eGameWaitingToStartPlayerPlaying, true, false, false, false},
        {"frame won", EGameTypes::e9Ball, false, false, J::eFrameWon, 0, false, 1, true, "WonFrame",
         "Ann wins the rack##Alternate Break##Bob to break", S::eGameWaitingToStartPlayerPlaying, true, false,
         false, false},
        {"missed pack", EGameTypes::e9Ball, true, false, J::eMissedPackOnBreak, 0, false, 1, true,
         "EndOfVisit", "Missed Pack!!##Bob to break", S::eGameWaitingToStartPlayerPlaying, true, false, false,
         false},
        {"illegal break", EGameTypes::e8Ball, true, false, J::eIllegalBreakControlPasses, 0, false, 1, false,
         "EndOfVisit", "Illegal break##Control passes", S::eGameWaitingToStartPlayerPlaying, false, false,
         false, true},
        {"too few balls to the rails", EGameTypes::e8Ball, true, false, J::eNotEnoughBallsDrivenToTheRails, 0,
         false, 1, false, "EndOfVisit", "Illegal break#4 balls must hit a rail##Control passes",
         S::eGameWaitingToStartPlayerPlaying, false, false, false, true},
        {"9-ball break offers a push-out", EGameTypes::e9Ball, true, false, J::eNothing, 0, false, 0, false,
         "", "", S::eGameWaitingToStartPlayerPlayingNoDelay, false, true, false, false},
        {"8-ball break offers none", EGameTypes::e8Ball, true, false, J::eNothing, 0, false, 0, false, "", "",
         S::eGameWaitingToStartPlayerPlayingNoDelay, false, false, false, false},
        {"push-out passes silently", EGameTypes::e9Ball, false, true, J::eNoBallPotted, 0, false, 1, false,
         "", "", S::eGameWaitingToStartPlayerPlayingNoDelay, false, false, true, false},
        {"battle passes every visit", EGameTypes::e8BallBattle, false, false, J::eNothing, 0, false, 1, false,
         "", "", S::eGameWaitingToStartPlayerPlayingNoDelay, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BuildAtTheTable(row.game, 3, row.breakShot);
        // BuildAtTheTable leaves ball in hand on for a break row. It is cleared here so that the
        // value read after the judgement comes from Apply and not from the start; a row such as
        // the 9-ball push-out offer expects it to be off.
        if (row.breakShot) {
            m_Controller->SetBallInHandActive(false);  // the break has been struck
        }
        m_Controller->SetPushShotActiveForTests(row.pushOut);
        std::vector<GameController::VisitRecord> visits;
        // The listener holds a reference to this iteration's vector, so the match has to be torn
        // down before the vector goes out of scope.
        m_Controller->SetVisitListener([&](const GameController::VisitRecord& r) { visits.push_back(r); });
        // The judgement comes back unchanged in each row, even where it costs the rack: a third
        // foul is still reported as the foul that was played, not as a frame won.
        EXPECT_EQ(Apply(row.judgement, row.fouls, false, false, row.clock), row.judgement);
        EXPECT_EQ(m_Controller->GetPlayerIndexCurrent(), row.nextSeat);
        EXPECT_EQ(m_Controller->IsBallInHandActive(), row.ballInHand);
        // For a silent outcome the controller's current message is not compared. The visit record
        // below still has to carry an empty identifier and text.
        if (!row.id.empty()) {
            EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), row.id);
            EXPECT_EQ(m_Controller->GetGameStateMessageText(), row.text);
        }
        EXPECT_EQ(m_Controller->GetState(), row.state);
        EXPECT_EQ(m_Controller->GetBreakShotFlag(), row.breakNext);
        EXPECT_EQ(m_Controller->GetPushShotAvailableFlag(), row.pushNext);
        EXPECT_EQ(m_Controller->GetPushShotCanGiveItBackAvailable(), row.giveBack);
        EXPECT_EQ(m_Controller->GetHandControlBackAvailableFlag(), row.handBack);
        // One end of go must report exactly one visit. The ASSERT also protects the indexing that
        // follows.
        ASSERT_EQ(visits.size(), 1u);
        // The record names the seat that played the visit, while m_NextPlayerIndex names the seat
        // that comes next. They are equal when the table is kept.
        EXPECT_EQ(visits[0].m_PlayerIndex, 0);
        EXPECT_EQ(visits[0].m_ShotClockExpired, row.clock);
        EXPECT_EQ(visits[0].m_MessageID, row.id);
        EXPECT_EQ(visits[0].m_MessageText, row.text);
        EXPECT_EQ(visits[0].m_NextPlayerIndex, row.nextSeat);
        EXPECT_EQ(visits[0].m_BallInHand, row.ballInHand);
        // Called by hand so that the next row starts from a fresh match. GoogleTest calls TearDown
        // once more after the test body, so the fixture's TearDown has to bear being run twice.
        TearDown();
    }
}

TEST_F(EndOfGoTest, TwoFoulsWarningInANetworkMatchNamesWhoIsOnThem) {
    // The warning is worded from the local seat's side. Seat 0 fouling reads "You are on TWO
    // FOULS" and Bob gets the cue ball; seat 1 fouling reads "Opponent is on TWO FOULS" and Ann
    // gets it.
    for (const int fouler : {0, 1}) {
        SCOPED_TRACE(fouler);
        QuietLink link;
        Build(StartInfo(EGameTypes::e9Ball, EMatchModes::eOnlineFriendly), true, 0.25, &link);
        // The match is not run to the table first. Choosing the seat is enough, since the test
        // looks at the message and its modal flag and not at the state.
        m_Controller->SetPlayerPlaying(fouler, false);
        Apply(J::eHitWrongBall, 2);
        const std::string warning = fouler == 1
                                        ? "Opponent is on TWO FOULS#Another foul is loss of rack!##Ann"
                                        : "You are on TWO FOULS#Another foul is loss of rack!##Bob";
        EXPECT_EQ(m_Controller->GetGameStateMessageText(),
                  "Foul Shot: " + Reason(J::eHitWrongBall) + "##" + warning + " gets Ball In Hand");
        EXPECT_TRUE(m_Controller->GetGameStateMessageModal());
        TearDown();
    }
}

TEST_F(EndOfGoTest, FramesCountToTheMatchAndTheNextBreaker) {
    // Winner breaks: Ann wins, breaks again; Bob wins the match from his own table.
    BuildAtTheTable(EGameTypes::e9Ball, 2, false, false, true);
    // A won frame goes to the seat at the table, here Ann, for 1-0 in a race to 2.
    Apply(J::eFrameWon);
    EXPECT_EQ(m_Controller->GetGameStateMessageText(), "Ann wins the rack##Winner Breaks##Ann to break");
    EXPECT_EQ(m_Controller->GetPlayerWhoBrokeOffThisFrameIndex(), 0);
    // The new frame is racked and armed for the break.
    EXPECT_TRUE(m_Controller->GetBreakShotFlag());
    EXPECT_TRUE(m_Controller->IsBallInHandActive());
    EXPECT_EQ(m_Controller->GetPlayerScore(0), 1);
    // The new rack armed the break again, so both flags are cleared once more before the next
    // judgement, as BuildAtTheTable does for the first frame.
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    m_Controller->SetBreakShotFlag(false);
    m_Controller->SetBallInHandActive(false);
    // Puts Bob at the table so that the next won frame is his. The score becomes 1-1, and with
    // winner breaks he also opens the third rack.
    m_Controller->SetPlayerPlaying(1, false);
    Apply(J::eFrameWon);
    EXPECT_EQ(m_Controller->GetGameStateMessageText(), "Bob wins the rack##Winner Breaks##Bob to break");
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    EXPECT_EQ(m_Controller->GetPlayerIndexCurrent(), 1);
    m_Controller->SetBreakShotFlag(false);
    m_Controller->SetBallInHandActive(false);
    // Bob's second rack reaches the two needed, so the same judgement now ends the match, with a
    // modal message and no word about a next break.
    Apply(J::eFrameWon);
    EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "MatchFinished");
    EXPECT_EQ(m_Controller->GetGameStateMessageText(), "Bob wins the match");
    EXPECT_TRUE(m_Controller->GetGameStateMessageModal());
    EXPECT_EQ(m_Controller->GetPlayerScore(0), 1);
    EXPECT_EQ(m_Controller->GetPlayerScore(1), 2);
    EXPECT_EQ(m_Controller->GetPlayerIndexWinner(), 1);
    // "We" is the local side, seat 0, so Bob's win counts as a loss and reaches the front end as
    // WeWon = False.
    EXPECT_FALSE(m_Controller->DidWeWinMatch());
    ASSERT_TRUE(RunUntil(S::eReturnToFrontEnd, 400));
    const auto result = GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_ReturningToFrontReturnCode, GameController::EGameEndedReturnCodes::eNormalEnd);
    EXPECT_EQ(result->m_ReturningToFrontKeyValueData,
              (std::map<std::string, std::string>{{"WeWon", "False"}}));
}

TEST_F(EndOfGoTest, RespotsAndTheCueBallsBestSpot) {
    BuildAtTheTable(EGameTypes::e9Ball);
    BallContainer& balls = *m_Controller->GetBallContainer();
    const Table& table = *m_Controller->GetTable();
    const int cue = balls.GetBallHandleFromName("CueBall");
    const int nine = balls.GetBallHandleFromName("NineBall");
    // Both balls are taken out of play first, so that finding them in play later proves that the
    // end of go put them back.
    balls.SetBallInPlay(cue, false, true);
    balls.SetBallInPlay(nine, false, true);
    // The two flags ask for separate things: the first true has the cue ball spotted, the second
    // has the winning ball returned.
    Apply(J::eCueBallPotted, 1, true, true);
    ASSERT_TRUE(balls.IsBallInPlay(cue));
    ASSERT_TRUE(balls.IsBallInPlay(nine));
    // The nine near the foot spot, the cue ball on a free grid point.
    const Vector3 ninePos = balls.GetBallPosition(nine);
    // No shot has been played, so the rack still stands around the foot spot and the nine may not
    // fit exactly on it. The 1.5 ft leaves room for the nearest free place.
    EXPECT_LT(std::hypot(ninePos.x - table.footSpotBH().x, ninePos.z - table.footSpotBH().z), 1.5f);
    const Vector3 spot = balls.GetBallPosition(cue);
    const Vector3& centre = table.centrePositionInFeetBH();
    // The search grid steps an eighth of the width across and a sixteenth of the length along,
    // counted from the table's centre. Dividing the offset by the step gives a whole number on a
    // grid point: a quarter of the width to one side is column 2.
    const float column = (spot.x - centre.x) / (table.widthInFeet() * 0.125f);
    const float row = (spot.z - centre.z) / (table.lengthInFeet() * 0.0625f);
    EXPECT_NEAR(column, std::round(column), 1e-4f);
    EXPECT_NEAR(row, std::round(row), 1e-4f);
    // The cue ball's own handle is passed so that it is left out. It now lies on this very spot
    // and would otherwise be the closest ball, at distance 0.
    EXPECT_GT(m_Controller->GetGameAI()->GetDistanceOfClosestBallToPoint(spot, cue), 0.375f);
    // The search is repeatable: from the same table it finds the same spot.
    m_Controller->BallInHandPlaceCueBallAtBestSpot();
    EXPECT_FLOAT_EQ(balls.GetBallPosition(cue).x, spot.x);
    EXPECT_FLOAT_EQ(balls.GetBallPosition(cue).z, spot.z);
}

// Calls the life counter directly, without a judgement. Two lives allow two misses and the third
// ends the task: 2 to 1 gives "1 life remaining", 1 to 0 gives "Last chance", and a miss at 0
// fails the challenge.
TEST_F(EndOfGoTest, LivesByTask) {
    const struct {
        Task task;
        int lives;
        // One entry per miss in order, all played on the same match, so that the count carries
        // over from one entry to the next.
        std::vector<std::pair<std::string, std::string>> takes;  // text, identifier per life taken
    } rows[] = {
        {Task::eClearTheTable,
         2,
         {{"You have 1 life remaining", "EndOfVisit"},
          {"Last chance. You have no more lives remaining", "EndOfVisit"},
          {"No lives remaining##Challenge Task Failed.", "ChallengeFailed"}}},
        {Task::eAgainstTheClock, 0, {{"Challenge Task Failed.", "ChallengeFailed"}}},
        {Task::eBonusRound, 0, {{"No lives remaining##Bonus round over", "ChallengeSuccess"}}},
        {Task::eGhost, 3, {{"You have 2 lives remaining", "EndOfVisit"}}},
        {Task::eSimplePractice, 0, {{"No lives remaining##", "WonFrame"}}},
        {Task::eCPUOpponent, 0, {{"", "unchanged"}}},
    };
    // What running out of lives means depends on the task. A bonus round ends as a success, and
    // practice loses the rack, its text ending in "##" so that the rack result can follow. Against
    // a computer opponent no lives are counted.
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.task));
        BuildChallenge(row.task, row.lives);
        for (const auto& [text, id] : row.takes) {
            std::string message;
            // Starts with a marker value so that a task which leaves the identifier alone can be
            // told from one which writes an empty string.
            std::string control = "unchanged";
            m_Controller->DecrementMissesAndBuildMessageBoxInfo(message, control);
            EXPECT_EQ(message, text);
            EXPECT_EQ(control, id);
        }
        TearDown();
    }
}

TEST_F(EndOfGoTest, ChallengeVisits) {
    {
        SCOPED_TRACE("practice, one life, illegal break: break again");
        // The single life pays for the illegal break, 1 to 0, and the player breaks again. No
        // other seat takes over, so there is no control to hand back.
        BuildChallenge(Task::eSimplePractice, 1);
        Apply(J::eNotEnoughBallsDrivenToTheRails);
        EXPECT_EQ(m_Controller->GetGameStateMessageText(),
                  "Illegal break#4 balls must hit a rail##Break Again.##You have no extra lives remaining");
        EXPECT_EQ(m_Controller->GetPlayerIndexCurrent(), 0);
        EXPECT_TRUE(m_Controller->GetBreakShotFlag());
        EXPECT_FALSE(m_Controller->GetHandControlBackAvailableFlag());
        TearDown();
    }
    {
        SCOPED_TRACE("practice, no lives, no pot: the frame goes to seat 1");
        // A race to 3 keeps the match going after the lost rack. The frame is credited to seat 1,
        // yet Ann breaks the next one because she is the one practising.
        BuildChallenge(Task::eSimplePractice, 0, 3);
        Apply(J::eNoBallPotted);
        EXPECT_EQ(m_Controller->GetGameStateMessageText(),
                  "No ball potted##No lives remaining##Bob wins the rack##Ann to break");
        EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "WonFrame");
        EXPECT_EQ(m_Controller->GetPlayerScore(1), 1);
        TearDown();
    }
    {
        SCOPED_TRACE("bonus round, a foul with no lives: over, modal success");
        BuildChallenge(Task::eBonusRound, 0);
        Apply(J::eCueBallPotted, 1, true);
        EXPECT_EQ(m_Controller->GetGameStateMessageText(),
                  "Foul Shot: " + Reason(J::eCueBallPotted) + "##No lives remaining##Bonus round over");
        EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "ChallengeSuccess");
        EXPECT_TRUE(m_Controller->GetGameStateMessageModal());
        // 2 is the coin level before an object ball is potted; the foul ended the round without
        // raising it.
        EXPECT_EQ(m_Controller->GetChallengeBonusCoinsCurrent(), 2);
        ASSERT_TRUE(RunUntil(S::eReturnToFrontEnd, 400));
        const auto result = GlobalsGame::ReturnFromGameInfo::LoadFromEngine();
        ASSERT_TRUE(result);
        // A challenge reports ChallengeResult to the front end, where a match between two seats
        // reports WeWon.
        EXPECT_EQ(result->m_ReturningToFrontKeyValueData,
                  (std::map<std::string, std::string>{{"ChallengeResult", "Success"}}));
        TearDown();
    }
    {
        SCOPED_TRACE("clear the table, cleared");
        BuildChallenge(Task::eClearTheTable, 1);
        Apply(J::eFrameWon);
        EXPECT_EQ(m_Controller->GetGameStateMessageText(), "Challenge task successfully completed!");
        EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "ChallengeSuccess");
        TearDown();
    }
    {
        SCOPED_TRACE("computer opponent: a missed pack passes the break");
        BuildChallenge(Task::eCPUOpponent, 0);
        // A missed pack is a break judgement, so the break flag is set explicitly before it is
        // applied.
        m_Controller->SetBreakShotFlag(true);
        Apply(J::eMissedPackOnBreak);
        EXPECT_EQ(m_Controller->GetGameStateMessageText(), "Missed Pack!!##Bob to break");
        EXPECT_EQ(m_Controller->GetPlayerIndexCurrent(), 1);
        TearDown();
    }
    {
        SCOPED_TRACE("computer opponent: the player's eight-ball foul ends the match");
        // With a race to 1 the rack lost by the foul is also the match, so the text names Bob as
        // match winner and the identifier reports the failed challenge.
        BuildChallenge(Task::eCPUOpponent, 0, 1, EGameTypes::e8Ball);
        Apply(J::eEightBallPottedIllegally, 1);
        EXPECT_EQ(m_Controller->GetGameStateMessageText(),
                  "Eight ball potted illegally##Bob wins the match!!##Challenge Failed");
        EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "ChallengeFailed");
    }
}

// Checks which crowd event is chosen from the task, the race length and who really won. In
// hand-to-hand a race to 3 makes the win a rack, and a race to 1 makes it the match.
TEST_F(EndOfGoTest, CrowdReactionToAFramesEnd) {
    const struct {
        std::optional<Task> task;  // none: a hand-to-hand match
        int firstTo;
        int atTable;
        // A frame-losing foul turns the result round: the seat at the table loses. Against the
        // computer, seat 1 at the table with such a foul means the player won, and without it the
        // computer did.
        bool frameLosingFoul;
        // In a ghost challenge the seat at the table does not tell who won, so the ghost's win is
        // passed in separately.
        bool ghostWon;
        const char* event;
    } rows[] = {
        {std::nullopt, 3, 0, false, false, "PlayerWonRack"},
        {std::nullopt, 1, 1, true, false, "PlayerWonMatch"},
        {Task::eCPUOpponent, 1, 0, true, false, "ChallengeFailed"},
        {Task::eCPUOpponent, 1, 1, true, false, "PlayerWonMatch"},
        {Task::eCPUOpponent, 1, 1, false, false, "ChallengeFailed"},
        {Task::eGhost, 1, 0, false, true, "ChallengeFailed"},
        {Task::eGhost, 1, 0, false, false, "PlayerWonMatch"},
        {Task::eClearTheTable, 1, 0, true, false, "ChallengeFailed"},
        {Task::eBonusRound, 1, 0, true, false, "PlayerWonMatch"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.event);
        if (row.task) {
            BuildChallenge(*row.task, 0, row.firstTo);
        } else {
            BuildAtTheTable(EGameTypes::e9Ball, row.firstTo);
        }
        m_Controller->SetPlayerPlaying(row.atTable, false);
        Stadium* stadium = m_Runtime->GetWorld().FindObject("Stadium")->GetComponent<Stadium>();
        ASSERT_NE(stadium->GetAmbienceController(), nullptr);
        m_Controller->PlayFrameEndedAmbientSFX(J::eFrameWon, row.frameLosingFoul, 0, row.ghostWon);
        // Looks at the last call alone, as the stadium may have logged other ambience calls while
        // the match was starting.
        EXPECT_EQ(stadium->GetAmbienceController()->GetCalls().back(),
                  std::string("GameSpecificEventTrigger:") + row.event);
        // Only a preview: the score is not changed.
        EXPECT_EQ(m_Controller->GetPlayerScore(0) + m_Controller->GetPlayerScore(1), 0);
        TearDown();
    }
}

// The flag says that the frame can still be run out from the break. IsBreakAndRunWon combines it
// with the winning seat, compared with the breaker, and with whether the frame was lost by a foul.
TEST_F(EndOfGoTest, BreakAndRunOnlyForAFrameRunFromTheWinnersOwnBreak) {
    BuildAtTheTable(EGameTypes::e9Ball, 3);
    EXPECT_TRUE(m_Controller->GetBreakAndRunFlag());
    EXPECT_TRUE(m_Controller->IsBreakAndRunWon(0, false));
    // Ann (the breaker) fouls the frame away: Bob never played a shot.
    EXPECT_FALSE(m_Controller->IsBreakAndRunWon(1, true));
    // After a swap nobody can run the frame any more.
    Apply(J::eNoBallPotted);
    // The miss passed the table to Bob. That ends the chance for this frame, also for Bob, who did
    // not break it.
    EXPECT_FALSE(m_Controller->GetBreakAndRunFlag());
    EXPECT_FALSE(m_Controller->IsBreakAndRunWon(1, false));
    // The next frame can be run again from its break.
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
    // Bob is at the table now and takes the rack. Ann broke the first frame, so under alternate
    // break Bob opens the next, and the two checks at the end name him as the one seat that can
    // run it.
    Apply(J::eFrameWon);
    EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "WonFrame");
    EXPECT_TRUE(m_Controller->GetBreakAndRunFlag());
    EXPECT_EQ(m_Controller->GetPlayerWhoBrokeOffThisFrameIndex(), 1);
    EXPECT_TRUE(m_Controller->IsBreakAndRunWon(1, false));
    EXPECT_FALSE(m_Controller->IsBreakAndRunWon(0, false));
}

}  // namespace
}  // namespace zp::test
