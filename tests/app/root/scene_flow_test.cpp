// Scene flow: the start-up chain's timings, the blank scene and its 4 s cap, Scene_Load's single
// change per frame, the start-up component's one root object, the development start scene.
#include "app/root/engine_test_support.h"

#include "app/fitting/PseudoChild.h"
#include "app/root/BlankSceneProcessor.h"
#include "app/root/DebuggerAttachWait.h"
#include "app/root/SceneInitOnLoad.h"
#include "platform/prefs/PrefStore.h"

#include <algorithm>

namespace zp::test {
namespace {

using SceneFlowTest = EngineFixture;

struct IntroCase {
    double m_MovieSeconds;
    int m_EarliestFrame;  // engine-load scene loaded no earlier than this frame
    int m_LatestFrame;    // and no later
};

TEST_F(SceneFlowTest, IntroLoadsTheNextSceneAfterTwoToTenSeconds) {
    // At 60 frames a second the load starts about 2 s (a short movie), the movie's end plus a
    // frame, or 10 s (a movie still playing) after the intro scene loaded; loading takes a few frames.
    const IntroCase cases[] = {{0.5, 121, 130}, {4.0, 241, 250}, {30.0, 601, 610}};
    for (const IntroCase& c : cases) {
        TearDown();
        SetUp();
        StartGame(c.m_MovieSeconds);
        ASSERT_TRUE(RunUntilLoaded("EngineLoadScene", 1000)) << c.m_MovieSeconds;
        const int frame = LoadFrame("EngineLoadScene");
        EXPECT_GE(frame, c.m_EarliestFrame) << c.m_MovieSeconds;
        EXPECT_LE(frame, c.m_LatestFrame) << c.m_MovieSeconds;
        EXPECT_EQ(LoadFrame("IntroScene"), 1);
    }
}

TEST_F(SceneFlowTest, StartUpChainAndSceneChangesThroughTheBlankScene) {
    StartGame(1.0);
    ASSERT_TRUE(RunUntilLoaded("FrontEnd"));
    // The engine-load scene waits 0.2 s (12 frames) and a frame, then loads with activation held.
    EXPECT_GE(LoadFrame("FrontEnd") - LoadFrame("EngineLoadScene"), 13);
    EXPECT_LE(LoadFrame("FrontEnd") - LoadFrame("EngineLoadScene"), 18);

    Engine* engine = SceneInitOnLoad::GetGameEngine();
    ASSERT_NE(engine, nullptr);
    engine->Scene_Load("Game");
    EXPECT_EQ(Engine::Scene_GetSceneName(), "Game");
    EXPECT_EQ(Engine::GetPrefStore().GetString("NextSceneToLoad"), "Game");
    ASSERT_TRUE(RunUntilLoaded("Game", 60));
    engine->Scene_Load("FrontEnd");
    ASSERT_TRUE(RunUntilLoaded("FrontEnd", 60));
    const std::vector<std::string> expected = {"IntroScene", "EngineLoadScene", "FrontEnd", "BlankScene",
                                               "Game",       "BlankScene",      "FrontEnd"};
    EXPECT_EQ(SceneNames(), expected);
    EXPECT_EQ(Engine::GetCreationCount(), 1);
}

TEST_F(SceneFlowTest, BlankSceneLoadsAtTheLatestFourSecondsAfterItLoaded) {
    StartGame(1.0);
    ASSERT_TRUE(RunUntilLoaded("FrontEnd"));
    auto neverDone = std::make_shared<AsyncOperation>();
    BlankSceneProcessor::SetReleaseRequest([neverDone](SceneManager&) { return neverDone; });
    SceneInitOnLoad::GetGameEngine()->Scene_Load("Game");
    ASSERT_TRUE(RunUntilLoaded("Game", 400));
    BlankSceneProcessor::SetReleaseRequest(nullptr);
    const int waited = LoadFrame("Game") - LoadFrame("BlankScene");
    // More than 240 frames (4 s), then a frame's wait and a held load of a few frames.
    EXPECT_GE(waited, 241);
    EXPECT_LE(waited, 248);

    // A release that finishes at once lets the next scene follow within a few frames.
    SceneInitOnLoad::GetGameEngine()->Scene_Load("FrontEnd");
    ASSERT_TRUE(RunUntilLoaded("FrontEnd", 60));
    EXPECT_LE(LoadFrame("FrontEnd") - LoadFrame("BlankScene"), 8);
}

TEST_F(SceneFlowTest, TwoSceneLoadsInOneFrameStartOneChangeToTheLastName) {
    StartGame(1.0);
    ASSERT_TRUE(RunUntilLoaded("FrontEnd"));
    Engine* engine = SceneInitOnLoad::GetGameEngine();
    const std::size_t loadsBefore = m_SceneLoads.size();
    engine->Scene_Load("Game");
    engine->Scene_Load("FrontEnd");
    m_Runtime->RunFrame();
    engine->Scene_Load("FrontEnd");  // and once more while the blank scene is on its way
    m_Runtime->RunFrames(60);
    const std::vector<std::string> names = SceneNames();
    const std::vector<std::string> after(names.begin() + static_cast<std::ptrdiff_t>(loadsBefore),
                                         names.end());
    EXPECT_EQ(after, (std::vector<std::string>{"BlankScene", "FrontEnd"}));
    EXPECT_EQ(Engine::GetPrefStore().GetString("NextSceneToLoad"), "FrontEnd");
}

TEST_F(SceneFlowTest, SecondStartUpComponentMakesNoSecondRootObject) {
    StartGame(1.0);
    ASSERT_TRUE(RunUntilLoaded("FrontEnd"));
    // A scene with an editing copy of the engine template and a start-up component of its own.
    SceneObject* engineTemplate = nullptr;
    Scene& templates = GetWorld().GetTemplateScene();
    for (SceneObject* root : templates.GetRootObjects()) {
        if (root->GetName() == "GameEngineCommon") {
            engineTemplate = root;
        }
    }
    ASSERT_NE(engineTemplate, nullptr);
    SceneObject* editingCopy = nullptr;
    GetSceneManager().RegisterScene("Editing", [&](Scene&) {
        SceneObject& init = GetWorld().CreateObject("SceneInitOnLoad");
        init.AddComponent<SceneInitOnLoad>().m_GameEngineCommonTemplate = *engineTemplate;
        editingCopy = &GetWorld().CreateObject("GameEngineCommon");
    });
    Engine* engine = SceneInitOnLoad::GetGameEngine();
    engine->Scene_Load("Editing");
    ASSERT_TRUE(RunUntilLoaded("Editing", 60));
    EXPECT_EQ(Engine::GetCreationCount(), 1);
    EXPECT_EQ(SceneInitOnLoad::GetGameEngine(), engine);
    ASSERT_NE(editingCopy, nullptr);
    EXPECT_FALSE(editingCopy->IsActiveSelf());
    int instances = 0;
    for (SceneObject* root : GetWorld().GetPersistentScene().GetRootObjects()) {
        instances += root->GetName() == "GameEngineCommonInstance" ? 1 : 0;
    }
    EXPECT_EQ(instances, 1);
}

// --- The development start scene ---

struct DevStartCase {
    const char* m_Name;
    int m_TouchesBegan;
    bool m_KeyG;
    bool m_CheckTouches;
    int m_ExpectedLoads;
    int m_LoadedAfterFrames;  // frames after the input frame in which the target is loaded
};

TEST_F(SceneFlowTest, DevelopmentStartSceneStartsExactlyOneLoad) {
    const DevStartCase cases[] = {
        {"one touch", 1, false, true, 1, 3},
        {"two touches in one frame", 2, false, true, 1, 3},
        {"key G loads at once", 0, true, true, 1, 1},
        {"touch and key G in one frame", 1, true, true, 1, 1},
        {"touches do not count on a desktop", 2, false, false, 0, 0},
    };
    for (const DevStartCase& c : cases) {
        TearDown();
        SetUp();
        int builds = 0;
        int inputFrame = -1;
        GetSceneManager().RegisterScene("DevStart", [this](Scene&) {
            DebuggerAttachWait& wait = GetWorld().CreateObject("DevStart").AddComponent<DebuggerAttachWait>();
            wait.m_LevelToLoad = "Target";
        });
        GetSceneManager().RegisterScene("Target", [&builds](Scene&) { ++builds; });
        DebuggerAttachWait::SetInputSource([&c, &inputFrame] {
            DebuggerAttachWait::InputFrame input;
            if (Time::GetFrameCount() == 5) {
                inputFrame = 5;
                input.m_TouchesBegan = c.m_TouchesBegan;
                input.m_KeyboardPresent = true;
                input.m_KeyGPressedThisFrame = c.m_KeyG;
            }
            return input;
        });
        GetSceneManager().LoadScene("DevStart");
        m_Runtime->RunFrame();
        GetWorld().FindObject("DevStart")->GetComponent<DebuggerAttachWait>()->m_CheckTouches =
            c.m_CheckTouches;
        m_Runtime->RunFrames(30);
        DebuggerAttachWait::SetInputSource(nullptr);
        EXPECT_EQ(builds, c.m_ExpectedLoads) << c.m_Name;
        if (c.m_ExpectedLoads > 0) {
            EXPECT_EQ(LoadFrame("Target") - inputFrame, c.m_LoadedAfterFrames) << c.m_Name;
        }
    }
}

TEST_F(SceneFlowTest, PseudoChildFollowsInTheLateStep) {
    SceneObject& followed = GetWorld().CreateObject("Followed");
    followed.GetTransform().SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    followed.GetTransform().SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
    SceneObject& follower = GetWorld().CreateObject("Follower");
    PseudoChild& child = follower.AddComponent<PseudoChild>();
    child.m_PseudoParent = followed;
    child.m_PositionOffset = Vector3(0.0f, 1.0f, 0.0f);
    followed.GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    m_Runtime->RunFrame();
    EXPECT_EQ(follower.GetTransform().GetPosition(), Vector3(1.0f, 3.0f, 3.0f));
    EXPECT_EQ(follower.GetTransform().GetLocalScale(), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_LT(
        Quaternion::Angle(follower.GetTransform().GetLocalRotation(), followed.GetTransform().GetRotation()),
        0.01f);
}

}  // namespace
}  // namespace zp::test
