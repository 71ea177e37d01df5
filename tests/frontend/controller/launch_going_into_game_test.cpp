// Going into the game from the menus: the entry darkens the screen, parks the start record and the
// context and shows the blank screen; 0.6 s later the front end lets go of the panel and its
// effects and waits for the darkening and the music, at most 2 s, then releases the scene and
// loads "Game". A launch whose records cannot be parked goes back to its menu after a message;
// the stand-alone scene parks a record of its own and waits.
#include "frontend/controller/launch_fixture.h"


namespace zp {
namespace {

using EModes = GUIController::EFrontEndGameModes;

class LaunchGoingIntoGameTest : public test::LaunchFixture {
protected:
    GUIController& LaunchSimplePractice() {
        GUIController& controller = StartFrontEnd();
        controller.m_PersistentData.m_FrontEndModeCurrent = EModes::eSimplePractice;
        controller.m_SimplePractice_GameType = GlobalsGame::EGameTypes::e9Ball;
        m_StatsEvents.clear();
        controller.SetState(EStates::eGoingIntoGame_WaitingForFadeToFinish);
        return controller;
    }
    // Runs frames until the state changes or the time is up; the seconds it took.
    double FramesUntilStateLeaves(EStates eState, double maxSeconds) {
        double elapsed = 0.0;
        while (m_Controller->GetGameStateCurrent() == eState && elapsed < maxSeconds) {
            Step();
            elapsed += d_Step;
        }
        return elapsed;
    }
};

TEST_F(LaunchGoingIntoGameTest, TheEntryParksBothRecordsAndTheGameIsLoadedAfterTheWait) {
    GUIController& controller = LaunchSimplePractice();
    EXPECT_EQ(controller.GetScreenNameCurrent(), GUIController::d_BlankScreenName);
    EXPECT_EQ(m_Panel->m_Trail, (std::vector<std::string>{"Game"}));
    EXPECT_FALSE(m_Panel->m_BackAllowed);

    const std::optional<GlobalsGame::GameStartInfo> parked = GlobalsGame::GameStartInfo::LoadFromEngine();
    ASSERT_TRUE(parked.has_value());
    EXPECT_EQ(parked->m_MatchInfo, controller.m_GameStartInfo.m_MatchInfo);
    EXPECT_EQ(parked->m_RandomSeed, controller.m_GameStartInfo.m_RandomSeed);
    EXPECT_EQ(parked->m_MatchInfo.GetTitle(), "Practice");
    ASSERT_TRUE(Engine::ms_GUIControllerPersistentData.has_value());
    const std::optional<GUIController::PersistentData> context =
        DecodeRecord<GUIController::PersistentData>(*Engine::ms_GUIControllerPersistentData);
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->m_FrontEndModeCurrent, EModes::eSimplePractice);
    EXPECT_EQ(context->m_LastMatch_GameType, GlobalsGame::EGameTypes::e9Ball);
    EXPECT_EQ(StatsEventsNamed("Match-Started1"),
              (std::vector<std::string>{"Match-Started1 GameMode=Simple Practice GameType=9Ball"}));

    // Nothing is let go before 0.6 s.
    FramesFor(0.5);
    EXPECT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eNone);
    EXPECT_TRUE(m_Panel->m_On);
    FramesFor(0.2);
    EXPECT_FALSE(m_Panel->m_On);

    // No darkener here and no music fading: the wait is over at once.
    FramesUntilStateLeaves(EStates::eGoingIntoGame_WaitingForFadeToFinish, 1.0);
    EXPECT_EQ(StateName(), "eGoingIntoGame_LoadingGameScene");
    EXPECT_EQ(controller.GetScreenViewCurrent(), nullptr);
    EXPECT_TRUE(Logged("frontend: the fade has finished: loading the game"));
}

TEST_F(LaunchGoingIntoGameTest, TheFadeWaitEndsAfterTwoSecondsWhileTheMusicKeepsFading) {
    m_Sfx->LoadSFXAudioClips({{"Music_Slow", "Long", {}, 1.0f}});
    GUIController& controller = LaunchSimplePractice();
    m_Sfx->PlayMusic("Music_Slow", 1.0f, 0.0f, true, std::string(), 0);
    FramesFor(0.7);
    // The front end's sounds fade out as the wait begins; the same track again then fades up for
    // far longer than the wait.
    ASSERT_EQ(controller.GetGameSubStateCurrent(), ESubStates::eGoingIntoGame_WaitingForFadeToFinish);
    m_Sfx->PlayMusic("Music_Slow", 1.0f, 10.0f, true, std::string(), 0);
    ASSERT_TRUE(m_Sfx->IsMusicFading(0));

    const double waited = FramesUntilStateLeaves(EStates::eGoingIntoGame_WaitingForFadeToFinish, 5.0);
    EXPECT_EQ(StateName(), "eGoingIntoGame_LoadingGameScene");
    // The wait began at 0.6 s, before the last 0.1 s.
    EXPECT_GT(waited, 1.7);
    EXPECT_LT(waited, 2.1);
    EXPECT_TRUE(m_Sfx->IsMusicFading(0)) << "the wait gave up; the music had not finished";
    EXPECT_TRUE(Logged("frontend: the fade wait timed out: loading the game"));
}

TEST_F(LaunchGoingIntoGameTest, ALaunchWhoseRecordsWereNotParkedGoesBackToItsMenuAfterAMessage) {
    GUIController& controller = StartFrontEnd();
    controller.m_PersistentData.m_FrontEndModeCurrent = EModes::eMultiPlayerHandToHand;
    controller.SetState(EStates::eGoingIntoGame_WaitingForFadeToFinish);
    // As when the serialiser refuses a record.
    controller.m_GoingIntoGameLaunchFailed = true;
    Step();
    EXPECT_EQ(StateName(), "eStatePopupOKMessageOn");
    EXPECT_TRUE(Logged("frontend: the launch stops: back to eMultiPlayer_MainMenu"));
    // No pop-up handler here, so the message is gone at once; OK would enter the menu.
    controller.StatePopupStdOKCallback("PopupButtonOK");
    Step();
    EXPECT_EQ(StateName(), "eMultiPlayer_MainMenu");
    FramesFor(3.0);
    EXPECT_FALSE(Logged("frontend: the fade has finished: loading the game")) << "the game is never loaded";
}

TEST_F(LaunchGoingIntoGameTest, TheStandAloneSceneParksAStandAloneRecordAndWaitsInTheGame) {
    BuildFrontEnd(false, true);
    Step();
    EXPECT_EQ(StateName(), "eGame");
    EXPECT_EQ(m_Controller->m_PersistentData.m_FrontEndModeCurrent, EModes::eStandAlone);
    const std::optional<GlobalsGame::GameStartInfo> parked = GlobalsGame::GameStartInfo::LoadFromEngine();
    ASSERT_TRUE(parked.has_value());
    EXPECT_EQ(parked->m_MatchInfo, GameController::MatchInfo());
    EXPECT_TRUE(Engine::ms_GUIControllerPersistentData.has_value()) << "the stand-alone path has a context too";
    EXPECT_EQ(StatsEventsNamed("Match-Started1"), (std::vector<std::string>{"Match-Started1 GameMode=Stand Alone"}));
}

}  // namespace
}  // namespace zp
