// The root object: the frame-rate rule, the creation step with its failure reports, the service
// step's order on the fixed-step clock, the frame clock, screen-size re-fits and the scene-bound
// accessors.
#include "app/root/engine_test_support.h"

#include "app/fitting/CameraAspectRatioOrthoAdjuster.h"
#include "app/fitting/MeshAspectRatioOrthoAdjuster.h"
#include "app/root/SceneInitOnLoad.h"
#include "platform/scene/Component.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zp::test {
namespace {

struct FrameRateCase {
    std::uint32_t m_Numerator;
    std::uint32_t m_Denominator;
    int m_Expected;
};

TEST(EngineFrameRateTest, RefreshRatioGivesTargetClampedTo30To120) {
    // The rule is neither plain rounding nor plain cutting: 59.94 goes up to 60, while 119.88 goes
    // down to 119. The limits then apply, so 24 becomes 30 and 144 becomes 120. A zero denominator
    // gives the lower limit, although 60/0 as a floating-point value would be infinite and clamp
    // to 120. The largest numerator does not fit an int, so the clamp must come before the
    // conversion.
    const FrameRateCase cases[] = {
        {60000, 1001, 60},  // 59.94 Hz
        {30000, 1001, 30},  // 29.97 Hz
        {240, 1, 120},
        {144, 1, 120},
        {24, 1, 30},
        {60, 1, 60},
        {119880, 1000, 119},
        {75, 1, 75},
        {299, 10, 30},
        {0, 1, 30},
        {60, 0, 30},  // a zero denominator
        {0, 0, 30},   // 0/0 is not a number
        {std::numeric_limits<std::uint32_t>::max(), 1, 120},
    };
    for (const FrameRateCase& c : cases) {
        Screen::RefreshRate rate;
        rate.m_Numerator = c.m_Numerator;
        rate.m_Denominator = c.m_Denominator;
        EXPECT_EQ(Engine::CalcTargetFrameRate(rate), c.m_Expected) << c.m_Numerator << "/" << c.m_Denominator;
    }
}

// A stand-in for a scene controller: records its per-frame and late steps.
class RecordingController : public CloneableComponent<RecordingController> {
public:
    RecordingController() = default;
    RecordingController(const RecordingController& other) = default;
    // Must be set before the first frame, because both steps use it without a check. It points at
    // the fixture's call list, so controller steps and service calls end up in one common order.
    std::vector<std::string>* m_Calls = nullptr;

protected:
    void Update() override { m_Calls->push_back("SceneController::Update"); }
    void LateUpdate() override { m_Calls->push_back("SceneController::LateUpdate"); }
};

using EngineTest = EngineFixture;

TEST_F(EngineTest, CreationStepMakesServicesInOrderAndSetsTheDisplayUp) {
    // Rate and size must be set before the game starts, since the creation step reads them for the
    // frame rate and the touch screen.
    Screen::SetRefreshRate({60000, 1001});
    Screen::SetResolution(2400, 1080);
    StartGame();
    ASSERT_TRUE(RunUntilLoaded("EngineLoadScene"));

    EXPECT_EQ(Engine::GetCreationCount(), 1);
    EXPECT_TRUE(Engine::GetCreationProblems().empty());
    // The order is part of the check, as the lists are compared element by element.
    const std::vector<std::string> expected = {
        "CreateAndroidNativeKeysDown",
        "CreatePersistentDataContainer",
        "TakeUserReview",
        "CreateJoypadManager",
        "CreateTouchScreen",
        "TakeActivityMarker",
        "TakeScreenTransitioner",
        "TakeMusicAnd2DSFX",
        "CreateDataCache",
        "CreateTextureCacheEngine",
        "TakeCameraMaxAnimationController",
        "CreateWalletAndInventory",
        "CreateNetworkZanth",
        "CommonGUIOnceOnlyInit",
        "CreateAchievements",
        "CreateStats",
        "CreateTextMeshWidthCalculator",
        "TakeNetworkWarningIcon",
        "TakeScreenDarkener",
        "TakeMessagePopupHandler",
        "TakeParticleEffectHandlerEngine",
        "CreateNetworkServerInfo",
        "TakeNetworkLobby",
        "TakeHelpSystemSpotlight",
        "TakeVirtualMouse",
    };
    // Calls of later frames may follow the creation calls, so only as many as expected are
    // compared. The min keeps the end iterator inside m_Calls when fewer were made, and the
    // comparison then fails in the normal way.
    std::vector<std::string> creation(m_Calls.begin(),
                                      m_Calls.begin() + std::min(m_Calls.size(), expected.size()));
    EXPECT_EQ(creation, expected);
    EXPECT_EQ(m_Spy->m_EngineKeyCount, Engine::d_EngineProfileKeys.size());
    EXPECT_EQ(m_Spy->m_TouchScreenSize, (std::pair<float, float>(2400.0f, 1080.0f)));

    // 60000/1001 is 59.94 Hz, which gives 60.
    EXPECT_EQ(Screen::GetTargetFrameRate(), 60);
    EXPECT_EQ(Screen::GetVSyncCount(), 0);
    EXPECT_EQ(Screen::GetSleepTimeout(), Screen::d_SleepTimeoutNeverSleep);
    // The name already reads "FrontEnd" although "EngineLoadScene" is the scene just loaded. The
    // load of "FrontEnd" is only awaited further down.
    EXPECT_EQ(Engine::Scene_GetSceneName(), "FrontEnd");
    EXPECT_TRUE(Engine::ms_ChallengesActive && Engine::ms_AchivementsActive && Engine::ms_NameBuilderActive);
    EXPECT_NE(Engine::ms_Random, nullptr);
    EXPECT_NE(Engine::GetObjectPoolEngine(), nullptr);
    EXPECT_NE(Engine::GetMeshPoolEngine(), nullptr);
    EXPECT_NE(Engine::GetMaterialPoolEngine(), nullptr);
    EXPECT_TRUE(Engine::AreWeOnTheMainThread());
    // The engine object lives in the persistent scene and survives the next load.
    SceneObject* instance = GetWorld().FindObject("GameEngineCommonInstance");
    ASSERT_NE(instance, nullptr);
    // Objects of an ordinary scene go away with it, so being in the persistent scene is what lets
    // the engine object outlive the next load.
    EXPECT_EQ(&instance->GetScene(), &GetWorld().GetPersistentScene());
    ASSERT_TRUE(RunUntilLoaded("FrontEnd"));
    // The same address shows that the object was kept and not made again for the new scene.
    EXPECT_EQ(GetWorld().FindObject("GameEngineCommonInstance"), instance);
}

TEST_F(EngineTest, MissingSceneObjectsAreReportedAtCreation) {
    LogCapture log;
    // The names in the list are the scene objects left out of the start-up scene.
    StartGame(3.0, {"VirtualMouse", "EnginePools"});
    ASSERT_TRUE(RunUntilLoaded("EngineLoadScene"));

    const auto& problems = Engine::GetCreationProblems();
    // The size is asserted because the lines below index the list. The reports come in the order
    // of the look-ups: both pools first, then the virtual mouse.
    ASSERT_EQ(problems.size(), 3u);  // the mesh pool and the material pool both live on "EnginePools"
    EXPECT_NE(problems[0].find("EnginePools"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("MeshPool"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("MaterialPool"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("VirtualMouse"), std::string::npos) << problems[2];
    // Each problem is also written to the log as an error, and once only.
    EXPECT_EQ(log.Count(LogLevel::eError, "Engine: creation: no scene object \"VirtualMouse\""), 1);
    EXPECT_EQ(Engine::GetMeshPoolEngine(), nullptr);
    // The rest of the creation step still ran, and the service step runs without the missing ones.
    EXPECT_NE(std::find(m_Calls.begin(), m_Calls.end(), "TakeNetworkLobby"), m_Calls.end());
    // Reaching "FrontEnd" takes further frames, so the service step has to cope with the null
    // pointers left by the missing objects.
    EXPECT_TRUE(RunUntilLoaded("FrontEnd"));
}

TEST_F(EngineTest, CameraAnimationsMayBeMissing) {
    StartGame(3.0, {"CameraMaxAnimation"});
    ASSERT_TRUE(RunUntilLoaded("EngineLoadScene"));
    // This object is optional, unlike the ones in the test above: its absence is no problem, the
    // service call is skipped and the pointer stays null.
    EXPECT_TRUE(Engine::GetCreationProblems().empty());
    EXPECT_EQ(std::find(m_Calls.begin(), m_Calls.end(), "TakeCameraMaxAnimationController"), m_Calls.end());
    EXPECT_EQ(Engine::ms_CameraMaxAnimationController, nullptr);
}

TEST_F(EngineTest, ServiceStepRunsInOrderBeforeTheSceneController) {
    StartGame();
    ASSERT_TRUE(RunUntilLoaded("FrontEnd"));
    SceneObject& controllerObject = GetWorld().CreateObject("GUIController");
    // The call list is attached before the next frame, in which the controller's Update would use
    // it.
    controllerObject.AddComponent<RecordingController>().m_Calls = &m_Calls;
    // This frame is run and then cleared away, so that the comparison sees a frame in which the
    // controller is already running.
    m_Runtime->RunFrame();  // the controller's first frame

    m_Calls.clear();
    m_Runtime->RunFrame();
    const std::vector<std::string> expected = {
        "TickStats",
        "ProcessNetworkServerInfo",
        "EnableNetworkWarningIcon(false)",
        "TickJoypadManager",
        "TickVirtualMouse",
        "TickTouchScreen",
        "TickHelpSystem",
        "ProcessAchievements",
        "SceneController::Update",
        "SceneController::LateUpdate",
    };
    // The list is compared whole, so an additional call fails too. No link is ticked, as neither a
    // service nor a chain server exists, but the icon is still switched off in every frame.
    EXPECT_EQ(m_Calls, expected);
}

TEST_F(EngineTest, FrameClockFollowsTheFixedStep) {
    StartGame();
    ASSERT_TRUE(RunUntilLoaded("FrontEnd"));
    const int frames = Time::GetFrameCount();
    EXPECT_FLOAT_EQ(Engine::ms_TimeUpdateStartTime, Time::GetTime());
    EXPECT_FLOAT_EQ(Engine::ms_TimeUpdateDeltaTime, static_cast<float>(d_Step));
    // Real time must also move by exactly one step per frame, so frames times d_Step gives it
    // without a tolerance of its own.
    EXPECT_FLOAT_EQ(Engine::ms_TimeUpdateStartTimeReal, static_cast<float>(frames * d_Step));
    // Summed from the frame the root object was made in, so a little less than the whole run.
    EXPECT_GT(Engine::ms_TimeAppActive, 0.0f);
    EXPECT_LT(Engine::ms_TimeAppActive, Engine::ms_TimeUpdateStartTime);
    const float before = Engine::ms_TimeAppActive;
    m_Runtime->RunFrames(60);
    // Sixty steps make one second. The tolerance covers the rounding of sixty float additions.
    EXPECT_NEAR(Engine::ms_TimeAppActive - before, 1.0f, 1e-4f);
}

TEST_F(EngineTest, ScreenSizeChangeRefitsOncePerChangedFrame) {
    StartGame();
    ASSERT_TRUE(RunUntilLoaded("FrontEnd"));
    // The counters belong to the classes and may already hold fits from loading, so the test
    // compares differences.
    const int meshFits = MeshAspectRatioOrthoAdjuster::GetRecalcCount();
    const int cameraFits = CameraAspectRatioOrthoAdjuster::GetRecalcCount();
    m_Runtime->RunFrames(3);
    EXPECT_EQ(MeshAspectRatioOrthoAdjuster::GetRecalcCount(), meshFits);

    Screen::SetResolution(2400, 1080);  // only the width changes
    // Two frames are run for one change: the first refits and the second finds the size unchanged,
    // which gives one fit more.
    m_Runtime->RunFrames(2);
    EXPECT_EQ(Engine::GetScreenWidth(), 2400);
    EXPECT_EQ(MeshAspectRatioOrthoAdjuster::GetRecalcCount(), meshFits + 1);
    // Width and height change together here and still cost a single fit, so the count follows the
    // changed frames and not the changed dimensions.
    Screen::SetResolution(1280, 720);  // both change
    m_Runtime->RunFrame();
    EXPECT_EQ(MeshAspectRatioOrthoAdjuster::GetRecalcCount(), meshFits + 2);
    EXPECT_EQ(CameraAspectRatioOrthoAdjuster::GetRecalcCount(), cameraFits + 2);
    // A later size does take effect on this path, unlike a second direct call of SetScreenSize,
    // which is ignored.
    EXPECT_FLOAT_EQ(Engine::GetAspectRatioActual(), 1280.0f / 720.0f);
}

TEST_F(EngineTest, NoRefitBeforeTheScreenSizeIsSet) {
    // A root object made without a start-up component: the size is never set.
    SceneObject& engineTemplate = MakeEngineTemplate();
    GetWorld().Instantiate(engineTemplate);
    const int fits = MeshAspectRatioOrthoAdjuster::GetRecalcCount();
    // The new resolution would cause a refit in a running game. Here it must not, because no
    // earlier size was set to compare with.
    Screen::SetResolution(800, 600);
    m_Runtime->RunFrames(2);
    EXPECT_EQ(MeshAspectRatioOrthoAdjuster::GetRecalcCount(), fits);
}

TEST_F(EngineTest, SceneAccessorsFindTheNewScenesObjects) {
    StartGame();
    ASSERT_TRUE(RunUntilLoaded("FrontEnd"));
    auto addScenePools = [this](const std::string& sceneName) {
        // The function runs when the scene is loaded, not here, so each load builds fresh pools.
        // It captures the fixture, which must outlive the loads.
        GetSceneManager().RegisterScene(sceneName, [this](Scene&) {
            SceneObject& pools = GetWorld().CreateObject("ScenePools");
            pools.AddComponent<MeshPool>();
            pools.AddComponent<MaterialPool>();
            GetWorld().CreateObject("SceneObjectPool").AddComponent<ObjectPool>();
        });
    };
    // Both scenes have to be registered before Scene_Load asks for them by name.
    addScenePools("A");
    addScenePools("B");
    SceneInitOnLoad::GetGameEngine()->Scene_Load("A");
    ASSERT_TRUE(RunUntilLoaded("A"));
    MeshPool* poolA = Engine::GetMeshPoolScene();
    MaterialPool* materialsA = Engine::GetMaterialPoolScene();
    ASSERT_NE(poolA, nullptr);
    // Asking again within the same scene must give the same pool.
    EXPECT_EQ(Engine::GetMeshPoolScene(), poolA);
    EXPECT_NE(Engine::GetObjectPoolScene(), nullptr);

    SceneInitOnLoad::GetGameEngine()->Scene_Load("B");
    ASSERT_TRUE(RunUntilLoaded("B"));
    MeshPool* poolB = Engine::GetMeshPoolScene();
    ASSERT_NE(poolB, nullptr);
    // The scene is compared, not the pointers: a new pool may get the address of the destroyed
    // one, so equal or differing addresses would prove nothing.
    EXPECT_EQ(&poolB->GetSceneObject().GetScene(), &GetWorld().GetActiveScene());
    // The material pool's slot is not cleared by the callbacks, but its object went with scene A.
    MaterialPool* materialsB = Engine::GetMaterialPoolScene();
    ASSERT_NE(materialsB, nullptr);
    EXPECT_EQ(&materialsB->GetSceneObject().GetScene(), &GetWorld().GetActiveScene());
    (void)materialsA;
}

TEST_F(EngineTest, QuitShutsDownNoLinkWhenNoneExists) {
    StartGame();
    ASSERT_TRUE(RunUntilLoaded("FrontEnd"));
    m_Calls.clear();
    m_Runtime->Quit();
    // Only calls that begin with "ShutdownLink" are ruled out; quitting may make others.
    EXPECT_TRUE(std::none_of(m_Calls.begin(), m_Calls.end(),
                             [](const std::string& call) { return call.rfind("ShutdownLink", 0) == 0; }));
    // Quitting destroys the root object, and the static accessor must give null afterwards instead
    // of a pointer to the destroyed object.
    EXPECT_EQ(Engine::GetInstance(), nullptr);
    EXPECT_EQ(Engine::ms_Random, nullptr);  // the services went with the root object
}

}  // namespace
}  // namespace zp::test
