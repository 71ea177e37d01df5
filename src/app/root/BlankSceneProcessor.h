// The component of the blank transition scene: it releases the assets nothing references any
// more and then loads the scene named in the preference "NextSceneToLoad" (written by
// Engine::Scene_Load), at the latest 4 s after the blank scene loaded. Owned by the blank scene.
#pragma once

#include "platform/routines/AsyncOperation.h"
#include "platform/scene/Component.h"

#include <functional>
#include <memory>

namespace zp {

class SceneManager;

class BlankSceneProcessor : public CloneableComponent<BlankSceneProcessor> {
public:
    static constexpr double d_MaxReleaseWaitInSeconds = 4.0;

    // How the release of unreferenced assets is asked for: the scene manager's by default; a
    // backend whose release takes its time (or a test) may stand in. nullptr restores the default.
    using ReleaseRequest = std::function<std::shared_ptr<AsyncOperation>(SceneManager&)>;
    static void SetReleaseRequest(ReleaseRequest request);

    BlankSceneProcessor() = default;
    BlankSceneProcessor(const BlankSceneProcessor& other) : CloneableComponent<BlankSceneProcessor>(other) {}

    bool GetLoadStarted() const { return m_LoadStarted; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine Scene_Load_Routine();

    static ReleaseRequest ms_ReleaseRequest;

    std::shared_ptr<AsyncOperation> m_UnloadRequestAsync;
    bool m_LoadStarted = false;
    double m_SceneLoadedTime = 0.0;
};

}  // namespace zp
