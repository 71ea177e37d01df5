// The match controller's online side against a scripted peer: sync points, the peer's messages,
// remote shots and their ball states, the paired player's inactivity, the server's verdicts and
// the loss of the pairing, the connection or the lobby.
#include "match/network_match_fixture.h"

#include "online/lobby/NetworkLobby.h"
#include "online/sync/NetworkGameSync.h"
#include "platform/codec/NumberText.h"
#include "simulation/physics/BallContainer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zp::test {
namespace {

using Fields = std::vector<std::string>;

// Plays both ends of an online match in one process: the real controller runs frame by frame while
// the test supplies the peer's half by queueing messages or setting link state. A typical test
// builds a host or client match, which stops at the opening sync point, pushes a SYNC with
// matching seeds to get past it, feeds one event and runs a few frames. It then reads the
// controller, what the link recorded as sent, or the return record left for the front end. The
// frame step matters throughout, since frame counts stand for elapsed time: 0.25 s by default,
// 1/60 s where a shot is simulated. Tests that loop over rows tear the match down before replacing
// the link, because the controller was built on the link's raw pointer.
class NetworkMatchTest : public NetworkMatchFixture {};

// --- Sync points ---

TEST_F(NetworkMatchTest, SyncPointWaitsForThePeersSyncAndKeepsMessagesQueuedAheadOfIt) {
    BuildOnline(true);
    // Eight frames of 0.25 s are two seconds without an answer: our own SYNC has gone out, yet the
    // match must still be held at the sync point.
    Frames(8);
    EXPECT_TRUE(m_Link->HasSent("SYNC"));
    ASSERT_TRUE(m_Controller->GetState() == S::eGameWaitingToStartPlayerPlaying ||
                m_Controller->GetState() == S::eGameWaitingToStartPlayerPlayingNoDelay);
    // A message ahead of the peer's SYNC is acted on, not thrown away by the sync point.
    m_Link->Push({"PushOutCalled"});
    // Pushed second on purpose. The push-out stands in front of the SYNC in the queue, so the
    // match can reach the SYNC only by dealing with the other message first.
    PushOurSync();
    Frames(3);
    EXPECT_TRUE(m_Controller->IsPushShotActive());
    // An empty queue shows that both messages were consumed; together with the active push-out it
    // rules out that the first was skipped to get at the SYNC.
    EXPECT_EQ(m_Link->GetGamePairInfo().GetNumMessagesQueued(), 0u);
    EXPECT_NE(m_Controller->GetState(), S::eGameWaitingToStartPlayerPlaying);
    EXPECT_NE(m_Controller->GetState(), S::eGameWaitingToStartPlayerPlayingNoDelay);
}

// A sync wait that runs long shows the remote side's activity marker, not at once.
TEST_F(NetworkMatchTest, ALongSyncWaitShowsTheActivityMarkerAfterThreeAndAHalfSeconds) {
    BuildOnline(true);  // frames of 0.25 s
    const HudWidget& marker = m_Controller->GetHud()->GetOnlineActiveMarker();
    EXPECT_FALSE(marker.IsOn());
    // 12 frames of 0.25 s make 3.0 s, just short of the limit; the four below bring the wait to
    // 4.0 s, just past it.
    Frames(12);
    EXPECT_FALSE(marker.IsOn());
    Frames(4);
    EXPECT_TRUE(marker.IsOn());
    EXPECT_TRUE(m_Controller->GetState() == S::eGameWaitingToStartPlayerPlaying ||
                m_Controller->GetState() == S::eGameWaitingToStartPlayerPlayingNoDelay);
}

// Runs the same two mismatches on both roles. On the first, the host adopts the peer's seeds and
// the client keeps its own, so the two devices end up on one pair of seeds without a further
// exchange. The second mismatch is fatal for either role.
TEST_F(NetworkMatchTest, SeedsThatDifferAreTakenByTheHostOnceAndEndTheMatchTheSecondTime) {
    const RandomSimple::RandomSimpleSeed theirs(111u, 222u);
    for (const bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "client");
        m_Link->m_Sent.clear();
        BuildOnline(host);
        // Read from the controller at the sync point rather than assumed to be the start seeds 3
        // and 4, so the check holds even if numbers were drawn on the way here.
        const auto ours = m_Controller->GetRandomNetworkSynced()->GetSeed();
        m_Link->Push({"SYNC", std::to_string(theirs.seedW), std::to_string(theirs.seedZ)});
        Frames(1);
        EXPECT_FALSE(m_Controller->GetState() == S::eGameWaitingToStartPlayerPlaying ||
                     m_Controller->GetState() == S::eGameWaitingToStartPlayerPlayingNoDelay);
        const auto after = m_Controller->GetRandomNetworkSynced()->GetSeed();
        EXPECT_EQ(after.seedW, host ? theirs.seedW : ours.seedW);
        EXPECT_EQ(after.seedZ, host ? theirs.seedZ : ours.seedZ);
        // A first mismatch is repaired silently: the peer is not told of a desync and the match
        // moves on.
        EXPECT_FALSE(m_Link->HasSent("DESYNC"));

        // The next sync point differs again: the generators cannot be trusted any more.
        m_Controller->SetState(S::eGameWaitingToStartPlayerPlayingNoDelay, true);
        // Differs from both possible current seeds: the host now holds 111 and 222, the client its
        // own, so this is a mismatch in either pass.
        m_Link->Push({"SYNC", "5", "6"});
        Frames(2);
        EXPECT_TRUE(m_Link->HasSent("DESYNC"));
        EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "DeSync");
        const auto result = Result();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->m_ReturningToFrontReturnCode, Codes::eDesync);
        // Called by hand because the loop builds a second match. It has to come before the link is
        // replaced, while the pointer given to the controller is still valid.
        TearDown();
        m_Link = std::make_unique<ScriptedLink>();
    }
}

// With the CPU standing in for the client there is no peer to wait for. The queued message is a
// probe: it must still be in the queue at the end, with no push-out active.
TEST_F(NetworkMatchTest, VirtualNetworkClientPassesSyncPointsAtOnceAndReadsNoMessages) {
    m_Link->GetGamePairInfo().SetPairedAsHostUseCPUClient(true);
    m_Link->Push({"PushOutCalled"});
    Build(OnlineStart(true), true, 0.25, m_Link.get());
    // No SYNC is ever pushed in this test, so getting to play within 200 frames already shows that
    // the opening sync point did not wait.
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying, 200));
    m_Controller->SetState(S::eGameWaitingToStartPlayerPlaying, true);
    Frames(1);
    // One frame is enough to leave a sync point entered by hand, which an ordinary paired match
    // would hold until the peer's SYNC arrived.
    EXPECT_EQ(m_Controller->GetState(), S::eGameWaitingToStartPlayerPlaying1);
    EXPECT_FALSE(m_Controller->IsPushShotActive());
    EXPECT_EQ(m_Link->GetGamePairInfo().GetNumMessagesQueued(), 1u);
    // Nothing goes out either, not even our own SYNC.
    EXPECT_TRUE(m_Link->m_Sent.empty());
}

// --- Peer messages ---

TEST_F(NetworkMatchTest, OnePeerMessageIsActedOnPerTwentiethOfASecond) {
    // Frames of 0.01 s are finer than the 0.05 s message interval, so the gap between two messages
    // can be seen.
    BuildOnline(true, true, 1.0 / 100.0);
    m_Link->Push({"PushOutCalled"});
    // Called and cancelled alternate, so the push-out flag tells which message was acted on last,
    // while the queue length tells how many are left.
    m_Link->Push({"PushOutCancelled"});
    m_Link->Push({"PushOutCalled"});
    Frames(1);
    EXPECT_TRUE(m_Controller->IsPushShotActive());
    EXPECT_EQ(m_Link->GetGamePairInfo().GetNumMessagesQueued(), 2u);
    // 0.03 s after the first message the interval has not run out, so two stay queued. Three more
    // frames make 0.06 s: the cancel is taken and the third message still waits.
    Frames(3);
    EXPECT_EQ(m_Link->GetGamePairInfo().GetNumMessagesQueued(), 2u) << "0.03 s later";
    Frames(3);
    EXPECT_FALSE(m_Controller->IsPushShotActive());
    EXPECT_EQ(m_Link->GetGamePairInfo().GetNumMessagesQueued(), 1u) << "0.06 s later";
}

// Hands the rows straight to the message handler, bypassing the queue and its pacing, so the
// return value of each can be checked. A rejected message must leave no trace: no pending strike,
// no received ball states, no moved cue ball and no change of state.
TEST_F(NetworkMatchTest, MalformedPeerMessagesAreDroppedWithoutEffect) {
    BuildOnline(true);
    BallContainer& balls = *m_Controller->GetBallContainer();
    const Vector3 cueBefore = balls.GetBallPosition(m_Controller->GetCueBallHandle());
    // The accepted form: the type and ten values. The bad strikes below are this message with one
    // thing wrong, so a rejection can be put down to that one change.
    const Fields hit = {"CUEBALLHIT", "0.01", "0", "0.02", "0", "0.1", "0", "0.5", "0", "0.1", "1"};
    // In order, the strikes fail for too few fields, a nan, text that is no number, 1.5 where 0.5
    // is accepted, and an infinity. The ball positions fail for missing coordinates, a flag that
    // is neither True nor False, and 1e40, which is a valid decimal but exceeds the largest float,
    // about 3.4e38.
    const std::vector<Fields> rows = {
        {"CUEBALLHIT", "0.01", "0", "0.02"},
        {"CUEBALLHIT", "0.01", "nan", "0.02", "0", "0.1", "0", "0.5", "0", "0.1", "1"},
        {"CUEBALLHIT", "0.01", "0", "0.02", "0", "0.1", "0", "x", "0", "0.1", "1"},
        {"CUEBALLHIT", "0.01", "0", "0.02", "0", "0.1", "0", "1.5", "0", "0.1", "1"},
        {"CUEBALLHIT", "0.01", "0", "0.02", "0", "0.1", "0", "0.5", "0", "inf", "1"},
        {"BallInHandCueBallPos", "True", "0.5"},
        {"BallInHandCueBallPos", "Yes", "0.5", "0.1", "1"},
        {"BallInHandCueBallPos", "False", "0.5", "1e40", "1"},
    };
    for (const Fields& row : rows) {
        SCOPED_TRACE(NetworkMessageFrame::JoinFields(row));
        EXPECT_FALSE(m_Controller->Network_ProcessPeerMessage(row));
    }
    EXPECT_FALSE(m_Controller->IsNetworkHitCueballMessagePending());
    EXPECT_FALSE(m_Controller->IsNetworkBallStatesReceived());
    // Compared exactly, not within a tolerance, since a dropped message must not touch the
    // position at all.
    EXPECT_EQ(balls.GetBallPosition(m_Controller->GetCueBallHandle()), cueBefore);
    EXPECT_EQ(m_Controller->GetState(), S::eGameWaitingToStartPlayerPlaying);
    // The well-formed strike is kept for the remote turn.
    EXPECT_TRUE(m_Controller->Network_ProcessPeerMessage(hit));
    EXPECT_TRUE(m_Controller->IsNetworkHitCueballMessagePending());
    // A type nobody handles is taken off the queue and ignored.
    m_Link->Push({"NoSuchType", "1"});
    Frames(1);
    EXPECT_EQ(m_Link->GetGamePairInfo().GetNumMessagesQueued(), 0u);
}

// Sends the messages one after another into a single running match, so each step starts from the
// state the one before left. DESYNC comes last because it ends the match.
TEST_F(NetworkMatchTest, EachPeerMessageTypeHasItsEffect) {
    BuildOnline(true);
    PushOurSync();
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying, 40));

    m_Link->Push({"PushOutCalled"});
    Frames(1);
    EXPECT_TRUE(m_Controller->IsPushShotActive());
    EXPECT_EQ(m_Controller->GetLastNoticeText(), "Push Out Called");
    m_Link->Push({"PushOutCancelled"});
    Frames(1);
    EXPECT_FALSE(m_Controller->IsPushShotActive());
    EXPECT_EQ(m_Controller->GetLastNoticeText(), "Push Out Cancelled");

    // The cue ball in hand follows the peer's; only a final position fixes it.
    m_Controller->SetBallInHandActive(true);
    BallContainer& balls = *m_Controller->GetBallContainer();
    const Vector3 cue = balls.GetBallPosition(m_Controller->GetCueBallHandle());
    // Height is left as it was; x and z move by different amounts and in opposite directions, so
    // swapped or dropped coordinates would show.
    const Vector3 moved(cue.x + 0.25f, cue.y, cue.z - 0.5f);
    // The False flag marks the position as not final, which is why ball in hand must still be
    // active afterwards. Nine significant digits are enough to carry a float through text
    // unchanged.
    m_Link->Push({"BallInHandCueBallPos", "False", NumberText::FormatG9(moved.x), NumberText::FormatG9(moved.y),
                 NumberText::FormatG9(moved.z)});
    Frames(1);
    EXPECT_NEAR(balls.GetBallPosition(m_Controller->GetCueBallHandle()).x, moved.x, 1e-5f);
    EXPECT_NEAR(balls.GetBallPosition(m_Controller->GetCueBallHandle()).z, moved.z, 1e-5f);
    EXPECT_TRUE(m_Controller->IsBallInHandActive());

    const int before = m_Controller->GetPlayerIndexCurrent();
    m_Link->Push({"ControlGivenBack"});
    Frames(1);
    EXPECT_EQ(m_Controller->GetPlayerIndexCurrent(), 1 - before);
    // The name is read after the turn has passed, so the text must name the player who now comes
    // to the table, not the one who gave up control.
    EXPECT_EQ(m_Controller->GetGameStateMessageText(),
              "Control given back##" + m_Controller->GetPlayerNameNatural() + " to play");

    m_Link->Push({"DESYNC"});
    Frames(1);
    EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "DeSync");
    EXPECT_EQ(m_Controller->GetGameStateMessageText(), "Game Server\nopponent de-sync");
    const auto result = RunUntilResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_ReturningToFrontReturnCode, Codes::eDesync);
}

// Ends in the same change of turn as ControlGivenBack but with its own wording, so the two
// messages must not be merged into one text.
TEST_F(NetworkMatchTest, PushOutGivenBackPassesTheTurn) {
    BuildOnline(true);
    PushOurSync();
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying, 40));
    const int before = m_Controller->GetPlayerIndexCurrent();
    m_Link->Push({"PushOutGivenBack"});
    Frames(1);
    EXPECT_EQ(m_Controller->GetPlayerIndexCurrent(), 1 - before);
    EXPECT_EQ(m_Controller->GetGameStateMessageText(),
              "Push Out given back##" + m_Controller->GetPlayerNameNatural() + " to play");
}

TEST_F(NetworkMatchTest, TheOpponentsShotClockExpiryEndsTheRemoteVisit) {
    BuildOnline(false);  // the host (seat 0, remote here) breaks
    PushOurSync();
    ASSERT_TRUE(RunUntil(S::eGameNetworkOtherPlayerPlaying, 40));
    std::vector<GameController::VisitRecord> visits;
    // Attached once the remote turn has begun, so the single visit expected below can only be the
    // one the expiry closes.
    m_Controller->SetVisitListener([&visits](const GameController::VisitRecord& v) { visits.push_back(v); });
    m_Link->Push({"ShotClockExpired"});
    Frames(2);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_TRUE(visits[0].m_ShotClockExpired);
    // Seat 0 is the host, which is remote on this client: the expired clock is charged to the
    // opponent, not to this device's player.
    EXPECT_EQ(visits[0].m_PlayerIndex, 0);
}

TEST_F(NetworkMatchTest, PeerQuitEndsTheMatchAsTheOpponentQuittingAndLogsTheVerdict) {
    LogCapture log;
    BuildOnline(true);
    m_Link->Push({"PeerQuit"});
    Frames(2);
    std::string reason;
    // The call gives two answers, the reason code as its result and the matching text through the
    // argument.
    EXPECT_EQ(m_Link->GetReasonForDisconnect(reason), NetworkBase::EDisconnectReasons::eOtherSideQuit);
    EXPECT_EQ(reason, "OtherSideQuit");
    const auto result = Result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_ReturningToFrontReturnCode, Codes::eOpponentQuit);
    EXPECT_TRUE(result->m_ReturningToFrontKeyValueData->count("BPIFrac1000"));
    // Comparing the whole list also checks that the verdict is logged exactly once, not again on
    // the second frame.
    EXPECT_EQ(log.LinesStartingWith("match: returning to the front end"),
              std::vector<std::string>{"match: returning to the front end: eOpponentQuit"});
}

// While the other player aims, the view toggle swaps between the spectator and the plan view.
TEST_F(NetworkMatchTest, TheViewToggleDuringTheRemoteTurnSwapsTheSpectatorAndPlanViews) {
    BuildOnline(false, true, 1.0 / 60.0);
    PushOurSync();
    ASSERT_TRUE(RunUntil(S::eGameNetworkOtherPlayerPlaying, 200));
    Hud& hud = *m_Controller->GetHud();
    Frames(2);
    EXPECT_EQ(hud.GetHudMode(), Hud::EHudMode::eHud_Remote_PreShot);
    // Two presses from the spectator view: the first must lead to the plan view and the second
    // back again, with the remote turn undisturbed by either.
    for (const Hud::EHudMode expected : {Hud::EHudMode::eHud_Remote_PreShot_PlanView,
                                         Hud::EHudMode::eHud_Remote_PreShot}) {
        hud.PostCommand("ViewToggle", "Pressed");
        Frames(2);
        EXPECT_EQ(hud.GetHudMode(), expected);
        EXPECT_EQ(m_Controller->GetState(), S::eGameNetworkOtherPlayerPlaying);
    }
}

// --- Remote shots and their ball states ---

class RemoteShotTest : public NetworkMatchFixture {
protected:
    // Plays the host's break on a host device and keeps what it sent to the peer.
    void PlayBreakOnTheHost() {
        // The same 1/60 s step and default seeds are used on the client later, so both devices
        // simulate the break under the same conditions.
        BuildOnline(true, true, 1.0 / 60.0);
        PushOurSync();
        ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying, 200));
        m_Hud = m_Controller->GetHud();
        ASSERT_NE(m_Hud, nullptr);
        m_Hud->PostCommand("CueBallHit", "True:0.8:0.5:0.6");
        Frames(1);
        ASSERT_EQ(m_Controller->GetState(), S::eGamePlayerPlayingBallsInMotion);
        // The balls have to settle and the match reach its next sync point before the ball states
        // can be collected; 3000 frames allow 50 s of play.
        ASSERT_TRUE(RunUntilSyncPoint(3000));
        // Copied out before the teardown, since the recorded messages go away with the link.
        // LastSent searches from the newest message back and returns an empty list if the type was
        // never sent, which the checks below catch.
        m_HostHit = m_Link->LastSent("CUEBALLHIT");
        m_HostBallStates = m_Link->LastSent("BallStates");
        ASSERT_EQ(m_HostHit.size(), 11u);
        ASSERT_FALSE(m_HostBallStates.empty());
        TearDown();
        m_Link = std::make_unique<ScriptedLink>();
    }

    // The client device at the remote break, with the host's strike queued.
    void StartTheRemoteBreakOnTheClient() {
        BuildOnline(false, true, 1.0 / 60.0);
        PushOurSync();
        ASSERT_TRUE(RunUntil(S::eGameNetworkOtherPlayerPlaying, 200));
        // Queued only after the remote turn has started; the wait for balls in motion then shows
        // that the strike was taken up and played.
        m_Link->Push(m_HostHit);
        ASSERT_TRUE(RunUntil(S::eGamePlayerPlayingBallsInMotion, 400));
    }

    // Set and used only inside PlayBreakOnTheHost, which tears down the match it came from; the
    // tests themselves do not read it.
    Hud* m_Hud = nullptr;
    Fields m_HostHit;
    Fields m_HostBallStates;
};

TEST_F(RemoteShotTest, ARemoteShotReplayedFromItsStrikeRestsBitEqualWithTheShootersTable) {
    PlayBreakOnTheHost();
    // Created after the host's half, so the lines counted below come from the client alone.
    LogCapture log;
    StartTheRemoteBreakOnTheClient();
    // Arrives while this device's own replay is still rolling, so the comparison has to wait for
    // the local balls to come to rest.
    m_Link->Push(m_HostBallStates);
    ASSERT_TRUE(RunUntilSyncPoint(3000));
    EXPECT_EQ(log.LinesStartingWith("network sync: "),
              std::vector<std::string>{"network sync: shot 1: ball states bit-equal"});
    // The shooter's table is this device's now.
    BallContainer& balls = *m_Controller->GetBallContainer();
    const Vector3 cue = balls.GetBallPosition(m_Controller->GetCueBallHandle());
    // The message has 17 leading fields, then eight for each ball in handle order, so ball n
    // starts at 17 + 8n. A ball's x is at offset 0 and its z at offset 2.
    const std::size_t cueFirst = 17 + 8 * static_cast<std::size_t>(m_Controller->GetCueBallHandle());
    // Comparing the nine-digit text is as strict as comparing the floats, because two different
    // floats never share it.
    EXPECT_EQ(NumberText::FormatG9(cue.x), m_HostBallStates[cueFirst]);
    EXPECT_EQ(NumberText::FormatG9(cue.z), m_HostBallStates[cueFirst + 2]);
}

TEST_F(RemoteShotTest, ADifferentBallIsNamedInTheLogAndTheShootersTableIsApplied) {
    PlayBreakOnTheHost();
    LogCapture log;
    StartTheRemoteBreakOnTheClient();
    Fields altered = m_HostBallStates;
    // Gives 33, the x of ball 2. Shifting it by 0.01 leaves the other balls as the replay computes
    // them, so the log may name ball 2 and no other.
    const std::size_t ball2x = 17 + 8 * 2;
    altered[ball2x] = NumberText::FormatG9(NumberText::ParseFloat(altered[ball2x]).value() + 0.01f);
    m_Link->Push(altered);
    ASSERT_TRUE(RunUntilSyncPoint(3000));
    EXPECT_EQ(log.LinesStartingWith("network sync: "),
              std::vector<std::string>{"network sync: shot 1: ball states differ (balls 2)"});
    // The altered value wins over the locally simulated one: on a difference the shooter's table
    // is taken over and the match goes on, unlike a difference in ball count.
    EXPECT_EQ(NumberText::FormatG9(m_Controller->GetBallContainer()->GetBallPosition(2).x), altered[ball2x]);
}

TEST_F(RemoteShotTest, BallStatesForAnotherBallCountAreADesync) {
    PlayBreakOnTheHost();
    StartTheRemoteBreakOnTheClient();
    // Eight fields are one ball, so the message is still cut at a ball boundary but describes one
    // ball too few.
    Fields shorter(m_HostBallStates.begin(), m_HostBallStates.end() - 8);
    m_Link->Push(shorter);
    // Waits for the return record instead of a sync point, since this match is expected to end;
    // the limit of 3000 frames leaves time for the break to settle.
    for (int i = 0; i < 3000 && !Result(); ++i) {
        Frames(1);
    }
    EXPECT_TRUE(m_Link->HasSent("DESYNC"));
    const auto result = Result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_ReturningToFrontReturnCode, Codes::eDesync);
    // The refused message does not count as a completed remote shot.
    EXPECT_EQ(m_Controller->GetNetworkRemoteShotCount(), 0);
}

// --- The paired player's inactivity ---

TEST_F(NetworkMatchTest, InactivityPopUpTextShowsTheSecondsLeftInPlaceOfTheMarks) {
    const std::string head =
        "Opponent has gone inactive##They will be automatically disconnected if they don't return##";
    // -999 leaves out the countdown line, while other negatives are shown as 0. Seconds are
    // rounded to the nearest whole, 9.4 to 9 and 9.6 to 10, and padded on the right to two
    // characters so the text keeps its width. Huge values stop at 1000000.
    const std::map<float, std::string> rows = {
        {-999.0f, head},
        {-2.0f, head + "0  seconds until disconnect#"},
        {9.4f, head + "9  seconds until disconnect#"},
        {9.6f, head + "10 seconds until disconnect#"},
        {39.2f, head + "39 seconds until disconnect#"},
        {1.0e30f, head + "1000000 seconds until disconnect#"},
    };
    for (const auto& [seconds, text] : rows) {
        EXPECT_EQ(GameController::Network_OtherPlayerInactiveText(seconds), text) << seconds;
    }
}

TEST_F(NetworkMatchTest, InactivePeerPausesTheMatchUntilItReturns) {
    BuildOnline(true);
    const float now = Engine::ms_TimeUpdateStartTimeReal;
    // The absence is measured from this start time. After 0.5 s the pop-up is still off; six more
    // frames bring it to 2.0 s, by which time it must be on and the match paused.
    m_Link->PeerInBackground(true, now);
    Frames(2);  // 0.5 s: not yet
    EXPECT_EQ(m_Controller->GetOtherPlayerInactiveState(),
              GameController::Network_OtherPlayerInactive_EStates::eOtherPlayerInactiveMessageOff);
    Frames(6);
    EXPECT_EQ(m_Controller->GetOtherPlayerInactiveState(),
              GameController::Network_OtherPlayerInactive_EStates::eOtherPlayerInactiveMessageOn);
    EXPECT_TRUE(m_Controller->IsPaused());
    m_Link->PeerTimeRemaining(9.4f);
    Frames(1);
    EXPECT_EQ(m_Controller->GetOtherPlayerInactiveText(), GameController::Network_OtherPlayerInactiveText(9.4f));
    // The match is paused here, yet the countdown has to keep running: 9.4 less one frame of 0.25
    // s is 9.15.
    Frames(1);  // counts down by the frame time
    EXPECT_EQ(m_Controller->GetOtherPlayerInactiveText(), GameController::Network_OtherPlayerInactiveText(9.15f));
    m_Link->PeerInBackground(false, now);
    Frames(1);
    EXPECT_EQ(m_Controller->GetOtherPlayerInactiveState(),
              GameController::Network_OtherPlayerInactive_EStates::eOtherPlayerInactiveMessageOff);
    EXPECT_FALSE(m_Controller->IsPaused());
}

TEST_F(NetworkMatchTest, InactivityCountNoticesFollowWhoWentInactiveAndWhoseTurnItIs) {
    BuildOnline(true);
    PushOurSync();
    ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying, 40));
    ASSERT_EQ(m_Controller->GetPlayerIndexCurrent(), 0);
    struct Row {
        const char* who;
        int count;
        float lastInactive;
        bool ourTurn;
        const char* notice;  // empty: none
    };
    // A count of 1 says "again", a higher one "too many times", and 0 gives no notice. Our own
    // lapses are announced whoever is at the table. The opponent's are announced only during their
    // turn, and only if the last spell reached 1.5 s, so 1.5 passes and 1.4 does not.
    const Row rows[] = {
        {"Us", 1, 0.0f, true, "WARNING##Going Inactive again will forfeit the match"},
        {"Us", 3, 0.0f, false, "WARNING##Going Inactive too many times will forfeit the match"},
        {"Us", 0, 0.0f, true, ""},
        {"Them", 1, 1.5f, false, "INFO##If the other player goes Inactive again they will forfeit the match"},
        {"Them", 2, 5.0f, false, "INFO##If the other player goes Inactive too many times they will forfeit the match"},
        {"Them", 1, 1.4f, false, ""},
        {"Them", 1, 5.0f, true, ""},
        {"Them", 0, 5.0f, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.who) + " " + std::to_string(row.count) + (row.ourTurn ? " our turn" : ""));
        // The turn is switched by changing role, not player: seat 0 stays current, and it belongs
        // to this device as host but to the peer as client. This relies on the seat check above.
        row.ourTurn ? m_Link->BeHost() : m_Link->BeClient();
        // Plants a known text, so a row without a notice can be told by that text still being
        // there.
        m_Controller->NonModalMessageBoxTriggerSimple("before", MessagePopUpForm::EPopUpTypes::eNonModalSingleInstance,
                                                      MessagePopUpForm::EMessageBoxSizes::eAutoSize, 0.0f, 0.9f, 1.0f);
        m_Link->PeerInactiveCount(row.who, row.count, row.lastInactive);
        Frames(1);
        EXPECT_EQ(m_Controller->GetLastNoticeText(), *row.notice ? row.notice : "before");
        // The pending flag is cleared even when no notice is shown; otherwise the same count would
        // be looked at again on the next frame.
        EXPECT_FALSE(m_Link->GetPeerInactiveCntPendingFlag());
    }
}

TEST_F(NetworkMatchTest, TooManyInactiveSpellsForfeitTheMatchOnTheGameServer) {
    using T = NetworkBase::EInactiveTooManyTimesStates;
    struct Row {
        T state;
        const char* text;
        Codes code;
        bool withRating;
    };
    const Row rows[] = {
        {T::eTooMany_Us, "You went 'Inactive' too many times##Game forfeited",
         Codes::eAntiCheat_WeCheated_InactiveTooManyTimes, false},
        {T::eTooMany_Them, "Other player went 'Inactive' too many times##You win the match by default",
         Codes::eAntiCheat_TheyCheated_InactiveTooManyTimes, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        BuildOnline(true);
        m_Link->TooManyTimes(row.state);
        Frames(1);
        EXPECT_FALSE(Result()) << "not on a game server: no verdict";
        // The forfeit state was already set for the frame before, so the change of network type
        // alone brings on the verdict.
        Engine::m_eNetworkType = Engine::NetworkTypes::ZanthGameServer;
        Frames(1);
        EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "InactiveTooManyTimes");
        EXPECT_EQ(m_Controller->GetGameStateMessageText(), row.text);
        EXPECT_FALSE(m_Controller->GetNetworkNeedToBePaired());
        const auto result = RunUntilResult();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->m_ReturningToFrontReturnCode, row.code);
        // The key-value data is optional, so its presence is tested before the lookup. The rating
        // entry is expected when the opponent forfeits, not when we do.
        EXPECT_EQ(result->m_ReturningToFrontKeyValueData.has_value() &&
                      result->m_ReturningToFrontKeyValueData->count("BPIFrac1000") == 1,
                  row.withRating);
        TearDown();
        m_Link = std::make_unique<ScriptedLink>();
    }
}

// --- Loss of the pairing, the connection, the lobby ---

TEST_F(NetworkMatchTest, LossOfThePairingEndsTheMatchByItsReason) {
    using R = NetworkBase::EDisconnectReasons;
    struct Row {
        const char* name;
        R reason;
        bool popUpOn;
        bool justResumed;
        const char* box;  // empty: none
        Codes code;
    };
    // Three rows share one disconnect reason and differ in circumstances. With the inactivity
    // pop-up up, the loss counts as the opponent quitting; just after this device was resumed, it
    // is held against us; otherwise it is a plain disconnection. The two rows that end as a quit
    // show no box.
    const Row rows[] = {
        {"other side quit", R::eOtherSideQuit, false, false, "", Codes::eOpponentQuit},
        {"gone while inactive", R::eOtherSideDisconnected, true, false, "", Codes::eOpponentQuit},
        {"disconnected", R::eOtherSideDisconnected, false, false, "OtherPlayerDisconnected",
         Codes::eOtherSideDisconnected},
        {"disconnected as we resumed", R::eOtherSideDisconnected, false, true,
         "AntiCheatWeCheated_InactiveForcedOpponentToQuit", Codes::eAntiCheat_WeCheated_InactiveForcedOpponentToQuit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BuildOnline(true);
        if (row.popUpOn) {
            // A start time five seconds in the past puts the peer beyond the inactivity delay at
            // once, so one frame is enough to bring the pop-up on.
            m_Link->PeerInBackground(true, Engine::ms_TimeUpdateStartTimeReal - 5.0f);
            Frames(1);
            ASSERT_EQ(m_Controller->GetOtherPlayerInactiveState(),
                      GameController::Network_OtherPlayerInactive_EStates::eOtherPlayerInactiveMessageOn);
        }
        if (row.justResumed) {
            // Pausing and resuming with no frame in between makes the resume as recent as it can
            // be when the disconnect arrives.
            m_Runtime->SetApplicationPaused(true);
            m_Runtime->SetApplicationPaused(false);
        }
        // Rows without a box are checked against this earlier value, since the message ID need not
        // be empty at that point.
        const std::string idBefore = m_Controller->GetGameStateMessageIDString();
        m_Link->Disconnect(row.reason, "gone");
        Frames(1);
        EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), *row.box ? std::string(row.box) : idBefore);
        if (*row.box != '\0') {
            EXPECT_EQ(m_Controller->GetGameStateMessageText(),
                      std::string(row.reason == R::eOtherSideDisconnected && row.justResumed
                                      ? "Other player disconnected whilst game was inactive##No points awarded to "
                                        "either player"
                                      : "Other Player Disconnected"));
        }
        const auto result = RunUntilResult();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->m_ReturningToFrontReturnCode, row.code);
        TearDown();
        m_Link = std::make_unique<ScriptedLink>();
    }
}

class UnconnectedLink : public ScriptedLink {
public:
    // Reports a partial connection rather than none, so the test also fixes that anything short of
    // a full connection counts as lost.
    EConnectedStates IsConnectedToServer() const override { return EConnectedStates::ePartiallyConnected; }
};

TEST_F(NetworkMatchTest, LostServerConnectionShowsItsMessage) {
    UnconnectedLink link;
    Build(OnlineStart(true), true, 0.25, &link);
    // The box may already have been passed, leaving the match finished, so a return record is
    // accepted in place of the waiting state.
    ASSERT_TRUE(RunUntil(S::eModalGameStateMessageBoxWaitingToComeOn, 100) || Result());
    EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "LostConnectionToServer");
    EXPECT_EQ(m_Controller->GetGameStateMessageText(), "Lost connection\nto server");
    EXPECT_FALSE(m_Controller->GetNetworkNeedToBePaired());
}

TEST_F(NetworkMatchTest, LobbyErrorOnTheGameServerEndsThePairingWithItsBox) {
    BuildOnline(true);
    NetworkLobby lobby;
    Engine::ms_NetworkLobby = &lobby;
    // Set together with the lobby pointer, before the frame that looks at the error, because the
    // case under test is a lobby error on the game server.
    Engine::m_eNetworkType = Engine::NetworkTypes::ZanthGameServer;
    lobby.SetError(NetworkLobby::ELobbyErrorCodes::eTimeout, "slow");
    Frames(1);
    std::string reason;
    EXPECT_EQ(m_Link->GetReasonForDisconnect(reason), NetworkBase::EDisconnectReasons::eNetworkError);
    // Built from a fixed prefix and the name of the error code; the detail text "slow" does not
    // appear in it.
    EXPECT_EQ(reason, "LobbyError-eTimeout");
    EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "LobbyServerError");
    EXPECT_EQ(m_Controller->GetGameStateMessageText(), "Lobby Server\nreports an error");
    EXPECT_FALSE(m_Controller->GetNetworkNeedToBePaired());
    // The lobby is a local object and the engine holds a bare pointer to it, so the pointer is
    // cleared before the object goes out of scope. The checks above are EXPECTs, which do not
    // leave the test early, so this line is reached even when one fails.
    Engine::ms_NetworkLobby = nullptr;
}

}  // namespace
}  // namespace zp::test
