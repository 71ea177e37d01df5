// Test support for the root object: a frame loop on a fixed 1/60 s clock, services that record
// what the root object asks of them, an engine template with every named object, and the build's
// scenes made from it. Every test starts from clean class-wide state.
#pragma once

#include "app/globals/GlobalsGame.h"
#include "app/pools/MaterialPool.h"
#include "app/pools/MeshPool.h"
#include "app/pools/ObjectPool.h"
#include "app/root/Engine.h"
#include "app/root/EngineServices.h"
#include "app/root/StartUpScenes.h"
#include "platform/log/Log.h"
#include "platform/net/NetworkReachability.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/World.h"
#include "platform/scenes/SceneManager.h"
#include "platform/screen/Screen.h"
#include "platform/time/FixedStepClock.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zp::test {

// Records every call of the root object's steps by name; answers as if every service existed.
class SpyEngineServices : public EngineServices {
public:
    // The record is held by reference, so the vector must outlive the spy. The fixture passes its
    // own m_Calls and reads the calls there in the order they came.
    explicit SpyEngineServices(std::vector<std::string>& calls) : m_Calls(calls) {}

    void CreateAndroidNativeKeysDown() override { Record("CreateAndroidNativeKeysDown"); }
    void CreatePersistentDataContainer(std::span<const PersistentKey> keys) override {
        // Only the number of keys is kept. The span is not stored, so the caller's array need not
        // live past this call.
        m_EngineKeyCount = keys.size();
        Record("CreatePersistentDataContainer");
    }
    // Like the other Take methods, this never looks at the object it is given. It passes on
    // Record's true, so the object counts as taken even if it is an empty template child.
    bool TakeUserReview(SceneObject&) override { return Record("TakeUserReview"); }
    void CreateJoypadManager() override { Record("CreateJoypadManager"); }
    void CreateTouchScreen(float width, float height) override {
        m_TouchScreenSize = {width, height};
        Record("CreateTouchScreen");
    }
    bool TakeActivityMarker(SceneObject&) override { return Record("TakeActivityMarker"); }
    bool TakeScreenTransitioner(SceneObject&) override { return Record("TakeScreenTransitioner"); }
    bool TakeMusicAnd2DSFX(SceneObject&) override { return Record("TakeMusicAnd2DSFX"); }
    void CreateDataCache() override { Record("CreateDataCache"); }
    void CreateTextureCacheEngine() override { Record("CreateTextureCacheEngine"); }
    bool TakeCameraMaxAnimationController(SceneObject&) override {
        return Record("TakeCameraMaxAnimationController");
    }
    void CreateWalletAndInventory() override { Record("CreateWalletAndInventory"); }
    void CreateNetworkZanth() override { Record("CreateNetworkZanth"); }
    void CommonGUIOnceOnlyInit() override { Record("CommonGUIOnceOnlyInit"); }
    void CreateAchievements() override { Record("CreateAchievements"); }
    void CreateStats() override { Record("CreateStats"); }
    void CreateCrashLogger() override { Record("CreateCrashLogger"); }
    void CreateTextMeshWidthCalculator() override { Record("CreateTextMeshWidthCalculator"); }
    bool TakeNetworkWarningIcon(SceneObject&) override { return Record("TakeNetworkWarningIcon"); }
    bool TakeScreenDarkener(SceneObject&) override { return Record("TakeScreenDarkener"); }
    bool TakeMessagePopupHandler(SceneObject&) override { return Record("TakeMessagePopupHandler"); }
    bool TakeParticleEffectHandlerEngine(SceneObject&) override {
        return Record("TakeParticleEffectHandlerEngine");
    }
    void CreateNetworkServerInfo() override { Record("CreateNetworkServerInfo"); }
    bool TakeNetworkLobby(SceneObject&) override { return Record("TakeNetworkLobby"); }
    bool TakeHelpSystemSpotlight(SceneObject&) override { return Record("TakeHelpSystemSpotlight"); }
    bool TakeVirtualMouse(SceneObject&) override { return Record("TakeVirtualMouse"); }

    void TickStats() override { Record("TickStats"); }
    // The answer is the same on every call, so a smoke test driven through the spy never reaches
    // an end by itself.
    ESequenceStatus TickSmokeTest(float) override {
        Record("TickSmokeTest");
        return ESequenceStatus::eInProgress;
    }
    void ProcessNetworkServerInfo() override { Record("ProcessNetworkServerInfo"); }
    void TickNetworkLink(NetworkBase& link) override { Record("TickNetworkLink", &link); }
    // The link is looked up by address and the first match wins. A link without an entry counts as
    // not connected. The query leaves no trace in the record, so tests that compare m_Calls see
    // actions only.
    ELinkState GetLinkState(NetworkBase& link) override {
        for (const auto& [known, state] : m_LinkStates) {
            if (known == &link) {
                return state;
            }
        }
        return ELinkState::eNotConnected;
    }
    // One flag answers for all links, and asking neither records nor clears it.
    bool GetLinkConnectionLostFlag(NetworkBase&) override { return m_ConnectionLost; }
    // The argument becomes part of the text, so switching on and switching off are different
    // entries when the record is compared.
    void EnableNetworkWarningIcon(bool enable) override {
        Record(enable ? "EnableNetworkWarningIcon(true)" : "EnableNetworkWarningIcon(false)");
    }
    void TickJoypadManager() override { Record("TickJoypadManager"); }
    void TickVirtualMouse() override { Record("TickVirtualMouse"); }
    void TickTouchScreen(float) override { Record("TickTouchScreen"); }
    void TickHelpSystem() override { Record("TickHelpSystem"); }
    void ProcessAchievements() override { Record("ProcessAchievements"); }
    // The text goes in before the link's name: text "Bye" on a link named "A" is recorded as
    // "DisconnectLink:Bye(A)". The reason is left out of the record.
    void DisconnectLink(NetworkBase& link, ELinkDisconnectReason, const std::string& text) override {
        Record("DisconnectLink:" + text, &link);
    }
    void ShutdownLink(NetworkBase& link) override { Record("ShutdownLink", &link); }

    // Names of the links, to tell them apart in the record.
    std::vector<std::pair<const NetworkBase*, std::string>> m_LinkNames;
    // Filled by the test, one pair for each link that should report a state other than not
    // connected.
    std::vector<std::pair<const NetworkBase*, ELinkState>> m_LinkStates;
    bool m_ConnectionLost = false;
    std::size_t m_EngineKeyCount = 0;
    std::pair<float, float> m_TouchScreenSize{};

private:
    // Appends the call, with the link's name in brackets if m_LinkNames knows the address; a link
    // without a name gives the bare call. The constant true lets the Take methods record and
    // answer in one statement.
    bool Record(const std::string& call, const NetworkBase* link = nullptr) {
        std::string entry = call;
        for (const auto& [known, name] : m_LinkNames) {
            if (known == link) {
                entry += "(" + name + ")";
            }
        }
        m_Calls.push_back(entry);
        return true;
    }

    std::vector<std::string>& m_Calls;
};

// Collects log lines by level.
class LogCapture {
public:
    // The sink keeps a pointer to this object, so the object must stay where it is until the
    // destructor detaches it; copying is deleted for that reason. The line arrives as a view and
    // is copied, because its text may be gone after the call. The lock lets several threads log at
    // once.
    LogCapture() {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Lines.emplace_back(level, std::string(line));
        });
    }
    // The body of a destructor runs before the members are destroyed, so the sink is replaced
    // while the mutex and the vector it uses still exist.
    ~LogCapture() { Log::ResetSink(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Returns a copy made under the lock, in order of arrival, so the caller can walk it while
    // other threads go on logging.
    std::vector<std::string> Lines(LogLevel level) const {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<std::string> lines;
        for (const auto& [lineLevel, line] : m_Lines) {
            if (lineLevel == level) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one. An empty text
    // matches every line of the level. Lines takes the lock itself; taking it here as well would
    // lock a non-recursive mutex twice.
    int Count(LogLevel level, std::string_view containing) const {
        int count = 0;
        for (const std::string& line : Lines(level)) {
            if (line.find(containing) != std::string::npos) {
                ++count;
            }
        }
        return count;
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<std::pair<LogLevel, std::string>> m_Lines;
};

// A fresh frame loop with the root object's hook, spy services and an in-memory preference store.
class EngineFixture : public ::testing::Test {
protected:
    // Sixty frames make one simulated second, so tests can state waiting times as frame counts,
    // such as 240 frames for 4 s.
    static constexpr double d_Step = 1.0 / 60.0;

    // Class-wide state is cleared first, then the services and the preference store go in before
    // the frame loop is attached and before a scene can load. Some tests call TearDown and SetUp
    // again between their cases, so the pair has to stay repeatable.
    void SetUp() override {
        Engine::ResetClassState();
        Screen::ResetToDefaults();
        // A fixed answer keeps the tests independent of the network of the machine they run on.
        NetworkReachability::SetOverride(NetworkReachability::EReachability::eNotReachable);
        auto spy = std::make_unique<SpyEngineServices>(m_Calls);
        // The plain pointer is taken before the move, which leaves the unique_ptr empty. It may be
        // used only while the spy is installed.
        m_Spy = spy.get();
        Engine::InstallServices(std::move(spy));
        Engine::InstallPrefStore(std::make_unique<MemoryPrefStore>());
        m_Runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(d_Step));
        m_Runtime->SetPacing(false);
        Engine::AttachFrameLoop(*m_Runtime);
        // Added before any scene is loaded, so the first load is recorded too. The callback
        // captures the fixture, which outlives the runtime.
        GetSceneManager().AddSceneLoadedCallback([this](Scene& scene, SceneManager::ELoadMode) {
            m_SceneLoads.emplace_back(Time::GetFrameCount(), scene.GetName());
        });
    }

    // The runtime goes first, while the services and the store are still installed, so objects
    // that end with it can still reach them. m_Calls and m_SceneLoads are not emptied: after a
    // TearDown and SetUp inside one test they still hold the earlier entries.
    void TearDown() override {
        m_Runtime->Quit();
        m_Runtime.reset();
        Engine::InstallServices(nullptr);
        Engine::InstallPrefStore(nullptr);
        Engine::ResetClassState();
        NetworkReachability::SetOverride(std::nullopt);
    }

    World& GetWorld() { return m_Runtime->GetWorld(); }
    SceneManager& GetSceneManager() { return m_Runtime->GetSceneManager(); }

    // The engine template with every object the creation step looks up, except those named in
    // leaveOut; Engine is added last.
    SceneObject& MakeEngineTemplate(const std::vector<std::string>& leaveOut = {}) {
        World& world = GetWorld();
        SceneObject& engine = world.CreateTemplate("GameEngineCommon");
        // Names must match exactly; a name in leaveOut that is not in the list below has no
        // effect.
        auto wanted = [&leaveOut](const std::string& name) {
            return std::find(leaveOut.begin(), leaveOut.end(), name) == leaveOut.end();
        };
        for (const char* name :
             {"ActivityMarker", "ScreenTransition", "ObjectPool", "EnginePools", "MusicAnd2DSFX",
              "CameraMaxAnimation", "NetworkWarningIcon", "ScreenDarkener", "MessagePopUpHandler",
              "VirtualMouse", "HelpSystemSpotlight"}) {
            if (!wanted(name)) {
                continue;
            }
            SceneObject& child = world.CreateTemplate(name);
            child.GetTransform().SetParent(&engine.GetTransform(), false);
            // The name is a character pointer, so it is wrapped in a string to compare the text
            // and not the address.
            if (std::string(name) == "ObjectPool") {
                child.AddComponent<ObjectPool>();
            } else if (std::string(name) == "EnginePools") {
                // Both pools sit on the one object, so leaving out "EnginePools" removes the two
                // together.
                child.AddComponent<MeshPool>();
                child.AddComponent<MaterialPool>();
            }
        }
        engine.AddComponent<Engine>();
        return engine;
    }

    SceneObject& MakeControllersTemplate() {
        SceneObject& controllers = GetWorld().CreateTemplate("GameControllers");
        controllers.AddComponent<GlobalsGame>();
        return controllers;
    }

    // Registers the build's scenes with the given intro movie length and loads the first.
    void StartGame(double introMovieSeconds = 3.0, const std::vector<std::string>& leaveOut = {}) {
        // Both templates must exist before Register, which takes the scene data by move. No frame
        // is run here; the caller drives the loop, usually through RunUntilLoaded.
        StartUpScenes::SceneData data;
        data.m_GameEngineCommonTemplate = MakeEngineTemplate(leaveOut);
        data.m_GameControllersTemplate = MakeControllersTemplate();
        data.m_IntroMovie = std::make_shared<const VideoClip>(VideoClip{"Intro", introMovieSeconds});
        StartUpScenes::Register(GetSceneManager(), std::move(data));
        GetSceneManager().LoadScene(0);
    }

    // Runs frames until the scene has loaded (true) or the frames run out (false).
    bool RunUntilLoaded(const std::string& sceneName, int maxFrames = 2000) {
        // Only loads after this point count, so a test can wait for a scene that has loaded
        // before, such as a return to "FrontEnd". After each frame all new loads are searched,
        // since the wanted one need not be the last. The default of 2000 frames is about 33
        // simulated seconds.
        const std::size_t loadsBefore = m_SceneLoads.size();
        for (int i = 0; i < maxFrames; ++i) {
            m_Runtime->RunFrame();
            for (std::size_t k = loadsBefore; k < m_SceneLoads.size(); ++k) {
                if (m_SceneLoads[k].second == sceneName) {
                    return true;
                }
            }
        }
        return false;
    }

    // The frame in which the scene last loaded, or -1.
    int LoadFrame(const std::string& sceneName) const {
        // Searched from the end, so a scene loaded several times gives its latest frame, and
        // entries from an earlier case in the same test do not get in the way.
        for (auto it = m_SceneLoads.rbegin(); it != m_SceneLoads.rend(); ++it) {
            if (it->second == sceneName) {
                return it->first;
            }
        }
        return -1;
    }

    // Load order is kept and repeats stay in, so a whole chain of scene changes can be compared
    // with one list.
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (const auto& load : m_SceneLoads) {
            names.push_back(load.second);
        }
        return names;
    }

    std::unique_ptr<Runtime> m_Runtime;
    std::vector<std::string> m_Calls;
    // Not owned: the spy belongs to the installed services.
    SpyEngineServices* m_Spy = nullptr;
    // Frame number and scene name of each load, oldest first.
    std::vector<std::pair<int, std::string>> m_SceneLoads;
};

}  // namespace zp::test
