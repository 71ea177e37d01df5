// The menu controller's three smoke-test hooks: its first start in the process sets the test up
// (with the on-device list when its switch is on), later starts and the return from a match do not;
// the launch lets go of the controller in the frame it asks for the game scene; the return from a
// match hands the new controller back. The services' side records what reaches it.
#include "frontend/controller/launch_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zp {
namespace {

namespace fs = std::filesystem;

// The smoke-test side of the services: a documents folder the test fills, and a record of the
// set-ups and of the hand-overs of the controller (with the controller's state at that moment).
class HookServices : public EngineServices {
public:
    explicit HookServices(std::string documents) : m_Documents(std::move(documents)) {}
    GUISequencer* CreateSmokeTest(GUIController* guiController, const std::string& testName,
                                  const std::vector<std::string>& lines) override {
        m_SetUps.push_back(testName);
        m_Lines = lines;
        m_Controller = guiController;
        // Never used through the pointer: any address stands in for the sequencer.
        return reinterpret_cast<GUISequencer*>(&m_StandIn);
    }
    void ReleaseSmokeTestFrontEndReferences() override {
        m_HandOvers.push_back(std::string("release in ") + GUIController::GetStateName(m_Controller->GetGameStateCurrent()));
    }
    void RestoreSmokeTestFrontEndReferences(GUIController* guiController) override {
        m_HandOvers.push_back("restore");
        m_Restored = guiController;
    }
    std::optional<std::string> GetDocumentsPath() override { return m_Documents; }

    std::string m_Documents;
    std::vector<std::string> m_SetUps;
    std::vector<std::string> m_Lines;
    GUIController* m_Controller = nullptr;
    GUIController* m_Restored = nullptr;
    std::vector<std::string> m_HandOvers;
    int m_StandIn = 0;
};

class SmokeTestHooksFrontEnd : public test::LaunchFixture {
protected:
    SmokeTestHooksFrontEnd() {
        m_Documents = fs::temp_directory_path() / ("zp_smoke_frontend_" + std::to_string(::getpid()));
        fs::remove_all(m_Documents);
        fs::create_directories(m_Documents / "SmokeTests");
        std::ofstream(m_Documents / "SmokeTests" / "SmokeTest_Active.txt") << "Menus.txt\nEnd,PreDelayInMS=0\n";
        auto services = std::make_unique<HookServices>(m_Documents.string() + "/");
        m_Services = services.get();
        Engine::InstallServices(std::move(services));
        Engine::ms_SmokeTests_FrontEndStartedOnce = false;
    }
    ~SmokeTestHooksFrontEnd() override {
        Engine::ms_SmokeTests_GUISequencer = nullptr;
        Engine::ms_SmokeTests_FrontEndStartedOnce = false;
        Engine::m_SmokeTests_SmokeTestName.clear();
        Engine::m_SmokeTests_PathOfResultsFile.clear();
        Engine::m_SmokeTests_PathOfStopRequestFile.clear();
        fs::remove_all(m_Documents);
    }

    fs::path m_Documents;
    HookServices* m_Services = nullptr;
};

TEST_F(SmokeTestHooksFrontEnd, OnlyTheFirstStartInTheProcessSetsTheTestUp) {
    GUIController& controller = StartFrontEnd();
    ASSERT_EQ(m_Services->m_SetUps, std::vector<std::string>{"Menus"});
    EXPECT_EQ(m_Services->m_Controller, &controller);
    EXPECT_TRUE(Engine::GetSmokeTestActive());

    // The front end starting afresh later (a new start-up tick, no match behind it) keeps the test.
    EnterState(EStates::eStartingUp);
    EXPECT_EQ(StateName(), "eMainMenu");
    EXPECT_EQ(m_Services->m_SetUps.size(), 1U);
}

TEST_F(SmokeTestHooksFrontEnd, TheOnDeviceListIsGivenWhenItsSwitchIsOn) {
    (void)m_Profile->SetBool("Global", "Consent_Prime_Aquired", true);
    GUIController& controller = BuildFrontEnd();
    controller.m_OnDeviceSmokeTestActive = true;
    controller.m_OnDeviceSmokeTextFiles = {{"SmokeTest_Active", "OnDevice.txt\nWaitNOP,PreDelayInMS=0"}};
    Step();
    EXPECT_EQ(m_Services->m_SetUps, std::vector<std::string>{"OnDevice"}) << "the list, not the documents folder";
    EXPECT_EQ(m_Services->m_Lines, std::vector<std::string>{"WaitNOP,PreDelayInMS=0"});
}

TEST_F(SmokeTestHooksFrontEnd, TheLaunchLetsGoOfTheControllerInTheFrameItAsksForTheGame) {
    GUIController& controller = StartFrontEnd();
    controller.m_PersistentData.m_FrontEndModeCurrent = GUIController::EFrontEndGameModes::eSimplePractice;
    controller.m_SimplePractice_GameType = GlobalsGame::EGameTypes::e9Ball;
    controller.SetState(EStates::eGoingIntoGame_WaitingForFadeToFinish);
    for (int i = 0; i < 300 && StateName() != "eGoingIntoGame_LoadingGameScene"; ++i) {
        Step();
    }
    ASSERT_EQ(StateName(), "eGoingIntoGame_LoadingGameScene");
    // The release came in the tick that asked for the game, before it left the waiting state.
    EXPECT_EQ(m_Services->m_HandOvers, std::vector<std::string>{"release in eGoingIntoGame_WaitingForFadeToFinish"});
}

TEST_F(SmokeTestHooksFrontEnd, TheReturnFromAMatchHandsTheNewControllerBackAndSetsNoTestUp) {
    // A test set up earlier in the process, and the records a match leaves behind.
    Engine::ms_SmokeTests_GUISequencer = reinterpret_cast<GUISequencer*>(&m_Services->m_StandIn);
    GUIController::PersistentData context;
    context.m_FrontEndModeCurrent = GUIController::EFrontEndGameModes::eSinglePlayerPractice;
    context.m_LastMatch_GameType = GlobalsGame::EGameTypes::e9Ball;
    ASSERT_NO_FATAL_FAILURE(ParkContext(context));
    ASSERT_NO_FATAL_FAILURE(ParkReturnRecord(GameController::EGameEndedReturnCodes::eNormalEnd,
                                             std::map<std::string, std::string>{{"WeWon", "True"}}));
    GUIController& controller = StartFrontEnd();
    EXPECT_TRUE(Logged("frontend: back from a match"));
    EXPECT_EQ(m_Services->m_HandOvers, std::vector<std::string>{"restore"});
    EXPECT_EQ(m_Services->m_Restored, &controller);
    EXPECT_TRUE(m_Services->m_SetUps.empty()) << "the return from a match sets no test up";
    EXPECT_EQ(StateName(), "eSinglePlayer_MainMenu");
}

}  // namespace
}  // namespace zp
