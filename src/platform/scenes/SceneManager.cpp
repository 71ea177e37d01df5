/*
 * Queues scene loads and applies them to the World in one step per frame. The load calls check the
 * scene and append a Request; ProcessFrame finishes asset releases, then runs the synchronous
 * requests, or if there are none moves the asynchronous one at the front along. Both kinds end in
 * Activate, which creates the scene, unloads the old ones in single mode, and builds. No load call
 * builds or destroys anything itself.
 */
#include "platform/scenes/SceneManager.h"

#include "platform/log/Log.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace zp {

SceneManager::SceneManager(World& world) : m_World(&world) {
    world.SetSceneManager(this);
}

SceneManager::~SceneManager() {
    // The World must still be alive here. If another manager has attached itself since, its
    // pointer is left alone.
    if (m_World->GetSceneManager() == this) {
        m_World->SetSceneManager(nullptr);
    }
}

int SceneManager::RegisterScene(std::string name, Builder builder) {
    for (std::size_t i = 0; i < m_Build.size(); ++i) {
        if (m_Build[i].m_Name == name) {
            // The index stays the same, so a request already queued for it gets the new builder:
            // Activate looks the entry up only when it runs.
            m_Build[i].m_Builder = std::move(builder);
            return static_cast<int>(i);
        }
    }
    m_Build.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(m_Build.size()) - 1;
}

std::optional<int> SceneManager::GetBuildIndex(std::string_view name) const {
    for (std::size_t i = 0; i < m_Build.size(); ++i) {
        if (m_Build[i].m_Name == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::string SceneManager::GetSceneNameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= GetSceneCountInBuild()) {
        return {};
    }
    return m_Build[static_cast<std::size_t>(buildIndex)].m_Name;
}

bool SceneManager::LoadScene(std::string_view name, ELoadMode mode) {
    std::optional<int> index = GetBuildIndex(name);
    if (!index) {
        Log::Error("scene '" + std::string(name) + "' is not in the build");
        return false;
    }
    return Queue(*index, mode, nullptr);
}

bool SceneManager::LoadScene(int buildIndex, ELoadMode mode) {
    return Queue(buildIndex, mode, nullptr);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, ELoadMode mode) {
    std::optional<int> index = GetBuildIndex(name);
    if (!index) {
        Log::Error("scene '" + std::string(name) + "' is not in the build");
        return nullptr;
    }
    return LoadSceneAsync(*index, mode);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, ELoadMode mode) {
    if (buildIndex < 0 || buildIndex >= GetSceneCountInBuild()) {
        Log::Error("scene index " + std::to_string(buildIndex) + " is not in the build");
        return nullptr;
    }
    // Caller and queue share the operation, so the load goes on even if the caller drops its
    // pointer.
    auto operation = std::make_shared<SceneLoadOperation>(GetSceneNameAt(buildIndex), buildIndex);
    Queue(buildIndex, mode, operation);
    return operation;
}

bool SceneManager::Queue(int buildIndex, ELoadMode mode, std::shared_ptr<SceneLoadOperation> operation) {
    if (buildIndex < 0 || buildIndex >= GetSceneCountInBuild()) {
        Log::Error("scene index " + std::to_string(buildIndex) + " is not in the build");
        return false;
    }
    // The index stays in range until Activate uses it, because entries are never removed from
    // m_Build.
    m_Requests.push_back({buildIndex, mode, std::move(operation), 0});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::ReleaseUnusedAssets() {
    auto operation = std::make_shared<AsyncOperation>();
    m_PendingReleases.push_back(operation);
    return operation;
}

SceneManager::CallbackId SceneManager::AddSceneLoadedCallback(LoadedCallback callback) {
    CallbackId id = m_NextCallbackId++;
    m_LoadedCallbacks.emplace_back(id, std::move(callback));
    return id;
}

SceneManager::CallbackId SceneManager::AddSceneUnloadedCallback(UnloadedCallback callback) {
    CallbackId id = m_NextCallbackId++;
    m_UnloadedCallbacks.emplace_back(id, std::move(callback));
    return id;
}

bool SceneManager::RemoveCallback(CallbackId id) {
    // Both lists draw ids from one counter, so an id matches at most one entry and the caller need
    // not say which kind it was.
    std::size_t removed =
        std::erase_if(m_LoadedCallbacks, [id](const auto& entry) { return entry.first == id; }) +
        std::erase_if(m_UnloadedCallbacks, [id](const auto& entry) { return entry.first == id; });
    return removed != 0;
}

Scene& SceneManager::GetActiveScene() const {
    return m_World->GetActiveScene();
}

void SceneManager::ProcessFrame() {
    std::vector<std::shared_ptr<AsyncOperation>> releases;
    // Swapped out first, so a release requested by the releaser hook goes into the emptied list
    // and completes at the next step instead of changing the vector being looped over.
    releases.swap(m_PendingReleases);
    for (auto& release : releases) {
        ++m_ReleaseCount;
        if (m_Releaser) {
            m_Releaser();
        }
        release->Complete();
    }

    // Loads queued while these run wait for the next frame.
    std::vector<Request> synchronous;
    // Pulls the synchronous requests out and keeps the order within each kind: with A1, S1, A2, S2
    // queued, S1 and S2 run now while A1 and A2 stay.
    for (auto it = m_Requests.begin(); it != m_Requests.end();) {
        if (!it->m_Operation) {
            synchronous.push_back(std::move(*it));
            it = m_Requests.erase(it);
        } else {
            ++it;
        }
    }
    for (const Request& request : synchronous) {
        Activate(request);
    }

    // A step that ran a synchronous load gives the asynchronous ones no progress.
    if (m_Requests.empty() || synchronous.size() > 0) {
        return;
    }
    Request& front = m_Requests.front();
    // Only the front request counts frames; those behind it stay at 0 until it has gone. With 2
    // load frames the first step reports 0.9 × 1 / 2 = 0.45 and the second 0.9, and that second
    // step can already activate.
    if (front.m_FramesLoaded < m_LoadFrames) {
        ++front.m_FramesLoaded;
        front.m_Operation->SetProgress(SceneLoadOperation::d_HeldProgress *
                                       static_cast<float>(front.m_FramesLoaded) /
                                       static_cast<float>(m_LoadFrames));
    }
    if (front.m_FramesLoaded >= m_LoadFrames && front.m_Operation->GetAllowSceneActivation()) {
        // Taken off the queue before activating, since the builder and callbacks may queue more
        // loads and front refers into the deque.
        Request request = std::move(front);
        m_Requests.pop_front();
        Activate(request);
        // Completed last, so whoever sees the operation done finds the scene built and the loaded
        // callbacks run.
        request.m_Operation->Complete();
    }
}

void SceneManager::Activate(const Request& request) {
    // Copies: a callback or builder may register scenes or callbacks meanwhile.
    BuildEntry entry = m_Build[static_cast<std::size_t>(request.m_BuildIndex)];
    Scene& scene = m_World->CreateScene(entry.m_Name, request.m_BuildIndex);
    if (request.m_Mode == ELoadMode::eSingle) {
        for (Scene* old : m_World->GetLoadedScenes()) {
            if (old == &scene) {
                continue;
            }
            // The order matters: callbacks get a scene whose objects have been destroyed but which
            // itself exists until RemoveScene.
            m_World->DestroySceneObjects(*old);
            // Copied afresh for each old scene, so a callback added or removed during one unload
            // counts from the next.
            auto callbacks = m_UnloadedCallbacks;
            for (auto& [id, callback] : callbacks) {
                callback(*old);
            }
            m_World->RemoveScene(*old);
        }
        // Set before the builder runs, so a builder that asks for the active scene gets the new
        // one.
        m_World->SetActiveScene(scene);
    }
    m_World->BuildScene(scene, entry.m_Builder);
    // Copied after the build, so a loaded callback that the builder adds is called for this load
    // too.
    auto callbacks = m_LoadedCallbacks;
    for (auto& [id, callback] : callbacks) {
        callback(scene, request.m_Mode);
    }
}

}  // namespace zp
