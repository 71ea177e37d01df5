// The match launch across a real scene change, headless, on the program's own scene list: the
// menu scene's controller, sent into the game, waits for the fade and loads "Game" with the start
// record it parked; the match controller of that scene reads it, and when the match hands its
// return record back and loads "FrontEnd", the new menu controller applies it (the mode's menu,
// the experience in the profile, the trophy).
#include "game/EngineServiceBindings.h"
#include "harness/ScopedMatchServices.h"

#include "app/root/Engine.h"
#include "frontend/controller/GUIController.h"
#include "input/AftvRemoteDevice.h"
#include "match/GameController.h"
#include "match/GameStartInfo.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/FixedStepClock.h"
#include "profile/progress/Achievements.h"
#include "profile/store/PersistentDataContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

class LaunchSceneChangeTest : public ::testing::Test {
protected:
    LaunchSceneChangeTest() : m_Runtime(std::make_unique<FixedStepClock>(1.0 / 60.0)) {
        m_Runtime.SetPacing(false);
        SceneManager& scenes = m_Runtime.GetSceneManager();
        EngineServiceBindings::RegisterGameScenes(scenes, EngineServiceBindings::EFrontEnd::eMenu);
        scenes.AddSceneLoadedCallback(
            [this](Scene& scene, SceneManager::ELoadMode) { m_Scenes.push_back(scene.GetName()); });
        AftvRemoteDevice::Initialize();
        Log::SetSink([this](LogLevel, std::string_view line) { m_Log.emplace_back(line); });
        m_Runtime.AddHook(Runtime::EHook::eInput, [] { InputSystem::Update(); });
        Engine::AttachFrameLoop(m_Runtime);
        AnimationSystem::Attach(m_Runtime);
        m_Runtime.GetSceneManager().LoadScene(0);
    }
    ~LaunchSceneChangeTest() override {
        if (std::getenv("ZP_LAUNCH_LOG") != nullptr) {
            std::fputs(LogText().c_str(), stderr);
        }
        m_Runtime.Quit();
        Log::SetSink({});
    }

    // Runs frames until the condition holds; false after the frame cap.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 3000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (condition()) {
                return true;
            }
            m_Runtime.RunFrame();
        }
        return condition();
    }
    template <class T>
    T* Find(const char* objectName) {
        SceneObject* object = m_Runtime.GetWorld().FindObject(objectName);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    int Loads(const std::string& scene) const {
        return static_cast<int>(std::count(m_Scenes.begin(), m_Scenes.end(), scene));
    }
    std::string LogText() const {
        std::string text;
        for (const std::string& line : m_Log) {
            text += line + "\n";
        }
        return text;
    }

    // First made, last gone: the program's services and an in-memory profile.
    harness::ScopedMatchServices m_Services;
    Runtime m_Runtime;
    std::vector<std::string> m_Scenes;
    std::vector<std::string> m_Log;
};

TEST_F(LaunchSceneChangeTest, TheMenuLoadsTheGameWithItsRecordAndAppliesTheResultWhenItComesBack) {
    using EStates = GUIController::EStates;
    ASSERT_TRUE(RunUntil([this] {
        GUIController* menu = Find<GUIController>("GUIController");
        return menu != nullptr && menu->GetGameStateCurrent() != EStates::eStartingUp;
    })) << LogText();
    GUIController& menu = *Find<GUIController>("GUIController");
    PersistentDataContainer& profile = *Engine::ms_PersistentDataContainer;
    const int xpBefore = profile.GetInt("Engine", "XPTotal", -1);

    // Hand to hand, as the two-player menu and the options screen leave it.
    menu.m_PersistentData.m_FrontEndModeCurrent = GUIController::EFrontEndGameModes::eMultiPlayerHandToHand;
    menu.m_MultiPlayer_HandToHand_GameType = GlobalsGame::EGameTypes::e9Ball;
    menu.m_StdOptionsScreen_FirstToFrames = 1;
    menu.SetState(EStates::eGoingIntoGame_WaitingForFadeToFinish);
    const GlobalsGame::GameStartInfo launched = menu.m_GameStartInfo;

    ASSERT_TRUE(RunUntil([this] { return Find<GameController>("GameController") != nullptr; })) << LogText();
    EXPECT_EQ(Loads("Game"), 1);
    EXPECT_EQ(Find<GUIController>("GUIController"), nullptr) << "the menu went with its scene";
    const std::optional<GlobalsGame::GameStartInfo> parked = GlobalsGame::GameStartInfo::LoadFromEngine();
    ASSERT_TRUE(parked.has_value());
    EXPECT_EQ(parked->m_MatchInfo, launched.m_MatchInfo);
    EXPECT_EQ(parked->m_MatchInfo.GetMatchMode(), GameController::EMatchModes::eMultiPlayerHandToHand);
    EXPECT_EQ(parked->m_PlayerInfoP2.GetPlayerName(), "Player 2");

    // The match hands its result back the way it always does.
    GameController& match = *Find<GameController>("GameController");
    m_Runtime.RunFrame();
    match.StartReturnToFrontEndGameState(GameController::EGameEndedReturnCodes::eNormalEnd,
                                         std::map<std::string, std::string>{{"WeWon", "True"}});
    ASSERT_TRUE(RunUntil([this] {
        GUIController* back = Find<GUIController>("GUIController");
        return back != nullptr && back->GetGameStateCurrent() != EStates::eStartingUp;
    })) << LogText();
    GUIController& back = *Find<GUIController>("GUIController");
    EXPECT_EQ(back.GetGameStateCurrent(), EStates::eMultiPlayer_MainMenu) << LogText();
    EXPECT_EQ(back.m_PersistentData.m_FrontEndModeCurrent, GUIController::EFrontEndGameModes::eMultiPlayerHandToHand);
    EXPECT_FALSE(Engine::ms_ReturnFromGameInfoData.has_value());
    // The award is the profile's at once, whatever the bar shows.
    EXPECT_EQ(profile.GetInt("Engine", "XPTotal", -1), xpBefore + 100);
    EXPECT_TRUE(Engine::ms_Achievements->HasAchievementBeenAchieved("Trophy_Multiplayer", std::nullopt));
}

}  // namespace
}  // namespace zp
