// Scenes of the build, registered by name with a builder function (the scene's content in
// code) in build order, and their loading into a World. Owned by the Runtime, beside the
// World it attaches itself to (World::GetSceneManager).
// Contract:
//  - LoadScene queues a load that happens at the next scene step (ProcessFrame, at the start
//    of a frame); LoadSceneAsync returns a SceneLoadOperation that loads over the following
//    frames (SetLoadFrames, default 2) and activates once allowed. Queued loads are applied
//    in request order, synchronous ones first; one asynchronous load activates per frame.
//  - Activating a scene in eSingle mode: every loaded scene's objects are destroyed (OnDisable,
//    OnDestroy) and the scene-unloaded callbacks run for each; objects in the persistent
//    scene survive. The new scene becomes active, its builder runs (Awake and OnEnable held back
//    until it returns), then the scene-loaded callbacks run. eAdditive keeps the loaded scenes
//    and the active scene.
//  - A name or index that is not in the build is an error: logged, nothing is loaded, and the
//    call returns false / an empty pointer.
//  - ReleaseUnusedAssets returns an operation done at the next scene step; it counts the
//    releases and calls the releaser hook (the asset caches, once they exist).
// Main thread only.
#pragma once

#include "platform/routines/AsyncOperation.h"
#include "platform/scenes/SceneLoadOperation.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class Scene;
class World;

class SceneManager {
public:
    enum class ELoadMode { eSingle, eAdditive };
    using Builder = std::function<void(Scene&)>;
    using LoadedCallback = std::function<void(Scene&, ELoadMode)>;
    using UnloadedCallback = std::function<void(const Scene&)>;
    using CallbackId = std::uint64_t;

    explicit SceneManager(World& world);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    // Adds a scene at the end of the build and returns its build index; registering a name
    // again replaces its builder and keeps its index.
    int RegisterScene(std::string name, Builder builder);
    int GetSceneCountInBuild() const { return static_cast<int>(m_Build.size()); }
    std::optional<int> GetBuildIndex(std::string_view name) const;
    // The name at a build index, or empty for an index outside the build.
    std::string GetSceneNameAt(int buildIndex) const;

    bool LoadScene(std::string_view name, ELoadMode mode = ELoadMode::eSingle);
    bool LoadScene(int buildIndex, ELoadMode mode = ELoadMode::eSingle);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                       ELoadMode mode = ELoadMode::eSingle);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex, ELoadMode mode = ELoadMode::eSingle);
    // Frames an asynchronous load takes before it can activate (at least 1).
    void SetLoadFrames(int frames) { m_LoadFrames = frames < 1 ? 1 : frames; }
    bool IsLoading() const { return !m_Requests.empty(); }

    std::shared_ptr<AsyncOperation> ReleaseUnusedAssets();
    int GetReleaseUnusedAssetsCount() const { return m_ReleaseCount; }
    void SetUnusedAssetsReleaser(std::function<void()> releaser) { m_Releaser = std::move(releaser); }

    CallbackId AddSceneLoadedCallback(LoadedCallback callback);
    CallbackId AddSceneUnloadedCallback(UnloadedCallback callback);
    bool RemoveCallback(CallbackId id);

    Scene& GetActiveScene() const;
    World& GetWorld() const { return *m_World; }

    // The scene step: finishes asset releases, applies queued loads.
    void ProcessFrame();

private:
    struct BuildEntry {
        std::string m_Name;
        Builder m_Builder;
    };
    struct Request {
        int m_BuildIndex = -1;
        ELoadMode m_Mode = ELoadMode::eSingle;
        std::shared_ptr<SceneLoadOperation> m_Operation;  // empty for a synchronous load
        int m_FramesLoaded = 0;
    };

    bool Queue(int buildIndex, ELoadMode mode, std::shared_ptr<SceneLoadOperation> operation);
    void Activate(const Request& request);

    World* m_World;
    std::vector<BuildEntry> m_Build;
    std::deque<Request> m_Requests;
    int m_LoadFrames = 2;
    std::vector<std::shared_ptr<AsyncOperation>> m_PendingReleases;
    std::function<void()> m_Releaser;
    int m_ReleaseCount = 0;
    std::vector<std::pair<CallbackId, LoadedCallback>> m_LoadedCallbacks;
    std::vector<std::pair<CallbackId, UnloadedCallback>> m_UnloadedCallbacks;
    CallbackId m_NextCallbackId = 1;
};

}  // namespace zp
