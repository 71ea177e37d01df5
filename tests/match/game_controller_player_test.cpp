// The human turn of the match controller: the display's commands read in one frame, the turn's
// step stopping at the first state change, rack presses and their number checks, manual aim and
// the ghost ball, the rack rings, chalk bought with coins, and the view toggle.
#include "app/globals/GlobalsGameServices.h"
#include "match/match_fixture.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/progress/WalletAndInventory.h"
#include "profile/store/PersistentDataContainer.h"
#include "profile/store/PersistentDataGame.h"
#include "profile/store/SavePointManager.h"
#include "ui/popups/MessagePopUp.h"

#include <cmath>

namespace zp::test {
namespace {

using Groups = Referee::EBallGroups;
using Ring = HudBallsShooting::ERingTypes;
using Aim = GameAITypes::EAutoAimTypes;

// Every match test below starts from this fixture: it builds a match, runs it to the person's
// first turn, posts display commands as text, and steps frames so the controller reads them.
class GameControllerPlayerTest : public MatchFixture {
protected:
    // Runs the match up to the first moment the person may play, so posted commands are read by
    // the turn's step. The display pointer is fetched again for each match, because tests that
    // loop over cases build several.
    void StartTurn(EGameTypes game) {
        Build(StartInfo(game));
        ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
        m_Hud = m_Controller->GetHud();
        ASSERT_NE(m_Hud, nullptr);
    }

    BallContainer& Balls() { return *m_Controller->GetBallContainer(); }
    // The controller and the ball container work with handles, while the tests and the rack speak
    // of ball numbers, so numbers go through here first.
    int Handle(int number) { return Balls().GetBallHandleFromNumber(number); }

    // Not owned. It belongs to the match built last and is replaced by the next StartTurn.
    Hud* m_Hud = nullptr;
};

// A press arrives as the text of a rack number, and which ball it means depends on the player's
// group. The table of cases covers both that translation and the numbers that must be turned away.
TEST_F(GameControllerPlayerTest, RackPressSelectsOnlyObjectBallsInPlay) {
    struct Case {
        EGameTypes m_Game;
        Groups m_Group;
        const char* m_Text;
        int m_Ball;  // 0: nothing selected
    };
    // For a stripes player rack numbers 1 to 7 stand for the ball eight higher, so "3" gives 3 + 8
    // = 11 and "7" gives 15. The black is "8" on that rack, but "16" on an open table or for
    // spots. The upper limit follows the game too: "10" is refused in 9-ball and accepted in
    // 10-ball.
    const Case cases[] = {
        {EGameTypes::e8Ball, Groups::eOpenTable, "3", 3},
        {EGameTypes::e8Ball, Groups::eOpenTable, "16", 8},
        {EGameTypes::e8Ball, Groups::eSpots, "16", 8},
        {EGameTypes::e8Ball, Groups::eStripes, "3", 11},
        {EGameTypes::e8Ball, Groups::eStripes, "8", 8},
        {EGameTypes::e8Ball, Groups::eStripes, "7", 15},
        // The cue ball, numbers past the rack and text without a number select nothing.
        {EGameTypes::e8Ball, Groups::eOpenTable, "0", 0},
        {EGameTypes::e8Ball, Groups::eStripes, "9", 0},
        {EGameTypes::e8Ball, Groups::eOpenTable, "17", 0},
        {EGameTypes::e8Ball, Groups::eOpenTable, "999", 0},
        {EGameTypes::e8Ball, Groups::eOpenTable, "x3", 0},
        {EGameTypes::e9Ball, Groups::eOpenTable, "9", 9},
        {EGameTypes::e9Ball, Groups::eOpenTable, "10", 0},
        {EGameTypes::e9Ball, Groups::eOpenTable, "16", 0},
        {EGameTypes::e10Ball, Groups::eOpenTable, "10", 10},
        {EGameTypes::e10Ball, Groups::eOpenTable, "11", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.m_Text) + " in game " + std::to_string(static_cast<int>(c.m_Game)));
        StartTurn(c.m_Game);
        // Groups are set only after the match has started. The first argument is the group of the
        // player at the table, the second the opponent's, and the two must differ.
        if (c.m_Group != Groups::eOpenTable) {
            const Groups other = c.m_Group == Groups::eStripes ? Groups::eSpots : Groups::eStripes;
            m_Controller->GetReferee().SetBallGroups(c.m_Group, other);
        }
        // The controller may already have an aiming ball of its own choice, so a refused press is
        // checked against this value and not against an empty handle.
        const int before = m_Controller->GetAimingObjectBallHandle();
        m_Hud->PostCommand("HudBallPressed", c.m_Text);
        Frames(1);
        EXPECT_EQ(m_Controller->GetState(), S::eGamePlayerPlaying);
        if (c.m_Ball == 0) {
            EXPECT_EQ(m_Controller->GetAimingObjectBallHandle(), before);
            EXPECT_FALSE(m_Controller->IsObjectBallSelectedManually());
        } else {
            EXPECT_EQ(m_Controller->GetAimingObjectBallHandle(), Handle(c.m_Ball));
            EXPECT_TRUE(m_Controller->IsObjectBallSelectedManually());
        }
        // Ends this case's match before the next one is built. The framework calls TearDown once
        // more after the test, so it has to tolerate running twice.
        TearDown();
    }
}

TEST_F(GameControllerPlayerTest, RackPressOnAPottedBallSelectsNothing) {
    StartTurn(EGameTypes::e9Ball);
    // Takes the 5 out of play without a shot, as if it had been potted.
    Balls().SetBallInPlay(Handle(5), false, true);
    const int before = m_Controller->GetAimingObjectBallHandle();
    m_Hud->PostCommand("HudBallPressed", "5");
    Frames(1);
    EXPECT_EQ(m_Controller->GetAimingObjectBallHandle(), before);
    // The 6 is still on the table. Selecting it shows that presses do work in this match, so the 5
    // was refused for being out of play.
    m_Hud->PostCommand("HudBallPressed", "6");
    Frames(1);
    EXPECT_EQ(m_Controller->GetAimingObjectBallHandle(), Handle(6));
}

// Two commands are posted before one frame runs. The turn's step must leave the second one
// untouched once the first has moved the controller to another state.
TEST_F(GameControllerPlayerTest, TurnStopsAtTheFirstStateChange) {
    // Each first command changes the state; the strike posted in the same frame must not be played.
    struct Case {
        const char* m_Key;
        const char* m_Value;
        S m_State;
    };
    const Case cases[] = {
        {"CueNotChalked", "True", S::eModalGameStateMessageBoxWaitingToComeOn},
        {"ChallengeClockExpired", "True", S::eModalGameStateMessageBoxWaitingToComeOn},
        {"ChalkBoost", "Ask", S::eModalGameStateMessageBoxWaitingToComeOn},
        {"ChalkBoostBuyNow", "Ask", S::eModalGameStateMessageBoxWaitingToComeOn},
        {"ChalkButton", "Buy5", S::eModalGameStateMessageBoxWaitingToComeOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Key);
        StartTurn(EGameTypes::e9Ball);
        // Kept for an exact comparison later: even one step of motion from a played strike would
        // change the position.
        const Vector3 cue = m_Controller->GetCueBallPosition();
        m_Hud->PostCommand(c.m_Key, c.m_Value);
        m_Hud->PostCommand("CueBallHit", "True:0.5:0.5:0.5");
        Frames(1);
        EXPECT_EQ(m_Controller->GetState(), c.m_State);
        // Peeking does not consume the command, so a value still present means the step returned
        // before it got as far as the strike.
        EXPECT_TRUE(m_Hud->PeekCommunicationData("CueBallHit").has_value()) << "the strike was read";
        EXPECT_EQ(Balls().GetBallPosition(m_Controller->GetCueBallHandle()), cue);
        TearDown();
    }
}

TEST_F(GameControllerPlayerTest, GivingControlBackEndsTheStepBeforeTheStrike) {
    StartTurn(EGameTypes::e9Ball);
    // Only the third offer is switched on, the one that allows control to be handed back.
    m_Controller->SetPushShotOffers(false, false, true);
    m_Hud->PostCommand("HandControlBackStatus", "GiveItBack");
    m_Hud->PostCommand("CueBallHit", "True:0.5:0.5:0.5");
    Frames(1);
    // Player 0 began the turn, so index 1 means the table has passed to the opponent within the
    // single frame.
    EXPECT_EQ(m_Controller->GetPlayerIndexCurrent(), 1);
    EXPECT_NE(m_Controller->GetState(), S::eGamePlayerPlayingBallsInMotion);
    EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "EndOfVisit");
    EXPECT_EQ(m_Controller->GetGameStateMessageText(), "Control given back##Bob to play");
}

TEST_F(GameControllerPlayerTest, PushOutIsActiveExactlyWhenTheDisplaySaysOn) {
    StartTurn(EGameTypes::e9Ball);
    m_Controller->SetPushShotOffers(true, false, false);
    // The comparison is exact and case matters: "on" leaves the push inactive. The closing "On"
    // shows that the push can be called again after being switched off, all within one turn.
    const std::pair<const char*, bool> values[] = {{"On", true}, {"Off", false}, {"on", false}, {"On", true}};
    for (const auto& [value, active] : values) {
        m_Hud->PostCommand("PushShotStatus", value);
        Frames(1);
        EXPECT_EQ(m_Controller->IsPushShotActive(), active) << value;
        EXPECT_EQ(m_Controller->GetState(), S::eGamePlayerPlaying);
    }
}

TEST_F(GameControllerPlayerTest, StrikeIsPlayedWithTheCurvedPower) {
    StartTurn(EGameTypes::e9Ball);
    m_Hud->PostCommand("CueBallHit", "True:0.5:0.5:0.6");
    Frames(1);
    EXPECT_EQ(m_Controller->GetState(), S::eGamePlayerPlayingBallsInMotion);
    // The last field of the strike text is the power as posted, not the fraction played: 0.6 comes
    // out as 0.5. Code that compares the two has to allow for the curve.
    EXPECT_FLOAT_EQ(m_Controller->GetHitCueballPowerFrac(), 0.5f);
    EXPECT_FALSE(m_Controller->IsBallInHandActive());
}

TEST_F(GameControllerPlayerTest, BadStrikeTextIsNotAStrike) {
    StartTurn(EGameTypes::e9Ball);
    // The texts are one field short, not a number, "nan" and empty. The "nan" case matters because
    // standard float parsing accepts it, so a successful parse alone does not prove the value
    // usable. No text changes the state, so one match serves for all of them.
    for (const char* text : {"True:0.5:0.5", "True:a:0.5:0.5", "True:nan:0.5:0.5", ""}) {
        m_Hud->PostCommand("CueBallHit", text);
        Frames(1);
        EXPECT_EQ(m_Controller->GetState(), S::eGamePlayerPlaying) << text;
    }
}

// One match is followed through the whole life of manual aim, and each angle checked builds on the
// steps before it, so the order of the blocks matters.
TEST_F(GameControllerPlayerTest, ManualAimTurnsInStepsAndAimsAtTheGhostBallOrTheCushion) {
    StartTurn(EGameTypes::e9Ball);
    ASSERT_EQ(m_Hud->GetHudMode(), Hud::EHudMode::eHud_User_Shooting);
    const Vector3 cue = m_Controller->GetCueBallPosition();
    // Read before manual aim is switched on, because the starting angle must carry on from the
    // automatic aim without a jump.
    const Vector3 aim = m_Controller->GetAimPoint();
    m_Hud->PostCommand("ManualAimActive", "True");
    Frames(1);
    ASSERT_TRUE(m_Controller->IsManualAimActive());
    // With x first and z second, angle 0 points straight up the table along +z and grows towards
    // +x. The same convention gives the direction (sin, 0, cos) further down.
    const float start = std::atan2(aim.x - cue.x, aim.z - cue.z);
    EXPECT_NEAR(m_Controller->GetManualAimAngleInRadians(), start, 1e-6f);
    // Up the table the first ball of the rack is met: the aim is the ghost ball, about two radii
    // short (the path search keeps a hair of clearance).
    const Vector3 ghost = m_Controller->GetAimPoint();
    // Finds the rack ball closest to the ghost ball, measured in the table plane only. At contact
    // two centres are two radii apart, and the tolerance of 0.005 takes in the clearance.
    float nearest = 1e9f;
    for (int n = 1; n <= 9; ++n) {
        const Vector3 d = Balls().GetBallPosition(Handle(n)) - ghost;
        nearest = std::min(nearest, std::sqrt(d.x * d.x + d.z * d.z));
    }
    EXPECT_NEAR(nearest, 2.0f * GameController::d_BallRadius, 5e-3f);

    m_Hud->PostCommand("ManualAim_MovementFine", "Left");
    Frames(1);
    // Left lowers the angle, and one fine step is 0.002 radians.
    EXPECT_NEAR(m_Controller->GetManualAimAngleInRadians(), start - 0.002f, 1e-6f);
    m_Hud->PostCommand("ManualAim_MovementSpin", "Right");
    Frames(1);
    // A spin step is 0.008 radians, four fine steps: -0.002 + 0.008 leaves the aim 0.006 to the
    // right of the start.
    EXPECT_NEAR(m_Controller->GetManualAimAngleInRadians(), start + 0.006f, 1e-6f);

    // In the plan view the movement commands wait.
    m_Hud->SetHudMode(Hud::EHudMode::eHud_User_PlanView);
    m_Hud->PostCommand("ManualAim_MovementSpin", "Left");
    Frames(1);
    EXPECT_NEAR(m_Controller->GetManualAimAngleInRadians(), start + 0.006f, 1e-6f);
    m_Hud->SetHudMode(Hud::EHudMode::eHud_User_Shooting);

    // Turned round, nothing is on the line down the table: the aim is on the cushion.
    for (int i = 0; i < 393; ++i) {
        m_Hud->PostCommand("ManualAim_MovementSpin", "Right");
        Frames(1);
    }
    const Vector3 back = m_Controller->GetAimPoint();
    EXPECT_LT(back.z, cue.z);
    // Unit vector of the current aim, built from the angle so that the cushion point is worked out
    // independently of the controller's own aim point.
    const Vector3 u(std::sin(m_Controller->GetManualAimAngleInRadians()), 0.0f,
                    std::cos(m_Controller->GetManualAimAngleInRadians()));
    const Vector3 cushion = m_Controller->GetGameAI()->CalcBallHitPositionOnCushion(cue, u);
    EXPECT_NEAR((back - cushion).Magnitude(), 0.0f, 1e-4f);

    m_Hud->PostCommand("ManualAimActive", "False");
    Frames(1);
    EXPECT_FALSE(m_Controller->IsManualAimActive());
}

// The conversion is a static function, so no match is built. Only a pot that can be made as things
// stand earns the success ring; one that is possible but too hard counts as a failure, while one
// that lacks only chalk has a ring of its own.
TEST(GameControllerRingTest, AimTypesMapToRings) {
    const std::pair<Aim, Ring> cases[] = {
        {Aim::eSuccess, Ring::eSuccess},
        {Aim::eSuccessWithAimingErrorForAI, Ring::eSuccess},
        {Aim::eSuccessRequiresChalk, Ring::eNeedsChalk},
        {Aim::eNotSet, Ring::eFailure},
        {Aim::eSuccessButTooHard, Ring::eFailure},
        {Aim::eBallBetweenBoth, Ring::eFailure},
        {Aim::eIllegalBallToAimAt, Ring::eFailure},
    };
    for (const auto& [aim, ring] : cases) {
        EXPECT_EQ(GameController::ConvertAimTypeToRingType(aim), ring) << static_cast<int>(aim);
    }
}

TEST_F(GameControllerPlayerTest, ViewToggleSwitchesBetweenShootingAndPlanView) {
    StartTurn(EGameTypes::e9Ball);
    // The same text is posted both times, so the result depends on the mode the display is in and
    // not on the command.
    m_Hud->PostCommand("ViewToggle", "Pressed");
    Frames(1);
    EXPECT_EQ(m_Hud->GetHudMode(), Hud::EHudMode::eHud_User_PlanView);
    m_Hud->PostCommand("ViewToggle", "Pressed");
    Frames(1);
    EXPECT_EQ(m_Hud->GetHudMode(), Hud::EHudMode::eHud_User_Shooting);
}

// Adds a wallet kept in an in-memory profile. The wallet belongs to the fixture and outlives the
// single matches, so one test can run several matches with it.
class GameControllerChalkTest : public GameControllerPlayerTest {
protected:
    // The keys and their defaults are defined before the profile is initialised, and the wallet is
    // built last because it works on that profile.
    void SetUp() override {
        PersistentDataGame::DefineEngineKeys(m_Profile);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(m_Profile);
        m_Profile.Init();
        m_Wallet = std::make_shared<WalletAndInventory>(m_Profile);
        m_Wallet->Init(true, 0, 0, 0, 0);
    }
    // The match goes first, then the global pointer is cleared so that no later test finds this
    // wallet.
    void TearDown() override {
        GameControllerPlayerTest::TearDown();
        Engine::ms_WalletAndInventory.reset();
    }

    // Declaration order matters here: the profile is constructed from the store, so the store must
    // come first, and destruction then runs in reverse.
    MemoryPrefStore m_Store;
    PersistentDataContainer m_Profile{m_Store};
    std::shared_ptr<WalletAndInventory> m_Wallet;
};

TEST_F(GameControllerChalkTest, ChalkBoughtWithCoinsIsPaidOrRefused) {
    struct Case {
        int m_Coins;
        const char* m_Command;
        bool m_Applied;
        int m_CoinsAfter;
    };
    // The number after "Buy" is the price. Exactly 5 coins are enough and leave 0, while 4 are
    // refused and stay 4. A negative or absent price is refused as well, so "Buy-5" cannot raise
    // the balance from 10 to 15. "Free" applies chalk without touching the coins.
    const Case cases[] = {
        {10, "Buy5", true, 5},    {5, "Buy5", true, 0},   {4, "Buy5", false, 4},
        {10, "Buy-5", false, 10}, {10, "Buy", false, 10}, {10, "Free", true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Command + std::string(" with ") + std::to_string(c.m_Coins));
        StartTurn(EGameTypes::e9Ball);
        Engine::ms_WalletAndInventory = m_Wallet;
        // Sets the balance outright instead of adding to it, so what one case leaves over does not
        // reach the next.
        m_Wallet->RestoreCoins(c.m_Coins);
        m_Hud->PostCommand("ChalkButton", c.m_Command);
        Frames(1);
        EXPECT_EQ(m_Controller->IsChalkApplied(), c.m_Applied);
        EXPECT_EQ(m_Wallet->CoinsGetNumCoins(), c.m_CoinsAfter);
        if (!c.m_Applied) {
            EXPECT_EQ(m_Controller->GetGameStateMessageText(), "Not enough coins!");
            EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "StdInGameMessage");
        }
        // Calls the player fixture's version so that only the match ends; the global wallet is
        // assigned again for the next case.
        GameControllerPlayerTest::TearDown();
    }
}

TEST_F(GameControllerChalkTest, ChalkBoostQuestionDependsOnTheBoostsOwned) {
    // With boosts in hand the question is whether to apply one; with none it is whether to buy,
    // under a different message ID.
    const std::pair<int, const char*> cases[] = {
        {2, "ChalkBoost_ApplyQuestion"},
        {0, "ChalkBoost_ApplyQuestionBuy"},
    };
    for (const auto& [boosts, id] : cases) {
        StartTurn(EGameTypes::e9Ball);
        Engine::ms_WalletAndInventory = m_Wallet;
        m_Wallet->RestoreChalkBoosts(boosts);
        m_Hud->PostCommand("ChalkBoost", "Ask");
        Frames(1);
        EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), id);
        if (boosts > 0) {
            EXPECT_EQ(m_Controller->GetGameStateMessageText(),
                      "NO CHALK!##You have 2 ChalkBoosts remaining##Apply ChalkBoost?");
        }
        GameControllerPlayerTest::TearDown();
    }
}

TEST_F(GameControllerPlayerTest, RingsMarkTheBallsThePersonMayPot) {
    StartTurn(EGameTypes::e9Ball);
    HudBallsShooting& rack = m_Hud->GetHudBallsShooting();
    // On the break the lowest ball counts as a success whatever its aim.
    m_Controller->SetupHudBallRings(false);
    EXPECT_EQ(rack.GetRingType(1), Ring::eSuccess);
    // With the 1 gone the ring moves to the 2 and the others are off.
    m_Controller->SetBreakShotFlag(false);
    Balls().SetBallInPlay(Handle(1), false, true);
    m_Controller->SetupHudBallRings(false);
    EXPECT_NE(rack.GetRingType(2), Ring::eOff);
    EXPECT_EQ(rack.GetRingType(1), Ring::eOff);
    // Whether the 2 can be potted depends on the layout, so the expected ring is derived from the
    // controller's own aim type instead of being fixed here.
    EXPECT_EQ(rack.GetRingType(2),
              GameController::ConvertAimTypeToRingType(m_Controller->CalcAimTypeForBall(Handle(2))));
}

TEST_F(GameControllerPlayerTest, EightBallRingsFollowThePlayersGroup) {
    StartTurn(EGameTypes::e8Ball);
    HudBallsShooting& rack = m_Hud->GetHudBallsShooting();
    m_Controller->SetBreakShotFlag(false);
    // An open table rings nothing.
    m_Controller->SetupHudBallRings(false);
    for (int n = 1; n <= 15; ++n) {
        EXPECT_EQ(rack.GetRingType(n), Ring::eOff) << n;
    }
    // Gives the player at the table the spots, balls 1 to 7, which is the range checked below.
    m_Controller->GetReferee().SetBallGroups(Groups::eSpots, Groups::eStripes);
    Balls().SetBallInPlay(Handle(3), false, true);
    m_Controller->SetupHudBallRings(false);
    for (int n = 1; n <= 7; ++n) {
        // The potted 3 must lose its ring even though it belongs to the player's group; the other
        // six show whatever their aim type converts to.
        const Ring expected =
            n == 3 ? Ring::eOff
                   : GameController::ConvertAimTypeToRingType(m_Controller->CalcAimTypeForBall(Handle(n)));
        EXPECT_EQ(rack.GetRingType(n), expected) << n;
    }
    // The black stays unringed while balls of the player's own group are still on the table.
    EXPECT_EQ(rack.GetRingType(8), Ring::eOff);
}

// One ball is moved around the cue ball and the first interference point shows whether it was kept
// as an obstacle to the cue.
TEST_F(GameControllerPlayerTest, GreyoutKeepsOnlyBallsCloseBehindTheCueBall) {
    StartTurn(EGameTypes::e9Ball);
    m_Controller->SetBreakShotFlag(false);
    const int cue = m_Controller->GetCueBallHandle();
    const Vector3 c = Balls().GetBallPosition(cue);
    const Vector3 aim(c.x, c.y, c.z + 2.0f);  // straight up the table: behind is -z, side is x
    const int five = Handle(5);
    struct Case {
        float m_Behind;
        float m_Side;
        bool m_Kept;
    };
    // The cases bracket the limits without fixing them: the reach behind ends between 0.74 and
    // 0.8, and the width to the side between 0.1 and 0.2. The negative distance puts the ball 0.3
    // in front of the cue ball.
    const Case cases[] = {
        {0.5f, 0.0f, true},  {0.74f, 0.1f, true},  {0.8f, 0.0f, false},
        {0.5f, 0.2f, false}, {-0.3f, 0.0f, false},
    };
    for (const Case& k : cases) {
        Balls().SnapBallToPosition(five, Vector3(c.x + k.m_Side, c.y, c.z - k.m_Behind),
                                   Matrix4x4::Identity());
        // The rest of the rack stays far up the table.
        m_Controller->CalcCueBallGreyout(cue, aim);
        // A slot at exactly (0, 0) counts as empty. All cases share one match, so a refused ball
        // also shows that the point left by an earlier case was cleared.
        const bool kept =
            m_Hud->GetInterferencePoints()[0].x != 0.0f || m_Hud->GetInterferencePoints()[0].y != 0.0f;
        EXPECT_EQ(kept, k.m_Kept) << k.m_Behind << " behind, " << k.m_Side << " aside";
    }
}

using Task = GameController::MatchInfo::ChallengeInfoContainer::ChallengeTaskTypes;

TEST_F(GameControllerPlayerTest, VisitsAgainstAComputerOrGhostLeaveASavePoint) {
    const std::pair<Task, bool> cases[] = {{Task::eCPUOpponent, true},
                                           {Task::eCPUChampionshipOpponent, true},
                                           {Task::eGhost, true},
                                           {Task::eSimplePractice, false}};
    for (const auto& [task, saved] : cases) {
        SCOPED_TRACE(static_cast<int>(task));
        // A new store for each case, so that a save point written for one task cannot be found
        // under the next.
        MemoryPrefStore store;
        auto profile = std::make_shared<PersistentDataContainer>(store);
        PersistentDataGame::DefineEngineKeys(*profile);
        PersistentDataGame::DefineAllKeysAndSetDefaultValues(*profile);
        profile->Init();
        GlobalsGame::GameStartInfo start = StartInfo(EGameTypes::e9Ball);
        start.m_MatchInfo.SetMatchMode(EMatchModes::eSinglePlayerChallenge);
        start.m_MatchInfo.SetChallengeInfo(GameController::MatchInfo::ChallengeInfoContainer(
            "PackSave7", task, Referee::EBallGroups::eOpenTable, 0, 0, 3, 0, 0, -1, 0, 0, 1, "", -1, {0, 0},
            false, true));
        Build(start);
        // Installed before the match is run to the first turn, because the save point is expected
        // to exist as soon as that turn begins.
        Engine::ms_PersistentDataContainer = profile;
        ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
        // The save is looked up as "PackSave", the challenge's name without its closing 7. Simple
        // practice is the counter-case that must leave nothing.
        EXPECT_EQ(SavePointManager::GetSavePointDataExists(*profile, "PackSave"), saved);
        if (saved) {
            const auto record = SavePointManager::LoadChampionshipSavePointData(*profile, "PackSave");
            ASSERT_TRUE(record);
            // The record describes the start of the first visit: player 0 at the table, the break
            // still to be played and no racks to either side.
            EXPECT_EQ(record->m_PlayerAtTheTableIndex, 0);
            EXPECT_TRUE(record->m_BreakFlag);
            EXPECT_EQ(record->m_RacksForEachPlayer, (std::vector<int32_t>{0, 0}));
        }
        TearDown();
    }
}

// The coin shop's two chalk-boost packs; a purchase adds the pack's boosts to the wallet.
class ChalkBoostShop : public GlobalsGameServices {
public:
    explicit ChalkBoostShop(WalletAndInventory& wallet) : m_Wallet(wallet) {}
    // The order of the list decides the buttons: the first pack is offered as Buy1 and the second
    // as Buy2. A prefix other than the exact one gets an empty list.
    std::vector<std::string> GetAvailableShopProductsFiltered(std::string_view prefix) override {
        return prefix == "kelvara.chalkboost"
                   ? std::vector<std::string>{"kelvara.chalkboost05", "kelvara.chalkboost15"}
                   : std::vector<std::string>{};
    }
    std::optional<int> IAP_GetCostInCoins(std::string_view productID) override {
        return productID == "kelvara.chalkboost05" ? 30 : 80;
    }
    // Only the boosts are added here. The price is taken from the wallet by the calling code,
    // which the purchase test checks through the remaining coins.
    bool IAP_AwardPurchase(std::string_view productID, bool) override {
        m_Wallet.ChalkBoostsAdd(productID == "kelvara.chalkboost05" ? 5 : 15);
        return true;
    }
    // A reference, so the shop must be uninstalled before the wallet is destroyed.
    WalletAndInventory& m_Wallet;
};

class GameControllerChalkBoostPurchaseTest : public GameControllerChalkTest {
protected:
    // The shop is removed while the fixture's wallet still exists, since the shop refers to it.
    void TearDown() override {
        GameControllerChalkTest::TearDown();
        GlobalsGame::InstallServices(nullptr);
    }

    // The person at the table without silver chalks, in a match whose display counts coins.
    void StartWithoutChalk(int coins) {
        m_Wallet->RestoreCoins(coins);
        m_Wallet->RestoreChalkBoosts(0);
        // The wallet, the coin switch and the shop are handed to Build as a setup step, so they
        // are in place before the match is run to the turn.
        Build(StartInfo(EGameTypes::e9Ball), true, 1.0 / 60.0, nullptr, [this] {
            Engine::ms_WalletAndInventory = m_Wallet;
            Engine::ms_CoinsActive = true;
            GlobalsGame::InstallServices(std::make_unique<ChalkBoostShop>(*m_Wallet));
        });
        ASSERT_TRUE(RunUntil(S::eGamePlayerPlaying));
        m_Hud = m_Controller->GetHud();
        m_PopUps = &m_Runtime->GetWorld().CreateObject("PopUps").AddComponent<MessagePopUp>();
        Engine::ms_MessagePopupHandler = m_PopUps;
        m_Hud->SilverChalks_SetNumberOfChalks({0, 0});
        // A turn after the break: the display shows the chalk button then.
        m_Controller->SetBreakShotFlag(false);
        m_Hud->PlayerToTheTable(m_Hud->GetPoolPlayerCurrent(), false, false, false, false);
        m_Hud->SetHudMode(Hud::EHudMode::eHud_User_Shooting);
        // The aim needs chalk, so the chalk button offers itself.
        m_Hud->GetChalkButton().SetClickableState(true, false);
    }

    // Presses a button of the message on screen once it is there.
    void Answer(const std::string& id, const std::string& button) {
        // Waiting for the state and then checking the ID makes sure the button press answers the
        // expected question and not another message.
        ASSERT_TRUE(RunUntil(S::eModalGameStateMessageBoxOn, 30)) << id;
        ASSERT_EQ(m_Controller->GetGameStateMessageIDString(), id);
        Frames(1);
        ASSERT_TRUE(m_PopUps->PressButtonOnActiveModalPopUp(button)) << id << " " << button;
        // Gives the controller a few frames to take up the answer before the caller looks at the
        // result.
        Frames(3);
    }

    MessagePopUp* m_PopUps = nullptr;
};

TEST_F(GameControllerChalkBoostPurchaseTest, BoostBoughtWithCoinsThroughTheNoChalkQuestion) {
    struct Case {
        int m_Coins;
        const char* m_Button;
        int m_CoinsAfter;
        int m_BoostsAfter;
        const char* m_Notice;
    };
    // Buy1 costs 30 and brings 5 boosts, so 100 coins become 70; Buy2 costs 80 and brings 15,
    // leaving 20. With 50 coins Buy2 is 80 - 50 = 30 short, which the notice states, and nothing
    // changes. Cancelling also leaves both counts alone and gives no notice.
    const Case cases[] = {
        {100, "PopupButtonCoinsBuy1", 70, 5, "Success!"},
        {100, "PopupButtonCoinsBuy2", 20, 15, "Success!"},
        {50, "PopupButtonCoinsBuy2", 50, 0, "Not enough coins!##30 more coins required"},
        {100, "PopupButtonCancel", 100, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.m_Button) + " with " + std::to_string(c.m_Coins));
        StartWithoutChalk(c.m_Coins);
        // Goes through the display's own button instead of posting a command, which is why the
        // setup made the chalk button clickable.
        ASSERT_TRUE(m_Hud->PressButton(Hud::EButtons::eChalk));
        Answer("ChalkBoost_ApplyQuestionBuy", "PopupButtonOK");
        // Accepting the first question opens a second one with the packs. It is handled here and
        // not through Answer because the prices have to be read before a button closes the box.
        ASSERT_TRUE(RunUntil(S::eModalGameStateMessageBoxOn, 30));
        ASSERT_EQ(m_Controller->GetGameStateMessageIDString(), "ChalkBoost_ApplyQuestionBuyNow");
        Frames(1);
        // The packs' prices are on their buttons.
        const MessagePopUp::BoxState* box = m_PopUps->GetActiveModalBox();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->FindButton("PopupButtonCoinsBuy1"), nullptr);
        EXPECT_EQ(box->FindButton("PopupButtonCoinsBuy1")->m_Texts.at(0), "30");
        EXPECT_EQ(box->FindButton("PopupButtonCoinsBuy2")->m_Texts.at(0), "80");
        ASSERT_TRUE(m_PopUps->PressButtonOnActiveModalPopUp(c.m_Button));
        Frames(3);
        // Buying, failing to buy and cancelling all return to the same turn.
        EXPECT_EQ(m_Controller->GetState(), S::eGamePlayerPlaying);
        EXPECT_EQ(m_Controller->GetLastNoticeText(), c.m_Notice);
        EXPECT_EQ(m_Wallet->CoinsGetNumCoins(), c.m_CoinsAfter);
        EXPECT_EQ(m_Wallet->ChalkBoostsGetNum(), c.m_BoostsAfter);
        // The profile holds what the wallet shows: a wallet read back from it agrees.
        WalletAndInventory reread(m_Profile);
        reread.Init(false, 0, 0, 0, 0);
        EXPECT_EQ(reread.CoinsGetNumCoins(), c.m_CoinsAfter);
        EXPECT_EQ(reread.ChalkBoostsGetNum(), c.m_BoostsAfter);
        GameControllerPlayerTest::TearDown();
        // The player fixture's TearDown does not remove the shop, so it is done here before the
        // next case installs its own.
        GlobalsGame::InstallServices(nullptr);
    }
}

TEST_F(GameControllerPlayerTest, GivingThePushBackHandsTheTableOver) {
    StartTurn(EGameTypes::e9Ball);
    // The first two offers are on: calling a push, and giving back the one the opponent called.
    m_Controller->SetPushShotOffers(true, true, false);
    m_Hud->PostCommand("PushShotStatus", "GiveItBack");
    Frames(1);
    EXPECT_EQ(m_Controller->GetPlayerIndexCurrent(), 1);
    EXPECT_FALSE(m_Controller->GetPushShotCanGiveItBackAvailable());
    EXPECT_FALSE(m_Controller->IsPushShotActive()) << "a give-back is not a push called";
    EXPECT_EQ(m_Controller->GetGameStateMessageText(), "Bob to play");
    EXPECT_EQ(m_Controller->GetGameStateMessageIDString(), "EndOfVisit");
}

TEST_F(GameControllerPlayerTest, ShotClockExpiryEndsTheVisitAsExpired) {
    StartTurn(EGameTypes::e9Ball);
    // Stays empty until the listener is called, so a visit that never ended is told apart from one
    // that ended without an expiry.
    std::optional<GameController::VisitRecord> visit;
    m_Controller->SetVisitListener([&visit](const GameController::VisitRecord& record) { visit = record; });
    m_Hud->PostCommand("ShotClockExpired", "True");
    // Posted in the same frame as the expiry to show that a strike arriving together with it is
    // too late.
    m_Hud->PostCommand("CueBallHit", "True:0.5:0.5:0.5");
    Frames(1);
    ASSERT_TRUE(visit);
    EXPECT_TRUE(visit->m_ShotClockExpired);
    EXPECT_EQ(visit->m_PlayerIndex, 0);
    EXPECT_NE(m_Controller->GetState(), S::eGamePlayerPlayingBallsInMotion);
    // The listener holds a reference to the local record, so it is removed before that record goes
    // out of scope; the match itself lives on until TearDown.
    m_Controller->SetVisitListener(nullptr);
}

TEST_F(GameControllerPlayerTest, GoldenChalkHandsTheShotToTheComputersEscape) {
    StartTurn(EGameTypes::e9Ball);
    m_Hud->PostCommand("ChalkButton", "Gold");
    Frames(1);
    EXPECT_EQ(m_Controller->GetState(), S::eGame_AITryout_PlayerPlaying);
    EXPECT_EQ(m_Hud->GetHudMode(), Hud::EHudMode::eHud_User_AISnookerEscape_PreShot);
    // Gold shares the command key with the bought and free chalk but takes another path: the state
    // changes and no chalk is put on the cue.
    EXPECT_FALSE(m_Controller->IsChalkApplied());
}

}  // namespace
}  // namespace zp::test
