// The asynchronous load of one scene, handed out by SceneManager::LoadSceneAsync and kept by
// the manager until the scene is active. Progress rises to 0.9 while the scene "loads"; with
// scene activation held (SetAllowSceneActivation(false)) it stays there, not done, until
// activation is allowed; then, at the next scene step, the old scenes are unloaded, the new one
// is built and the operation is done (progress 1).
#pragma once

#include "platform/routines/AsyncOperation.h"

#include <string>

namespace zp {

class SceneLoadOperation : public AsyncOperation {
public:
    static constexpr float d_HeldProgress = 0.9f;

    SceneLoadOperation(std::string sceneName, int buildIndex)
        : m_SceneName(std::move(sceneName)), m_BuildIndex(buildIndex) {}

    bool GetAllowSceneActivation() const { return m_AllowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { m_AllowSceneActivation = allow; }
    const std::string& GetSceneName() const { return m_SceneName; }
    int GetBuildIndex() const { return m_BuildIndex; }

private:
    std::string m_SceneName;
    int m_BuildIndex;
    bool m_AllowSceneActivation = true;
};

}  // namespace zp
