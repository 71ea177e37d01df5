// Loading scenes by name: persistent objects, callbacks, held activation, asset releases.
#include "platform/routines/RoutineWaits.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zp {
namespace {

using Log = std::vector<std::string>;

class Marker : public CloneableComponent<Marker> {
public:
    Marker(Log* log, std::string label) : m_Log(log), m_Label(std::move(label)) {}
    Log* m_Log;
    std::string m_Label;
    // Filled in by the scene's builder after AddComponent has returned. Awake logs it, which shows
    // whether waking waited for the builder to finish.
    std::string m_SetByBuilder;

protected:
    // A marker that no builder configured logs an empty value and so ends in a space, as in
    // "Engine:Awake ".
    void Awake() override { m_Log->push_back(m_Label + ":Awake " + m_SetByBuilder); }
    void OnDestroy() override { m_Log->push_back(m_Label + ":OnDestroy"); }
};

class ScenesTest : public ::testing::Test {
protected:
    ScenesTest() : m_Runtime(std::make_unique<FixedStepClock>(0.1)), m_Scenes(m_Runtime.GetSceneManager()) {
        // The order of registration gives the build indices: Intro is 0, FrontEnd 1 and Game 2.
        // The tests use these numbers, so reordering the list breaks them.
        for (const char* name : {"Intro", "FrontEnd", "Game"}) {
            // The name is captured by value, since the builder runs long after the loop variable
            // is gone. The pointer stays good because it refers to a string literal.
            m_Scenes.RegisterScene(name, [this, name](Scene& scene) {
                SceneObject& root = scene.GetWorld().CreateObject(std::string(name) + "Root");
                auto& marker = root.AddComponent<Marker>(&m_Log, name);
                marker.m_SetByBuilder = "configured";
            });
        }
        m_Scenes.AddSceneLoadedCallback(
            [this](Scene& scene, SceneManager::ELoadMode) { m_Log.push_back("loaded " + scene.GetName()); });
        m_Scenes.AddSceneUnloadedCallback(
            [this](const Scene& scene) { m_Log.push_back("unloaded " + scene.GetName()); });
    }

    // Declared before the runtime and so destroyed after it: markers still alive at tear-down
    // write their OnDestroy here.
    Log m_Log;
    Runtime m_Runtime;
    SceneManager& m_Scenes;
};

TEST_F(ScenesTest, LoadingReplacesTheSceneButKeepsPersistentObjects) {
    ASSERT_TRUE(m_Scenes.LoadScene("FrontEnd"));
    EXPECT_TRUE(m_Log.empty()) << "a load happens at the next scene step";
    m_Runtime.RunFrame();
    // The world starts with an active scene without a name, hence the bare "unloaded ". The new
    // scene is built only after the old one has gone, its objects wake after the builder returns,
    // and the loaded callback comes last.
    EXPECT_EQ(m_Log, (Log{"unloaded ", "FrontEnd:Awake configured", "loaded FrontEnd"}));
    EXPECT_EQ(m_Scenes.GetActiveScene().GetName(), "FrontEnd");
    EXPECT_EQ(m_Scenes.GetActiveScene().GetBuildIndex(), 1);

    SceneObject& engine = m_Runtime.GetWorld().CreateObject("Engine");
    engine.AddComponent<Marker>(&m_Log, "Engine");
    ASSERT_TRUE(m_Runtime.GetWorld().MarkPersistent(engine));
    Handle<SceneObject> engineHandle(engine);
    // Taken while FrontEnd is loaded, to show afterwards that its root really was destroyed and
    // not just made unfindable.
    Handle<SceneObject> frontEndRoot(m_Runtime.GetWorld().FindObject("FrontEndRoot"));
    m_Log.clear();

    // Index 2 is Game, the third scene registered.
    ASSERT_TRUE(m_Scenes.LoadScene(2));
    m_Runtime.RunFrame();
    // Engine has no OnDestroy entry, as it was moved out of FrontEnd before the load.
    EXPECT_EQ(m_Log,
              (Log{"FrontEnd:OnDestroy", "unloaded FrontEnd", "Game:Awake configured", "loaded Game"}));
    EXPECT_TRUE(engineHandle.IsAlive());
    EXPECT_FALSE(frontEndRoot.IsAlive());
    EXPECT_EQ(m_Runtime.GetWorld().FindObject("Engine"), &engine);
    // The persistent scene is not counted among the loaded ones.
    EXPECT_EQ(m_Runtime.GetWorld().GetLoadedScenes().size(), 1u);
}

TEST_F(ScenesTest, AdditiveLoadKeepsTheActiveScene) {
    m_Scenes.LoadScene("Game");
    m_Runtime.RunFrame();
    // An additive load unloads nothing and leaves the active scene alone, so two scenes are loaded
    // afterwards.
    m_Scenes.LoadScene("Intro", SceneManager::ELoadMode::eAdditive);
    m_Runtime.RunFrame();
    EXPECT_EQ(m_Scenes.GetActiveScene().GetName(), "Game");
    EXPECT_EQ(m_Runtime.GetWorld().GetLoadedScenes().size(), 2u);
    EXPECT_NE(m_Runtime.GetWorld().FindObject("IntroRoot"), nullptr);
}

TEST_F(ScenesTest, UnknownScenesAreRefused) {
    EXPECT_FALSE(m_Scenes.LoadScene("Nowhere"));
    // Three scenes are registered, so the valid indices end at 2.
    EXPECT_FALSE(m_Scenes.LoadScene(7));
    EXPECT_EQ(m_Scenes.LoadSceneAsync("Nowhere"), nullptr);
    // A refused request must not stay queued, or this would report a load that can never finish.
    EXPECT_FALSE(m_Scenes.IsLoading());
}

// Holds activation until the progress passes 0.85, as the scene flow's start-up routines do.
Routine LoadHeld(SceneManager* scenes, Log* log) {
    auto load = scenes->LoadSceneAsync("Game");
    // Set before the first wait, so the load has no frame in which it could activate by itself.
    load->SetAllowSceneActivation(false);
    for (;;) {
        // Progress stops at 0.9 while activation is held, so the limit has to lie below that;
        // waiting for 1 here would never end. IsDone covers a load that has already finished.
        if (load->IsDone() || load->GetProgress() > 0.85f) {
            log->push_back("allow at frame " + std::to_string(Time::GetFrameCount()));
            load->SetAllowSceneActivation(true);
            break;
        }
        co_await WaitForFrame();
    }
    // Allowing activation does not perform it. The routine sleeps here until the load is done,
    // which is why its last entry comes a frame after "allow".
    co_await load;
    log->push_back("done at frame " + std::to_string(Time::GetFrameCount()));
}

// Has no behaviour of its own; it is there to own the routine.
class Loader : public CloneableComponent<Loader> {};

TEST_F(ScenesTest, HeldActivationWaitsUntilAllowed) {
    auto held = m_Scenes.LoadSceneAsync("FrontEnd");
    held->SetAllowSceneActivation(false);
    // More frames than the load needs, to show that progress stays at 0.9 for as long as
    // activation is held.
    m_Runtime.RunFrames(5);
    EXPECT_FALSE(held->IsDone());
    EXPECT_FLOAT_EQ(held->GetProgress(), 0.9f);
    EXPECT_EQ(m_Runtime.GetWorld().FindObject("FrontEndRoot"), nullptr);
    held->SetAllowSceneActivation(true);
    m_Runtime.RunFrame();
    EXPECT_TRUE(held->IsDone());
    EXPECT_EQ(held->GetProgress(), 1.0f);
    EXPECT_NE(m_Runtime.GetWorld().FindObject("FrontEndRoot"), nullptr);
    m_Log.clear();

    // The routine on a persistent object survives the load it waits for.
    SceneObject& engine = m_Runtime.GetWorld().CreateObject("Engine");
    m_Runtime.GetWorld().MarkPersistent(engine);
    engine.AddComponent<Loader>().StartRoutine(LoadHeld(&m_Scenes, &m_Log));
    // Six frames have run so far, so these are frames 7 to 10.
    m_Runtime.RunFrames(4);
    // Frame 7: progress 0.45; frame 8: 0.9, seen by the routine; frame 9: activation.
    EXPECT_EQ(m_Log, (Log{"allow at frame 8", "FrontEnd:OnDestroy", "unloaded FrontEnd",
                          "Game:Awake configured", "loaded Game", "done at frame 9"}));
}

TEST_F(ScenesTest, AsynchronousLoadsActivateOneAtATimeInOrder) {
    auto first = m_Scenes.LoadSceneAsync("Intro");
    auto second = m_Scenes.LoadSceneAsync("FrontEnd");
    // A load that is not held takes two frames. The second one does not gain from the wait: it
    // needs two more after the first is done.
    m_Runtime.RunFrames(2);
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
    m_Runtime.RunFrames(2);
    EXPECT_TRUE(second->IsDone());
    // Both loads replace the active scene, so the one requested last remains.
    EXPECT_EQ(m_Scenes.GetActiveScene().GetName(), "FrontEnd");
}

TEST_F(ScenesTest, ReleasingUnusedAssetsCompletesAtTheNextSceneStep) {
    int released = 0;
    m_Scenes.SetUnusedAssetsReleaser([&released] { ++released; });
    auto release = m_Scenes.ReleaseUnusedAssets();
    // The request only queues the work; the releaser is called in the frame that follows.
    EXPECT_FALSE(release->IsDone());
    m_Runtime.RunFrame();
    EXPECT_TRUE(release->IsDone());
    EXPECT_EQ(released, 1);
    EXPECT_EQ(m_Scenes.GetReleaseUnusedAssetsCount(), 1);
}

// The start-up pattern of every scene: make the shared root object from a template once, keep
// it across loads, and find it again in later scenes.
class SharedRoot : public CloneableComponent<SharedRoot> {
public:
    explicit SharedRoot(Log* log) : m_Log(log) {}
    Log* m_Log;

protected:
    // Makes its own object persistent while waking. That works only if the object is a root, as
    // MarkPersistent refuses children.
    void Awake() override {
        m_Log->push_back("root awake");
        GetWorld().MarkPersistent(GetSceneObject());
    }
};

class SceneInit : public CloneableComponent<SceneInit> {
public:
    SceneObject* m_Template = nullptr;
    SharedRoot* m_Found = nullptr;

protected:
    // Looks for the shared instance by name and makes one only if there is none. m_Template is
    // used without a check, so the builder must have set it before this runs.
    void Awake() override {
        std::string name = m_Template->GetName() + "Instance";
        if (SceneObject* existing = GetWorld().FindObject(name)) {
            m_Found = existing->GetComponent<SharedRoot>();
            return;
        }
        SceneObject& instance = GetWorld().Instantiate(*m_Template);
        // Instantiate names the copy "Engine(Clone)". Without the new name "EngineInstance", the
        // look-up in the next scene would miss it and a second root would be made.
        instance.SetName(name);
        m_Found = instance.GetComponent<SharedRoot>();
    }
};

TEST_F(ScenesTest, StartUpComponentMakesTheSharedRootOnce) {
    SceneObject& rootTemplate = m_Runtime.GetWorld().CreateTemplate("Engine");
    rootTemplate.AddComponent<SharedRoot>(&m_Log);
    std::vector<SharedRoot*> found;
    for (const char* name : {"A", "B"}) {
        m_Scenes.RegisterScene(name, [&](Scene& scene) {
            auto& init = scene.GetWorld().CreateObject("SceneInit").AddComponent<SceneInit>();
            init.m_Template = &rootTemplate;  // set after AddComponent: Awake waits for the build
        });
    }
    // Runs after the scene's objects have woken, so m_Found is already set.
    m_Scenes.AddSceneLoadedCallback([&](Scene& scene, SceneManager::ELoadMode) {
        found.push_back(scene.GetWorld().FindObject("SceneInit")->GetComponent<SceneInit>()->m_Found);
    });
    m_Scenes.LoadScene("A");
    m_Runtime.RunFrame();
    m_Scenes.LoadScene("B");
    m_Runtime.RunFrame();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0], nullptr);
    // The same pointer from both scenes: B found the instance that A had made.
    EXPECT_EQ(found[0], found[1]);
    // Counted instead of comparing the whole log, because the fixture's callbacks write their load
    // and unload entries to it too.
    EXPECT_EQ(std::count(m_Log.begin(), m_Log.end(), "root awake"), 1);
    EXPECT_EQ(&found[1]->GetSceneObject().GetScene(), &m_Runtime.GetWorld().GetPersistentScene());
}

}  // namespace
}  // namespace zp
